#pragma once

#include "picture/formats/bitmap/dib_header.h"

#include <span>
#include <vector>

// A bitmap's colour table, which makes opaque pixels of indices.
class cDibPalette
{
public:
    // The bytes that so many entries take in the file.
    static uint64_t StoredSize(const sDibHeader& header, uint64_t count);
    static uint64_t ColoursUsed(const sDibHeader& header);

    bool Read(cStreamReader& in, const sDibHeader& header, uint64_t count);
    // For a bitmap that stores no table. There is none for 8 bits.
    bool UseDefault(const sDibHeader& header);
    // False for an index beyond the table.
    bool Convert(std::span<const unsigned char> indices, int depth, std::span<uint32_t> out) const;

private:
    std::vector<uint32_t> m_colours;
};

// Makes pixels of a stored row of 16, 24 or 32 bits a pixel. False when its padding is not zero.
bool ConvertDirectColourRow(const sDibHeader& header, std::span<const unsigned char> row, std::span<uint32_t> out);
