#pragma once

#include "sidoc/boxes/box.h"

#include <memory>
#include <vector>

// A block, or the root of a document: it owns boxes and sets them in lines.
class cSiDocContainer : public cSiDocStyledBox
{
public:
    // With an unknown alignment the block is not laid out.
    void SetAlignment(eSiDocAlign alignment) { m_alignment = alignment; }
    // False for null.
    bool AddChild(std::unique_ptr<cSiDocBox> child);

    bool Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
              sSize& size) const override;
    bool Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const override;

private:
    sSiDocDrawContext ContentContext(cSiDocMetrics& metrics, const sSiDocDrawContext& context) const;
    bool HasLines() const { return !m_children.empty() && m_alignment <= eSiDocAlign::Justified; }
    sSize SizeWithoutLines() const { return m_children.empty() ? SizeOr({}) : sSize(); }

    std::vector<std::unique_ptr<cSiDocBox>> m_children;
    eSiDocAlign m_alignment = eSiDocAlign::Left;
};
