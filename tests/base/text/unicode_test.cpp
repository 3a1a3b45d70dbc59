#include "base/guardchar.h"
#include "base/text/characters.h"
#include "base/text/compose.h"
#include "base/text/wide_literal.h"
#include "support/tools.h"
#include "texts.h"

#include <gtest/gtest.h>
#include <numeric>
#include <sstream>

namespace {

Units Composed(Units text, bool swapBytes = false)
{
    text.resize(ComposeWide(text.data(), std::ssize(text), text.data(), std::ssize(text), swapBytes));
    return text;
}

std::istringstream RunPerl(const char* script)
{
    return std::istringstream(RunTool("perl", script));
}

} // namespace

TEST(Case, MapsExactlyThePairsThatPerlKnowsFromUnicode51)
{
    auto pairs = RunPerl(R"(
        use Unicode::UCD 'prop_invmap';
        sub mapping {
            my ($starts, $values) = prop_invmap(shift);
            return map { my $i = $_; map { $_ => $values->[$i] + $_ - $starts->[$i] } $starts->[$i] .. $starts->[$i + 1] - 1 }
                   grep { $values->[$_] } 0 .. $#$starts - 1;
        }
        my %upper = mapping('suc');
        my %lower = mapping('slc');
        while (my ($small, $capital) = each %upper) {
            print "$small $capital\n"
                if $small < 65536 && $lower{$capital} == $small && (chr($small) . chr($capital)) =~ /^\p{In=5.1}+$/;
        })");
    Units upper(0x10000);
    std::iota(upper.begin(), upper.end(), 0);
    Units lower = upper;
    int count = 0;
    for (unsigned short small, capital; pairs >> small >> capital; ++count) {
        upper[small] = capital;
        lower[capital] = small;
    }
    EXPECT_EQ(count, 973);
    for (int unit = 0; unit <= 0xFFFF; ++unit)
        ASSERT_TRUE(ToUpperWide(unit) == upper[unit] && ToLowerWide(unit) == lower[unit]) << unit;
    EXPECT_EQ(ToUpperChar('\xE9'), 0xFFE9);
}

TEST(Compose, UndoesEveryDecompositionThatPerlKnowsFromUnicode32)
{
    auto records = RunPerl(R"(
        use Unicode::UCD 'prop_invmap';
        my ($starts, $parts) = prop_invmap('dm');
        for my $i (grep { ref $parts->[$_] && @{$parts->[$_]} == 2 && $starts->[$_] < 65536 } 0 .. $#$starts) {
            print "$starts->[$i] @{$parts->[$i]}\n" if chr($starts->[$i]) =~ /(?=\p{In=3.2})\p{dt=canonical}/;
        })");
    int count = 0;
    for (unsigned short composed, pair[2]; records >> composed >> pair[0] >> pair[1]; ++count) {
        ASSERT_EQ(ComposePair(pair), composed);
        ASSERT_EQ(Composed({pair[0], pair[1]}), Units{composed});
    }
    EXPECT_EQ(count, 989);
}

TEST(Compose, JoinsEveryHangulSyllable)
{
    const std::string jamo =
        RunPython("import sys, unicodedata\n"
                  "syllables = ''.join(map(chr, range(0xAC00, 0xD7A4)))\n"
                  "sys.stdout.buffer.write(unicodedata.normalize('NFD', syllables).encode('utf-16le'))");
    Units syllables(11172);
    std::iota(syllables.begin(), syllables.end(), 0xAC00);
    EXPECT_EQ(Composed(UnitsOfUtf16Le(jamo)), syllables);
}

TEST(Compose, IsOnePassOverPairs)
{
    EXPECT_EQ(Composed({'A', 0x0302, 0x0301}), (Units{0x00C2, 0x0301}));
    EXPECT_EQ(Composed({'\t', 'a', 0, '\n'}), UnitsOf(u".a.."));
    EXPECT_EQ(Composed({0x4100, 0x0003, 0x4200}, true), UnitsOf(u"ÀB"));

    unsigned short one[1];
    EXPECT_EQ(ComposeWide(u"AB"_w, 2, one, 1), 1);
    EXPECT_EQ(ComposeWide(u"AB"_w, -1, one, 1), 0);

    _guardchar<char> text;
    ComposeWideToUtf8(u"e\u0301\u1100\u1161"_w, 4, text);
    EXPECT_EQ(text.View(), "\u00E9\u1100\u1161");
    ComposeUtf8(text.text, -1, text);
    EXPECT_EQ(text.View(), "\u00E9\uAC00");
}
