#include "system/process/desktop_open.h"

#include "base/text/characters.h"
#include "system/files/file_system.h"
#include "system/files/file_times.h"
#include "system/process/command_line.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::atomic<eDesktopKind> gDesktopKind = eDesktopKind::Undetected;

struct sOpener {
    const char* program;
    bool (*open)(const char* target);
};

constexpr sOpener kXdgOpen = {"xdg-open", OpenWithXdgOpen};
constexpr sOpener kKfmclient = {"kfmclient", OpenWithKfmclient};
constexpr sOpener kGnomeOpen = {"gnome-open", OpenWithGnomeOpen};

constexpr std::array kOpenersOnKde = {kXdgOpen, kKfmclient, kGnomeOpen};
constexpr std::array kOpenersElsewhere = {kGnomeOpen, kXdgOpen, kKfmclient};

bool Succeeds(std::initializer_list<const char*> arguments)
{
    return RunProgram(arguments, true) == 0;
}

// Where the first word ends; npos when its closing quote is missing.
size_t EndOfFirstWord(std::string_view line)
{
    if (line.front() != '"')
        return std::ranges::find_if(line, IsSpaceChar) - line.begin();
    const size_t quote = line.find('"', 1);
    return quote == line.npos ? quote : quote + 1;
}

bool IsExecutableFile(const char* path)
{
    sFileTimes status;
    return GetFileTimes(path, status) && S_ISREG(status.mode) && (status.mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

} // namespace

eDesktopKind DetectDesktopKind()
{
    const char* const variable = std::getenv("DESKTOP_SESSION");
    const std::string_view session = variable ? variable : "";
    return gDesktopKind = session == "kde"     ? eDesktopKind::Kde
                          : session == "gnome" ? eDesktopKind::Gnome
                                               : eDesktopKind::Other;
}

eDesktopKind GetDesktopKind()
{
    const eDesktopKind kind = gDesktopKind;
    return kind == eDesktopKind::Undetected ? DetectDesktopKind() : kind;
}

bool OpenWithDesktop(const char* target)
{
    if (!target || !*target)
        return false;
    if (GetPathType(target) == ePathType::None) {
        const size_t end = EndOfFirstWord(target);
        if (end == std::string_view::npos)
            return false;
        if (IsSpaceChar(target[end]))
            return RunCommandLine(target);
    }
    return IsExecutableFile(target) ? StartExecutable(target) : OpenLinkWithDesktop(target);
}

bool OpenLinkWithDesktop(const char* link)
{
    // The opener would take a leading '-' for an option.
    if (!link || !*link || *link == '-')
        return false;
    for (const sOpener& opener : GetDesktopKind() == eDesktopKind::Kde ? kOpenersOnKde : kOpenersElsewhere)
        if (Succeeds({"which", opener.program}))
            return opener.open(link);
    return true;
}

bool OpenWithXdgOpen(const char* target)
{
    return Succeeds({kXdgOpen.program, target});
}

bool OpenWithKfmclient(const char* target)
{
    return Succeeds({kKfmclient.program, "exec", target});
}

bool OpenWithGnomeOpen(const char* target)
{
    return Succeeds({kGnomeOpen.program, target});
}

bool OpenWithOpenCommand(const char* target)
{
    return Succeeds({"open", target});
}
