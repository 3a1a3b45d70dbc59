#include "picture/scaled_output.h"

#include "picture/checked_allocation.h"
#include "picture/pixel.h"

namespace {

// A pixel that arrives as separate channels weighs a third for each colour, and nothing for its alpha.
constexpr double kWholeChannelWeight = 1.0f / 3;
constexpr double kSplitChannelWeight = 0.3333333;

// How a source pixel that starts at `start` in the reduced image is shared between two neighbouring cells.
struct sSplit {
    int64_t cell;
    int count = 1;
    double shares[2] = {1.0, 0.0};

    sSplit(double start, double length, int64_t cells) : cell(static_cast<int64_t>(start))
    {
        const auto next = static_cast<int64_t>(start + length);
        if (next != cell && next < cells) {
            count = 2;
            shares[0] = next - start;
            shares[1] = 1.0 - shares[0];
        }
    }
};

} // namespace

bool cScaledOutput::Attach(sPictScaleTarget* target)
{
    if (!target || !target->IsUsable())
        return false;
    Detach();
    m_target = target;
    return true;
}

void cScaledOutput::Detach()
{
    m_target = nullptr;
    m_active = false;
    m_cells = {};
}

bool cScaledOutput::Begin(sPictSize picture)
{
    const auto place = m_target && m_target->IsUsable() && CheckedPixelCount(picture.width, picture.height) > 0
                           ? PlaceInTarget(picture, *m_target)
                           : std::nullopt;
    if (!place) {
        Detach();
        return false;
    }
    m_left = place->left;
    m_bottom = place->bottom;
    m_neededX0 = m_target->x;
    m_neededY0 = m_target->y;
    if (place->isWindow) {
        m_factor = m_target->factor;
        m_reduced = place->visible;
        const auto inSource = [&](int64_t side) { return std::min<double>(side / m_factor + 0.5, kMaxPixelCount); };
        m_neededX1 = m_neededX0 + static_cast<int64_t>(inSource(m_reduced.width));
        m_neededY1 = m_neededY0 + static_cast<int64_t>(inSource(m_reduced.height));
    } else {
        m_factor = picture.width > picture.height ? double(place->scaled.width) / picture.width
                                                  : double(place->scaled.height) / picture.height;
        m_reduced = picture.Scaled(m_factor);
        m_neededX1 = picture.width - 1;
        m_neededY1 = picture.height - 1;
    }
    m_active = IsDirect() || AllocateZeroed(m_cells, m_reduced.width, m_reduced.height);
    if (!m_active)
        Detach();
    return m_active;
}

uint32_t* cScaledOutput::DirectPixel(int64_t x, int64_t y) const
{
    x += m_left - m_target->x;
    y += m_bottom - m_target->y;
    const bool inside = x >= 0 && x < m_target->width && y >= 0 && y < m_target->height;
    return inside ? &m_target->pixels[y * m_target->width + x] : nullptr;
}

// Calls add(cell, share) for the nearest cell, or for the up to four cells that the pixel overlaps.
template <typename AddShare>
void cScaledOutput::Distribute(int64_t x, int64_t y, AddShare&& add)
{
    const double left = (x - m_target->x) * m_factor;
    const double bottom = (y - m_target->y) * m_factor;
    if (!SplitsPixels()) {
        const auto column = static_cast<int64_t>(left + 0.5);
        const auto row = static_cast<int64_t>(bottom + 0.5);
        if (column >= 0 && column < m_reduced.width && row >= 0 && row < m_reduced.height)
            add(m_cells[row * m_reduced.width + column], 1.0);
        return;
    }
    if (left < 0 || left >= m_reduced.width || bottom < 0 || bottom >= m_reduced.height)
        return;
    const sSplit across(left, m_factor, m_reduced.width);
    const sSplit up(bottom, m_factor, m_reduced.height);
    for (int j = 0; j < up.count; ++j)
        for (int i = 0; i < across.count; ++i)
            add(m_cells[(up.cell + j) * m_reduced.width + across.cell + i], across.shares[i] * up.shares[j]);
}

bool cScaledOutput::PutPixel(int64_t x, int64_t y, uint32_t pixel)
{
    if (!m_active)
        return false;
    if (IsDirect()) {
        if (uint32_t* place = DirectPixel(x, y))
            *place = pixel;
        return true;
    }
    Distribute(x, y, [pixel](sCell& cell, double share) {
        for (int channel = 0; channel < kChannelCount<uint32_t>; ++channel)
            cell.sums[channel] += static_cast<float>(share * ChannelOf(pixel, channel));
        cell.weight += share;
    });
    return true;
}

bool cScaledOutput::PutChannel(int64_t x, int64_t y, uint8_t value, int channel)
{
    if (!m_active)
        return false;
    if (channel < 0 || channel > kAlphaChannel)
        return true;
    if (IsDirect()) {
        if (uint32_t* place = DirectPixel(x, y))
            *place |= InChannel<uint32_t>(value, channel);
        return true;
    }
    const double weight = channel == kAlphaChannel ? 0.0 : SplitsPixels() ? kSplitChannelWeight : kWholeChannelWeight;
    Distribute(x, y, [=](sCell& cell, double share) {
        cell.sums[channel] += static_cast<float>(share * value);
        cell.weight += share * weight;
    });
    return true;
}

bool cScaledOutput::NeedsRect(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const
{
    return m_neededX0 <= x1 && m_neededX1 >= x0 && m_neededY0 <= y1 && m_neededY1 >= y0;
}

void cScaledOutput::End()
{
    if (m_active && !IsDirect()) {
        // The reduced size is rounded from the longer side's factor, and so can pass the box by a pixel.
        const int64_t rows = std::min(m_reduced.height, m_target->height - m_bottom);
        const int64_t columns = std::min(m_reduced.width, m_target->width - m_left);
        for (int64_t row = 0; row < rows; ++row)
            for (int64_t column = 0; column < columns; ++column) {
                const sCell& cell = m_cells[row * m_reduced.width + column];
                const double scale = cell.weight == 0.0 ? 0.0 : 1.0 / cell.weight;
                m_target->pixels[(m_bottom + row) * m_target->width + m_left + column] = FromChannels<uint32_t>(
                    [&](int channel) { return std::min(cell.sums[channel] * scale + 0.5, 255.0); });
            }
    }
    Detach();
}
