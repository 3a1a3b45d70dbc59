/*
 * Writes desktop entries and shell links and lets the tools that read them judge the result:
 * desktop-file-validate and gio for the entries, lnkinfo for the links. Small shell scripts stand
 * in for the launched programs and print the arguments they get, each in angle brackets, so a test
 * can compare the words that arrive with those that were given. Entries are started both plainly
 * and as root, since the root form passes through further commands that split and unquote the line
 * again. The scripts, entries and links lie in a temporary working folder, except for the entries
 * that WriteDesktopEntry puts into the system's own folder.
 */
#include "package/desktop/desktop_entry.h"
#include "package/desktop/exec_line.h"
#include "package/desktop/shell_link.h"
#include "package/fixtures.h"
#include "support/tools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The file needs its execute permission, as gio and the shell start it by its path or find it
// through PATH.
void WriteProgram(const std::string& path, const std::string& commands)
{
    WriteWholeFile(path, "#!/bin/sh\n" + commands + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(DesktopEntry, HoldsItsKeysInOrder)
{
    _guardchar<char> path;
    // The file's name is made from the entry's: "My Tool 2" gives "pyx-my-tool-2", in lower case
    // and with dashes for spaces. An empty comment still gets its line, "Comment=".
    ASSERT_TRUE(WriteDesktopEntry(path, "My Tool 2", "Utility;", "/opt/a/run", "/opt/a.png", "", false, "-x %f"));
    EXPECT_EQ(path, "/usr/share/applications//pyx-my-tool-2.desktop");
    EXPECT_EQ(ReadWholeFile(path.text),
              "[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\nName=My Tool 2\nComment=\nExec=/opt/a/run -x %f\n"
              "Icon=/opt/a.png\nTerminal=false\nX-MultipleArgs=false\nType=Application\nCategories=Utility;\n"
              "StartupNotify=false\nMimeType=application/x-run\n");

    // Without categories no file is written, yet the path is filled in, so a caller cannot take a
    // path for success.
    EXPECT_FALSE(WriteDesktopEntry(path, "No Group", nullptr, "/opt/a/run", nullptr, nullptr, false, nullptr));
    EXPECT_EQ(path, "/usr/share/applications//pyx-no-group.desktop");
    EXPECT_FALSE(std::filesystem::exists(path.text));
    // /dev/full can be opened but takes no bytes. A buffered writer may learn of that only when it
    // flushes, so the result has to cover the flush as well.
    EXPECT_FALSE(WriteDesktopFile("/dev/full", "run", "", "Name", nullptr, nullptr, false, nullptr));
}

TEST(DesktopEntry, KeepsAHostileNameInItsValueAndItsFolder)
{
    _guardchar<char> path;
    // In the file's name the slash, the space and the line break become dashes, so ".." stays part
    // of one name and cannot lead out of the folder.
    ASSERT_TRUE(
        WriteDesktopEntry(path, " ../A\\\nExec=evil", "Utility;", "/opt/a $b/run", nullptr, "x\ry", true, "a;b"));
    EXPECT_EQ(path, "/usr/share/applications//pyx--..-a\\-exec=evil.desktop");
    const std::string text = ReadWholeFile(path.text);
    // The line break is written as the two characters \n, so "Exec=evil" stays within the Name
    // value and does not become a key of its own. The leading space becomes \s, as a reader would
    // otherwise drop it.
    EXPECT_NE(text.find("\nName=\\s../A\\\\\\nExec=evil\nComment=x\\ry\nExec=bash -c "), text.npos) << text;
    EXPECT_NE(text.find("\"\nTerminal=true\n"), text.npos) << text;
    RunTool("desktop-file-validate " + ShellQuote(path.text));
}

TEST(ExecLine, LeavesPlainWordsBare)
{
    // The graphical wrappers take the whole command as one quoted argument. Null arguments add
    // nothing, not even a space.
    EXPECT_EQ(BuildExecLine("/opt/run", nullptr, eRootWrapper::Gksudo), "gksudo \"/opt/run\"");
    EXPECT_EQ(BuildExecLine("/opt/run", "-x --y=1", eRootWrapper::Kdesudo), "kdesudo \"/opt/run -x --y=1\"");
    EXPECT_EQ(BuildExecLine("/opt/run", "-x", eRootWrapper::Sudo),
              "bash -c \"xhost +si:localuser:root && sudo /opt/run -x\"");
}

TEST(DesktopEntry, StartsAProgramWithAHostilePath)
{
    const cWorkingFolder folder;
    WriteProgram("xhost", "true");
    WriteProgram("sudo", "exec \"$@\"");
    WriteProgram("xterm", "shift; exec \"$@\"");
    const auto launch = [&](const std::string& name, bool asRoot, const char* arguments) {
        const std::string program = folder / name;
        // printf repeats its format until the arguments are used up, so the path and each word get
        // their own brackets.
        WriteProgram(program, "printf '<%s>' \"$0\" \"$@\"");
        EXPECT_TRUE(WriteDesktopFile("a.desktop", program.c_str(), "", "A", nullptr, nullptr, asRoot, arguments));
        // cat ends only when each process that holds the pipe has closed it, so the output is
        // complete even if gio returns before the program does.
        const std::string output = RunTool("PATH=$PWD:/usr/bin:/bin gio launch a.desktop | cat");
        // Cuts off the program's own path and its two brackets, which leaves the arguments. If the
        // path arrived changed, the output is kept whole for the message.
        return output.starts_with("<" + program + ">") ? output.substr(program.size() + 2) : "not started: " + output;
    };
    // gio looks the program up before it undoes "%%", so only the root form can show that.
    const std::string hostile = "a b'c\"d$HOME`id`;\\e\nf";
    EXPECT_EQ(launch(hostile, false, "-x \"two words\""), "<-x><two words>");
    // The "%f" at the end of the path, "$(id);'" and "%u" must all arrive as they stand: as root,
    // nothing is expanded, neither by gio nor by a shell.
    EXPECT_EQ(launch(hostile + "%f", true, "-x \"two words\" $(id);' %u"), "<-x><two words><$(id);'><%u>");
}

// Every text that a scenario may give as arguments makes a valid entry, and both forms split it into the same words.
TEST(DesktopEntry, GivesTheArgumentsAsTheSameWordsWithOrWithoutRoot)
{
    const cWorkingFolder folder;
    WriteProgram("xhost", "true");
    WriteProgram("sudo", "exec \"$@\"");
    WriteProgram("xterm", "shift; exec \"$@\"");
    const std::string program = folder / "run";
    WriteProgram(program, "printf '<%s>' \"$@\"");
    const auto launch = [&](bool asRoot, const char* arguments) {
        EXPECT_TRUE(WriteDesktopFile("a.desktop", program.c_str(), "", "A", nullptr, nullptr, asRoot, arguments));
        // The tool's messages are captured too, so even a mere warning makes the output differ
        // from "valid".
        EXPECT_EQ(RunTool("desktop-file-validate --no-warn-deprecated a.desktop 2>&1 && echo valid"), "valid\n")
            << arguments;
        return RunTool("PATH=$PWD:/usr/bin:/bin gio launch a.desktop | cat");
    };
    // Only double quotes group words: 'y z' falls into two words that keep their quotes, "y z"
    // stays one, and "" is an empty argument. Characters that a shell would act on are plain text.
    const struct {
        const char* arguments;
        const char* words;
    } cases[] = {
        {"-x 'y z' %f", "<-x><'y><z'>"},
        {"-x \"y z\"", "<-x><y z>"},
        {"100% a\\b $HOME `id` ~ <in >out a|b;c&d *?#()", "<100%><a\\b><$HOME><`id`><~><<in><>out><a|b;c&d><*?#()>"},
        {"\"\" =x, @y: +z", "<><=x,><@y:><+z>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launch(false, c.arguments), c.words) << c.arguments;
        const std::string asRoot = launch(true, c.arguments);
        // No file is given to gio, so a plain "%f" expands to nothing and its word vanishes. The
        // root form passes it on as "<%f>", the four characters taken off here.
        EXPECT_EQ(std::string_view(c.arguments).ends_with("%f") ? asRoot.substr(0, asRoot.size() - 4) : asRoot, c.words)
            << c.arguments;
    }
}

// Within a word that needs no quoting, field codes work as a launcher expands them; in a quoted one '%' means itself.
// Every line is valid, the MimeType of a program whose name has a space too.
TEST(DesktopEntry, KeepsFieldCodesInWordsThatNeedNoQuoting)
{
    const cWorkingFolder folder;
    const std::string program = folder / "jot ter";
    WriteProgram(program, "printf '<%s>' \"$@\"");
    const auto launch = [&](const char* arguments) {
        EXPECT_TRUE(WriteDesktopFile("a.desktop", program.c_str(), "", "A", nullptr, nullptr, false, arguments));
        EXPECT_EQ(RunTool("desktop-file-validate --no-warn-deprecated a.desktop 2>&1 && echo valid"), "valid\n")
            << arguments;
        return RunTool("gio launch a.desktop /tmp/x.txt | cat");
    };
    // "%c" gives the entry's name, A. A doubled "%%f" comes out as "%f", while "50%z" and "x%F"
    // stay as they are.
    const struct {
        const char *arguments, *words;
    } cases[] = {
        {"--file=%f", "<--file=/tmp/x.txt>"},
        // gio adds the file to a command that has no field code for it.
        {"-n %c 100%", "<-n><A><100%></tmp/x.txt>"},
        {"--file=%%f \"a %f\" 50%z x%F", "<--file=%f><a %f><50%z><x%F></tmp/x.txt>"},
        {"%F", "</tmp/x.txt>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch(c.arguments), c.words) << c.arguments;
    EXPECT_NE(ReadWholeFile("a.desktop").find("\nMimeType=application/x-jot-ter\n"), std::string::npos);
}

TEST(ShellLink, IsReadByLnkinfo)
{
    const cWorkingFolder folder;
    // "C:" is an ordinary folder below the working folder, so the Windows path names a file that
    // exists here, with the 5 bytes that lnkinfo reports later.
    RunTool("mkdir -p C:/odd/even && printf 12345 >C:/odd/even/tool.exe");
    EXPECT_FALSE(WriteShellLink("a.lnk", "/bin/sh", nullptr, nullptr, 0, nullptr, false, nullptr));
    EXPECT_FALSE(WriteShellLink("a.lnk", "C:/odd", "C:/none", nullptr, 0, nullptr, false, nullptr));
    ASSERT_TRUE(
        WriteShellLink("a.lnk", "C:/odd/even/tool.exe", "C:/odd", "C:/odd/even/tool.exe", 3, "Grüße", true, "-x"));

    // The tabs go because lnkinfo sets its columns with them, and the UTF-8 locale is for the
    // umlaut in the description.
    const std::string info = RunTool("LC_ALL=C.UTF-8 lnkinfo a.lnk | tr -d '\\t'");
    for (const char* const line :
         {"File size: 5 bytes", "Icon index: 3", "Drive type: Fixed (3)", "Local path: C:\\odd\\even\\tool.exe",
          "Description: Grüße", "Working directory: C:\\odd", "Command line arguments: -x",
          "Icon location: C:\\odd\\even\\tool.exe", "Volume name: C:\\", "Long name: odd", "Long name: even",
          "Long name: tool.exe"})
        EXPECT_NE(info.find(line), info.npos) << line << " is not in\n" << info;
}

} // namespace
