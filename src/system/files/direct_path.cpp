#include "system/files/direct_path.h"

#include "system/files/paths.h"

#include <cstdlib>
#include <memory>
#include <ranges>
#include <sys/stat.h>
#include <vector>

namespace {

// The names walked so far, of which the first `m_standing` are there.
class cDirectWalk
{
public:
    void Enter(std::string_view name)
    {
        m_names.emplace_back(name);
        struct stat status;
        if (m_standing + 1 == m_names.size() && lstat(Text().c_str(), &status) == 0)
            ++m_standing;
    }

    // A name that is missing will be made as a plain folder, whose ".." is the folder that holds it.
    bool Leave()
    {
        if (m_names.empty())
            return true; // the root's own ".."
        if (m_standing == m_names.size() && !LeaveStandingName())
            return false;
        m_names.pop_back();
        m_standing = std::min(m_standing, m_names.size());
        return true;
    }

    std::string Text() const
    {
        std::string text;
        for (const std::string& name : m_names)
            (text += '/') += name;
        return text.empty() ? "/" : text;
    }

private:
    // Where the last name is a link, its ".." is taken from where the link leads, which has no links left on its way.
    bool LeaveStandingName()
    {
        struct stat status;
        if (lstat(Text().c_str(), &status) != 0)
            return false;
        if (S_ISDIR(status.st_mode))
            return true;
        if (!S_ISLNK(status.st_mode) || stat(Text().c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
        const std::unique_ptr<char, decltype(&free)> real(realpath(Text().c_str(), nullptr), &free);
        if (!real)
            return false;
        m_names.clear();
        for (const std::string_view name : ResolvedNames(real.get()))
            m_names.emplace_back(name);
        m_standing = m_names.size();
        return true;
    }

    std::vector<std::string> m_names;
    size_t m_standing = 0;
};

} // namespace

std::optional<std::string> DirectPathOf(std::string_view path)
{
    const std::string_view last = LastNameOf(path);
    if (!IsAbsolutePath(path) || last.empty() || last == "." || last == "..")
        return std::nullopt;
    // Without "..", the text alone tells: no folder on the way is left.
    if (!HasDotDotName(path)) {
        std::string direct;
        for (const std::string_view name : ResolvedNames(path))
            (direct += '/') += name;
        return direct;
    }
    cDirectWalk walk;
    for (const auto part : std::views::split(path, '/')) {
        const std::string_view name(part.begin(), part.end());
        if (name.empty() || name == ".")
            continue;
        if (name != "..")
            walk.Enter(name);
        else if (!walk.Leave())
            return std::nullopt;
    }
    return walk.Text();
}
