// A form's window: opening it, owning the form and painting it.
#include "x11/form_window.h"

#include "toolkit/element.h"
#include "x11/canvas/x_canvas.h"

#include <algorithm>

namespace {

void CentreOnScreen(sRect& place, bool cutToScreen)
{
    sSize screen;
    if ((place.x != kCentred && place.y != kCentred) || !GetXWindowSize(GetRootWindow(), screen))
        return;
    if (cutToScreen) {
        place.width = std::min(place.width, screen.width);
        place.height = std::min(place.height, screen.height);
    }
    if (place.x == kCentred)
        place.x = (screen.width - place.width) / 2;
    if (place.y == kCentred)
        place.y = (screen.height - place.height) / 2;
}

// A dialog centred on an owner near the screen's edge would hang over it, with its buttons.
void KeepOnScreen(sRect& place)
{
    sSize screen;
    if (place.x == kCentred || place.y == kCentred || !GetXWindowSize(GetRootWindow(), screen))
        return;
    place.x = std::max(std::min(place.x, screen.width - place.width), 0);
    place.y = std::max(std::min(place.y, screen.height - place.height), 0);
}

} // namespace

cXTranslator::cXTranslator(cLangStringSet* strings, const cUnitScaler* scaler) : m_scaler(scaler), m_strings(strings) {}

cXTranslator::~cXTranslator()
{
    TakeForm(nullptr, {});
}

// The old form's destructor may wait for its jobs, so those that wait for this window are released first.
void cXTranslator::TakeForm(std::unique_ptr<cChildElement> form, const sRect& place)
{
    Destroy();
    if (m_form)
        m_form->DetachWindow();
    m_form = std::move(form);
    m_formPlace = Units().ToLogical(place);
    m_cursorKind.reset();
}

void cXTranslator::ForgetForm()
{
    if (m_form)
        m_form.release()->DetachWindow();
}

bool cXTranslator::CreateModeless(cXWnd* owner, const char* title, sRect place, std::unique_ptr<cChildElement> form,
                                  bool resizable)
{
    if (!form)
        return false;
    for (int* position : {&place.x, &place.y})
        if (owner && *position == kCentred)
            *position = 0;
    CentreOnScreen(place, false);
    TakeForm(std::move(form), place);
    return CreateTopLevelWindow(owner, title, place, resizable);
}

int cXTranslator::RunModal(cXWnd* owner, const char* title, sRect place, std::unique_ptr<cChildElement> form,
                           bool resizable)
{
    if (!form)
        return kModalFailed;
    CentreOnScreen(place, true);
    TakeForm(std::move(form), place);
    return cXWnd::RunModal(owner, title, place, resizable);
}

int cXTranslator::RunModalOver(cWindowRequestTarget* owner, const char* title, sSize size,
                               std::unique_ptr<cChildElement> form, bool resizable)
{
    sRect place{kCentred, kCentred, Units().ToDevice(size.width), Units().ToDevice(size.height)};
    // An owner that is not on the screen leaves the dialog in the screen's centre.
    cXWnd* const native = owner ? owner->GetNativeWindow() : nullptr;
    if (sRect below; native && native->IsOnScreen() && owner->GetWindowRect(below)) {
        place.x = Units().ToDevice(below.x + (below.width - size.width) / 2);
        place.y = Units().ToDevice(below.y + (below.height - size.height) / 2);
        KeepOnScreen(place);
    }
    return RunModal(owner ? owner->GetNativeWindow() : nullptr, title, place, std::move(form), resizable);
}

int cXTranslator::RunPopup(cXWnd* owner, const sRect& place, std::unique_ptr<cChildElement> element)
{
    if (!element)
        return kModalFailed;
    TakeForm(std::move(element), place);
    return cXWnd::RunPopup(owner, place);
}

cWindowHolder* cXTranslator::CreatePopup(int x, int y, int width, int height, cChildElement* element, bool takeFocus)
{
    if (!element)
        return nullptr;
    auto holder = std::make_unique<cXWHolder>(m_strings, m_scaler);
    cXTranslator& popup = holder->window;
    const sRect place = Units().ToDevice({x, y, width, height});
    popup.TakeForm(std::unique_ptr<cChildElement>(element), place);
    if (!popup.CreatePopupWindow(place)) {
        popup.ForgetForm();
        return nullptr;
    }
    if (takeFocus)
        popup.TakeInputFocus();
    return holder.release();
}

// The form learns of its window only now, so that nothing it posts can come too early.
void cXTranslator::OnCreated()
{
    if (!m_form)
        return;
    m_form->AttachWindow(this, m_formPlace.x, m_formPlace.y, m_formPlace.width, m_formPlace.height);
    m_form->Create();
}

void cXTranslator::PaintForm(Region region, GC gc)
{
    sSize size;
    cXCanvas canvas;
    if (!m_form || !GetXWindowSize(GetId(), size) || !canvas.Init(region, GetId(), gc, {0, 0, size.width, size.height}))
        return;
    canvas.SetScaler(m_scaler);

    const auto buffer =
        m_form->IsDoubleBuffered() ? canvas.CreateOffscreen(canvas.GetWidth(), canvas.GetHeight(), -1, -1) : nullptr;
    m_form->PaintChildren(buffer ? *buffer : canvas);
    if (buffer)
        canvas.CopyFrom(0, 0, buffer.get(), 0, 0, -1, -1);
    // Keeps a form that repaints all the time from running ahead of the server.
    XSync(MainDisplay(), False);
}

void cXWHolder::Release(bool forgetForm)
{
    if (forgetForm)
        window.ForgetForm();
    delete this;
}
