#pragma once

#include <string>

// Through what a menu entry starts its program.
enum class eRootWrapper { None, Gksudo, Kdesudo, Sudo };

// The first of gksudo and kdesudo that is installed, else sudo. It is looked for once in a process.
eRootWrapper ChooseRootWrapper();

// The command of a desktop entry's Exec key, before the escaping that all values get. The program is always one word.
// The arguments, which may be null, are split as by SplitCommandLine and reach the program unchanged. Without a wrapper
// a word that is exactly %f, %F, %u or %U stays a field code; with one it is a word like any other.
std::string BuildExecLine(const char* program, const char* arguments, eRootWrapper wrapper);
