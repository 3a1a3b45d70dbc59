#pragma once

// Runs a package's script as a program with one argument, and waits for it. One without an interpreter line is run by
// /bin/sh. True when it exited with 0.
bool RunInstallScript(const char* script, const char* argument);
