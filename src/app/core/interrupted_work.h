// What an install or an uninstall that was cut short leaves is finished or undone by whichever operation of the package
// runs next, under the package's turn, before it looks at what is installed. Any thread may call these.
#pragma once

#include "app/core/package_journal.h"

class cPackageTurn;

enum class eInterruptedWork {
    None,
    Settled,
    // An uninstall was finished: the package is gone.
    Removed,
    // The journal stays for another try, and the caller must leave the package alone.
    Failed,
    // The journal can't be acted on (cJournalFile::eRead::Unusable). It stays, and the caller must leave the package
    // alone.
    Unusable,
};

// An install is undone unless its record had been saved, after which only its clean-up remains. An uninstall is undone
// until every file had been moved aside, and finished after that.
eInterruptedWork FinishInterruptedWork(const cPackageTurn& turn, const char* codename);

// Puts back what the install has changed so far: its new files go, the old ones come back, unless another package's
// file stands at their paths, or its record lists them.
bool UndoInstall(const sPackageJournal& journal, const char* codename);
