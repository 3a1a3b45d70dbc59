#include "support/files.h"

#include "support/ending.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As mkdtemp tries them.
constexpr int kNameTries = 100;
constexpr int kNameLength = 6;

std::string TempFolderPrefix(pid_t process)
{
    return "/tmp/pkgdeck-test-" + std::to_string(process) + "-";
}

std::string RandomName()
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string name(kNameLength, ' ');
    for (char& letter : name)
        letter = kLetters[pick(generator)];
    return name;
}

} // namespace

// Added before it is made, so that no moment of the making escapes, as when another thread takes an ending signal
// meanwhile. A name that is taken already is dropped again, and another is tried.
cTempFolder::cTempFolder()
{
    for (int tries = 0; tries < kNameTries; ++tries) {
        m_path = TempFolderPrefix(getpid()) + RandomName();
        RemoveWithTheTest(m_path);
        if (mkdir(m_path.c_str(), 0700) == 0)
            return;
        const int error = errno;
        DropFolder(m_path);
        if (error != EEXIST)
            break;
    }
    throw std::runtime_error("can't make a temporary folder");
}

namespace {

// Whether nothing is left at the path. A file that another process removed meanwhile counts as removed, as the keeper
// of a display's work folder removes its own in a test's folder, and the rest goes on; a file made meanwhile is left.
bool RemovedTree(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::not_found)
        return true;
    if (type == std::filesystem::file_type::directory) {
        const std::filesystem::directory_iterator end;
        for (std::filesystem::directory_iterator entry(path, error); !error && entry != end; entry.increment(error))
            RemovedTree(entry->path());
    }
    // False without an error where the file was gone already.
    std::filesystem::remove(path, error);
    return !error || error == std::errc::no_such_file_or_directory;
}

} // namespace

// Dropped only once it is gone: an interrupt in the middle of the removal removes the rest, and so does the end of the
// test where something is left.
cTempFolder::~cTempFolder()
{
    if (RemovedTree(m_path))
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
