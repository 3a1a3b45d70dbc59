/*
 * Turns a settings tree into bytes and back by two recursions that mirror each other. Encoding
 * writes a node's value, then a marker, a name and a whole node for each child, then an end
 * marker; decoding reads in that order and merges as it goes. The first failure is passed up
 * through every level. A change to a field's order or width on one side needs the same on the
 * other.
 */
#include "system/settings/settings_format.h"

#include "base/byte_order.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/mem_io_target.h"

#include <array>

namespace {

constexpr std::array<char, 4> kMagic = {'P', 'Y', 'X', 'C'};
constexpr uint8_t kEndMarker = 0x00, kChildMarker = 0x01;

template <typename T>
bool WriteInteger(cFileIOTarget& target, T value)
{
    // The byte order is fixed whatever the host's: 300 in 16 bits goes out as 2C 01.
    unsigned char bytes[sizeof value];
    StoreInteger(bytes, value, std::endian::little);
    return target.WriteExact(bytes, sizeof bytes);
}

template <typename T>
bool ReadInteger(cFileIOTarget& target, T& value)
{
    unsigned char bytes[sizeof value];
    if (!target.ReadExact(bytes, sizeof bytes))
        return false;
    value = LoadInteger<T>(bytes, std::endian::little);
    return true;
}

bool EncodeValue(const _typebuf<unsigned char>& value, cFileIOTarget& target)
{
    return value.Size() <= kMaxConfigValueSize && WriteInteger(target, static_cast<uint16_t>(value.count)) &&
           target.WriteExact(value.data, value.Size());
}

bool EncodeName(const cStrKey& name, cFileIOTarget& target)
{
    if (name.IsEmpty() || static_cast<size_t>(name.TextLength()) > kMaxConfigNameLength)
        return false;
    // The longest names lose their last byte of padding.
    std::array<unsigned char, kMaxConfigNameLength + 1> padded;
    name.WriteBytes(padded.data());
    // A name of 5 letters goes out as 8 bytes; one of 255 pads to 256, which the length byte
    // cannot hold, so 255 go out.
    const auto length = static_cast<uint8_t>(std::min<size_t>(name.ByteSize(), kMaxConfigNameLength));
    return WriteInteger(target, length) && target.WriteExact(padded.data(), length);
}

// A root with no value and one child "ab" that holds the byte 07 becomes 00 00, 01, 04 61 62 00
// 00, 01 00 07, 00, 00; the last two end the child and then the root.
bool EncodeNode(const sConfigNode& node, cFileIOTarget& target, size_t depth)
{
    if (depth > kMaxConfigDepth || !EncodeValue(node.value, target))
        return false;
    for (const auto& [name, child] : node.children)
        if (!WriteInteger(target, kChildMarker) || !EncodeName(name, target) || !EncodeNode(child, target, depth + 1))
            return false;
    return WriteInteger(target, kEndMarker);
}

// An empty value does not replace that of an earlier entry with the same name.
bool DecodeValue(_typebuf<unsigned char>& value, cFileIOTarget& target)
{
    uint16_t length = 0;
    if (!ReadInteger(target, length))
        return false;
    // Read into a buffer of its own, so that a value cut short leaves the node's earlier one
    // alone.
    _typebuf<unsigned char> bytes(length);
    if (!target.ReadExact(bytes.data, length))
        return false;
    if (length != 0)
        value = std::move(bytes);
    return true;
}

// Gives the empty key on failure.
cStrKey DecodeName(cFileIOTarget& target)
{
    std::array<char, kMaxConfigNameLength + 1> name;
    uint8_t length = 0;
    if (!ReadInteger(target, length) || !target.ReadExact(name.data(), length))
        return {};
    // The key is made from the text up to the first zero, which drops the padding; the longest
    // names have none left, so they need this one.
    name[length] = '\0';
    return name.data();
}

bool DecodeNode(sConfigNode& node, cFileIOTarget& target, size_t depth)
{
    if (!DecodeValue(node.value, target))
        return false;
    for (uint8_t marker = 0; ReadInteger(target, marker);) {
        if (marker == kEndMarker)
            return true;
        // The root is depth 0, so a child is refused here at the same depth at which EncodeNode
        // refuses to write it.
        if (marker != kChildMarker || depth == kMaxConfigDepth)
            return false;
        const cStrKey name = DecodeName(target);
        sConfigNode* const child = name.IsEmpty() ? nullptr : node.children.Get(name);
        if (!child || !DecodeNode(*child, target, depth + 1))
            return false;
    }
    // The bytes ran out before the node's end marker.
    return false;
}

} // namespace

bool EncodeConfigNode(const sConfigNode& node, cFileIOTarget& target)
{
    return EncodeNode(node, target, 0);
}

bool EncodeSettings(const sConfigNode& root, _typebuf<unsigned char>& bytes)
{
    cMemIOTarget target;
    // The tree is built in memory first, so one that fails halfway never reaches the caller's
    // bytes.
    return target.WriteExact(kMagic.data(), kMagic.size()) && EncodeConfigNode(root, target) && target.CopyTo(bytes);
}

bool DecodeConfigNode(sConfigNode& node, cFileIOTarget& target)
{
    return DecodeNode(node, target, 0);
}

bool DecodeSettings(std::span<const unsigned char> bytes, sConfigNode& root)
{
    if (bytes.empty())
        return true;
    cBufWrapperIO target(bytes);
    std::array<char, kMagic.size()> magic;
    return target.ReadExact(magic.data(), magic.size()) && magic == kMagic && DecodeConfigNode(root, target);
}
