// A name put into a sentence that has to fit a box: the name gives way, never the sentence around it. For the GUI
// thread.
#pragma once

#include "base/guardchar.h"
#include "xwin/canvas.h"

// The sentence `format`, whose one "%s" stands for the name, as the canvas's font shows it whole in a paragraph of
// that box (cCanvas::DrawTextEx). A name too long for it is cut between characters and ends in "...", and keeps at
// least its first character: when even that does not fit, the paragraph cuts the rest.
_guardchar<char> FitNameInSentence(cCanvas& canvas, sSize box, double lineFactor, const char* format, const char* name);

// The sentence `format`, whose first "%s" stands for the path and whose second, where it has one, for `other`, as the
// canvas's font shows it whole in a paragraph of that box. The path may break after each of its slashes; where it is
// too long even so, folders from its middle give way to one "...", but never its first folder or its last name.
_guardchar<char> FitPathInSentence(cCanvas& canvas, sSize box, double lineFactor, const char* format, const char* path,
                                   const char* other = "");
// The path with `leftOut` folders from its middle as one "...", and a zero-width space after each slash.
std::string ShownPath(std::string_view path, size_t leftOut);
