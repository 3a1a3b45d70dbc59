// A page of text against FreeType's unhinted rendering blended into the same 32-bit page, and the start-up scan of
// the font folder against fc-scan.
#include "bench.h"
#include "fonts/font_registry.h"
#include "raster/draw_target.h"

#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <memory>
#include <numeric>
#include <vector>

namespace {

// Plain ASCII, so that DrawFreeTypePage can pass each char to FreeType as a character code.
constexpr char kLine[] = "The package manager installs, updates and removes software; it keeps a backup of 42 files.";
constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";
constexpr char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";
constexpr char kDejaVuName[] = "DejaVu Sans Condensed";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kInk = 0xFF203040;
constexpr int kSizes[] = {13, 20, 40};
// Pages of about the same area at each size.
constexpr int kLinesAt13 = 200;
constexpr int kWarmRuns = 20;
constexpr int kColdRuns = 5;

// The page that both sides draw into, lines of kLine one under the other.
struct sPage {
    // Larger sizes get fewer lines: 200 at 13 px, 200 * 13 / 20 = 130 at 20 px and 65 at 40 px.
    // Every pixel starts opaque white.
    explicit sPage(int size)
        : size(size), lineHeight(size * 5 / 4), lines(kLinesAt13 * 13 / size), width(size * 60),
          pixels(static_cast<size_t>(width) * lines * lineHeight, kWhite)
    {}

    // The first baseline lies `size` pixels below the top edge, which leaves a quarter of the size
    // under it for descenders. At 13 px the line height is 16, so the baselines are at 13, 29, 45
    // and so on.
    int Baseline(int line) const { return size + line * lineHeight; }

    // Members are initialised in the order of their declaration, so `pixels` must stay below the
    // three members that give its length.
    int size;
    int lineHeight;
    int lines;
    int width;
    std::vector<uint32_t> pixels;
};

// `label` appears in the report and `name` is what the registry is asked for; `fromFolder` chooses
// between scanning the font folder and registering the built-in face.
struct sOurFace {
    const char* label;
    const char* name;
    bool fromFolder;
};

constexpr sOurFace kOurFaces[] = {{"built-in face", kBuiltInFaceName, false}, {kDejaVuName, kDejaVuName, true}};

// Each call builds a new registry, so no measurement starts with faces or glyph masks that an
// earlier one loaded.
std::unique_ptr<cFontRegistry> LoadRegistry(const sOurFace& face)
{
    auto registry = std::make_unique<cFontRegistry>();
    if (!(face.fromFolder ? registry->ScanDirectory(kDejaVuFolder, false) : registry->RegisterBuiltInFace()))
        std::abort();
    return registry;
}

// Draws over whatever the page already holds; repeated runs do not clear it.
void DrawOurPage(const cCnvFontObject& font, sPage& page)
{
    // Converted on the first call only, so the conversion stays out of later pages.
    static const auto text = WideFromUtf8(kLine);
    // sPage stores no height, so it is derived from the buffer: at 13 px 780 * 3200 pixels / 780
    // gives 3200 rows.
    cRasterDrawTarget32 target(page.pixels.data(), page.width, static_cast<int>(page.pixels.size() / page.width));
    // The page's rows run downwards, so the matrix negates y and the baseline is passed negated to
    // match. The first line at 13 px passes -13 and lands on row 13.
    const sAffineMatrix rowsDownward{.d = -1};
    for (int line = 0; line < page.lines; ++line)
        font.DrawTextRun(&target, text.Text(), -1, 2, -page.Baseline(line), {.colour = kInk}, &rowsDownward);
}

// Callers do not free the result, and keep the registry alive for as long as they draw with it.
const cCnvFontObject& OurFont(cFontRegistry& registry, const sOurFace& face, int size)
{
    const cCnvFontObject* font = registry.GetFontObject(face.name, false, false, false, size, size);
    if (!font)
        std::abort();
    return *font;
}

double TimeOurWarmPage(const sOurFace& face, int size)
{
    const auto registry = LoadRegistry(face);
    const cCnvFontObject& font = OurFont(*registry, face, size);
    sPage page(size);
    // This untimed page fills the glyph cache, so that the timed runs measure drawing from it.
    DrawOurPage(font, page);
    return BestSeconds([&] { DrawOurPage(font, page); }, kWarmRuns);
}

// From loading the face to the first page.
double TimeOurColdPage(const sOurFace& face, int size)
{
    return BestSeconds(
        [&] {
            // Registry and page are both made inside the timed work, as in TimeFreeTypeColdPage,
            // so filling the page with white counts equally on both sides.
            const auto registry = LoadRegistry(face);
            sPage page(size);
            DrawOurPage(OurFont(*registry, face, size), page);
            KeepResult(page.pixels[0]);
        },
        kColdRuns);
}

// The peak after a single page, in a registry of its own, so that other sizes and faces do not add
// to it.
int64_t OurCacheBytes(const sOurFace& face, int size)
{
    const auto registry = LoadRegistry(face);
    const cCnvFontObject& font = OurFont(*registry, face, size);
    sPage page(size);
    DrawOurPage(font, page);
    return font.GetProvider().GetMaskCachePeakBytes();
}

// The usual blend of a coverage byte into an opaque pixel, channel by channel.
uint32_t Blend(uint32_t under, uint32_t over, unsigned coverage)
{
    // The alpha byte is set here because the loop covers only the three colour bytes. For example,
    // red 0xFF under 0x20 with coverage 128 gives (255 * 127 + 32 * 128) / 255 = 143.
    uint32_t result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        result |= ((a * (255 - coverage) + b * coverage) / 255) << shift;
    }
    return result;
}

// Blends one rendered glyph, clipping each pixel to the page, since a glyph may reach past its
// edges.
void BlendBitmap(const FT_GlyphSlotRec& slot, int penX, int baseline, sPage& page)
{
    const int rows = static_cast<int>(page.pixels.size() / page.width);
    for (int row = 0; row < static_cast<int>(slot.bitmap.rows); ++row) {
        // FreeType counts bitmap_top upwards from the baseline, so it is subtracted: with the
        // baseline at 13 and a top of 9 the bitmap starts on row 4.
        const int y = baseline - slot.bitmap_top + row;
        if (y < 0 || y >= rows)
            continue;
        for (int column = 0; column < static_cast<int>(slot.bitmap.width); ++column) {
            const int x = penX + slot.bitmap_left + column;
            // Rows are `pitch` bytes apart, which can be more than the width. FT_LOAD_RENDER gives
            // one coverage byte per pixel by default.
            const unsigned coverage = slot.bitmap.buffer[row * slot.bitmap.pitch + column];
            if (coverage == 0 || x < 0 || x >= page.width)
                continue;
            uint32_t& pixel = page.pixels[static_cast<size_t>(y) * page.width + x];
            // Full coverage needs no arithmetic, and zero coverage was skipped above, so only edge
            // pixels pay for the blend.
            pixel = coverage == 255 ? kInk : Blend(pixel, kInk, coverage);
        }
    }
}

// Loads and renders the glyph again for every character, so FreeType's warm pages save only the
// opening of the face and the making of the page.
void DrawFreeTypePage(FT_Face face, sPage& page)
{
    for (int line = 0; line < page.lines; ++line) {
        // The pen counts in 64ths of a pixel, as FreeType's advances do. It starts at 2 pixels,
        // the same margin as in DrawOurPage.
        FT_Pos penX = 2 * 64;
        for (const char character : std::string_view(kLine)) {
            if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING))
                std::abort();
            // The shift drops the fraction for placing only: a pen at 200 draws at pixel 3, while
            // the sum itself keeps the remaining 8 / 64.
            BlendBitmap(*face->glyph, static_cast<int>(penX >> 6), page.Baseline(line), page);
            penX += face->glyph->advance.x;
        }
    }
}

struct sFreeType {
    explicit sFreeType(int size)
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, kDejaVuFile, 0, &face) ||
            FT_Set_Pixel_Sizes(face, size, size))
            std::abort();
    }
    // FT_Done_FreeType also frees the faces opened from the library, so the face is not released
    // separately.
    ~sFreeType() { FT_Done_FreeType(library); }

    FT_Library library;
    FT_Face face;
};

double TimeFreeTypeWarmPage(int size)
{
    const sFreeType freeType(size);
    sPage page(size);
    return BestSeconds([&] { DrawFreeTypePage(freeType.face, page); }, kWarmRuns);
}

double TimeFreeTypeColdPage(int size)
{
    return BestSeconds(
        [&] {
            const sFreeType freeType(size);
            sPage page(size);
            DrawFreeTypePage(freeType.face, page);
            KeepResult(page.pixels[0]);
        },
        kColdRuns);
}

void ReportPages()
{
    char what[100];
    for (const int size : kSizes) {
        // Measured once per size and used for both of our faces. The peer draws DejaVu even when
        // our side draws the built-in face.
        const double peerWarm = TimeFreeTypeWarmPage(size);
        const double peerCold = TimeFreeTypeColdPage(size);
        for (const sOurFace& face : kOurFaces) {
            std::snprintf(what, sizeof what, "page at %d px, %s, warm / FreeType", size, face.label);
            ReportRatio(what, TimeOurWarmPage(face, size), peerWarm, 1);
            std::snprintf(what, sizeof what, "page at %d px, %s, first paint / FreeType", size, face.label);
            ReportRatio(what, TimeOurColdPage(face, size), peerCold, 2);
            std::printf("    glyph cache peak: %.2f MB\n", OurCacheBytes(face, size) / 1e6);
        }
    }
}

// Memory only: a page of 2,500 different Chinese characters, drawn twice.
void ReportCjkPage()
{
    constexpr int kCharacters = 2500, kPerLine = 50;
    for (const int size : kSizes) {
        cFontRegistry registry;
        registry.RegisterBuiltInFace();
        const cCnvFontObject* font = registry.GetFontObject(kBuiltInFaceName, true, false, false, size, size);
        sPage page(size);
        cRasterDrawTarget32 target(page.pixels.data(), page.width, static_cast<int>(page.pixels.size() / page.width));
        // Holds no terminating zero, so DrawTextRun below is given the length.
        std::vector<unsigned short> line(kPerLine);
        const sAffineMatrix rowsDownward{.d = -1};
        for (int repaint = 0; repaint < 2; ++repaint)
            for (int first = 0; first < kCharacters; first += kPerLine) {
                // Each line takes the next 50 code points, from U+4E00 up to U+57C3 at the end of
                // the last line, so no glyph repeats within a pass.
                std::iota(line.begin(), line.end(), static_cast<unsigned short>(0x4E00 + first));
                // The 50 lines fit even the shortest page, which has 65 at 40 px; the remainder
                // would wrap them back to the top if there were more.
                font->DrawTextRun(&target, line.data(), kPerLine, 2, -page.Baseline(first / kPerLine % page.lines),
                                  {.colour = kInk}, &rowsDownward);
            }
        std::printf("page of %d Chinese characters at %d px: glyph cache peak %.2f MB\n", kCharacters, size,
                    font->GetProvider().GetMaskCachePeakBytes() / 1e6);
    }
}

} // namespace

int main()
{
    ReportPages();
    ReportCjkPage();

    // The temporary registry makes each run scan from nothing.
    const double ours = BestSeconds([] { cFontRegistry().ScanDirectory("/usr/share/fonts", true); });
    const double peer = BestSeconds(
        [] {
            if (std::system("fc-scan /usr/share/fonts >/dev/null") != 0)
                std::abort();
        },
        2);
    // The goal is half of fc-scan's time, which includes starting the shell and the program.
    ReportRatio("scan of /usr/share/fonts / fc-scan", ours, peer, 0.5);
}
