#include "package/desktop/desktop_entry.h"

#include "base/text/characters.h"
#include "package/desktop/exec_line.h"
#include "system/files/places.h"
#include "system/io/file_io.h"

#include <cctype>

namespace {

constexpr std::string_view kEntryPrefix = "pyx-", kEntrySuffix = ".desktop";

// A line end in a value would begin another key, and a leading space would be dropped.
std::string EscapeValue(std::string_view value)
{
    constexpr std::string_view kSpecial = "\\\n\r\t";
    constexpr std::string_view kLetters = "\\nrt";

    std::string escaped;
    for (const char c : value) {
        if (const size_t special = kSpecial.find(c); special != kSpecial.npos)
            escaped += {'\\', kLetters[special]};
        else if (c == ' ' && escaped.empty())
            escaped += "\\s";
        else
            escaped += c;
    }
    return escaped;
}

std::string FileNamePart(std::string name)
{
    for (char& c : name)
        c = c == ' ' || c == '/' || std::iscntrl(static_cast<unsigned char>(c)) ? '-' : ToLowerChar(c);
    return name;
}

// The program's name, made a valid subtype: what a MIME name may not hold becomes one '-'.
std::string MimeTypeOf(std::string_view program)
{
    constexpr std::string_view kNamePunctuation = "!#$&-^_.+";
    std::string subtype = "x-";
    for (const char c : program.substr(program.rfind('/') + 1)) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
        if (allowed || kNamePunctuation.find(c) != kNamePunctuation.npos)
            subtype += c;
        else if (!subtype.ends_with('-'))
            subtype += '-';
    }
    return "application/" + subtype;
}

} // namespace

bool IsDesktopEntryName(std::string_view fileName)
{
    return fileName.starts_with(kEntryPrefix) && fileName.ends_with(kEntrySuffix);
}

bool DesktopEntryPath(const char* name, _guardchar<char>& path)
{
    _guardchar<char> folder;
    if (!name || !*name || !GetApplicationsDirectory(folder))
        return false;
    // The folder ends with '/' already. Records of installed packages hold the path with both.
    path =
        std::string(folder.View()) + "/" + std::string(kEntryPrefix) + FileNamePart(name) + std::string(kEntrySuffix);
    return true;
}

bool DesktopFileText(std::string& text, const char* program, const char* categories, const char* name, const char* icon,
                     const char* comment, bool asRoot, const char* arguments)
{
    if (!program || !categories || !name)
        return false;
    const eRootWrapper wrapper = asRoot ? ChooseRootWrapper() : eRootWrapper::None;
    const std::string command = BuildExecLine(program, arguments, wrapper);
    const std::string mimeType = MimeTypeOf(program);
    const std::pair<std::string_view, const char*> keys[] = {
        {"Version", "1.0"},
        {"Encoding", "UTF-8"},
        {"Name", name},
        {"Comment", comment},
        {"Exec", command.c_str()},
        {"Icon", icon},
        {"Terminal", wrapper == eRootWrapper::Sudo ? "true" : "false"},
        {"X-MultipleArgs", "false"},
        {"Type", "Application"},
        {"Categories", categories},
        {"StartupNotify", "false"},
        {"MimeType", mimeType.c_str()},
    };
    text = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys)
        if (value)
            text += std::string(key) + '=' + EscapeValue(value) + '\n';
    return true;
}

bool WriteDesktopEntry(_guardchar<char>& path, const char* name, const char* categories, const char* program,
                       const char* icon, const char* comment, bool asRoot, const char* arguments)
{
    if (!program || !*program || !DesktopEntryPath(name, path))
        return false;
    return WriteDesktopFile(path.text, program, categories, name, icon, comment, asRoot, arguments);
}

bool WriteDesktopFile(const char* path, const char* program, const char* categories, const char* name, const char* icon,
                      const char* comment, bool asRoot, const char* arguments)
{
    std::string text;
    if (!path || !DesktopFileText(text, program, categories, name, icon, comment, asRoot, arguments))
        return false;
    cFileIO file;
    return file.Create(path, kFileWrite) && file.WriteExact(text.data(), text.size());
}
