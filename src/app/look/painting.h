// Steps that the painting of the program's own elements shares. For the GUI thread.
#pragma once

#include "xwin/canvas.h"

// False without a font.
bool SelectTextStyle(cCanvas& canvas, cFontObject* font, sColour text, sColour background);
void FillCanvas(cCanvas& canvas, sColour fill);
// One line in the selected font, in the middle of the area; one that is too large starts at the area's corner.
void DrawCentredText(cCanvas& canvas, const sRect& area, const char* text);
