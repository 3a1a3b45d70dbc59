#include "sidoc/boxes/line_flow.h"

#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/metrics.h"

namespace {

// Positions are summed as doubles, which hold the halves of centred lines and can't overflow.
int Cut(double position)
{
    return static_cast<int>(std::clamp<double>(position, INT_MIN, INT_MAX));
}

int Sum(int a, int b)
{
    return Cut(static_cast<double>(a) + b);
}

int OuterHeight(const sSiDocMargins& margins, int height)
{
    return Sum(Sum(margins.top, height), margins.bottom);
}

} // namespace

cSiDocLineFlow::cSiDocLineFlow(cSiDocMetrics& metrics, cSiDocDrawing* drawing, const sSiDocDrawContext& content,
                               eSiDocAlign alignment)
    : m_metrics(metrics), m_drawing(drawing), m_content(content), m_alignment(alignment),
      m_spaceWidth(metrics.MeasureSpace(content.font).width), m_y(content.y)
{}

sSize cSiDocLineFlow::Run(cBoxes boxes)
{
    // Where the first box's text goes on, after the pieces of it that lines above hold.
    size_t from = 0;
    while (!boxes.empty()) {
        BuildLine(boxes, from);
        m_line.shown = m_drawing && (m_y == m_content.y || WordsFitAbove(m_content.bottomLimit));
        if (m_line.items.size() == 1)
            PlaceAlone(m_line.items.front());
        else
            PlaceRow();
        const sItem& last = m_line.items.back();
        from = last.IsCut() ? last.piece.end : 0;
        boxes = boxes.subspan(m_line.items.size() - (last.IsCut() ? 1 : 0));
    }
    return {m_widest, Sum(m_y, -m_content.y)};
}

void cSiDocLineFlow::BuildLine(cBoxes boxes, size_t from)
{
    auto& items = m_line.items;
    items.clear();
    m_line.gaps = 0;
    m_line.endedByWidth = false;

    double x = m_content.x;
    for (const auto& box : boxes) {
        if (!items.empty() && box->StartsNewLine())
            break;
        sItem item{
            box.get(), {items.empty() ? from : 0}, {}, box->IsWord() && !items.empty() && items.back().box->IsWord()};
        item.size = MeasureAt(item, x);
        m_line.endedByWidth = EndOf(item, x) > m_content.rightLimit;
        // What overflows ends the line. A word that breaks anyway leaves its first piece here, and a box that is too
        // wide even alone stands on a line of its own.
        const bool taken = !m_line.endedByWidth || CutToFit(item, x, items.empty()) || items.empty();
        if (taken) {
            items.push_back(item);
            m_line.gaps += item.followsWord;
            x = EndOf(item, x);
        }
        if (m_line.endedByWidth)
            break;
    }
    // A box that is too wide even alone leaves nothing free, and so starts at the left in every alignment.
    m_line.freeWidth = std::max(m_content.rightLimit - x, 0.0);
}

sSize cSiDocLineFlow::MeasureAt(const sItem& item, double x) const
{
    sSiDocDrawContext context = m_content;
    context.x = Cut(x + item.box->GetMargins().left);
    context.rightLimit = std::max(m_content.rightLimit - item.box->GetMargins().right, 0);
    context.piece = item.piece;
    sSize size;
    item.box->Measure(m_metrics, context, size);
    return size;
}

double cSiDocLineFlow::EndOf(const sItem& item, double x) const
{
    const sSiDocMargins& margins = item.box->GetMargins();
    return x + margins.left + item.size.width + margins.right + (item.followsWord ? m_spaceWidth : 0);
}

// A word that is broken between characters anyway starts where it stands: the piece of it that fits stays on this line.
bool cSiDocLineFlow::CutToFit(sItem& item, double x, bool startsLine) const
{
    const sSiDocMargins& margins = item.box->GetMargins();
    sSiDocDrawContext lineStart = m_content;
    lineStart.x = Cut(m_content.x + margins.left);
    lineStart.y = Sum(m_y, margins.top);
    lineStart.rightLimit = std::max(m_content.rightLimit - margins.right, 0);
    const double room = lineStart.rightLimit - (x + margins.left + (item.followsWord ? m_spaceWidth : 0));
    const size_t end = item.box->BreakAt(m_metrics, lineStart, item.piece.start, Cut(std::max(room, 0.0)), startsLine);
    if (end == item.piece.start)
        return false;
    item.piece.end = end;
    item.size = MeasureAt(item, x);
    return true;
}

// The first line of a block that is lower than it shows what fits of it; a later one that would cut its words shows
// nothing, so that a block of a fixed height shows its first lines as they stand and nothing of the next.
bool cSiDocLineFlow::WordsFitAbove(int bottomLimit) const
{
    if (bottomLimit == sSiDocDrawContext::kNoLimit)
        return true;
    for (const sItem& item : m_line.items)
        if (item.box->IsWord() && OuterHeight(item.box->GetMargins(), item.size.height) > bottomLimit - m_y)
            return false;
    return true;
}

double cSiDocLineFlow::LineStart() const
{
    switch (m_alignment) {
    case eSiDocAlign::Right:
        return m_content.x + m_line.freeWidth;
    case eSiDocAlign::Centre:
        return m_content.x + m_line.freeWidth / 2;
    default:
        return m_content.x;
    }
}

double cSiDocLineFlow::WordSpacing() const
{
    const bool stretched = m_alignment == eSiDocAlign::Justified && m_line.endedByWidth && m_line.gaps > 0;
    return m_spaceWidth + (stretched ? m_line.freeWidth / m_line.gaps : 0);
}

// Only the top margin adds to such a line's size, and no margin is painted. Pages are written against that.
void cSiDocLineFlow::PlaceAlone(const sItem& item)
{
    const sSiDocMargins& margins = item.box->GetMargins();
    const sSize size = Place(item, {Cut(LineStart() + margins.left), Sum(m_y, margins.top)});
    EndLine(size.width, Sum(margins.top, size.height));
}

void cSiDocLineFlow::PlaceRow()
{
    const int spacing = Cut(WordSpacing());
    int x = Cut(LineStart());
    int height = 0;
    for (const sItem& item : m_line.items) {
        const sSiDocMargins& margins = item.box->GetMargins();
        const sPoint at{Sum(Sum(x, margins.left), item.followsWord ? spacing : 0), Sum(m_y, margins.top)};
        const sSize size = Place(item, at);
        if (m_line.shown)
            PaintMargins(margins, x, {at.x, at.y, size.width, size.height});
        height = std::max(height, OuterHeight(margins, size.height));
        x = Sum(Sum(at.x, size.width), margins.right);
    }
    EndLine(Sum(x, -m_content.x), height);
}

sSize cSiDocLineFlow::Place(const sItem& item, sPoint at) const
{
    sSize size = item.size;
    if (m_line.shown) {
        sSiDocDrawContext context = m_content;
        context.x = at.x;
        context.y = at.y;
        context.piece = item.piece;
        item.box->Draw(m_metrics, *m_drawing, context, size);
    }
    return size;
}

void cSiDocLineFlow::PaintMargins(const sSiDocMargins& margins, int left, const sRect& box) const
{
    if (box.x >= m_content.rightLimit || box.y >= m_content.bottomLimit)
        return;
    const int height = OuterHeight(margins, box.height);
    const sRect strips[] = {
        {left, m_y, margins.left, height},
        {box.x, m_y, box.width, margins.top},
        {Sum(box.x, box.width), m_y, margins.right, height},
        {box.x, Sum(box.y, box.height), box.width, margins.bottom},
    };
    for (const sRect& strip : strips)
        m_drawing->Add(strip, cSiDocDrawing::sFill{m_content.background});
}

void cSiDocLineFlow::EndLine(int width, int height)
{
    m_widest = std::max(m_widest, width);
    m_y = Sum(m_y, height);
}
