#include "picture/properties/pe_resources.h"

#include "picture/stream_reader.h"

namespace {

constexpr uint16_t kDosSignature = 'M' | 'Z' << 8;
constexpr uint32_t kDosHeaderSize = 64;
constexpr uint32_t kPeSignature = 'P' | 'E' << 8;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr std::array<unsigned char, 8> kResourceSectionName = {'.', 'r', 's', 'r', 'c'};
constexpr int32_t kIconType = 3, kVersionType = 16;

// The tree has three levels: types, ids and languages.
class cResourceWalk
{
public:
    cResourceWalk(cStreamReader& in, const sPeHeaders& headers)
        : m_in(in), m_headers(headers), m_entriesLeft(std::min<uint64_t>(headers.size, in.Size()) / kEntrySize)
    {}

    bool ReadResourceTypes(sPeResources& resources)
    {
        return ForEachEntry(0, true, true, [&](int32_t type, uint32_t offset) {
            return type == kIconType      ? ReadResourceNames(offset, resources.icons)
                   : type == kVersionType ? ReadResourceNames(offset, resources.versions)
                                          : true;
        });
    }

private:
    static constexpr uint64_t kDirectorySize = 16, kEntrySize = 8, kDataEntrySize = 16;
    static constexpr uint32_t kSubdirectoryFlag = 0x80000000;

    bool ReadResourceNames(uint32_t directory, ResourcesById& ids)
    {
        return ForEachEntry(directory, true, false,
                            [&](int32_t id, uint32_t offset) { return ReadResourceLanguages(offset, ids[id]); });
    }

    bool ReadResourceLanguages(uint32_t directory, std::vector<sResLangEntry>& languages)
    {
        return ForEachEntry(directory, false, false, [&](int32_t, uint32_t offset) {
            if (offset + kDataEntrySize > m_headers.size)
                return false;
            if (SeekInSection(offset) && m_in.Remaining() >= kDataEntrySize)
                languages.push_back({m_in.U32() + m_headers.fileOffset - m_headers.address, m_in.U32()});
            return true;
        });
    }

    bool SeekInSection(uint64_t offset) { return m_in.Seek(m_headers.fileOffset + offset); }

    template <typename Visit>
    bool ForEachEntry(uint64_t directory, bool ofSubdirectories, bool needsNumberedEntry, Visit&& visit)
    {
        constexpr uint64_t kCountsOffset = 12;
        SeekInSection(directory + kCountsOffset);
        const uint32_t named = m_in.U16(), numbered = m_in.U16();
        const uint32_t count = needsNumberedEntry && numbered == 0 ? 0 : named + numbered;
        const uint64_t first = directory + kDirectorySize;
        if (m_in.Failed() || first + count * kEntrySize > m_headers.size || count > m_entriesLeft)
            return false;
        m_entriesLeft -= count;
        for (uint32_t i = 0; i < count; ++i) {
            SeekInSection(first + i * kEntrySize);
            const int32_t name = m_in.U32();
            const uint32_t target = m_in.U32();
            if (m_in.Failed() || bool(target & kSubdirectoryFlag) != ofSubdirectories ||
                !visit(name, target & ~kSubdirectoryFlag))
                return false;
        }
        return true;
    }

    cStreamReader& m_in;
    const sPeHeaders& m_headers;
    // Directories can share subdirectories, but an honest tree has no more entries than fit into its section.
    uint64_t m_entriesLeft;
};

} // namespace

std::optional<sPeHeaders> ReadPeHeaders(cStreamReader& in)
{
    if (!in.Seek(0) || in.U16() != kDosSignature || !in.Seek(kDosHeaderSize - sizeof(uint32_t)))
        return std::nullopt;
    const uint32_t peOffset = in.U32();
    if (peOffset < kDosHeaderSize || !in.Seek(peOffset) || in.U32() != kPeSignature)
        return std::nullopt;

    sPeHeaders headers;
    in.Skip(2); // the machine
    const uint32_t sectionCount = in.U16();
    headers.timeStamp = in.U32();
    in.Skip(8); // the symbol table
    const uint32_t optionalHeaderSize = in.U16();
    in.Skip(2); // the characteristics
    if (optionalHeaderSize == 0 || !in.Skip(optionalHeaderSize) || sectionCount * kSectionHeaderSize > in.Remaining())
        return std::nullopt;

    for (uint32_t section = 0; section < sectionCount; ++section) {
        std::array<unsigned char, kResourceSectionName.size()> name;
        in.Read(name);
        in.Skip(4); // the size in memory
        headers.address = in.U32();
        headers.size = in.U32();
        headers.fileOffset = in.U32();
        in.Skip(16); // relocations, line numbers and characteristics
        if (name == kResourceSectionName)
            return headers.size != 0 && headers.fileOffset != 0 ? std::optional(headers) : std::nullopt;
    }
    return std::nullopt;
}

bool ReadPeResources(cStreamReader& in, const sPeHeaders& headers, sPeResources& resources)
{
    return cResourceWalk(in, headers).ReadResourceTypes(resources);
}
