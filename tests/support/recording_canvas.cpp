/*
 * Paints into pixels in memory and lists the texts and pictures drawn, so that a test can look up
 * what appeared and where. Each canvas has a place on the surface, a reach that its outer canvases
 * leave it, and masks with one flag for each pixel of that reach. Drawing takes the canvas's own
 * coordinates and changes pixels through Paint, where m_clipInForce allows it. Clip changes gather
 * in m_clip, which decides at once what is listed, but pixels only follow it after ResetClip. A
 * sub-canvas shares its parent's painting, while an offscreen canvas has its own.
 */
#include "support/recording_canvas.h"

#include "base/guardchar.h"
#include "base/text/text_span.h"
#include "raster/picture.h"

#include <cstdlib>
#include <list>
#include <mutex>

cFontObject* cFakeFont::Get(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    static std::mutex mutex;
    // A list, because adding to it leaves the addresses of its elements as they are, and pointers
    // to them have been handed out.
    static std::list<cFakeFont> fonts;

    cFakeFont wanted;
    wanted.Create(charWidth, height, face, bold, underline, italic);
    // Held over both the search and the insertion, or two threads could each add a font for the
    // same key.
    const std::lock_guard lock(mutex);
    const auto found = std::ranges::find(fonts, wanted.key, &cFakeFont::key);
    return found != fonts.end() ? &*found : &fonts.emplace_back(wanted);
}

bool cFakeFont::Create(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    // A null face gets the key of an empty one, so Get gives the same font for both.
    key = {charWidth, height, face ? face : "", bold, underline, italic};
    return true;
}

bool cFakeFont::MeasureTextW(const unsigned short* text, int length, sSize& out) const
{
    const int units = static_cast<int>(TextSpan(text, length).size());
    // Five units at a character width of 7 and a height of 13 measure 35 by 13; with no units the
    // height is zero too.
    out = units > 0 ? sSize{units * key.charWidth, key.height} : sSize{};
    return units > 0;
}

// The first drawn of those with exactly this text. The pointer leads into the list, so a later
// drawing call may invalidate it.
const sPainting::sText* sPainting::FindText(std::string_view text) const
{
    const auto found = std::ranges::find(texts, text, &sText::text);
    return found == texts.end() ? nullptr : &*found;
}

const sPainting::sPicture* sPainting::FindPicture(const cPicture* picture) const
{
    const auto found = std::ranges::find(pictures, picture, &sPicture::picture);
    return found == pictures.end() ? nullptr : &*found;
}

// The mask index counts row by row from the corner of the reach: in a reach at (10, 10) that is 4
// wide, the surface pixel (12, 11) has index 1 * 4 + 2 = 6.
template <typename Visit>
void cRecordingCanvas::ForEachPixel(const sRect& rect, Visit visit) const
{
    const sRect part = Intersect(OnSurface(rect), m_reach);
    for (int y = part.y; y < part.y + part.height; ++y)
        for (int x = part.x; x < part.x + part.width; ++x)
            visit(x - m_place.x, y - m_place.y, (y - m_reach.y) * m_reach.width + x - m_reach.x);
}

// The offsets given to `colourAt` count from the rectangle's own corner even where the reach cuts
// that corner off, so frames and scaled pictures keep their alignment.
template <typename ColourAt>
void cRecordingCanvas::Paint(const sRect& rect, ColourAt colourAt)
{
    ForEachPixel(rect, [&](int x, int y, int index) {
        sColour& pixel = m_painting->pixels[(y + m_place.y) * m_painting->size.width + x + m_place.x];
        if (m_clipInForce[index])
            pixel = colourAt(x - rect.x, y - rect.y, pixel);
    });
}

// The initialisers read members set before them, so the header must keep declaring these in this
// order.
cRecordingCanvas::cRecordingCanvas(int width, int height)
    : m_painting(std::make_shared<sPainting>()), m_place{0, 0, width, height}, m_reach(m_place),
      m_limit(width * height, true), m_clip(m_limit), m_clipInForce(m_limit),
      m_font(cFakeFont::Get(kUIFontCharWidth, kUIFontHeight, nullptr, false, false, false))
{
    m_painting->size = {width, height};
    m_painting->pixels.assign(m_limit.size(), sPainting::kUnpainted);
}

cRecordingCanvas::cRecordingCanvas(const cRecordingCanvas& parent, const sRect& rect)
    : m_painting(parent.m_painting), m_place(parent.OnSurface(rect)), m_reach(Intersect(m_place, parent.m_reach))
{
    // Both walks cover the same pixels row by row, so appending gives each flag its index in the
    // new reach. The flags are copied: later clip changes of the parent don't reach this canvas.
    // Font and colours aren't taken over, and text calls fail until a font is selected.
    parent.ForEachPixel(rect, [&](int, int, int index) { m_limit.push_back(parent.m_clip[index]); });
    m_clip = m_clipInForce = m_limit;
}

sRect cRecordingCanvas::OnSurface(const sRect& rect) const
{
    return {rect.x + m_place.x, rect.y + m_place.y, rect.width, rect.height};
}

bool cRecordingCanvas::DrawTextW(int x, int y, bool transparent, const unsigned short* text, int length)
{
    sSize size;
    if (!MeasureTextW(text, length, size))
        return false;
    const sRect box{x, y, size.width, size.height};
    if (!transparent)
        Paint(box, [&](int, int, sColour) { return m_textBackground; });
    // Lists the whole box, even where the clip lets only part of it through.
    if (IsRectInClip(box))
        m_painting->texts.push_back({Utf8FromWide(text, length).Text(), OnSurface(box), m_textColour, m_font});
    return true;
}

bool cRecordingCanvas::FillRect(const sRect& rect, sColour fill, sColour frame)
{
    Paint(rect, [&](int x, int y, sColour) {
        return (x == 0 || y == 0 || x == rect.width - 1 || y == rect.height - 1 ? frame : fill) & kWhite;
    });
    // Leaves the frame's colour as the pen for the lines that follow.
    return SetPen(frame, 1);
}

bool cRecordingCanvas::SetPen(sColour colour, int /*width*/)
{
    m_pen = colour & kWhite;
    return true;
}

bool cRecordingCanvas::DrawLine(sPoint from, sPoint to)
{
    // At least 1, so that a line from a point to itself doesn't divide by zero. From (0, 0) to (4,
    // 2) takes 4 steps, with y at 0, 0, 1, 1, 2.
    const int steps = std::max({std::abs(to.x - from.x), std::abs(to.y - from.y), 1});
    for (int step = 0; step <= steps; ++step)
        Paint({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps, 1, 1},
              [&](int, int, sColour) { return m_pen; });
    return true;
}

bool cRecordingCanvas::DrawPicture(int x, int y, const cPicture* picture, int w, int h)
{
    return picture &&
           PaintPicture({x, y, w == -1 ? picture->GetWidth() : w, h == -1 ? picture->GetHeight() : h}, *picture, 0);
}

bool cRecordingCanvas::DrawPictureBlended(sPoint at, const cPicture* picture, const sSize* size)
{
    if (!picture)
        return false;
    const sSize drawn = size ? *size : sSize{picture->GetWidth(), picture->GetHeight()};
    return PaintPicture({at.x, at.y, drawn.width, drawn.height}, *picture, 0x80);
}

bool cRecordingCanvas::PaintPicture(const sRect& box, const cPicture& picture, unsigned minAlpha)
{
    if (picture.IsEmpty())
        return false;
    Paint(box, [&](int x, int y, sColour below) {
        // Takes the nearest pixel without blending: a picture 4 wide in a box 8 wide gives column
        // 7 its column 7 * 4 / 8 = 3.
        const unsigned pixel = picture.Row(y * picture.GetHeight() / box.height)[x * picture.GetWidth() / box.width];
        return pixel >> 24 < minAlpha ? below : MakeColour(pixel >> 16, pixel >> 8, pixel);
    });
    if (IsRectInClip(box))
        m_painting->pictures.push_back({&picture, OnSurface(box)});
    return true;
}

bool cRecordingCanvas::CopyFrom(int x, int y, const cCanvas* source, int sourceX, int sourceY, int w, int h)
{
    const auto* const from = dynamic_cast<const cRecordingCanvas*>(source);
    if (!from)
        return false;
    // A copy, since both canvases may share one painting: overlapping areas must read the pixels
    // as they were, and the lists below grow while the copied ones are walked.
    const sPainting copied = from->Painting();
    const sRect area = from->OnSurface(
        {sourceX, sourceY, w < 1 ? from->GetWidth() - sourceX : w, h < 1 ? from->GetHeight() - sourceY : h});
    Paint({x, y, area.width, area.height}, [&](int column, int row, sColour below) {
        // Pixels beyond the source's reach leave what is below them unchanged.
        const sRect pixel = Intersect({area.x + column, area.y + row, 1, 1}, from->m_reach);
        return pixel.IsEmpty() ? below : copied.At(pixel.x, pixel.y);
    });

    const auto copyRecords = [&](const auto& records, auto& into) {
        for (auto record : records) {
            // From the surface of the source to this canvas: with the area at 40 and x at 5, a box
            // at 50 goes to 15.
            const sRect box{record.box.x - area.x + x, record.box.y - area.y + y, record.box.width, record.box.height};
            if (Intersect(record.box, area).IsEmpty() || !IsRectInClip(box))
                continue;
            record.box = OnSurface(box);
            into.push_back(record);
        }
    };
    copyRecords(copied.texts, m_painting->texts);
    copyRecords(copied.pictures, m_painting->pictures);
    return true;
}

bool cRecordingCanvas::SetClip(const sRect& rect, bool open)
{
    // Opening never goes beyond m_limit, what the parent's clip let through when this canvas was
    // made.
    ForEachPixel(rect, [&](int, int, int index) { m_clip[index] = open && m_limit[index]; });
    return true;
}

bool cRecordingCanvas::ResetClip()
{
    m_clipInForce = m_clip;
    return true;
}

bool cRecordingCanvas::IsRectInClip(const sRect& rect) const
{
    bool meets = false;
    ForEachPixel(rect, [&](int, int, int index) { meets = meets || m_clip[index]; });
    return meets;
}

cFontObject* cRecordingCanvas::GetFont(int charWidth, int height, const char* face, bool bold, bool underline,
                                       bool italic)
{
    return cFakeFont::Get(charWidth, height, face, bold, underline, italic);
}

bool cRecordingCanvas::SetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    return SelectFont(GetFont(charWidth, height, face, bold, underline, italic));
}

// Null keeps the font selected before. Only the pointer is kept, so the font must outlive its use
// here.
bool cRecordingCanvas::SelectFont(cFontObject* font)
{
    if (font)
        m_font = font;
    return font != nullptr;
}

bool cRecordingCanvas::SetTextColours(sColour text, sColour background)
{
    m_textColour = text & kWhite;
    m_textBackground = background & kWhite;
    return true;
}

bool cRecordingCanvas::MeasureTextW(const unsigned short* text, int length, sSize& out)
{
    out = {};
    return m_font && m_font->MeasureTextW(text, length, out);
}

bool cRecordingCanvas::GetCharPositionsW(const unsigned short* text, int length, int* out)
{
    if (!m_font)
        return false;
    const int units = static_cast<int>(TextSpan(text, length).size());
    // Right edges, not left ones: at a width of 7 they are 7, 14, 21. `out` needs room for one
    // number per unit.
    for (int unit = 0; unit < units; ++unit)
        out[unit] = (unit + 1) * m_font->key.charWidth;
    return true;
}

std::unique_ptr<cCanvas> cRecordingCanvas::CreateSubCanvas(const sRect& rect)
{
    // The constructor is private, which std::make_unique can't call.
    return std::unique_ptr<cCanvas>(new cRecordingCanvas(*this, rect));
}

std::unique_ptr<cCanvas> cRecordingCanvas::CreateOffscreen(int w, int h, int sourceX, int sourceY)
{
    if (w < 1 || h < 1)
        return nullptr;
    auto offscreen = std::make_unique<cRecordingCanvas>(w, h);
    // Either coordinate at -1 leaves the new canvas unpainted.
    if (sourceX != -1 && sourceY != -1)
        offscreen->CopyFrom(0, 0, this, sourceX, sourceY, w, h);
    return offscreen;
}
