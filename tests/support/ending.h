#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

// When an interrupt or a request to end ends a test, what the test started goes with it: the process groups of the
// tools that it runs are ended, and then the test ends as the signal would have ended it. Once it has ended, however it
// ended, a KILL included, the groups still added are killed and then its temporary folders removed. Each process ends
// only what it added itself, not what a process that it forked from added. Any thread may add and drop; the handler
// runs on whichever thread the signal reaches.
void EndGroupWithTheTest(pid_t group);
void DropGroup(pid_t group);
void RemoveWithTheTest(const std::string& folder);
void DropFolder(const std::string& folder);
// Each folder is removed when the test ends, unless it was dropped. A path that only root may remove, such as one
// below /opt, which the test makes through sudo, is removed as root. A path is added before it is made, where its name
// is known, so that no moment of the making escapes, and dropped once it is gone.
void RemoveAsRootWithTheTest(const std::string& path);
void DropAsRoot(const std::string& path);

// For a test's child that stands for a program in a terminal's foreground: each of the signals ends it so, even where
// the test was started ignoring some, as a script's job in the background ignores an interrupt and a quit.
void TakeEndingSignals();
