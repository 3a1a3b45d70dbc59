/*
 * Brings a job's question to the user and the answer back. Ask builds an action that holds the
 * question's details and a reference to its own answer variable, then sends it to the form. The
 * form recognises it with IsQuestion and hands it to AnswerQuestion, which runs the matching
 * dialog and writes the result through that reference. Ask then returns what it finds there.
 */
#include "app/forms/questions.h"

#include "app/language/app_language.h"
#include "app/language/language_form.h"
#include "controls/dialogs/message_form.h"
#include "lang/languages.h"

namespace {

// IsQuestion accepts the whole range from the first of these codes to the last, so a new question
// belongs between them.
enum eQuestion { kActionAskLanguage = kActionFirstOwn + 2, kActionConfirm, kActionAskRelease };

struct cRespondLangAction : cQuestionAction<int> {
    cRespondLangAction(int& language, const _chainlist<int>& offered, int first, const char* package)
        : cQuestionAction(kActionAskLanguage, language), languages(offered), preselected(first), codename(package)
    {}

    _chainlist<int> languages;
    int preselected;
    _guardchar<char> codename;
};

struct cConfirmAction : cQuestionAction<bool> {
    cConfirmAction(bool& yes, int text) : cQuestionAction(kActionConfirm, yes), textId(text) {}

    int textId;
};

struct cAskReleaseAction : cQuestionAction<bool> {
    cAskReleaseAction(bool& tryAgain, int text, const char* file)
        : cQuestionAction(kActionAskRelease, tryAgain), textId(text), path(file)
    {}

    int textId;
    _guardchar<char> path;
};

// The answer passed in stands for a declined question: it comes back unchanged unless
// AnswerQuestion writes to it. The action refers to this function's own variable, so the call
// relies on SendRequest not returning while the action is still in use.
template <typename Action, typename Answer, typename... Details>
Answer Ask(cChildElement& form, Answer answer, const Details&... details)
{
    form.SendRequest(std::make_unique<Action>(answer, details...));
    return answer;
}

} // namespace

int AskForLanguage(cChildElement& form, const _chainlist<int>& languages, int preselected, const char* codename)
{
    // A package of one language shows no question, and the form must not step aside for it: a close in that moment
    // would reach no window.
    if (languages.Count() < 2) {
        const int only = languages.IsEmpty() ? kLangNone : *languages.begin();
        if (only != kLangNone)
            SetUILanguage(only);
        return only;
    }
    // Set before the form opens, so that its first texts are already in the preselected language.
    SetUILanguage(preselected);
    const int language = Ask<cRespondLangAction>(form, kLangNone, languages, preselected, codename);
    if (language != kLangNone)
        SetUILanguage(language);
    return language;
}

bool AskForConfirmation(cChildElement& form, int textId)
{
    return Ask<cConfirmAction>(form, false, textId);
}

bool AskToReleaseFile(cChildElement& form, int textId, const char* path)
{
    return Ask<cAskReleaseAction>(form, false, textId, path);
}

bool IsQuestion(cChildElement& form, cChildElement* sender, const cChildAction* action)
{
    // The code alone is not enough: other elements number their own actions from kActionFirstOwn
    // too.
    return sender == &form && action->code >= kActionAskLanguage && action->code <= kActionAskRelease;
}

bool AnswerQuestion(cChildElement& form, cChildElement* sender, cChildAction* action)
{
    if (sender != &form)
        return false;
    // The action's type picks the dialog, since only the derived type gives access to the
    // question's details.
    if (auto* const choice = dynamic_cast<cRespondLangAction*>(action))
        choice->answer = ShowLanguageSelection(choice->languages, choice->preselected, choice->codename.text, &form);
    else if (auto* const confirm = dynamic_cast<cConfirmAction*>(action))
        confirm->answer = AskConfirm(&form, form.GetString(confirm->textId));
    else if (auto* const inUse = dynamic_cast<cAskReleaseAction*>(action))
        inUse->answer = AskConfirmWarning(&form, FormatText(form.GetString(inUse->textId), inUse->path.Text()).text);
    else
        return false;
    return true;
}
