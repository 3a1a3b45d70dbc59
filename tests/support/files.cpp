#include "support/files.h"

#include "support/ending.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

cTempFolder::cTempFolder() : m_path("/tmp/pkgdeck-test-XXXXXX")
{
    if (!mkdtemp(m_path.data()))
        throw std::runtime_error("can't make a temporary folder");
    RemoveWithTheTest(m_path);
}

// Dropped only once it is gone: an interrupt in the middle of the removal removes the rest.
cTempFolder::~cTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    DropFolder(m_path);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("can't read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void WriteWholeFile(const std::string& path, std::string_view content)
{
    std::ofstream file(path, std::ios::binary);
    if (!(file << content << std::flush))
        throw std::runtime_error("can't write " + path);
}

std::string ProjectPath(std::string_view relative)
{
    return PROJECT_ROOT "/" + std::string(relative);
}
