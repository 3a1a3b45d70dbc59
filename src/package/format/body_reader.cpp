/*
 * Parses a package body into a cVUZUVFile: Read clears the object, has ReadEnvelope fill m_body,
 * walks the tagged sections up to the end tag, and then checks references and block numbers. The
 * ReadEntry overloads each parse one element, and ReadEntries picks among them by the list's type.
 * One cByteReader carries the position through all the helpers, so fields must be read in exactly
 * the order in which body_writer.cpp puts them. A failure shows as false, and the object may then
 * be partly filled.
 */
#include "base/byte_reader.h"
#include "package/format/envelope.h"
#include "package/format/layout.h"
#include "package/package.h"

namespace {

// A zero byte ends the text early.
bool ReadPkgString(cByteReader& in, _guardchar<char>& text)
{
    const std::string_view bytes = in.Text(in.U16());
    if (bytes.empty())
        text.Clear();
    else
        text = bytes;
    return in.Ok();
}

bool ReadPair(cByteReader& in, sStrPair& pair)
{
    return ReadPkgString(in, pair.folder) && ReadPkgString(in, pair.path);
}

// Any mark other than 1 ends the loop, but only 0 is a proper end: a mark of 2 fails the list. The
// reader must be Ok as well, so that a mark taken past the end of the bytes can't pass for the end
// of the list.
template <typename ReadElement>
bool ReadList(cByteReader& in, ReadElement readElement)
{
    uint8_t mark;
    while ((mark = in.U8()) == kListElement)
        if (!readElement())
            return false;
    return mark == kListEnd && in.Ok();
}

// Ids 0 to 13 are taken, 255 ends the list, and 14 to 254 fail. Failed is tested inside the loop
// so that a reader that has run out can't keep it going.
template <typename ReadForLanguage>
bool ReadLanguages(cByteReader& in, ReadForLanguage readForLanguage)
{
    for (uint8_t language; (language = in.U8()) != kLanguagesEnd;)
        if (in.Failed() || language > kHighestLanguageId || !readForLanguage(language))
            return false;
    return true;
}

bool ReadStringMap(cByteReader& in, StringMap& map)
{
    return ReadList(in, [&] {
        const std::string_view padded = in.Text(in.U16());
        // The key is what stands before the first zero byte; without one, find gives npos and
        // substr keeps the whole text. A key that the map already holds fails the read, so a later
        // value can't replace an earlier one.
        const cStrKey key(padded.substr(0, padded.find('\0')));
        if (padded.empty() || map.Contains(key))
            return false;
        _guardchar<char>* const value = map.Get(key);
        return value && ReadPkgString(in, *value);
    });
}

bool ReadLanguageStrings(cByteReader& in, _ordtree<int, StringMap>& maps)
{
    // Contains comes first because maps[id] would make the entry. A language that appears twice
    // therefore fails and does not merge.
    return ReadLanguages(in, [&](int id) { return !maps.Contains(id) && ReadStringMap(in, maps[id]); });
}

bool ReadEntry(cByteReader& in, sPkgMenuEntry& entry)
{
    ReadPkgString(in, entry.nameKey);
    ReadPair(in, entry.program);
    ReadPkgString(in, entry.argumentsKey);
    ReadPair(in, entry.icon);
    ReadPkgString(in, entry.commentKey);
    entry.flag = in.U8();
    return in.Ok();
}

bool ReadEntry(cByteReader& in, sPkgInstallEntry& entry)
{
    entry.block = in.U32();
    // The digits come with the owner's last, so 0644 is stored as 4, 4, 6. The block number can't
    // be judged yet, as the block list may follow; AreBlocksPresent does it at the end.
    entry.mode.others = in.U8();
    entry.mode.group = in.U8();
    entry.mode.owner = in.U8();
    const uint8_t flags = in.U8();
    entry.x32 = flags & kInstallX32;
    entry.x64 = flags & kInstallX64;
    entry.setUserId = flags & kInstallSetUserId;
    return entry.mode.IsValid() && ReadPair(in, entry.target) && ReadLanguages(in, [&](int language) {
               entry.languages.Append(language);
               return true;
           });
}

bool ReadEntry(cByteReader& in, sPkgRunEntry& entry)
{
    // Only the lowest bit counts: 3 reads as checked, 2 as not.
    entry.checked = in.U8() & 1;
    return ReadPkgString(in, entry.labelKey) && ReadPair(in, entry.program) && ReadPkgString(in, entry.argumentsKey);
}

bool ReadEntry(cByteReader& in, sPkgSettingsEntry& entry)
{
    ReadPkgString(in, entry.name);
    entry.value.Assign(in.Bytes(in.U16()));
    return !entry.name.IsNull() && !entry.value.IsEmpty();
}

bool ReadEntry(cByteReader& in, sPkgDeprecatesEntry& entry)
{
    ReadPkgString(in, entry.name);
    entry.majorVersion = in.U16();
    return in.Ok();
}

template <typename Entry>
bool ReadEntries(cByteReader& in, _chainlist<Entry>& entries)
{
    // The element is appended before its fields are read, so one that fails halfway stays in the
    // list.
    return ReadList(in, [&] { return ReadEntry(in, entries.Append()); });
}

bool ReadDocument(cByteReader& in, cPkgDocument& document)
{
    return document.Load(in.Bytes(in.U32()));
}

// The blocks point into the reader's bytes.
bool ReadBlockList(sVUZUVBlockList& blocks, cByteReader& in)
{
    blocks.clear();
    for (;;) {
        const uint32_t uncompressedSize = in.U32();
        const uint32_t storedSize = in.U32();
        // Two zero sizes, with no digest after them, end the list. A stored size of 0 beside any
        // other uncompressed size is an error.
        if (storedSize == 0)
            return uncompressedSize == 0 && in.Ok();
        sVUZUVDataBlock& block = blocks.emplace_back();
        block.uncompressedSize = uncompressedSize;
        in.Read(block.digest);
        block.stored = in.Bytes(storedSize);
    }
}

} // namespace

bool cVUZUVFile::Read(cFileIOTarget* source)
{
    Clear();
    if (!source || !ReadEnvelope(*source, m_body))
        return false;
    cByteReader in(m_body.Span());
    // These checks must wait until the last section is read, since strings and blocks may come
    // after the entries that name them. The blocks point into m_body, which must keep its memory
    // for as long as they are used.
    return ReadSections(in) && AreReferencesDefined() && AreBlocksPresent();
}

bool cVUZUVFile::ReadSections(cByteReader& in)
{
    for (uint8_t tag; (tag = in.U8()) != kSectionEnd;)
        if (!ReadSection(in, tag))
            return false;
    return in.Ok();
}

bool cVUZUVFile::ReadSection(cByteReader& in, uint8_t tag)
{
    switch (tag) {
    case kSectionIdentity:
        return ReadIdentity(in);
    case kSectionIcon:
        return ReadPair(in, m_icon);
    case kSectionMenu:
        return ReadEntries(in, m_menuEntries);
    case kSectionInstall:
        return ReadEntries(in, m_installEntries);
    case kSectionRun:
        return ReadEntries(in, m_runEntries);
    case kSectionGlobalStrings:
        return ReadStringMap(in, m_globalStrings);
    case kSectionLanguageStrings:
        return ReadLanguageStrings(in, m_languageStrings);
    case kSectionSettings:
        return ReadEntries(in, m_settings);
    case kSectionWelcome:
        return ReadDocument(in, m_welcome);
    case kSectionReadme:
        m_confirmReadme = in.U8() & 1;
        return ReadDocument(in, m_readme);
    case kSectionEula:
        return ReadDocument(in, m_eula);
    case kSectionDeprecates:
        return ReadEntries(in, m_deprecates);
    case kSectionFileData:
        return ReadBlockList(m_blocks, in);
    // A section carries no length of its own, so an unknown one can't be skipped.
    default:
        return false;
    }
}

bool cVUZUVFile::ReadIdentity(cByteReader& in)
{
    for (uint32_t& part : m_version)
        part = in.U32();
    return ReadPkgString(in, m_supportUrl) && ReadPkgString(in, m_publishUrl) && ReadPkgString(in, m_updatesUrl) &&
           ReadPkgString(in, m_manualUrl);
}

bool cVUZUVFile::AreBlocksPresent() const
{
    // Block numbers count from zero: with three blocks, 2 passes and 3 fails.
    return std::ranges::all_of(m_installEntries, [&](const auto& entry) { return entry.block < m_blocks.size(); });
}
