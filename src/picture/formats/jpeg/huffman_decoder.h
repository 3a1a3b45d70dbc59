#pragma once

#include "picture/formats/jpeg/bit_reader.h"

// Decodes the blocks or the lossless differences of one scan (T.81 Annexes F, G and H). Components are named by their
// place in the scan.
class sJPEGHuffmanDecoder
{
public:
    sJPEGHuffmanDecoder(cStreamReader& in, int& pendingMarker) : m_bits(in, pendingMarker) {}

    // False when the scan's parameters or tables can't be used.
    bool InitHuffmanDecoder(const sJPEGFrame& frame, const sJPEGScan& scan, const cJPEGTables& tables,
                            int restartInterval);
    void SetHuffmanDecoderMode(eJPEGBitPacking packing) { m_bits.SetPacking(packing); }

    // Adds what the scan holds of the next block to `block`, which starts as zeros in its first scan.
    bool DecodeBlock(int component, JPEGBlock& block)
    {
        return (!IsRestartDue() || Restart()) && (this->*m_decodeBlock)(m_components[component], block) && m_bits.Ok();
    }
    // The next sample of a lossless scan, modulo 65536.
    bool DecodeLosslessSample(int component, int prediction, uint16_t& sample);

    void CountMCU() { --m_restartsToGo; }
    // Whether the next MCU opens a restart interval.
    bool IsRestartDue() const { return m_restartsToGo == 0 && m_restartInterval != 0; }
    bool CheckScanEnd() { return m_bits.IsAtScanEnd(); }

    // For a reader with a loop of its own: a symbol of the first component's DC table or -1, and up to 32 bits or 0.
    int DecodeHuffmanSymbol();
    uint32_t ReadHuffmanBits(int count);

private:
    struct sComponent {
        sJPEGDerivedTable dc, ac;
        uint16_t prediction = 0;
    };

    bool ChooseProgressiveMode(const sJPEGScan& scan);
    bool Restart();
    bool DecodeSequential(sComponent& component, JPEGBlock& block);
    bool DecodeFirstDC(sComponent& component, JPEGBlock& block);
    bool DecodeFirstAC(sComponent& component, JPEGBlock& block);
    bool RefineDC(sComponent& component, JPEGBlock& block);
    bool RefineAC(sComponent& component, JPEGBlock& block);
    int RefineUpToZero(JPEGBlock& block, int index, int zerosToPass);

    cJPEGBitReader m_bits;
    bool (sJPEGHuffmanDecoder::*m_decodeBlock)(sComponent&, JPEGBlock&) = &sJPEGHuffmanDecoder::DecodeSequential;
    std::vector<sComponent> m_components;
    int m_bandStart = 0, m_bandEnd = 0;
    int m_shift = 0;        // the lowest bit of the coefficients that this scan codes
    int m_endOfBandRun = 0; // blocks without a new coefficient in the band
    int m_restartInterval = 0;
    uint32_t m_restartsToGo = 0;
    int m_nextRestart = 0;
};
