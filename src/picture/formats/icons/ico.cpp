/*
 * Reads the images of a Windows icon or cursor file through the directory at its start. Each call
 * reads the header again, and the entry of the wanted frame gives the byte range of its image.
 * That range is opened as a window on the stream, from which cPictIconImage reads the size or the
 * pixels.
 */
#include "picture/formats/icons/ico.h"

#include "base/byte_reader.h"
#include "picture/formats/icons/icon_image.h"
#include "system/io/file_io_sub_range.h"

namespace {

class cDirectory
{
public:
    // If the header can't be read or its first word isn't 0, the count stays 0 and OpenImage
    // refuses every frame.
    explicit cDirectory(cFileIOTarget& stream) : m_stream(stream)
    {
        std::array<unsigned char, kHeaderSize> bytes;
        cByteReader in(bytes);
        if (stream.Seek(0) && stream.ReadExact(bytes.data(), bytes.size()) && in.U16() == 0) {
            m_type = in.U16();
            m_count = in.U16();
        }
    }

    int Count() const { return m_count; }
    bool HasKnownType() const { return m_type == kIcon || m_type == kCursor; }

    // The sizes that an entry states are not used: its image knows better.
    bool OpenImage(int frame, cFileIOSubRange& window) const
    {
        constexpr size_t kStatedSizesLength = 8;
        std::array<unsigned char, kEntrySize> bytes;
        // The entry of frame 2 starts at 6 + 2 * 16 = 38.
        if (frame < 0 || frame >= m_count || !m_stream.Seek(kHeaderSize + frame * kEntrySize) ||
            !m_stream.ReadExact(bytes.data(), bytes.size()))
            return false;
        cByteReader in = cByteReader(bytes).From(kStatedSizesLength);
        // The length comes before the offset in the entry. It is read in a statement of its own
        // because the order in which arguments are evaluated isn't fixed.
        const uint32_t length = in.U32();
        return window.SetRange(&m_stream, in.U32(), length);
    }

    bool ReadImageInfo(int frame, sPictInfo& info) const
    {
        cFileIOSubRange window;
        return OpenImage(frame, window) && cPictIconImage().ReadInfo(&window, &info);
    }

private:
    static constexpr size_t kHeaderSize = 6, kEntrySize = 16;
    static constexpr int kIcon = 1, kCursor = 2;

    // Not owned: the stream must outlive the directory, and its position moves with each read.
    cFileIOTarget& m_stream;
    int m_type = 0;
    int m_count = 0;
};

} // namespace

std::vector<sPictSize> cPictICO::FrameSizes(cFileIOTarget& stream)
{
    const cDirectory directory(stream);
    std::vector<sPictSize> sizes;
    for (int frame = 0; frame < directory.Count(); ++frame) {
        sPictInfo info;
        // One entry whose image can't be read empties the whole list.
        if (!directory.HasKnownType() || !directory.ReadImageInfo(frame, info))
            return {};
        sizes.push_back({info.width, info.height});
    }
    return sizes;
}

int cPictICO::CountFrames(cFileIOTarget& stream)
{
    return cDirectory(stream).Count();
}

bool cPictICO::DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info)
{
    return cDirectory(stream).ReadImageInfo(frame, info);
}

bool cPictICO::DecodeFrame(cFileIOTarget& stream, int frame)
{
    const cDirectory directory(stream);
    cFileIOSubRange window;
    cPictIconImage image;
    return directory.HasKnownType() && directory.OpenImage(frame, window) && DecodeThrough(image, window);
}

bool cPictICO::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame,
                                 bool allowFullDecode, uint32_t background)
{
    // The frame is decoded at full size into a separate picture and then fitted into the target,
    // so this fails when a full decode isn't allowed.
    cPictICO whole;
    return allowFullDecode && whole.LoadFrame(&stream, frame) && whole.MakeShallow() &&
           FitInto(whole, target, box.width, box.height, background);
}
