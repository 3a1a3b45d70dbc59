#include "picture/formats/jbig2/jbig2.h"

#include "picture/fitted_loading.h"
#include "picture/formats/bilevel_row.h"
#include "picture/formats/jbig2/generic_region.h"
#include "picture/pixel.h"

namespace {

// A region as it lies on its page.
struct sPlacedRegion {
    cBilevelBitmap bitmap;
    int x = 0;
    int y = 0;
};

// A few bytes can describe a region of any size, and a page can have any number of them. Their pixels together are
// limited to far more than real overlaps and overhangs need.
int64_t RegionPixelBudget(sPictSize page)
{
    constexpr int64_t kLayers = 4;
    constexpr int64_t kSpare = 1 << 22;
    return std::min(kLayers * page.width * page.height + kSpare, kMaxPixelCount);
}

// The rows of a region that are decoded: none of a region off its page, and none below the page, since no row depends
// on those below it.
int64_t RowsToDecode(const sJBIG2RegionHeader& header, sPictSize page)
{
    const bool hasPixels = CheckedPixelCount(header.width, header.height) > 0;
    const bool startsOnPage = std::cmp_less(header.x, page.width) && std::cmp_less(header.y, page.height);
    return hasPixels && startsOnPage ? std::min<int64_t>(header.height, page.height - header.y) : 0;
}

// Decodes a region of the page, also when it is incomplete.
bool DecodeRegion(cStreamReader& in, const sJBIG2Data& data, sPictSize page, int64_t& pixelBudget,
                  sPlacedRegion& region)
{
    if (!in.Seek(data.offset))
        return false;
    auto header = ReadRegionHeader(in);
    if (!header)
        return false;
    header->height = static_cast<uint32_t>(RowsToDecode(*header, page));
    if (header->height == 0)
        return false;
    const int64_t pixels = int64_t{header->width} * header->height;
    sMQDecoder decoder;
    if (pixels > pixelBudget || !MQInitDecoder(decoder, in, data.end))
        return false;
    pixelBudget -= pixels;
    region.x = static_cast<int>(header->x);
    region.y = static_cast<int>(header->y);
    return DecodeGenericRegion(decoder, *header, region.bitmap);
}

// For a thumbnail: the side of the squares of page pixels that become one pixel before the scaled output takes them,
// so that it sees a few times the box rather than the page.
int64_t ReductionFor(sPictSize page, sPictSize box)
{
    constexpr int64_t kPixelsLeftPerBoxPixel = 8;
    if (box.IsEmpty())
        return 1;
    return std::max<int64_t>(1, std::min(page.width / box.width, page.height / box.height) / kPixelsLeftPerBoxPixel);
}

int64_t ReductionFor(sPictSize page, const sPictScaleTarget& target)
{
    return target.mode == kScaleModeFit ? ReductionFor(page, {target.width, target.height}) : 1;
}

// The page in squares of `reduction` pixels a side.
sPictSize ReducedSize(sPictSize page, int64_t reduction)
{
    return {(page.width + reduction - 1) / reduction, (page.height + reduction - 1) / reduction};
}

// Those of all regions together, which may lie on top of each other.
int64_t PixelsOfRegions(const sJBIG2Page& page)
{
    int64_t pixels = 0;
    for (const sJBIG2Data& data : page.regions) {
        // Beyond every bound already, and far from overflowing.
        if (pixels > kMaxPixelCount)
            break;
        if (data.region)
            pixels += int64_t{data.region->width} * RowsToDecode(*data.region, page.size);
    }
    return pixels;
}

// Columns from the first up to the second, left to right and apart from each other.
using ColumnSpans = std::vector<std::pair<int64_t, int64_t>>;

ColumnSpans Merged(ColumnSpans spans)
{
    std::ranges::sort(spans);
    ColumnSpans merged;
    for (const auto& span : spans)
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    return merged;
}

// The regions that reach into each band in turn, in the order of the file, so that a band costs what lies in it and not
// what the whole page holds.
class cRegionsByBand
{
public:
    explicit cRegionsByBand(const std::vector<sPlacedRegion>& regions) : m_regions(regions)
    {
        for (size_t i = 0; i < regions.size(); ++i)
            if (!regions[i].bitmap.IsEmpty())
                m_byTop.push_back(i);
        std::ranges::stable_sort(m_byTop, {}, [&](size_t i) { return regions[i].y; });
    }

    // For bands from the top of the page down.
    std::span<const size_t> In(int top, int rows)
    {
        std::erase_if(m_inBand, [&](size_t i) { return Bottom(i) <= top; });
        for (; m_next < m_byTop.size() && m_regions[m_byTop[m_next]].y < top + rows; ++m_next)
            m_inBand.insert(std::ranges::upper_bound(m_inBand, m_byTop[m_next]), m_byTop[m_next]);
        return m_inBand;
    }

private:
    int Bottom(size_t i) const { return m_regions[i].y + m_regions[i].bitmap.Height(); }

    const std::vector<sPlacedRegion>& m_regions;
    std::vector<size_t> m_byTop; // of those with pixels, by their first row
    size_t m_next = 0;
    std::vector<size_t> m_inBand; // in the order of the file
};

// The rows of the page from `top` on, as far as the band goes: its default colour, under the regions in the order of
// the file. Gives the columns that regions cover; all others are of the default colour.
ColumnSpans ComposeBand(const sJBIG2Page& page, const std::vector<sPlacedRegion>& regions,
                        std::span<const size_t> inBand, int top, int rows, cBilevelBitmap& band)
{
    band.Fill(page.isBlackByDefault);
    ColumnSpans covered;
    for (const size_t index : inBand) {
        const sPlacedRegion& region = regions[index];
        const int first = std::max(top, region.y), end = std::min(top + rows, region.y + region.bitmap.Height());
        if (first >= end)
            continue;
        band.PasteRows(region.bitmap, first - region.y, region.x, first - top);
        covered.emplace_back(region.x, std::min(region.x + region.bitmap.Width(), band.Width()));
    }
    return Merged(std::move(covered));
}

// The black pixels of the square of the band's rows and the columns from x0 up to x1, whose covered columns start with
// `span`. Only those are counted, so that a square costs what the regions in it do.
int64_t BlackInSquare(const cBilevelBitmap& band, int rows, bool isBlackByDefault, ColumnSpans::const_iterator span,
                      ColumnSpans::const_iterator end, int64_t x0, int64_t x1)
{
    int64_t black = 0, covered = 0;
    for (; span != end && span->first < x1; ++span) {
        const int64_t from = std::max(x0, span->first), to = std::min(x1, span->second);
        covered += to - from;
        for (int y = 0; y < rows; ++y)
            black += band.CountBlack(y, from, to);
    }
    return isBlackByDefault ? black + (x1 - x0 - covered) * rows : black;
}

} // namespace

bool cPictJBIG2::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    m_file = {};
    return DecodeFrameInfo(stream, 0, info);
}

int cPictJBIG2::CountFrames(cFileIOTarget& stream)
{
    if (!IsParsed())
        m_file = ParseSegments(stream);
    return static_cast<int>(m_file.pages.size());
}

const sJBIG2Page* cPictJBIG2::FindPage(cFileIOTarget& stream, int frame)
{
    return frame >= 0 && frame < CountFrames(stream) ? &m_file.pages[frame] : nullptr;
}

bool cPictJBIG2::DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info)
{
    const sJBIG2Page* page = FindPage(stream, frame);
    if (page)
        info = {page->size.width, page->size.height};
    return page != nullptr;
}

int64_t cPictJBIG2::PixelsMadeToReduce(cFileIOTarget& stream, int frame, sPictSize size, sPictSize fitted)
{
    const sJBIG2Page* page = FindPage(stream, frame);
    if (!page)
        return cPictBase::PixelsMadeToReduce(stream, frame, size, fitted);
    const sPictSize reduced = ReducedSize(page->size, ReductionFor(page->size, fitted));
    return PixelsOfRegions(*page) + reduced.width * reduced.height;
}

bool cPictJBIG2::DecodeFrame(cFileIOTarget& stream, int frame)
{
    const sJBIG2Page* page = FindPage(stream, frame);
    if (!page || CheckedPixelCount(page->size.width, page->size.height) == 0)
        return false;
    cStreamReader in(stream);
    return HasScaleTarget() ? DecodeReduced(in, *page, ReductionFor(page->size, *ScaleTarget()))
                            : DecodeWhole(in, *page);
}

bool cPictJBIG2::DecodeWhole(cStreamReader& in, const sJBIG2Page& page)
{
    cBilevelBitmap bitmap;
    if (!bitmap.Allocate(page.size.width, page.size.height) || !BeginImage(bitmap.Width(), bitmap.Height()))
        return false;
    if (page.isBlackByDefault)
        bitmap.Fill(true);
    int64_t pixelBudget = RegionPixelBudget(page.size);
    bool complete = !m_file.isCut;
    for (const sJBIG2Data& data : page.regions) {
        sPlacedRegion region;
        complete &= DecodeRegion(in, data, page.size, pixelBudget, region);
        if (!region.bitmap.IsEmpty())
            bitmap.Paste(region.bitmap, region.x, region.y);
    }
    for (int row = 0; row < bitmap.Height(); ++row) {
        const int y = bitmap.Height() - 1 - row;
        ExpandBilevelRow(bitmap.Row(row), OutputRow(y));
        CommitRow(y);
    }
    return complete;
}

// The page is never held whole: each band of `reduction` rows is made from the regions, and each square of it becomes
// one grey pixel.
bool cPictJBIG2::DecodeReduced(cStreamReader& in, const sJBIG2Page& page, int64_t reduction)
{
    int64_t pixelBudget = RegionPixelBudget(page.size);
    bool complete = !m_file.isCut;
    std::vector<sPlacedRegion> regions(page.regions.size());
    for (size_t i = 0; i < regions.size(); ++i)
        complete &= DecodeRegion(in, page.regions[i], page.size, pixelBudget, regions[i]);

    const auto [width, height] = ReducedSize(page.size, reduction);
    cBilevelBitmap band;
    // Each square lands where it lies on the page, those of the last column and row cut at its edge.
    if (!band.Allocate(page.size.width, reduction) || !BeginBlockMeansImage(page.size, static_cast<int>(reduction)))
        return false;
    cRegionsByBand regionsByBand(regions);
    for (int64_t row = 0; row < height; ++row) {
        const int top = static_cast<int>(row * reduction);
        const int rows = static_cast<int>(std::min<int64_t>(reduction, page.size.height - top));
        const ColumnSpans covered = ComposeBand(page, regions, regionsByBand.In(top, rows), top, rows, band);
        auto span = covered.begin();
        const std::span<uint32_t> out = OutputRow(height - 1 - row);
        for (int64_t column = 0; column < width; ++column) {
            const int64_t x0 = column * reduction, x1 = std::min(x0 + reduction, page.size.width);
            while (span != covered.end() && span->second <= x0)
                ++span;
            const int64_t black = BlackInSquare(band, rows, page.isBlackByDefault, span, covered.end(), x0, x1);
            const int64_t all = (x1 - x0) * rows;
            out[column] = GreyPixel(static_cast<unsigned>((255 * (all - black) + all / 2) / all));
        }
        CommitRow(height - 1 - row);
    }
    return complete;
}

bool cPictJBIG2::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool,
                                   uint32_t background)
{
    const sJBIG2Page* page = FindPage(stream, frame);
    return page && CheckedPixelCount(page->size.width, page->size.height) > 0 &&
           LoadFrameIntoBox(*this, stream, frame, page->size, target, box, background);
}
