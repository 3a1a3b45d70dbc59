// Saving and loading must grow with the number of keys, not with its square.

#include "bench.h"
#include "system/files/file_system.h"
#include "system/settings/folder_config.h"

#include <cstdlib>

namespace {

// Needs at least 5,000 keys, because the check below reads key 4999, the last one of the smaller
// run.
double SaveAndLoadSeconds(uint32_t keyCount)
{
    char folder[] = "/tmp/pkgdeck-bench-XXXXXX";
    cWIAppConfig config;
    bool worked = mkdtemp(folder) && config.Open(folder);
    for (uint32_t key = 0; key < keyCount; ++key)
        config.SetU32(("install/key" + std::to_string(key)).c_str(), key);

    // Every run saves and then opens the same folder again, so loading reads what was just
    // written.
    const double seconds =
        BestSeconds([&] { worked &= config.SetU32("install/key0", 0) && config.SaveAll() && config.Open(folder); }, 20);
    worked &= config.GetU32("install/key4999") == 4999;
    // Deleted before the check, so that a failure leaves no folder behind.
    DeleteTree(folder, true);
    if (!worked) {
        std::fputs("The settings were not saved and loaded\n", stderr);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main()
{
    // Ten times the keys may take up to 12 times as long; quadratic growth would show as about
    // 100.
    ReportRatio("Save and load 50,000 keys / 5,000 keys", SaveAndLoadSeconds(50000), SaveAndLoadSeconds(5000), 12);
}
