#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the chunks before the image data say about a PNG's samples, and how those become pixels.
class cPngLayout
{
public:
    // Each takes a chunk's data and gives false for a chunk that must be refused.
    bool ReadHeader(std::span<const unsigned char> data);
    bool ReadPalette(std::span<const unsigned char> data);
    bool ReadTransparency(std::span<const unsigned char> data);

    bool HasHeader() const { return m_width != 0; }
    int64_t Width() const { return m_width; }
    int64_t Height() const { return m_height; }
    bool IsDeep() const { return m_depth == 16; }
    bool IsInterlaced() const { return m_interlace == kAdam7; }
    bool HasStandardFilters() const { return m_filterMethod == 0; }
    // Of one complete pixel, at least 1.
    int PixelBytes() const { return (m_depth * SamplesPerPixel() + 7) / 8; }
    // Of a row of that many pixels, with its filter-type byte.
    int64_t RowBytes(int64_t pixels) const { return 1 + (pixels * m_depth * SamplesPerPixel() + 7) / 8; }

    // Fills `out` from an unfiltered row of as many pixels. False for an index beyond the palette.
    bool Convert(std::span<const unsigned char> row, std::span<uint32_t> out) const;
    bool Convert(std::span<const unsigned char> row, std::span<uint64_t> out) const;

private:
    enum eColourType : uint8_t { kGrey = 0, kTrueColour = 2, kIndexed = 3, kGreyAlpha = 4, kTrueColourAlpha = 6 };
    static constexpr int kAdam7 = 1;

    int SamplesPerPixel() const;
    bool IsDepthAllowed() const;
    unsigned MaxSample() const { return (1u << m_depth) - 1; }
    template <typename Pixel>
    void ConvertWholeSamples(std::span<const unsigned char> row, std::span<Pixel> out) const;
    template <typename Pixel>
    void ApplyKey(std::span<Pixel> pixels) const;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_depth = 0;
    eColourType m_colourType = kGrey;
    int m_filterMethod = 0;
    int m_interlace = 0;
    std::vector<uint32_t> m_palette;
    std::optional<uint64_t> m_key; // the opaque pixel, of the image's form, that stands for transparent
};
