#pragma once

#include "raster/picture_map.h"
#include "toolkit/element.h"

// Shows a picture at its top-left corner. Active zones are rectangles that can be clicked, hint zones have a tooltip;
// where zones overlap the lowest id wins. For the GUI thread.
class cPictureElement : public cChildElement
{
public:
    static constexpr int kActionZoneClicked = kActionFirstOwn;
    static constexpr int kActionDoubleClicked = kActionFirstOwn + 1;

    struct cActiveZoneAction : cChildAction {
        explicit cActiveZoneAction(int id) : cChildAction(kActionZoneClicked), zone(id) {}

        int zone;
    };

    struct cDoubleClickAction : cChildAction {
        cDoubleClickAction(int atX, int atY) : cChildAction(kActionDoubleClicked), x(atX), y(atY) {}

        int x, y;
    };

    cPictureElement();
    ~cPictureElement() override;

    // None of these redraws. The picture is borrowed; one without pixels is refused and changes nothing.
    bool SetPicture(cPicture* picture);
    // These make a picture of the element's own. Failure leaves it without any.
    bool SetPackedPicture(const void* data, uint32_t length);
    // Bottom row first.
    bool SetPixels(const unsigned int* pixels, int width, int height);
    bool CreateBlank(int width, int height);
    cPicture* GetPicture() const { return m_picture.Get(); }

    bool SetActiveZone(int id, int x, int y, int width, int height);
    // `placement` is kHintBelow or kHintAbove.
    bool SetHintZone(int id, int x, int y, int width, int height, const char* text, int placement);
    bool SetZoneHint(int id, const char* text, int placement);

    void InitStyle() override;
    void OnPaint(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnPointerLeave() override;
    void OnDoubleClick(int x, int y) override;

private:
    struct sZone {
        sRect rect;
        _guardchar<char> hint;
        int placement = kHintBelow;
    };
    using cZones = _ordtree<int, sZone>;

    static const cZones::Entry* ZoneAt(const cZones& zones, int x, int y);
    bool Adopt(cPicture picture);
    void ShowZoneHint(const sZone& zone);
    void CloseZoneHint();

    sPictureRef m_picture;
    cZones m_activeZones;
    cZones m_hintZones;
    std::optional<int> m_hintedZone;
    std::unique_ptr<cHintMaster> m_zoneHint;
};
