// The codes of keys, pointer buttons and pointer shapes that pass between a window and its elements.
#pragma once

// A key is known by its unshifted symbol. Latin-1 symbols are their own code, with 'a' to 'z' as 'A' to 'Z';
// function keys lie between 256 and 511.
inline constexpr int kKeySpace = ' ';
inline constexpr int kKeyBackspace = 264;
inline constexpr int kKeyTab = 265;
inline constexpr int kKeyEscape = 283;
inline constexpr int kKeyHome = 336;
inline constexpr int kKeyLeft = 337;
inline constexpr int kKeyUp = 338;
inline constexpr int kKeyRight = 339;
inline constexpr int kKeyDown = 340;
inline constexpr int kKeyPageUp = 341;
inline constexpr int kKeyPageDown = 342;
inline constexpr int kKeyEnd = 343;
inline constexpr int kKeyInsert = 355;
inline constexpr int kKeyMenu = 359;
inline constexpr int kKeyEnter = 397; // both Enter keys
inline constexpr int kKeyPadPlus = 427;
inline constexpr int kKeyPadMinus = 429;
inline constexpr int kKeyF1 = 446; // F2 to F12 follow
inline constexpr int kKeyF5 = 450;
inline constexpr int kKeyF10 = 455;
inline constexpr int kKeyLeftShift = 481;
inline constexpr int kKeyRightShift = 482;
inline constexpr int kKeyLeftControl = 483;
inline constexpr int kKeyRightControl = 484;
inline constexpr int kKeyLeftAlt = 489;
inline constexpr int kKeyRightAlt = 490;
inline constexpr int kKeyDelete = 511;
// Any other key, such as a Cyrillic letter: it is no command, but may still type a character.
inline constexpr int kKeyOther = 512;

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

inline constexpr int kCursorArrow = 0;
inline constexpr int kCursorText = 1;
inline constexpr int kCursorBusy = 2;
inline constexpr int kCursorHand = 3;
inline constexpr int kCursorSizeHorizontal = 4;
inline constexpr int kCursorSizeVertical = 5;
inline constexpr int kCursorSplitVertical = 6;   // up and down
inline constexpr int kCursorSplitHorizontal = 7; // left and right
inline constexpr int kCursorTopLeftCorner = 8;
inline constexpr int kCursorTopRightCorner = 9;
