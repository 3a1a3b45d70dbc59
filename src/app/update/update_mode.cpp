/*
 * Reads the installed version from the package's record, asks for an offer and compares the two.
 * It ends in the update form or in a message, and gives a matching exit code.
 */
#include "app/update/update_mode.h"

#include "app/core/installed_records.h"
#include "app/language/app_language.h"
#include "app/update/result_message.h"
#include "app/update/update_form.h"

#include <cstdlib>

namespace {

constexpr char kSection[] = "zera::updr";
enum eText { kTextUnknownPackage, kTextCheckFailed, kTextUpToDate };

} // namespace

int RunUpdateMode(const char* codename, bool quiet)
{
    // Shows nothing when quiet, or when the text can't be had.
    const auto tell = [&](void (*show)(const char*), eText id) {
        if (const char* const text = GetAppString(kSection, id); text && !quiet)
            show(text);
    };

    const cInstalledRecord record(codename);
    const auto installed = record.GetInteger(kVersionField);
    if (!installed) {
        tell(ShowResultError, kTextUnknownPackage);
        return EXIT_FAILURE;
    }
    sUpdateInfo info{record.GetString(kNameField), {}};
    if (!CheckForUpdate(codename, info.offer)) {
        tell(ShowResultError, kTextCheckFailed);
        return EXIT_FAILURE;
    }
    // The form's answer is not used: declining the update still gives success.
    if (info.offer.IsNewerThan(*installed))
        ShowUpdateInfo(info, nullptr);
    else
        tell(ShowResultInfo, kTextUpToDate);
    return EXIT_SUCCESS;
}
