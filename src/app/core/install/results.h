// How the two halves of an install end. The numbers are the silent install's exit codes and select the messages.
#pragma once

// The checks before anything is changed.
enum class eStartResult : int {
    Ready = 0,
    BadPackagePath = 1,
    BadPackage = 2,
    Cancelled = 3,
    NewerInstalled = 4,
    InstalledFolderMissing = 5,
    DamagedRecord = 6,
    // These five come with a failure path.
    CannotRead = 7,
    CannotWrite = 8,
    SpecialObject = 9,
    ForeignFile = 10,
    BadTargetPath = 11,
    UpToDate = 12,
    // Another install or uninstall of the package held its turn for the whole wait.
    InstallUnderWay = 13,
};

// The install job.
enum class eInstallResult : int {
    Done = 0,
    ObjectInTheWay = 1,
    CannotRecover = 2,
    MissingData = 3,
    CannotCreate = 4,
    CannotReadData = 5,
    CannotWrite = 6,
    CannotBackUp = 7,
    CannotApply = 8,
    BadFolder = 9,
    Aborted = 10,
    RecordNotSaved = 11,
    // Installed, but a file of the previous version stays, which another package's record may name by a path whose
    // place nobody can tell: it comes with its path and that package.
    KeptForAnotherRecord = 12,
    // The job was not started, or did not reach its end.
    Unfinished = -1,
};
