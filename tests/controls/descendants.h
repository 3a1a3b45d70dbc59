// How a test reaches the controls that a form keeps to itself.
#pragma once

#include "toolkit/widgets/button.h"

#include <functional>
#include <stdexcept>
#include <string>

// In the order of painting.
template <typename Class>
std::vector<Class*> Descendants(cChildElement& root)
{
    // Each match comes before those below it, and the root itself is never included.
    std::vector<Class*> found;
    for (cChildElement* child = root.GetFirstChild(); child; child = root.GetNextChild(child)) {
        if (auto* const match = dynamic_cast<Class*>(child))
            found.push_back(match);
        // The search goes on below elements of other classes too.
        std::ranges::copy(Descendants<Class>(*child), std::back_inserter(found));
    }
    return found;
}

template <typename Class>
Class& Descendant(cChildElement& root, const std::function<bool(Class&)>& matches = nullptr)
{
    // The first match in painting order wins, and hidden elements are passed over.
    for (Class* const element : Descendants<Class>(root))
        if (element->IsShown() && (!matches || matches(*element)))
            return *element;
    // Throwing keeps the returned reference valid and lets tests assert that a control is absent.
    throw std::runtime_error("No such control is on show");
}

template <typename Class = cButtonChild>
Class& Captioned(cChildElement& root, const std::string& caption)
{
    // The null check comes first because comparing a string with a null pointer is undefined.
    return Descendant<Class>(root,
                             [&](Class& element) { return element.GetCaption() && element.GetCaption() == caption; });
}
