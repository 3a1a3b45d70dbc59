#include "system/files/direct_path.h"

#include "system/files/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <ranges>
#include <sys/stat.h>
#include <vector>

namespace {

using eFound = sDirectPath::eFound;

std::string TextOf(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        (text += '/') += name;
    return text.empty() ? "/" : text;
}

// The names walked so far from the root, of which the first `m_standing` are there. Each step either goes on or ends
// the walk with what it found.
class cDirectWalk
{
public:
    eFound Enter(std::string_view name)
    {
        m_names.emplace_back(name);
        if (m_standing + 1 < m_names.size())
            return eFound::Path; // below a missing name, which will be made as a plain folder
        struct stat status;
        if (lstat(Text().c_str(), &status) == 0)
            ++m_standing;
        else if (errno == ENAMETOOLONG)
            return eFound::TooLong;
        return eFound::Path;
    }

    // A name that is missing will be made as a plain folder, whose ".." is the folder that holds it.
    eFound Leave()
    {
        if (m_standing == m_names.size() && !m_names.empty())
            if (const eFound found = ToWhereTheLastLeads(); found != eFound::Path)
                return found;
        // The root's own ".." is the root, which is also where a link to the root leads.
        if (!m_names.empty())
            m_names.pop_back();
        m_standing = std::min(m_standing, m_names.size());
        return eFound::Path;
    }

    std::string Text() const { return TextOf(m_names); }

private:
    // The last name stands. A folder's ".." is the folder above it; a link's is that of the folder that it leads to,
    // whose path, which realpath gives, has no links left on its way.
    eFound ToWhereTheLastLeads()
    {
        const std::string text = Text();
        struct stat status;
        if (lstat(text.c_str(), &status) != 0)
            return errno == ENAMETOOLONG ? eFound::TooLong : eFound::NoWayBack;
        if (S_ISDIR(status.st_mode))
            return eFound::Path;
        if (!S_ISLNK(status.st_mode) || stat(text.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return errno == ENAMETOOLONG ? eFound::TooLong : eFound::NoWayBack;
        const std::unique_ptr<char, decltype(&free)> real(realpath(text.c_str(), nullptr), &free);
        if (!real)
            return errno == ENAMETOOLONG ? eFound::TooLong : eFound::NoWayBack;
        m_names.clear();
        for (const std::string_view name : ResolvedNames(real.get()))
            m_names.emplace_back(name);
        m_standing = m_names.size();
        return eFound::Path;
    }

    std::vector<std::string> m_names;
    size_t m_standing = 0;
};

sDirectPath Found(std::string path)
{
    // PATH_MAX counts the terminating zero.
    if (path.size() >= PATH_MAX)
        return {eFound::TooLong, {}};
    return {eFound::Path, std::move(path)};
}

// Without "..", the text alone tells: no folder on the way is left.
sDirectPath DirectPathByText(std::string_view path)
{
    std::vector<std::string> names;
    for (const std::string_view name : ResolvedNames(path))
        names.emplace_back(name);
    return Found(TextOf(names));
}

} // namespace

sDirectPath DirectPathOf(std::string_view path)
{
    const std::string_view last = LastNameOf(path);
    if (!IsAbsolutePath(path) || last.empty() || last == "." || last == "..")
        return {eFound::NotAPlace, {}};
    if (!HasDotDotName(path))
        return DirectPathByText(path);
    cDirectWalk walk;
    for (const auto part : std::views::split(path, '/')) {
        const std::string_view name(part.begin(), part.end());
        if (name.empty() || name == ".")
            continue;
        if (const eFound found = name == ".." ? walk.Leave() : walk.Enter(name); found != eFound::Path)
            return {found, {}};
    }
    return Found(walk.Text());
}
