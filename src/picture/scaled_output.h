#pragma once

#include "base/buffers.h"
#include "picture/scale_target.h"

#include <array>
#include <span>
#include <vector>

// Reduces pixels into a scale target as a decoder delivers them, so that the full-size image is never held.
// Coordinates are those of the source image, y counted from its bottom row. The decoding thread uses it.
class cScaledOutput
{
public:
    bool Attach(sPictScaleTarget* target);
    void Detach();
    sPictScaleTarget* Target() const { return m_target; }
    // Between a successful Begin and End.
    bool IsActive() const { return m_active; }

    // Detaches when it gives false.
    bool Begin(sPictSize picture);
    // As Begin, for a picture of which only the mean of each block of `side` x `side` pixels comes, as a pixel of an
    // image of its own: it lands where and at the size at which the whole picture would.
    bool BeginBlockMeans(sPictSize picture, int side);
    bool PutPixel(int64_t x, int64_t y, uint32_t pixel);
    bool PutChannel(int64_t x, int64_t y, uint8_t value, int channel);
    // As PutPixel for pixel i at (firstX + i * step, y), with the shares of each column worked out once in Begin.
    bool PutRow(int64_t y, std::span<const uint32_t> pixels, int64_t firstX, int step);
    // A block whose pixels all fall into one cell, added in the order of the pixels. False for any other block.
    bool PutBlock(int64_t x, int64_t firstY, int64_t lastY, std::span<const uint32_t> pixels, int64_t width);
    bool NeedsRect(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const;
    // Writes the reduced image into the box and detaches.
    void End();

private:
    // What has fallen into one reduced pixel.
    struct sCell {
        std::array<float, 4> sums;
        double weight;
    };

    // How a source column or row falls into the reduced image: into `count` cells from `cell` on, or none for a count
    // of 0.
    struct sShares {
        int64_t cell = 0;
        int count = 0;
        double shares[2] = {1.0, 0.0};
    };

    bool Start(sPictSize picture, sPictSize delivered, int side);
    // A pixel for each cell, as long as no row is cut short.
    bool IsDirect() const { return m_factor == 1.0 && m_bottomCut == 0.0; }
    bool SplitsPixels() const { return m_factor >= 0.5; }
    uint32_t* DirectPixel(int64_t x, int64_t y) const;
    template <typename AddShare>
    void Distribute(int64_t x, int64_t y, AddShare&& add);
    sShares SharesAlong(double start, int64_t cells) const;
    sShares SharesAcross(int64_t x) const;
    sShares SharesUp(int64_t y) const;
    double RowStart(int64_t y) const;
    void TabulateColumns(int64_t width);
    void Accumulate(sCell& cell, uint32_t pixel, double share);
    void AddToNearest(sCell* cells, std::span<const uint32_t> pixels, int64_t firstX);
    void AddRun(sCell& cell, std::span<const uint32_t> run);

    sPictScaleTarget* m_target = nullptr;
    bool m_active = false;
    double m_factor = 1.0;
    // In cells, by how much the bottom row of blocks is cut short by the picture's edge.
    double m_bottomCut = 0.0;
    int64_t m_left = 0;
    int64_t m_bottom = 0;
    sPictSize m_reduced;
    _typebuf<sCell> m_cells;
    // The shares of each source column, for pictures that are not too wide for a table.
    std::vector<sShares> m_columns;
    // Past the last column of the run of columns that share a cell with each.
    std::vector<int64_t> m_runEnds;
    // Pixels delivered by channel add weights that are not whole.
    bool m_hasChannelWeights = false;
    // The source pixels that matter for the box, inclusive.
    int64_t m_neededX0 = 0, m_neededX1 = 0, m_neededY0 = 0, m_neededY1 = 0;
};
