// A form's window: the requests that any thread may make.
#include "x11/form_window.h"

#include "toolkit/element.h"
#include "x11/window_requests.h"

void cXTranslator::Invalidate(const sRectEdges* area)
{
    const sSize size = GetSize();
    const sRect rect = area ? Units().ToDevice(area->ToRect()) : sRect{0, 0, size.width, size.height};
    if (!rect.IsEmpty())
        PostWindowRequest({.window = GetId(), .code = eRequestCode::Repaint, .areas = {rect}});
}

bool cXTranslator::PostNotification(cChildElement* element)
{
    return PostWindowRequest({.window = GetId(), .code = eRequestCode::Notifications, .element = element});
}

bool cXTranslator::PostRequest(cChildElement* element)
{
    return PostWindowRequest({.window = GetId(), .code = eRequestCode::Requests, .element = element});
}

int cXTranslator::RunModalChild(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                                bool resizable)
{
    const auto run = std::make_shared<sModalRun>(std::move(form), sRect{0, 0, width, height});
    run->title = title ? title : "";
    run->resizable = resizable;
    return RunOnGuiThread(run);
}

int cXTranslator::RunModalPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> element)
{
    const auto run = std::make_shared<sModalRun>(std::move(element), sRect{x, y, width, height});
    run->popup = true;
    return RunOnGuiThread(run);
}

int cXTranslator::RunOnGuiThread(const std::shared_ptr<sModalRun>& run)
{
    if (IsGuiThread())
        return RunHere(*run);
    // This window may be deleted while the worker waits.
    if (!PostWindowRequest({.window = GetId(), .code = eRequestCode::ModalRun, .run = run}) || !run->done.Wait())
        return kModalFailed;
    return run->result;
}

int cXTranslator::RunHere(sModalRun& run)
{
    cXTranslator child(m_strings, m_scaler);
    if (run.popup)
        return child.RunPopup(this, Units().ToDevice(run.place), std::move(run.element));
    return child.RunModalOver(this, run.title.c_str(), {run.place.width, run.place.height}, std::move(run.element),
                              run.resizable);
}

void cXTranslator::HandleRequest(const sWindowRequest& request)
{
    if (const auto run = request.run.lock())
        run->Finish(RunHere(*run));
    else if (m_form && request.code == eRequestCode::Notifications)
        m_form->DispatchNotifications(request.element);
    else if (m_form && request.code == eRequestCode::Requests)
        m_form->DispatchRequests(request.element);
    else
        cXWnd::HandleRequest(request);
}
