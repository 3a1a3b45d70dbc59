/*
 * Offers a font file to the probe of each format in turn until one finds faces. The two
 * ProbeFontFile functions differ in how much they ask for and in who owns the provider afterwards.
 */
#include "fonts/font_probe.h"

#include "fonts/providers/custom_glyphs_provider.h"
#include "fonts/providers/postscript/cff_loader.h"
#include "fonts/providers/postscript/type1_loader.h"
#include "fonts/providers/sfnt/probe.h"

namespace {

constexpr uint64_t kProbeBudget = 16 << 20;

// In the order in which they are asked.
constexpr FoundFaces (*kFormatProbes[])(cFontFile&, eProbeDepth) = {
    ProbeSfntFile,
    cPDFFontType1PSLoader::Probe,
    cPDFFontType1CLoader::Probe,
    cCustomGlyphsProvider::Probe,
};

FoundFaces AskEachFormat(cFileIOTarget* target, eProbeDepth depth)
{
    // One budget spans all the probes, so what a rejecting format spends is no longer there for
    // the next.
    cFontFile file(target, kProbeBudget);
    for (const auto probe : kFormatProbes)
        if (FoundFaces faces = probe(file, depth); !faces.empty())
            return faces;
    return {};
}

} // namespace

std::unique_ptr<cGlyphDataProvider> ProbeFontFile(cFileIOTarget* file)
{
    FoundFaces faces = AskEachFormat(file, eProbeDepth::FirstProvider);
    return faces.empty() ? nullptr : std::move(faces.front().provider);
}

cGlyphDataProvider* ProbeFontFile(cFileIOTarget* file, FoundFaces& faces)
{
    faces = AskEachFormat(file, eProbeDepth::AllFaces);
    return faces.empty() ? nullptr : faces.front().provider.get();
}
