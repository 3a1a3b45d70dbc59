#pragma once

#include "base/chainlist.h"

class cChildElement;

// Lets the user choose one of the languages; the interface follows the selection. A single one needs no form. Gives
// kLangNone for an empty list and when the user cancels. With a codename there is a link to that package's further
// languages. The owner may be null. For the GUI thread.
int ShowLanguageSelection(const _chainlist<int>& languages, int preselected, const char* codename,
                          cChildElement* owner);
