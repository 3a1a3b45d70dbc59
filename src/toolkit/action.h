// Actions are how anything reaches an element's handler later, on the GUI thread.
#pragma once

#include "base/guardchar.h"

#include <memory>
#include <utility>
#include <vector>

// The codes of the element base.
inline constexpr int kActionPlain = 0; // the click of a button or link
inline constexpr int kActionFocusChanged = 1;
inline constexpr int kActionContextRequest = 2;
inline constexpr int kActionDoubleClick = 3;
inline constexpr int kActionFocusRequest = 4;
inline constexpr int kActionCloseHint = 5;
inline constexpr int kActionFilesDropped = 6;
// Every element class numbers its own codes from here, so a handler looks at the sender before the code.
inline constexpr int kActionFirstOwn = 7;

// How an element came by the focus.
enum eFocusReason { kFocusByPosition = 0, kFocusByPress = 1, kFocusByProgram = 2 };

using cFileNameList = std::vector<_guardchar<char>>;

class cChildAction
{
public:
    explicit cChildAction(int actionCode = kActionPlain) : code(actionCode) {}
    cChildAction(const cChildAction&) = delete;
    cChildAction& operator=(const cChildAction&) = delete;
    virtual ~cChildAction() = default;

    // Called once the action was handled, or when it never will be.
    virtual void Done() {}
    // An action that is no longer wanted reaches no handler.
    virtual bool IsWanted() const { return true; }

    int code;
};

class cFocusAction : public cChildAction
{
public:
    explicit cFocusAction(eFocusReason why) : cChildAction(kActionFocusChanged), reason(why) {}

    eFocusReason reason;
};

// Asks for a context menu. From the keyboard the position is (0, 0).
class cCtxRequestAction : public cChildAction
{
public:
    cCtxRequestAction(int atX, int atY, bool withCtrl, bool withShift, bool withAlt)
        : cChildAction(kActionContextRequest), x(atX), y(atY), ctrl(withCtrl), shift(withShift), alt(withAlt)
    {}

    int x, y;
    bool ctrl, shift, alt;
};

class cDoubleClickAction : public cChildAction
{
public:
    cDoubleClickAction(int atX, int atY) : cChildAction(kActionDoubleClick), x(atX), y(atY) {}

    int x, y;
};

class cDropFilesAction : public cChildAction
{
public:
    cDropFilesAction(int atX, int atY, cFileNameList names)
        : cChildAction(kActionFilesDropped), x(atX), y(atY), files(std::move(names))
    {}

    int x, y;
    cFileNameList files;
};

class cActionSender;

// An action whose sender waits in cChildElement::SendRequest. The sender may be cancelled at any moment, so the action
// holds copies of what it asks about, never pointers into the sender's stack.
class cSentChildAction : public cChildAction
{
public:
    using cChildAction::cChildAction;
    ~cSentChildAction() override;

    // Releases the sender.
    void Done() final;
    bool IsWanted() const final;

protected:
    // Runs under the queue lock, and only while the sender still waits.
    virtual void DeliverAnswer() {}

private:
    friend class cActionSender;

    void ReleaseSender();

    cActionSender* m_sender = nullptr;
    bool m_abandoned = false;
};

// A sent action with an answer: the handler sets `answer`, and the sender finds it in its own variable. Without a
// handler the variable keeps its value.
template <typename Answer>
class cQuestionAction : public cSentChildAction
{
public:
    cQuestionAction(int actionCode, Answer& variable)
        : cSentChildAction(actionCode), answer(variable), m_variable(variable)
    {}

    Answer answer;

private:
    void DeliverAnswer() override { m_variable = std::move(answer); }

    Answer& m_variable;
};

// Actions in the order of their posting. An element's queues are touched only under the queue lock.
using sActionQueue = std::vector<std::unique_ptr<cChildAction>>;
