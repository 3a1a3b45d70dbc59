// The outside of a package file: a header with the body's sizes and digest, then the body as one zlib stream. The
// digest shows damage, not origin.
#pragma once

#include "base/buffers.h"
#include "package/format/byte_runs.h"

class cFileIOTarget;

// Reads no further than the compressed body's end.
bool ReadEnvelope(cFileIOTarget& source, _typebuf<unsigned char>& body);
// False for a body of 4 GiB or more.
bool WriteEnvelope(cFileIOTarget& target, const cByteRuns& body);
