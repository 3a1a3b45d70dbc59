#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

// When an interrupt or a request to end ends a test, what the test started goes with it: the process groups of the
// tools that it runs are ended, and its temporary folders removed. Then the test ends as the signal would have ended
// it. Each process ends only what it added itself, not what a process that it forked from added. Any thread may add
// and drop; the handler runs on whichever thread the signal reaches.
void EndGroupWithTheTest(pid_t group);
void DropGroup(pid_t group);
void RemoveWithTheTest(const std::string& folder);
void DropFolder(const std::string& folder);
// A path that only root may remove, such as one below /opt, which the test makes through sudo: it is removed when the
// test ends, however it ends, even by a kill, unless it was dropped. Added before the path is made, so that no moment
// of the making escapes, and dropped once the path is gone.
void RemoveAsRootWithTheTest(const std::string& path);
void DropAsRoot(const std::string& path);

// For a test's child that stands for a program in a terminal's foreground: each of the signals ends it so, even where
// the test was started ignoring some, as a script's job in the background ignores an interrupt and a quit.
void TakeEndingSignals();

// The signals that end a test so, to hold back while a group is made and added.
sigset_t EndingSignals();
