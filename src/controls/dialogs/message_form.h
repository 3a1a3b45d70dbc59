// Message boxes, modal over the owner's window. Texts are UTF-8; their first line is bold, and none is wrapped.
// For the GUI thread.
#pragma once

class cChildElement;

enum class eMessageIcon { Information, Confirmation, Warning, Error, None };
enum class eMessageButtons { Ok, YesNo, None };
// The window titles, as ids in the form's texts.
enum class eMessageCaption { Information = 3, Warning = 4, Error = 5, Confirm = 6 };

// 1 for Ok, Yes and Enter. 0 for No, Escape and the close button, and when nothing could be shown.
// `captionId` stands in for a null caption.
int ShowMessageBox(cChildElement* owner, const char* text, const char* caption, eMessageCaption captionId,
                   eMessageIcon icon, eMessageButtons buttons);

int ShowInfoMessage(cChildElement* owner, const char* text, const char* caption = nullptr);
int ShowWarningMessage(cChildElement* owner, const char* text, const char* caption = nullptr);
int ShowErrorMessage(cChildElement* owner, const char* text, const char* caption = nullptr);
// True only for Yes.
bool AskConfirm(cChildElement* owner, const char* text, const char* caption = nullptr);
bool AskConfirmWarning(cChildElement* owner, const char* text, const char* caption = nullptr);

// A warning that asks yes or no, and that the owner may withdraw while it is open, as if No were chosen: for a
// question that an event can make pointless.
class cWithdrawableQuestion
{
public:
    // True only for Yes.
    bool Ask(cChildElement* owner, const char* text);
    // Nothing when no question is open.
    void Withdraw();

private:
    cChildElement* m_open = nullptr;
};
