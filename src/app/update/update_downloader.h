#pragma once

#include "controls/dialogs/progress_form.h"
#include "net/http/http_response.h"

class cFileIOTarget;

// The results of the downloader's form.
enum eDownloadResult : int {
    kDownloadCancelled = 0,
    kDownloadBadAddress = 1,
    kDownloadIncomplete = 2,
    kDownloadServerError = 3,
    kDownloadWriteFailed = 4,
    kDownloadComplete = 10,
    kDownloadRedirected = 11, // only within the job
};

// The progress form that fetches an address into a file, following one redirect. Run it with RunProgressForm.
class cUpdateDownloader : public cStdBasicProgressForm, private cHttpResponse
{
public:
    // The job clears `verified` when it asks an address that is not https. That and the file must outlive the form.
    cUpdateDownloader(cFileIOTarget& file, const char* url, bool& verified);
    ~cUpdateDownloader() override { StopAndJoin(); }

    bool OnCloseQuery() override;
    bool OnCancel() override;

private:
    int Run() override { return Download(); }
    eDownloadResult Download();
    eDownloadResult FollowRedirect();
    eDownloadResult Fetch(const char* url);
    bool OnHeaders() override;
    bool OnBody(const void* data, uint32_t length, uint64_t offset) override;

    cFileIOTarget& m_file;
    const _guardchar<char> m_url;
    bool& m_verified;

    // Of the exchange in progress.
    eDownloadResult m_result = kDownloadIncomplete;
    int64_t m_written = 0;
};
