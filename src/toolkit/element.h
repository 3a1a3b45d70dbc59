#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"
#include "base/ordtree.h"
#include "lang/string_table.h"
#include "toolkit/action.h"
#include "xwin/colour.h"
#include "xwin/geometry.h"
#include "xwin/input_codes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class cCanvas;
class cChildElement;
class cFontObject;
class cHintMaster;
class cWindowHolder;
class cWindowRequestTarget;
class cXWnd;

// Where a child lies in its parent. A negative v stands for v + size + 1: a width of -1 spans the whole parent.
struct sChildPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// On a fixed axis a child ignores its parent's scrolling, and has the parent's full size in place of the client area.
enum eFixedAxes { kFixedNone = 0, kFixedBoth = 1, kFixedVertical = 2, kFixedHorizontal = 3 };

inline constexpr int kNoSizeLimit = -1;

// The hint flags: where a tooltip goes.
inline constexpr int kHintBelow = 0;
inline constexpr int kHintAbove = 1;

// Remembers an element across a call that may destroy it.
class cElementRef
{
public:
    explicit cElementRef(cChildElement* element);

    // Null once the element is gone, even when another has taken its address.
    cChildElement* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    cChildElement* m_element;
    uint64_t m_serial;
};

// The base of every widget and form: a rectangle in its parent or, at the top, in a window. It does not own its
// children, and either may be destroyed first. Children are painted and hit in address order, the first one winning,
// and take the focus in the order of their attachment.
//
// It belongs to the GUI thread. Any thread may construct one, and call the operations marked so until its destructor
// starts: whoever starts a job stops it before the elements that it talks to go.
class cChildElement
{
public:
    using cChildAction = ::cChildAction;
    using cFocusAction = ::cFocusAction;
    using cCtxRequestAction = ::cCtxRequestAction;
    using cDoubleClickAction = ::cDoubleClickAction;
    using cDropFilesAction = ::cDropFilesAction;
    using cSentChildAction = ::cSentChildAction;

    cChildElement();
    cChildElement(const cChildElement&) = delete;
    cChildElement& operator=(const cChildElement&) = delete;
    virtual ~cChildElement();

    // ---- Life and state (element.cpp)

    // Any thread.
    static bool IsLive(const cChildElement* element);

    // The window layer binds a form to its window, creates it, and unbinds it when the window goes. Unbinding drops
    // the queued actions of the whole tree, which releases the workers that wait in SendRequest.
    void AttachWindow(cWindowRequestTarget* window, int x, int y, int width, int height);
    virtual bool Create();
    void DetachWindow();

    // Loads the style defaults below and so undoes earlier settings. Runs on attachment; overrides call it first.
    virtual void InitStyle();
    // Builds the children.
    virtual void OnCreate() {}

    virtual bool WantsDoubleBuffer() const { return false; }
    virtual bool IsNavigationStop() const { return false; }
    virtual bool RepaintsWholeOnResize() const { return false; }
    virtual bool WantsArrowKeys() const { return false; }
    // An element that acts on Return itself, as a button does; a form lets Return reach it while it has the focus.
    virtual bool TakesReturnKey() const { return false; }
    virtual bool CanTakeFocus() const { return true; }
    virtual bool WrapsArrowFocus() const { return false; }
    virtual int GetBorderWidth() const { return 0; }
    virtual int GetDefaultCursor() const { return kCursorArrow; }
    virtual sColour GetDefaultBackground() const;

    // Both ask the whole tree, until one element refuses.
    virtual bool QueryCanClose();
    virtual bool QueryAllAgree();
    virtual bool OnCloseQuery() { return true; }
    virtual bool OnAgreeQuery() { return true; }

    bool IsCreated() const { return m_created; }
    bool IsEnabledSelf() const { return m_enabled; }
    // With all ancestors.
    bool IsEnabled() const;
    void Enable();
    void Disable(bool redraw);
    virtual void PropagateEnable(bool enabled);
    virtual void OnEnableChanged(bool /*enabled*/) {}

    bool IsVisible() const { return m_visible; }
    // With all ancestors.
    bool IsShown() const { return m_visible && AreAncestorsVisible(); }
    bool AreAncestorsVisible() const;
    void Show(bool redraw);
    void Hide(bool redraw);

    // UTF-8; null is no caption. A negative length means up to the terminator.
    virtual const char* GetCaption() { return m_caption.text; }
    virtual void SetCaption(const char* text, int length, bool redraw);
    virtual void CopyCaption(char* buffer, int size);
    // Also wipes the text's memory.
    virtual void ClearCaption();

    // ---- Children and layout (element_tree.cpp)

    // At a position that stays. A child that is attached already is only moved.
    virtual bool AttachChild(cChildElement* child, int x, int y, int width, int height, eFixedAxes fixed = kFixedNone);
    // At an sChildPlace, which is applied again whenever this element's size changes.
    bool AddChild(cChildElement* child, int x, int y, int width, int height);
    // The child still knows its parent afterwards, for its texts, fonts and actions.
    virtual bool DetachChild(cChildElement* child);

    cChildElement* GetParent() const { return m_parent; }
    cChildElement* GetTopLevel();
    bool IsChild(const cChildElement* element) const;
    bool HasDescendant(const cChildElement* element) const;
    // In address order; null at the end.
    cChildElement* GetFirstChild() const;
    cChildElement* GetNextChild(const cChildElement* child) const;

    int GetX() const { return m_rect.x; }
    int GetY() const { return m_rect.y; }
    int GetWidth() const { return m_rect.width; }
    int GetHeight() const { return m_rect.height; }
    sRect GetRect() const { return m_rect; }
    // In this element's coordinates, without regard to scrolling.
    bool GetDescendantRect(const cChildElement* descendant, sRect& out) const;
    bool ContainsPoint(int x, int y) const;
    bool IsFixedHorizontally() const { return m_fixed == kFixedBoth || m_fixed == kFixedHorizontal; }
    bool IsFixedVertically() const { return m_fixed == kFixedBoth || m_fixed == kFixedVertical; }

    virtual sSize GetClientSize() const;
    // A scrolling element gives minus its scroll offset.
    virtual sPoint GetClientOrigin() const { return {}; }
    virtual sRect GetClientRect() const { return {0, 0, m_rect.width, m_rect.height}; }

    // Invalidates neither the old place nor the new one. On a form it moves the window.
    virtual bool SetRect(int x, int y, int width, int height);
    virtual void SetSize(int width, int height, bool force);
    virtual void OnResized() {}

    // A child keeps the limits for its parent's next layout and gives false; a form passes them to its window.
    bool SetMinSize(int width, int height);
    bool SetMaxSize(int width, int height);
    int GetMinWidth() const { return std::max(m_minSize.width, 0); }
    int GetMinHeight() const { return std::max(m_minSize.height, 0); }

    // ---- Actions (element_actions.cpp)

    // Any thread. A notification bubbles up until an element handles it; a request goes to this element alone. Without
    // a window they give false, and the action waits for the next one that gets through. Null is a plain action.
    bool PostAction(std::unique_ptr<cChildAction> action = nullptr);
    bool PostCode(int code);
    bool PostRequest(std::unique_ptr<cChildAction> action);
    // Worker threads only: waits until the request was handled or dropped. False when it could not be sent.
    bool SendRequest(std::unique_ptr<cSentChildAction> action);
    // Any thread: has the window wake the GUI thread for a queue of `element`.
    bool NotifyPending(cChildElement* element);
    bool RequestPending(cChildElement* element);

    // The window's answer to a wake-up; `element` may be gone. True when every action was handled.
    virtual bool DispatchNotifications(cChildElement* element);
    virtual bool DispatchRequests(cChildElement* element);
    virtual bool BubbleAction(cChildElement* sender, cChildAction* action);
    // True ends the bubbling. Overrides pass on what they don't know.
    virtual bool OnAction(cChildElement* sender, cChildAction* action);

    // ---- Painting and tooltips (element_paint.cpp)

    // Any thread. Null is the whole element. They do nothing while it is hidden or not yet created.
    void Invalidate(const sRect* area = nullptr) { InvalidateArea(area); }
    void Invalidate(const sRect& area) { InvalidateArea(&area); }
    void InvalidateArea(const sRect* area);

    virtual void InvalidateRect(const sRectEdges* edges);
    // To screen coordinates.
    virtual bool MapToParent(sPoint& point);

    virtual void PaintChildren(cCanvas& canvas);
    // An element that is not transparent paints its own background here.
    virtual void OnPaint(cCanvas& /*canvas*/) {}
    // These fill the whole canvas with the part `area` of this element's background.
    virtual bool PaintBackground(cCanvas& canvas, const sRect& area);
    virtual bool PaintParentBackground(cCanvas& canvas, const sRect& area);
    virtual bool OnPaintBackground(cCanvas& /*canvas*/, const sRect& /*area*/) { return false; }

    bool IsTransparent() const { return m_transparent; }
    virtual void SetTransparent(bool transparent);
    bool IsDoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool buffered) { m_doubleBuffered = buffered; }
    sColour GetBackgroundColour() const { return m_background; }
    void SetBackgroundColour(sColour colour) { m_background = colour & kWhite; }

    // Null is no tooltip.
    virtual void SetHint(const char* text, int flags = kHintBelow);
    virtual const char* GetHintText() { return m_hintText.text; }
    void ShowHint();

    // ---- Focus and keyboard (element_focus.cpp)

    bool HasFocus() const { return m_hasFocus; }
    bool ContainsFocus() const { return m_hasFocus || m_focusChild; }
    cChildElement* GetFocusChild() const { return m_focusChild; }
    cChildElement* FindFocused();
    // Whether Return belongs to the focused element rather than to the form.
    bool FocusedTakesReturnKey();
    bool IsFocusable() const { return m_focusable; }
    void SetFocusable(bool focusable) { m_focusable = focusable; }
    virtual bool IsTabStop() const { return m_tabStop && m_focusable; }
    virtual void SetTabStop(bool stop) { m_tabStop = stop; }
    virtual bool IsArrowStop() const { return m_arrowStop; }
    virtual void SetArrowStop(bool stop) { m_arrowStop = stop; }

    // Asks for the focus, which arrives with the next actions, and activates the window.
    virtual void Focus();
    virtual bool PostFocusRequest(cChildElement* element);
    // At once, within this element's tree.
    virtual void SetFocusTo(cChildElement* target);
    virtual void KillFocus(bool ctrl, bool shift);
    virtual bool MoveFocusByTab(bool forward);
    // What the first Tab would reach within this element's tree, this element included; null when nothing.
    cChildElement* FindFirstTabStop();
    // Moves the focus there at once; with no stop, nothing within keeps it.
    bool FocusFirstTabStop();
    virtual bool MoveFocusByArrow(bool forward, bool ctrl, bool shift);
    // The window was deactivated or activated.
    virtual void SaveFocus();
    virtual void RestoreFocus();

    virtual void TakeFocus(eFocusReason /*reason*/, bool ctrl, bool shift) { OnFocusGained(ctrl, shift); }
    virtual void OnFocusGained(bool /*ctrl*/, bool /*shift*/) {}
    virtual void OnFocusLost(bool /*ctrl*/, bool /*shift*/) {}
    virtual void OnFocusLeftChild(cChildElement* /*child*/, bool /*ctrl*/, bool /*shift*/) {}

    // Both travel down to the focused element's hook; false when there is none.
    virtual bool KeyDown(int key, bool shift, bool ctrl, bool alt);
    virtual bool CharInput(unsigned short character, bool shift, bool ctrl, bool alt);
    virtual void OnKeyDown(int /*key*/, bool /*shift*/, bool /*ctrl*/, bool /*alt*/) {}
    virtual void OnChar(unsigned short /*character*/, bool /*shift*/, bool /*ctrl*/, bool /*alt*/) {}
    // Alt was pressed and released alone.
    virtual bool OnAltKey();

    // ---- Pointer (element_pointer.cpp)

    // These travel down to the element under the pointer, in each element's own coordinates.
    virtual void PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift);
    // A button of -1 also searches from a position outside this element.
    virtual void FocusAt(int x, int y, int button, bool ctrl, bool shift);
    virtual void PointerMove(int x, int y);
    virtual bool PointerWheel(int x, int y, bool up, bool horizontal, int count);
    // Takes the names out of the list.
    virtual void DropFiles(int x, int y, cFileNameList& files);
    virtual void SetHoverElement(cChildElement* element);

    virtual void OnPointerButton(int /*x*/, int /*y*/, int /*button*/, bool /*pressed*/, bool /*ctrl*/, bool /*shift*/)
    {}
    virtual void OnDoubleClick(int x, int y);
    virtual bool OnPointerWheel(int /*x*/, int /*y*/, bool /*up*/, bool /*horizontal*/, int /*count*/) { return false; }
    // The base versions of these three open and close the tooltip.
    virtual void OnPointerEnter();
    virtual void OnPointerMove(int x, int y);
    virtual void OnPointerLeave();

    virtual void CapturePointer(bool passToChildren);
    virtual void ReleasePointer();
    virtual bool SetCaptureChild(cChildElement* child, bool on);
    // Takes the capture from this element or a descendant that will not see the button's release: it is disabled,
    // hidden or detached, or a modal window opens. The holder forgets its press in OnCaptureLost.
    void CancelCapture();
    virtual void OnCaptureLost() {}

    void SetCursorShape(int shape) { m_cursorShape = shape; }
    void SetDoubleClickActions(bool post) { m_postsDoubleClicks = post; }

    // Tells the ancestors that `element` was detached or is being destroyed. A child that is a member calls this
    // while its owner is half destroyed, so an override may use only what is declared before such members.
    virtual void ForgetElement(cChildElement* element);

    // ---- What only the window can do (element_services.cpp). Without one they give false, null or kModalFailed.

    // The window of the top-level element.
    cWindowRequestTarget* GetWindow() const;

    // The key of the class's texts; with null they are the parent's.
    virtual const char* GetStringSection() const { return nullptr; }
    // UTF-8 in the current language, or null. The text stays valid until the program ends.
    const char* GetString(int id) const;
    // For an element that is not attached yet.
    const char* GetStringVia(const cChildElement* anchor, int id);
    void SetStringTable(const cStringTable* table) { m_strings = table; }
    const cStringTable* FetchSectionStrings(const char* sectionKey) const;

    virtual cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);
    cFontObject* GetDefaultFont();
    cFontObject* GetDefaultBoldFont();
    cFontObject* GetDefaultUnderlineFont();
    cFontObject* GetDefaultItalicFont();
    // Failure leaves a size of zero.
    bool MeasureText(const char* text, sSize& out, const cFontObject* font) const;

    // A count of -1 is the text with its terminator. What is read from the clipboard gets a terminator.
    bool SetClipboardText(const char* text, int count = -1);
    bool GetClipboardText(_typebuf<char>& out);
    bool GetClipboardString(_guardchar<char>& out);
    bool HasClipboardText(bool format = false);
    bool SetSelectionText(const char* text, int length);
    bool GetSelectionText(_typebuf<char>& out);

    // Any thread. The first two give the result that the form passed to EndModal.
    int RunModal(const char* caption, int width, int height, std::unique_ptr<cChildElement> form, bool resizable);
    int RunPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> popup);
    bool EndModal(int result);

    cWindowHolder* CreatePopup(int x, int y, int width, int height, cChildElement* popup, bool takeFocus);
    virtual bool SetCursor(int shape);
    virtual bool ActivateWindow();
    // Hides the window of the element's form, or shows it again.
    bool SetWindowVisible(bool visible);
    // Only on a form.
    void SetWindowTitle(const char* text, int length = -1);
    cXWnd* GetNativeWindow();
    bool AcceptDroppedFiles();
    int CallWindowHookA(int value);
    int CallWindowHookB(int value);

    sPoint GetScreenOrigin();
    bool GetScreenSize(sSize& out);
    bool GetWorkAreaSize(sSize& out);
    int GetDPI();

protected:
    _guardchar<char> m_caption;
    int m_borderWidth = 0;

private:
    struct sChildSlot {
        int sequence = 0;
        std::optional<sChildPlace> place;
    };

    struct sPress {
        uint32_t time;
        sPoint position;
    };

    // Visits until `visit` gives true. It may detach or destroy children, and this element.
    template <typename Visit>
    bool AnyChild(Visit visit);
    template <typename Visit>
    void ForEachChild(Visit visit)
    {
        AnyChild([&](cChildElement& child) {
            visit(child);
            return false;
        });
    }

    bool Contains(const cChildElement* element) const { return element == this || HasDescendant(element); }
    void LeaveParent();
    bool RemoveChild(cChildElement* child);
    void SetParent(cChildElement* parent);
    void OrphanChildren();
    sRect ResolvePlace(const cChildElement& child, const sChildPlace& place, sSize area) const;
    void PlaceChild(cChildElement& child, const sRect& rect);
    void InvalidateChange(const cChildElement& child, const sRect& before, const sRect& after);
    // How far this element's scrolling moves the child.
    sPoint ScrollShiftOf(const cChildElement& child) const;
    sRect ScrolledRectOf(const cChildElement& child) const;

    bool Drain(sActionQueue& queue, bool (cChildElement::*handler)(cChildElement*, cChildAction*));
    void DropActions();
    void DropActionsOfTree();

    // The top-level element; workers call it under the queue lock.
    const cChildElement& Root() const;
    // False without a window.
    bool IsOnWindowThread() const;
    void DeferInvalidation(const sRect* area);
    void FlushDeferredInvalidation();
    sRect VisibleRectOf(const cChildElement& child, const sRect& client) const;
    void PaintSelf(cCanvas& canvas);
    void PaintFace(cCanvas& canvas);

    cChildElement* NextInAttachOrder(const cChildElement* child, bool forward) const;
    bool TabIntoChildAfter(const cChildElement* start, bool forward);
    cChildElement* NextArrowStop(const cChildElement* start, bool forward) const;
    bool Navigate(int key, bool shift, bool ctrl, bool alt);
    void ClearFocusChain();
    void GiveUpFocus();
    bool TakesInput() const { return IsEnabled() && IsShown(); }

    bool IsWithinBounds(sPoint point) const;
    bool IsReachable(const cChildElement& child, sPoint point) const;
    sPoint ToChild(const cChildElement& child, sPoint point) const;
    bool IsHit(const cChildElement& child, sPoint point) const;
    cChildElement* FindPointerTarget(sPoint point, bool mustBeEnabled) const;
    void HandlePress(sPoint point);
    bool FocusChildAt(sPoint point, int button, bool ctrl, bool shift);
    void ClearCapturePath();

    cWindowRequestTarget* PrepareModalRun();

    // Changed by the GUI thread under the queue lock, and read by workers under it.
    cChildElement* m_parent = nullptr;
    cWindowRequestTarget* m_window = nullptr;
    std::thread::id m_windowThread;

    // Under the queue lock.
    sActionQueue m_notifications;
    sActionQueue m_requests;
    std::optional<sRectEdges> m_deferredArea;

    const cStringTable* m_strings = nullptr;

    _ordtree<cChildElement*, sChildSlot> m_children;
    _ordtree<int, cChildElement*> m_attachOrder;
    std::vector<cChildElement*> m_detachedChildren;
    sRect m_rect;
    sSize m_minSize{kNoSizeLimit, kNoSizeLimit};
    sSize m_maxSize{kNoSizeLimit, kNoSizeLimit};
    eFixedAxes m_fixed = kFixedNone;

    cChildElement* m_focusChild = nullptr;
    cChildElement* m_savedFocus = nullptr;
    bool m_focusWasSaved = false; // also when the element that had it has gone
    cChildElement* m_captureChild = nullptr;
    cChildElement* m_captureHolder = nullptr; // kept by the top-level element
    cChildElement* m_hoverElement = nullptr;  // likewise
    std::optional<sPress> m_lastPress;
    int m_cursorShape = kCursorArrow;

    std::unique_ptr<cHintMaster> m_hintWindow;
    _guardchar<char> m_hintText;
    int m_hintFlags = kHintBelow;

    sColour m_background = kWhite;
    bool m_created = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_transparent = false;
    bool m_doubleBuffered = false;
    bool m_repaintsWhole = false;
    bool m_focusable = true;
    bool m_hasFocus = false;
    bool m_tabStop = false;
    bool m_arrowStop = false;
    bool m_arrowWrap = false;
    bool m_ownCapture = false;
    bool m_postsDoubleClicks = false;
    bool m_acceptsDrops = false;
};

template <typename Visit>
bool cChildElement::AnyChild(Visit visit)
{
    const cElementRef self(this);
    for (auto* node = m_children.First(); node;) {
        cChildElement* const child = node->key;
        if (visit(*child))
            return true;
        node = self ? m_children.FirstAfter(child) : nullptr;
    }
    return false;
}
