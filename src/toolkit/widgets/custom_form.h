#pragma once

#include "toolkit/widgets/panel.h"

// The base of the dialogs: a client panel inside the theme's title, side and bottom bands. A dialog's OnCreate calls
// this one first, then puts its controls on the panel and its buttons into the bottom band. For the GUI thread.
class cCustomForm : public cChildElement
{
public:
    // The style flags leave parts of the frame unpainted.
    static constexpr unsigned kNoRightAndBottomBands = 0x1;
    static constexpr unsigned kNoTitleBand = 0x2;
    static constexpr unsigned kNoLeftBand = 0x4; // and no bottom corners

    // The form posts it to itself for OnInit.
    static constexpr int kActionInit = kActionFirstOwn;

    cPanelChild* GetClientPanel() { return &m_clientPanel; }

    // Both keep to the range of the theme's metric. Creation resets the bottom margin.
    void SetTitleBarHeight(int height);
    void SetBottomMargin(int height);
    void SetStyleFlags(unsigned flags, bool on);

    // With the form's corner at (x, y) of the canvas.
    virtual void PaintFrame(cCanvas& canvas, int x, int y);

    // The hooks give true when they handled the event. OnInit runs once, after all children were created.
    virtual bool OnInit() { return false; }
    // Escape and Enter without a modifier, before the focused control sees them.
    virtual bool OnCancel() { return false; }
    virtual bool OnOK() { return false; }

    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnPaint(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    void OnResized() override;

private:
    static constexpr int kThemeTitleHeight = -1;

    void PlaceClientPanel();

    cPanelChild m_clientPanel;
    int m_titleBarHeight = kThemeTitleHeight;
    int m_bottomMargin = 0;
    unsigned m_styleFlags = 0;
};
