#include "app/core/self/manager_entry.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// The tests run in a sandbox of their own, whose menu folder is theirs.
TEST(ManagerEntry, IsFoundWhateverLanguageNamedItAndOnlyByWhatItStarts)
{
    const std::string menu = "/usr/share/applications/";
    std::filesystem::create_directories(menu);
    std::string english, german;
    ASSERT_TRUE(ManagerEntryText("Software Packages management", english));
    ASSERT_TRUE(ManagerEntryText("Verwaltung der Softwarepakete", german));
    WriteWholeFile(menu + "pyx-software-packages-management.desktop", english);
    WriteWholeFile(menu + "pyx-verwaltung-der-softwarepakete.desktop", german);
    // A package's item of the manager's name, and a copy of the manager's entry under a name that no install gives it.
    std::string other = english;
    other.replace(other.find("/usr/bin/pkgdeck"), 16, "/opt/other/run");
    WriteWholeFile(menu + "pyx-other.desktop", other);
    WriteWholeFile(menu + "manager.desktop", english);

    std::vector<std::string> found = FindManagerEntries();
    std::ranges::sort(found);
    EXPECT_EQ(found, (std::vector<std::string>{menu + "pyx-software-packages-management.desktop",
                                               menu + "pyx-verwaltung-der-softwarepakete.desktop"}));
    EXPECT_FALSE(IsManagerEntry((menu + "pyx-other.desktop").c_str()));
    EXPECT_FALSE(IsManagerEntry((menu + "pyx-missing.desktop").c_str()));
    for (const char* name : {"pyx-software-packages-management.desktop", "pyx-verwaltung-der-softwarepakete.desktop",
                             "pyx-other.desktop", "manager.desktop"})
        std::filesystem::remove(menu + name);
}
