// Upright masks drawn at random scales, places, colours and clips must give the bytes that they gave before the scaled
// mask draw was made faster. The checksums below were taken from the plain area averaging that came before.
#include "raster/clip_control.h"
#include "raster/mask_drawing.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr int kPlacementCount = 20000;
constexpr int kTargetWidth = 41;
constexpr int kTargetHeight = 23;
constexpr int kMaskCount = 12;
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325;
constexpr uint64_t kFnvPrime = 0x100000001B3;

// Takes the running hash and returns it advanced, so targets can be hashed one after another
// without being kept. The order of the calls counts as much as the bytes.
uint64_t Fnv1a(uint64_t hash, const void* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * kFnvPrime;
    return hash;
}

// Values from the engine's raw output, which the standard fixes, so that both builds draw the same cases.
class cDice
{
public:
    uint32_t Bits() { return static_cast<uint32_t>(m_engine()); }
    // The count must be above 0, since it is the divisor. The result lies in 0 to count - 1.
    int Below(int count) { return static_cast<int>(Bits() % count); }
    bool OneIn(int count) { return Below(count) == 0; }
    // The quotient is below 1 and the sum is worked out in double, so there is one rounding to
    // float, at the end. That rounding can still reach high itself.
    float Between(double low, double high) { return static_cast<float>(low + (high - low) * (Bits() / 4294967296.0)); }
    uint64_t Bits64() { return uint64_t{Bits()} << 32 | Bits(); }

private:
    // The fixed seed starts each cDice on the same sequence. One value more or less taken anywhere
    // shifts the cases after it, and with them the recorded checksums.
    std::mt19937 m_engine{20261228};
};

// Like a glyph's: a margin of 0, solid strokes with soft edges, and holes.
struct sTestMask {
    int width;
    int height;
    std::vector<uint8_t> bytes;
};

std::vector<sTestMask> TestMasks(cDice& dice)
{
    std::vector<sTestMask> masks;
    for (int i = 0; i < kMaskCount; ++i) {
        // Sides run from 3 to 66, so at least one pixel lies inside the margin. Braces are
        // evaluated from left to right, which settles that the width is drawn before the height.
        sTestMask mask{3 + dice.Below(64), 3 + dice.Below(64), {}};
        mask.bytes.resize(mask.width * mask.height);
        const float ring = dice.Between(0.2, 0.45), thickness = dice.Between(0.05, 0.3);
        // resize() has set the bytes to 0, and the loops skip the outermost rows and columns,
        // which leaves the margin.
        for (int y = 1; y < mask.height - 1; ++y)
            for (int x = 1; x < mask.width - 1; ++x) {
                const float u = (x + 0.5f) / mask.width - 0.5f, v = (y + 0.5f) / mask.height - 0.5f;
                const float distance = std::abs(std::sqrt(u * u + v * v) - ring) / thickness;
                const float stem = std::abs(u + 0.1f) < thickness / 2 ? 0 : 1;
                // The nearer stroke wins. Up to a distance of 1/3 the ink is full, from 1 on there
                // is none, and between them it falls evenly: 2/3 gives 0.5, stored as 127.
                const float ink = std::clamp(1.5f - std::min(distance, stem) * 1.5f, 0.0f, 1.0f);
                mask.bytes[y * mask.width + x] = static_cast<uint8_t>(ink * 255);
            }
        masks.push_back(std::move(mask));
    }
    return masks;
}

struct sMaskPlacement {
    int mask;
    int pixelForm;
    int colourKind;
    uint64_t colour;
    uint64_t background;
    float scaleX = 1;
    float scaleY = 1;
    float x = 0;
    float y = 0;
    bool bottomUp = false;
    float opacity = 1;
    bool clipped = false;
    sFloatRect clip{};
};

// Mostly what text does: opaque, unclipped, smaller than the mask. Some are mirrored, faded or clipped.
sMaskPlacement RandomPlacement(cDice& dice, const sTestMask& mask, int index)
{
    sMaskPlacement placement{.mask = index,
                             .pixelForm = 1 + dice.Below(3),
                             .colourKind = 1 + dice.Below(3),
                             .colour = dice.Bits64(),
                             .background = dice.Bits64()};
    placement.scaleX = dice.Between(0.05, 1.6) * (dice.OneIn(8) ? -1 : 1);
    // One time in four scaleY copies scaleX, sign included, and may then be mirrored once more.
    placement.scaleY = (dice.OneIn(4) ? placement.scaleX : dice.Between(0.05, 1.6)) * (dice.OneIn(8) ? -1 : 1);
    const float width = std::abs(placement.scaleX) * mask.width, height = std::abs(placement.scaleY) * mask.height;
    // A mirrored mask extends from x towards smaller values, so its origin is moved by its width
    // to cover the same range. For a mask 20 wide at a scale of -0.5 the drawn width is 10, x
    // falls in 0 to 52, and the mask covers x - 10 to x.
    placement.x = dice.Between(-width, kTargetWidth + 1) + (placement.scaleX < 0 ? width : 0);
    placement.y = dice.Between(-height, kTargetHeight + 1) + (placement.scaleY < 0 ? height : 0);
    if (dice.OneIn(3)) {
        placement.x = std::round(placement.x);
        placement.y = std::round(placement.y);
    }
    placement.bottomUp = dice.OneIn(2);
    placement.opacity = dice.OneIn(6) ? dice.Between(0, 1) : 1;
    placement.clipped = dice.OneIn(6);
    // Drawn even when clipped is false, so that flag does not change how many values a placement
    // takes. A faded opacity does: it takes one more.
    placement.clip = {dice.Between(-5, kTargetWidth), dice.Between(-5, kTargetHeight), dice.Between(0, 30),
                      dice.Between(0, 20)};
    return placement;
}

// FNV-1a over the bytes of every target after its draw, per pixel form: grey, 32-bit, 64-bit.
constexpr uint64_t kRecordedChecksums[] = {0x4e873b110ff3458b, 0x9a145b7cd1c37c2d, 0x53ff3290cbc38ade};

// Draws one mask on a fresh target and hashes the whole target, so pixels changed outside the mask
// count too. The result of DrawMask is not looked at: a mask that misses the target adds plain
// background.
template <typename Pixel>
void DrawPlacement(const sMaskPlacement& placement, const sTestMask& mask, uint64_t& checksum)
{
    cClipControl clip;
    if (placement.clipped)
        clip.PushRect(placement.clip);
    std::vector<Pixel> pixels(kTargetWidth * kTargetHeight, static_cast<Pixel>(placement.background));
    // The target works on pixels and clip through pointers, so both are declared before it and
    // outlive it.
    _rastertarget<Pixel> target(pixels.data(), kTargetWidth, kTargetHeight, &clip);
    target.opacity = placement.opacity;
    const sAffineMatrix matrix{.a = placement.scaleX, .d = placement.scaleY, .e = placement.x, .f = placement.y};
    WithColourOfKind(placement.colour, placement.colourKind, [&](auto colour) {
        return DrawMask(&target, mask.bytes.data(), mask.width, mask.height, colour, placement.bottomUp, &matrix, 0, 0);
    });
    checksum = Fnv1a(checksum, pixels.data(), pixels.size() * sizeof(Pixel));
}

} // namespace

TEST(MaskDrawing, RandomPlacementsGiveTheRecordedBytes)
{
    cDice dice;
    const std::vector<sTestMask> masks = TestMasks(dice);
    uint64_t checksums[] = {kFnvOffset, kFnvOffset, kFnvOffset};
    for (int i = 0; i < kPlacementCount; ++i) {
        const int index = dice.Below(kMaskCount);
        const sTestMask& mask = masks[index];
        const sMaskPlacement placement = RandomPlacement(dice, mask, index);
        switch (placement.pixelForm) {
        case kColourGrey:
            DrawPlacement<uint8_t>(placement, mask, checksums[0]);
            break;
        case kColour32:
            DrawPlacement<uint32_t>(placement, mask, checksums[1]);
            break;
        default:
            DrawPlacement<uint64_t>(placement, mask, checksums[2]);
        }
    }
    // These are EXPECTs, so one run reports all three forms.
    for (int form = 0; form < 3; ++form)
        EXPECT_EQ(checksums[form], kRecordedChecksums[form])
            << std::hex << "form " << form + 1 << ": 0x" << checksums[form];
}

namespace {

// Passes single pixels on to a raster target, so that rows take the base class's way.
template <typename Pixel>
class cPixelByPixel : public cRasterDrawTarget
{
public:
    // The size matches the one-pixel targets used below. Only a reference is kept, so the inner
    // target has to outlive this object.
    explicit cPixelByPixel(_rastertarget<Pixel>& inner) : m_inner(inner) { width = height = 1; }
    bool BlendPixelGrey(int x, int y, uint8_t grey, float alpha) override
    {
        return m_inner.BlendPixel(x, y, grey, alpha);
    }
    bool BlendPixel32(int x, int y, uint32_t colour, float alpha) override
    {
        return m_inner.BlendPixel(x, y, colour, alpha);
    }
    bool BlendPixel64(int x, int y, uint64_t colour, float alpha) override
    {
        return m_inner.BlendPixel(x, y, colour, alpha);
    }

private:
    _rastertarget<Pixel>& m_inner;
};

// Draws each alpha three ways on one pixel with the same random colours: as the alpha itself, as a
// level through the target's own BlendLevels, and as a level through the base class. The first is
// the reference, and an alpha counts once even if both others differ.
template <typename Pixel>
int CountLevelsThatDrawOtherwise(const std::vector<float>& alphas, cDice& dice)
{
    int differing = 0;
    for (const float alpha : alphas) {
        const auto background = static_cast<Pixel>(dice.Bits64());
        const auto colour = static_cast<Pixel>(dice.Bits64());
        const uint8_t level = LevelOfAlpha(alpha);
        Pixel byAlpha = background, byLevel = background, byBaseLevel = background;
        _rastertarget<Pixel> alphaTarget(&byAlpha, 1, 1), levelTarget(&byLevel, 1, 1), baseTarget(&byBaseLevel, 1, 1);
        cPixelByPixel<Pixel> base(baseTarget);
        alphaTarget.BlendPixel(0, 0, colour, alpha);
        levelTarget.BlendLevels(0, 0, &level, 1, colour);
        base.BlendLevels(0, 0, &level, 1, colour);
        differing += byLevel != byAlpha || byBaseLevel != byAlpha;
    }
    return differing;
}

} // namespace

TEST(DrawTarget, LevelsDrawAsTheAlphasTheyComeFrom)
{
    cDice dice;
    std::vector<float> alphas;
    // Takes two ways of turning a level into an alpha, and the nearest floats on either side,
    // where a small error could tip the rounding. Level 256 goes past the top: 256 / 255 is about
    // 1.004.
    for (int level = 0; level <= 256; ++level)
        for (const float alpha : {level / 255.0f, level * kWeightPerLevel})
            alphas.insert(alphas.end(), {std::nextafter(alpha, 0.0f), alpha, std::nextafter(alpha, 2.0f)});
    // The range reaches a little below 0 and above 1, so alphas outside the normal range must
    // agree as well.
    for (int i = 0; i < 20000; ++i)
        alphas.push_back(dice.Between(-0.01, 1.01));
    EXPECT_EQ(CountLevelsThatDrawOtherwise<uint8_t>(alphas, dice), 0);
    EXPECT_EQ(CountLevelsThatDrawOtherwise<uint32_t>(alphas, dice), 0);
    EXPECT_EQ(CountLevelsThatDrawOtherwise<uint64_t>(alphas, dice), 0);
}
