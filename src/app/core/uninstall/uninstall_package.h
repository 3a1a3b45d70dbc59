#pragma once

#include <string>

enum class eUninstallResult : int {
    Removed = 0,
    Failed = 1,
    NotInstalled = 2,
    // These three concern a package that only the operating system's registry knows.
    UninstallerNotStarted = 3,
    UninstallerFailed = 4,
    Deregistered = 5,
    Cancelled = 6,
    // Another install or uninstall of the package held its turn for the whole wait.
    UnderWay = 7,
    // The record is gone, but it listed files by paths that name no one file from every process, or none now, which
    // were left wherever they are.
    UnnamedFilesLeft = 8,
    // The record is gone, but a file stays that the record of another package may name, by such a path.
    PerhapsAnothersFileLeft = 9,
    // The package's journal can't be acted on, and nothing was changed.
    UnusableJournal = 10,
};

// What the message of a result names: the first file left, with the package whose record may name it, or the journal.
struct sUninstallDetail {
    std::string path;
    std::string codename;
};

// The questions of an uninstall. Each blocks until the user has answered.
class cUninstallListener
{
public:
    virtual ~cUninstallListener() = default;

    virtual bool ConfirmRemoval() = 0;
    virtual bool ConfirmDeregistration() = 0;
    // The file is in use or protected.
    virtual bool AskToTryAgain(const char* path) = 0;
};

// Deletes a package's files and menu entries, then its record. No file goes until all could be moved aside, and the
// record stays while one of them does. A path that the record does not give from the root names no file. Takes the
// package's turn while it works. Any thread may call it.
eUninstallResult UninstallPackage(const char* codename, cUninstallListener& listener, sUninstallDetail& detail);
