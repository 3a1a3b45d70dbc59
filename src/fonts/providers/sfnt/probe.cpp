/*
 * Tells which faces a TrueType or OpenType file holds without loading their outlines.
 * ProbeSfntFile reads the directory at each offset, lets CreateProvider choose a provider from the
 * tables present, and has Describe fill in the name, style and ranges unless just the first
 * provider is wanted.
 */
#include "fonts/providers/sfnt/probe.h"

#include "fonts/providers/sfnt/cff_provider.h"
#include "fonts/providers/sfnt/name_table.h"
#include "fonts/providers/sfnt/os2_table.h"
#include "fonts/providers/sfnt/truetype_provider.h"

namespace {

// Null when a table that the face needs is missing.
std::unique_ptr<cGlyphDataProvider> CreateProvider(const sSfntDirectory& directory)
{
    if (!directory.Has(SfntTag("head")) || !directory.Has(SfntTag("hhea")) || !directory.Has(SfntTag("maxp")))
        return nullptr;
    if (directory.outlineKind == eOutlineKind::TrueType && directory.Has(SfntTag("glyf")) &&
        directory.Has(SfntTag("loca")))
        return std::make_unique<cTTFOpenTypeGlyphsProvider>();
    // A 'CFF2' face gets a provider here too, and is refused when it is loaded.
    if (directory.outlineKind == eOutlineKind::Cff &&
        (directory.Has(SfntTag("CFF ")) || directory.Has(SfntTag("CFF2"))))
        return std::make_unique<cOTFOpenTypeGlyphsProvider>();
    return nullptr;
}

// A face may lack 'OS/2', and then counts as neither italic nor bold, or lack 'name', and then
// gets no family name here. A 'name' table that is present but yields no family name is a failure.
bool Describe(cFontFile& file, const sSfntDirectory& directory, sFoundFace& face)
{
    sOs2Table os2;
    for (const sSfntTable& table : directory.tables) {
        if (table.tag == SfntTag("OS/2") && !os2.Read(file, table))
            return false;
        if (table.tag == SfntTag("name") && !ReadProbeFamilyName(file, table, face.familyName))
            return false;
    }
    face.ranges = os2.ranges;
    face.italic = os2.italic;
    face.bold = os2.bold;
    return true;
}

} // namespace

FoundFaces ProbeSfntFile(cFontFile& file, eProbeDepth depth)
{
    FoundFaces faces;
    for (const uint32_t offset : ReadFaceOffsets(file)) {
        sSfntDirectory directory;
        // The faces keep the order of the offsets and none is left out, so in a full probe a place
        // in the result matches the index that cOpenTypeGlyphsProvider::ReadFace takes.
        sFoundFace& face = faces.emplace_back();
        if (!directory.Read(file, offset) || !(face.provider = CreateProvider(directory)))
            return {};
        if (depth == eProbeDepth::FirstProvider)
            break;
        if (!Describe(file, directory, face))
            return {};
    }
    return faces;
}
