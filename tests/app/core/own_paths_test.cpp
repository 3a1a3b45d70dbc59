#include "app/core/app_settings.h"
#include "app/core/installed_records.h"
#include "app/core/own_paths.h"
#include "in_application.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/files/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// Every spelling of one entry of a folder gives one place, and a second name of the same file another.
TEST(OwnPaths, GivesOnePlaceToEachEntryHoweverItsPathIsSpelt)
{
    const cTempFolder folder;
    ASSERT_TRUE(MakeDirectories((folder / "real/sub").c_str()));
    ASSERT_EQ(symlink((folder / "real").c_str(), (folder / "alias").c_str()), 0);
    WriteWholeFile(folder / "real/x", "x");
    ASSERT_EQ(link((folder / "real/x").c_str(), (folder / "real/second").c_str()), 0);
    const struct {
        std::string path;
        bool same;
    } cases[] = {
        {folder / "alias/x", true},           {folder / "real/../real/x", true}, {folder / "real/sub/../x", true},
        {folder / "alias/sub/../x", true},    {folder / "real//x", true},        {folder / "real/./x", true},
        {folder / "real/x-not-there", false}, {folder / "real/sub/x", false},    {folder / "real/second", false},
        {folder / "real/x/", false},
    };
    cPlaces places;
    const sPlace real = places.Of(folder / "real/x");
    for (const auto& c : cases)
        EXPECT_EQ(places.Of(c.path) == real, c.same) << c.path;
    // Nothing can stand where no folder is: such paths keep their spelling, with its fillers gone.
    EXPECT_EQ(places.Of(folder / "none//x"), places.Of(folder / "none/./x"));
    EXPECT_NE(places.Of(folder / "none/x"), places.Of(folder / "none/y"));
}

namespace {

// A path that another package's record lists, whether the record lists /opt/shared/x and /opt/shared/y by it, and
// whether it names one file from every process.
struct sRecordedPath {
    const char* path;
    sListing::eBy x, y;
    bool oneFile;
};

using enum sListing::eBy;
constexpr sRecordedPath kRecordedPaths[] = {
    {"/opt/ways/r/opt/ways/alias/x", Perhaps, Nobody, false},
    {"/proc/self/root/opt/ways/alias/x", Perhaps, Nobody, false},
    {"/proc/self/cwd/alias/x", Perhaps, Nobody, false},
    {"/opt/ways/r/opt/ways/r/opt/shared/x", Perhaps, Nobody, false},
    {"/proc/self/root/proc/self/root/opt/shared/x", Perhaps, Nobody, false},
    {"/proc/self/root/opt/ways/cwd/x", Perhaps, Nobody, false},
    {"/opt/ways/r/opt/ways/again/x", Perhaps, Nobody, false},
    {"/proc/self/cwd/../../x", Perhaps, Nobody, false},
    {"/dev/fd/3/../x", Perhaps, Nobody, false},
    {"/proc/self/fd/3/../x", Perhaps, Nobody, false},
    {"/opt/ways/cwd/../../x", Perhaps, Nobody, false},
    {"/opt/gone/../ways/r/opt/shared/x", Perhaps, Nobody, false},
    {"/opt/gone/deeper/../../ways/r/opt/shared/x", Perhaps, Nobody, false},
    {"/opt/ways/odd/opt/shared/x", Perhaps, Nobody, false},
    {"/opt/gone/../ways/alias/x", Perhaps, Nobody, true},
    {"/../../opt/ways/cwd/x", Perhaps, Nobody, false},
    {"/proc/../opt/shared/x", Perhaps, Nobody, false},
    {"/opt/ways/up/self/cwd/x", Perhaps, Nobody, false},
    {"/opt/ways/procfs/self/root/opt/shared/x", Perhaps, Nobody, false},
    {"/opt/ways/one/cwd/x", Perhaps, Nobody, false},
    {"alias/x", Perhaps, Nobody, false},
    {"/proc/self/cwd", Perhaps, Perhaps, false},
    {"/dev/fd/3", Perhaps, Perhaps, false},
    {"/dev/stdin", Perhaps, Perhaps, false},
    {"/proc/self/fd/0", Perhaps, Perhaps, false},
    {"/proc/1/task/1/root", Perhaps, Perhaps, false},
    {"/opt/gone/../../proc/self/cwd", Perhaps, Perhaps, false},
    {"/opt/ways/cwd", Perhaps, Perhaps, false},
    {"/opt/ways/in", Perhaps, Perhaps, false},
    {"/opt/ways/procfs/self/fd/0", Perhaps, Perhaps, false},
    {"/opt/ways/one", Perhaps, Perhaps, false},
    {"/opt/ways/status", Perhaps, Perhaps, false},
    {"/opt/ways/r", Perhaps, Perhaps, false},
    {"/proc/self/cwd/..", Perhaps, Perhaps, false},
    {"/opt/ways/cwd/x/.", Perhaps, Perhaps, false},
    {"/proc/self/cwd/", Perhaps, Perhaps, false},
    {"/opt/gone/..", Perhaps, Perhaps, true},
    {"..", Perhaps, Perhaps, false},
    {"/opt/shared/x", Surely, Nobody, true},
    {"/opt//shared/./x", Surely, Nobody, true},
    {"/opt/shared/deep/../x", Surely, Nobody, true},
    {"/../opt/shared/deep/../../../../opt/shared/x", Surely, Nobody, true},
    {"/opt/ways/alias/x", Surely, Nobody, true},
    {"/opt/ways/bound/x", Surely, Nobody, true},
    {"/opt/shared/y", Nobody, Surely, true},
    {"/opt/gone/x", Nobody, Nobody, true},
};

} // namespace

// Another package's record names a file surely where its path names one file from every process. Where it may lead
// into a view of a process at any step, by its text, a link, a mount or past a folder that is gone, or is relative to
// no folder, only its last name is sure: it may name each file of that name, and any file where that is no name or
// lies in a view of a process itself.
TEST(OwnPaths, TakeWhatAnotherRecordNamesThroughTheProcessViewsByItsLastNameAlone)
{
    ASSERT_NE(getenv("PKGDECK_TEST_SANDBOX"), nullptr) << "This test writes records and mounts /proc below /opt";
    RunTool("mkdir -p /opt/shared/deep /opt/ways/procfs /opt/ways/one /opt/ways/bound && cd /opt/ways && "
            "ln -s /proc/self/root r && ln -s /proc/self/cwd cwd && ln -s cwd again && ln -s /opt/shared alias && "
            "ln -s /dev/stdin in && "
            "ln -s gone/../r odd && ln -s ../../../../proc up && mount -n --bind /proc procfs && "
            "mount -n --bind /proc/1 one && mount -n --bind /opt/shared bound && touch status && "
            "mount -n --bind /proc/self/status status");
    InApplication([] {
        for (const sRecordedPath& recorded : kRecordedPaths) {
            AppSettings()->SetU64("install/beta/files", 1);
            AppSettings()->SetString("install/beta/file0", recorded.path);
            const cOtherPackagesPaths others("alpha");
            EXPECT_EQ(others.WhoLists("/opt/shared/x").by, recorded.x) << recorded.path;
            EXPECT_EQ(others.WhoLists("/opt/shared/y").by, recorded.y) << recorded.path;
            EXPECT_EQ(others.NamesOneFile(recorded.path), recorded.oneFile) << recorded.path;
        }
        EXPECT_TRUE(cInstalledRecord("beta").Delete());
    });
    RunTool("umount -n /opt/ways/procfs /opt/ways/one /opt/ways/bound /opt/ways/status");
}
