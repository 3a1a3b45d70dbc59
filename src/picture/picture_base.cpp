/*
 * Keeps a picture's image in one of two buffers, 8-bit or deep, and moves, copies or converts it.
 * New buffers go in through Install, which calls SetImageSize to drop both old ones and set size
 * and form together. Reading a deep image as 8-bit runs each pixel through m_conversion, which the
 * divisor and offset setters adjust.
 */
#include "picture/picture_base.h"

#include "picture/checked_allocation.h"

#include <algorithm>

void cPictBase::SetImageSize(int64_t width, int64_t height, bool deep)
{
    m_pixels = {};
    m_deepPixels = {};
    m_size = {width, height};
    m_deep = deep;
}

void cPictBase::ClearImage()
{
    SetImageSize(0, 0, m_deep);
}

template <typename Pixel>
bool cPictBase::Allocate(int64_t width, int64_t height)
{
    // Taken out first, because Install drops whatever the members still hold.
    _typebuf<Pixel> pixels = std::move(Buffer<Pixel>());
    // Only the count matters: going from 4 x 6 to 6 x 4 keeps the 24 old pixels.
    if (pixels.count != CheckedPixelCount(width, height))
        AllocateZeroed(pixels, width, height);
    Install(std::move(pixels), {width, height});
    return Buffer<Pixel>().data != nullptr;
}

bool cPictBase::AllocPixels(int64_t width, int64_t height)
{
    return Allocate<uint32_t>(width, height);
}

bool cPictBase::AllocDeepPixels(int64_t width, int64_t height)
{
    return Allocate<uint64_t>(width, height);
}

bool cPictBase::AllocFilled(int64_t width, int64_t height, uint32_t colour)
{
    if (!AllocPixels(width, height))
        return false;
    // Needed even for black, since a reused buffer still has its old contents.
    std::ranges::fill(m_pixels.Span(), colour);
    return true;
}

bool cPictBase::AllocFilledDeep(int64_t width, int64_t height, uint64_t value)
{
    if (!AllocDeepPixels(width, height))
        return false;
    std::ranges::fill(m_deepPixels.Span(), value);
    return true;
}

bool cPictBase::AdoptPixels(_typebuf<unsigned int>& buffer, int64_t width, int64_t height)
{
    if (!buffer.data || buffer.count != CheckedPixelCount(width, height))
        return false;
    // The caller's buffer receives the former 8-bit pixels in return. After a refusal above,
    // nothing has changed.
    Install(std::exchange(buffer, std::move(m_pixels)), {width, height});
    return true;
}

void cPictBase::MoveImageTo(cPictBase& target)
{
    if (m_deep) {
        // Deep pixels need their conversion to look the same in the target. This picture keeps its
        // recorded size and form.
        target.m_conversion = m_conversion;
        target.Install(std::move(m_deepPixels), m_size);
    } else {
        target.Install(std::move(m_pixels), m_size);
    }
}

bool cPictBase::DeepToBitmap(const uint64_t* pixels, int64_t count, _typebuf<unsigned int>& out) const
{
    if (!AllocateZeroed(out, count))
        return false;
    std::transform(pixels, pixels + count, out.data, m_conversion);
    return true;
}

bool cPictBase::ConvertDeepPixels(const uint64_t* pixels, int64_t count, _typebuf<unsigned int>& out) const
{
    return pixels && count != 0 && DeepToBitmap(pixels, count, out);
}

bool cPictBase::GetBitmap(_typebuf<unsigned int>& out) const
{
    if (m_deep)
        return ConvertDeepPixels(m_deepPixels.data, m_deepPixels.count, out);
    if (!m_pixels.data || !AllocateZeroed(out, m_pixels.count))
        return false;
    std::ranges::copy(m_pixels.Span(), out.data);
    return true;
}

// Moves an 8-bit buffer out without copying, but converts a deep one. On failure the picture stays
// as it was.
bool cPictBase::TakeBitmap(_typebuf<unsigned int>& out)
{
    if (m_deep ? !GetBitmap(out) : !m_pixels.data)
        return false;
    if (!m_deep)
        out = std::move(m_pixels);
    ClearImage();
    return true;
}

bool cPictBase::MakeShallow()
{
    // Saved now, since TakeBitmap resets the size to 0 x 0.
    const sPictSize size = m_size;
    _typebuf<uint32_t> pixels;
    return TakeBitmap(pixels) && AdoptPixels(pixels, size.width, size.height);
}

void cPictBase::SetDivisor(double divisor)
{
    // A divisor of 0 selects the default.
    m_conversion.divisor = divisor == 0.0 ? sDeepConversion::kDefaultDivisor : divisor;
}

void cPictBase::SetOffset(int offset)
{
    m_conversion.offset = std::clamp(offset, 0, kChannelMax<uint64_t>);
}

// The record borrows the picture's buffer, so it must be set up again once that buffer is
// replaced. A null picture leaves it empty.
void InitScaleTarget(sPictScaleTarget& target, cPictBase* picture)
{
    target = {};
    if (picture) {
        target.pixels = picture->Pixels();
        target.width = picture->Width();
        target.height = picture->Height();
    }
}
