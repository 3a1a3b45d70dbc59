// The quantisation and Huffman tables of a JPEG stream, and the order in which a block's coefficients are coded.
#pragma once

#include "picture/formats/jpeg/jpeg_headers.h"

// A zero run may carry the coefficient index this far past a block's end, where it lands on the last position.
inline constexpr int kJPEGOrderOverrun = 16;

// The positions (row x 8 + column) of a square's coefficients in zig-zag order.
constexpr auto JPEGZigZagOrder(int side)
{
    std::array<uint8_t, kJPEGBlockArea + kJPEGOrderOverrun> order;
    order.fill(kJPEGBlockArea - 1);
    int next = 0;
    for (int diagonal = 0; diagonal < 2 * side - 1; ++diagonal)
        for (int step = 0; step <= diagonal; ++step) {
            const int row = diagonal % 2 ? step : diagonal - step;
            const int column = diagonal - row;
            if (row < side && column < side)
                order[next++] = row * kJPEGBlockSide + column;
        }
    return order;
}

enum eJPEGTableClass { kJPEGTableDC, kJPEGTableAC };

struct sJPEGHuffmanTable {
    static constexpr int kMaxCodeLength = 16;
    static constexpr size_t kMaxSymbols = 256;

    std::array<uint8_t, kMaxCodeLength> counts{}; // of the codes of length 1, 2, ...; at most kMaxSymbols in all
    std::array<uint8_t, kMaxSymbols> symbols{};
};

// A table that the stream has not defined is a built-in one. Table numbers are below kJPEGTableCount.
class cJPEGTables
{
public:
    cJPEGTables();

    // The payloads of DQT and DHT segments.
    bool ReadQuantisation(cByteReader payload);
    bool ReadHuffman(cByteReader payload);

    const JPEGBlock& Quantisation(int number) const;
    const sJPEGHuffmanTable& Huffman(eJPEGTableClass tableClass, int number) const
    {
        return m_huffman[tableClass][number];
    }

private:
    std::array<JPEGBlock, kJPEGTableCount> m_quantisation{};
    std::array<std::array<sJPEGHuffmanTable, kJPEGTableCount>, 2> m_huffman;
};
