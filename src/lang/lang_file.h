// Whole language files: a header that names the library and the language, and then a set's data block. On disk they
// are language packs, "*.lawi".
#pragma once

#include "base/byte_reader.h"
#include "lang/string_set.h"

#include <optional>

// Limits both a file and its inflated data.
inline constexpr uint32_t kMaxLangDataSize = 4 << 20;

// Points into the reader's bytes.
struct sLangFileHeader {
    std::string_view library; // 8 bytes, filled up with spaces
    std::string_view code;
    std::string_view name;
};

struct sLangPackInfo {
    sLangCode code{};
    _guardchar<char> name;
    _guardchar<char> path;
};

// Leaves the reader at the data block.
std::optional<sLangFileHeader> ReadLangFileHeader(cByteReader& in);

// Failure leaves the output as it was.
bool BuildLangFile(const char* libraryName, const cLangStringSet& set, _typebuf<unsigned char>& out);
bool SaveLangFile(const char* libraryName, const char* path, const cLangStringSet& set);
bool LoadLangFileFromDisk(const char* path, cLangStringSet& set);

// Numbers the library's packs from 0 as it finds them. False when the folder can't be read.
bool ScanLangPacks(const char* folder, const char* libraryName, _ordtree<int, sLangPackInfo>& out);
