// How cJPEGParser starts a scan, and the walks over the blocks of DCT scans.
#include "picture/checked_allocation.h"
#include "picture/formats/jpeg/huffman_decoder.h"
#include "picture/formats/jpeg/jpeg_parser.h"
#include "picture/formats/jpeg/scan_data.h"

namespace {

// Successive approximation codes a coefficient in at most 14 scans.
constexpr int kMaxScansOfCoefficient = 16;
// How often the scans of a picture may visit each of its blocks, on average.
constexpr uint64_t kVisitsOfEveryBlock = 32;

// A picture of several scans keeps its coefficients until its last scan: all of them, 128 bytes a block, or where only
// the means of the blocks are shown and the picture is large or all would pass this bound, the first, 2 bytes a block.
// Any file may make them take 96 MiB, which a colour photo of 6000 x 4000 (72 MB) stays within, and a larger file 64
// bytes for each byte of its scans' data; comments and anything behind the end of the image pay for nothing. So a file
// whose scans hold less than 1.5 MB costs at most 96 MiB of coefficients, and twice that in pixels where all are kept.
constexpr uint64_t kCoefficientBytesOfAnyFile = 96 << 20;
constexpr uint64_t kCoefficientBytesPerDataByte = 64;
// Every block takes at least a bit, so a size that the file merely claims is never allocated or rendered.
constexpr uint64_t kBlocksPerDataByte = 8;

} // namespace

bool cJPEGParser::StartScan()
{
    sState& state = *m_state;
    if (state.scan.blockSize != kJPEGBlockSide)
        return Fail(kJPEGErrGeometry);
    if (state.frame.coding == kJPEGCodingArithmetic)
        return Fail(kJPEGErrArithmetic);
    if (state.frame.coding == kJPEGCodingLossless)
        return DecodeScans();

    for (const sJPEGScanComponent& named : state.scan.components) {
        sJPEGComponent& component = state.frame.components[named.index];
        component.multipliers = state.tables.Quantisation(component.quantisationTable);
    }
    if (DecodeDCTScan())
        return true;
    // What the earlier scans brought is still worth showing.
    EmitBufferedImage();
    return false;
}

// A scan of a few bytes can make us visit every block, so their number has to be bounded: for each coefficient, and
// for the time that all the scans that are decoded take together.
bool cJPEGParser::CountCoefficientScans()
{
    const sJPEGScan& scan = m_state->scan;
    const int first = Frame().IsProgressive() ? scan.spectralStart : 0;
    const int last = Frame().IsProgressive() ? scan.spectralEnd : kJPEGBlockArea - 1;
    for (const sJPEGScanComponent& named : scan.components)
        for (int coefficient = first; coefficient <= last; ++coefficient)
            if (++m_state->frame.components[named.index].scansOfCoefficient[coefficient] > kMaxScansOfCoefficient)
                return false;
    return true;
}

// Each scan that is decoded visits every block of its components. A real picture has a dozen scans or fewer, each of
// them with one component or all; a thousand, which the bound for each coefficient allows, would take a minute for a
// large one.
bool cJPEGParser::CountBlockVisits()
{
    const sJPEGFrame& frame = Frame();
    uint64_t allBlocks = 0, scanBlocks = 0;
    for (const sJPEGComponent& component : frame.components)
        allBlocks += uint64_t(component.widthInBlocks) * component.heightInBlocks;
    for (const sJPEGScanComponent& named : m_state->scan.components) {
        const sJPEGComponent& component = frame.components[named.index];
        scanBlocks += uint64_t(component.widthInBlocks) * component.heightInBlocks;
    }
    m_state->blockVisits += scanBlocks;
    return m_state->blockVisits <= kVisitsOfEveryBlock * allBlocks;
}

// Where the hooks can do with the means, the coefficients are still kept where they may be, for the finer picture
// that they make. A single scan keeps only the blocks that it is working on.
eJPEGBlockUse cJPEGParser::ChooseBlockUse()
{
    const eJPEGBlockUse wanted = m_state->blockUse;
    if (wanted != kJPEGUsesCoefficientsOrMeans)
        return wanted;
    if (!m_state->buffered || MayKeepBlocks(kJPEGUsesCoefficients, true))
        return kJPEGUsesCoefficients;
    return kJPEGUsesBlockMeans;
}

bool cJPEGParser::MayKeepBlocks(eJPEGBlockUse use, bool inScanData)
{
    const uint64_t bytesPerBlock = BytesKeptOfEachBlock(use);
    // A parse that ends at the frame header keeps nothing and reads no scan: the picture is what its header says.
    if (bytesPerBlock == 0)
        return true;
    const sJPEGFrame& frame = m_state->frame;
    uint64_t codedBlocks = 0;
    for (const sJPEGComponent& component : frame.components)
        codedBlocks += uint64_t(component.widthInBlocks) * component.heightInBlocks;
    const uint64_t keptBlocks = uint64_t(frame.mcuColumns) * frame.mcuRows * frame.blocksPerMCU;
    const uint64_t scanData = ScanDataBytes(inScanData);
    if (codedBlocks / kBlocksPerDataByte > scanData)
        return false;
    return keptBlocks * bytesPerBlock <= std::max(kCoefficientBytesOfAnyFile, kCoefficientBytesPerDataByte * scanData);
}

// Beside the first coefficients of all blocks, the whole blocks of the one MCU that is worked on are too few to count.
// Until the choice between all the coefficients and the means is made, a frame costs the least that the hooks take.
uint64_t cJPEGParser::BytesKeptOfEachBlock(eJPEGBlockUse use)
{
    switch (use) {
    case kJPEGUsesNoBlocks:
        return 0;
    case kJPEGUsesBlockMeans:
    case kJPEGUsesCoefficientsOrMeans:
        return sizeof(JPEGBlock::value_type);
    case kJPEGUsesCoefficients:
        break;
    }
    return sizeof(JPEGBlock);
}

// Counted once, from the first place that asks; nothing counts when the stream can't be read again.
uint64_t cJPEGParser::ScanDataBytes(bool inScanData)
{
    sState& state = *m_state;
    if (!state.scanData)
        state.scanData = CountScanData(state.in, inScanData).value_or(0);
    return *state.scanData;
}

// A single scan needs room for one MCU, or for a row of them when its one component comes block row by block row.
bool cJPEGParser::AllocateBlocks()
{
    sState& state = *m_state;
    const sJPEGFrame& frame = Frame();
    if (!state.buffered) {
        const int64_t mcuCount = frame.components.size() == 1 ? frame.mcuColumns : 1;
        return AllocateZeroed(state.blocks, mcuCount * frame.blocksPerMCU);
    }
    if (!MayKeepBlocks(state.blockUse, true))
        return false;
    const int64_t allBlocks = int64_t(frame.mcuColumns) * frame.mcuRows * frame.blocksPerMCU;
    if (state.onlyMeans)
        return AllocateZeroed(state.firstCoefficients, allBlocks) && AllocateZeroed(state.blocks, frame.blocksPerMCU);
    return AllocateZeroed(state.blocks, allBlocks);
}

inline std::span<JPEGBlock> cJPEGParser::BlocksOf(int column, int row)
{
    const sJPEGFrame& frame = Frame();
    if (m_state->onlyMeans)
        return HoldMCU(int64_t{row} * frame.mcuColumns + column);
    const size_t mcu = m_state->buffered ? row * frame.mcuColumns + column : frame.components.size() == 1 ? column : 0;
    return m_state->blocks.Span().subspan(mcu * frame.blocksPerMCU, frame.blocksPerMCU);
}

// The blocks of an MCU of a picture that keeps only their first coefficients: those, and zeros for the others. The
// first coefficients of the MCU held before go back in their place.
std::span<JPEGBlock> cJPEGParser::HoldMCU(int64_t mcu)
{
    sState& state = *m_state;
    const size_t count = Frame().blocksPerMCU;
    const auto blocks = state.blocks.Span().first(count);
    if (mcu == state.heldMCU)
        return blocks;
    if (state.heldMCU >= 0) {
        const auto returned = state.firstCoefficients.Span().subspan(state.heldMCU * count, count);
        for (size_t i = 0; i < count; ++i)
            returned[i] = blocks[i][0];
    }
    // A sequential scan sets only the non-zero coefficients of a block, so its blocks start from zeros. A progressive
    // one decodes only the first coefficients here, and the others stay the zeros that they were allocated as.
    if (!Frame().IsProgressive())
        std::ranges::fill(blocks, JPEGBlock{});
    const auto taken = state.firstCoefficients.Span().subspan(mcu * count, count);
    for (size_t i = 0; i < count; ++i)
        blocks[i][0] = taken[i];
    state.heldMCU = mcu;
    return blocks;
}

// A scan of later coefficients adds nothing to a picture that keeps only the first ones.
bool cJPEGParser::PassesOverScan() const
{
    return m_state->onlyMeans && Frame().IsProgressive() && m_state->scan.spectralStart != 0;
}

bool cJPEGParser::PassOverScan()
{
    uint64_t passed = 0;
    const std::optional<int> marker = PassOverScanData(m_state->in, passed);
    if (!marker)
        return Fail(kJPEGErrData);
    m_state->pendingMarker = *marker;
    return true;
}

bool cJPEGParser::DecodeDCTScan()
{
    sState& state = *m_state;
    sJPEGHuffmanDecoder decoder(state.in, state.pendingMarker);
    if (!decoder.InitHuffmanDecoder(state.frame, state.scan, state.tables, state.restartInterval))
        return Fail(kJPEGErrEntropyInit);
    if (!CountCoefficientScans() || (state.blocks.IsEmpty() && !AllocateBlocks()))
        return Fail(kJPEGErrEntropyInit);
    // It costs the reading of its bytes, and visits no block.
    if (PassesOverScan())
        return PassOverScan();
    if (!CountBlockVisits())
        return Fail(kJPEGErrEntropyInit);
    const bool interleaved = state.scan.components.size() > 1;
    for (int row = 0; row < state.frame.mcuRows; ++row)
        if (!(interleaved ? DecodeInterleavedRow(decoder, row) : DecodeComponentRow(decoder, row)))
            return false;
    return decoder.CheckScanEnd() || Fail(kJPEGErrScanEnd);
}

bool cJPEGParser::DecodeInterleavedRow(sJPEGHuffmanDecoder& decoder, int row)
{
    const auto& named = m_state->scan.components;
    for (int column = 0; column < Frame().mcuColumns; ++column) {
        const auto blocks = BlocksOf(column, row);
        int decoded = 0;
        for (size_t place = 0; place < named.size(); ++place) {
            const sJPEGComponent& component = Frame().components[named[place].index];
            for (JPEGBlock& block : blocks.subspan(component.firstBlock, component.h * component.v)) {
                if (!decoder.DecodeBlock(place, block))
                    return FailBlock(column, row, decoded);
                ++decoded;
            }
        }
        decoder.CountMCU();
        if (!DeliverMCU(column, row))
            return false;
    }
    return true;
}

// A lone component's blocks come in the order of its own grid, without those that only pad an MCU.
bool cJPEGParser::DecodeComponentRow(sJPEGHuffmanDecoder& decoder, int row)
{
    const sJPEGComponent& component = Frame().components[m_state->scan.components.front().index];
    const int blockRows = std::min(component.v, component.heightInBlocks - row * component.v);
    for (int y = 0; y < blockRows; ++y)
        for (int column = 0; column < Frame().mcuColumns; ++column) {
            const auto blocks = BlocksOf(column, row).subspan(component.firstBlock);
            const int blockColumns = std::min(component.h, component.widthInBlocks - column * component.h);
            for (int block = y * component.h; block < y * component.h + blockColumns; ++block) {
                if (!decoder.DecodeBlock(0, blocks[block]))
                    return FailBlock(column, row, block);
                decoder.CountMCU();
            }
        }
    for (int column = 0; column < Frame().mcuColumns; ++column)
        if (!DeliverMCU(column, row))
            return false;
    return true;
}

bool cJPEGParser::FailBlock(int column, int row, int block)
{
    Fail(kJPEGErrData);
    OnBlockError(column, row, block, m_state->in.Position());
    return false;
}

bool cJPEGParser::DeliverMCU(int column, int row)
{
    const auto blocks = BlocksOf(column, row);
    if (!(m_state->buffered ? OnBufferedMCU(column, row, blocks) : OnRows(column, row, blocks)))
        return Fail(kJPEGErrHookRefused);
    if (!m_state->buffered)
        std::ranges::fill(std::as_writable_bytes(blocks), std::byte());
    return true;
}

bool cJPEGParser::EmitBufferedImage()
{
    if (m_state->firstScan)
        return Fail(kJPEGErrNoCoefficients);
    if (Frame().coding != kJPEGCodingHuffman || !m_state->buffered)
        return true;
    if (m_state->blocks.IsEmpty())
        return Fail(kJPEGErrNoCoefficients);
    for (int row = 0; row < Frame().mcuRows; ++row)
        for (int column = 0; column < Frame().mcuColumns; ++column)
            if (!OnRows(column, row, BlocksOf(column, row)))
                return Fail(kJPEGErrHookRefused);
    return true;
}
