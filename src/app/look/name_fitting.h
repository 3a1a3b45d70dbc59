// A name put into a sentence that has to fit a box: the name gives way, never the sentence around it. For the GUI
// thread.
#pragma once

#include "base/guardchar.h"
#include "xwin/canvas.h"

// The sentence `format`, whose one "%s" stands for the name, as the canvas's font shows it whole in a paragraph of
// that box (cCanvas::DrawTextEx). A name too long for it is cut between characters and ends in "...", and keeps at
// least its first character: when even that does not fit, the paragraph cuts the rest.
_guardchar<char> FitNameInSentence(cCanvas& canvas, sSize box, double lineFactor, const char* format, const char* name);
