#include "lang/lang_file.h"

#include "base/byte_writer.h"
#include "system/files/dir_listing.h"
#include "system/files/wildcard.h"
#include "system/io/file_io.h"

#include <string>

namespace {

constexpr std::string_view kFileMagic = "WISPLAFI";
constexpr size_t kLibraryFieldSize = 8;
constexpr size_t kMaxNameSize = 255;
constexpr size_t kMaxHeaderSize = kFileMagic.size() + kLibraryFieldSize + kLangCodeLength + 1 + kMaxNameSize;

std::string LibraryField(const char* libraryName)
{
    std::string field = libraryName;
    field.resize(kLibraryFieldSize, ' ');
    return field;
}

std::optional<sLangPackInfo> ProbePack(const char* path, std::string_view libraryField)
{
    cFileIO file;
    if (!file.Open(path, kFileRead))
        return std::nullopt;
    unsigned char start[kMaxHeaderSize];
    cByteReader in(start, file.Read(start, sizeof start));
    const auto header = ReadLangFileHeader(in);
    if (!header || header->library != libraryField)
        return std::nullopt;
    return sLangPackInfo{MakeLangCode(header->code), _guardchar<char>(header->name), path};
}

} // namespace

std::optional<sLangFileHeader> ReadLangFileHeader(cByteReader& in)
{
    if (in.Text(kFileMagic.size()) != kFileMagic)
        return std::nullopt;
    sLangFileHeader header;
    header.library = in.Text(kLibraryFieldSize);
    header.code = in.Text(kLangCodeLength);
    header.name = in.Text(in.U8());
    return in.Ok() ? std::optional(header) : std::nullopt;
}

bool BuildLangFile(const char* libraryName, const cLangStringSet& set, _typebuf<unsigned char>& out)
{
    _typebuf<unsigned char> block;
    if (!libraryName || !set.WriteBlock(block))
        return false;
    const _guardchar<char> fullName = set.GetName();
    const std::string_view name = fullName.View().substr(0, kMaxNameSize);

    cByteWriter file;
    file.Text(kFileMagic);
    file.Text(LibraryField(libraryName));
    file.Text({set.GetCode().data(), kLangCodeLength});
    file.U8(static_cast<uint8_t>(name.size()));
    file.Text(name);
    file.Bytes(block.Span());
    out.Assign(file.Span());
    return true;
}

bool SaveLangFile(const char* libraryName, const char* path, const cLangStringSet& set)
{
    _typebuf<unsigned char> bytes;
    cFileIO file;
    return BuildLangFile(libraryName, set, bytes) && bytes.Size() <= kMaxLangDataSize &&
           file.Create(path, kFileWrite) && file.WriteExact(bytes.data, static_cast<uint32_t>(bytes.count));
}

bool LoadLangFileFromDisk(const char* path, cLangStringSet& set)
{
    cFileIO file;
    if (!file.Open(path, kFileRead))
        return false;
    const int64_t size = file.GetSize();
    if (size > kMaxLangDataSize)
        return false;
    _typebuf<unsigned char> bytes(size);
    return file.ReadExact(bytes.data, static_cast<uint32_t>(bytes.count)) && set.LoadFile(bytes.Span());
}

bool ScanLangPacks(const char* folder, const char* libraryName, _ordtree<int, sLangPackInfo>& out)
{
    out.Clear();
    cDirListing listing;
    if (!libraryName || !listing.Read(folder, true))
        return false;
    for (int index = 0; index < listing.GetCount(); ++index) {
        const sDirListingEntry& entry = *listing.GetEntry(index);
        _guardchar<char> path;
        if (entry.type != ePathType::File || !MatchWildcard(entry.name.text, "*.lawi") ||
            !listing.GetEntryPath(index, path))
            continue;
        if (auto pack = ProbePack(path.text, LibraryField(libraryName)))
            out.Emplace(static_cast<int>(out.Count()), std::move(*pack));
    }
    return true;
}
