/*
 * Checks that FindCommandBlock gives the offset of a complete block in a file, or -1.
 */
#include "app/core/self/command_block.h"
#include "support/files.h"
#include "system/io/buf_wrapper_io.h"

#include <gtest/gtest.h>

TEST(CommandBlock, IsFoundOnlyWhole)
{
    // 11 marker bytes and 8181 zeros make 8192, so 8191 bytes fall short.
    const std::string marker = "<ICMDBLOCK>", block = marker + std::string(8181, '\0');
    const std::pair<std::string, int64_t> cases[] = {
        {"", -1}, {block, 0}, {block.substr(0, 8191), -1}, {marker + block, 11}, {"<" + block + block, 1}};
    for (const auto& [bytes, position] : cases) {
        cBufWrapperIO file(BytesOf(bytes));
        EXPECT_EQ(FindCommandBlock(&file), position);
    }
}
