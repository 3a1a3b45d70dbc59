#pragma once

#include "xwin/colour.h"
#include "xwin/geometry.h"

#include <cstdint>
#include <variant>
#include <vector>

class cCanvas;
class cFontObject;
class cPicture;

// What the boxes of a document have drawn, kept as a list so that any part of it can be painted quickly: a document
// can be far higher than a canvas. It points to the boxes' texts and pictures. For the GUI thread.
class cSiDocDrawing
{
public:
    struct sFill {
        sColour colour;
    };

    // On its background, centred vertically and cut with "..." when it is too wide.
    struct sText {
        const char* text;
        cFontObject* font;
        sColour colour;
        sColour background;
        int height;      // of the text itself, which may stand out of a low box
        int length = -1; // in bytes; -1 up to the terminator
    };

    // At its own size and cut to the box, or scaled to the box.
    struct sImage {
        const cPicture* picture;
        bool scaled;
    };

    using cContent = std::variant<sFill, sText, sImage>;

    // An empty box adds nothing.
    void Add(const sRect& box, const cContent& content);
    // Paints the part that starts `top` units down, as far as the canvas reaches.
    void Paint(cCanvas& canvas, int top) const;

private:
    struct sMark {
        sRect box;
        cContent content;
    };

    // The rows that marks can touch.
    struct sReach {
        int64_t top;
        int64_t bottom;

        bool Overlaps(const sReach& other) const { return top < other.bottom && other.top < bottom; }
    };

    // Consecutive marks lie close together, so most bands can be passed over whole.
    struct sBand {
        sReach reach;
        std::vector<sMark> marks;
    };

    static sReach ReachOf(const sMark& mark);

    std::vector<sBand> m_bands;
};
