#include "toolkit/element.h"

#include "base/never_destroyed.h"
#include "toolkit/action_queue.h"
#include "toolkit/hint.h"
#include "toolkit/theme.h"
#include "xwin/window_request_target.h"

#include <cstring>

namespace {

// Under the queue lock.
struct sLiveElements {
    _ordtree<const cChildElement*, uint64_t> serials;
    uint64_t lastSerial = 0;
};

sLiveElements& LiveElements()
{
    static _neverdestroyed<sLiveElements> elements;
    return *elements;
}

// 0 for an address where no element lives.
uint64_t SerialAt(const cChildElement* element)
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    const uint64_t* const serial = LiveElements().serials.Find(element);
    return serial ? *serial : 0;
}

} // namespace

cElementRef::cElementRef(cChildElement* element) : m_element(element), m_serial(SerialAt(element)) {}

cChildElement* cElementRef::Get() const
{
    return m_serial != 0 && SerialAt(m_element) == m_serial ? m_element : nullptr;
}

cChildElement::cChildElement()
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    sLiveElements& live = LiveElements();
    live.serials[this] = ++live.lastSerial;
}

cChildElement::~cChildElement()
{
    cWindowRequestTarget* window = nullptr;
    {
        const cSafeCriticalSectionAccess access(ActionQueueLock());
        LiveElements().serials.Erase(this);
        window = std::exchange(m_window, nullptr);
    }
    m_hintWindow.reset();
    LeaveParent();
    OrphanChildren();
    if (window)
        window->Close();
    DropActions();
}

bool cChildElement::IsLive(const cChildElement* element)
{
    return SerialAt(element) != 0;
}

void cChildElement::AttachWindow(cWindowRequestTarget* window, int x, int y, int width, int height)
{
    m_rect = {x, y, width, height};
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    m_window = window;
    m_windowThread = std::this_thread::get_id();
}

bool cChildElement::Create()
{
    if (const char* const section = GetStringSection(); section && m_window)
        m_strings = m_window->GetSectionStrings(section);
    OnCreate();
    m_created = true;
    return true;
}

void cChildElement::DetachWindow()
{
    {
        const cSafeCriticalSectionAccess access(ActionQueueLock());
        m_window = nullptr;
    }
    DropActionsOfTree();
}

void cChildElement::InitStyle()
{
    m_created = false;
    m_enabled = true;
    m_tabStop = m_arrowStop = IsNavigationStop();
    m_arrowWrap = WrapsArrowFocus();
    m_repaintsWhole = RepaintsWholeOnResize();
    m_doubleBuffered = WantsDoubleBuffer();
    m_focusable = CanTakeFocus();
    m_cursorShape = GetDefaultCursor();
    m_background = GetDefaultBackground();
    m_borderWidth = GetBorderWidth();

    m_focusChild = m_captureChild = nullptr;
    m_hasFocus = m_transparent = m_ownCapture = m_postsDoubleClicks = m_acceptsDrops = false;
    m_hintFlags = kHintBelow;
    m_lastPress.reset();
    m_minSize = m_maxSize = {kNoSizeLimit, kNoSizeLimit};
}

sColour cChildElement::GetDefaultBackground() const
{
    return ThemeColour(kColourBackground);
}

bool cChildElement::QueryCanClose()
{
    return OnCloseQuery() && !AnyChild([](cChildElement& child) { return !child.QueryCanClose(); });
}

bool cChildElement::QueryAllAgree()
{
    return OnAgreeQuery() && !AnyChild([](cChildElement& child) { return !child.QueryAllAgree(); });
}

bool cChildElement::IsEnabled() const
{
    return m_enabled && (!m_parent || m_parent->IsEnabled());
}

void cChildElement::Enable()
{
    if (std::exchange(m_enabled, true) || !IsEnabled())
        return;
    PropagateEnable(true);
    Invalidate();
}

void cChildElement::Disable(bool redraw)
{
    const bool wasEnabled = IsEnabled();
    m_enabled = false;
    if (!wasEnabled)
        return;
    CancelCapture();
    GiveUpFocus();
    PropagateEnable(false);
    if (redraw)
        Invalidate();
}

void cChildElement::PropagateEnable(bool enabled)
{
    OnEnableChanged(enabled);
    ForEachChild([&](cChildElement& child) {
        if (child.m_enabled)
            child.PropagateEnable(enabled);
    });
}

bool cChildElement::AreAncestorsVisible() const
{
    return !m_parent || m_parent->IsShown();
}

void cChildElement::Show(bool redraw)
{
    if (!std::exchange(m_visible, true) && redraw)
        Invalidate();
}

void cChildElement::Hide(bool redraw)
{
    if (!m_visible)
        return;
    CancelCapture();
    GiveUpFocus();
    if (redraw)
        Invalidate();
    m_visible = false;
}

void cChildElement::SetCaption(const char* text, int length, bool redraw)
{
    m_caption.AssignN(text, std::max(length, -1));
    if (redraw)
        Invalidate();
}

void cChildElement::CopyCaption(char* buffer, int size)
{
    if (!buffer || size < 1)
        return;
    std::fill_n(buffer, size, '\0');
    m_caption.View().copy(buffer, size - 1);
}

void cChildElement::ClearCaption()
{
    if (m_caption.text)
        explicit_bzero(m_caption.text, m_caption.View().size());
    m_caption.Clear();
}
