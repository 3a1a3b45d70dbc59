// The index of a document: a line such as `ENG = "./english.txt"` for each language.
#pragma once

#include "base/ordtree.h"
#include "base/str_key.h"
#include "sidoc/compile_error.h"

// From each upper-case language code to its id.
void BuildLangCodeTable(_ordtree<cStrKey, int>& langCodes);

// Gives each language's path as it is written. A failure sets the error's line and message.
bool ParseSiDocIndex(const _ordtree<cStrKey, int>& langCodes, const char* text,
                     _ordtree<int, _guardchar<char>>& entries, sSiDocCompileError& error);
