// The queue through which any thread asks the GUI thread to do something for a window. Requests carry pointers, so
// they never pass through the X server, where every other client could forge them.
#pragma once

#include "system/threads/event.h"
#include "x11/xlib.h"
#include "xwin/geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class cChildElement;

// A form that a worker thread wants shown, and waits for.
struct sModalRun {
    sModalRun(std::unique_ptr<cChildElement> element, const sRect& place);
    ~sModalRun();

    // Deletes the element unless it was taken, and releases the worker.
    void Finish(int modalResult);

    std::unique_ptr<cChildElement> element;
    std::string title;
    sRect place;
    bool resizable = false;
    bool popup = false;
    int result = 0;
    sEvent done;
};

enum class eRequestCode {
    Repaint,
    Notifications = 0xAC1104,
    Requests = 0xAC11040,
    ModalRun = 0xAC11041,
};

struct sWindowRequest {
    Window window = kXNone;
    eRequestCode code = eRequestCode::Repaint;
    // Whose queue to drain. It may have been destroyed since.
    cChildElement* element = nullptr;
    // Expires when the worker is cancelled.
    std::weak_ptr<sModalRun> run{};
    // What to repaint, in device pixels.
    std::vector<sRect> areas{};
};

// For any thread. These never block.

// False when the window is gone. A request like one that is still waiting is merged into it.
bool PostWindowRequest(sWindowRequest request);
void WakeGuiThread();

// For the GUI thread.

void AcceptRequestsFor(Window window);
// Drops what is waiting for the window, and fails its modal runs.
void RefuseRequestsFor(Window window);

bool HasWindowRequests();
std::optional<sWindowRequest> TakeWindowRequest();
// The oldest one that has an element handle its actions.
std::optional<sWindowRequest> TakeActionRequest();
std::vector<sRect> TakeRepaintAreas(Window window);

// Readable from WakeGuiThread until ClearWake.
int WakeDescriptor();
void ClearWake();
