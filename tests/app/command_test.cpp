#include "app/command.h"

#include <gtest/gtest.h>

TEST(Command, ReadsEachVerb)
{
    const struct {
        std::vector<const char*> words;
        eMode mode;
        const char* argument = "";
        uint32_t offset = 0;
        bool quiet = false;
        bool keepManager = false;
    } cases[] = {
        {{}, eMode::Manager},
        {{"install", "p"}, eMode::Install, "p"},
        {{"install", "p", "000001664"}, eMode::Install, "p", 1664},
        {{"install", "p", "0x1000"}, eMode::Install, "p", 4096},
        {{"install", "p", "4294967294"}, eMode::Install, "p", 4294967294},
        {{"install", "p", "4294967295"}, eMode::Install, "p"},
        {{"install", "p", "-5"}, eMode::Install, "p"},
        {{"install", "p", "abc"}, eMode::Install, "p"},
        {{"uninstall", "p", "more"}, eMode::Uninstall, "p"},
        {{"uninstall", "p", "keep-manager"}, eMode::Uninstall, "p", 0, false, true},
        {{"update", "p", "quite"}, eMode::Update, "p", 0, true},
        {{"update", "p", "quiet"}, eMode::Update, "p"},
        {{"remove"}, eMode::Remove},
    };
    for (const auto& c : cases) {
        const auto command = ChooseCommand("/opt/pkgdeck", c.words);
        ASSERT_TRUE(command);
        EXPECT_EQ(std::tuple(command->mode, command->argument.View(), command->packageOffset, command->quiet,
                             command->keepManager),
                  std::tuple(c.mode, c.argument, c.offset, c.quiet, c.keepManager));
    }
}
