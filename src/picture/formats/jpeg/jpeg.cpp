#include "picture/formats/jpeg/jpeg.h"

#include "picture/fitted_loading.h"
#include "picture/raw/exif_decoder.h"
#include "system/io/buf_wrapper_io.h"

bool cPictJPEG::ParseFor(eMode mode, cFileIOTarget& stream)
{
    m_mode = mode;
    m_frameReached = false;
    // One left from an earlier stream would pass for this one's preview.
    RemoveProp(kPictPropThumbnail);
    return Parse(&stream);
}

bool cPictJPEG::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    ParseFor(kJPEGModeInfo, stream);
    info = {Frame().width, Frame().height, ImageProp(kPictPropThumbnail) != nullptr};
    return m_frameReached;
}

bool cPictJPEG::Decode(cFileIOTarget& stream)
{
    return ParseFor(kJPEGModeLoad, stream);
}

bool cPictJPEG::DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize)
{
    ParseFor(kJPEGModePreview, stream);
    const cPictPropImage* thumbnail = ImageProp(kPictPropThumbnail);
    if (!thumbnail || !thumbnail->picture)
        return false;
    thumbnail->picture->MoveImageTo(target);
    return target.Pixels() != nullptr;
}

bool cPictJPEG::OnExif(Bytes tiffData)
{
    cExifDecoder exif;
    exif.SetLoadThumbnail(m_mode != kJPEGModeInfo && LoadsThumbnails());
    cBufWrapperIO stream(tiffData);
    return exif.DecodeStream(*this, stream, 0);
}

// More pixels than a thumbnail of any other format may be made of. Each costs a few nanoseconds, and a block of them
// may be coded in two bits, so that 8 MB of data could claim two billion.
bool cPictJPEG::IsLarge() const
{
    return int64_t{Frame().width} * Frame().height > kMostPixelsToReduce;
}

// A box of an eighth of the picture's size or less shows no more of a block than the mean of its samples, which its
// first coefficient gives.
bool cPictJPEG::ShowsOnlyBlockMeans() const
{
    const sPictScaleTarget* target = ScaleTarget();
    if (!target || target->mode != kScaleModeFit || Frame().IsDeep() || Frame().coding == kJPEGCodingLossless)
        return false;
    return target->width * kJPEGBlockSide <= Frame().width && target->height * kJPEGBlockSide <= Frame().height;
}

bool cPictJPEG::OnFrame()
{
    m_frameReached = true;
    if (m_mode != kJPEGModeLoad)
        return m_mode == kJPEGModeNone;
    // Reducing a large picture from all its pixels would take too long.
    return !(HasScaleTarget() && IsLarge() && BlockUse() != kJPEGUsesBlockMeans);
}

// Only a load goes on past the frame header, so the size of a picture is known also where its blocks would cost more
// than its data may. A large picture is reduced from a pixel for each block, whose data pays for it; a smaller one
// from all its pixels, unless it has several scans whose coefficients would cost more than its data may.
eJPEGBlockUse cPictJPEG::BlockUse() const
{
    if (m_mode != kJPEGModeLoad)
        return m_mode == kJPEGModeNone ? kJPEGUsesCoefficients : kJPEGUsesNoBlocks;
    if (!ShowsOnlyBlockMeans())
        return kJPEGUsesCoefficients;
    return IsLarge() ? kJPEGUsesBlockMeans : kJPEGUsesCoefficientsOrMeans;
}

bool cPictJPEG::OnFirstScan()
{
    if (m_mode != kJPEGModeLoad)
        return true;
    m_byBlocks = ChosenBlockUse() == kJPEGUsesBlockMeans;
    m_rowTable.resize(Frame().MCUHeight());
    if (m_byBlocks)
        return BeginBlockMeans();
    return BeginImage(Frame().width, Frame().height, Frame().IsDeep());
}

bool cPictJPEG::BeginBlockMeans()
{
    const sJPEGFrame& frame = Frame();
    if (!BeginBlockMeansImage({frame.width, frame.height}, kJPEGBlockSide))
        return false;
    const size_t components = std::min(frame.components.size(), m_meanPlanes.size());
    for (size_t i = 0; i < m_meanPlanes.size(); ++i)
        m_meanPlanes[i].assign(i < components ? Width() * frame.maxV : 0, 0);
    return true;
}

int cPictJPEG::PictureRow(int streamRow) const
{
    return m_bottomUp || IsScaling() ? Height() - 1 - streamRow : streamRow;
}

bool cPictJPEG::OnRows(int column, int row, Blocks blocks)
{
    const sJPEGFrame& frame = Frame();
    const int left = column * frame.MCUWidth();
    const int top = row * frame.MCUHeight();
    const int width = std::min(frame.MCUWidth(), frame.width - left);
    const int height = std::min(frame.MCUHeight(), frame.height - top);
    if (m_mode != kJPEGModeLoad || frame.IsDeep() || width < 1 || height < 1)
        return false;
    if (m_byBlocks)
        return RenderBlockMeans(blocks, column, row);
    if (IsScaling())
        return RenderScaled(blocks, left, top, width, height);
    for (int y = 0; y < height; ++y)
        m_rowTable[y] = Row(PictureRow(top + y)).subspan(left, width);
    return RenderMCU(blocks, std::span(m_rowTable).first(height));
}

bool cPictJPEG::RenderScaled(Blocks blocks, int left, int top, int width, int height)
{
    if (!NeedsRect(left, left + Frame().MCUWidth() - 1, PictureRow(top + height - 1), PictureRow(top)))
        return true;
    std::array<uint32_t, kJPEGMaxSampling * kJPEGMaxSampling * kJPEGBlockArea> pixels;
    for (int y = 0; y < height; ++y)
        m_rowTable[y] = std::span(pixels).subspan(y * width, width);
    if (!RenderMCU(blocks, std::span(m_rowTable).first(height)))
        return false;
    if (PutBlock(left, PictureRow(top), PictureRow(top + height - 1), std::span(pixels).first(width * height), width))
        return true;
    for (int y = 0; y < height; ++y)
        WritePixels(PictureRow(top + y), m_rowTable[y], left);
    return true;
}

// The pixels of a row of MCUs are made once its last MCU has come.
bool cPictJPEG::RenderBlockMeans(Blocks blocks, int column, int row)
{
    const sJPEGFrame& frame = Frame();
    const size_t components = std::min(frame.components.size(), m_meanPlanes.size());
    const auto planes = std::span(m_meanPlanes).first(components);
    if (!TakeMCUMeans(blocks, planes, int64_t{column} * frame.maxH, Width()))
        return false;
    if (column + 1 < frame.mcuColumns)
        return true;
    std::array<std::span<const uint8_t>, kJPEGMaxScanComponents> lines;
    const int top = row * frame.maxV;
    for (int y = 0; y < std::min<int64_t>(frame.maxV, Height() - top); ++y) {
        for (size_t i = 0; i < components; ++i)
            lines[i] = std::span(planes[i]).subspan(y * Width(), Width());
        const int pictureRow = PictureRow(top + y);
        if (!ConvertRow(std::span(lines).first(components), OutputRow(pictureRow)))
            return false;
        CommitRow(pictureRow);
    }
    return true;
}

bool cPictJPEG::ConvertNarrowLine(JPEGLines<uint16_t> lines, std::span<uint32_t> out)
{
    std::array<std::span<const uint8_t>, kJPEGMaxScanComponents> narrow;
    for (size_t i = 0; i < lines.size(); ++i) {
        m_narrowLines[i].assign(lines[i].begin(), lines[i].end());
        narrow[i] = m_narrowLines[i];
    }
    return ConvertRow(std::span(narrow).first(lines.size()), out);
}

bool cPictJPEG::OnLine(JPEGLines<uint16_t> lines, int y, int width)
{
    const bool isWholeRow = Frame().maxV == 1 && lines.size() == Frame().components.size() &&
                            std::ranges::all_of(lines, [&](const auto& line) { return std::ssize(line) == width; });
    if (m_mode != kJPEGModeLoad || !isWholeRow)
        return false;
    const int row = PictureRow(y);
    if (IsScaling() && !NeedsRect(0, width - 1, row, row))
        return true;
    if (!(IsDeep() ? ConvertRow16(lines, OutputRow<uint64_t>(row)) : ConvertNarrowLine(lines, OutputRow(row))))
        return false;
    CommitRow(row);
    return true;
}
