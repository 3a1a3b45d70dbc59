#pragma once

#include "package/package.h"
#include "support/files.h"

#include <string>

// A temporary folder that is the working folder while it lives.
class cWorkingFolder : public cTempFolder
{
public:
    cWorkingFolder();
    ~cWorkingFolder();
};

// Runs Python statements that see package_format.py and `data`, the input. Gives the bytes that they assign to `out`.
std::string WithOracle(const std::string& statements, std::string_view input = {});

bool ReadPackage(cVUZUVFile& package, std::string_view bytes);
// Empty when writing fails.
std::string WritePackage(const cVUZUVFile& package);
std::string ReadBlock(const cVUZUVFile& package, uint32_t block);
