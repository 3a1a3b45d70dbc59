#include "toolkit/theme.h"

#include <gtest/gtest.h>

namespace {

TEST(Theme, TheSkinHasTheSizesThatWidgetsRelyOn)
{
    const std::pair<int, sSize> cases[] = {
        {kImageTitleLeft, {5, 30}},
        {kImageBottomRight, {8, 40}},
        {kImageButtonFace, {1, 20}},
        {kImageCheckOff, {10, 10}},
        {kImageComputer, {18, 18}},
        {kImageTreeLastLine, {8, 9}},
        {kImageError, {27, 27}},
        {kImageNewFolder, {20, 16}},
        {kImageScrollCorner, {14, 14}},
        {kImageScrollBack, {10, 14}},
        {kImageScrollCompactEnd + kImageScrollVerticalOffset, {14, 6}},
        {kImagePathArrow, {6, 6}},
        {kThemeImageCount - 1, {16, 16}},
    };
    for (const auto& [index, size] : cases) {
        const cPicture* const picture = ThemeImage(index);
        ASSERT_TRUE(picture) << index;
        EXPECT_EQ((sSize{picture->GetWidth(), picture->GetHeight()}), size) << index;
    }
}

TEST(Theme, RefusesWhatIsOutOfRange)
{
    const sThemeDescriptor descriptor = BuiltInThemeDescriptor();
    cWITheme theme(&descriptor);
    EXPECT_EQ(theme.GetMetric(24, kMetricMaximum), 24);
    EXPECT_EQ(theme.GetMetric(25) | theme.GetMetric(-1) | theme.GetMetric(0, 3), 0);
    EXPECT_EQ(theme.GetColour(75), 0xF8F8F8u);
    EXPECT_EQ(theme.GetColour(76), 0u);
    EXPECT_FALSE(theme.SetMetric(kMetricScrollThickness, 21));
    EXPECT_EQ(theme.GetMetric(kMetricScrollThickness), 14);
    EXPECT_TRUE(theme.SetMetric(kMetricScrollThickness, 10));
    EXPECT_EQ(theme.GetImage(kThemeImageCount), nullptr);
}

TEST(Theme, ImagesAreBottomUpOrASolidColour)
{
    const unsigned int pixels[] = {11, 22};
    sThemeDescriptor descriptor{};
    descriptor.images[0] = {1, 2, 0, pixels};
    descriptor.images[1] = {1, 1, 33, nullptr};
    descriptor.images[2] = {16, 16, 33, nullptr};
    cWITheme theme(&descriptor);

    sSize size;
    EXPECT_EQ(theme.GetImage(0)->Row(0)[0], 22u);
    EXPECT_EQ(theme.GetImage(1), nullptr);
    EXPECT_EQ(*theme.GetImageInfo(1, size), 33u);
    EXPECT_EQ(theme.GetImageInfo(2, size), nullptr);
    EXPECT_EQ(size, (sSize{16, 16}));

    EXPECT_FALSE(theme.SetImage(0, pixels, 0, 1, false));
    EXPECT_TRUE(theme.SetImage(0, pixels, 1, 1, false));
    EXPECT_EQ(theme.GetImage(0), nullptr);
    EXPECT_EQ(*theme.GetImageInfo(0, size), 11u);
}

} // namespace
