// Message boxes for the modes that have no window of their own. For the GUI thread.
#pragma once

#include "toolkit/widgets/custom_form.h"
#include "toolkit/widgets/static_element.h"

// The owner that a message box needs. It opens the box as soon as it is up, and ends with it.
class cWLMsgForm : public cCustomForm
{
public:
    enum class eKind { Information = 1, Error = 2, Warning = 3, Question = 4 };

    cWLMsgForm(eKind kind, const char* text) : m_kind(kind), m_text(text) {}

    // 1 when a question was answered with Yes.
    static int Show(eKind kind, const char* text);

    void OnCreate() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    const char* GetStringSection() const override;

private:
    bool ShowBox();

    cStaticElement m_label;
    const eKind m_kind;
    const _guardchar<char> m_text;
};

void ShowResultInfo(const char* text);
void ShowResultError(const char* text);
int ShowResultWarning(const char* text);
bool AskResultConfirm(const char* text);
