#pragma once

#include "toolkit/widgets/static_element.h"

// An underlined label that posts kActionPlain when it is clicked. Its owner opens the target. For the GUI thread.
class cLinkElement : public cStaticElement
{
public:
    // The text is borrowed.
    void SetTarget(const char* target) { m_target = target; }
    const char* GetTarget() const { return m_target; }

    void InitStyle() override;
    int GetDefaultCursor() const override { return kCursorHand; }
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;

private:
    const char* m_target = nullptr;
};
