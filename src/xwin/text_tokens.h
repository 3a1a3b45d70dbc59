#pragma once

#include <span>
#include <vector>

class cCanvas;

// A word of a paragraph, or the white space between two.
struct sTextToken {
    // Part of the paragraph's text; empty for white space.
    std::span<const unsigned short> text;
    // A word's width in logical units, or the number of spaces that white space stands for; none is a line break.
    int value = 0;
    // A word's height in logical units, which a face that stands in for the canvas's font may make taller.
    int height = 0;

    bool IsWord() const { return !text.empty(); }
    bool IsLineBreak() const { return !IsWord() && value == 0; }
    int Spaces() const { return IsWord() ? 0 : value; }
};

// Where a line may break within a word, as after each slash of a path. It takes no room, and is never drawn.
inline constexpr unsigned short kZeroWidthSpace = 0x200B;

// Splits a zero-terminated text at white space, at each zero-width space, which it leaves out, and after the
// ideographic comma and full stop, and measures the words in the canvas's font.
std::vector<sTextToken> SplitTextTokens(cCanvas& canvas, const unsigned short* text);
// Breaks each word that is wider than a line into pieces that fit one, between characters, so that it goes on over the
// next lines rather than out of the box. A piece holds at least one character.
std::vector<sTextToken> BreakWideWords(cCanvas& canvas, std::span<const sTextToken> tokens, int lineWidth);
