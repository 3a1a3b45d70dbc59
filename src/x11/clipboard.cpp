#include "x11/clipboard.h"

#include "base/guardchar.h"
#include "base/never_destroyed.h"
#include "x11/display.h"

#include <chrono>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kOwnerPatience{1000};
// In units of four bytes.
constexpr long kLongestProperty = 10'000'000;

struct sOffer {
    Window window = kXNone;
    std::string text;
};

sOffer& Offer()
{
    static _neverdestroyed<sOffer> offer;
    return *offer;
}

Atom Clipboard()
{
    return InternAtom("CLIPBOARD");
}

Atom Utf8String()
{
    return InternAtom("UTF8_STRING");
}

// The type STRING is Latin-1.
std::string ToLatin1(const std::string& text)
{
    const auto wide = WideFromUtf8(text.c_str());
    std::string latin1;
    for (const unsigned short* unit = wide.Text(); *unit != 0; ++unit)
        latin1 += *unit <= 0xFF ? static_cast<char>(*unit) : '?';
    return latin1;
}

std::string FromLatin1(const unsigned char* bytes, size_t count)
{
    std::vector<unsigned short> wide(bytes, bytes + count);
    wide.push_back(0);
    return Utf8FromWide(wide.data()).Text();
}

size_t LongestTransfer()
{
    constexpr long kRequestHeaderUnits = 8;
    const long units = std::max(XExtendedMaxRequestSize(MainDisplay()), XMaxRequestSize(MainDisplay()));
    return static_cast<size_t>(units - kRequestHeaderUnits) * 4;
}

bool WriteAnswer(const XSelectionRequestEvent& request, Atom property)
{
    const auto write = [&](Atom type, int format, const void* items, size_t count) {
        XChangeProperty(MainDisplay(), request.requestor, property, type, format, PropModeReplace,
                        static_cast<const unsigned char*>(items), static_cast<int>(count));
        return true;
    };
    if (request.selection != Clipboard() || request.owner != Offer().window)
        return false;

    const Atom targets[] = {InternAtom("TARGETS"), Utf8String(), XA_STRING};
    if (request.target == targets[0])
        return write(XA_ATOM, 32, targets, std::size(targets));
    if (request.target != Utf8String() && request.target != XA_STRING)
        return false;
    const std::string text = request.target == XA_STRING ? ToLatin1(Offer().text) : Offer().text;
    return write(request.target, 8, text.data(), text.size());
}

std::optional<XSelectionEvent> AwaitAnswer(Window window)
{
    const auto deadline = std::chrono::steady_clock::now() + kOwnerPatience;
    XEvent event;
    while (!XCheckTypedWindowEvent(MainDisplay(), window, SelectionNotify, &event)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd connection{XConnectionNumber(MainDisplay()), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    return event.xselection;
}

std::string ReadAnswer(Window window, Atom property)
{
    Atom type = kXNone;
    int format = 0;
    unsigned long count = 0;
    unsigned long unread = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(MainDisplay(), window, property, 0, kLongestProperty, False, AnyPropertyType, &type, &format,
                       &count, &unread, &bytes);
    const _xblock<unsigned char> block(bytes);
    if (!bytes || format != 8 || unread != 0)
        return {};
    return type == XA_STRING ? FromLatin1(bytes, count) : std::string(bytes, bytes + count);
}

} // namespace

bool OfferClipboardText(Window window, std::string text)
{
    if (text.size() > LongestTransfer())
        return false;
    XSetSelectionOwner(MainDisplay(), Clipboard(), window, CurrentTime);
    if (!window || XGetSelectionOwner(MainDisplay(), Clipboard()) != window)
        return false;
    Offer() = {window, std::move(text)};
    return true;
}

void AnswerSelectionRequest(const XSelectionRequestEvent& request)
{
    // Old clients name no property.
    const Atom property = request.property ? request.property : request.target;
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = WriteAnswer(request, property) ? property : kXNone;
    answer.xselection.time = request.time;
    XSendEvent(MainDisplay(), request.requestor, False, NoEventMask, &answer);
    XFlush(MainDisplay());
}

std::string FetchClipboardText(Window window)
{
    const Window owner = XGetSelectionOwner(MainDisplay(), Clipboard());
    if (!owner || !window)
        return {};
    // This thread cannot answer while it waits.
    if (owner == Offer().window)
        return Offer().text;

    constexpr Atom kAnswerProperty = XA_PRIMARY;
    for (XEvent late; XCheckTypedWindowEvent(MainDisplay(), window, SelectionNotify, &late);) {
    }
    for (const Atom target : {Utf8String(), XA_STRING}) {
        XDeleteProperty(MainDisplay(), window, kAnswerProperty);
        XConvertSelection(MainDisplay(), Clipboard(), target, kAnswerProperty, window, CurrentTime);
        const auto answer = AwaitAnswer(window);
        if (!answer)
            break;
        if (answer->property)
            return ReadAnswer(window, kAnswerProperty);
    }
    return {};
}
