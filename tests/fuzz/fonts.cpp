// Takes the input as a file in a font folder: probes it, loads its faces, and measures and draws their first glyphs.
#include "fonts/font_object.h"
#include "fonts/font_probe.h"
#include "raster/draw_target.h"
#include "system/io/buf_wrapper_io.h"

#include <array>
#include <numeric>

namespace {

// Bounds the work for a file that lists many faces: with five found, indexes 0, 1 and 2 are tried.
constexpr int kMostFaces = 3;
constexpr int kSide = 64;

void Use(cGlyphDataProvider& provider)
{
    constexpr unsigned short kText[] = {'A', 'B', ' ', 0xE5, 0xF041, 0xFFFF, 0};
    // Glyph indexes 0 to 7 are drawn directly, so drawing does not depend on which characters the
    // font maps.
    std::array<unsigned short, 8> glyphs;
    std::iota(glyphs.begin(), glyphs.end(), 0);
    std::array<uint8_t, kSide * kSide> pixels{};
    cRasterDrawTarget8 target(pixels.data(), kSide, kSide);

    cCnvFontObject font(provider);
    font.SetUnderline(true);
    // At 60, eight glyphs in a row can reach well past the 64-pixel target, so clipping is
    // exercised too.
    for (const float size : {13, 60}) {
        font.SetSize(size, size);
        font.DrawGlyphRun(&target, glyphs.data(), glyphs.size(), 0, 9, {.colour = 255, .colourKind = kColourGrey});
    }
    float width, ascent, descent;
    // No length is given, only -1, so the closing zero of kText has to mark its end.
    font.GetTextExtents(kText, -1, width, ascent, descent);
    provider.GetCharAdvance('A');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cBufWrapperIO file(data, size);
    FoundFaces faces;
    ProbeFontFile(&file, faces);
    // An empty list skips the loop, and a face that fails to load does not stop the next.
    for (int index = 0; index < std::min<int>(faces.size(), kMostFaces); ++index)
        if (faces[index].provider->Load(&file, size % 2, index))
            Use(*faces[index].provider);
    return 0;
}
