/*
 * Runs a cFontRegistry over a temporary folder that a test fills with symbolic links to installed
 * fonts, with small built fonts or with both. The registry learns its faces by scanning, so files
 * are laid out first, then Scan is called, and then names, styles or font objects are asked for.
 * Served and Covering turn the answers into strings that compare with a list of expectations.
 * gtest makes a new fixture for each test, so folder and registry are not shared.
 */
#include "test_fonts.h"

#include "base/text/wide_literal.h"
#include "fonts/font_registry.h"
#include "support/files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class Registry : public testing::Test
{
protected:
    void Link(const std::string& target, const std::string& name)
    {
        // A link cannot be created in a folder that does not exist, whereas its target may be
        // missing.
        fs::create_directories(fs::path(folder / name).parent_path());
        fs::create_symlink(target, folder / name);
    }

    bool Scan(bool recurse = true) { return registry.ScanDirectory(folder.Path().c_str(), recurse); }

    // The face that serves a style of DejaVu Sans, with a slash when it is slanted.
    std::string Served(bool bold, bool italic)
    {
        // A positive c in the text matrix shears the glyphs, which tells an upright face made
        // slanted from a real oblique one.
        const cCnvFontObject* font = registry.GetFontObject("DejaVu Sans", bold, italic, false, 10, 10);
        return font ? font->GetPostScriptName() + std::string(font->GetTextMatrix().c > 0 ? "/" : "") : "";
    }

    std::vector<std::string> Covering(uint32_t script)
    {
        sUnicodeRanges needed;
        needed.AddScript(script);
        std::vector<std::string> names;
        // The name starts empty and carries the face found last into the next call, which goes on
        // from there.
        for (_guardchar<char> name; registry.FindFaceCovering(needed, name, name.text, false, false);)
            names.push_back(name.Text());
        return names;
    }

    cTempFolder folder;
    cFontRegistry registry;
};

auto OpenDescriptors()
{
    // The iterator's own descriptor is counted too, but alike in both counts that are compared.
    return std::distance(fs::directory_iterator("/proc/self/fd"), {});
}

} // namespace

TEST_F(Registry, ScansATreeWithLoopsAndStrangers)
{
    Link(kDejaVu + "DejaVuSans.ttf", "regular.txt");
    Link(kDejaVu + "DejaVuSans.ttf", "sub/duplicate.ttf");
    Link(kDejaVu + "DejaVuSans-Bold.ttf", "sub/.hidden/bold.ttf");
    Link(kMicroHeiCollection, "sub/collection.ttc");
    // Each link leads from "sub" back to the top folder, so following them blindly would triple
    // the paths at every level.
    for (const char* name : {"sub/loop1", "sub/loop2", "sub/loop3"})
        Link("..", name);
    // Reading this device never reaches an end, so a scan that took it for a font file might not
    // return.
    Link("/dev/zero", "device.ttf");
    Link("nowhere", "dangling.ttf");
    WriteWholeFile(folder / "fonts.ttf", "Not a font");

    EXPECT_FALSE(registry.ScanDirectory((folder / "missing").c_str(), true));
    ASSERT_TRUE(Scan(false));
    EXPECT_TRUE(registry.HasFace("DEJAVU SANS"));
    EXPECT_FALSE(registry.HasStyle("DejaVu Sans", true, false));

    const auto descriptors = OpenDescriptors();
    ASSERT_TRUE(Scan());
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_TRUE(registry.HasStyle("DejaVu Sans", true, false));
    const std::vector<std::string> all = {"dejavu sans", "wenquanyi micro hei", "wenquanyi micro hei mono"};
    EXPECT_EQ(Covering(kScriptCyrillic), all);
    EXPECT_EQ(Covering(kScriptJapanese), std::vector(all.begin() + 1, all.end()));
    EXPECT_TRUE(Covering(5).empty());
    EXPECT_STREQ(registry.GetFontObject(all[2].c_str(), false, false, false, 9, 9)->GetPostScriptName(),
                 "WenQuanYiMicroHeiMono");
}

TEST_F(Registry, FallsBackToOtherStyles)
{
    const std::string r = "DejaVuSans", i = r + "-Oblique", b = r + "-Bold", bi = r + "-BoldOblique";
    // The styles served are in the order regular, italic, bold, bold italic. A missing slant is
    // made from the upright face of the same weight, so with r, i and b the bold italic is b
    // slanted, not i. An oblique face does not serve upright requests, nor a bold one lighter
    // requests.
    const struct {
        std::vector<std::string> installed, served;
    } cases[] = {
        {{r, i, b, bi}, {r, i, b, bi}},  {{r}, {r, r + "/", r, r + "/"}}, {{r, i}, {r, i, r, i}},
        {{r, i, b}, {r, i, b, b + "/"}}, {{i}, {"", i, "", i}},           {{b}, {"", "", b, b + "/"}},
    };
    for (const auto& [installed, served] : cases) {
        for (const std::string& name : installed)
            Link(kDejaVu + name + ".ttf", "case/" + name);
        Scan();
        EXPECT_EQ((std::vector{Served(false, false), Served(false, true), Served(true, false), Served(true, true)}),
                  served);
        // Both registry and folder are emptied, or the faces of this case would answer in the
        // next. Removing the links leaves the installed fonts alone.
        registry.Clear();
        fs::remove_all(folder / "case");
    }
}

TEST_F(Registry, SharesObjectsBySizeAndUnderline)
{
    WriteWholeFile(folder / "tiny", sTinyFont().Bytes());
    Scan();
    const auto get = [&](float horizontal, float vertical, bool underline = false) {
        return registry.GetFontObject("Tiny", false, false, underline, horizontal, vertical);
    };
    // The sizes 10, 10.01 and 10.04 share one object and 10.06 gets another, as rounding to tenths
    // would have it.
    const cCnvFontObject* first = get(10.01f, 12);
    ASSERT_TRUE(first);
    EXPECT_EQ(get(10.04f, 12), first);
    EXPECT_EQ(registry.GetFontObject(u"TINY"_w, false, false, false, 10, 12), first);
    for (const cCnvFontObject* other :
         {get(10.06f, 12), get(10, 13), get(12, 10), get(10, 12, true), get(3e38f, 1e12f)})
        EXPECT_TRUE(other && other != first);
    for (const float size : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_TRUE(!get(size, 12) && !get(12, size)) << size;
}

TEST_F(Registry, NeverRetriesAFailedLoad)
{
    WriteWholeFile(folder / "tiny", sTinyFont().Bytes());
    Scan();
    fs::remove(folder / "tiny");
    // The scan kept the name but not the data, so the load fails here. Once the file is back, the
    // next request still gets null, as the failure is remembered.
    EXPECT_FALSE(registry.GetFontObject("Tiny", false, false, false, 10, 10));
    WriteWholeFile(folder / "tiny", sTinyFont().Bytes());
    EXPECT_FALSE(registry.GetFontObject("Tiny", false, false, false, 10, 10));
}
