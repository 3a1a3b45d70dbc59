#pragma once

#include "xwin/geometry.h"

#include <string>

class cCanvas;
class cCnvFontObject;

// The size of ordinary interface text.
inline constexpr int kUIFontCharWidth = 5;
inline constexpr int kUIFontHeight = 13;

// What a font was asked for with. Sizes are device pixels.
struct sFontKey {
    int charWidth = 0;
    int height = 0;
    std::string face;
    bool bold = false;
    bool underline = false;
    bool italic = false;

    bool operator==(const sFontKey&) const = default;
};

// A font that canvases draw with. It does not change once it is made, so any thread may measure with it.
class cFontObject
{
public:
    virtual ~cFontObject() = default;

    bool Matches(const sFontKey& other) const { return key == other; }
    virtual bool Create(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) = 0;
    bool SelectInto(cCanvas& canvas);

    // The size of one line in device pixels; zero on failure, as for an empty text. A length of -1 means up to the
    // terminating zero.
    bool MeasureText(const char* text, int length, sSize& out) const;
    virtual bool MeasureTextW(const unsigned short* text, int length, sSize& out) const = 0;

    // The engine's font that draws for this one; null when there is none.
    virtual cCnvFontObject* GetCnvFontObject() const { return nullptr; }

    sFontKey key;
};
