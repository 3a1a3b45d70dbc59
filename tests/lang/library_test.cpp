/*
 * Checks the toolkit's language files, the table of languages and the switch between them. Texts
 * and names are tested against the built-in font, so a translation with a character it lacks fails
 * here. The switching test registers two libraries and follows one message through several
 * languages, including some that are damaged or not provided.
 */
#include "fonts/font_object.h"
#include "fonts/font_registry.h"
#include "lang/lang_file.h"
#include "lang/lang_file_map.h"
#include "lang/library.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace {

// The counts are exact, so adding or removing a toolkit text means changing the number here.
const std::pair<const char*, int> kToolkitSections[] = {
    {"wisp::cld", 22},     {"wisp::edit", 5},     {"wisp::filechoose", 26}, {"wisp::folderchoose", 10},
    {"wisp::messages", 7}, {"wisp::progress", 7}, {"wisp::propsheet", 3},
};

// A failed ASSERT leaves just this function, and the caller goes on to its next text.
void ExpectBuiltInGlyphs(const char* text)
{
    ASSERT_TRUE(text && *text);
    cFontRegistry& registry = cFontRegistry::Global();
    ASSERT_TRUE(registry.RegisterBuiltInFace());
    const _guardchar<unsigned short> units = WideFromUtf8(text);
    for (const bool bold : {false, true}) {
        const auto& provider = registry.GetFontObject(kBuiltInFaceName, bold, false, false, 13, 13)->GetProvider();
        // Line breaks are exempt because they need no glyph.
        for (const unsigned short unit : units.Span())
            EXPECT_TRUE(unit == '\n' || provider.MapCharToGlyph(unit) != 0) << text << ": " << unit;
    }
}

// Reads text 1 of the section from the set in force at the time of the call, so the result follows
// the current language.
const char* Yes()
{
    return GetTableString(UIStringSet().FindSection("wisp::messages"), 1);
}

TEST(Languages, TheToolkitHasEveryTextAndItsGlyphs)
{
    std::string headers;
    for (const sLangFileRecord& record : ToolkitLangFiles()) {
        cLangStringSet set;
        ASSERT_TRUE(set.LoadFile(record.file));
        headers += std::to_string(record.language) + set.GetCode().data() + set.GetName().Text() + " ";
        for (const auto& [key, count] : kToolkitSections) {
            const cStringTable* const table = set.FindSection(key);
            ASSERT_TRUE(table && table->count == count) << key;
            for (const _guardchar<char>& text : *table)
                ExpectBuiltInGlyphs(text.text);
        }
    }
    // These codes and names come from inside the files and need not match the language table
    // tested below: here Turkish is TRK and French is "French", there TUR and "Français".
    EXPECT_EQ(headers, "0ENGEnglish 6UKRУкраїнська 2DEUDeutsch 5FRAFrench 3JPN日本語 4KOR한국어 8CHI中国语 9TWN中國語 "
                       "10TRKTürkçe 11PORPortugues 7ESPEspañol 12POLPolski ");
}

TEST(Languages, HaveCodesAndNames)
{
    std::string all;
    for (const int language : kLangDisplayOrder) {
        all += std::string(GetLangCode3(language)) + GetLangCode2(language) + GetLanguageName(language) + " ";
        // The lookup uses the leading three letters and ignores what follows them. Two letters, as
        // in "EN" below, are not enough.
        EXPECT_EQ(FindLanguageByCode(std::string(GetLangCode3(language)) + ",more"), language);
        ExpectBuiltInGlyphs(GetLanguageName(language));
    }
    EXPECT_EQ(all, "ENGENEnglish UKRUKУкраїнська POLPLPolski DEUDEDeutsch ESPESPEspañol PORPTPortuguês FRAFRFrançais "
                   "JPNJP日本語 KORKR한국어 CHNCH简体中文 TWNTW繁體中文 TURTRTürkçe INV**Русский ");
    // An unknown language also gives "INV", the code of the last language in the list, so the
    // missing name or the index -1 is what tells them apart.
    for (const int unknown : {-1, kLangNone}) {
        EXPECT_STREQ(GetLangCode3(unknown), "INV");
        EXPECT_EQ(GetLanguageName(unknown), nullptr);
        EXPECT_EQ(GetLangDisplayIndex(unknown), -1);
    }
    EXPECT_EQ(FindLanguageByCode("EN"), std::nullopt);
}

TEST(Languages, ASwitchLoadsEveryLibraryAndKeepsOldTextsReadable)
{
    // No library object exists yet in this test, so there is nothing to load and no language
    // becomes current.
    EXPECT_FALSE(SelectDefaultLanguage());
    EXPECT_EQ(GetCurrentLanguage(), kLangNone);

    // For Polish this library holds the toolkit's first file, which is English. For French it
    // holds eight bytes, too few for a header.
    const sLangFileRecord damaged[] = {{kLangPolish, ToolkitLangFiles()[0].file}, {kLangFrench, BytesOf("WISPLAFI")}};
    const cTableLibLang first(damaged);
    const cWISPLang toolkit;

    EXPECT_TRUE(SelectDefaultLanguage());
    const char* const polish = Yes();
    EXPECT_STREQ(polish, "Tak") << "the library registered last wins";

    // Neither library has Russian. The switch still succeeds, and the texts come out in English.
    EXPECT_TRUE(SetCurrentLanguage(kLangRussian));
    EXPECT_EQ(GetCurrentLanguage(), kLangRussian);
    EXPECT_STREQ(Yes(), "Yes");

    // The damaged file makes the result false, but the language changes and the toolkit's French
    // is loaded all the same.
    EXPECT_FALSE(SetCurrentLanguage(kLangFrench));
    EXPECT_EQ(GetCurrentLanguage(), kLangFrench);
    EXPECT_STREQ(Yes(), "Oui");
    // This pointer was taken two switches ago, so the old texts must outlive the set that replaced
    // them.
    EXPECT_STREQ(polish, "Tak");
}

TEST(Languages, AFileMapTakesItsFirstFileAsTheDefault)
{
    cLangFileMap map;
    // The id 14 and an empty file are both refused, and neither may become the default.
    EXPECT_FALSE(map.Add(14, BytesOf("a"), false) || map.Add(2, {}, false));
    EXPECT_TRUE(map.Add(13, BytesOf("a"), false) && map.Add(2, BytesOf("b"), false));
    EXPECT_EQ(map.GetDefault(), 13);
    // The last argument makes an entry the default. Adding id 2 again replaces its file, so the
    // count stays 2, while the list of added ids grows to 3.
    EXPECT_TRUE(map.Add(2, BytesOf("c"), true));
    std::span<const unsigned char> file;
    ASSERT_TRUE(map.Get(map.GetDefault(), file));
    EXPECT_EQ(StringOf(file), "c");
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(map.GetAddedIds().size(), 3u);
}

} // namespace
