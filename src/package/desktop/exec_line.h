#pragma once

#include <string>

// Through what a menu entry starts its program.
enum class eRootWrapper { None, Gksudo, Kdesudo, Sudo };

// The first of gksudo and kdesudo that is installed, else sudo. It is looked for once in a process.
eRootWrapper ChooseRootWrapper();

// The command of a desktop entry's Exec key, before the escaping that all values get. The program is always one word.
// Without a wrapper the arguments, which may be null, are taken as written, field codes included; with one they are
// split as by SplitCommandLine, and reach the program unchanged.
std::string BuildExecLine(const char* program, const char* arguments, eRootWrapper wrapper);
