#pragma once

#include "fonts/providers/postscript/charstring_pen.h"

#include <span>

// Draws one of Type 2's line, curve and flex operators with all of its operands. False for a count of operands that
// does not suit it, and for any other operator.
bool DrawType2Path(int code, std::span<const float> operands, cCharStringPen& pen);
