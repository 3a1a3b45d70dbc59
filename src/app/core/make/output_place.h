// Where make writes its output, as it is before the scenario is loaded: the name that the output's path leads to past
// its links, which the new file takes, what stands there now, and the name of the draft beside it. It tells the
// scenario's loader which entries of a packed folder are make's own. One thread uses it.
#pragma once

#include "package/package.h"

#include <optional>
#include <string>
#include <sys/stat.h>

class cOutputPlace : public cMakeOutput
{
public:
    explicit cOutputPlace(const char* givenPath);

    const char* Given() const { return m_given; }
    // Past every link at the given path, whether or not the last one leads to anything yet.
    const std::string& Path() const { return m_path; }
    // The folder of Path(), where the draft is made.
    std::string Folder() const;
    // Empty where no name can be had: no random bytes, or a chain of links without end.
    const std::string& DraftPath() const { return m_draft; }
    // What stands at the path now, where anything does.
    const std::optional<struct stat>& Earlier() const { return m_earlier; }
    // A device, a pipe or a socket, which takes the output as it comes, where no draft can be renamed.
    bool IsWrittenThrough() const;

    // Whether the output is the file, pipe or terminal of the standard output, where make writes its messages.
    bool IsMessageStream() const;
    // Why a new file can't take the output's name, as a phrase after it; empty where nothing tells.
    std::string WhyNotReplaceable() const;

    bool IsOwnFile(uint64_t folderDevice, uint64_t folderInode, std::string_view entryName,
                   const char* entryPath) const override;

private:
    const char* m_given;
    std::string m_path;
    std::optional<struct stat> m_earlier;
    bool m_linksWithoutEnd = false;
    std::string m_draft;
    // What a packed folder leaves out: in the output's folder the drafts, and the output's name where make wrote the
    // file there or none is there; and the file there by any path, where make wrote it.
    std::optional<struct stat> m_folder;
    bool m_isOwnName = false;
    bool m_isOwnFile = false;
};
