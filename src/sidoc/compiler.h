// Compiles a page in all its languages. The compiler keeps no state, shows nothing and runs on any thread.
#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "sidoc/compile_error.h"

#include <string>
#include <vector>

class cFileIOTarget;

// Writes the document whose sources the index file names at the target's position. After a failure the caller discards
// what was written. `langCodes` is scratch space. `readFiles`, when given, gets the path of every file that the run
// opened or tried to.
bool CompileSiDoc(_ordtree<cStrKey, int>& langCodes, const char* indexPath, cFileIOTarget* target,
                  sSiDocCompileError& error, std::vector<std::string>* readFiles = nullptr);
