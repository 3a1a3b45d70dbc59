// Panes in the order of their ids, with dividers between them that the user can drag. For the GUI thread.
#pragma once

#include "toolkit/element.h"
#include "toolkit/widgets/axis.h"

// What both directions share. A pane's size is a part of the splitter's length or, in absolute mode, pixels; the
// splitter then takes the length of its panes. The panes are borrowed, and drop out when detached or destroyed.
class cSplitterBase : public cChildElement
{
public:
    // The splitter changed its own length.
    static constexpr int kActionResizeRequest = kActionFirstOwn;
    // A pane was added or a divider dragged.
    static constexpr int kActionPanesChanged = kActionFirstOwn + 1;

    struct cResizeRequestAction : cChildAction {
        explicit cResizeRequestAction(int newLength) : cChildAction(kActionResizeRequest), length(newLength) {}

        int length;
    };

    // Attaches the element in place of any other pane of that id. Ids are not negative, and sizes are pixels.
    bool AddPane(int id, cChildElement* element, int size);
    bool SetPaneSize(int id, int size);
    // For proportional mode.
    int GetPaneSize(int id) const;
    void SetProportional(bool proportional);
    // In absolute mode panes with a lower id keep their places.
    void Relayout(int firstId = 0);
    // Locked dividers cannot be dragged.
    void SetLocked(bool locked);
    int GetDividerWidth() const { return m_divider.width; }
    void SetDividerColours(sColour middle, sColour outer);

    void InitStyle() override;
    int GetDefaultCursor() const override { return m_axis.vertical ? kCursorSizeVertical : kCursorSizeHorizontal; }
    void OnPaint(cCanvas& canvas) override;
    void OnResized() override { Relayout(); }
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnCaptureLost() override { m_drag.reset(); }
    void ForgetElement(cChildElement* element) override;

protected:
    static constexpr int kMinDividerWidth = 3;
    // A shorter splitter counts as this long when pixels become parts.
    static constexpr int kMinScaleLength = 100;

    struct sPane {
        cChildElement* element = nullptr;
        double size = 0;
    };

    struct sDivider {
        int width = kMinDividerWidth;
        sColour middle = kBlack;
        sColour outer = kBlack;
        // The middle line leaves these out.
        int startMargin = 0;
        int endMargin = 0;
    };

    explicit cSplitterBase(sAxis axis) : m_axis(axis) {}

    // In absolute mode the filler, a child or null, covers what the panes leave of that length.
    void SetTarget(int length, cChildElement* filler);

    virtual bool AttachPane(cChildElement* element, int size) = 0;
    virtual double FractionOfNewPane(int size) const = 0;
    virtual bool TakesRoom(const cChildElement& /*pane*/) const { return true; }
    // The least that the layout gives a pane.
    virtual int LeastLengthOf(const cChildElement& /*pane*/) const { return 0; }
    // The length that the panes share.
    virtual int PrepareLayout() { return Length(); }

    _ordtree<int, sPane> m_panes;
    sDivider m_divider;

private:
    struct sDrag {
        int pane;
        std::optional<int> nextPane;
        int start; // of the pane
        int end;   // of the next one
    };

    int Length() const { return m_axis.Length(GetRect()); }
    std::vector<int> ShownPanes() const;
    void PlaceAlong(cChildElement& element, int start, int length);
    void LayOutProportional(int room);
    void LayOutAbsolute(int firstId);
    void FitLengthTo(int total);
    void PaintDivider(cCanvas& canvas, int start) const;
    std::optional<sDrag> DragFrom(int coordinate) const;
    // Both give true when a size changed.
    bool DragProportional(const sDrag& drag, int coordinate);
    bool DragAbsolute(const sDrag& drag, int coordinate);

    const sAxis m_axis;
    std::optional<sDrag> m_drag;
    int m_targetLength = 0;
    cChildElement* m_filler = nullptr;
    bool m_absolute = false;
    bool m_locked = false;
};

// Side by side. Hidden panes take no room, and none gets less than its minimum width.
class cSplitterChild : public cSplitterBase
{
public:
    cSplitterChild() : cSplitterBase(kHorizontalAxis) {}

    void SetDividerWidth(int width);
    void SetDividerMargins(int top, int bottom);
    void SetViewWidth(int width, cChildElement* filler) { SetTarget(width, filler); }

private:
    bool AttachPane(cChildElement* element, int size) override;
    double FractionOfNewPane(int size) const override;
    bool TakesRoom(const cChildElement& pane) const override { return pane.IsVisible(); }
    int LeastLengthOf(const cChildElement& pane) const override { return pane.GetMinWidth(); }
    int PrepareLayout() override;
};

// Top to bottom.
class cVSplitterChild : public cSplitterBase
{
public:
    cVSplitterChild() : cSplitterBase(kVerticalAxis) {}

    void SetFiller(int targetHeight, cChildElement* filler) { SetTarget(targetHeight, filler); }

private:
    bool AttachPane(cChildElement* element, int size) override;
    double FractionOfNewPane(int size) const override;
};
