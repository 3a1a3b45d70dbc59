// The numbers of a package's body, which is a sequence of tagged sections. docs/package-format.md shows the layout.
#pragma once

#include <cstddef>
#include <cstdint>

enum ePkgSection : uint8_t {
    kSectionEnd = 0,
    kSectionIdentity = 1,
    kSectionIcon = 2,
    kSectionMenu = 3,
    kSectionInstall = 4,
    kSectionRun = 5,
    kSectionGlobalStrings = 6,
    kSectionLanguageStrings = 7,
    kSectionSettings = 8,
    kSectionWelcome = 9,
    kSectionReadme = 10,
    kSectionEula = 11,
    kSectionDeprecates = 12,
    kSectionFileData = 13,
};

// One of these stands before each element of a list, and the other after the last.
inline constexpr uint8_t kListElement = 1;
inline constexpr uint8_t kListEnd = 0;

inline constexpr uint8_t kHighestLanguageId = 13;
inline constexpr uint8_t kLanguagesEnd = 255;

inline constexpr size_t kLongestPkgString = UINT16_MAX;

// The last byte of an install entry's flags; the three before it are the mode's digits.
inline constexpr uint8_t kInstallX32 = 1;
inline constexpr uint8_t kInstallX64 = 2;
inline constexpr uint8_t kInstallSetUserId = 4;

// What stands before a data block's bytes: its two sizes and its digest.
inline constexpr size_t kBlockHeadSize = 40;
