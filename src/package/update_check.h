#pragma once

// For programs built on this framework: starts the installed manager in its update mode, at most once a day for each
// package, and does not wait for it. True as well when that was done today already; false while the manager started
// by an earlier call still runs.
bool StartUpdateCheck(const char* codename, bool quiet);
