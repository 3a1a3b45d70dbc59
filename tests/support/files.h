#pragma once

#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A fresh folder that is deleted, with all that it holds, at the end of the test, however the test ends. Its name tells
// the process that made it, whose folders a test that ends another can then look for (TempFoldersOf).
class cTempFolder
{
public:
    cTempFolder();
    ~cTempFolder();
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

// The temporary folders that the process has made and not yet removed.
std::vector<std::string> TempFoldersOf(pid_t process);

// Both throw, and so fail the test, when they can't do their work.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view content);

// The absolute path of a file of the project, such as "tests/picture/make_samples.py".
std::string ProjectPath(std::string_view relative);

inline std::span<const unsigned char> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

inline std::string StringOf(std::span<const unsigned char> bytes)
{
    return {bytes.begin(), bytes.end()};
}
