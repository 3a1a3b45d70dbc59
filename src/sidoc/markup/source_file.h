// The text files that a document is made from, and the paths written in them.
#pragma once

#include "base/guardchar.h"

#include <string_view>

class cFileIOTarget;

// Reads a file of 3 bytes to 4 MiB as UTF-8, or as UTF-16LE after that byte-order mark. Text behind a zero fails, since
// it means some other encoding.
bool ReadWholeTextFile(cFileIOTarget& file, _guardchar<char>& text);

// With its closing '/'; empty for a bare name.
std::string_view FolderOfSiDocFile(std::string_view path);
// Only a path that starts with "./" is relative to the file that it is written in.
bool IsBesideSiDocFile(std::string_view path);
_guardchar<char> ResolveSiDocPath(std::string_view folder, std::string_view path);
