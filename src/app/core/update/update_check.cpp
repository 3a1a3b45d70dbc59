#include "app/core/update/update_check.h"

#include "app/core/app_settings.h"
#include "net/http/http_transport.h"
#include "net/http/memory_responses.h"
#include "package/version_text.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

// For the whole check: in update mode it runs before any window opens, and nobody could cancel it.
constexpr uint32_t kCheckDeadlineMs = 60000;

// As strict as make is with the version of a scenario.
std::optional<uint64_t> ParseVersion(const _guardchar<char>& line)
{
    const sVersionText read = ReadVersionText(line.View());
    if (read.result != eVersionText::Read)
        return std::nullopt;
    const auto& parts = read.parts;
    return PackVersion(parts[0], parts[1], parts[2], parts[3]);
}

// Also takes the line breaks that follow.
bool TakeLine(std::string_view& text, _guardchar<char>& line)
{
    const size_t end = text.find('\r');
    if (end == text.npos)
        return false;
    line = text.substr(0, end);
    text.remove_prefix(std::min(text.find_first_not_of("\r\n", end), text.size()));
    return true;
}

std::string RequestUrlFor(const char* codename)
{
    _guardchar<char> endpoint, encoded;
    if (!AppSettings() || !AppSettings()->GetString(kUpdateUrlKey, endpoint))
        endpoint = PKGDECK_UPDATE_URL;
    UrlEncode(codename, TextLength(codename), encoded);
    return std::string(endpoint.View()) + encoded.Text() + "&os=lin";
}

std::optional<sUpdateOffer> FetchOffer(const char* codename)
{
    const cHttpRequest request(kHttpGet, RequestUrlFor(codename).c_str());
    cPlainDataReader response;
    _typebuf<unsigned char> body;
    cHttpTransport transport;
    transport.SetDeadline(kCheckDeadlineMs);
    if (!transport.Perform(request, response, true) || !response.GetBody(body))
        return std::nullopt;
    auto offer = ParseUpdateReply({reinterpret_cast<const char*>(body.data), body.Span().size()});
    if (offer)
        offer->verified = request.IsTls();
    return offer;
}

} // namespace

std::optional<sUpdateOffer> ParseUpdateReply(std::string_view body)
{
    sUpdateOffer offer;
    _guardchar<char> versionLine;
    if (!TakeLine(body, versionLine) || !TakeLine(body, offer.downloadUrl) || !TakeLine(body, offer.webSiteUrl))
        return std::nullopt;
    const auto version = ParseVersion(versionLine);
    if (!version)
        return std::nullopt;
    offer.version = *version;
    offer.releaseNotes = body;
    return offer;
}

bool CheckForUpdate(const char* codename, sUpdateOffer& offer)
{
    const auto fetched = codename ? FetchOffer(codename) : std::nullopt;
    offer = fetched.value_or(sUpdateOffer{});
    return fetched.has_value();
}
