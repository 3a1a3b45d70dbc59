// What every canvas inherits, on one that only takes notes.
#include "xwin/canvas.h"

#include "base/guardchar.h"
#include "base/text/text_functions.h"
#include "raster/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using enum eTextAlign;

// Every character is 10 wide and 20 high, but for the kana, whose stand-in face makes them 30 high.
class cNotingCanvas : public cCanvas
{
public:
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 50; }

    bool MeasureTextW(const unsigned short* text, int length, sSize& out) override
    {
        // Counts 16-bit units, so a character made of a pair of them is 20 wide.
        const int count = static_cast<int>(TextLength(text, length));
        const bool kana =
            std::any_of(text, text + count, [](unsigned short unit) { return unit >= 0x3000 && unit < 0x3100; });
        // Empty text measures 0 x 0 and counts as not measured.
        out = {10 * count, count ? kana ? 30 : 20 : 0};
        return count > 0;
    }

    bool GetCharPositionsW(const unsigned short*, int length, int* out) override
    {
        // Each entry is the right edge of its unit: 10, 20, 30.
        for (int i = 0; i < length; ++i)
            out[i] = 10 * (i + 1);
        return true;
    }

    bool DrawTextW(int x, int y, bool, const unsigned short* text, int length) override
    {
        // Each call adds one word such as abc@104,15, so the notes show how a text was split and
        // where its pieces went.
        notes += (notes.empty() ? "" : " ") + std::string(Utf8FromWide(text, length).Text()) + "@" + std::to_string(x) +
                 "," + std::to_string(y);
        return true;
    }

    bool FillRect(const sRect& rect, sColour, sColour) override
    {
        filled.push_back(rect);
        return true;
    }

    bool DrawPicture(int x, int y, const cPicture* picture, int w, int h) override
    {
        // Pictures share the list with the fills. The pixels are copied, as the picture may not
        // outlive the call.
        filled.push_back({x, y, w, h});
        pixels.assign(picture->Pixels().begin(), picture->Pixels().end());
        return true;
    }

    std::string notes;
    std::vector<sRect> filled;
    std::vector<unsigned int> pixels;
};

TEST(TextInRect, AlignsAndCuts)
{
    // Margins of 4 and 6 leave 100 of a width of 110, so 30 of centred text starts at 100 + 4 +
    // (100 - 30) / 2 = 139. At 69 there is room for 59: the dots take 30, and two characters fit
    // before them. At 39 not even the dots fit, which gives -1, while an empty text gives 0.
    const struct {
        const char* text;
        int width;
        eTextAlign align;
        const char* drawn;
        int start;
        int64_t shownWidth;
    } cases[] = {
        {"abc", 110, Left, "abc@104,15", 104, 30},
        {"abc", 110, Centre, "abc@139,15", 139, 30},
        {"abc", 110, Right, "abc@173,15", 173, 30},
        {"abcdef", 70, Left, "abcdef@104,15", 104, 60},
        {"äbcdef", 69, Left, "äb...@104,15", 104, 50},
        {"abcdef", 40, Left, "...@104,15", 104, 30},
        {"abcdef", 39, Left, "", -1, 0},
        {"a", 10, Left, "", -1, 0},
        {"", 110, Left, "", 0, 0},
    };
    for (const auto& c : cases) {
        cNotingCanvas canvas;
        int64_t width = 0;
        EXPECT_EQ(canvas.DrawTextInRect(100, 10, c.width, 30, c.align, true, 4, 6, c.text, -1, &width), c.start);
        EXPECT_EQ(canvas.notes, c.drawn) << c.text << " in " << c.width;
        EXPECT_EQ(width, c.shownWidth);
    }
}

TEST(TextInRect, FillsAroundOpaqueTextButNotTheMargins)
{
    cNotingCanvas canvas;
    canvas.DrawTextInRect(0, 0, 60, 31, Centre, false, 4, 6, "abc", -1, nullptr, true);
    // The text covers 30 x 20 at 14,5, and the four fills surround it on the left, above, below
    // and on the right. The odd height of 31 leaves 5 above and 6 below. Columns 0 to 3 and 54 to
    // 59 are margins and stay untouched.
    EXPECT_EQ(canvas.filled, (std::vector<sRect>{{4, 0, 10, 31}, {14, 0, 30, 5}, {14, 25, 30, 6}, {44, 0, 10, 31}}));
}

TEST(Paragraph, WrapsAlignsAndEndsInAnEllipsisWhereTheHeightEnds)
{
    // Larger than any height needed here, so that nothing is cut.
    const int unbounded = 1000;
    // The lines are 100 wide and 20 high, and 1.5 as spacing sets them 30 apart. A tab is as wide
    // as four spaces. In the justified case "aa b cc" has 50 of text, so each of its two gaps gets
    // 25, which puts b at 45 and cc at 80; the last line of a paragraph keeps its plain spaces.
    const struct {
        const char* text;
        int height;
        eTextAlign align;
        const char* drawn;
        // What the whole text needs, drawn or not.
        int needed;
    } cases[] = {
        {"a b  \n c", unbounded, Left, "a@0,0 b@20,0 c@10,30", 60},
        {"a\tb\n\nc", unbounded, Left, "a@0,0 b@50,0 c@0,60", 90},
        {"aaa bbb ccc", unbounded, Left, "aaa@0,0 bbb@40,0 ccc@0,30", 60},
        {"aaa bbb ccc", unbounded, Right, "aaa@30,0 bbb@70,0 ccc@70,30", 60},
        {"aaa bbb ccc", unbounded, Centre, "aaa@15,0 bbb@55,0 ccc@35,30", 60},
        {"aa b cc ddd e\nf g", unbounded, Justified, "aa@0,0 b@45,0 cc@80,0 ddd@0,30 e@40,30 f@0,60 g@20,60", 90},
        {"aaaaa bbbb cc", unbounded, Left, "aaaaa@0,0 bbbb@60,0 cc@0,30", 60},
        // A word wider than a line goes on over the next ones, a pair of units kept together.
        {"aaaaaaaaaaa b", unbounded, Left, "aaaaaaaaaa@0,0 a@0,30 b@20,30", 60},
        {"c aaaaaaaaaaaa", unbounded, Right, "c@90,0 aaaaaaaaaa@0,30 aa@80,60", 90},
        {"aaaaaaaaa\xF0\x9F\x98\x80"
         "a",
         unbounded, Left,
         "aaaaaaaaa@0,0 \xF0\x9F\x98\x80"
         "a@0,30",
         60},
        // No line starts with the white space at which it was broken.
        {"aaaaaaaaaa bb", unbounded, Left, "aaaaaaaaaa@0,0 bb@0,30", 60},
        {"aaaaaaaaaa bb", unbounded, Centre, "aaaaaaaaaa@0,0 bb@40,30", 60},
        {"あいうえおかきくけこ さ", unbounded, Left, "あいうえおかきくけこ@0,0 さ@0,45", 90},
        // The kana make every line as tall as theirs, wrapped or broken.
        {"あいうえお、かきくけこ。さ", unbounded, Left, "あいうえお、@0,0 かきくけこ。@0,45 さ@60,45", 90},
        {"aaa あ bbb\nc", unbounded, Left, "aaa@0,0 あ@40,0 bbb@60,0 c@0,45", 90},
        {"a            b c", unbounded, Left, "a@0,0 b@0,30 c@20,30", 60},
        // A zero-width space may end a line, and is never drawn.
        {"aaaa/\u200Bbbbb/\u200Bcc", unbounded, Left, "aaaa/@0,0 bbbb/@50,0 cc@0,30", 60},
        {"", unbounded, Left, "", 0},
        // Only the lines that fit are drawn, the last of them ending in an ellipsis when text is left out.
        {"aaa bbb ccc ddd", 50, Left, "aaa@0,0 bbb@40,0 ccc@0,30 ddd@40,30", 60},
        {"aaa bbb ccc ddd eee", 50, Left, "aaa@0,0 bbb@40,0 ccc ddd...@0,30", 90},
        {"aaa bbb ccc ddd eee", 49, Left, "aaa bbb...@0,0", 90},
        {"aaa bbb ccc", 20, Right, "aaa bbb...@0,0", 60},
        {"aaa bbbbbbbbb c", 20, Centre, "aaa...@20,0", 90},
        {"aaaaaaaaaaaa b", 20, Left, "aaaaaaa...@0,0", 60},
        {"aaaaaaaaaaaa", 200, Left, "aaaaaaaaaa@0,0 aa@0,30", 60},
        {"aaaaaaaaaaaaaaaaaaaaaaaaa", 50, Left, "aaaaaaaaaa@0,0 aaaaaaa...@0,30", 90},
        {"aaa/\u200Bbbb/\u200Bccc/\u200Bddd", 20, Left, "aaa/bbb...@0,0", 60},
        // A character of two units is kept whole or left out whole.
        {"aaaaaa\xF0\x9F\x98\x80"
         "a b",
         20, Left, "aaaaaa...@0,0", 60},
        {"aaaaa\xF0\x9F\x98\x80"
         "aa b",
         20, Left, "aaaaa\xF0\x9F\x98\x80...@0,0", 60},
    };
    for (const auto& c : cases) {
        cNotingCanvas canvas;
        sSize size;
        // The last line drawn needs only its own height, not the spacing below it: two lines fit
        // into 30 + 20 = 50, and at 49 just one is left.
        EXPECT_TRUE(canvas.DrawTextEx(0, 0, 100, c.height, c.align, 1.5, c.text, &size, true));
        EXPECT_EQ(canvas.notes, c.drawn) << c.text << " in " << c.height;
        // The height reported counts full steps and also lines left out: three lines give 90 even
        // where two are drawn.
        EXPECT_EQ(size.height, c.needed) << c.text << " in " << c.height;
    }
    // Not even one line of 20 fits, which is reported as a failure.
    EXPECT_FALSE(cNotingCanvas().DrawTextEx(0, 0, 100, 19, Left, 1, "too low", nullptr, true));
}

TEST(Paragraph, FitsOnlyWhatItShowsWholeAndUncut)
{
    // "aaa bbb" is 70 wide, so at a width of 60 it takes two lines and a height of 50. A long word
    // broken over two lines still counts as shown whole, but a width of 5, too small for one
    // character, never fits.
    const struct {
        const char* text;
        int width, height;
        bool fits;
    } cases[] = {
        {"aaa bbb", 100, 20, true},
        {"aaa bbb", 60, 20, false},
        {"aaa bbb", 60, 50, true},
        {"aaaaaaaaaaaa", 100, 50, true},
        {"aaaaaaaaaaaa", 100, 49, false},
        {"aaa\nb", 100, 49, false},
        {"", 100, 20, true},
        {"a", 5, 20, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cNotingCanvas().FitsTextEx(c.width, c.height, 1.5, c.text), c.fits) << c.text << " in " << c.height;
}

TEST(PictureInRect, ScalesOnlyWhatIsVisible)
{
    // Only the lower right pixel has 0x40 in its low byte, so the result shows which quarter was
    // scaled.
    const unsigned int quarters[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000040};
    cPicture picture;
    picture.SetPixels(quarters, 2, 2, false);
    cNotingCanvas canvas;
    // The picture would start at column 100, just past the right edge of the canvas, so nothing of
    // it is visible and nothing is drawn.
    EXPECT_FALSE(canvas.DrawPictureInRect(&picture, 10, 10, 100, 0, kScaleBox));
    // Scaled to 40 x 20 with its corner at -20,-10, the picture shows just its lower right
    // quarter: 20 x 10 pixels at the canvas's corner, 200 in all.
    ASSERT_TRUE(canvas.DrawPictureInRect(&picture, 40, 20, -20, -10, kScaleBox));
    EXPECT_EQ(canvas.filled, (std::vector<sRect>{{0, 0, 20, 10}}));
    ASSERT_EQ(canvas.pixels.size(), 200u);
    for (const unsigned int pixel : canvas.pixels)
        EXPECT_NEAR(pixel & 0xFF, 0x40, 1);
}

} // namespace
