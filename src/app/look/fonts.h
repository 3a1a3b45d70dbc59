// The fonts of the program's own forms, in the face of the current language. They are shared and live until the
// program ends; null when the face cannot be loaded. Any thread may ask for them.
#pragma once

class cFontObject;

cFontObject* GetHeadlineFont();
cFontObject* GetTitleFont();
cFontObject* GetLargeFont();
cFontObject* GetTextFont();
cFontObject* GetBoldFont(bool underline = false);
cFontObject* GetSmallFont();
