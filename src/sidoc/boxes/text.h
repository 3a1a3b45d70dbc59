#pragma once

#include "base/guardchar.h"
#include "sidoc/boxes/box.h"

#include <string_view>
#include <vector>

// One word. Without a text it is a line break's box: no width, and one line high. A word too wide for a line of its
// own is broken between characters, and each line that it reaches draws its own piece.
class cSiDocText : public cSiDocStyledBox
{
public:
    // UTF-8. An empty text is a text, and a null one is none.
    void SetText(_guardchar<char> text) { m_text = std::move(text); }

    bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
              sSize& size) const override;
    bool Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const override;
    bool IsWord() const override { return !m_text.IsNull(); }
    size_t BreakAt(cSiDocMetrics& metrics, const sSiDocDrawContext& lineStart, size_t from, int width,
                   bool startsLine) const override;

private:
    sSize BoxAround(const cSiDocMetrics& metrics, sSize text) const;
    std::string_view PieceOf(const sSiDocDrawContext& context) const;
    static size_t FittingEnd(cSiDocMetrics& metrics, cFontObject* font, std::string_view text, size_t from, int room,
                             bool atLeastOne);

    _guardchar<char> m_text;
};

using cSiDocLink = _sidoclink<cSiDocText>;
