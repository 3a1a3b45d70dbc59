/*
 * Attaches one control at a fixed place and turns the actions it sends, from kActionFirstOwn up,
 * into a line of codes such as "7:2 7:0", which a test takes and compares.
 */
#pragma once

#include "toolkit/element.h"

#include <functional>
#include <string>

// A form around one control, which notes the control's own action codes.
template <typename Control>
class cHostForm : public cChildElement
{
public:
    explicit cHostForm(const sRect& place) : m_place(place) {}

    void OnCreate() override { AttachChild(&control, m_place.x, m_place.y, m_place.width, m_place.height); }

    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        // An action from another sender leaves no note, but the base class still gets it.
        if (sender == &control && action->code >= kActionFirstOwn)
            m_notes += (m_notes.empty() ? "" : " ") + std::to_string(action->code) + (detail ? detail(*action) : "");
        return cChildElement::OnAction(sender, action);
    }

    // Those since the last call.
    std::string TakeNotes() { return std::exchange(m_notes, {}); }

    Control control;
    std::function<std::string(cChildAction&)> detail;

private:
    sRect m_place;
    std::string m_notes;
};
