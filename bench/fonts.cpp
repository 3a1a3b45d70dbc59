// A page of text against FreeType's unhinted rendering, and the start-up scan of the font folder against fc-scan.
#include "bench.h"
#include "fonts/font_registry.h"
#include "raster/draw_target.h"

#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vector>

namespace {

constexpr char kLine[] = "The package manager installs, updates and removes software; it keeps a backup of 42 files.";
constexpr int kLines = 200;
constexpr int kSize = 13;
constexpr int kLineHeight = 16;
constexpr int kWidth = 800;

double TimeOurPage()
{
    cFontRegistry registry;
    registry.RegisterBuiltInFace();
    const cCnvFontObject* font = registry.GetFontObject(kBuiltInFaceName, false, false, false, kSize, kSize);
    const auto text = WideFromUtf8(kLine);
    std::vector<uint32_t> pixels(kWidth * kLines * kLineHeight, 0xFFFFFFFF);
    cRasterDrawTarget32 target(pixels.data(), kWidth, kLines * kLineHeight);
    const sAffineMatrix rowsDownward{.d = -1};
    return BestSeconds(
        [&] {
            for (int line = 0; line < kLines; ++line)
                font->DrawTextRun(&target, text.Text(), -1, 2, -(kSize + line * kLineHeight), {.colour = 0xFF000000},
                                  &rowsDownward);
        },
        20);
}

double TimeFreeTypePage()
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", 0, &face) ||
        FT_Set_Pixel_Sizes(face, kSize, kSize))
        std::abort();
    const double seconds = BestSeconds(
        [&] {
            for (int line = 0; line < kLines; ++line)
                for (const char character : std::string_view(kLine))
                    FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
        },
        20);
    FT_Done_FreeType(library);
    return seconds;
}

} // namespace

int main()
{
    ReportRatio("page of text, warm cache / FreeType", TimeOurPage(), TimeFreeTypePage(), 1);

    const double ours = BestSeconds([] { cFontRegistry().ScanDirectory("/usr/share/fonts", true); });
    const double peer = BestSeconds(
        [] {
            if (std::system("fc-scan /usr/share/fonts >/dev/null") != 0)
                std::abort();
        },
        2);
    ReportRatio("scan of /usr/share/fonts / fc-scan", ours, peer, 0.5);
}
