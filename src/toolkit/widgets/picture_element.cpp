#include "toolkit/widgets/picture_element.h"

#include "toolkit/hint.h"
#include "xwin/canvas.h"

namespace {

constexpr int kHintDistance = 2;

} // namespace

cPictureElement::cPictureElement() = default;
cPictureElement::~cPictureElement() = default;

void cPictureElement::InitStyle()
{
    cChildElement::InitStyle();
    CloseZoneHint();
}

bool cPictureElement::SetPicture(cPicture* picture)
{
    return picture && !picture->IsEmpty() && m_picture.Borrow(picture);
}

bool cPictureElement::SetPackedPicture(const void* data, uint32_t length)
{
    cPicture picture;
    picture.Unpack(data, length);
    return Adopt(std::move(picture));
}

bool cPictureElement::SetPixels(const unsigned int* pixels, int width, int height)
{
    return m_picture.SetPixels(pixels, width, height);
}

bool cPictureElement::CreateBlank(int width, int height)
{
    cPicture picture;
    picture.Create(width, height);
    return Adopt(std::move(picture));
}

// A picture that could not be made is empty.
bool cPictureElement::Adopt(cPicture picture)
{
    m_picture.Init();
    return !picture.IsEmpty() && m_picture.Own(new cPicture(std::move(picture)));
}

bool cPictureElement::SetActiveZone(int id, int x, int y, int width, int height)
{
    m_activeZones[id].rect = {x, y, width, height};
    return true;
}

bool cPictureElement::SetHintZone(int id, int x, int y, int width, int height, const char* text, int placement)
{
    m_hintZones[id].rect = {x, y, width, height};
    return SetZoneHint(id, text, placement);
}

bool cPictureElement::SetZoneHint(int id, const char* text, int placement)
{
    sZone* const zone = m_hintZones.Find(id);
    if (!zone)
        return false;
    zone->hint = text;
    zone->placement = placement;
    CloseZoneHint();
    return true;
}

const cPictureElement::cZones::Entry* cPictureElement::ZoneAt(const cZones& zones, int x, int y)
{
    for (const auto& entry : zones)
        if (!Intersect(entry.value.rect, {x, y, 1, 1}).IsEmpty())
            return &entry;
    return nullptr;
}

void cPictureElement::OnPaint(cCanvas& canvas)
{
    const cPicture* const picture = GetPicture();
    if (!picture || picture->IsEmpty())
        return;
    if (IsTransparent())
        canvas.DrawPictureBlended({0, 0}, picture);
    else
        canvas.DrawPicture(0, 0, picture);
}

bool cPictureElement::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    if (!GetPicture())
        return cChildElement::OnPaintBackground(canvas, area);
    canvas.DrawPicture(-area.x, -area.y, GetPicture());
    return true;
}

void cPictureElement::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button != kLeftButton || pressed)
        return;
    if (const auto* const zone = ZoneAt(m_activeZones, x, y))
        PostAction(std::make_unique<cActiveZoneAction>(zone->key));
}

void cPictureElement::OnDoubleClick(int x, int y)
{
    PostAction(std::make_unique<cDoubleClickAction>(x, y));
}

void cPictureElement::OnPointerMove(int x, int y)
{
    if (!IsEnabled())
        return;
    SetCursorShape(ZoneAt(m_activeZones, x, y) ? kCursorHand : kCursorArrow);

    const auto* const zone = ZoneAt(m_hintZones, x, y);
    if (!zone) {
        CloseZoneHint();
    } else if (m_hintedZone != zone->key) {
        m_hintedZone = zone->key;
        ShowZoneHint(zone->value);
    }
}

void cPictureElement::OnPointerLeave()
{
    cChildElement::OnPointerLeave();
    CloseZoneHint();
}

void cPictureElement::ShowZoneHint(const sZone& zone)
{
    sPoint at = GetScreenOrigin();
    at.x += zone.rect.x + kHintDistance;
    at.y += zone.rect.y + (zone.placement == kHintAbove ? 0 : zone.rect.height - 1 + kHintDistance);
    auto hint = std::make_unique<cHintMaster>();
    if (hint->Show(this, zone.hint.text, &at, kHintThemeColour, kHintThemeColour, zone.placement))
        m_zoneHint = std::move(hint);
}

void cPictureElement::CloseZoneHint()
{
    m_zoneHint.reset();
    m_hintedZone.reset();
}
