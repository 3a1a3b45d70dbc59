#pragma once

#include "toolkit/widgets/scroll_bar.h"

// The base of every view whose content can be larger than itself. A derived view sets the content size and paints in
// PaintContent; its children lie in content coordinates. The offsets follow the bars when their actions are handled.
// For the GUI thread.
class cScrollableElement : public cChildElement
{
public:
    int GetContentWidth() const { return m_content.width; }
    int GetContentHeight() const { return m_content.height; }
    // A negative size is ignored.
    void SetContentWidth(int width);
    void SetContentHeight(int height);
    // Shows the bars that the content needs, and sets their ranges.
    void UpdateScrollBars();

    // The content coordinates of the top-left corner.
    int GetScrollX() const { return m_scroll.x; }
    int GetScrollY() const { return m_scroll.y; }
    // 0 while the bar is hidden.
    int GetHScrollHeight() const;
    int GetVScrollWidth() const;

    // Also those of the wheel.
    void SetLineSteps(uint32_t horizontal, uint32_t vertical);
    // They last until the bars are next updated.
    void SetPageSteps(uint32_t horizontal, uint32_t vertical);

    void ScrollToLeft();
    void ScrollToRight();
    void ScrollToTop();
    void ScrollToBottom();
    // The rectangle is in content coordinates. True when a bar moved.
    bool EnsureVisible(const sRect& rect, bool noHorizontal, bool noVertical);
    bool EnsureChildVisible(cChildElement* descendant);
    // The axes that stay as they are when the descendant is brought into view.
    void SetChildScrollFlags(cChildElement* descendant, bool noHorizontal, bool noVertical);

    virtual void PaintContent(cCanvas& /*canvas*/) {}

    void InitStyle() override;
    bool RepaintsWholeOnResize() const override { return true; }
    // What the bars leave free, or the content size where that is larger.
    sSize GetClientSize() const override;
    sPoint GetClientOrigin() const override { return {-m_scroll.x, -m_scroll.y}; }
    sRect GetClientRect() const override;
    void OnPaint(cCanvas& canvas) override;
    void OnResized() override;
    bool OnPointerWheel(int x, int y, bool up, bool horizontal, int count) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    void ForgetElement(cChildElement* element) override;

private:
    struct sScrollFlags {
        bool noHorizontal = false;
        bool noVertical = false;
    };

    void SetContentLength(int& length, int value);
    bool ArrangeBars(bool horizontal, bool vertical);
    void FollowBar(const cScrollBar& bar, const cChildAction& action, int& offset);
    void PaintCorner(cCanvas& canvas, const sRect& corner) const;

    sSize m_content;
    sPoint m_scroll;
    // Before the bars, whose destructors reach ForgetElement.
    _ordtree<cChildElement*, sScrollFlags> m_childFlags;

protected:
    cHScroll m_hScroll;
    cVScroll m_vScroll;
};
