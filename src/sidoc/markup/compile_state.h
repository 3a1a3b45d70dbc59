#pragma once

#include "base/byte_writer.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "sidoc/compile_error.h"
#include "sidoc/format.h"

#include <string>
#include <vector>

// A table that all languages of a document share. It holds the entry for a key once.
template <typename Key>
struct sSiDocTable {
    cByteWriter bytes;
    _ordtree<Key, uint16_t> indexes;

    bool IsFull() const { return indexes.Count() >= kSiDocNoIndex; }
    // Numbers the entry that was just written.
    uint16_t Add(const Key& key) { return indexes.Emplace(key, static_cast<uint16_t>(indexes.Count()))->value; }
};

// What one compile run has gathered. The compiler sets the first two before each source is parsed.
struct sSiDocCompileState {
    int language = -1;
    _guardchar<char> sourceFolder;

    _ordtree<int, cByteWriter> streams; // each language's records
    sSiDocTable<cStrKey> images;        // by resolved path
    sSiDocTable<cStrKey> links;         // by target
    sSiDocTable<uint64_t> fonts;        // by the entry's bytes
    sSiDocCompileError error;
    std::vector<std::string> readFiles; // the index, the sources and the pictures, by the paths opened
};
