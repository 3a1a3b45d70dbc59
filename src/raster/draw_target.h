#pragma once

#include "raster/colour.h"

#include <cstdint>

class cClipControl;

// What all drawing writes through: the caller's pixels, with bounds, clip and opacity. It owns neither the pixels nor
// the clip control, and lives on one thread's stack for a drawing call. The base class draws nothing.
class cRasterDrawTarget
{
public:
    virtual ~cRasterDrawTarget() = default;

    virtual bool HasClip() const { return false; }
    // The coverage is in the low 8 bits.
    virtual uint32_t ClipCoverage(int /*x*/, int /*y*/) const { return kNoClipCoverage; }

    // The bounds are inclusive.
    virtual int GetLeft() const { return 0; }
    virtual int GetTop() const { return 0; }
    virtual int GetRight() const { return width - 1; }
    virtual int GetBottom() const { return height - 1; }

    // False for what lies wholly outside the target. The colour's own alpha is ignored: drawn pixels become opaque.
    virtual bool BlendPixelGrey(int /*x*/, int /*y*/, uint8_t /*grey*/, float /*alpha*/) { return false; }
    virtual bool BlendPixel32(int /*x*/, int /*y*/, uint32_t /*colour*/, float /*alpha*/) { return false; }
    virtual bool BlendPixel64(int /*x*/, int /*y*/, uint64_t /*colour*/, float /*alpha*/) { return false; }
    // Blends into `count` pixels of row y from x on, pixel i with alphas[i], as BlendPixel would one by one. An alpha
    // of 0 or less draws nothing. All the pixels lie within the bounds.
    virtual void BlendRowGrey(int x, int y, const float* alphas, int count, uint8_t grey);
    virtual void BlendRow32(int x, int y, const float* alphas, int count, uint32_t colour);
    virtual void BlendRow64(int x, int y, const float* alphas, int count, uint64_t colour);
    // The same with levels, which a target without clip at full opacity draws as BlendPixel draws the alphas that
    // LevelOfAlpha turns into them.
    virtual void BlendLevelsGrey(int x, int y, const uint8_t* levels, int count, uint8_t grey);
    virtual void BlendLevels32(int x, int y, const uint8_t* levels, int count, uint32_t colour);
    virtual void BlendLevels64(int x, int y, const uint8_t* levels, int count, uint64_t colour);
    virtual bool FillSpanGrey(int /*x*/, int /*y*/, int /*length*/, uint8_t /*grey*/) { return false; }
    virtual bool FillSpan32(int /*x*/, int /*y*/, int /*length*/, uint32_t /*colour*/) { return false; }
    virtual bool FillSpan64(int /*x*/, int /*y*/, int /*length*/, uint64_t /*colour*/) { return false; }

    // The same, chosen by the colour's type.
    bool BlendPixel(int x, int y, uint8_t grey, float alpha) { return BlendPixelGrey(x, y, grey, alpha); }
    bool BlendPixel(int x, int y, uint32_t colour, float alpha) { return BlendPixel32(x, y, colour, alpha); }
    bool BlendPixel(int x, int y, uint64_t colour, float alpha) { return BlendPixel64(x, y, colour, alpha); }
    void BlendRow(int x, int y, const float* alphas, int count, uint8_t grey)
    {
        BlendRowGrey(x, y, alphas, count, grey);
    }
    void BlendRow(int x, int y, const float* alphas, int count, uint32_t colour)
    {
        BlendRow32(x, y, alphas, count, colour);
    }
    void BlendRow(int x, int y, const float* alphas, int count, uint64_t colour)
    {
        BlendRow64(x, y, alphas, count, colour);
    }
    void BlendLevels(int x, int y, const uint8_t* levels, int count, uint8_t grey)
    {
        BlendLevelsGrey(x, y, levels, count, grey);
    }
    void BlendLevels(int x, int y, const uint8_t* levels, int count, uint32_t colour)
    {
        BlendLevels32(x, y, levels, count, colour);
    }
    void BlendLevels(int x, int y, const uint8_t* levels, int count, uint64_t colour)
    {
        BlendLevels64(x, y, levels, count, colour);
    }
    bool FillSpan(int x, int y, int length, uint8_t grey) { return FillSpanGrey(x, y, length, grey); }
    bool FillSpan(int x, int y, int length, uint32_t colour) { return FillSpan32(x, y, length, colour); }
    bool FillSpan(int x, int y, int length, uint64_t colour) { return FillSpan64(x, y, length, colour); }

    // Multiplies every coverage.
    float opacity = 1.0f;

protected:
    static constexpr uint32_t kNoClipCoverage = 0xFFFFFFFF;

    int width = 0;
    int height = 0;
};

// The weight with which a pixel of full clip coverage takes an alpha at full opacity, cut to whole levels.
inline uint8_t LevelOfAlpha(float alpha)
{
    constexpr int kFullLevel = 255;
    const float weight = kFullLevel * alpha;
    return weight >= kFullLevel ? kFullLevel : weight >= 1 ? static_cast<uint8_t>(weight) : 0;
}

// A target over pixels of one form; colours of the other forms are converted.
template <typename Pixel>
class _rastertarget : public cRasterDrawTarget
{
public:
    // Null pixels or a size below 1 give a target of 0 x 0.
    _rastertarget(Pixel* pixels, int width, int height, const cClipControl* clipControl = nullptr);

    bool HasClip() const final;
    uint32_t ClipCoverage(int x, int y) const final;

    bool BlendPixelGrey(int x, int y, uint8_t grey, float alpha) override;
    bool BlendPixel32(int x, int y, uint32_t colour, float alpha) override;
    bool BlendPixel64(int x, int y, uint64_t colour, float alpha) override;
    void BlendRowGrey(int x, int y, const float* alphas, int count, uint8_t grey) override;
    void BlendRow32(int x, int y, const float* alphas, int count, uint32_t colour) override;
    void BlendRow64(int x, int y, const float* alphas, int count, uint64_t colour) override;
    void BlendLevelsGrey(int x, int y, const uint8_t* levels, int count, uint8_t grey) override;
    void BlendLevels32(int x, int y, const uint8_t* levels, int count, uint32_t colour) override;
    void BlendLevels64(int x, int y, const uint8_t* levels, int count, uint64_t colour) override;
    bool FillSpanGrey(int x, int y, int length, uint8_t grey) override;
    bool FillSpan32(int x, int y, int length, uint32_t colour) override;
    bool FillSpan64(int x, int y, int length, uint64_t colour) override;

private:
    bool Blend(int x, int y, Pixel colour, float alpha);
    void BlendRowOf(int x, int y, const float* alphas, int count, Pixel colour);
    void BlendLevelsOf(int x, int y, const uint8_t* levels, int count, Pixel colour);
    bool Fill(int x, int y, int length, Pixel colour);

    Pixel* m_pixels = nullptr;
    const cClipControl* m_clipControl;
};

extern template class _rastertarget<uint8_t>;
extern template class _rastertarget<uint32_t>;
extern template class _rastertarget<uint64_t>;

using cRasterDrawTarget8 = _rastertarget<uint8_t>;
using cRasterDrawTarget32 = _rastertarget<uint32_t>;
using cRasterDrawTarget64 = _rastertarget<uint64_t>;
