#pragma once

// How loading a scenario ends. The numbers are shown to packagers, and are explained in docs/scenario.md.
enum class eScenarioResult : int {
    Done = 0,
    CannotRead = 1,
    UnknownSection = 2,
    TextAfterHeader = 3,
    NoSection = 4,
    UnknownKey = 5,
    MalformedLine = 6,
    BadText = 7,
    BadNumber = 8,
    NoLanguage = 9,
    BadCodename = 10,
    NoLicence = 11,
    LicenceLacksLanguage = 12,
    WelcomeLacksLanguage = 13,
    ReadmeLacksLanguage = 14,
    StringLacksLanguage = 15,
    BadLanguage = 16,
    EmptyKey = 17,
    ShortVersion = 18,
    BadWelcome = 19,
    BadReadme = 20,
    BadLicence = 21,
    BadPathPair = 23,
    BadBuildPrefix = 24,
    BadInstallLine = 25,
    BadSource = 26,
    BadMode = 27,
    BadScript = 28,
    // A file's place, or the install folder, whose folder is not an absolute path in some language.
    RelativePlace = 29,
    // Two files go to one place in a build and language, or one goes where another needs a folder.
    ClashingTarget = 30,
    // The files together are too large for a package.
    TooLarge = 31,
};
