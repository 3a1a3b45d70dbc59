// The decoding operations of cPictBase, and the ways in which a decoder delivers its pixels.
#include "picture/picture_base.h"

#include "picture/checked_allocation.h"
#include "picture/fitted_loading.h"
#include "system/io/file_io_target.h"

#include <new>

namespace {

// Runs a decoder's operation; a missing stream and a lack of memory give false, or 0.
template <typename Operation>
auto Attempt(cFileIOTarget* stream, Operation&& operation) -> decltype(operation())
{
    try {
        return stream ? operation() : false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool cPictBase::ReadInfo(cFileIOTarget* stream, sPictInfo* info)
{
    // Decoding goes into a local, so the caller's info keeps its old content when DecodeInfo
    // fails. With a null info the call only tells whether the stream can be read.
    sPictInfo found;
    if (!Attempt(stream, [&] { return DecodeInfo(*stream, found); }))
        return false;
    if (info)
        *info = found;
    return true;
}

// The target gets what was decoded even after a failure, and is never kept: it may not outlive the call.
bool cPictBase::FinishLoad(bool loaded)
{
    // The loads pass their decoding result as the argument, so the output ends after the last row
    // has been written, whether or not the decoding succeeded.
    m_output.End();
    m_scratchRow = {};
    return loaded;
}

bool cPictBase::Load(cFileIOTarget* stream)
{
    return FinishLoad(Attempt(stream, [&] { return Decode(*stream); }));
}

int cPictBase::FrameCount(cFileIOTarget* stream)
{
    return Attempt(stream, [&] { return CountFrames(*stream); });
}

bool cPictBase::ReadFrameInfo(cFileIOTarget* stream, int frame, uint32_t* width, uint32_t* height)
{
    sPictInfo info;
    if (!Attempt(stream, [&] { return DecodeFrameInfo(*stream, frame, info); }))
        return false;
    if (width)
        *width = static_cast<uint32_t>(info.width);
    if (height)
        *height = static_cast<uint32_t>(info.height);
    return true;
}

bool cPictBase::LoadFrame(cFileIOTarget* stream, int frame)
{
    return FinishLoad(Attempt(stream, [&] { return DecodeFrame(*stream, frame); }));
}

bool cPictBase::LoadFrameScaled(cFileIOTarget* stream, cPictBase& target, int64_t boxWidth, int64_t boxHeight,
                                int frame, bool allowFullDecode, uint32_t background)
{
    return FinishLoad(Attempt(stream, [&] {
        return DecodeFrameScaled(*stream, target, {boxWidth, boxHeight}, frame, allowFullDecode, background);
    }));
}

bool cPictBase::LoadPreview(cFileIOTarget* stream, cPictBase& target, int64_t* width, int64_t* height)
{
    // The caller's values are read as the wanted size, with INT32_MAX in place of a null pointer.
    // They are not written back here.
    const sPictSize wanted{width ? *width : INT32_MAX, height ? *height : INT32_MAX};
    return Attempt(stream, [&] { return DecodePreview(*stream, target, wanted); });
}

int64_t cPictBase::PixelsMadeToReduce(cFileIOTarget&, int, sPictSize size, sPictSize)
{
    return CheckedPixelCount(size.width, size.height);
}

// These defaults describe a format with one picture in a stream: a single frame, numbered 0, for
// which the frame operations below use the plain DecodeInfo and Decode.
int cPictBase::CountFrames(cFileIOTarget&)
{
    return 1;
}

bool cPictBase::DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info)
{
    return frame == 0 && DecodeInfo(stream, info);
}

bool cPictBase::DecodeFrame(cFileIOTarget& stream, int frame)
{
    return frame == 0 && Decode(stream);
}

bool cPictBase::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame,
                                  bool allowFullDecode, uint32_t background)
{
    sPictInfo info;
    // DecodeInfo moves the stream, so it is rewound both before the info is read and before the
    // scaled decoding starts over.
    return frame == 0 && stream.Seek(0) && DecodeInfo(stream, info) && stream.Seek(0) &&
           DecodeScaled(this, info, &stream, target, box.width, box.height, allowFullDecode, background) == kPictLoaded;
}

bool cPictBase::DecodePreview(cFileIOTarget&, cPictBase&, sPictSize)
{
    return false;
}

bool cPictBase::ScaleTargetReady()
{
    // An empty picture size detaches the target just as an unusable target does, so the size has
    // to be set before this is asked.
    if (HasScaleTarget() && ScaleTarget()->IsUsable() && !m_size.IsEmpty())
        return true;
    m_output.Detach();
    return false;
}

bool cPictBase::PutChannel(int64_t x, int64_t y, uint32_t value, int channel)
{
    return m_output.PutChannel(x, y, static_cast<uint8_t>(value), channel);
}

bool cPictBase::PutDeepChannel(int64_t x, int64_t y, uint32_t value, int channel)
{
    // The conversion comes first: with the default divisor of 256 and no offset, 51200 becomes
    // 200.
    return PutChannel(x, y, m_conversion.Channel(static_cast<uint16_t>(value)), channel);
}

bool cPictBase::DecodeThrough(cPictBase& inner, cFileIOTarget& stream)
{
    // An inner decoder that can reduce while decoding writes to the same target. Any other loads
    // its whole image, which is reduced afterwards.
    if (inner.CanScaleWhileDecoding())
        inner.SetScaleTarget(ScaleTarget());
    if (!stream.Seek(0) || !inner.Load(&stream))
        return false;
    if (!HasScaleTarget()) {
        inner.MoveImageTo(*this);
        return true;
    }
    // An image left from an earlier load would pass for one that could not be reduced.
    SetImageSize(inner.Width(), inner.Height());
    // No buffer of either form means that the inner decoder has already sent its rows to the
    // target.
    return (!inner.Pixels() && !inner.DeepPixels()) || inner.ResampleInto(ScaleTarget());
}

bool cPictBase::BeginImage(int64_t width, int64_t height, bool deep)
{
    // The size is set first because AllocateImage takes its dimensions from Width() and Height().
    SetImageSize(width, height, deep);
    return AllocateImage(BeginScaledOutput());
}

bool cPictBase::BeginBlockMeansImage(sPictSize picture, int side)
{
    // Rounding up keeps the partial block at the edge: a width of 1001 with a side of 8 gives
    // (1001 + 7) / 8 = 126, where 125 blocks would leave out the last column.
    SetImageSize((picture.width + side - 1) / side, (picture.height + side - 1) / side);
    return AllocateImage(m_output.BeginBlockMeans(picture, side));
}

// A row to be written at a time into the scale target, or else the whole image.
bool cPictBase::AllocateImage(bool isScaling)
{
    if (isScaling)
        return m_deep ? AllocateZeroed(m_scratchRow.second, Width()) : AllocateZeroed(m_scratchRow.first, Width());
    return m_deep ? AllocDeepPixels(Width(), Height()) : AllocPixels(Width(), Height());
}

void cPictBase::CommitRow(int64_t y)
{
    // Without scaling the row already lies in the image itself, so nothing is left to send.
    if (!IsScaling())
        return;
    if (m_deep)
        WritePixels(y, m_scratchRow.second.Span());
    else
        WritePixels(y, m_scratchRow.first.Span());
}

template <typename Pixel>
void cPictBase::WriteSpread(int64_t y, std::span<const Pixel> pixels, int64_t firstX, int step)
{
    if constexpr (std::is_same_v<Pixel, uint32_t>) {
        if (IsScaling() && step > 0 && firstX >= 0) {
            // Counts the pixels that land before the right edge, rounded up: with a width of 10,
            // firstX 1 and a step of 4, (10 - 1 + 3) / 4 = 3 pixels go to columns 1, 5 and 9.
            const int64_t inside = firstX < Width() ? (Width() - firstX + step - 1) / step : 0;
            m_output.PutRow(y, pixels.first(std::min<size_t>(pixels.size(), inside)), firstX, step);
            return;
        }
    }
    int64_t x = firstX;
    // Pixels past the right edge are dropped; in the image buffer their index would fall into the
    // next row.
    for (size_t i = 0; i < pixels.size() && x < Width(); ++i, x += step) {
        if (!IsScaling())
            Buffer<Pixel>()[y * Width() + x] = pixels[i];
        else if constexpr (std::is_same_v<Pixel, uint64_t>)
            PutDeepPixel(x, y, pixels[i]);
        else
            PutPixel(x, y, pixels[i]);
    }
}

void cPictBase::WritePixels(int64_t y, std::span<const uint32_t> pixels, int64_t firstX, int step)
{
    WriteSpread(y, pixels, firstX, step);
}

void cPictBase::WritePixels(int64_t y, std::span<const uint64_t> pixels, int64_t firstX, int step)
{
    WriteSpread(y, pixels, firstX, step);
}
