#pragma once

#include "base/guardchar.h"

// Why a document did not compile. Line and column count from 0; only faults in mark-up have a column.
struct sSiDocCompileError {
    int line = 0;
    int column = 0;
    _guardchar<char> file;
    _guardchar<char> message;
};
