#pragma once

#include "raster/picture.h"
#include "toolkit/theme_indexes.h"
#include "xwin/colour.h"
#include "xwin/geometry.h"

#include <array>
#include <cstdint>

struct sThemeMetric {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};

enum eMetricComponent { kMetricValue = 0, kMetricMinimum = 1, kMetricMaximum = 2 };

// A size of 1 x 1 stands for the solid colour and needs no pixels; a size of 0 is no image.
struct sThemeImage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t solidColour = 0;
    const unsigned int* pixels = nullptr; // 0xAARRGGBB, bottom row first
};

struct sThemeDescriptor {
    std::array<sThemeMetric, kThemeMetricCount> metrics;
    std::array<sColour, kThemeColourCount> colours;
    std::array<sThemeImage, kThemeImageCount> images;
};

// The skin that every element paints with. There is no lock: once the toolkit runs it is only read.
// An index out of range gives 0, null or false.
class cWITheme
{
public:
    explicit cWITheme(const sThemeDescriptor* descriptor);

    int GetMetric(int index, int component = kMetricValue) const;
    // Refuses a value outside the metric's range.
    bool SetMetric(int index, int value);

    sColour GetColour(int index) const;
    bool SetColour(int index, sColour colour);

    // Null for an image without pixels.
    cPicture* GetImage(int index);
    // The solid colour of a 1 x 1 image, else the pixels or null.
    const unsigned int* GetImageInfo(int index, sSize& outSize) const;
    bool SetImage(int index, const unsigned int* pixels, int width, int height, bool bottomUp);

private:
    struct sImageEntry {
        sSize size;
        unsigned int solidColour = 0xFFFFFFFF;
        cPicture picture;
    };

    std::array<sThemeMetric, kThemeMetricCount> m_metrics{};
    std::array<sColour, kThemeColourCount> m_colours{};
    std::array<sImageEntry, kThemeImageCount> m_images;
};

// The toolkit's own skin, for an application to change a copy of. Its pixels live until the program ends.
sThemeDescriptor BuiltInThemeDescriptor();

// Never null: without SetTheme it is the built-in one.
cWITheme* GetTheme();
// Belongs before the first element, since elements keep the theme's pictures.
bool SetTheme(const sThemeDescriptor* descriptor);

inline int ThemeMetric(int index)
{
    return GetTheme()->GetMetric(index);
}

inline sColour ThemeColour(int index)
{
    return GetTheme()->GetColour(index);
}

inline cPicture* ThemeImage(int index)
{
    return GetTheme()->GetImage(index);
}
