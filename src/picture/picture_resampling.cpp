// Resampling a decoded picture into a box.
#include "picture/picture_base.h"

#include "picture/checked_allocation.h"
#include "picture/row_resample.h"

namespace {

using sChannels = std::array<double, 4>;

// The last source column of a span is left out when the span only grazes it; the last row always counts.
constexpr double kColumnSliver = 0.01;
// The comparison with this value is strict, so a span that ends exactly on a row boundary still
// leaves out the row behind it, which may lie outside the picture.
constexpr double kRowSliver = 0.0;

// The part of a picture that is filtered.
template <typename Pixel>
struct _sourceblock {
    const Pixel* first;
    // Counted in pixels. It is 0 where the block is a single row and no second one is ever
    // reached.
    int64_t stride;
    sPictSize size;

    sChannels At(int64_t x, int64_t y) const
    {
        // Deep channels are brought to the byte range but keep their fraction: 65535 becomes about
        // 255.996, which is one reason why Write caps its values at 255.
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
    // A start inside a column gives that column only its remaining part. Start 2.5 with step 2.5
    // ends at 5: column 2 weighs 0.5, columns 3 and 4 weigh 1 each, 2.5 in total.
    if (index != start) {
        add(index, 1.0 - (start - index));
        ++index;
    }
    for (; index < last; ++index)
        add(index, 1.0);
    // When the span ends at the picture's edge, last equals count and the remainder is 0, so no
    // value past the end is asked for.
    if (end - last > sliver)
        add(last, end - last);
    // Dividing by the weight that was really added, not by step, keeps the mean right where a
    // sliver was left out or the span was cut at the edge.
    for (double& sum : sums)
        sum /= total;
    return sums;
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

// One step serves both directions, taken from the longer side: 4000 by 3000 reduced to 400 by 300
// gives 10. The rounded shorter side may not match it exactly, which AverageSpan and RowTaps allow
// for. In a window the factor decides: 0.25 gives a step of 4.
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
               const auto resample = cRowResample::Begin(m_size, *target, m_conversion);
               if (!resample)
                   return false;
               // The filter builds its sums as rows arrive, so they must come in ascending order,
               // with Finish after the last.
               for (int64_t y = 0; y < Height(); ++y)
                   resample->PutRow(y, std::span<const Pixel>(&pixels[y * Width()], Width()));
               resample->Finish();
               return true;
           });
}

// The rows of the box in order, each from the source rows of its span. A source row that two spans share adds to
// both, so that every sum adds its rows in the order in which a filter over the whole picture would.
class cRowResample::cBoxFilter
{
public:
    cBoxFilter(sPictSize block, sPictSize size, double step, uint32_t* out, int64_t outStride)
        : m_block(block), m_size(size), m_step(step), m_out(out), m_outStride(outStride), m_rows(size.height)
    {
        double left = 0;
        for (int64_t x = 0; x < size.width; ++x, left += step)
            m_lefts.push_back(left);
        double bottom = 0;
        for (int64_t y = 0; y < size.height; ++y, bottom += step)
            m_rows[y].taps = RowTaps(bottom);
    }

    // Row r of the block, from its first column.
    template <typename Pixel>
    void AddRow(int64_t r, const Pixel* row)
    {
        const _sourceblock<Pixel> source{row, 0, {m_block.width, 1}};
        std::vector<sChannels> values(m_size.width);
        // Columns are averaged first; the rows are then combined from these means alone, without
        // going back to the pixels.
        for (int64_t x = 0; x < m_size.width; ++x) {
            const auto at = [&](int64_t column) { return source.At(column, 0); };
            values[x] = IsSameWidth() ? at(x) : AverageSpan(m_lefts[x], m_step, m_block.width, kColumnSliver, at);
        }
        // With equal heights there are no rows to combine, so this one is written at once. Here
        // 0.5 is added for rounding, which the combined rows do without.
        if (IsSameHeight()) {
            if (r < m_size.height)
                Write(r, values, 0.5);
            return;
        }
        // Spans start in ascending order, so the first that does not await r ends the search. With
        // a step of 2.5, box row 0 takes source rows 0, 1 and half of 2, and box row 1 the other
        // half of 2, then 3 and 4.
        for (int64_t y = m_firstOpen; y < m_size.height && m_rows[y].Awaits(r); ++y)
            AddToRow(y, r, values);
        // A row without taps never counts as done, so the front stops there and Finish finds it.
        while (m_firstOpen < m_size.height && m_rows[m_firstOpen].IsDone())
            ++m_firstOpen;
        if (r == m_block.height - 1)
            m_lastValues = std::move(values);
    }

    // Spans that start behind the picture take its last row, unaveraged.
    void Finish()
    {
        // The last values exist only after the block's last row has come through the vertical
        // filter; without them nothing is written.
        for (int64_t y = m_firstOpen; y < m_size.height && !m_lastValues.empty(); ++y)
            if (m_rows[y].taps.empty())
                Write(y, m_lastValues, 0.0);
    }

private:
    struct sTap {
        int64_t row;
        double weight;
    };

    struct sBoxRow {
        bool Awaits(int64_t r) const { return !taps.empty() && next < taps.size() && taps[next].row <= r; }
        bool IsDone() const { return !taps.empty() && next == taps.size(); }

        std::vector<sTap> taps;
        size_t next = 0;
        std::vector<sChannels> sums;
        double total = 0;
    };

    bool IsSameWidth() const { return m_size.width == m_block.width; }
    bool IsSameHeight() const { return m_size.height == m_block.height; }

    // The rows of AverageSpan over [start, start + step), in its order; none for a span behind the picture.
    std::vector<sTap> RowTaps(double start) const
    {
        std::vector<sTap> taps;
        const int64_t count = m_block.height;
        if (start >= count)
            return taps;
        const double end = std::min<double>(start + m_step, count);
        const auto last = static_cast<int64_t>(end);
        auto index = static_cast<int64_t>(start);
        if (index != start) {
            taps.push_back({index, 1.0 - (start - index)});
            ++index;
        }
        for (; index < last; ++index)
            taps.push_back({index, 1.0});
        if (end - last > kRowSliver)
            taps.push_back({last, end - last});
        return taps;
    }

    void AddToRow(int64_t y, int64_t r, const std::vector<sChannels>& values)
    {
        sBoxRow& row = m_rows[y];
        // Sums take memory only between the first and the last source row of a span, so the whole
        // box never needs them at once.
        row.sums.resize(m_size.width);
        // A span shorter than a row can start and end inside the same one, which then has two
        // taps: start 0.4 and step 0.4 give row 0 the weights 0.6 and 0.8. Both are used now, as r
        // does not come again.
        for (; row.next < row.taps.size() && row.taps[row.next].row == r; ++row.next) {
            const double weight = row.taps[row.next].weight;
            for (int64_t x = 0; x < m_size.width; ++x)
                for (size_t i = 0; i < row.sums[x].size(); ++i)
                    row.sums[x][i] += values[x][i] * weight;
            row.total += weight;
        }
        if (!row.IsDone())
            return;
        for (sChannels& sums : row.sums)
            for (double& sum : sums)
                sum /= row.total;
        Write(y, row.sums, 0.0);
        row.sums = {};
    }

    void Write(int64_t y, const std::vector<sChannels>& means, double rounding)
    {
        for (int64_t x = 0; x < m_size.width; ++x)
            m_out[y * m_outStride + x] =
                FromChannels<uint32_t>([&](int i) { return std::min(means[x][i] + rounding, 255.0); });
    }

    sPictSize m_block;
    sPictSize m_size;
    double m_step;
    uint32_t* m_out;
    int64_t m_outStride;
    std::vector<double> m_lefts;
    std::vector<sBoxRow> m_rows;
    int64_t m_firstOpen = 0;
    std::vector<sChannels> m_lastValues;
};

std::unique_ptr<cRowResample> cRowResample::Begin(sPictSize picture, sPictScaleTarget& target,
                                                  const sDeepConversion& conversion)
{
    const auto place = PlaceInTarget(picture, target);
    if (!place)
        return nullptr;
    std::unique_ptr<cRowResample> resample(new cRowResample);
    resample->m_conversion = conversion;
    const bool unscaled = place->scaled == picture;
    // Unscaled, the start is moved back until the visible part fits: with a width of 1000, 300
    // visible and x at 900, it becomes 700. Scaled, at least one column and one row must remain.
    const sPictSize least = unscaled ? place->visible : sPictSize{1, 1};
    resample->m_x = std::min(target.x, picture.width - least.width);
    resample->m_y = std::min(target.y, picture.height - least.height);
    resample->m_block = {picture.width - resample->m_x, picture.height - resample->m_y};
    resample->m_out = target.pixels + place->bottom * target.width + place->left;
    resample->m_outStride = target.width;
    // Just one of the two ways is set up, and Put and Finish choose by whether m_filter exists.
    if (unscaled)
        resample->m_copied = place->visible;
    else
        resample->m_filter = std::make_unique<cBoxFilter>(
            resample->m_block, place->visible, FilterStep(picture, *place, target), resample->m_out, target.width);
    return resample;
}

// Defined after cBoxFilter, because destroying m_filter needs the complete type.
cRowResample::~cRowResample() = default;

void cRowResample::PutRow(int64_t y, std::span<const uint32_t> row)
{
    Put(y, row);
}

void cRowResample::PutRow(int64_t y, std::span<const uint64_t> row)
{
    Put(y, row);
}

template <typename Pixel>
void cRowResample::Put(int64_t y, std::span<const Pixel> row)
{
    // y counts rows of the picture and r rows of the block. Rows outside the block are ignored, so
    // a caller can pass every row, each in full width since m_x is added to its start.
    const int64_t r = y - m_y;
    if (r < 0 || r >= m_block.height)
        return;
    if (m_filter) {
        m_filter->AddRow(r, row.data() + m_x);
        return;
    }
    if (r >= m_copied.height)
        return;
    const _sourceblock<Pixel> source{row.data() + m_x, 0, m_copied};
    CopyBlock(source, m_out + r * m_outStride, m_outStride, {m_copied.width, 1}, m_conversion);
}

void cRowResample::Finish()
{
    if (m_filter)
        m_filter->Finish();
}

bool cPictBase::FitInto(cPictBase& source, cPictBase& target, int64_t maxWidth, int64_t maxHeight, uint32_t background)
{
    if (!source.Pixels())
        return false;
    // A picture that already fits is handed over without resampling. Otherwise the source gives up
    // its image only after the reduction has succeeded.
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
    box.hasFittedSize = true;
    if (!source.ResampleInto(&box))
        return false;
    source.ClearImage();
    return true;
}
