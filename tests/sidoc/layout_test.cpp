// Characters are 5 wide and 15 high here, which makes lines of 18.
#include "lang/library.h"
#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/metrics.h"
#include "sidoc/test_page.h"
#include "support/recording_canvas.h"
#include "support/tools.h"
#include "xwin/ui_fonts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kCharWidth = 5;
constexpr int kLineHeight = 18;

// Lays a page out once, in the constructor, and lets a test inspect the result: the two sizes, the
// link areas reported back to this object, and paintings of a chosen part of the drawing.
class cLaidOut : public cSiDocActiveTarget
{
public:
    explicit cLaidOut(const std::string& markup, int width = 100) : m_page(markup), m_width(width)
    {
        cRecordingCanvas canvas(1, 1);
        cSiDocMetrics metrics(canvas);
        // Measure and Draw share one context, so a difference between measured and drawn comes
        // from the passes and not from their input. The object can pass itself as the target
        // because its members are complete before the constructor's body runs.
        const sSiDocDrawContext context{
            .font = cFakeFont::Get(kCharWidth, 15, "", false, false, false), .rightLimit = width, .activeTarget = this};
        m_page.Root().Measure(metrics, context, measured);
        m_page.Root().Draw(metrics, m_drawing, context, drawn);
    }

    sPainting Paint(int top = 0, int height = 100) const
    {
        // The canvas is 20 pixels wider than the layout, so what runs past the right limit is
        // recorded instead of being lost at the edge.
        cRecordingCanvas canvas(m_width + 20, height);
        m_drawing.Paint(canvas, top);
        return canvas.Painting();
    }

    // Each text with the corner of its box.
    std::string Texts() const
    {
        std::string all;
        // Texts stand one pixel below the top of their line, so 1 is taken off: the first line
        // reads 0 and the second 18. Only the first 100 rows are painted, so text further down
        // would be missing here.
        for (const auto& [text, box, colour, font] : Paint().texts)
            all += (all.empty() ? "" : " ") + text + "@" + std::to_string(box.x) + "," + std::to_string(box.y - 1);
        return all;
    }

    void ClearActiveAreas() override { areas.clear(); }
    bool AddActiveArea(const char* link, int x, int y, int width, int height) override
    {
        areas.emplace_back(link, sRect{x, y, width, height});
        return true;
    }

    sSize measured;
    sSize drawn;
    std::vector<std::pair<std::string, sRect>> areas;

private:
    const cTestPage m_page;
    const int m_width;
    cSiDocDrawing m_drawing;
};

} // namespace

TEST(SiDocLayout, BreaksLinesAsPythonDoes)
{
    constexpr int kColumns = 60;
    constexpr int kWidth = kColumns * kCharWidth;
    // A '<' in the text would open a tag, so it is taken out before the layout and Python get the
    // same input.
    const std::string text = RunTool("tr -d '<' < /usr/share/common-licenses/GPL-3");
    const std::string expected = RunPython(R"(
import sys, textwrap
print(textwrap.fill(" ".join(sys.stdin.read().split()), 60, break_long_words=False, break_on_hyphens=False))
)",
                                           text);

    for (const char alignment : {'l', 'r', 'c', 'j'}) {
        const cLaidOut page(std::string("<text a=") + alignment + ">" + text + "</text>", kWidth);
        EXPECT_EQ(page.measured.height, page.drawn.height);
        std::string lines;
        for (int top = 0; top < page.drawn.height; top += kLineHeight) {
            const auto words = page.Paint(top, kLineHeight).texts;
            ASSERT_FALSE(words.empty());
            // The last word is told by its address, because the same word can occur twice in a
            // line.
            for (const auto& word : words)
                lines += word.text + (&word == &words.back() ? "\n" : " ");

            const int left = words.front().box.x;
            const int right = kWidth - words.back().box.x - words.back().box.width;
            // The last line of a justified block is not stretched, and a single word has no gap to
            // stretch. Elsewhere whole pixels shared evenly can leave a rest smaller than the
            // number of gaps: ten words have nine gaps, so up to 8 pixels, within the limit of
            // fewer than ten.
            const bool stretched = alignment == 'j' && words.size() > 1 && top + kLineHeight < page.drawn.height;
            // For 'r' this comes down to right being 0. For 'c' the half is rounded down, so 15
            // free pixels give 7 on the left and 8 on the right.
            EXPECT_EQ(left, alignment == 'r' ? left + right : alignment == 'c' ? (left + right) / 2 : 0);
            EXPECT_GE(right, 0);
            EXPECT_LT(right, stretched ? std::ssize(words) : kWidth);
        }
        EXPECT_EQ(lines, expected) << alignment;
    }
}

TEST(SiDocLayout, PlacesBoxes)
{
    // In the case with ml=2 mr=3 mb=10 the picture covers 7 to 47, so b stands at 50; the row is
    // 30 + 10 high, which puts c at 40 and makes the total 58. A block whose margins leave it no
    // width, as with w=30 mr=40, shows no text but still takes a line of 18.
    const struct {
        const char *markup, *texts;
        int height;
    } cases[] = {
        {"<br>a<br><br>b", "a@0,0 b@0,36", 54},
        {"<text a=j>a b<br>c d</text>", "a@0,0 b@10,0 c@0,18 d@10,18", 36},
        {"a<img src=./sample.png br=0 ml=2 mr=3 mb=10>b<br>c", "a@0,0 b@50,0 c@0,40", 58},
        {"<img src=./sample.png mt=4 mb=10><br>a", "a@0,34", 52},
        {"<text ml=10 mr=70 mt=5>ab cd</text>", "ab@10,5 cd@10,23", 41},
        {"<text w=30 h=20>a</text><text br=0>b</text>", "a@0,0 b@30,0", 20},
        // A word too wide for a line of its own starts where it stands and goes on over further lines, and what follows
        // it goes on after its last piece, unless a fixed height has no room.
        {"<text a=r w=30>a toolongword</text>", "a@0,0 tool@10,0 ongwor@0,18 d@25,36", 54},
        {"<text a=c w=30>toolongword</text>", "toolon@0,0 gword@2,18", 36},
        {"<text a=j w=65><b>1. 使用。</b>本软件的许可协议适用于所有用户</text>",
         "1.@0,0 使用。@18,0 本@59,0 软件的许可协议适用于所有用@0,18 户@0,36", 54},
        {"<text w=40>ソフトウェア使用許諾契約書 第一</text>", "ソフトウェア使用@0,0 許諾契約書@0,18 第一@30,18", 36},
        {"<text w=40>ab ソフトウェア使用許諾契約書 第一条</text>",
         "ab@0,0 ソフトウェ@15,0 ア使用許諾契約書@0,18 第一条@0,36", 54},
        {"<text w=30 h=18>toolongword</text>", "toolon@0,0", 18},
        {"<text w=30>a<text br=0 ml=5>toolongword</text>b</text>", "a@0,0 tool@10,0 ongw@10,18 ord@10,36 b@0,54", 72},
        {"<text w=30>ab\u0301cdefg</text>", "ab\u0301cde@0,0 fg@0,18", 36},
        {"<text h=18>a<br>b<br>c</text><br>d", "a@0,0 d@0,18", 36},
        {"<text w=30 mr=40>a</text>", "", 18},
        {"<text ml=200>a</text>", "", 18},
        {"<text h=30 mb=40>a</text>", "", 30},
    };
    for (const auto& c : cases) {
        const cLaidOut page(c.markup);
        EXPECT_EQ(page.Texts(), c.texts) << c.markup;
        EXPECT_EQ(page.drawn.height, c.height) << c.markup;
        EXPECT_EQ(page.measured.height, c.height) << c.markup;
    }
}

TEST(SiDocLayout, AFixedHeightShowsTheWholeLinesThatFitOfTheFreeLayout)
{
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"ab cd ef gh ij kl mn", 30},
        {"E. fixed height: toolongwordandmore F. the end", 60},
        {"a <b>toolongword</b> b", 30},
        {"ソフトウェア使用許諾契約書 第一条 本契約", 40},
    };
    for (const auto& c : cases) {
        const std::string width = std::to_string(c.width);
        const cLaidOut free("<text w=" + width + ">" + c.text + "</text>");
        // Divided by 18 these heights give 0, 1, 1, 2 and 2 lines, so they lie on both sides of
        // each step.
        for (const int height : {17, 20, 35, 36, 40}) {
            const cLaidOut fixed("<text w=" + width + " h=" + std::to_string(height) + ">" + c.text + "</text>");
            // The first line shows even where the block is lower than it.
            const int lines = std::max(height / kLineHeight, 1);
            std::string expected;
            // Text of the second line has its box at 19, so the limit of 18 for one line keeps it
            // out and the limit of 36 for two lets it in.
            for (const auto& [text, box, colour, font] : free.Paint().texts)
                if (box.y < lines * kLineHeight)
                    expected += (expected.empty() ? "" : " ") + text + "@" + std::to_string(box.x) + "," +
                                std::to_string(box.y - 1);
            EXPECT_EQ(fixed.Texts(), expected) << c.text << " in " << height;
            EXPECT_EQ(fixed.drawn.height, height);
        }
    }
}

TEST(SiDocLayout, DrawsWhatTheFixedFaceLacksInTheInterfaceFace)
{
    // The interface face depends on the current language, so the language is set before the layout
    // and both names are read before it is switched back. The checks come last so that a failing
    // ASSERT_NE cannot leave Japanese behind for other tests.
    SetCurrentLanguage(kLangJapanese);
    RequestUIFaceForLanguage();
    const cLaidOut page("<text f=fixed>abc日本語 x=1 日本</text>", 300);
    std::vector<std::pair<std::string, std::string>> runs;
    for (const auto& text : page.Paint().texts)
        runs.emplace_back(text.text, text.font->key.face);
    const std::string fixed = GetUIMonoFaceName();
    const std::string japanese = GetUIFaceName();
    SetCurrentLanguage(kLangEnglish);
    RequestUIFaceForLanguage();
    ASSERT_NE(fixed, japanese);
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, std::string>>{
                        {"abc", fixed}, {"日本語", japanese}, {"x=1", fixed}, {"日本", japanese}}));
}

TEST(SiDocLayout, PaintsPicturesAndBackgrounds)
{
    constexpr sColour kNone = sPainting::kUnpainted;
    const struct {
        const char* markup;
        // The keys are x and y. A picture is cut to a smaller box, not scaled: with h=20 row 14
        // still has the upper colour, while scaling would start the lower one at row 10.
        std::map<std::pair<int, int>, sColour> pixels;
    } cases[] = {
        {"<img src=./sample.png w=20 h=20>",
         {{{19, 14}, kSampleTop}, {{19, 19}, kSampleBottom}, {{20, 0}, kNone}, {{0, 20}, kNone}}},
        {"<img src=./sample.png ml=80>", {{{99, 0}, kSampleTop}, {{100, 0}, kNone}}},
        {"<img src=./sample.png w=60 h=50 bg=7>", {{{39, 29}, kSampleBottom}, {{59, 0}, 7}, {{0, 49}, 7}}},
        {"<text w=50 h=2 bg=7></text>", {{{49, 1}, 7}, {{50, 1}, kNone}, {{0, 2}, kNone}}},
        {"<text ml=100 w=9 h=2 bg=7></text>", {{{100, 0}, kNone}}},
        {"<text bg=7>a b</text>", {{{0, 0}, 7}, {{4, 17}, 7}, {{5, 5}, kNone}}},
        {"<text bg=7>a<img src=./sample.png br=0 ml=1 mt=2 mr=3 mb=4></text>",
         {{{5, 35}, 7}, {{6, 1}, 7}, {{6, 2}, kSampleTop}, {{48, 0}, 7}, {{6, 35}, 7}, {{49, 0}, kNone}}},
    };
    for (const auto& c : cases) {
        const sPainting painting = cLaidOut(c.markup).Paint();
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(painting.At(at.first, at.second), colour) << c.markup << " " << at.first << "," << at.second;
    }
    // The upper half fills rows 0 to 14, so row 15 is the first of the lower colour.
    EXPECT_EQ(cLaidOut("<img src=./sample.png>").Paint(15).At(0, 0), kSampleBottom);
}

TEST(SiDocLayout, ReportsTheLinksThatShow)
{
    const cLaidOut page("a <link ref=x>bc<img src=./sample.png br=0><text h=5>d<br>hidden</text></link>");
    // One link gives three areas: the word after the 10 pixels of "a ", the picture beside it at
    // 20, and the d below the row of 30, cut to its block's height of 5. The hidden line reports
    // none.
    const decltype(page.areas) expected = {{"x", {10, 0, 10, 18}}, {"x", {20, 0, 40, 30}}, {"x", {0, 30, 5, 5}}};
    EXPECT_EQ(page.areas, expected);
}

// If both tries laid out the inner blocks afresh, the work would double at each of the 256 levels
// and the test would not end.
TEST(SiDocLayout, CopesWithExtremes)
{
    // Every block is tried after the word, and again on a line of its own.
    const cLaidOut nested(Repeated("a<text br=0>", 256) + Repeated("w", 30) + Repeated("</text>", 256));
    // The innermost word, too wide for its line, goes on over further ones.
    EXPECT_EQ(nested.drawn.height, 267 * kLineHeight);

    // Margin and height make 131069 a block, and 20000 blocks 2621380000, which is past INT_MAX
    // (2147483647). The height must stop there and not wrap round to a negative number.
    const cLaidOut high(Repeated("<text mt=65535 h=65534>a</text>", 20000));
    EXPECT_EQ(high.drawn.height, INT_MAX);
    EXPECT_TRUE(high.Paint(INT_MAX - 100).texts.empty());
}
