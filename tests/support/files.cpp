#include "support/files.h"

#include "support/ending.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <pthread.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string TempFolderPrefix(pid_t process)
{
    return "/tmp/pkgdeck-test-" + std::to_string(process) + "-";
}

} // namespace

// An ending signal that came between the making and the adding would leave the folder: it waits for both.
cTempFolder::cTempFolder() : m_path(TempFolderPrefix(getpid()) + "XXXXXX")
{
    const sigset_t ending = EndingSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const bool made = mkdtemp(m_path.data());
    if (made)
        RemoveWithTheTest(m_path);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!made)
        throw std::runtime_error("can't make a temporary folder");
}

// Dropped only once it is gone: an interrupt in the middle of the removal removes the rest.
cTempFolder::~cTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    DropFolder(m_path);
}

std::vector<std::string> TempFoldersOf(pid_t process)
{
    std::vector<std::string> folders;
    glob_t found = {};
    if (glob((TempFolderPrefix(process) + "??????").c_str(), GLOB_ONLYDIR, nullptr, &found) == 0)
        folders.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    globfree(&found);
    return folders;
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
