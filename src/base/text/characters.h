// White space and case mapping of single characters. There is no locale. Any thread may call these.
#pragma once

// White space is tab, line feed, carriage return and space, and nothing else.
constexpr bool IsSpaceWide(unsigned short unit)
{
    return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
}

constexpr bool IsSpaceChar(char character)
{
    return IsSpaceWide(static_cast<unsigned char>(character));
}

// Only the one-to-one case pairs of Unicode 5.1 are mapped; every other unit stays as it is.
unsigned short ToUpperWide(unsigned short unit);
unsigned short ToLowerWide(unsigned short unit);

// These change only ASCII letters. A byte from 0x80 comes back sign-extended.
constexpr unsigned short ToUpperChar(char character)
{
    return static_cast<unsigned short>(character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character);
}

constexpr unsigned short ToLowerChar(char character)
{
    return static_cast<unsigned short>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
}

constexpr bool IsDecimalDigit(int character)
{
    return character >= '0' && character <= '9';
}

// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(int character)
{
    if (IsDecimalDigit(character))
        return character - '0';
    const int lowered = character | ('a' - 'A');
    return lowered >= 'a' && lowered <= 'f' ? lowered - 'a' + 10 : -1;
}
