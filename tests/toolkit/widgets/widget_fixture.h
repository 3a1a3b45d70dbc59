#pragma once

#include "toolkit/probe.h"
#include "toolkit/theme.h"

// One widget at the corner of a form of 700 x 400. The widgets' own actions that reach the form are noted as their
// codes, each followed by what `describe` says of it.
template <typename Widget>
struct sShown {
    sShown(int width, int height)
    {
        form.onAction = [this](cChildElement*, cChildAction& action) {
            if (action.code == kActionPlain || action.code >= kActionFirstOwn)
                actions += std::to_string(action.code) + (describe ? describe(action) : "") + ";";
            return false;
        };
        form.AttachChild(&widget, 0, 0, width, height);
    }

    Widget* operator->() { return &widget; }
    std::string TakeActions()
    {
        window.Pump();
        return std::exchange(actions, {});
    }
    void Drag(sPoint from, sPoint to)
    {
        window.Press(from);
        window.Move(to);
        window.Release(to);
    }

    std::string actions;
    std::function<std::string(cChildAction&)> describe;
    cProbe form;
    Widget widget;
    cFakeWindow window{form, 700, 400};
};

// For `describe`: a number that one kind of action carries.
template <typename Action, typename Number>
auto Payload(Number Action::*field)
{
    return [field](cChildAction& action) {
        const auto* const typed = dynamic_cast<Action*>(&action);
        return typed ? ":" + std::to_string(typed->*field) : "";
    };
}
