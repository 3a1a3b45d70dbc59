/*
 * Runs the text compiler on a small English file and a series of German ones, and looks in its
 * output for either success or the expected complaint.
 */
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

namespace {

TEST(CompileTexts, RefusesWhatWouldBreakAtRunTime)
{
    // The doubled backslash puts the two characters \n into the file. A literal %% does not count
    // as a conversion, and width counts columns: 日本 fills the permitted four, while 日本語 takes six.
    const std::pair<const char*, const char*> cases[] = {
        {"[a]\n0 = %s %% %02d\n1 = x\\ny\n2 = 日本", "compiled"},
        {"[a]\n0 = <absent>\n1 = x\\ny\n2 = z", "compiled"},
        {"[a]\n0 = %02d %s\n1 = x\\ny\n2 = z", "de.txt:2: the % conversions differ"},
        {"[a]\n0 = %1$s %2$02d\n1 = x\\ny\n2 = z", "de.txt:2: the % conversions differ"},
        {"[a]\n0 = %s %02d\n1 = xy\n2 = z", "de.txt:3: the line break is missing"},
        {"[a]\n0 = %s %02d\n1 = x\\ny\n2 = 日本語", "de.txt:4: longer than 4 columns"},
        {"[a]\n0 = %s %02d\n2 = z", "de.txt:3: expected the id 1"},
        {"[a]\n0 = %s %02d\n1 = x\\ny", "[a] has 2 texts, the English has 3"},
        {"[a]\n0 = ", "de.txt:2: expected [section] or id = text"},
    };
    const cTempFolder folder;
    WriteWholeFile(folder / "files.list", "en LIB ENG English\nde LIB DEU Deutsch\n");
    WriteWholeFile(folder / "en.txt", "[a]\n0 = %s at %02d\n1 = one\\ntwo\n2 (4 columns) = four\n");
    for (const auto& [german, expected] : cases) {
        WriteWholeFile(folder / "de.txt", german);
        // Errors are merged into the output, "compiled" appears only after a zero exit status, and
        // `|| true` makes the command succeed even when the tool refuses.
        const std::string said = RunTool(ShellQuote(ProjectPath("tools/compile_texts.py")) + " " + folder.Path() + " " +
                                         (folder / "Out.cpp") + " 2>&1 && echo compiled || true");
        EXPECT_NE(said.find(expected), std::string::npos) << german << "\n" << said;
    }
}

} // namespace
