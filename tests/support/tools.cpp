#include "support/tools.h"

#include "support/files.h"

#include <cstdlib>
#include <stdexcept>

std::string RunTool(const std::string& command, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "in", input);
    const std::string line = "(" + command + "\n) <" + folder / "in" + " >" + folder / "out";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return ReadWholeFile(folder / "out");
}

std::string RunPython(std::string_view script, std::string_view input)
{
    const cTempFolder folder;
    WriteWholeFile(folder / "script.py", script);
    return RunTool("/usr/bin/python3 " + folder / "script.py", input);
}

std::string ShellQuote(std::string_view text)
{
    std::string word = "'";
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}
