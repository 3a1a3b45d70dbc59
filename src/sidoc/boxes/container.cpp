/*
 * Lays out a block's children by one route for measuring and drawing: ContentContext sets the
 * limits and applies the block's style, then cSiDocLineFlow runs, with null for the drawing when
 * only a size is wanted. Measure keeps its results in the metrics, while Draw runs the flow
 * afresh.
 */
#include "sidoc/boxes/container.h"

#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/line_flow.h"
#include "sidoc/boxes/metrics.h"

bool cSiDocContainer::AddChild(std::unique_ptr<cSiDocBox> child)
{
    if (!child)
        return false;
    m_children.push_back(std::move(child));
    return true;
}

sSiDocDrawContext cSiDocContainer::ContentContext(cSiDocMetrics& metrics, const sSiDocDrawContext& context) const
{
    const sRect box = context.Fit(SizeOr({INT_MAX, INT_MAX}));
    sSiDocDrawContext content = Styled(metrics, context);
    // Never negative, which would mean no limit.
    content.rightLimit = std::max(box.x + std::max(box.width - GetMargins().right, 0), 0);
    // A margin larger than the box leaves the limit at the box's edge: y 10, height 15 and a
    // bottom margin of 20 give 10, not 5.
    content.bottomLimit = std::max(box.y + std::max(box.height - GetMargins().bottom, 0), 0);
    return content;
}

bool cSiDocContainer::Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const
{
    if (HasFixedSize()) {
        size = SizeOr({});
        return true;
    }
    if (!HasLines()) {
        size = SizeWithoutLines();
        return false;
    }

    const sSiDocDrawContext content = ContentContext(metrics, context);
    const int room = content.Room().width;
    // The key is only the block and the width of its room, so the children and their style must
    // not change while a size is kept.
    if (const sSize* known = metrics.FindBlockSize(*this, room)) {
        size = *known;
        return true;
    }
    size = SizeOr(cSiDocLineFlow(metrics, nullptr, content, m_alignment).Run(m_children));
    metrics.KeepBlockSize(*this, room, size);
    return true;
}

bool cSiDocContainer::Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
                           sSize& size) const
{
    if (HasLines()) {
        size = SizeOr(cSiDocLineFlow(metrics, &drawing, ContentContext(metrics, context), m_alignment).Run(m_children));
        return true;
    }
    // An empty block with a size and a colour is how a page draws a rule.
    size = SizeWithoutLines();
    if (HasBackground() && !context.Room().IsEmpty())
        drawing.Add({context.x, context.y, size.width, size.height}, cSiDocDrawing::sFill{BackgroundIn(context)});
    return false;
}
