#include "app/core/update/update_check.h"

#include <gtest/gtest.h>

TEST(UpdateCheck, ReadsTheLinesOfAReply)
{
    const auto offer = ParseUpdateReply("2.0.1.5\r\nhttps://a/b.tar\r\n\r\nhttps://a/\r\nOne\r\nTwo\n");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, 0x0002000000010005u);
    EXPECT_EQ(offer->downloadUrl.View(), "https://a/b.tar");
    EXPECT_EQ(offer->webSiteUrl.View(), "https://a/");
    EXPECT_EQ(offer->releaseNotes.View(), "One\r\nTwo\n");
    EXPECT_FALSE(offer->verified);
}

TEST(UpdateCheck, TakesOnlyAWholeReplyWithASoundVersion)
{
    const struct {
        const char* body;
        const char* version;
    } cases[] = {
        {"3.1\ra\rb\r", "3.1"},
        {"3.1.0.0.9\ra\rb\r", "refused"},
        {"2.1.3 beta\ra\rb\r", "refused"},
        {"-1.0\ra\rb\r", "refused"},
        {"0.0.0.65535\ra\rb\r", "0.0.0.65535"},
        {"", "refused"},
        {"\r3.1\ra\rb\r", "refused"},
        {"3\ra\rb\r", "refused"},
        {"1.70000\ra\rb\r", "refused"},
        {"1.-1\ra\rb\r", "refused"},
        {"1.4294967297\ra\rb\r", "refused"},
        {"3.1\ra\rb", "refused"},
        {"3.1\r\na\r\n\r\n", "refused"},
        {"3.1\na\nb\n", "refused"},
    };
    for (const auto& c : cases) {
        const auto offer = ParseUpdateReply(c.body);
        EXPECT_STREQ(offer ? FormatVersion(offer->version).Text() : "refused", c.version) << c.body;
    }
}
