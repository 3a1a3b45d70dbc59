#pragma once

#include "base/guardchar.h"
#include "sidoc/boxes/box.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One word. Without a text it is a line break's box: no width, and one line high. A word too wide for a line of its
// own is broken between characters over as many lines as it needs.
class cSiDocText : public cSiDocStyledBox
{
public:
    // UTF-8. An empty text is a text, and a null one is none.
    void SetText(_guardchar<char> text) { m_text = std::move(text); }

    bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
              sSize& size) const override;
    bool Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const override;
    bool IsWord() const override { return !m_text.IsNull(); }

private:
    sSize BoxAround(const cSiDocMetrics& metrics, sSize text) const;
    std::optional<std::vector<std::string_view>> LinesOf(cSiDocMetrics& metrics, const sSiDocDrawContext& style,
                                                         sSize text) const;
    std::vector<std::string_view> BreakIntoLines(cSiDocMetrics& metrics, cFontObject* font, int room) const;
    static bool DrawLines(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& style,
                          std::span<const std::string_view> lines, int textHeight, sSize& size);

    _guardchar<char> m_text;
};

using cSiDocLink = _sidoclink<cSiDocText>;
