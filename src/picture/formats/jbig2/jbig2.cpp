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

// Decodes a region of the page, also when it is incomplete.
bool DecodeRegion(cStreamReader& in, const sJBIG2Data& data, sPictSize page, int64_t& pixelBudget,
                  sPlacedRegion& region)
{
    if (!in.Seek(data.offset))
        return false;
    auto header = ReadRegionHeader(in);
    if (!header || CheckedPixelCount(header->width, header->height) == 0 ||
        std::cmp_greater_equal(header->x, page.width) || std::cmp_greater_equal(header->y, page.height))
        return false;
    // No row depends on those below it, so the rows below the page need no decoding.
    header->height = std::min<int64_t>(header->height, page.height - header->y);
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
int64_t ReductionFor(sPictSize page, const sPictScaleTarget& target)
{
    constexpr int64_t kPixelsLeftPerBoxPixel = 8;
    if (target.mode != kScaleModeFit || target.width < 1 || target.height < 1)
        return 1;
    return std::max<int64_t>(1,
                             std::min(page.width / target.width, page.height / target.height) / kPixelsLeftPerBoxPixel);
}

// The rows of the page from `top` on, as far as the band goes: its default colour, under the regions in the order of
// the file. Gives the columns that regions cover.
std::pair<int64_t, int64_t> ComposeBand(const sJBIG2Page& page, const std::vector<sPlacedRegion>& regions, int top,
                                        int rows, cBilevelBitmap& band)
{
    band.Fill(page.isBlackByDefault);
    int64_t left = band.Width(), right = 0;
    for (const sPlacedRegion& region : regions) {
        const int first = std::max(top, region.y), end = std::min(top + rows, region.y + region.bitmap.Height());
        if (first >= end)
            continue;
        band.PasteRows(region.bitmap, first - region.y, region.x, first - top);
        left = std::min<int64_t>(left, region.x);
        right = std::max<int64_t>(right, std::min(region.x + region.bitmap.Width(), band.Width()));
    }
    return {left, right};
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

    const int64_t width = (page.size.width + reduction - 1) / reduction;
    const int64_t height = (page.size.height + reduction - 1) / reduction;
    cBilevelBitmap band;
    if (!band.Allocate(page.size.width, reduction) || !BeginImage(width, height))
        return false;
    for (int64_t row = 0; row < height; ++row) {
        const int top = static_cast<int>(row * reduction);
        const int rows = static_cast<int>(std::min<int64_t>(reduction, page.size.height - top));
        const auto [covered, right] = ComposeBand(page, regions, top, rows, band);
        // Outside the regions only the default colour needs no counting.
        const int64_t left = page.isBlackByDefault ? 0 : covered;
        const int64_t end = page.isBlackByDefault ? page.size.width : right;
        const std::span<uint32_t> out = OutputRow(height - 1 - row);
        for (int64_t column = 0; column < width; ++column) {
            const int64_t x0 = column * reduction, x1 = std::min(x0 + reduction, page.size.width);
            int64_t black = 0;
            for (int y = 0; y < rows && x1 > left && x0 < end; ++y)
                black += band.CountBlack(y, std::max(x0, left), std::min(x1, end));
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
