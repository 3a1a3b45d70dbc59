// Takes the manager itself off the machine, behind a small form that asks first. It refuses while a package has a
// record. For the GUI thread.
#pragma once

class cChildElement;

// True when the manager is gone. The owner may be null.
bool ShowRemover(const char* programPath, cChildElement* owner);
// The remove mode. Gives the exit code.
int RemoveManager(const char* programPath);
