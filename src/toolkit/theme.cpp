#include "toolkit/theme.h"

#include "base/never_destroyed.h"

#include <memory>
#include <mutex>

namespace {

constexpr sSize kSolidColourSize{1, 1};

template <typename Array>
auto* EntryAt(Array& array, int index)
{
    return index >= 0 && index < std::ssize(array) ? &array[index] : nullptr;
}

// Detached jobs may still read it at exit.
std::unique_ptr<cWITheme>& GlobalTheme()
{
    static _neverdestroyed<std::unique_ptr<cWITheme>> theme;
    return *theme;
}

} // namespace

cWITheme::cWITheme(const sThemeDescriptor* descriptor)
{
    if (!descriptor)
        return;
    m_metrics = descriptor->metrics;
    m_colours = descriptor->colours;
    for (size_t index = 0; index < m_images.size(); ++index) {
        const sThemeImage& source = descriptor->images[index];
        sImageEntry& entry = m_images[index];
        entry.size = {static_cast<int>(source.width), static_cast<int>(source.height)};
        entry.solidColour = source.solidColour;
        if (source.pixels && entry.size != kSolidColourSize)
            entry.picture.SetPixels(source.pixels, entry.size.width, entry.size.height, gPictureTopDown);
    }
}

int cWITheme::GetMetric(int index, int component) const
{
    const sThemeMetric* const metric = EntryAt(m_metrics, index);
    if (!metric)
        return 0;
    const std::array components{metric->value, metric->minimum, metric->maximum};
    const int* const found = EntryAt(components, component);
    return found ? *found : 0;
}

bool cWITheme::SetMetric(int index, int value)
{
    sThemeMetric* const metric = EntryAt(m_metrics, index);
    if (!metric || value < metric->minimum || value > metric->maximum)
        return false;
    metric->value = value;
    return true;
}

sColour cWITheme::GetColour(int index) const
{
    const sColour* const colour = EntryAt(m_colours, index);
    return colour ? *colour : kBlack;
}

bool cWITheme::SetColour(int index, sColour colour)
{
    sColour* const entry = EntryAt(m_colours, index);
    if (entry)
        *entry = colour;
    return entry != nullptr;
}

cPicture* cWITheme::GetImage(int index)
{
    sImageEntry* const entry = EntryAt(m_images, index);
    return entry && !entry->picture.IsEmpty() ? &entry->picture : nullptr;
}

const unsigned int* cWITheme::GetImageInfo(int index, sSize& outSize) const
{
    const sImageEntry* const entry = EntryAt(m_images, index);
    if (!entry)
        return nullptr;
    outSize = entry->size;
    return entry->size == kSolidColourSize ? &entry->solidColour : entry->picture.GetPixels();
}

bool cWITheme::SetImage(int index, const unsigned int* pixels, int width, int height, bool bottomUp)
{
    sImageEntry* const entry = EntryAt(m_images, index);
    if (!entry || !pixels || width < 1 || height < 1)
        return false;
    const sSize size{width, height};
    cPicture picture;
    if (size != kSolidColourSize && !picture.SetPixels(pixels, width, height, bottomUp))
        return false;
    *entry = {size, pixels[0], std::move(picture)};
    return true;
}

cWITheme* GetTheme()
{
    // The first to ask may be a worker that builds a form.
    static std::once_flag first;
    std::call_once(first, [] {
        if (!GlobalTheme()) {
            const sThemeDescriptor builtIn = BuiltInThemeDescriptor();
            SetTheme(&builtIn);
        }
    });
    return GlobalTheme().get();
}

bool SetTheme(const sThemeDescriptor* descriptor)
{
    GlobalTheme() = std::make_unique<cWITheme>(descriptor);
    return true;
}
