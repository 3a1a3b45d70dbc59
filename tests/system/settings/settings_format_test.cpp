/*
 * Pins down the byte format of a settings tree: its exact bytes, the order and padding of names,
 * what is kept of a damaged file, and the depth limit. Trees are decoded from bytes written by
 * hand or by a Python encoder, then encoded again or described as text for comparison.
 */
#include "system/settings/settings_format.h"

#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

std::string Describe(const sConfigNode& node)
{
    std::string text = StringOf(node.value.Span());
    for (const auto& [name, child] : node.children)
        text += "("s + name.ToText().Text() + "=" + Describe(child) + ")";
    return text;
}

std::string Encoded(const sConfigNode& root)
{
    _typebuf<unsigned char> bytes;
    return EncodeSettings(root, bytes) ? StringOf(bytes.Span()) : "(refused)";
}

TEST(SettingsFormat, HasFixedBytes)
{
    sConfigNode root;
    EXPECT_EQ(Encoded(root), "PYXC\0\0\0"s);
    root.children["current"].value.Assign(BytesOf("abc"));
    // After the four letters come the root's empty value (0 0), the mark of a child (1), the name
    // length 8 (octal 10) for "current" and one padding zero, the size 3 with its low byte first,
    // and "abc". The two last zeros end the child's list and the root's.
    EXPECT_EQ(Encoded(root), "PYXC\0\0\1\10current\0\3\0abc\0\0"s);
}

TEST(SettingsFormat, SortsAndPadsLikeAPythonEncoder)
{
    // The script writes the same tree twice, first in order of insertion and then sorted. The
    // decoder reads the first copy and ignores the rest, and encoding must give the second. Names
    // are padded to a multiple of 4 but cut at 255: 253 bytes would become 256 and end up as 255.
    const std::string both = RunPython(R"(
import random, struct, sys
r = random.Random(3)
def name(): return bytes(r.choices(range(1, 256), k=r.choice([1, 2, 3, 4, 5, 8, 252, 253, 255])))
def tree(depth): return r.randbytes(r.choice([0, 1, 9, 300])), {name(): tree(depth - 1) for _ in range(depth * 3)}
def encode(node, order):
    out = struct.pack('<H', len(node[0])) + node[0]
    for key in order(node[1]):
        padded = (key + bytes(-len(key) % 4))[:255]
        out += bytes([1, len(padded)]) + padded + encode(node[1][key], order)
    return out + b'\0'
root = bytes(65535), tree(3)[1]
sys.stdout.buffer.write(b'PYXC' + encode(root, list) + b'PYXC' + encode(root, sorted)))");
    sConfigNode root;
    ASSERT_TRUE(DecodeSettings(BytesOf(both), root));
    EXPECT_TRUE(Encoded(root) == both.substr(both.size() / 2));
}

TEST(SettingsFormat, KeepsWhatStandsBeforeDamage)
{
    const std::string start = "PYXC\0\0\1\1a\1\0x\0"s;
    // Each case goes on after a closed child "a" with the value "x". A repeated "a" is merged: an
    // empty value leaves "x" alone and a new one replaces it. A name ends at its first zero, so
    // "a\0z" means "a". The last case promises 7 bytes but has 3, so "b" stays without a value.
    const struct {
        std::string bytes;
        bool result;
        const char* tree;
    } cases[] = {
        {"", true, ""},
        {start + "\1\1a\0\0\1\1b\1\0y\0\0\0"s, true, "(a=x(b=y))"},
        {start + "\1\3a\0z\1\0y\0\0"s, true, "(a=y)"},
        {"PYX", false, ""},
        {"PYXD\0\0\0"s, false, ""},
        {start, false, "(a=x)"},
        {start + "\2", false, "(a=x)"},
        {start + "\1\0\0\0\0\0"s, false, "(a=x)"},
        {start + "\1\2\0b\0\0\0\0"s, false, "(a=x)"},
        {start + "\1\1b\7\0cut"s, false, "(a=x)(b=)"},
    };
    for (const auto& c : cases) {
        sConfigNode root;
        EXPECT_EQ(DecodeSettings(BytesOf(c.bytes), root), c.result) << &c - cases;
        EXPECT_EQ(Describe(root), c.tree) << &c - cases;
    }
}

TEST(SettingsFormat, BoundsTheNesting)
{
    // The largest depth would overflow the stack of a decoder that recursed without a limit. The
    // zeros at the end close each level and the root, so nothing but the depth is wrong.
    for (const size_t depth : {kMaxConfigDepth, kMaxConfigDepth + 1, size_t{500000}}) {
        std::string bytes = "PYXC\0\0"s;
        for (size_t level = 0; level < depth; ++level)
            bytes += "\1\1a\0\0"s;
        sConfigNode root;
        EXPECT_EQ(DecodeSettings(BytesOf(bytes + std::string(depth + 1, 0)), root), depth == kMaxConfigDepth);
    }
}

} // namespace
