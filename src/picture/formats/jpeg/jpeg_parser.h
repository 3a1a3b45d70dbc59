#pragma once

#include "picture/formats/jpeg/colour_conversion.h"
#include "picture/formats/jpeg/inverse_dct.h"
#include "picture/formats/jpeg/jpeg_tables.h"
#include "picture/stream_reader.h"

#include <optional>

class sJPEGHuffmanDecoder;

enum eJPEGError {
    kJPEGErrHookRefused = 1,
    kJPEGErrScanEnd = 2,
    kJPEGErrNoCoefficients = 3,
    kJPEGErrGeometry = 5,
    kJPEGErrArithmetic = 6,
    kJPEGErrEntropyInit = 7,
    kJPEGErrData = 8,
};

// What the hooks take of the blocks of a frame.
enum eJPEGBlockUse {
    kJPEGUsesNoBlocks,     // the parse ends at the frame header
    kJPEGUsesBlockMeans,   // the mean of each block, which its first coefficient gives
    kJPEGUsesCoefficients, // all the coefficients of each block
    // All the coefficients where a picture of several scans may keep them until its last scan, else the means.
    kJPEGUsesCoefficientsOrMeans,
};

// Walks the markers of a JPEG stream, decodes its Huffman-coded scans (sequential, progressive or lossless) and reports
// what it finds to the hooks of a derived class. A hook that gives false ends the parse. One thread uses it.
class cJPEGParser
{
public:
    virtual ~cJPEGParser() = default;

    // From the stream's current position up to the end-of-image marker.
    bool Parse(cFileIOTarget* stream);

    // In place of the transform that the stream implies; kJPEGColourUnknown takes that back.
    void SetColourTransform(eJPEGColour transform) { m_colourOverride = transform; }
    void SetAdobeInverted(bool inverted) { m_adobeInverted = inverted; }

protected:
    using Bytes = std::span<const unsigned char>;
    // Those of one MCU: each frame component's in turn, row by row.
    using Blocks = std::span<const JPEGBlock>;

    virtual void Reset(cFileIOTarget& stream);
    virtual bool ConvertRow(JPEGLines<uint8_t> lines, std::span<uint32_t> out);
    virtual bool ConvertRow16(JPEGLines<uint16_t> lines, std::span<uint64_t> out);
    // Decodes a lossless scan.
    virtual bool DecodeScans();

    // The marker's 0xFF is the low byte.
    virtual bool OnSegment(uint16_t /*marker*/, Bytes /*payload*/) { return true; }
    virtual bool OnExif(Bytes /*tiffData*/) { return true; }
    virtual bool OnComment(Bytes /*text*/) { return true; }
    virtual bool OnFrame() { return true; }
    // Asked once, at the frame header, before OnFrame. Where the hooks take only the means, a picture of several scans
    // keeps only the first coefficient of each block, and passes over the data of scans that add to the others.
    virtual eJPEGBlockUse BlockUse() const { return kJPEGUsesCoefficients; }
    // At the first scan's header, once ChosenBlockUse is known.
    virtual bool OnFirstScan() { return true; }
    // An MCU to which a scan has added, in an image of several scans.
    virtual bool OnBufferedMCU(int /*column*/, int /*row*/, Blocks) { return true; }
    // A finished MCU.
    virtual bool OnRows(int /*column*/, int /*row*/, Blocks) { return true; }
    // A line of a lossless scan, its components in the scan's order.
    virtual bool OnLine(JPEGLines<uint16_t>, int /*y*/, int /*width*/) { return true; }
    virtual void OnError(uint64_t /*position*/, eJPEGError) {}
    virtual void OnBlockError(int /*column*/, int /*row*/, int /*block*/, uint64_t /*position*/) {}
    virtual void OnSampleError(int /*x*/, int /*y*/, uint64_t /*position*/) {}
    virtual bool OnEnd() { return true; }

    const sJPEGFrame& Frame() const { return m_state->frame; }
    // What the blocks give the hooks: BlockUse's answer, with its choice made from the first scan's header on.
    eJPEGBlockUse ChosenBlockUse() const { return m_state->blockUse; }
    // Fills the rows, which may be fewer and shorter than the MCU's, from its top left corner.
    bool RenderMCU(Blocks blocks, std::span<const std::span<uint32_t>> rows);
    // The same at an eighth of the size, before the colours are converted: for each component, the mean of each block's
    // samples, repeated where the component has fewer blocks than the MCU. Its rows go to the plane from column `left`
    // on, `stride` samples apart, as far as that.
    bool TakeMCUMeans(Blocks blocks, std::span<std::vector<uint8_t>> planes, int64_t left, int64_t stride);

    // For the irregular streams inside camera raw files.
    bool m_selectorsAreIndices = false;
    bool m_noByteStuffing = false;

private:
    // All that belongs to one stream.
    struct sState {
        explicit sState(cFileIOTarget& stream) : in(stream) {}

        cStreamReader in;
        int pendingMarker = 0; // met inside a scan's data
        bool jfifSeen = false;
        std::optional<int> adobeTransform;
        cJPEGTables tables;
        int restartInterval = 0;
        sJPEGFrame frame;
        sJPEGScan scan;
        eJPEGColour colour = kJPEGColourUnknown;
        bool firstScan = true;
        eJPEGBlockUse blockUse = kJPEGUsesCoefficients; // see ChosenBlockUse
        bool buffered = false;            // the image has several scans, so all its blocks are kept until the end
        bool onlyMeans = false;           // and of each block only its first coefficient
        uint64_t blockVisits = 0;         // by the scans so far
        std::optional<uint64_t> scanData; // the bytes of all scans' data, once counted
        // Those of an MCU, a row of them, or all. With only the means kept, those of the MCU that is being worked on,
        // whose first coefficients go back when another is taken.
        _typebuf<JPEGBlock> blocks;
        _typebuf<int16_t> firstCoefficients;
        int64_t heldMCU = -1;
    };

    bool ReadSegments();
    std::optional<int> NextMarker();
    bool ReadSegment(int marker);
    bool ReadFrameHeader(eJPEGCoding coding, eJPEGProcess process, cByteReader payload);
    bool ReadScanHeader(cByteReader payload);
    eJPEGColour ImpliedColour() const;
    bool Fail(eJPEGError error);

    bool StartScan();
    bool CountCoefficientScans();
    bool CountBlockVisits();
    eJPEGBlockUse ChooseBlockUse();
    // Whether a picture of several scans may keep what `use` takes of its blocks until its last scan. `inScanData`
    // when the stream is at the start of its first scan's data.
    bool MayKeepBlocks(eJPEGBlockUse use, bool inScanData);
    static uint64_t BytesKeptOfEachBlock(eJPEGBlockUse use);
    uint64_t ScanDataBytes(bool inScanData);
    bool AllocateBlocks();
    std::span<JPEGBlock> BlocksOf(int column, int row);
    std::span<JPEGBlock> HoldMCU(int64_t mcu);
    bool PassesOverScan() const;
    bool PassOverScan();
    bool DecodeDCTScan();
    bool DecodeInterleavedRow(sJPEGHuffmanDecoder& decoder, int row);
    bool DecodeComponentRow(sJPEGHuffmanDecoder& decoder, int row);
    bool FailBlock(int column, int row, int block);
    bool DeliverMCU(int column, int row);
    bool EmitBufferedImage();

    std::unique_ptr<sState> m_state;
    eJPEGColour m_colourOverride = kJPEGColourUnknown;
    bool m_adobeInverted = true;
};
