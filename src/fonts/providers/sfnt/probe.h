#pragma once

#include "fonts/font_probe.h"

// The faces of a TrueType or OpenType font or collection. One broken face rejects the whole file.
FoundFaces ProbeSfntFile(cFontFile& file, eProbeDepth depth);
