#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

// When an interrupt or a request to end ends a test, what the test started goes with it: the process groups of the
// tools that it runs are killed, and its temporary folders and the paths that it made on the machine as root removed.
// Then the test ends as the signal would have ended it. Each process ends only what it added itself, not what a process
// that it forked from added. Any thread may add and drop; the handler runs on whichever thread the signal reaches.
void EndGroupWithTheTest(pid_t group);
void DropGroup(pid_t group);
void RemoveWithTheTest(const std::string& folder);
// A path that only root may remove, such as one below /opt: an ordinary user's test removes it through sudo. Added
// before the path is made, so that no moment of the making escapes.
void RemoveAsRootWithTheTest(const std::string& path);
// Drops a path of either kind.
void DropFolder(const std::string& folder);

// The signals that end a test so, to hold back while a group is made and added.
sigset_t EndingSignals();
