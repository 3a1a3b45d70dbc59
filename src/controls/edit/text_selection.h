#pragma once

// The selected units of a line of text, from `begin` up to `end`. The caret stands at one of the two.
struct sTextSelection {
    bool IsEmpty() const { return begin >= end; }
    int Length() const { return end - begin; }
    // Follows a move of the caret, keeping the other end. A move that starts at neither end clears the selection.
    void Extend(int from, int to);

    bool operator==(const sTextSelection&) const = default;

    int begin = 0;
    int end = 0;
};
