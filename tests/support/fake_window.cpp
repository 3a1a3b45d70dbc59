/*
 * Stands between a form and a test: input goes straight into the form, and what the form posts
 * back is queued and delivered on the thread that pumps. Other threads may post too, so the queue
 * has a mutex, which is never held during a delivery. Modal forms and popups get a cFakeWindow of
 * their own, which takes over the owner's onModal and clipboard. A modal one is played to its end
 * inside the call that opens it, while a popup stays until its holder is released.
 */
#include "support/fake_window.h"

#include "lang/library.h"
#include "xwin/window_holder.h"

#include <stdexcept>

using namespace std::chrono_literals;

// Owns the popup's element and the window that shows it. The element is declared first, so the
// window goes before it and can still detach from it.
class cFakeWindow::cPopupHolder : public cWindowHolder
{
public:
    cPopupHolder(cFakeWindow& owner, const sRect& place, cChildElement* element)
        : m_element(element), m_owner(&owner.form), m_list(owner.popups), m_window(*element, place, &owner)
    {
        // Listed only now, when the window's constructor has already created the form and
        // delivered its first wake-ups.
        m_list.push_back(&m_window);
    }

    ~cPopupHolder() override
    {
        // The owner's form can outlive its window, so both are checked before the list, which is a
        // member of that window, is touched.
        if (m_owner && m_owner.Get()->GetWindow())
            std::erase(m_list, &m_window);
    }

    cWindowRequestTarget* GetRequestTarget() override { return &m_window; }

    void Release(bool forgetForm) override
    {
        // Gives up ownership without deleting, so the element outlives the holder.
        if (forgetForm)
            std::ignore = m_element.release();
        // The holder comes from new in CreatePopup, and nobody may use it after this call.
        delete this;
    }

private:
    std::unique_ptr<cChildElement> m_element;
    // The owner's window, and so its list, may go before the popup.
    cElementRef m_owner;
    std::vector<cFakeWindow*>& m_list;
    cFakeWindow m_window;
};

cFakeWindow::cFakeWindow(cChildElement& shown, const sRect& place, cFakeWindow* owner, const char* caption)
    : form(shown), rect(place), title(caption ? caption : ""), m_form(&shown)
{
    static cWISPLang toolkitTexts;
    // Where the section isn't found, the language is set again: a language that the test chose is
    // kept, and only kLangNone becomes English.
    if (!UIStringSet().FindSection("wisp::edit"))
        SetCurrentLanguage(GetCurrentLanguage() == kLangNone ? kLangEnglish : GetCurrentLanguage());
    if (owner) {
        onModal = owner->onModal;
        clipboard = owner->clipboard;
    }
    form.AttachWindow(this, rect.x, rect.y, rect.width, rect.height);
    form.Create();
    form.RestoreFocus();
    Pump();
}

cFakeWindow::~cFakeWindow()
{
    // The reference member can't tell whether the form still exists, so m_form is asked first.
    if (m_form)
        form.DetachWindow();
}

bool cFakeWindow::Post(sWakeUp wakeUp)
{
    const std::lock_guard lock(m_mutex);
    m_wakeUps.push_back(wakeUp);
    m_posted.notify_one();
    return true;
}

std::optional<cFakeWindow::sWakeUp> cFakeWindow::TakeWakeUp()
{
    const std::lock_guard lock(m_mutex);
    if (m_wakeUps.empty())
        return std::nullopt;
    // Copied out and removed under the lock, but delivered after it is released: a form that posts
    // during a delivery would otherwise block on the same mutex.
    const sWakeUp first = m_wakeUps.front();
    m_wakeUps.pop_front();
    return first;
}

void cFakeWindow::Deliver(sWakeUp wakeUp)
{
    if (wakeUp.isRequest)
        form.DispatchRequests(wakeUp.element);
    else
        form.DispatchNotifications(wakeUp.element);
}

void cFakeWindow::Pump()
{
    // Wake-ups posted during a delivery are handled in the same call, so a form that posts a new
    // one at each delivery would keep this from returning.
    while (const auto wakeUp = TakeWakeUp())
        Deliver(*wakeUp);
}

void cFakeWindow::PumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    // Tested before each wake-up, so this can return with later ones still queued.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the form never reached the awaited state");
        if (const auto wakeUp = TakeWakeUp()) {
            Deliver(*wakeUp);
        } else {
            std::unique_lock lock(m_mutex);
            // The wait is short because a worker can make the condition true without posting
            // anything.
            m_posted.wait_for(lock, 2ms, [&] { return !m_wakeUps.empty(); });
        }
    }
}

sPainting cFakeWindow::Paint()
{
    cRecordingCanvas canvas(rect.width, rect.height);
    form.PaintChildren(canvas);
    return canvas.Painting();
}

sPoint cFakeWindow::CentreOf(cChildElement& element)
{
    const sPoint corner = element.GetScreenOrigin();
    // From the screen to the form: in a window at 100, 50, an element of 40 by 20 at 130, 90 on
    // the screen gives 30 + 20, 40 + 10, that is 50, 50.
    return {corner.x - rect.x + element.GetWidth() / 2, corner.y - rect.y + element.GetHeight() / 2};
}

void cFakeWindow::Move(sPoint at)
{
    form.PointerMove(at.x, at.y);
    Pump();
}

void cFakeWindow::Press(sPoint at, int button, bool ctrl, bool shift)
{
    form.PointerButton(at.x, at.y, button, true, ctrl, shift);
    // Only the left button moves the focus, after the form has seen the press and before what the
    // press posted is delivered.
    if (button == kLeftButton)
        form.FocusAt(at.x, at.y, button, ctrl, shift);
    Pump();
}

void cFakeWindow::Release(sPoint at, int button, bool ctrl, bool shift)
{
    form.PointerButton(at.x, at.y, button, false, ctrl, shift);
    Pump();
}

void cFakeWindow::Click(sPoint at, int button, bool ctrl, bool shift)
{
    Move(at);
    Press(at, button, ctrl, shift);
    Release(at, button, ctrl, shift);
}

void cFakeWindow::DoubleClick(sPoint at)
{
    Click(at);
    // Two presses within the same millisecond are no double click.
    std::this_thread::sleep_for(2ms);
    Click(at);
}

void cFakeWindow::Wheel(sPoint at, bool up, bool horizontal)
{
    form.PointerWheel(at.x, at.y, up, horizontal, 1);
    Pump();
}

void cFakeWindow::Key(int key, bool shift, bool ctrl, bool alt)
{
    form.KeyDown(key, shift, ctrl, alt);
    Pump();
}

void cFakeWindow::Type(const char* text)
{
    const _guardchar<unsigned short> units = WideFromUtf8(text);
    // Each 16-bit unit is an input of its own, and what it posted is delivered before the next
    // one.
    for (const unsigned short unit : units.Span()) {
        form.CharInput(unit, false, false, false);
        Pump();
    }
}

bool cFakeWindow::HasEnded()
{
    const std::lock_guard lock(m_mutex);
    return result.has_value();
}

void cFakeWindow::EndModal(int modalResult)
{
    const std::lock_guard lock(m_mutex);
    // A later call replaces an earlier result.
    result = modalResult;
}

void cFakeWindow::Invalidate(const sRectEdges* area)
{
    invalidated.push_back(area ? *area : sRectEdges{0, 0, rect.width, rect.height});
}

int cFakeWindow::RunModalChild(const char* caption, int width, int height, std::unique_ptr<cChildElement> modalForm,
                               bool /*resizable*/)
{
    // The modal window is a local of RunModal, so it is gone before modalForm is destroyed.
    return RunModal(caption, {rect.x, rect.y, width, height}, *modalForm);
}

int cFakeWindow::RunModalPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> element)
{
    return RunModal(nullptr, {x, y, width, height}, *element);
}

int cFakeWindow::RunModal(const char* caption, const sRect& place, cChildElement& modalForm)
{
    if (!onModal)
        throw std::runtime_error("an unexpected modal window opened");
    // The constructor already pumps, so the form may have ended before onModal sees it.
    cFakeWindow modal(modalForm, place, this, caption);
    onModal(modal);
    // Brings back what was copied or cut in the modal window, as each window has a clipboard text
    // of its own.
    clipboard = modal.clipboard;
    return modal.HasEnded() ? *modal.result : 0;
}

cWindowHolder* cFakeWindow::CreatePopup(int x, int y, int width, int height, cChildElement* element, bool /*takeFocus*/)
{
    return new cPopupHolder(*this, {x, y, width, height}, element);
}

bool cFakeWindow::MoveResize(int x, int y, int width, int height)
{
    // Set before the form is told, so that a call it makes back to GetWindowRect gets the new
    // place. Nothing is pumped here: what the form posts waits for the next input or Pump.
    rect = {x, y, width, height};
    form.SetSize(width, height, false);
    return true;
}

bool cFakeWindow::SetClipboardText(const char* text, int length)
{
    clipboard = _guardchar<char>(text, length).Text();
    return true;
}

bool cFakeWindow::GetClipboardText(_typebuf<char>& out)
{
    out.Assign(clipboard);
    return true;
}

cFontObject* cFakeWindow::GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    return cFakeFont::Get(charWidth, height, face, bold, underline, italic);
}

bool cFakeWindow::MeasureText(const cFontObject* font, const char* text, sSize& out)
{
    // Cleared first, so that a null font gives an empty size along with false.
    out = {};
    return font && font->MeasureText(text, -1, out);
}

const cStringTable* cFakeWindow::GetSectionStrings(const char* sectionKey)
{
    return UIStringSet().FindSection(sectionKey);
}
