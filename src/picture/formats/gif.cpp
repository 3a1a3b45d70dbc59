#include "picture/formats/gif.h"

#include "picture/checked_allocation.h"
#include "picture/fitted_loading.h"
#include "picture/formats/colour_table.h"
#include "system/compression/lzw_decompress.h"

#include <climits>

namespace {

enum eIntroducer { kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B };

constexpr uint8_t kColourTableFlag = 0x80;
constexpr uint8_t kInterlaceFlag = 0x40;
constexpr uint8_t kTableSizeMask = 0x07;
constexpr uint8_t kLargestMinimumCodeSize = 8;
constexpr uint32_t kTransparentWhite = GreyPixel(255, 0);
// A frame may reach past the screen, as some encoders write it, but no further than this many pixels that the screen
// does not show: what it claims beyond them is never decoded.
constexpr int64_t kMostHiddenPixels = 16 << 20;

struct sPass {
    int firstRow;
    int step;
};
constexpr sPass kSinglePass[] = {{0, 1}};
constexpr sPass kInterlacedPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The size and flags with which both the logical screen and an image are described; an image has its place on the
// screen too.
struct sDescriptor {
    sPictSize size;
    uint8_t flags = 0;
    int64_t left = 0, top = 0;

    size_t ColourCount() const { return flags & kColourTableFlag ? 2 << (flags & kTableSizeMask) : 0; }
};

// Walks the blocks of a file.
class cGifFile
{
public:
    explicit cGifFile(cFileIOTarget& stream) : m_in(stream) {}

    bool ReadHeader();
    const sDescriptor& Screen() const { return m_screen; }
    bool StartsWithContent() { return m_in.Peek() == kExtension || m_in.Peek() == kImage; }

    // Walks from the start of the file to just behind the frame's descriptor.
    bool FindFrame(int frame);
    // After a FindFrame that gave false: how many frames there are, or -1 when the walk failed.
    int FrameCount() const { return m_atTrailer ? m_framesPassed : -1; }
    const sDescriptor& Image() const { return m_image; }

    // These follow a successful FindFrame, in this order. Indexes beyond `count` are not decoded.
    bool ReadColours(std::span<uint32_t> colours);
    bool ReadIndexes(_typebuf<unsigned char>& indexes, int64_t count);

private:
    sDescriptor ReadDescriptor() { return {{m_in.U16(), m_in.U16()}, m_in.U8()}; }
    bool ReadImageDescriptor();
    bool SkipImage();
    bool ReadExtension();
    // Gives the number of data bytes.
    uint64_t SkipSubBlocks();

    cStreamReader m_in;
    sDescriptor m_screen;
    sDescriptor m_image;
    std::vector<uint32_t> m_palette;
    std::optional<uint8_t> m_transparentIndex;
    int m_framesPassed = 0;
    bool m_atTrailer = false;
};

bool cGifFile::ReadHeader()
{
    constexpr int kBackgroundAndAspectSize = 2;
    std::array<unsigned char, 6> signature;
    const auto isSignature = [&](std::string_view text) { return std::ranges::equal(signature, text); };
    if (!m_in.Seek(0) || !m_in.Read(signature) || !(isSignature("GIF87a") || isSignature("GIF89a")))
        return false;
    m_screen = ReadDescriptor();
    m_in.Skip(kBackgroundAndAspectSize);
    m_palette = ReadColourTable(m_in, m_screen.ColourCount());
    return !m_in.Failed() && !m_screen.size.IsEmpty();
}

bool cGifFile::FindFrame(int frame)
{
    for (bool walking = ReadHeader(); walking;) {
        const uint8_t introducer = m_in.U8();
        if (introducer == kImage && m_framesPassed == frame)
            return ReadImageDescriptor();
        m_atTrailer = introducer == kTrailer;
        walking = introducer == kImage ? SkipImage() : introducer == kExtension && ReadExtension();
    }
    return false;
}

bool cGifFile::ReadImageDescriptor()
{
    const int64_t left = m_in.U16(), top = m_in.U16();
    m_image = ReadDescriptor();
    m_image.left = left, m_image.top = top;
    return !m_in.Failed() && !m_image.size.IsEmpty();
}

bool cGifFile::SkipImage()
{
    constexpr int kColourSize = 3, kCodeSizeSize = 1;
    ++m_framesPassed;
    // A graphic control extension holds for one image only.
    m_transparentIndex.reset();
    return ReadImageDescriptor() && m_in.Skip(m_image.ColourCount() * kColourSize + kCodeSizeSize) &&
           SkipSubBlocks() > 0 && !m_in.Failed();
}

bool cGifFile::ReadExtension()
{
    constexpr uint8_t kGraphicControlLabel = 0xF9, kGraphicControlSize = 4, kTransparencyFlag = 0x01;
    if (m_in.U8() == kGraphicControlLabel && m_in.Peek() == kGraphicControlSize) {
        m_in.Skip(1); // the size
        const bool hasTransparency = m_in.U8() & kTransparencyFlag;
        m_in.Skip(2); // the delay
        const uint8_t index = m_in.U8();
        m_transparentIndex = hasTransparency ? std::optional(index) : std::nullopt;
        m_in.Skip(1); // the terminator
    } else {
        SkipSubBlocks();
    }
    return !m_in.Failed();
}

uint64_t cGifFile::SkipSubBlocks()
{
    uint64_t total = 0;
    for (uint8_t size; (size = m_in.U8()) != 0 && m_in.Skip(size);)
        total += size;
    return total;
}

bool cGifFile::ReadColours(std::span<uint32_t> colours)
{
    if (m_image.ColourCount() > 0)
        m_palette = ReadColourTable(m_in, m_image.ColourCount());
    std::fill(std::ranges::copy(m_palette, colours.begin()).out, colours.end(), kTransparentWhite);
    if (m_transparentIndex)
        colours[*m_transparentIndex] = kTransparentWhite;
    return !m_in.Failed() && !m_palette.empty();
}

bool cGifFile::ReadIndexes(_typebuf<unsigned char>& indexes, int64_t count)
{
    const uint8_t minimumCodeSize = m_in.U8();
    // Indexes have 8 bits at most; a larger size gives codes that no table of this file means.
    if (minimumCodeSize > kLargestMinimumCodeSize)
        return false;
    const uint64_t start = m_in.Position();
    const uint64_t length = SkipSubBlocks();
    _typebuf<unsigned char> codes;
    if (m_in.Failed() || count <= 0 || !AllocateZeroed(codes, length) || !m_in.Seek(start))
        return false;
    for (auto rest = codes.Span(); !rest.empty();) {
        const size_t size = m_in.U8();
        if (size == 0 || size > rest.size() || !m_in.Read(rest.first(size)))
            return false;
        rest = rest.subspan(size);
    }
    cLZWDecompress lzw(false, minimumCodeSize + 1, false);
    lzw.SetOutputLimit(count);
    // What comes before any damage is shown.
    lzw.Decompress(codes, indexes);
    return true;
}

std::span<const sPass> PassesOf(bool interlaced)
{
    return interlaced ? std::span<const sPass>(kInterlacedPasses) : kSinglePass;
}

// How many of the frame's indexes are decoded before the last row that falls on the screen.
int64_t IndexesShown(const sDescriptor& image, sPictSize screen)
{
    const int64_t rowsOnScreen = std::clamp<int64_t>(screen.height - image.top, 0, image.size.height);
    int64_t rows = 0, rowsBeforePass = 0;
    for (const sPass& pass : PassesOf(image.flags & kInterlaceFlag)) {
        const int64_t rowsOfPass =
            std::max<int64_t>(0, (image.size.height - pass.firstRow + pass.step - 1) / pass.step);
        const int64_t shownOfPass = std::max<int64_t>(0, (rowsOnScreen - pass.firstRow + pass.step - 1) / pass.step);
        if (shownOfPass > 0)
            rows = rowsBeforePass + shownOfPass;
        rowsBeforePass += rowsOfPass;
    }
    return image.left < screen.width ? CheckedPixelCount(image.size.width, rows) : 0;
}

} // namespace

bool cPictGIF::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cGifFile file(stream);
    if (!file.ReadHeader() || !file.StartsWithContent())
        return false;
    info = {file.Screen().size.width, file.Screen().size.height};
    return true;
}

int cPictGIF::CountFrames(cFileIOTarget& stream)
{
    cGifFile file(stream);
    file.FindFrame(INT_MAX);
    return file.FrameCount();
}

bool cPictGIF::DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info)
{
    cGifFile file(stream);
    if (!file.FindFrame(frame))
        return false;
    info = {file.Screen().size.width, file.Screen().size.height};
    return true;
}

bool cPictGIF::DecodeFrame(cFileIOTarget& stream, int frame)
{
    cGifFile file(stream);
    Colours colours;
    _typebuf<unsigned char> indexes;
    if (!file.FindFrame(frame) || !file.ReadColours(colours))
        return false;
    const sPictSize screen = file.Screen().size;
    const int64_t shown = IndexesShown(file.Image(), screen);
    const int64_t hidden = shown - std::min(shown, CheckedPixelCount(screen.width, screen.height));
    if (hidden > kMostHiddenPixels || !BeginImage(screen.width, screen.height))
        return false;
    // A frame that the screen does not show at all leaves it transparent.
    const sDescriptor& image = file.Image();
    if (shown > 0 && !file.ReadIndexes(indexes, shown))
        return false;
    PutRows(indexes.Span(), colours, {image.size, image.left, image.top, bool(image.flags & kInterlaceFlag)});
    return true;
}

bool cPictGIF::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool, uint32_t)
{
    sPictInfo info;
    return DecodeFrameInfo(stream, frame, info) &&
           LoadFrameAtSize(*this, stream, frame, target, sPictSize{info.width, info.height}.FittedIn(box), 0);
}

// The screen's rows that the frame does not cover, then the frame's rows in the order of its passes, each at its
// place on the screen; what falls outside the screen is left out.
void cPictGIF::PutRows(std::span<const unsigned char> indexes, const Colours& colours, const sFramePlace& place)
{
    for (int64_t row = 0; row < Height(); ++row)
        if (row < place.top || row - place.top >= place.size.height)
            PutRow({}, colours, {}, Height() - 1 - row);
    for (const sPass& pass : PassesOf(place.interlaced))
        for (int64_t row = pass.firstRow; row < place.size.height && !indexes.empty(); row += pass.step) {
            const size_t count = std::min<size_t>(indexes.size(), place.size.width);
            if (const int64_t y = place.top + row; y < Height())
                PutRow(indexes.first(count), colours, place, Height() - 1 - y);
            indexes = indexes.subspan(count);
        }
}

// Outside the frame the screen is transparent white, as a transparent index is; within it, pixels for which the data
// is short are transparent black.
void cPictGIF::PutRow(std::span<const unsigned char> indexes, const Colours& colours, const sFramePlace& place,
                      int64_t y)
{
    const auto pixels = OutputRow(y);
    const int64_t left = std::min(place.left, Width()), right = std::min(place.left + place.size.width, Width());
    const auto shown = indexes.first(std::min<size_t>(indexes.size(), right - left));
    std::fill(pixels.begin(), pixels.begin() + left, kTransparentWhite);
    const auto end =
        std::ranges::transform(shown, pixels.begin() + left, [&](uint8_t index) { return colours[index]; }).out;
    std::fill(end, pixels.begin() + right, 0);
    std::fill(pixels.begin() + right, pixels.end(), kTransparentWhite);
    CommitRow(y);
}
