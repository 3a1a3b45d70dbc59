#pragma once

// Shows an http, https or mailto address on the desktop. Any other text, which a server or a package may have chosen,
// gives false.
bool OpenWebAddress(const char* address);
