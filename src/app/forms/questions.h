// What a job asks the user. The job's thread calls an Ask function, which blocks until the form has passed the action
// to AnswerQuestion. A question that can't be put counts as declined. Text ids are those of the form's section.
#pragma once

#include "base/chainlist.h"
#include "toolkit/element.h"

// Makes the answer the interface language too. kLangNone when the user cancels.
int AskForLanguage(cChildElement& form, const _chainlist<int>& languages, int preselected, const char* codename);
bool AskForConfirmation(cChildElement& form, int textId);
// True to try again. The text takes the path of the file that is in use.
bool AskToReleaseFile(cChildElement& form, int textId, const char* path);

// On the GUI thread. Whether the action is one of the form's questions.
bool IsQuestion(cChildElement& form, cChildElement* sender, const cChildAction* action);
// On the GUI thread. False for any other action.
bool AnswerQuestion(cChildElement& form, cChildElement* sender, cChildAction* action);
