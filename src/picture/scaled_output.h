#pragma once

#include "base/buffers.h"
#include "picture/scale_target.h"

#include <array>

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
    bool PutPixel(int64_t x, int64_t y, uint32_t pixel);
    bool PutChannel(int64_t x, int64_t y, uint8_t value, int channel);
    bool NeedsRect(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const;
    // Writes the reduced image into the box and detaches.
    void End();

private:
    // What has fallen into one reduced pixel.
    struct sCell {
        std::array<float, 4> sums;
        double weight;
    };

    bool IsDirect() const { return m_factor == 1.0; }
    bool SplitsPixels() const { return m_factor >= 0.5; }
    uint32_t* DirectPixel(int64_t x, int64_t y) const;
    template <typename AddShare>
    void Distribute(int64_t x, int64_t y, AddShare&& add);

    sPictScaleTarget* m_target = nullptr;
    bool m_active = false;
    double m_factor = 1.0;
    int64_t m_left = 0;
    int64_t m_bottom = 0;
    sPictSize m_reduced;
    _typebuf<sCell> m_cells;
    // The source pixels that matter for the box, inclusive.
    int64_t m_neededX0 = 0, m_neededX1 = 0, m_neededY0 = 0, m_neededY1 = 0;
};
