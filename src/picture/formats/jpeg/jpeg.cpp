#include "picture/formats/jpeg/jpeg.h"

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

bool cPictJPEG::OnFrame()
{
    m_frameReached = true;
    if (m_mode != kJPEGModeLoad)
        return m_mode == kJPEGModeNone;
    m_rowTable.resize(Frame().MCUHeight());
    return BeginImage(Frame().width, Frame().height, Frame().IsDeep());
}

int cPictJPEG::PictureRow(int streamRow) const
{
    return m_bottomUp || IsScaling() ? Frame().height - 1 - streamRow : streamRow;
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
