#include "x11/window_requests.h"

#include "base/never_destroyed.h"
#include "system/io/safe_fd.h"
#include "system/threads/cancellation.h"
#include "system/threads/critical_section.h"
#include "toolkit/element.h"
#include "xwin/window_request_target.h"

#include <algorithm>
#include <list>
#include <set>
#include <sys/eventfd.h>

namespace {

struct sRequestQueue {
    cCriticalSection lock;
    std::set<Window> openWindows;
    std::list<sWindowRequest> waiting;

    std::list<sWindowRequest>::iterator Find(Window window, eRequestCode code, const cChildElement* element)
    {
        return std::ranges::find_if(waiting, [&](const sWindowRequest& request) {
            return request.window == window && request.code == code && request.element == element;
        });
    }
};

sRequestQueue& Queue()
{
    static _neverdestroyed<sRequestQueue> queue;
    return *queue;
}

void AddAreas(std::vector<sRect>& areas, const std::vector<sRect>& added)
{
    for (const sRect& area : added)
        if (std::ranges::find(areas, area) == areas.end())
            areas.push_back(area);
}

std::optional<sWindowRequest> TakeOldest(bool (*isWanted)(const sWindowRequest&))
{
    const cSafeCriticalSectionAccess access(&Queue().lock);
    const auto found = std::ranges::find_if(Queue().waiting, isWanted);
    if (found == Queue().waiting.end())
        return std::nullopt;
    sWindowRequest request = std::move(*found);
    Queue().waiting.erase(found);
    return request;
}

std::list<sWindowRequest> CloseWindowQueue(Window window)
{
    const cSafeCriticalSectionAccess access(&Queue().lock);
    Queue().openWindows.erase(window);
    std::list<sWindowRequest> dropped;
    const auto isOfWindow = [window](const sWindowRequest& request) { return request.window == window; };
    std::ranges::copy_if(Queue().waiting, std::back_inserter(dropped), isOfWindow);
    Queue().waiting.remove_if(isOfWindow);
    return dropped;
}

} // namespace

sModalRun::sModalRun(std::unique_ptr<cChildElement> element, const sRect& place)
    : element(std::move(element)), place(place)
{
    done.Init(0, false, true);
}

sModalRun::~sModalRun() = default;

void sModalRun::Finish(int modalResult)
{
    element.reset();
    result = modalResult;
    done.Set();
}

bool PostWindowRequest(sWindowRequest request)
{
    sRequestQueue& queue = Queue();
    const cSafeCriticalSectionAccess access(&queue.lock);
    if (!queue.openWindows.contains(request.window))
        return false;
    const auto twin = queue.Find(request.window, request.code, request.element);
    if (twin != queue.waiting.end() && request.code != eRequestCode::ModalRun) {
        AddAreas(twin->areas, request.areas);
        return true;
    }
    queue.waiting.push_back(std::move(request));
    WakeGuiThread();
    return true;
}

void AcceptRequestsFor(Window window)
{
    const cSafeCriticalSectionAccess access(&Queue().lock);
    Queue().openWindows.insert(window);
}

void RefuseRequestsFor(Window window)
{
    // Outside the lock, because deleting a form takes the toolkit's.
    for (const sWindowRequest& request : CloseWindowQueue(window))
        if (const auto run = request.run.lock())
            run->Finish(kModalFailed);
}

bool HasWindowRequests()
{
    const cSafeCriticalSectionAccess access(&Queue().lock);
    return !Queue().waiting.empty();
}

std::optional<sWindowRequest> TakeWindowRequest()
{
    return TakeOldest([](const sWindowRequest&) { return true; });
}

std::optional<sWindowRequest> TakeActionRequest()
{
    return TakeOldest([](const sWindowRequest& request) { return request.element != nullptr; });
}

std::vector<sRect> TakeRepaintAreas(Window window)
{
    const cSafeCriticalSectionAccess access(&Queue().lock);
    const auto request = Queue().Find(window, eRequestCode::Repaint, nullptr);
    if (request == Queue().waiting.end())
        return {};
    std::vector<sRect> areas = std::move(request->areas);
    Queue().waiting.erase(request);
    return areas;
}

int WakeDescriptor()
{
    static const int descriptor = AboveStandardStreams(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    return descriptor;
}

void WakeGuiThread()
{
    const cNoCancellation whileWriting;
    eventfd_write(WakeDescriptor(), 1);
}

void ClearWake()
{
    eventfd_t wakes;
    eventfd_read(WakeDescriptor(), &wakes);
}
