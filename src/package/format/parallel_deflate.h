#pragma once

#include "package/format/byte_runs.h"

// Compresses the input into one zlib stream (RFC 1950), on up to `threads` threads. The stream comes in parts that are
// to be written one after the other, and is the same for any number of threads. The input must not be empty.
bool DeflateInParallel(const cByteRuns& input, long threads, std::vector<std::vector<unsigned char>>& parts);
