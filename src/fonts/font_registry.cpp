/*
 * Keeps font families by lower-case name, each with its style slots, and makes sized font objects
 * from their faces. GetFontObject files and owns what it makes, while CreateFontObject gives the
 * caller an object of its own; both load the chosen face on first need. FindFamily and VacantStyle
 * leave locking to their callers. Methods call each other while they hold m_lock, so its holder
 * must be able to take it again.
 */
#include "fonts/font_registry.h"

#include "base/never_destroyed.h"
#include "base/text/characters.h"

#include <cmath>
#include <string>

namespace {

constexpr float kImitatedItalicSlant = 0.35f;

bool IsUsableSize(float size)
{
    return size > 0 && std::isfinite(size);
}

uint64_t SizeKey(float horizontalSize, float verticalSize, bool underline)
{
    // Sizes are told apart in steps of a twentieth, rounded down: 12 and 12.04 both give 240 and
    // share an object, while 12.5 gives 250. The remainder keeps a field within its 24 bits, so
    // that it cannot spill into its neighbour.
    constexpr int kFieldBits = 24;
    constexpr float kStepsPerPixel = 20;
    const auto field = [](float size) {
        const float steps = size * kStepsPerPixel;
        // A finite size can still become infinite when multiplied, and converting infinity to an
        // integer is undefined.
        return std::isfinite(steps) ? static_cast<uint64_t>(std::fmod(steps, float{1 << kFieldBits})) : 0;
    };
    return (field(horizontalSize) << kFieldBits | field(verticalSize)) << 1 | underline;
}

} // namespace

cFontRegistry& cFontRegistry::Global()
{
    static _neverdestroyed<cFontRegistry> registry;
    return *registry;
}

bool cFontRegistry::RegisterFace(std::unique_ptr<cGlyphDataProvider> provider, const char* name, bool bold, bool italic,
                                 std::unique_ptr<cFileIOTarget> file)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    // The first face to claim a style keeps it. A refused provider and its file are destroyed on
    // return.
    sFontFace* face = provider && name ? VacantStyle(name, bold, italic) : nullptr;
    if (!face)
        return false;
    face->provider = std::move(provider);
    face->file = std::move(file);
    return true;
}

void cFontRegistry::Clear()
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    // This destroys the filed font objects, and the providers that objects from CreateFontObject
    // refer to, so none of these may still be in use.
    m_families.Clear();
}

bool cFontRegistry::HasFace(const char* name)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    return FindFamily(name) != nullptr;
}

bool cFontRegistry::HasStyle(const char* name, bool bold, bool italic)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    sFontFamily* family = FindFamily(name);
    // Only a face filed under this very style counts, not one that Choose would let stand in.
    return family && family->Style(bold, italic).provider;
}

bool cFontRegistry::FindFaceCovering(const sUnicodeRanges& needed, _guardchar<char>& name, const char* after, bool bold,
                                     bool italic)
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    if (needed.IsEmpty() || (after && !FindFamily(after)))
        return false;
    // Families come in the order of their keys, so passing the last name found as `after`
    // continues the search behind it. `after` may point into `name`, which changes only once a
    // match is found.
    auto* family = after ? m_families.FirstAfter(MakeFamilyKey(after)) : m_families.First();
    for (; family; family = m_families.Next(family)) {
        if (const sFontFace& face = family->value.Style(bold, italic); face.provider && face.ranges.Covers(needed)) {
            name = family->key.ToText();
            return true;
        }
    }
    return false;
}

cCnvFontObject* cFontRegistry::GetFontObject(const char* name, bool bold, bool italic, bool underline,
                                             float horizontalSize, float verticalSize)
{
    if (!IsUsableSize(horizontalSize) || !IsUsableSize(verticalSize))
        return nullptr;
    const cSafeCriticalSectionAccess lock(&m_lock);
    sFontFamily* family = FindFamily(name);
    if (!family)
        return nullptr;

    auto& objects = family->Style(bold, italic).fontObjects;
    const uint64_t key = SizeKey(horizontalSize, verticalSize, underline);
    if (const auto* known = objects.Find(key))
        return known->get();
    auto object = CreateFontObject(name, bold, italic, underline, horizontalSize, verticalSize);
    const auto* filed = object ? objects.Emplace(key, std::move(object)) : nullptr;
    return filed ? filed->value.get() : nullptr;
}

cCnvFontObject* cFontRegistry::GetFontObject(const unsigned short* name, bool bold, bool italic, bool underline,
                                             float horizontalSize, float verticalSize)
{
    return GetFontObject(name ? Utf8FromWide(name).Text() : nullptr, bold, italic, underline, horizontalSize,
                         verticalSize);
}

std::unique_ptr<cCnvFontObject> cFontRegistry::CreateFontObject(const char* name, bool bold, bool italic,
                                                                bool underline, float horizontalSize,
                                                                float verticalSize)
{
    if (!IsUsableSize(horizontalSize) || !IsUsableSize(verticalSize))
        return nullptr;
    const cSafeCriticalSectionAccess lock(&m_lock);
    sFontFamily* family = FindFamily(name);
    if (!family)
        return nullptr;
    const auto [face, needsSlant] = family->Choose(bold, italic);
    if (!face || !face->EnsureLoaded())
        return nullptr;

    auto object = std::make_unique<cCnvFontObject>(*face->provider);
    object->SetSize(horizontalSize, verticalSize);
    if (needsSlant)
        object->SetSlant(kImitatedItalicSlant);
    // The flag follows the request and not the face, so it is set for a real italic and for an
    // imitated one.
    object->SetItalic(italic);
    object->SetUnderline(underline);
    return object;
}

std::unique_ptr<cCnvFontObject> cFontRegistry::CreateFontObject(const unsigned short* name, bool bold, bool italic,
                                                                bool underline, float horizontalSize,
                                                                float verticalSize)
{
    return CreateFontObject(name ? Utf8FromWide(name).Text() : nullptr, bold, italic, underline, horizontalSize,
                            verticalSize);
}

cStrKey cFontRegistry::MakeFamilyKey(const char* name)
{
    // A std::string cannot be made from null, so callers must rule that out.
    std::string lowered = name;
    for (char& character : lowered)
        character = static_cast<char>(ToLowerChar(character));
    return {std::string_view(lowered)};
}

sFontFamily* cFontRegistry::FindFamily(const char* name)
{
    return name ? m_families.Find(MakeFamilyKey(name)) : nullptr;
}

sFontFace* cFontRegistry::VacantStyle(const char* name, bool bold, bool italic)
{
    // Get adds the family when the name is new, where FindFamily only looks it up.
    sFontFamily* family = m_families.Get(MakeFamilyKey(name));
    return family && !family->Style(bold, italic).provider ? &family->Style(bold, italic) : nullptr;
}
