#pragma once

#include "toolkit/element.h"
#include "xwin/application.h"

// Shows the form modally in a window of fixed size, over the owner if there is one. Gives the form's result, or -1
// without a window. For the GUI thread.
inline int RunForm(cChildElement* owner, const char* title, sSize size, std::unique_ptr<cChildElement> form)
{
    if (owner)
        return owner->RunModal(title, size.width, size.height, std::move(form), false);
    return cWIApplication::GetApp()->GetWindowMaker()->RunModalWindow(title, size.width, size.height, std::move(form));
}
