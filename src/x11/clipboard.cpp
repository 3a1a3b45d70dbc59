#include "x11/clipboard.h"

#include "base/guardchar.h"
#include "base/never_destroyed.h"
#include "x11/display.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kOwnerPatience{1000};
// Only to learn whether the clipboard holds text, as a menu is built: a hung owner must not freeze the window.
constexpr std::chrono::milliseconds kTargetsPatience{100};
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

Atom Targets()
{
    return InternAtom("TARGETS");
}

Atom Text()
{
    return InternAtom("TEXT");
}

Atom CompoundText()
{
    return InternAtom("COMPOUND_TEXT");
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

void WriteProperty(const XSelectionRequestEvent& request, Atom property, Atom type, int format, const void* items,
                   size_t count)
{
    XChangeProperty(MainDisplay(), request.requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(items), static_cast<int>(count));
}

// Xlib picks the character sets; what it cannot encode, it replaces.
bool WriteCompoundText(const XSelectionRequestEvent& request, Atom property, const std::string& text)
{
    char* list[] = {const_cast<char*>(text.c_str())};
    XTextProperty converted{};
    if (Xutf8TextListToTextProperty(MainDisplay(), list, 1, XCompoundTextStyle, &converted) < 0)
        return false;
    const _xblock<unsigned char> block(converted.value);
    WriteProperty(request, property, converted.encoding, converted.format, converted.value, converted.nitems);
    return true;
}

bool WriteAnswer(const XSelectionRequestEvent& request, Atom property)
{
    if (request.selection != Clipboard() || request.owner != Offer().window)
        return false;

    const Atom targets[] = {Targets(), Utf8String(), XA_STRING, Text(), CompoundText()};
    const std::string& text = Offer().text;
    if (request.target == Targets())
        WriteProperty(request, property, XA_ATOM, 32, targets, std::size(targets));
    else if (request.target == Utf8String() || request.target == Text())
        WriteProperty(request, property, Utf8String(), 8, text.data(), text.size());
    else if (request.target == XA_STRING) {
        const std::string latin1 = ToLatin1(text);
        WriteProperty(request, property, XA_STRING, 8, latin1.data(), latin1.size());
    } else if (request.target == CompoundText())
        return WriteCompoundText(request, property, text);
    else
        return false;
    return true;
}

std::optional<XSelectionEvent> AwaitAnswer(Window window, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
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

constexpr Atom kAnswerProperty = XA_PRIMARY;

void DropLateAnswers(Window window)
{
    for (XEvent late; XCheckTypedWindowEvent(MainDisplay(), window, SelectionNotify, &late);) {
    }
}

std::vector<Atom> ReadTargets(Window window, Atom property)
{
    constexpr long kMostTargets = 1024;
    Atom type = kXNone;
    int format = 0;
    unsigned long count = 0;
    unsigned long unread = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(MainDisplay(), window, property, 0, kMostTargets, False, XA_ATOM, &type, &format, &count,
                       &unread, &bytes);
    const _xblock<unsigned char> block(bytes);
    if (!bytes || type != XA_ATOM || format != 32)
        return {};
    // Xlib hands 32-bit items over as longs.
    const auto* atoms = reinterpret_cast<const long*>(bytes);
    return {atoms, atoms + count};
}

bool OffersText(const std::vector<Atom>& targets)
{
    for (const Atom target : {Utf8String(), XA_STRING})
        if (std::ranges::find(targets, target) != targets.end())
            return true;
    return false;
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

    DropLateAnswers(window);
    for (const Atom target : {Utf8String(), XA_STRING}) {
        XDeleteProperty(MainDisplay(), window, kAnswerProperty);
        XConvertSelection(MainDisplay(), Clipboard(), target, kAnswerProperty, window, CurrentTime);
        const auto answer = AwaitAnswer(window, kOwnerPatience);
        if (!answer)
            break;
        if (answer->property)
            return ReadAnswer(window, kAnswerProperty);
    }
    return {};
}

bool ClipboardHasText(Window window)
{
    const Window owner = XGetSelectionOwner(MainDisplay(), Clipboard());
    if (!owner || !window)
        return false;
    if (owner == Offer().window)
        return !Offer().text.empty();

    DropLateAnswers(window);
    XDeleteProperty(MainDisplay(), window, kAnswerProperty);
    XConvertSelection(MainDisplay(), Clipboard(), Targets(), kAnswerProperty, window, CurrentTime);
    const auto answer = AwaitAnswer(window, kTargetsPatience);
    if (!answer)
        return false;
    // An owner that lists no targets may still give text; the paste will tell.
    if (!answer->property)
        return true;
    return OffersText(ReadTargets(window, kAnswerProperty));
}
