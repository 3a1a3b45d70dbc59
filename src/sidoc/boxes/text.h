#pragma once

#include "base/guardchar.h"
#include "sidoc/boxes/box.h"

// One word. Without a text it is a line break's box: no width, and one line high.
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

    _guardchar<char> m_text;
};

using cSiDocLink = _sidoclink<cSiDocText>;
