// The faces of the user interface and the shared canvas fonts. Any thread may call these functions, and the names and
// fonts that they hand out stay valid until the program ends. No font is read before a name or a font is asked for.
#pragma once

#include "xwin/font_object.h"
#include "xwin/text_align.h"

// The one font for these values, sizes in device pixels; null when the face cannot be loaded.
cFontObject* GetCanvasFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic);

// Registers the installed fonts and the built-in face and picks the interface's faces among them, once.
void ChooseUIFaces();

// Setting null goes back to the face that was picked.
const char* GetUIFaceName();
void SetUIFaceName(const char* name);
const char* GetUIMonoFaceName();
void SetUIMonoFaceName(const char* name);
const char* GetDefaultFaceName();
void SetDefaultFaceName(const char* name);

// Makes the current language's face the interface face, without reading a font yet. Gives the alignment that suits
// paragraphs in that language.
eTextAlign RequestUIFaceForLanguage();
// The same, but settles the face at once and gives its name. `outAlignment` may be null.
const char* SelectUIFaceForLanguage(eTextAlign* outAlignment);

// The line spacing of paragraphs in the interface face, as a multiple of the line height.
double GetUIFontScale();
