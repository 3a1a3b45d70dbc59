#pragma once

#include "sidoc/boxes/container.h"
#include "sidoc/boxes/drawing.h"
#include "toolkit/widgets/scrollable.h"

#include <optional>
#include <vector>

// Shows a document of any height, scrolls it vertically and opens its links. It lays the document out when it is first
// painted, and again only for another width. For the GUI thread.
class cSiDocViewer : public cScrollableElement, public cSiDocActiveTarget
{
public:
    // The root, which may be null, must stay alive while it is set. False when it is the one set already, which keeps
    // its layout and the colours in that.
    bool SetDocument(const cSiDocContainer* root, sColour background = kWhite);
    void InvalidateLayout();
    // The target under a point of the viewer, or null.
    const char* LinkAt(int x, int y) const;

    // Hands the target to the desktop's opener; it is never run.
    virtual bool OpenLink(const char* link);

    void ClearActiveAreas() override;
    bool AddActiveArea(const char* link, int x, int y, int width, int height) override;

    // Tab reaches it, so that the keyboard alone can scroll a page.
    bool IsNavigationStop() const override { return true; }
    bool WantsArrowKeys() const override { return true; }
    bool WantsDoubleBuffer() const override { return true; }
    void PaintContent(cCanvas& canvas) override;
    void OnResized() override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnCaptureLost() override { m_pressedLink = nullptr; }
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnFocusGained(bool /*ctrl*/, bool /*shift*/) override { Invalidate(); }
    void OnFocusLost(bool /*ctrl*/, bool /*shift*/) override { Invalidate(); }

private:
    struct sLayout {
        cSiDocDrawing drawing;
        sColour background = kWhite;
        sSize size;
        int viewerWidth = 0;
        int heightWithoutBar = 0;
    };

    sLayout LayOut(cCanvas& canvas);
    sSize DrawDocument(cSiDocMetrics& metrics, cSiDocDrawing& drawing, int width);
    int WidthFor(int documentHeight) const;
    void CopyImageTo(cCanvas& canvas) const;
    void PaintFocusMark(cCanvas& canvas);

    const cSiDocContainer* m_document = nullptr;
    sColour m_pageColour = kWhite;
    std::optional<sLayout> m_layout;
    _ordtree<const char*, std::vector<sRect>> m_linkAreas; // in the document's coordinates
    const char* m_pressedLink = nullptr;
};
