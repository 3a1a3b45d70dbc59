// The compiled document. All numbers are little-endian, and nothing is aligned:
//
//     magic
//     for each language: id (8 bits), size (32), its records as a zlib stream
//     end mark
//     size (32), font table as a zlib stream: sSiDocFont entries
//     size (32), link table as a zlib stream: length (16) and text of each target
//     size (32), picture table: size (32) and bytes of each file
//
// A language's records are the children of its root container and an end mark. Each starts with its kind and an
// sSiDocRecordHead, and goes on with:
//
//     Text       text colour (32), font (16), length (16), text
//     Link       text colour (32), font (16), length (16), link (16), text
//     Container  text colour (32), font (16), alignment (8), its children, end mark
//     Image      picture (16)
//     ImageLink  picture (16), link (16)
#pragma once

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "sidoc/style.h"

#include <cstdint>
#include <string_view>

inline constexpr std::string_view kSiDocMagic = "PYXHDOCF";
inline constexpr uint8_t kSiDocEndMark = 0xFF;
inline constexpr uint16_t kSiDocNoIndex = 0xFFFF;
inline constexpr uint16_t kSiDocNaturalLength = 0xFFFF;

// How deep elements and containers may nest: everything that walks a document recurses.
inline constexpr int kSiDocMaxDepth = 256;

enum class eSiDocRecord : uint8_t { Text = 0, Image = 1, Container = 2, Link = 3, ImageLink = 4 };

struct sSiDocRecordHead {
    sColour background = kSiDocNoColour;
    bool newLine = false;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t topMargin = 0;
    uint16_t bottomMargin = 0;
    uint16_t width = kSiDocNaturalLength;
    uint16_t height = kSiDocNaturalLength;

    // What follows the kind.
    static sSiDocRecordHead Read(cByteReader& in);
    void Write(cByteWriter& out, eSiDocRecord kind) const;
};
