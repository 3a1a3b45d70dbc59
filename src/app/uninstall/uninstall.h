#pragma once

class cChildElement;

// Uninstalls a package behind a small form, which asks first and reports the outcome. Gives 0 when the package is gone,
// else 1. The interface is left in the package's language. The owner may be null. For the GUI thread.
int RunUninstall(const char* codename, cChildElement* owner);
