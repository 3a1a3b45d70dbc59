#pragma once

#include <string>

// Through what a menu entry starts its program.
enum class eRootWrapper { None, Gksudo, Kdesudo, Sudo };

// The first of gksudo and kdesudo that is installed, else sudo. It is looked for once in a process.
eRootWrapper ChooseRootWrapper();

// The command of a desktop entry's Exec key, before the escaping that all values get. The program is always one word.
// The arguments, which may be null, are split as by SplitCommandLine. Without a wrapper, a word that needs no quoting
// is written as it stands: %f, %F, %u and %U alone, and %f, %u, %i, %c, %k and %% within it, are field codes that the
// launcher expands, and any other '%' means itself. A word that needs quoting is quoted and reaches the program
// unchanged. With a wrapper every word is one like any other and reaches the program unchanged.
std::string BuildExecLine(const char* program, const char* arguments, eRootWrapper wrapper);
