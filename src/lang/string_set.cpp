// A data block is the size of its data and a zlib stream of it. The data is a magic and one record for each section:
// its key and its string table, each after its 32-bit size.
#include "lang/string_set.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "lang/lang_file.h"
#include "lang/lang_lock.h"

#include <zlib.h>

namespace {

constexpr std::string_view kDataMagic = "WISPLANG";
constexpr int kCompressionLevel = 5;

// The stream must end, with exactly the declared number of bytes.
bool InflateBlock(std::span<const unsigned char> block, _typebuf<unsigned char>& data)
{
    cByteReader in(block);
    const uint32_t size = in.U32();
    if (size < kDataMagic.size() || size > kMaxLangDataSize)
        return false;
    data.Resize(size);
    uLongf produced = size;
    return uncompress(data.data, &produced, in.Rest().data(), in.Remaining()) == Z_OK && produced == size;
}

bool DeflateBlock(std::span<const unsigned char> data, _typebuf<unsigned char>& block)
{
    if (data.size() > kMaxLangDataSize)
        return false;
    cByteWriter out;
    out.U32(static_cast<uint32_t>(data.size()));
    const size_t start = out.Size();
    uLongf size = compressBound(data.size());
    if (compress2(out.Extend(size).data(), &size, data.data(), data.size(), kCompressionLevel) != Z_OK)
        return false;
    block.Assign(out.Span().first(start + size));
    return true;
}

void WriteField(cByteWriter& out, const _typebuf<unsigned char>& field)
{
    out.U32(static_cast<uint32_t>(field.count));
    out.Bytes(field.Span());
}

} // namespace

sLangCode MakeLangCode(std::string_view letters)
{
    sLangCode code{};
    letters.copy(code.data(), kLangCodeLength);
    return code;
}

const cStringTable* cLangStringSet::FindSection(const char* key) const
{
    const cSafeCriticalSectionAccess access(LangLock());
    return m_sections.Find(key);
}

void cLangStringSet::SetSection(std::string_view key, cStringTable table)
{
    const cSafeCriticalSectionAccess access(LangLock());
    cStringTable& section = m_sections[key];
    // Callers hold bare pointers to the old texts.
    if (!section.IsEmpty())
        m_superseded.push_back(std::move(section));
    section = std::move(table);
}

bool cLangStringSet::Reset(std::string_view code, const char* name)
{
    const cSafeCriticalSectionAccess access(LangLock());
    SetIdentity(code, name);
    m_sections.Clear();
    m_superseded.clear();
    return true;
}

void cLangStringSet::SetIdentity(std::string_view code, const char* name)
{
    m_code = MakeLangCode(code);
    m_name = name;
}

sLangCode cLangStringSet::GetCode() const
{
    const cSafeCriticalSectionAccess access(LangLock());
    return m_code;
}

_guardchar<char> cLangStringSet::GetName() const
{
    const cSafeCriticalSectionAccess access(LangLock());
    return m_name;
}

bool cLangStringSet::LoadFile(std::span<const unsigned char> file)
{
    cByteReader in(file);
    const auto header = ReadLangFileHeader(in);
    return header && Load(header->code, _guardchar<char>(header->name).text, in.Rest());
}

bool cLangStringSet::Load(std::string_view code, const char* name, std::span<const unsigned char> block)
{
    const cSafeCriticalSectionAccess access(LangLock());
    if (!ParseBlock(block))
        return false;
    SetIdentity(code, name);
    return true;
}

bool cLangStringSet::ParseBlock(std::span<const unsigned char> block)
{
    _typebuf<unsigned char> data;
    if (!InflateBlock(block, data))
        return false;
    cByteReader in(data.Span());
    if (in.Text(kDataMagic.size()) != kDataMagic)
        return false;
    do {
        const std::string_view paddedKey = in.Text(in.U32());
        cStringTable table;
        if (!DecodeStringTable(table, in.Bytes(in.U32())))
            return false;
        SetSection(paddedKey.substr(0, paddedKey.find('\0')), std::move(table));
    } while (!in.AtEnd());
    return true;
}

bool cLangStringSet::WriteBlock(_typebuf<unsigned char>& out) const
{
    const cSafeCriticalSectionAccess access(LangLock());
    cByteWriter data;
    data.Text(kDataMagic);
    for (const auto& [key, table] : m_sections) {
        _typebuf<unsigned char> field;
        key.ToBytes(field);
        WriteField(data, field);
        if (!EncodeStringTable(table, field))
            return false;
        WriteField(data, field);
    }
    return !m_sections.IsEmpty() && DeflateBlock(data.Span(), out);
}
