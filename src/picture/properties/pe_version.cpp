#include "picture/properties/pe_version.h"

#include "base/byte_reader.h"
#include "picture/stream_reader.h"

#include <vector>

namespace {

constexpr size_t kRootValueOffset = 40;
constexpr size_t kFixedInfoSize = 52;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr size_t kEmptyBlockLength = 4;
constexpr int kBinaryValue = 0;
constexpr int kDeepestNesting = 16;

using Units = std::vector<unsigned short>;

// The key ends with a zero unit, and is padded so that the value starts on a 32-bit boundary of the block.
Units ReadKey(cByteReader& block)
{
    Units key;
    while (const unsigned short unit = block.U16())
        key.push_back(unit);
    block.Skip(-block.Position() % 4);
    return key;
}

// Without its last unit, which is the terminator, and without trailing blanks and zeros.
_guardchar<char> ReadText(cByteReader& value)
{
    Units text(value.Remaining() / 2 - 1);
    std::ranges::generate(text, [&] { return value.U16(); });
    while (text.size() > 1 && (text.back() == 0 || text.back() == ' '))
        text.pop_back();
    return Utf8FromWide(text.data(), text.size());
}

bool ParseVersionBlocks(cByteReader area, VersionTexts& texts, int depth)
{
    while (!area.AtEnd()) {
        const size_t length = cByteReader(area).U16();
        if (depth > kDeepestNesting || length < kEmptyBlockLength || length > area.Remaining())
            return false;
        // The padding behind a block counts as its own; the last block of an area may lack it.
        cByteReader block = area.Take(std::min(length + (length & 2), area.Remaining()));
        if (length == kEmptyBlockLength)
            continue;
        block.Skip(sizeof(uint16_t));
        const bool hasChildren = block.U16() == 0;
        const bool isText = block.U16() != kBinaryValue;
        const Units key = ReadKey(block);
        if (block.Remaining() < sizeof(uint16_t))
            return false;
        if (hasChildren && !ParseVersionBlocks(block.Take(block.Remaining()), texts, depth + 1))
            return false;
        if (!hasChildren && isText)
            texts[cStrKey(key.data(), key.size())] = ReadText(block);
    }
    return true;
}

} // namespace

std::optional<VersionTexts> ReadVersionTexts(cStreamReader& in, uint32_t fileOffset)
{
    in.Seek(fileOffset);
    const size_t length = in.U16();
    const size_t childrenOffset = kRootValueOffset + in.U16();
    if (in.Failed() || length < childrenOffset ||
        in.Size() < uint64_t(fileOffset) + kRootValueOffset + kFixedInfoSize ||
        !in.Seek(uint64_t(fileOffset) + kRootValueOffset) || in.U32() != kFixedInfoSignature)
        return std::nullopt;

    _typebuf<unsigned char> children;
    VersionTexts texts;
    if (!in.Seek(uint64_t(fileOffset) + childrenOffset) || !in.ReadBlock(children, length - childrenOffset) ||
        !ParseVersionBlocks(cByteReader(children), texts, 1))
        return std::nullopt;
    return texts;
}
