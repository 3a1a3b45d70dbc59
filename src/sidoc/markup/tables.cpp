#include "sidoc/markup/tables.h"

#include "picture/picture_factory.h"
#include "sidoc/markup/source_file.h"
#include "sidoc/page_picture.h"
#include "system/io/file_io.h"

namespace {

constexpr int64_t kLargestImageTable = std::min<uint64_t>(UINT32_MAX, PTRDIFF_MAX);

// `write` appends the entry of a new key to the table's bytes, or reports why it can't.
template <typename Key, typename Write>
std::optional<uint16_t> Register(sSiDocReader& reader, sSiDocTable<Key>& table, const Key& key, const char* tooMany,
                                 Write write)
{
    if (const uint16_t* known = table.indexes.Find(key))
        return *known;
    const bool written = table.IsFull() ? reader.Fail(tooMany) : write(table.bytes);
    return written ? std::optional(table.Add(key)) : std::nullopt;
}

bool AppendImageFile(sSiDocReader& reader, const char* path, cByteWriter& out)
{
    cFileIO file;
    reader.state.readFiles.emplace_back(path);
    if (!file.OpenRegularFollowingLinks(path, kFileRead))
        return reader.Fail("unable to open IMG");
    sPictInfo info;
    if (!CreatePictureDecoder(file, &info))
        return reader.Fail("unable to recognize IMG");
    if (!FitsOnAPage(info))
        return reader.Fail("IMG is too large");
    const int64_t size = file.GetSize();
    if (size <= 0)
        return reader.Fail("unable to load IMG");
    if (size > kLargestImageTable - static_cast<int64_t>(out.Size() + sizeof(uint32_t)))
        return reader.Fail("IMG is too large");

    const auto count = static_cast<uint32_t>(size);
    out.U32(count);
    return (file.Seek(0) && file.ReadExact(out.Extend(count).data(), count)) || reader.Fail("unable to read IMG");
}

} // namespace

std::optional<uint16_t> RegisterSiDocFont(sSiDocReader& reader, const sSiDocFont& font)
{
    const uint64_t entry = font.Packed();
    return Register(reader, reader.state.fonts, entry, "too many fonts", [&](cByteWriter& out) {
        out.U64(entry);
        return true;
    });
}

std::optional<uint16_t> RegisterSiDocLink(sSiDocReader& reader, std::string_view target)
{
    return Register(reader, reader.state.links, cStrKey(target), "too many links", [&](cByteWriter& out) {
        const std::string_view kept = target.substr(0, UINT16_MAX);
        out.U16(static_cast<uint16_t>(kept.size()));
        out.Text(kept);
        return true;
    });
}

std::optional<uint16_t> RegisterSiDocImage(sSiDocReader& reader, std::string_view writtenPath)
{
    const _guardchar<char> path = ResolveSiDocPath(reader.state.sourceFolder.View(), writtenPath);
    return Register(reader, reader.state.images, cStrKey(path.View()), "too many IMG files",
                    [&](cByteWriter& out) { return AppendImageFile(reader, path.Text(), out); });
}
