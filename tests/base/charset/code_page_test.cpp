#include "base/charset/code_page_names.h"
#include "base/charset/single_byte.h"
#include "base/text/texts.h"
#include "converter_checks.h"
#include "support/tools.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace std::string_view_literals;

namespace {

// The unit that iconv gives for each code, or 0 when it gives none or several.
Units UnitsByIconv(const std::string& charset, const std::vector<std::string>& codes)
{
    const char* script = R"(
import ctypes, sys
charset, *codes = sys.stdin.buffer.read().split(b'\0')
libc = ctypes.CDLL(None)
libc.iconv_open.restype = ctypes.c_ssize_t
handle = libc.iconv_open(b'UTF-16LE', charset)
assert handle != -1
for code in codes:
    unit = ctypes.c_uint16()
    source = [ctypes.c_char_p(code), ctypes.c_size_t(len(code))]
    target = list(map(ctypes.byref, [ctypes.pointer(unit), ctypes.c_size_t(2)]))
    libc.iconv(ctypes.c_void_p(handle), *map(ctypes.byref, source), *target)
    libc.iconv(ctypes.c_void_p(handle), None, None, *target)
    sys.stdout.buffer.write(bytes(2) if source[1].value else bytes(unit)))";
    std::string input = charset;
    for (const std::string& code : codes)
        input += '\0' + code;
    return UnitsOfUtf16Le(RunPython(script, input));
}

std::vector<std::string> Pairs(const std::string& prefix, int firstLead, int lastLead, int firstTrail, int lastTrail)
{
    std::vector<std::string> codes;
    for (int lead = firstLead; lead <= lastLead; ++lead)
        for (int trail = firstTrail; trail <= lastTrail; ++trail)
            codes.push_back(prefix + static_cast<char>(lead) + static_cast<char>(trail));
    return codes;
}

} // namespace

TEST(SingleByte, TablesAgreeWithIconvAndEncodeBack)
{
    // Each code page, with the bytes at which it leaves the published mapping.
    std::map<int, std::pair<std::string, std::string>> pages = {
        {37, {"IBM037", ""}},
        {870, {"IBM870", "\xB0"}},
        {1256, {"CP1256", "\xFF"}},
        {10007, {"MAC-CYRILLIC", "\xA2\xB6\xFF"}},
        {10029, {"MAC-CENTRALEUROPE", ""}},
        {20866, {"KOI8-R", ""}},
        {21866, {"KOI8-U", "\xAE\xBE"}},
    };
    for (const int page : {437, 500, 737, 850, 852, 855, 857, 858, 862, 866, 1250, 1251, 1252, 1254, 1255})
        pages[page].first = "CP" + std::to_string(page);
    for (const int number : {1, 2, 3, 5, 6, 7, 8, 9, 15})
        pages[28590 + number].first = "ISO-8859-" + std::to_string(number);
    pages[28597].second = "\xA1\xA2\xA4\xA5\xAA";
    pages[28598].second = "\xAF\xFD\xFE";

    std::vector<std::string> codes;
    for (int byte = 1; byte < 256; ++byte)
        codes.emplace_back(1, static_cast<char>(byte));
    for (const auto& [page, oracle] : pages) {
        const Units published = UnitsByIconv(oracle.first, codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const Units ours = Decoded(codes[i], page);
            const bool isSymbol = page == 437 && (published[i] < ' ' || published[i] == 0x7F);
            const bool isChanged = isSymbol || oracle.second.find(codes[i]) != std::string::npos;
            ASSERT_TRUE(!published[i] || isChanged || ours == Units{published[i]}) << page << " " << i + 1;
            ASSERT_EQ(Encoded(ours, page), ours[0] == '?' && published[i] != '?' ? "?" : codes[i]) << page;
        }
    }
    for (int page = 1; page < 0x10000; ++page)
        ASSERT_EQ(IsSingleByteCodePage(page), pages.contains(page)) << page;
}

TEST(DoubleByte, PairsAgreeWithIconv)
{
    const struct {
        int page;
        const char* charset;
        std::string firstDropped, lastDropped;
    } cases[] = {{932, "CP932", "\xF0\x40", "\xF9\xFF"},
                 {936, "CP936", "", ""},
                 {949, "CP949", "", ""},
                 {950, "CP950", "\xC6\xA1", "\xC8\xFF"}};
    const auto codes = Pairs("", 0x81, 0xFE, 0x40, 0xFF);
    for (const auto& c : cases) {
        const Units published = UnitsByIconv(c.charset, codes);
        for (size_t i = 0; i < codes.size(); ++i) {
            const Units ours = Decoded(codes[i], c.page);
            const bool defined = published[i] && (codes[i] < c.firstDropped || codes[i] > c.lastDropped);
            const bool startsWithKatakana = c.page == 932 && codes[i] >= "\xA1" && codes[i] < "\xE0";
            ASSERT_TRUE(startsWithKatakana || ours[0] == (defined ? published[i] : '?')) << c.page << " " << i;
        }
    }
}

TEST(Euc, SetsAgreeWithPython)
{
    const struct {
        int page;
        const char *codec, *prefix;
        int lastLead, differences;
    } cases[] = {{51932, "euc_jp", "", 0xF4, 0},
                 {51932, "euc_jp", "\x8F", 0xF4, 1},
                 {51936, "gb2312", "", 0xFE, 0},
                 {51949, "euc_kr", "", 0xFE, 2}};
    for (const auto& c : cases) {
        const auto codes = Pairs(c.prefix, 0xA1, c.lastLead, 0xA1, 0xFE);
        std::string input = c.codec;
        for (const std::string& code : codes)
            input += " " + code;
        const Units published = UnitsOfUtf16Le(RunPython(R"(
import sys
codec, *codes = sys.stdin.buffer.read().split(b' ')
text = ''.join(code.decode(codec.decode(), 'replace')[0] for code in codes)
sys.stdout.buffer.write(text.encode('utf-16le')))",
                                                         input));
        int differences = 0;
        for (size_t i = 0; i < codes.size(); ++i)
            differences += Decoded(codes[i], c.page) != (published[i] == 0xFFFD ? Units{} : Units{published[i]});
        EXPECT_EQ(differences, c.differences) << c.codec;
    }
}

TEST(Iso2022, DecodesWhatIconvEncodes)
{
    const struct {
        int page;
        std::string charset, text;
    } cases[] = {{50221, "ISO-2022-JP-2", "Aあ亜\n¥‾ 丂ｱ z"}, {50227, "ISO-2022-CN", "a啊简b\n體臺乂z\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(RunTool("iconv -f UTF-8 -t " + c.charset, c.text), c.page), Decoded(c.text, kCodePageUtf8));
}

TEST(CodePages, ExceptionsAndBadBytes)
{
    const struct {
        int page;
        std::string_view bytes;
        Units units;
    } cases[] = {
        {437, "\x01\x1F\x7F", {0x263A, 0x25BC, 0x2302}},
        {857, "\xD5\xF2", {0xF8BB, 0xF8BD}},
        {870, "\xB0", {0x02D9}},
        {1250, "\x81", {'?'}},
        {1252, "\x81\0B"sv, {0x81}},
        {1256, "\xFF", {0xFF}},
        {10007, "\xA2\xB6\xFF", {0xA2, 0x2202, 0xA4}},
        {21866, "\xAE\xBE", {0x045E, 0x040E}},
        {28593, "\xA5\xF0", {0xF7F5, 0xF7FB}},
        {28596, "\xA1\xFF", {0xF7C8, 0xF7F4}},
        {28597, "\xA1\xA2\xA4\xFF", {0x02BD, 0x02BC, 0xF7C2, 0xF7C7}},
        {28598, "\xAF\xA1\xFF", {0x203E, 0xF79C, 0xF7C1}},
        {1253, "abc", {}},
        {932, "\xA1\\\xF0@\x81\x01\x82", {0xFF61, '\\', '?', '@', '?'}},
        {932, "A\x82\0B"sv, {'A'}},
        {936, "\x80\xFF", {0x20AC, '?'}},
        {51932, "\x8E\xB1\x8F\xA2\xB7\xF5\xA1\xFE\xFE\x8F\xF5\xA1", {0xFF71, 0xFF5E, 0xE000, 0xE3AB, 0xE3AC}},
        {51932, "A\x80Z", {'A'}},
        {51932, "\xB0!Z", {}},
        {51949, "\xA2\xE8\xA4\xD4\xC9\xA1Z", {0x327E, 0x3164}},
        {50221, "\x1B$@0!\nZ", {0x4E9C}},
        {50221, "A\x1B$(", {'A'}},
        {50227,
         "\x0E"
         "0!",
         {}},
        {50227, "\x1BN!!", {}},
        {50227,
         "\x1B$)G\x0E"
         "BB'(\x1B$)A0!\nZ",
         {0x20AC, 0x4EA0, 0x554A}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(c.bytes, c.page), c.units) << "case " << &c - cases;
    EXPECT_EQ(Encoded({'A', 0x4E00}, 37), "\xC1\x3F");
    EXPECT_EQ(Encoded({'A'}, 932), "");
    EXPECT_EQ(SingleByteTable(1253), SingleByteTable(28591));
}

TEST(CodePages, CountsAndCapacitiesHoldForRandomText)
{
    const std::string_view pieces[] = {"plain text", "\0"sv,         "\x1B$B",      "\x1B$)A\x0E", "\x1B$*H\x1BN",
                                       "0!",         "\xB0\xA1",     "\x8F",        "€",           "😀",
                                       "\xF0\x9F",   "\xED\xA0\xBD", "\xED\xB8\x80"};
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int count = random() % 8; count > 0; --count)
            bytes += random() % 4 ? pieces[random() % std::size(pieces)] : std::string(1, static_cast<char>(random()));
        const int capacity = random() % 20;
        ASSERT_TRUE(EveryFamilyConvertsConsistently(bytes, capacity)) << testing::PrintToString(bytes);
        ASSERT_TRUE(EveryFamilyConvertsConsistently(Decoded(bytes, 0), capacity)) << testing::PrintToString(bytes);
    }
}

TEST(CodePages, NamesMatchByPrefix)
{
    const std::pair<std::string_view, int> cases[] = {
        {"UTF-8x", 65001},  {"utf-8"sv.substr(0, 4), -1}, {"ISO-8859-15", 28605}, {"iso-8859-4", -1},
        {"iso-8859-", -1},  {"Windows-1252", 1252},       {"cp932", -1},          {"cp", 0},
        {"csISOLatin1", 0}, {"koi8-ru", 20866},           {"gbk", 51936},         {"GB2312", 51936},
        {"gb18030", -1},    {"cp4294968548", -1},         {"gb4294969608", -1},   {"", -1},
    };
    for (const auto& [name, page] : cases) {
        EXPECT_EQ(CodePageFromName(name.data(), std::ssize(name)), page) << name;
        EXPECT_EQ(CodePageFromWideName(Widened(name).data(), std::ssize(name)), page) << name;
    }
    for (int page = 1; page < 0x10000; ++page) {
        const bool converts = CountWideUnits("a", 1, page) == 1;
        ASSERT_EQ(CodePageDisplayName(page) != "Unknown"sv, converts) << page;
    }
}
