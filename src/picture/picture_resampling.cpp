// Resampling a decoded picture into a box.
#include "picture/picture_base.h"

#include "picture/checked_allocation.h"

namespace {

using sChannels = std::array<double, 4>;

// The last source column of a span is left out when the span only grazes it; the last row always counts.
constexpr double kColumnSliver = 0.01;
constexpr double kRowSliver = 0.0;

// The part of a picture that is filtered.
template <typename Pixel>
struct _sourceblock {
    const Pixel* first;
    int64_t stride;
    sPictSize size;

    sChannels At(int64_t x, int64_t y) const
    {
        constexpr double scale = std::is_same_v<Pixel, uint64_t> ? 1.0 / 256 : 1.0;
        const Pixel pixel = first[y * stride + x];
        return {ChannelOf(pixel, 0) * scale, ChannelOf(pixel, 1) * scale, ChannelOf(pixel, 2) * scale,
                ChannelOf(pixel, 3) * scale};
    }
};

// The weighted mean of value(i) over [start, start + step), cut at `count`.
template <typename Value>
sChannels AverageSpan(double start, double step, int64_t count, double sliver, Value&& value)
{
    // Rounding the shorter side up can put its last span wholly behind the picture.
    if (start >= count)
        return value(count - 1);
    sChannels sums{};
    double total = 0;
    const auto add = [&](int64_t index, double weight) {
        const sChannels channels = value(index);
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += channels[i] * weight;
        total += weight;
    };
    const double end = std::min<double>(start + step, count);
    const auto last = static_cast<int64_t>(end);
    auto index = static_cast<int64_t>(start);
    if (index != start) {
        add(index, 1.0 - (start - index));
        ++index;
    }
    for (; index < last; ++index)
        add(index, 1.0);
    if (end - last > sliver)
        add(last, end - last);
    for (double& sum : sums)
        sum /= total;
    return sums;
}

// Works by output rows, so that only the source rows of one span are touched at a time.
template <typename Pixel>
void BoxFilter(const _sourceblock<Pixel>& source, uint32_t* out, int64_t outStride, sPictSize size, double step)
{
    const bool sameWidth = size.width == source.size.width;
    const bool sameHeight = size.height == source.size.height;
    double bottom = 0;
    for (int64_t y = 0; y < size.height; ++y, bottom += step) {
        double left = 0;
        for (int64_t x = 0; x < size.width; ++x, left += step) {
            const auto ofRow = [&](int64_t row) {
                const auto at = [&](int64_t column) { return source.At(column, row); };
                return sameWidth ? at(x) : AverageSpan(left, step, source.size.width, kColumnSliver, at);
            };
            const sChannels mean =
                sameHeight ? ofRow(y) : AverageSpan(bottom, step, source.size.height, kRowSliver, ofRow);
            const double rounding = sameHeight ? 0.5 : 0.0;
            out[y * outStride + x] = FromChannels<uint32_t>([&](int i) { return std::min(mean[i] + rounding, 255.0); });
        }
    }
}

template <typename Pixel>
void CopyBlock(const _sourceblock<Pixel>& source, uint32_t* out, int64_t outStride, sPictSize size,
               const sDeepConversion& conversion)
{
    for (int64_t y = 0; y < size.height; ++y) {
        const Pixel* row = source.first + y * source.stride;
        if constexpr (std::is_same_v<Pixel, uint64_t>)
            std::transform(row, row + size.width, out + y * outStride, conversion);
        else
            std::copy_n(row, size.width, out + y * outStride);
    }
}

double FilterStep(sPictSize picture, const sPictPlacement& place, const sPictScaleTarget& target)
{
    if (place.isWindow)
        return 1.0 / target.factor;
    return picture.width <= picture.height ? double(picture.height) / place.scaled.height
                                           : double(picture.width) / place.scaled.width;
}

} // namespace

bool cPictBase::ResampleInto(sPictScaleTarget* target) const
{
    return target && target->IsUsable() && WithBuffer(*this, [&]<typename Pixel>(const _typebuf<Pixel>& pixels) {
               const auto place = PlaceInTarget(m_size, *target);
               if (!place)
                   return false;
               const bool unscaled = place->scaled == m_size;
               const sPictSize least = unscaled ? place->visible : sPictSize{1, 1};
               const int64_t x = std::min(target->x, Width() - least.width);
               const int64_t y = std::min(target->y, Height() - least.height);
               const _sourceblock<Pixel> source{&pixels[y * Width() + x], Width(), {Width() - x, Height() - y}};
               uint32_t* out = target->pixels + place->bottom * target->width + place->left;
               if (unscaled)
                   CopyBlock(source, out, target->width, place->visible, m_conversion);
               else
                   BoxFilter(source, out, target->width, place->visible, FilterStep(m_size, *place, *target));
               return true;
           });
}

bool cPictBase::FitInto(cPictBase& source, cPictBase& target, int64_t maxWidth, int64_t maxHeight, uint32_t background)
{
    if (!source.Pixels())
        return false;
    if (source.m_size.FitsIn({maxWidth, maxHeight})) {
        source.MoveImageTo(target);
        return true;
    }
    const sPictSize fitted = source.m_size.FittedIn({maxWidth, maxHeight});
    if (fitted.IsEmpty() || !target.AllocFilled(fitted.width, fitted.height, 0))
        return false;
    sPictScaleTarget box;
    InitScaleTarget(box, &target);
    box.background = background;
    if (!source.ResampleInto(&box))
        return false;
    source.ClearImage();
    return true;
}
