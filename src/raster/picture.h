#pragma once

#include "base/buffers.h"
#include "raster/geometry.h"

#include <cstdint>
#include <memory>
#include <span>

// Pictures keep their top row first, while built-in resources and decoded bitmaps keep their bottom row first.
// Whoever hands such an array to a picture passes this as the `flip` argument.
inline constexpr bool gPictureTopDown = true;

// The modes of cPicture::ScaleTo.
inline constexpr int kScaleSeparable = 0;
inline constexpr int kScaleBox = 1;

// A raster of 0xAARRGGBB pixels, not premultiplied, top row first and without gaps between the rows.
// It is either empty or holds exactly width x height pixels. One thread uses it at a time.
class cPicture
{
public:
    cPicture() = default;
    cPicture(cPicture&& other) noexcept { Swap(other); }
    cPicture& operator=(cPicture&& other) noexcept;
    virtual ~cPicture() = default;

    unsigned int* GetPixels() { return m_pixels.data; }
    const unsigned int* GetPixels() const { return m_pixels.data; }
    std::span<unsigned int> Pixels() { return m_pixels.Span(); }
    std::span<const unsigned int> Pixels() const { return m_pixels.Span(); }
    unsigned int* Row(int y) { return m_pixels.data + static_cast<size_t>(y) * m_width; }
    const unsigned int* Row(int y) const { return m_pixels.data + static_cast<size_t>(y) * m_width; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_pixels.count == 0; }

    // As SetSize, but a size below 1 leaves the picture as it is.
    bool Create(int w, int h);
    // An unchanged pixel count keeps the old pixels; any other gives transparent black. Failure empties the picture.
    bool SetSize(int w, int h);
    bool CreateFilled(unsigned int colour, int w, int h);
    void Free();
    void MakeOpaque();

    // With `flip` the source holds its bottom row first.
    bool SetPixels(const unsigned int* source, int w, int h, bool flip);
    // Always consumes the buffer; one that does not hold w x h pixels leaves the picture empty.
    bool TakePixels(_typebuf<unsigned int>& buffer, int w, int h);
    bool ReleasePixels(_typebuf<unsigned int>& buffer, int& outWidth, int& outHeight);
    // Hands the pixels out as the bytes R, G, B and 255 (`opaque`) or 0, bottom row first unless `keepOrder`.
    bool ReleaseAsRGBX(_typebuf<unsigned int>& buffer, int& outWidth, int& outHeight, bool opaque, bool keepOrder);
    void Swap(cPicture& other) noexcept;

    bool FlipVertical();
    // Counter-clockwise by 0, 90, 180 or 270 degrees.
    bool Rotate(int angle);
    // Copies the part of `rect` that lies inside the picture, and narrows `rect` to that part.
    bool CopyRect(sPixelRect& rect, cPicture* destination) const;

    // Reads width and height (32 bits each, little-endian) and a zlib stream of the pixels, bottom row first.
    // Failure leaves the picture untouched.
    bool Unpack(const void* data, uint32_t length);

    // The destination has room for as many pixels as the picture holds.
    bool GreyPixelsInto(unsigned int* destination) const;
    bool DarkenPixelsInto(unsigned int* destination) const;
    // Null for an empty picture.
    std::unique_ptr<cPicture> CreateGreyCopy() const;
    std::unique_ptr<cPicture> CreateDarkenedCopy() const;

    // Resamples horizontally, then vertically. `out` may be this picture.
    virtual bool Resize(int w, int h, cPicture* out) const;
    bool ScaleTo(int mode, int w, int h, cPicture* out) const;

    // Lays this picture over the destination, whose alpha stays as it is.
    bool BlendOnto(int x, int y, cPicture* destination) const;
    // Lays the top-left w x h pixels of the source (0: all) over this picture, alpha included.
    bool BlendFrom(const cPicture* source, int x, int y, int w, int h, bool keepSourceAlpha);

private:
    _typebuf<unsigned int> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
