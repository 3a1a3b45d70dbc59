#include "picture/formats/jbig2/generic_region.h"

#include <vector>

namespace {

// Neighbouring pixels of a row above, which take neighbouring bits of the context, the rightmost the lowest.
struct sRun {
    int right; // relative to the pixel being decoded
    int length;
};

struct sAdaptivePixel {
    sJBIG2Offset offset;
    int bit;
};

// With the adaptive pixels in their nominal places a context is, from its lowest bit up: the pixels just decoded, a run
// of the row above and a run of the row above that.
struct sTemplate {
    int decodedPixels;
    sRun above;
    sRun twoAbove;
    unsigned typicalRowContext;
    size_t adaptiveCount;
    std::array<sAdaptivePixel, 4> nominal;

    constexpr int Bits() const { return decodedPixels + above.length + twoAbove.length; }
};

constexpr sTemplate kTemplates[] = {
    {4, {3, 7}, {2, 5}, 0x9B25, 4, {{{{3, -1}, 4}, {{-3, -1}, 10}, {{2, -2}, 11}, {{-2, -2}, 15}}}},
    {3, {3, 6}, {2, 4}, 0x0795, 1, {{{{3, -1}, 3}}}},
    {2, {2, 5}, {1, 3}, 0x00E5, 1, {{{{2, -1}, 2}}}},
    {4, {2, 6}, {0, 0}, 0x0195, 1, {{{{2, -1}, 4}}}},
};

constexpr unsigned LowBits(int count)
{
    return (1u << count) - 1;
}

// Slides along a row above, and holds at least eight pixels on each side of the current column.
class cRowWindow
{
public:
    // Rows above the first are white.
    cRowWindow(const cBilevelBitmap& bitmap, int y) : m_row(y >= 0 ? bitmap.Row(y) : std::span<const uint8_t>())
    {
        m_bits = Byte(0) << 8;
    }

    // Comes before the first pixel of each byte.
    void StartByte(size_t index) { m_bits |= Byte(index + 1); }
    unsigned Pixels(sRun run) const { return m_bits >> (kCurrentBit - run.right) & LowBits(run.length); }
    // After StartByte: whether all pixels that this byte's contexts take from the row are white.
    bool IsWhiteNearby() const { return Pixels({7 + kReach, 8 + 2 * kReach}) == 0; }
    void Advance(int pixels) { m_bits <<= pixels; }

private:
    static constexpr int kCurrentBit = 15;
    static constexpr int kReach = 3; // of the widest template, to either side

    unsigned Byte(size_t index) const { return index < m_row.size() ? m_row[index] : 0; }

    std::span<const uint8_t> m_row;
    uint32_t m_bits;
};

struct sJBIG2GenericRegion {
    sMQDecoder decoder;
    cBilevelBitmap& bitmap;
    std::vector<uint8_t> contexts;
    std::vector<sAdaptivePixel> movedPixels; // those that are not in their nominal places

    unsigned WithMovedPixels(unsigned context, int64_t x, int y) const
    {
        for (const auto& [offset, bit] : movedPixels)
            context = (context & ~(1u << bit)) | bitmap.Pixel(x + offset.x, int64_t{y} + offset.y) << bit;
        return context;
    }
};

template <int templateNumber, bool hasMovedPixels>
void DecodeRow(sJBIG2GenericRegion& region, int y)
{
    constexpr sTemplate layout = kTemplates[templateNumber];
    // Local copies, which the stores of bytes can't be taken to change.
    sMQDecoder decoder = region.decoder;
    uint8_t* const contexts = region.contexts.data();
    const auto row = region.bitmap.Row(y);
    const int width = region.bitmap.Width();

    cRowWindow above(region.bitmap, y - 1), twoAbove(region.bitmap, y - 2);
    unsigned decoded = 0;
    for (size_t byte = 0; byte < row.size(); ++byte) {
        above.StartByte(byte);
        twoAbove.StartByte(byte);
        const int count = std::min<int>(width - byte * 8, 8);
        // Most of a page is white on white, which is context 0.
        if (!hasMovedPixels && (decoded & LowBits(layout.decodedPixels)) == 0 && above.IsWhiteNearby() &&
            twoAbove.IsWhiteNearby() && MQSkipZeros(decoder, contexts[0], count)) {
            above.Advance(count);
            twoAbove.Advance(count);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            unsigned context = twoAbove.Pixels(layout.twoAbove) << layout.above.length | above.Pixels(layout.above);
            context = context << layout.decodedPixels | (decoded & LowBits(layout.decodedPixels));
            if constexpr (hasMovedPixels) {
                // A moved pixel may lie in the byte being decoded.
                row[byte] = decoded << (8 - i);
                context = region.WithMovedPixels(context, byte * 8 + i, y);
            }
            decoded = decoded << 1 | MQDecode(decoder, contexts[context]);
            above.Advance(1);
            twoAbove.Advance(1);
        }
        row[byte] = decoded << (8 - count);
    }
    region.decoder = decoder;
}

constexpr void (*kRowDecoders[][2])(sJBIG2GenericRegion&, int) = {
    {DecodeRow<0, false>, DecodeRow<0, true>},
    {DecodeRow<1, false>, DecodeRow<1, true>},
    {DecodeRow<2, false>, DecodeRow<2, true>},
    {DecodeRow<3, false>, DecodeRow<3, true>},
};

std::vector<sAdaptivePixel> MovedPixels(const sJBIG2RegionHeader& header)
{
    const sTemplate& layout = kTemplates[header.templateNumber];
    std::vector<sAdaptivePixel> moved;
    for (size_t i = 0; i < layout.adaptiveCount; ++i)
        if (header.adaptivePixels[i] != layout.nominal[i].offset)
            moved.push_back({header.adaptivePixels[i], layout.nominal[i].bit});
    return moved;
}

} // namespace

std::optional<sJBIG2RegionHeader> ReadRegionHeader(cStreamReader& in)
{
    constexpr uint8_t kMmrFlag = 0x01, kTemplateMask = 0x06, kTypicalPredictionFlag = 0x08;
    if (in.Remaining() < sJBIG2RegionHeader::kSize)
        return std::nullopt;
    sJBIG2RegionHeader header;
    for (uint32_t* field : {&header.width, &header.height, &header.x, &header.y})
        *field = in.U32BE();
    in.Skip(1); // the combination operator
    const uint8_t flags = in.U8();
    header.isMmr = flags & kMmrFlag;
    header.templateNumber = (flags & kTemplateMask) >> 1;
    header.hasTypicalPrediction = flags & kTypicalPredictionFlag;
    for (size_t i = 0; i < kTemplates[header.templateNumber].adaptiveCount; ++i)
        header.adaptivePixels[i] = {static_cast<int8_t>(in.U8()), static_cast<int8_t>(in.U8())};
    return in.Failed() ? std::nullopt : std::optional(header);
}

bool DecodeGenericRegion(sMQDecoder decoder, const sJBIG2RegionHeader& header, cBilevelBitmap& bitmap)
{
    if (!bitmap.Allocate(header.width, header.height) || header.isMmr)
        return false;
    const sTemplate& layout = kTemplates[header.templateNumber];
    sJBIG2GenericRegion region{decoder, bitmap, std::vector<uint8_t>(1 << layout.Bits()), MovedPixels(header)};
    const auto decodeRow = kRowDecoders[header.templateNumber][!region.movedPixels.empty()];
    bool repeatsRowAbove = false;
    for (int y = 0; y < bitmap.Height() && !region.decoder.failed; ++y) {
        if (header.hasTypicalPrediction && MQDecode(region.decoder, region.contexts[layout.typicalRowContext]))
            repeatsRowAbove = !repeatsRowAbove;
        if (!repeatsRowAbove)
            decodeRow(region, y);
        else if (y > 0)
            std::ranges::copy(bitmap.Row(y - 1), bitmap.Row(y).begin());
    }
    return !region.decoder.failed;
}
