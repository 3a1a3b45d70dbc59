#include "picture/formats/jbig2/jbig2.h"

#include "picture/fitted_loading.h"
#include "picture/formats/bilevel_row.h"
#include "picture/formats/jbig2/generic_region.h"

namespace {

// A few bytes can describe a region of any size, and a page can have any number of them. Their pixels together are
// limited to far more than real overlaps and overhangs need.
int64_t RegionPixelBudget(sPictSize page)
{
    constexpr int64_t kLayers = 4;
    constexpr int64_t kSpare = 1 << 22;
    return std::min(kLayers * page.width * page.height + kSpare, kMaxPixelCount);
}

// Decodes the region and puts it on the page, also when it is incomplete.
bool DecodeRegion(cStreamReader& in, const sJBIG2Data& data, cBilevelBitmap& page, int64_t& pixelBudget)
{
    if (!in.Seek(data.offset))
        return false;
    auto header = ReadRegionHeader(in);
    if (!header || CheckedPixelCount(header->width, header->height) == 0 ||
        std::cmp_greater_equal(header->x, page.Width()) || std::cmp_greater_equal(header->y, page.Height()))
        return false;
    // No row depends on those below it, so the rows below the page need no decoding.
    header->height = std::min(header->height, page.Height() - header->y);
    const int64_t pixels = int64_t{header->width} * header->height;
    sMQDecoder decoder;
    if (pixels > pixelBudget || !MQInitDecoder(decoder, in, data.end))
        return false;
    pixelBudget -= pixels;

    cBilevelBitmap region;
    const bool decoded = DecodeGenericRegion(decoder, *header, region);
    page.Paste(region, header->x, header->y);
    return decoded;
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
    cBilevelBitmap bitmap;
    if (!page || !bitmap.Allocate(page->size.width, page->size.height) || !BeginImage(bitmap.Width(), bitmap.Height()))
        return false;
    cStreamReader in(stream);
    int64_t pixelBudget = RegionPixelBudget(page->size);
    bool complete = !m_file.isCut;
    for (const sJBIG2Data& region : page->regions)
        complete &= DecodeRegion(in, region, bitmap, pixelBudget);
    PutPage(bitmap);
    return complete;
}

void cPictJBIG2::PutPage(const cBilevelBitmap& page)
{
    for (int row = 0; row < page.Height(); ++row) {
        const int y = page.Height() - 1 - row;
        ExpandBilevelRow(page.Row(row), OutputRow(y));
        CommitRow(y);
    }
}

bool cPictJBIG2::DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool,
                                   uint32_t background)
{
    const sJBIG2Page* page = FindPage(stream, frame);
    return page && CheckedPixelCount(page->size.width, page->size.height) > 0 &&
           LoadFrameIntoBox(*this, stream, frame, page->size, target, box, background);
}
