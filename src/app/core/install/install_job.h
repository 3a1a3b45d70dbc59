#pragma once

#include "app/core/install/install_context.h"
#include "app/core/install/install_listener.h"

// Puts a package that has passed the context's checks on disk, with its menu entries, the manager and its record. The
// listener may be null. Gives 0 when the files are in place, else 1; the context's job result tells more, and is
// Unfinished when an exception has ended the job.
int InstallPackage(cInstallContext& context, cInstallListener* listener);
