/*
 * Checks drawing on an X11 canvas by reading the pixels back from the server. For each of three
 * screen depths the fixture starts an Xvfb, connects to it and maps a white window; a test then
 * draws and looks at the outcome through Sketch, PixelAt or ReadPixels. The context is freed while
 * the display is open, and the server is stopped last. Decoding of text to X's two-byte characters
 * is tested without a server.
 */
#include "x11/canvas/x_canvas.h"

#include "raster/picture.h"
#include "support/tools.h"
#include "x11/canvas/char2b.h"
#include "x11/canvas/context.h"
#include "x11/canvas/images.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

constexpr sColour kRed = MakeColour(255, 0, 0);
constexpr sColour kBlue = MakeColour(0, 0, 255);

// The pixel's top byte is its alpha, followed by red, green and blue, so 0xFFFF8040 is an opaque
// orange.
cPicture Plain(unsigned int pixel, int width, int height)
{
    cPicture picture;
    picture.CreateFilled(pixel, width, height);
    return picture;
}

// A white window of 80 x 40 on a server of its own, whose screen has the parameter's depth.
class XCanvas : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const int number = StartServer();
        ASSERT_GE(number, 0) << "Xvfb ended before it named its display";
        Display* const display = XOpenDisplay((":" + std::to_string(number)).c_str());
        ASSERT_TRUE(display && OpenDisplay(display, {}));
        window = XCreateSimpleWindow(display, GetRootWindow(), 0, 0, 80, 40, 0, 0, 0);
        XMapWindow(display, window);
        context.emplace(window);
        canvas.Init(cXRegion({0, 0, 80, 40}).Get(), window, context->Get(), {0, 0, 80, 40});
        // The window's own background is pixel 0, so the white that Sketch shows as dots has to be
        // painted.
        canvas.FillRect({0, 0, 80, 40}, kWhite, kWhite);
    }

    void TearDown() override
    {
        context.reset();
        CloseDisplay();
        StopServer();
    }

    // The server runs as the test's tool, so that it ends with the test however the test ends, also before the test
    // has connected to it, and is asked to end, as a killed one leaves its socket. Gives its display's number once it
    // has said it on a pipe, or -1 where it ended first.
    int StartServer()
    {
        int said[2];
        if (pipe(said) != 0)
            return -1;
        // Only the reading end is closed in the server. The writing end must be inherited, as its
        // number is passed to -displayfd, by which Xvfb picks a free display and says which.
        fcntl(said[0], F_SETFD, FD_CLOEXEC);
        server.emplace("setpriv --pdeathsig TERM Xvfb -displayfd " + std::to_string(said[1]) +
                       " -nolisten tcp -screen 0 200x100x" + std::to_string(GetParam()) + " 2>/dev/null");
        // With this copy left open, read would never see the end of the pipe, and a server that
        // died early would hang the test.
        close(said[1]);
        std::string number;
        char letter = 0;
        while (read(said[0], &letter, 1) == 1 && letter != '\n')
            number += letter;
        close(said[0]);
        // Only a line break proves the number complete: "12" and a line break give 12, while "1"
        // followed by the end of the pipe gives -1.
        return letter == '\n' ? std::stoi(number) : -1;
    }

    void StopServer()
    {
        // SetUp may have failed before a server was started.
        if (!server)
            return;
        kill(server->Pid(), SIGTERM);
        while (!server->HasEnded())
            usleep(10000);
    }

    unsigned long PixelAt(int x, int y) const
    {
        // The request goes over the same connection as the drawing, so the server has carried out
        // what was drawn before it answers.
        const cXImage image(XGetImage(MainDisplay(), window, x, y, 1, 1, AllPlanes, ZPixmap));
        return XGetPixel(image.get(), 0, 0);
    }

    // The window's top-left corner, with a letter for each colour.
    std::string Sketch(int width, int height)
    {
        // Pixel values differ with the depth, so they are asked of the canvas and not written
        // down.
        const std::map<unsigned long, char> letters = {
            {canvas.AllocPixel(kWhite), '.'}, {canvas.AllocPixel(kRed), 'r'}, {canvas.AllocPixel(kBlue), 'b'}};
        std::string sketch;
        // Each row ends in a space, and a colour other than the three shows as a question mark.
        for (int y = 0; y < height; ++y, sketch += ' ')
            for (int x = 0; x < width; ++x)
                sketch += letters.contains(PixelAt(x, y)) ? letters.at(PixelAt(x, y)) : '?';
        return sketch;
    }

    std::optional<cBackgroundTool> server;
    Window window = kXNone;
    std::optional<cXContext> context;
    cXCanvas canvas;
};

INSTANTIATE_TEST_SUITE_P(Depth, XCanvas, testing::Values(24, 16, 8));

TEST_P(XCanvas, KeepsFramesInsideTheRectangle)
{
    // The frame lies within the 4 x 3 rectangle: blue on columns 1 to 4 and rows 1 to 3, which
    // leaves two red pixels inside.
    canvas.FillRect({1, 1, 4, 3}, kRed, kBlue);
    canvas.SetPen(kRed, 1);
    // X's coordinates have 16 bits, so -70000 sent as it is would wrap round. The line has to be
    // cut first, and includes its end at row 2.
    canvas.DrawLine({6, -70000}, {6, 2});
    EXPECT_EQ(Sketch(7, 5), "......r .bbbb.r .brrb.r .bbbb.. ....... ");
}

TEST_P(XCanvas, NestsClipsAndCopies)
{
    // Shuts off columns 0 to 2 of rows 0 and 1, for the canvases made from this one too.
    canvas.ExcludeClipRect({-5, 0, 8, 2});
    // As for a long page that is scrolled far beyond X's coordinates.
    const auto page = canvas.CreateSubCanvas({1, -65535, 4, 65538});
    const auto line = page->CreateSubCanvas({1, 65535, 100, 100});
    // The line's corner falls on 2,0 of the window, as 1 + 1 = 2 and -65535 + 65535 = 0. Cut to
    // the page, 4 - 1 = 3 columns and 65538 - 65535 = 3 rows remain.
    EXPECT_EQ((sSize{line->GetWidth(), line->GetHeight()}), (sSize{3, 3}));
    EXPECT_FALSE(line->IsRectInClip({0, 0, 1, 2}));
    line->AddClipRect({0, 0, 100, 100});
    // Resetting goes back to the clip the canvas was made with, not to none: the fill still spares
    // column 2 in rows 0 and 1.
    line->ResetClip();
    line->FillRect({-9, -9, 50, 50}, kRed, kRed);
    EXPECT_EQ(Sketch(6, 4), "...rr. ...rr. ..rrr. ...... ");

    // The copy does not start blank. The red that ends up in column 1, which was white, can only
    // be what it took over from the canvas.
    const auto copy = canvas.CreateOffscreen(3, 2, 2, 1);
    copy->FillRect({2, 0, 1, 1}, kBlue, kBlue);
    canvas.AddClipRect({0, 0, 3, 1});
    canvas.ResetClip();
    canvas.CopyFrom(0, 0, copy.get(), 0, 0, -1, -1);
    EXPECT_EQ(Sketch(6, 2), ".rbrr. ...rr. ");
}

TEST_P(XCanvas, PacksPicturesForTheScreenAndReadsThemBack)
{
    // By depth, the pixel on the screen and the colour read back. At 16 bits, 5 of red, 6 of green
    // and 5 of blue turn FF 80 40 into 0xFC08, and the lost low bits come back as zeros: F8 80 40.
    // At 8 bits, red keeps 3 bits, green 3 and blue 2, which gives E0 80 40.
    const std::map<int, std::pair<unsigned long, unsigned int>> byDepth = {
        {24, {0xFF8040, 0xFF8040}}, {16, {0xFC08, 0xF88040}}, {8, {0x67, 0xE08040}}};
    const auto [packed, readBack] = byDepth.at(GetParam());
    const cPicture orange = Plain(0xFFFF8040, 3, 3);
    ASSERT_TRUE(canvas.DrawPictureAt({-1, -1}, &orange));
    EXPECT_EQ(PixelAt(1, 1), packed);
    EXPECT_EQ(PixelAt(2, 2), canvas.AllocPixel(kWhite));

    cPicture read;
    // Column 0 of the result lies outside the window, so the check reads column 1, which is the
    // window's corner. The alpha byte is masked off.
    const sRect overhanging{-1, 0, 2, 1};
    ASSERT_TRUE(canvas.ReadPixels(read, &overhanging));
    EXPECT_EQ(read.Row(0)[1] & 0xFFFFFF, readBack);
}

TEST_P(XCanvas, BlendsWhereTheBoxOverhangsTheWindowOrTheScreen)
{
    // Puts the ten leftmost columns off the screen, where X refuses to read a window's pixels. The
    // checks below therefore start at column 10 or beyond.
    XMoveWindow(MainDisplay(), window, -10, 0);
    const cPicture black = Plain(0xFF000000, 80, 40);
    canvas.DrawPictureAt({0, 0}, &black);
    const cPicture veil = Plain(0x80FFFFFF, 20, 20);
    ASSERT_TRUE(canvas.DrawPictureBlended({0, 30}, &veil, nullptr));
    cPicture read;
    ASSERT_TRUE(canvas.ReadPixels(read, nullptr));
    // Half-transparent white on black makes a green of about 0x80. The tolerance leaves room for
    // the coarse steps of the 8-bit screen.
    EXPECT_NEAR(read.Row(35)[15] >> 8 & 0xFF, 0x78, 0x19);

    const cPicture green = Plain(0xFF00FF00, 80, 40);
    canvas.DrawPictureAt({0, 0}, &green);
    // Read before the text is drawn, as the pixel for this green depends on the depth.
    const unsigned long ground = PixelAt(79, 0);
    ASSERT_TRUE(canvas.DrawText(5, -2, true, "H H H H H H H H H H H", -1));
    std::multiset<unsigned long> row;
    for (int x = 10; x < 80; ++x)
        row.insert(PixelAt(x, 6));
    // Of the 70 pixels some must be ground and some not. This fails both for text that is missing
    // and for a box filled solid behind it.
    EXPECT_GT(row.count(ground), 10u);
    EXPECT_LT(row.count(ground), 60u);
}

TEST_P(XCanvas, ScalesLogicalUnits)
{
    const cUnitScaler twice(2);
    sSize before, after;
    canvas.MeasureText("Measure", -1, before);
    canvas.SetScaler(&twice);
    canvas.MeasureText("Measure", -1, after);
    // Text measures the same in logical units, though twice as large on the screen. The width of
    // 80 pixels likewise becomes 40 units, and a square of one unit at 1,0 covers 2 x 2 pixels
    // from column 2.
    EXPECT_NEAR(after.width, before.width, 1);
    EXPECT_EQ(canvas.GetWidth(), 40);
    canvas.CreateSubCanvas({1, 0, 9, 9})->FillRect({0, 0, 1, 1}, kRed, kRed);
    EXPECT_EQ(Sketch(5, 3), "..rr. ..rr. ..... ");
}

TEST_P(XCanvas, MasksTheIconByItsAlpha)
{
    cPicture picture = Plain(0x7F000000, 9, 2);
    // Just this last pixel reaches the alpha of 0x80 from which the mask is set; 0x7F is still
    // left out. With 9 columns a row of the mask needs more than one byte.
    picture.Row(1)[8] = 0x80000000;
    const sWindowIcon icon = MakeIconPixmaps(MainDisplay(), picture.GetPixels(), 9, 2);
    const cXImage mask(XGetImage(MainDisplay(), icon.mask, 0, 0, 9, 2, 1, XYPixmap));
    ASSERT_TRUE(icon.pixmap && mask);
    for (int at = 0; at < 18; ++at)
        EXPECT_EQ(XGetPixel(mask.get(), at % 9, at / 9), at == 17) << at;
}

TEST(Char2b, DecodesTheBasicPlane)
{
    XChar2b out[8];
    // The emoji is beyond the 16 bits of an XChar2b and the last sequence is cut short. Both are
    // dropped, which leaves three characters, each with its high byte in byte1.
    ASSERT_EQ(Utf8ToXChar2b(out, "aї😀語\xE8\xAA"), 3u);
    for (int at = 0; const int character : {0x61, 0x457, 0x8A9E}) {
        EXPECT_EQ(out[at].byte1 << 8 | out[at].byte2, character);
        ++at;
    }
}

} // namespace
