#pragma once

#include "base/byte_reader.h"
#include "xwin/font_object.h"

#include <cstdint>

enum class eSiDocFace : uint16_t {
    Text = 0,       // the interface face of the current language
    FixedPitch = 1, // the interface's fixed-pitch face
    MalgunGothic = 2,
    Verdana = 3,
    LucidaSans = 4,
    MicrosoftYaHei = 5,
    PMingLiU = 6,
};

// An entry of a document's font table. Any thread.
struct sSiDocFont {
    eSiDocFace face = eSiDocFace::Text;
    uint16_t width = kUIFontCharWidth; // of an average character
    uint16_t height = kUIFontHeight;
    bool bold = false;
    bool underline = false;
    bool italic = false;

    static sSiDocFont Read(cByteReader& in);
    // The entry's eight bytes as a little-endian number.
    uint64_t Packed() const;

    // The shared canvas font; null for an unknown face and for one that this machine lacks.
    cFontObject* Resolve() const;
};
