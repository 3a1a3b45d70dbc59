#pragma once

// Compiles the scenario into a self-installing file: a shell script, the running program as the x86-64 build, the i386
// build and the package. Reports on standard output. Gives 0, 1 after an error, or 2 for a faulty script template.
int MakeSelfInstaller(const char* programPath, const char* scenarioPath, const char* outputPath,
                      const char* build32Path);
