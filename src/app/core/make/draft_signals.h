// Make's signals, taken for the whole of its run: every signal that would end make by default, from outside it, first
// removes the draft that is there, if any, and then ends make by itself, as if nothing had caught it; the file-size
// limit's is ignored, so that a write past the limit fails and make says so; and the end of the processor time comes a
// second before a hard limit, at which the kernel would kill make. A signal that make was started ignoring stays
// ignored. The thread that runs make makes the one owner, and its draft is named to the handler while the signals are
// held back on that thread.
#pragma once

#include <climits>
#include <csignal>
#include <cstddef>
#include <string_view>

class cDraftSignals
{
public:
    // Lets in, once it has taken them, a hang-up that came since the program started, which it held back.
    cDraftSignals();
    ~cDraftSignals();
    cDraftSignals(const cDraftSignals&) = delete;
    cDraftSignals& operator=(const cDraftSignals&) = delete;
};

// Holds make's signals back on this thread while it lives, so that the file and what the handler knows of it agree.
class cHeldDraftSignals
{
public:
    cHeldDraftSignals();
    ~cHeldDraftSignals();
    cHeldDraftSignals(const cHeldDraftSignals&) = delete;
    cHeldDraftSignals& operator=(const cHeldDraftSignals&) = delete;

private:
    sigset_t m_before;
};

// The longest path of a draft that the handler can be told.
inline constexpr size_t kLongestDraftPath = PATH_MAX - 1;
// What a signal removes from now on, told while the signals are held, once the file is there.
void NoteDraft(std::string_view path);
// Nothing from now on: the draft has gone or taken the output's name.
void ForgetDraft();
