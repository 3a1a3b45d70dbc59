// Where the paths that a package names lead, for every part of the install that takes one.
#include "app/core/install/install_context.h"
#include "system/files/direct_path.h"

using enum eStartResult;

// A target that holds ".", ".." or doubled slashes is written, and recorded, by the direct path of where it leads now:
// spelt as the package spells it, it would stop naming the file once a folder on its way goes. One whose direct path
// can't be had is refused, as the record could name it by neither.
eStartResult cInstallContext::PlaceItemsDirectly()
{
    m_placedTargets.Clear();
    for (sVUZUVInstallItem& item : installItems) {
        const sDirectPath direct = DirectPathOf(item.target.View());
        if (direct.found == sDirectPath::eFound::TooLong) {
            failurePath = item.target;
            return BadTargetPath;
        }
        if (direct.found != sDirectPath::eFound::Path || direct.path == item.target.View())
            continue;
        m_placedTargets[item.target.Text()] = direct.path.c_str();
        item.target = direct.path.c_str();
    }
    return Ready;
}

_guardchar<char> cInstallContext::PlaceOf(const _guardchar<char>& path) const
{
    if (path.IsEmpty())
        return path;
    if (const _guardchar<char>* const placed = m_placedTargets.Find(path.Text()))
        return *placed;
    const sDirectPath direct = DirectPathOf(path.View());
    return direct.found == sDirectPath::eFound::Path ? _guardchar<char>(direct.path.c_str()) : path;
}

bool cInstallContext::GetPlacedMenuItems(_chainlist<sVUZUVMenuItem>& items) const
{
    if (!GetMenuItems(items))
        return false;
    for (sVUZUVMenuItem& item : items) {
        item.program = PlaceOf(item.program);
        item.icon = PlaceOf(item.icon);
    }
    return true;
}

bool cInstallContext::GetPlacedRunItems(_chainlist<sVUZUVRunItem>& items) const
{
    if (!GetRunItems(items))
        return false;
    for (sVUZUVRunItem& item : items)
        item.program = PlaceOf(item.program);
    return true;
}

bool cInstallContext::GetPlacedIconPath(_guardchar<char>& path) const
{
    if (!GetIconPath(path))
        return false;
    path = PlaceOf(path);
    return true;
}
