#include "app/update/update_downloader.h"

#include "net/http/http_transport.h"
#include "net/http/memory_responses.h"
#include "net/http/url_reference.h"
#include "system/io/file_io_target.h"

namespace {

constexpr uint32_t kRedirectStatuses[] = {301, 302, 303, 307};
// A job that has not stopped by then waits for a silent server, and is cancelled.
constexpr unsigned kStopGraceMs = 300;
// A server that has sent nothing for that long is given up; the window lets the user give up sooner.
constexpr uint32_t kIdleLimitMs = 60000;

std::string_view WithoutFragment(std::string_view url)
{
    return url.substr(0, url.find('#'));
}

} // namespace

cUpdateDownloader::cUpdateDownloader(cFileIOTarget& file, const char* url, bool& verified)
    : m_file(file), m_url(url), m_verified(verified)
{}

bool cUpdateDownloader::OnCloseQuery()
{
    StopAndWait(kStopGraceMs);
    return cStdBasicProgressForm::OnCloseQuery();
}

bool cUpdateDownloader::OnCancel()
{
    StopAndWait(kStopGraceMs);
    return cStdBasicProgressForm::OnCancel();
}

eDownloadResult cUpdateDownloader::Download()
{
    eDownloadResult result = Fetch(m_url.Text());
    if (result == kDownloadRedirected)
        result = FollowRedirect();
    if (IsStopRequested())
        return kDownloadCancelled;
    // A second redirect, or an address that no request can be made to, is the server's fault.
    return result == kDownloadRedirected || result == kDownloadBadAddress ? kDownloadServerError : result;
}

eDownloadResult cUpdateDownloader::FollowRedirect()
{
    const _guardchar<char> location = GetHeaderNoCase("Location");
    if (location.IsNull())
        return kDownloadServerError;
    // A Location may be relative to the URL that was asked for; one that leads back to it would only redirect again.
    const std::string target = ResolveUrlReference(m_url.View(), location.View());
    if (WithoutFragment(target) == WithoutFragment(m_url.View()))
        return kDownloadServerError;
    return Fetch(target.c_str());
}

eDownloadResult cUpdateDownloader::Fetch(const char* url)
{
    const cHttpRequest request(kHttpGet, url);
    if (!request.GetHost())
        return kDownloadBadAddress;
    m_verified = m_verified && request.IsTls();
    m_result = kDownloadIncomplete;
    m_written = 0;
    // A server that closes without a word succeeds too, and leaves a length of 0.
    cHttpTransport transport;
    transport.SetIdleLimit(kIdleLimitMs);
    const bool performed = transport.Perform(request, *this, true);
    return performed && GetContentLength() > 0 && m_written >= GetContentLength() ? kDownloadComplete : m_result;
}

bool cUpdateDownloader::OnHeaders()
{
    if (GetStatus() == kHttpStatusOk)
        return true;
    m_result = std::ranges::count(kRedirectStatuses, GetStatus()) ? kDownloadRedirected : kDownloadServerError;
    return false;
}

bool cUpdateDownloader::OnBody(const void* data, uint32_t length, uint64_t)
{
    if (!m_file.WriteExact(data, length)) {
        m_result = kDownloadWriteFailed;
        return false;
    }
    m_written += length;
    return OnProgress(GetContentLength() > 0 ? 100.0 * m_written / GetContentLength() : 0);
}
