/*
 * Serialises a cVUZUVFile into the tagged sections that body_reader.cpp takes apart, and hands the
 * result to WriteEnvelope. Identity, strings, entries and documents are gathered in one
 * cByteWriter, while the stored blocks are only referred to through cByteRuns, with small heads
 * between them. A helper that finds a text too long or a required field empty returns false, and
 * Write then gives up before the target is touched.
 */
#include "base/byte_writer.h"
#include "package/format/envelope.h"
#include "package/format/layout.h"
#include "package/package.h"

namespace {

bool WriteSizedBytes(cByteWriter& out, std::span<const unsigned char> bytes)
{
    // The length and the bytes go out before the size is judged, so after a false result the
    // buffer holds rubbish and must be dropped. 65,535 bytes pass, 65,536 do not.
    out.U16(bytes.size());
    out.Bytes(bytes);
    return bytes.size() <= kLongestPkgString;
}

bool WritePkgString(cByteWriter& out, const _guardchar<char>& text)
{
    return WriteSizedBytes(out, {reinterpret_cast<const unsigned char*>(text.Text()), text.View().size()});
}

bool WritePair(cByteWriter& out, const sStrPair& pair)
{
    return WritePkgString(out, pair.folder) && WritePkgString(out, pair.path);
}

bool WriteEntry(cByteWriter& out, const StringMap::Entry& entry)
{
    _typebuf<unsigned char> padded;
    entry.key.ToBytes(padded);
    // The key goes out as ToBytes gives it, padding included; the reader cuts it at the first
    // zero. An empty one is refused here because the reader would refuse it too.
    return !padded.IsEmpty() && WriteSizedBytes(out, padded.Span()) && WritePkgString(out, entry.value);
}

bool WriteEntry(cByteWriter& out, const sPkgMenuEntry& entry)
{
    const bool fits = WritePkgString(out, entry.nameKey) && WritePair(out, entry.program) &&
                      WritePkgString(out, entry.argumentsKey) && WritePair(out, entry.icon) &&
                      WritePkgString(out, entry.commentKey);
    out.U8(entry.flag);
    return fits;
}

bool WriteEntry(cByteWriter& out, const sPkgInstallEntry& entry)
{
    out.U32(entry.block);
    out.U8(entry.mode.others);
    out.U8(entry.mode.group);
    out.U8(entry.mode.owner);
    // An entry with x64 and setUserId set gets 2 | 4 = 6.
    out.U8((entry.x32 ? kInstallX32 : 0) | (entry.x64 ? kInstallX64 : 0) | (entry.setUserId ? kInstallSetUserId : 0));
    const bool fits = WritePair(out, entry.target);
    for (const int language : entry.languages)
        out.U8(language);
    // The end mark is needed even when the entry names no language, as the reader looks for it.
    out.U8(kLanguagesEnd);
    return fits;
}

bool WriteEntry(cByteWriter& out, const sPkgRunEntry& entry)
{
    out.U8(entry.checked);
    return WritePkgString(out, entry.labelKey) && WritePair(out, entry.program) &&
           WritePkgString(out, entry.argumentsKey);
}

bool WriteEntry(cByteWriter& out, const sPkgSettingsEntry& entry)
{
    return !entry.name.IsEmpty() && !entry.value.IsEmpty() && WritePkgString(out, entry.name) &&
           WriteSizedBytes(out, entry.value.Span());
}

bool WriteEntry(cByteWriter& out, const sPkgDeprecatesEntry& entry)
{
    const bool fits = !entry.name.IsEmpty() && WritePkgString(out, entry.name);
    out.U16(entry.majorVersion);
    return fits;
}

// Two entries come out as 1, entry, 1, entry, 0. The element's type selects the WriteEntry
// overload, so a new kind of entry needs one here and a matching ReadEntry. After a failure the
// end mark is missing.
template <typename List>
bool WriteList(cByteWriter& out, const List& entries)
{
    for (const auto& entry : entries) {
        out.U8(kListElement);
        if (!WriteEntry(out, entry))
            return false;
    }
    out.U8(kListEnd);
    return true;
}

bool WriteStringMap(cByteWriter& out, const StringMap& map)
{
    return WriteList(out, map);
}

// An empty list has no section.
template <typename List>
bool WriteListSection(cByteWriter& out, ePkgSection tag, const List& entries)
{
    // Read clears the object first, so a section that is left out reads back as an empty list.
    if (entries.IsEmpty())
        return true;
    out.U8(tag);
    return WriteList(out, entries);
}

// sectionHead is the tag and whatever else stands before the length: for the readme, 10 and then
// the confirmation flag. An empty document takes its head with it, so the flag then reads back as
// false.
void WriteDocument(cByteWriter& out, const cPkgDocument& document, std::initializer_list<uint8_t> sectionHead)
{
    if (document.IsEmpty())
        return;
    out.Bytes(sectionHead);
    out.U32(document.Bytes().size());
    out.Bytes(document.Bytes());
}

// The files are not copied: the body refers to them, and to the heads, which must stay as they are.
void WriteBlockList(const sVUZUVBlockList& blocks, cByteWriter& heads, cByteRuns& body)
{
    // Both arrays must be static: the body keeps spans to them, which are read after this function
    // has returned.
    static constexpr unsigned char kTag[] = {kSectionFileData};
    static constexpr unsigned char kEndRecord[8] = {};

    // All heads are written before the first is referred to. A cByteWriter that grows may move its
    // bytes, which would leave earlier spans dangling.
    for (const sVUZUVDataBlock& block : blocks) {
        heads.U32(block.uncompressedSize);
        heads.U32(block.stored.size());
        heads.Bytes(block.digest);
    }
    body.Append(kTag);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A head is two sizes of 4 bytes and a digest of 32, so the one for block 2 starts at byte
        // 80.
        body.Append(heads.Span().subspan(i * kBlockHeadSize, kBlockHeadSize));
        body.Append(blocks[i].stored);
    }
    body.Append(kEndRecord);
}

} // namespace

bool cVUZUVFile::Write(cFileIOTarget* target) const
{
    static constexpr unsigned char kEnd[] = {kSectionEnd};

    // blockHeads lives here, not in WriteBlockList, because the body refers to its bytes until
    // WriteEnvelope is done.
    cByteWriter description, blockHeads;
    if (!target || !WriteIdentity(description) || !WriteStrings(description) || !WriteEntries(description))
        return false;
    WriteDocuments(description);

    cByteRuns body;
    // The description must be complete by now, as further writing could move the bytes that this
    // span points to.
    body.Append(description.Span());
    if (!m_blocks.empty())
        WriteBlockList(m_blocks, blockHeads, body);
    body.Append(kEnd);
    return WriteEnvelope(*target, body);
}

bool cVUZUVFile::WriteIdentity(cByteWriter& out) const
{
    out.U8(kSectionIdentity);
    for (const uint32_t part : m_version)
        out.U32(part);
    return WritePkgString(out, m_supportUrl) && WritePkgString(out, m_publishUrl) &&
           WritePkgString(out, m_updatesUrl) && WritePkgString(out, m_manualUrl);
}

bool cVUZUVFile::WriteStrings(cByteWriter& out) const
{
    if (!WriteListSection(out, kSectionGlobalStrings, m_globalStrings))
        return false;
    if (m_languageStrings.IsEmpty())
        return true;
    out.U8(kSectionLanguageStrings);
    // Each id is followed by its own list, also when that is empty: language 3 without strings
    // gives 3, 0. So a language survives writing and reading even before it has any text.
    for (const auto& [language, strings] : m_languageStrings) {
        out.U8(language);
        if (!WriteStringMap(out, strings))
            return false;
    }
    out.U8(kLanguagesEnd);
    return true;
}

bool cVUZUVFile::WriteEntries(cByteWriter& out) const
{
    // The folder alone decides whether there is an icon to write.
    if (!m_icon.folder.IsEmpty()) {
        out.U8(kSectionIcon);
        if (!WritePair(out, m_icon))
            return false;
    }
    return WriteListSection(out, kSectionMenu, m_menuEntries) &&
           WriteListSection(out, kSectionInstall, m_installEntries) &&
           WriteListSection(out, kSectionRun, m_runEntries) && WriteListSection(out, kSectionSettings, m_settings) &&
           WriteListSection(out, kSectionDeprecates, m_deprecates);
}

void cVUZUVFile::WriteDocuments(cByteWriter& out) const
{
    WriteDocument(out, m_welcome, {kSectionWelcome});
    WriteDocument(out, m_readme, {kSectionReadme, m_confirmReadme});
    WriteDocument(out, m_eula, {kSectionEula});
}
