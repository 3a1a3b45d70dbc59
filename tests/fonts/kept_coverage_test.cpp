// Glyphs drawn from the coverages that the glyph cache keeps must give the bytes of a fresh average of their masks.
#include "fonts/font_registry.h"
#include "raster/clip_control.h"
#include "raster/draw_target.h"

#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int kPlacements = 20000;
constexpr int kWidth = 37;
constexpr int kHeight = 29;
constexpr std::u16string_view kCharacters = u"agÇşЖ@Wj.,한語";
// A few scales and fractions recur, so that draws meet the coverages kept by earlier ones.
constexpr float kRecurringScales[] = {0.65f, 1.0f, 1.3f};
constexpr float kRecurringFractions[] = {0, 0.25f, 0.5f, 0.8125f};

// The fixed seed repeats the same placements on each run, so the number in a failure message leads
// back to its case. The values are derived from the engine's bits by hand, without the standard
// distributions, whose results differ between libraries.
class cDice
{
public:
    uint32_t Bits() { return static_cast<uint32_t>(m_engine()); }
    // From 0 to count - 1; the count must be above zero.
    int Below(int count) { return static_cast<int>(Bits() % count); }
    // The bits are divided by 2^32, which gives a fraction from 0 to just below 1.
    float Between(double low, double high) { return static_cast<float>(low + (high - low) * (Bits() / 4294967296.0)); }
    uint64_t Bits64() { return uint64_t{Bits()} << 32 | Bits(); }

    // One half of the draws repeats a listed scale. At the test's font size of 30, the others
    // range from 1.5 to 48 pixels.
    float Scale() { return Below(2) ? kRecurringScales[Below(3)] : Between(0.05, 1.6); }
    float Position(int limit)
    {
        // Whole positions run from -8 to limit + 7, so that some glyphs are cut off by the edges
        // of the target. For the width of 37 that is -8 to 44.
        const float whole = static_cast<float>(Below(limit + 16) - 8);
        return Below(2) ? whole + kRecurringFractions[Below(4)] : whole + Between(0, 1);
    }

private:
    std::mt19937 m_engine{7};
};

struct sPlacement {
    unsigned short character;
    sAffineMatrix matrix;
    sTextPaint paint;
    uint64_t background;
};

sPlacement RandomPlacement(cDice& dice)
{
    sPlacement placement{kCharacters[dice.Below(kCharacters.size())], {}, {}, dice.Bits64()};
    // The two scales are drawn separately, so glyphs are also stretched unevenly. The negative d
    // turns the glyph upright on rows that run downwards.
    placement.matrix = {.a = dice.Scale(), .d = -dice.Scale(), .e = dice.Position(kWidth), .f = dice.Position(kHeight)};
    placement.paint = {.colour = dice.Bits64(), .colourKind = 1 + dice.Below(3)};
    return placement;
}

// A clip that covers every pixel fully changes no result, but keeps the painter from the kept coverages.
template <typename Pixel>
std::pair<std::vector<Pixel>, std::vector<Pixel>> DrawBothWays(const cCnvFontObject& font, const sPlacement& placement)
{
    cClipControl everywhere;
    everywhere.PushRect({-100, -100, 1000, 1000});
    // The background is cut down to the low bits that fit the pixel type. Both pictures start from
    // the same one, so a difference can only come from the drawing.
    std::vector<Pixel> kept(kWidth * kHeight, static_cast<Pixel>(placement.background)), fresh = kept;
    _rastertarget<Pixel> keptTarget(kept.data(), kWidth, kHeight);
    _rastertarget<Pixel> freshTarget(fresh.data(), kWidth, kHeight, &everywhere);
    font.DrawTextRun(&keptTarget, &placement.character, 1, 0, 0, placement.paint, &placement.matrix);
    font.DrawTextRun(&freshTarget, &placement.character, 1, 0, 0, placement.paint, &placement.matrix);
    return {std::move(kept), std::move(fresh)};
}

} // namespace

TEST(GlyphCache, KeptCoveragesDrawTheSameBytes)
{
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    const cCnvFontObject* font = registry.GetFontObject(kBuiltInFaceName, false, false, false, 30, 30);
    ASSERT_TRUE(font);
    cDice dice;
    int differing = 0, inked = 0;
    for (int i = 0; i < kPlacements; ++i) {
        const sPlacement placement = RandomPlacement(dice);
        // Generic, because the pictures come in three pixel types.
        const auto compare = [&](const auto& drawn) {
            const auto& [kept, fresh] = drawn;
            differing += kept != fresh;
            // Counts a picture as inked when some pixel differs from the first one. Without this
            // count, the test would also pass if nothing were ever drawn.
            inked += std::ranges::any_of(kept, [&](auto pixel) { return pixel != kept.front(); });
            // Describes just the first mismatch; the total is checked after the loop.
            if (kept != fresh && differing == 1)
                ADD_FAILURE() << "placement " << i << ": character " << placement.character << " at "
                              << placement.matrix.e << ", " << placement.matrix.f << ", scales " << placement.matrix.a
                              << " x " << -placement.matrix.d;
        };
        switch (dice.Below(3)) {
        case 0:
            compare(DrawBothWays<uint8_t>(*font, placement));
            break;
        case 1:
            compare(DrawBothWays<uint32_t>(*font, placement));
            break;
        default:
            compare(DrawBothWays<uint64_t>(*font, placement));
        }
    }
    EXPECT_EQ(differing, 0);
    // Most placements put ink on the target, which then is no longer of one colour.
    EXPECT_GT(inked, kPlacements / 2);
}

// A page of Chinese at several sizes and places: thousands of glyphs, each kept at the stretches it is drawn at.
TEST(GlyphCache, StaysWithinItsBoundForAPageOfCjkText)
{
    // 8 MiB.
    constexpr int64_t kMostBytes = 8 << 20;
    constexpr int kGlyphsOnPage = 3000;
    cFontRegistry registry;
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    std::vector<uint8_t> page(400 * 400);
    cRasterDrawTarget8 target(page.data(), 400, 400);
    // Declared outside the loop because its provider is asked for the cache's peak at the end.
    const cCnvFontObject* font = nullptr;
    for (const int size : {13, 20, 40}) {
        font = registry.GetFontObject(kBuiltInFaceName, true, false, false, size, size);
        ASSERT_TRUE(font);
        for (int i = 0; i < kGlyphsOnPage; ++i) {
            const auto character = static_cast<unsigned short>(0x4E00 + i);
            // The steps of 10.3 and 10.7 vary the fractions of the positions. The 37 by 37 places
            // reach 370.8 across and 385.2 down, within the page of 400, and are used again after
            // 1369 glyphs.
            const sAffineMatrix place{.d = -1, .e = (i % 37) * 10.3f, .f = (i / 37 % 37) * 10.7f};
            font->DrawTextRun(&target, &character, 1, 0, 0, {.colour = 255, .colourKind = kColourGrey}, &place);
        }
    }
    // Shows that the text really reached the page, without which the bound below would prove
    // nothing.
    EXPECT_GT(std::ranges::count(page, 255), 1000);
    // The peak also catches a cache that went over the bound for a moment and shrank again.
    EXPECT_LE(font->GetProvider().GetMaskCachePeakBytes(), kMostBytes);
    // A peak above 1 MiB shows that coverages were in fact kept.
    EXPECT_GT(font->GetProvider().GetMaskCachePeakBytes(), kMostBytes / 8);
}
