// How cJPEGParser makes pixels of decoded blocks and lines.
#include "picture/formats/jpeg/jpeg_parser.h"

namespace {

// Sets the size of RenderMCU's arrays; components past the fourth are not rendered.
constexpr size_t kMaxColourComponents = 4;

// Repeats each of the row's first `count` samples.
void Widen(JPEGSampleRow& row, int count, int factor)
{
    // The row is widened in place, so the source has to be a copy: writing sample 0 twice already
    // overwrites sample 1.
    const JPEGSampleRow narrow = row;
    if (factor == 2) {
        // The usual factor, as a loop of a fixed length that the compiler can vectorise.
        for (size_t x = 0; x < row.size() / 2; ++x)
            row[2 * x] = row[2 * x + 1] = narrow[x];
        return;
    }
    // With a factor of 4, sample 1 fills positions 4 to 7. The row must have room for count *
    // factor samples.
    for (int x = 0; x < count; ++x)
        std::fill_n(&row[x * factor], factor, narrow[x]);
}

// One component's samples in an MCU, enlarged to the MCU's size by replication.
class cComponentSamples
{
public:
    bool Reconstruct(const sJPEGFrame& frame, const sJPEGComponent& component, std::span<const JPEGBlock> mcu)
    {
        // Replication needs whole factors: a component with h = 2 in a frame with maxH = 3 is
        // refused.
        if (frame.maxH % component.h != 0 || frame.maxV % component.v != 0)
            return false;
        int block = component.firstBlock;
        for (int y = 0; y < component.v; ++y)
            for (int x = 0; x < component.h; ++x)
                InverseDCT8x8(mcu[block++], component.multipliers, m_rows, y * kJPEGBlockSide, x * kJPEGBlockSide);
        // Only the width is enlarged in memory; NextRow makes up the height by giving rows
        // repeatedly.
        if (const int factor = frame.maxH / component.h; factor > 1)
            for (JPEGSampleRow& row : std::span(m_rows).first(component.v * kJPEGBlockSide))
                Widen(row, component.h * kJPEGBlockSide, factor);
        m_repeats = frame.maxV / component.v;
        return true;
    }

    std::span<const uint8_t> NextRow()
    {
        // With m_repeats = 2, successive calls give rows 0, 0, 1, 1. Nothing here stops at the
        // last row, so the caller must not ask for more rows than the MCU has.
        if (m_used++ == m_repeats) {
            m_used = 1;
            ++m_row;
        }
        return m_rows[m_row];
    }

private:
    JPEGSampleRows m_rows;
    int m_repeats = 1; // how often each row is given
    int m_row = 0;
    int m_used = 0;
};

} // namespace

bool cJPEGParser::TakeMCUMeans(Blocks blocks, std::span<std::vector<uint8_t>> planes, int64_t left, int64_t stride)
{
    const sJPEGFrame& frame = Frame();
    if (std::ssize(blocks) < frame.blocksPerMCU || planes.size() > frame.components.size())
        return false;
    for (size_t i = 0; i < planes.size(); ++i) {
        const sJPEGComponent& component = frame.components[i];
        if (frame.maxH % component.h != 0 || frame.maxV % component.v != 0)
            return false;
        const int across = frame.maxH / component.h, down = frame.maxV / component.v;
        // Cuts the MCU at the plane's right edge: with maxH = 2, left = 12 and stride = 13, one
        // column is written. Each plane must already hold maxV rows of `stride` samples.
        const int columns = static_cast<int>(std::min<int64_t>(frame.maxH, stride - left));
        for (int y = 0; y < frame.maxV; ++y)
            for (int x = 0; x < columns; ++x) {
                // In a frame with maxH = maxV = 2, a component of 1 x 1 gives its one block to all
                // four places, while one of 2 x 2 gives its third block to y = 1, x = 0.
                const JPEGBlock& block = blocks[component.firstBlock + y / down * component.h + x / across];
                planes[i][y * stride + left + x] = BlockMean(block, component.multipliers);
            }
    }
    return true;
}

bool cJPEGParser::RenderMCU(Blocks blocks, std::span<const std::span<uint32_t>> rows)
{
    const sJPEGFrame& frame = Frame();
    // The samples are reconstructed as 8-bit values, so deep frames are refused. The block count
    // is checked here because Reconstruct indexes the blocks without looking at it.
    if (frame.IsDeep() || std::ssize(blocks) < frame.blocksPerMCU)
        return false;
    const size_t count = std::min(frame.components.size(), kMaxColourComponents);
    // All components are reconstructed before the first row is converted, since a pixel needs a
    // sample of each. The objects also keep NextRow's place from row to row.
    std::array<cComponentSamples, kMaxColourComponents> samples;
    for (size_t i = 0; i < count; ++i)
        if (!samples[i].Reconstruct(frame, frame.components[i], blocks))
            return false;

    std::array<std::span<const uint8_t>, kMaxColourComponents> lines;
    for (const auto& row : rows.first(std::min<size_t>(rows.size(), frame.MCUHeight()))) {
        for (size_t i = 0; i < count; ++i)
            lines[i] = samples[i].NextRow();
        if (!ConvertRow(std::span(lines).first(count), row.first(std::min<size_t>(row.size(), frame.MCUWidth()))))
            return false;
    }
    return true;
}

bool cJPEGParser::ConvertRow(JPEGLines<uint8_t> lines, std::span<uint32_t> out)
{
    // An override other than kJPEGColourUnknown wins over the stream's transform. The two
    // replacements below come after this choice, so SetAdobeInverted affects an override as well.
    eJPEGColour transform = m_colourOverride ? m_colourOverride : m_state->colour;
    if (!m_adobeInverted && transform == kJPEGColourCMYK)
        transform = kJPEGColourCMYKPlain;
    if (!m_adobeInverted && transform == kJPEGColourYCCK)
        transform = kJPEGColourYCCKPlain;
    return ConvertJPEGRow(transform, Frame().precision, lines, out);
}

bool cJPEGParser::ConvertRow16(JPEGLines<uint16_t> lines, std::span<uint64_t> out)
{
    return ConvertJPEGRow(m_colourOverride ? m_colourOverride : m_state->colour, Frame().precision, lines, out);
}
