#include "toolkit/hint.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"
#include "xwin/window_holder.h"

#include <string>

namespace {

constexpr sSize kPadding{4, 2};
// Between the tooltip and what it explains.
constexpr int kGap = 2;

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::string& line = lines.emplace_back(text.substr(0, text.find('\n')));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
    return lines;
}

// The widest width and the tallest height.
sSize MeasureLines(const cChildElement& owner, const std::vector<std::string>& lines, const cFontObject* font)
{
    sSize largest;
    for (const std::string& line : lines)
        if (sSize size; owner.MeasureText(line.c_str(), size, font))
            largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    return largest;
}

sPoint ScreenPosition(cChildElement& owner, const sPoint* point, int placement, int height)
{
    sPoint at = point ? *point : owner.GetScreenOrigin();
    if (!point)
        at.x += kGap;
    if (placement == kHintAbove)
        at.y -= height + kGap;
    else if (!point)
        at.y += owner.GetHeight() + kGap;
    return at;
}

sColour OrThemeColour(sColour colour, int index)
{
    return colour == kHintThemeColour ? ThemeColour(index) : colour & kWhite;
}

} // namespace

cHintMaster::~cHintMaster()
{
    Close();
}

bool cHintMaster::Show(cChildElement* owner, const char* text, const sPoint* point, sColour background,
                       sColour textColour, int placement)
{
    const cFontObject* const font = owner && text ? owner->GetDefaultFont() : nullptr;
    if (!font)
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    const sSize line = MeasureLines(*owner, lines, font);
    if (line.width == 0)
        return false;

    m_lineHeight = line.height;
    m_fillColour = OrThemeColour(background, kColourHint);
    m_textColour = OrThemeColour(textColour, kColourHintText);
    m_caption = text;

    const int width = line.width + 2 * kPadding.width;
    const int height = static_cast<int>(lines.size()) * line.height + 2 * kPadding.height;
    const sPoint at = ScreenPosition(*owner, point, placement, height);
    Close();
    SetWindow(owner->CreatePopup(at.x, at.y, width, height, this, false));
    return m_holder != nullptr;
}

bool cHintMaster::Close()
{
    SetWindow(nullptr);
    return true;
}

void cHintMaster::SetWindow(cWindowHolder* holder)
{
    // A holder that is simply deleted would delete this element with it.
    if (cWindowHolder* const previous = std::exchange(m_holder, holder); previous && previous != holder)
        previous->Release(true);
    AttachWindow(holder ? holder->GetRequestTarget() : nullptr, GetX(), GetY(), GetWidth(), GetHeight());
}

void cHintMaster::OnPaint(cCanvas& canvas)
{
    canvas.SelectFont(GetDefaultFont());
    canvas.FillRect({0, 0, GetWidth(), GetHeight()}, m_fillColour, ThemeColour(kColourHintFrame));
    canvas.SetTextColours(m_textColour, m_fillColour);
    int y = kPadding.height;
    for (const std::string& line : SplitLines(m_caption.View())) {
        canvas.DrawText(kPadding.width, y, false, line.c_str(), -1);
        y += m_lineHeight;
    }
}
