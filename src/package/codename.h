#pragma once

// Whether a text can identify a package, which makes it one component of a settings key and one quoted word of the
// uninstall command: 1 to 255 bytes, none of them '/', '"' or a control character. False for null.
bool IsValidCodename(const char* codename);
