#include "picture/formats/dicom/dicom.h"

#include "picture/fitted_loading.h"
#include "picture/formats/dicom/native_pixels.h"
#include "picture/formats/jpeg/jpeg.h"
#include "picture/formats/jpeg2000/jpeg2000.h"

namespace {

enum class eCodec { Jpeg2000, Jpeg };

// Where compressed data is looked for, in this order: behind an offset table of so many entries.
constexpr struct {
    eCodec codec;
    uint32_t tableEntries;
    bool inLegacyFiles;
} kEncapsulations[] = {
    {eCodec::Jpeg2000, 1, true},
    {eCodec::Jpeg2000, 2, false},
    {eCodec::Jpeg, 0, false},
    {eCodec::Jpeg, 1, false},
};

// A photo of 6000 x 4000, which takes some 130 MB in pixels of 8 bits and twice that in deep ones.
constexpr uint64_t kLargestWholeThumbnailFrame = 32 << 20;

// The table and the first fragment are an item each.
constexpr uint32_t FirstFragmentOffset(uint32_t tableEntries)
{
    constexpr uint32_t itemHeaderSize = 8;
    return 2 * itemHeaderSize + tableEntries * sizeof(uint32_t);
}

} // namespace

void cPictDICOMBase::Reset()
{
    ClearImage();
    m_frames.clear();
}

void cPictDICOMBase::ParseFile(cFileIOTarget& stream)
{
    if (!m_frames.empty())
        return;
    ClearImage();
    cDICOMElementWalker walker(stream, m_syntax);
    if (!walker.Walk())
        return;
    // So that a lack of memory can't leave a part of the frames behind.
    m_frames.reserve(walker.Records().size());
    for (const sDICOMFrame& record : walker.Records())
        AddFrames(record);
    // Single images come first, so the icon of a multi-frame image is frame 0.
    std::ranges::stable_partition(m_frames, [](const sFrameRun& run) { return run.count == 1; });
}

void cPictDICOMBase::AddFrames(sDICOMFrame record)
{
    if (record.columns == 0 || record.rows == 0 || record.length == 0)
        return;
    if (IsLegacy()) {
        record.samplesPerPixel = std::max(record.samplesPerPixel, 1u);
        m_frames.push_back({record});
    } else if (const uint64_t frameSize = record.NativeSize(); frameSize != 0) {
        const uint32_t count =
            !record.undefinedLength && record.length % frameSize == 0 ? record.length / frameSize : 1;
        record.length /= count;
        m_frames.push_back({record, count});
    }
}

std::optional<sDICOMFrame> cPictDICOMBase::FindFrame(cFileIOTarget& stream, int index)
{
    ParseFile(stream);
    if (index < 0)
        return std::nullopt;
    uint32_t left = index;
    for (auto [frame, count] : m_frames) {
        if (left < count) {
            frame.position += left * frame.length;
            return frame;
        }
        left -= count;
    }
    return std::nullopt;
}

int cPictDICOMBase::CountFrames(cFileIOTarget& stream)
{
    ParseFile(stream);
    int64_t total = 0;
    for (const sFrameRun& run : m_frames)
        total += run.count;
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

bool cPictDICOMBase::DecodeFrameInfo(cFileIOTarget& stream, int index, sPictInfo& info)
{
    const auto frame = FindFrame(stream, index);
    if (frame)
        info = {frame->columns, frame->rows};
    return frame.has_value();
}

bool cPictDICOMBase::DecodeFrame(cFileIOTarget& stream, int index)
{
    const auto frame = FindFrame(stream, index);
    if (!frame)
        return false;
    SetImageSize(frame->columns, frame->rows);
    if (frame->bitsStored == 0 || frame->bitsStored > frame->bitsAllocated ||
        (frame->bitsAllocated != 8 && frame->bitsAllocated != 16))
        return false;
    if (!IsNative(*frame))
        return DecodeEncapsulated(stream, *frame);
    return frame->bitsAllocated == 8 ? DecodeNative<uint32_t>(stream, *frame) : DecodeNative<uint64_t>(stream, *frame);
}

bool cPictDICOMBase::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int index, bool,
                                       uint32_t background)
{
    const auto frame = FindFrame(stream, index);
    return frame && box.width >= 0 && box.height >= 0 &&
           LoadFrameIntoBox(*this, stream, index, {frame->columns, frame->rows}, target, box, background);
}

// Without the transfer syntax, the length is all that tells.
bool cPictDICOMBase::IsNative(const sDICOMFrame& frame) const
{
    const uint64_t size = frame.NativeSize();
    return !frame.undefinedLength && (frame.length == size || (IsLegacy() && frame.length == 2 * size));
}

template <typename Pixel>
bool cPictDICOMBase::DecodeNative(cFileIOTarget& stream, const sDICOMFrame& frame)
{
    const auto pixels = std::make_unique<cDICOMNativePixels>(stream, frame);
    if (!pixels->Start(IsLegacy()) || !BeginImage(frame.columns, frame.rows, std::is_same_v<Pixel, uint64_t>))
        return false;
    for (int64_t y = Height() - 1; y >= 0; --y) {
        if (!pixels->ReadRow(OutputRow<Pixel>(y)))
            return false;
        CommitRow(y);
    }
    return true;
}

bool cPictDICOMBase::DecodeEncapsulated(cFileIOTarget& stream, const sDICOMFrame& frame)
{
    for (const auto& place : kEncapsulations) {
        const uint32_t offset = FirstFragmentOffset(place.tableEntries);
        if (offset >= frame.length || (IsLegacy() && !place.inLegacyFiles))
            continue;
        cFileIOSubRange window(&stream, frame.position + offset, frame.length - offset);
        sPictInfo inner;
        if (place.codec == eCodec::Jpeg2000 && cPictJ2K::Probe(&window, &inner))
            return HasTheFramesSize(inner, frame) && DecodeJpeg2000(window);
        if (place.codec == eCodec::Jpeg && cPictJPEG::Probe(&window, &inner))
            return HasTheFramesSize(inner, frame) && window.Seek(0) && DecodeJpeg(window, frame);
    }
    return false;
}

// Every bound on a frame is taken from its rows and columns, so a compressed picture inside it of another size is
// refused, not decoded at its own.
bool cPictDICOMBase::HasTheFramesSize(const sPictInfo& inner, const sDICOMFrame& frame)
{
    return inner.width == frame.columns && inner.height == frame.rows;
}

bool cPictDICOMBase::DecodeJpeg2000(cFileIOTarget& window)
{
    cPictJ2K inner;
    return DecodeThrough(inner, window);
}

// A colour image is shown as it is. A grey one is stretched to its range, which is known only from the whole image, so
// even a thumbnail starts at full size, up to a bound. Beyond it, an image of 8 bits is decoded as far reduced as the
// scale target allows, and its thumbnail is stretched to the range that it shows; one of more bits is refused.
bool cPictDICOMBase::DecodeJpeg(cFileIOTarget& window, const sDICOMFrame& frame)
{
    cPictJPEG inner;
    inner.SetLoadThumbnails(false);
    if (frame.samplesPerPixel > 1)
        return DecodeThrough(inner, window);
    const std::optional<sPictSize> reduced = ReducedSize();
    if (!reduced || uint64_t(frame.columns) * frame.rows <= kLargestWholeThumbnailFrame)
        return inner.Load(&window) && NormalizeFrom(inner);
    if (frame.bitsAllocated != 8)
        return false;
    cPictDummy thumbnail;
    return LoadFrameAtSize(inner, window, 0, thumbnail, *reduced, 0) && NormalizeFrom(thumbnail);
}

// The size that the scale target shows the whole image at, when it is smaller than the image.
std::optional<sPictSize> cPictDICOMBase::ReducedSize() const
{
    const sPictScaleTarget* const target = ScaleTarget();
    if (!target || target->mode != kScaleModeFit || !target->IsUsable())
        return std::nullopt;
    const sPictSize image{Width(), Height()}, box{target->width, target->height};
    return image.FitsIn(box) ? std::nullopt : std::optional(FittedInTarget(image, *target));
}
