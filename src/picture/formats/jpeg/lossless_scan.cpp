// Lossless scans (T.81 Annex H): each sample is coded as its difference from a prediction made of its neighbours.
#include "picture/formats/jpeg/huffman_decoder.h"
#include "picture/formats/jpeg/jpeg_parser.h"

namespace {

// The numbers that a scan header may give for the predictor run from 1 to this.
constexpr int kPredictorCount = 7;

// Works in int because a prediction may leave the range of the samples: with left 0, above 0 and
// aboveLeft 10, predictor 4 gives -10. With 100, 110 and 104, predictors 4 to 7 give 106, 103, 108
// and 105.
int Predict(int predictor, int left, int above, int aboveLeft)
{
    switch (predictor) {
    case 1:
        return left;
    case 2:
        return above;
    case 3:
        return aboveLeft;
    case 4:
        return left + above - aboveLeft;
    case 5:
        return left + ((above - aboveLeft) >> 1);
    case 6:
        return above + ((left - aboveLeft) >> 1);
    // Only 7 gets here, since DecodeScans refuses numbers outside 1 to 7.
    default:
        return (left + above) >> 1;
    }
}

// The lines of one component. An MCU's samples lie side by side in them, whatever its shape.
class cComponentLines
{
public:
    // A lossless scan reuses two header fields: spectralStart holds the predictor's number and
    // approximationLow the point transform, the number of low bits left out of the coded samples.
    // The first prediction is half the range of what remains: 2048 for 12 bits and no point
    // transform, 512 when two bits are left out.
    cComponentLines(const sJPEGScan& scan, int precision, int samplesPerMCU, int mcuCount)
        : m_predictor(scan.spectralStart), m_pointTransform(scan.approximationLow),
          m_midRange(1 << (precision - m_pointTransform - 1)), m_samplesPerMCU(samplesPerMCU),
          m_line(samplesPerMCU * mcuCount), m_above(m_line), m_output(m_line)
    {}

    void Restart() { m_known = eKnown::Nothing; }

    bool DecodeMCU(sJPEGHuffmanDecoder& decoder, int place, int column)
    {
        for (int x = column * m_samplesPerMCU; x < (column + 1) * m_samplesPerMCU; ++x) {
            if (!decoder.DecodeLosslessSample(place, Prediction(x), m_line[x]))
                return false;
            // Raises Nothing to Left but leaves All alone, so after a restart the rest of the line
            // is predicted from the left.
            m_known = std::max(m_known, eKnown::Left);
        }
        return true;
    }

    std::span<const uint16_t> FinishLine()
    {
        // Predictions need the samples without the point transform undone, so the shifted ones go
        // to a buffer of their own, which the next call overwrites. After the swap m_line holds an
        // older line, but Prediction reads only those of its samples that were decoded anew.
        std::ranges::transform(m_line, m_output.begin(), [&](uint16_t sample) { return sample << m_pointTransform; });
        m_line.swap(m_above);
        m_known = eKnown::All;
        return m_output;
    }

private:
    // The neighbours that were decoded since the start of the scan or of the restart interval.
    enum class eKnown { Nothing, Left, All };

    int Prediction(int x) const
    {
        if (m_known == eKnown::Nothing)
            return m_midRange;
        // x is at least 1 here, because a sample of this line has to be decoded before Nothing
        // becomes Left.
        if (m_known == eKnown::Left)
            return m_line[x - 1];
        return x == 0 ? m_above[0] : Predict(m_predictor, m_line[x - 1], m_above[x], m_above[x - 1]);
    }

    int m_predictor, m_pointTransform, m_midRange, m_samplesPerMCU;
    eKnown m_known = eKnown::Nothing;
    std::vector<uint16_t> m_line, m_above, m_output;
};

bool DecodeMCU(sJPEGHuffmanDecoder& decoder, std::span<cComponentLines> components, int column)
{
    // Asked before the MCU's first sample, so that every component starts again from its mid-range
    // value.
    if (decoder.IsRestartDue())
        std::ranges::for_each(components, &cComponentLines::Restart);
    for (size_t place = 0; place < components.size(); ++place)
        if (!components[place].DecodeMCU(decoder, place, column))
            return false;
    decoder.CountMCU();
    return true;
}

} // namespace

bool cJPEGParser::DecodeScans()
{
    const sJPEGFrame& frame = Frame();
    const sJPEGScan& scan = m_state->scan;
    sJPEGHuffmanDecoder decoder(m_state->in, m_state->pendingMarker);
    decoder.SetHuffmanDecoderMode(m_noByteStuffing ? eJPEGBitPacking::Plain : eJPEGBitPacking::Stuffed);
    // This has to precede the components, whose constructor shifts by precision - approximationLow
    // - 1, which must not be negative.
    if (scan.spectralStart < 1 || scan.spectralStart > kPredictorCount || scan.approximationLow >= frame.precision ||
        !decoder.InitHuffmanDecoder(frame, scan, m_state->tables, m_state->restartInterval))
        return Fail(kJPEGErrEntropyInit);

    // Taken from the components of this scan alone, and counted in samples, not in blocks.
    int mcuWidth = 1, mcuHeight = 1;
    for (const sJPEGScanComponent& named : scan.components) {
        mcuWidth = std::max(mcuWidth, frame.components[named.index].h);
        mcuHeight = std::max(mcuHeight, frame.components[named.index].v);
    }
    const int mcuColumns = frame.width / mcuWidth;
    std::vector<cComponentLines> components;
    for (const sJPEGScanComponent& named : scan.components) {
        const sJPEGComponent& component = frame.components[named.index];
        components.emplace_back(scan, frame.precision, component.h * component.v, mcuColumns);
    }

    // These spans point into the components' own buffers, so what OnLine gets holds only until the
    // next line is finished.
    std::vector<std::span<const uint16_t>> lines(components.size());
    for (int y = 0; y < frame.height; y += mcuHeight) {
        for (int column = 0; column < mcuColumns; ++column)
            if (!DecodeMCU(decoder, components, column)) {
                Fail(kJPEGErrData);
                OnSampleError(column * mcuWidth, y, m_state->in.Position());
                return false;
            }
        std::ranges::transform(components, lines.begin(), &cComponentLines::FinishLine);
        if (!OnLine(lines, y, frame.width))
            return false;
    }
    return true;
}
