// The manager's own menu entry. An install names it in the language of its wizard, so that the menu folder may hold it
// under the names of several languages, one install after another or at once; each is told by what it starts. Any
// thread may call these functions.
#pragma once

#include <string>
#include <vector>

// The text of the manager's entry of that name. False without a name.
bool ManagerEntryText(const char* name, std::string& text);

// Whether the file at the path is an entry of the manager: it starts the manager's installed copy, with the manager's
// icon and categories. Another package's entry of the same name is not.
bool IsManagerEntry(const char* path);

// Those in the menu folder, whatever language named them.
std::vector<std::string> FindManagerEntries();
