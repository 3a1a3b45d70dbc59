#include "system/settings/config_merge.h"

#include <algorithm>

namespace {

bool SameValue(const sConfigNode& a, const sConfigNode& b)
{
    return std::ranges::equal(a.value.Span(), b.value.Span());
}

bool SameTree(const sConfigNode& a, const sConfigNode& b)
{
    if (!SameValue(a, b) || a.children.Count() != b.children.Count())
        return false;
    for (const auto& [name, child] : a.children) {
        const sConfigNode* const other = b.children.Find(name);
        if (!other || !SameTree(child, *other))
            return false;
    }
    return true;
}

void DeleteRemoved(const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& onto)
{
    for (const auto& entry : loaded.children)
        if (!wanted.children.Contains(entry.key))
            onto.children.Erase(entry.key);
}

void ApplyToChildren(const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& onto)
{
    static const sConfigNode kNone;
    for (const auto& [name, child] : wanted.children) {
        const sConfigNode* const before = loaded.children.Find(name);
        if (before && SameTree(*before, child))
            continue;
        ApplyChanges(before ? *before : kNone, child, *onto.children.Get(name));
    }
}

} // namespace

sConfigNode CopyOfTree(const sConfigNode& node)
{
    sConfigNode copy;
    copy.value.Assign(node.value.Span());
    for (const auto& [name, child] : node.children)
        *copy.children.Get(name) = CopyOfTree(child);
    return copy;
}

void ApplyChanges(const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& onto)
{
    if (!SameValue(loaded, wanted))
        onto.value.Assign(wanted.value.Span());
    DeleteRemoved(loaded, wanted, onto);
    ApplyToChildren(loaded, wanted, onto);
}
