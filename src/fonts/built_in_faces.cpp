// The faces that the program carries. tools/make_built_in_faces.py makes their resources.
#include "fonts/font_probe.h"
#include "fonts/font_registry.h"
#include "fonts/providers/custom_glyphs_provider.h"
#include "system/io/buf_wrapper_io.h"

#include <zlib.h>

std::span<const unsigned char> PackedRegularTextFace();
std::span<const unsigned char> PackedBoldTextFace();
std::span<const unsigned char> PackedSymbolFace();

namespace {

// The bytes of a font, which live as long as the face that reads them.
class cInflatedFont : public cBufWrapperIO
{
public:
    // A stream that fills the size is good, whether it ends there, goes on or breaks off.
    bool Inflate(std::span<const unsigned char> packed, uint32_t size)
    {
        m_font.Resize(size);
        uLongf produced = size;
        uncompress(m_font.data, &produced, packed.data(), packed.size());
        return produced == size && Attach(m_font.data, m_font.count);
    }

private:
    _typebuf<unsigned char> m_font;
};

cGlyphDataProvider* RegisterResource(cFontRegistry& registry, std::span<const unsigned char> resource, const char* name,
                                     bool bold)
{
    cByteReader in(resource);
    const uint32_t unpackedSize = in.U32();
    return registry.RegisterPackedFace(in.Rest(), unpackedSize, name, bold);
}

} // namespace

cGlyphDataProvider* cFontRegistry::RegisterPackedFace(std::span<const unsigned char> packed, uint32_t unpackedSize,
                                                      const char* name, bool bold)
{
    auto file = std::make_unique<cInflatedFont>();
    auto provider = file->Inflate(packed, unpackedSize) ? ProbeFontFile(file.get()) : nullptr;
    if (!provider || !provider->Load(file.get(), false, 0))
        return nullptr;
    cGlyphDataProvider* registered = provider.get();
    return RegisterFace(std::move(provider), name, bold, false, std::move(file)) ? registered : nullptr;
}

bool cFontRegistry::RegisterBuiltInFace()
{
    // Held throughout, so that nobody meets the bold face without its fallback.
    const cSafeCriticalSectionAccess lock(&m_lock);
    if (HasFace(kBuiltInFaceName))
        return true;
    const auto registerStyle = [this](std::span<const unsigned char> resource, bool bold) {
        return dynamic_cast<cCustomGlyphsProvider*>(RegisterResource(*this, resource, kBuiltInFaceName, bold));
    };
    cCustomGlyphsProvider* regular = registerStyle(PackedRegularTextFace(), false);
    cCustomGlyphsProvider* bold = regular ? registerStyle(PackedBoldTextFace(), true) : nullptr;
    if (!bold)
        return false;
    bold->MergeFallback(regular);
    return true;
}

bool cFontRegistry::RegisterBuiltInSymbolFace()
{
    const cSafeCriticalSectionAccess lock(&m_lock);
    return HasFace(kBuiltInSymbolFaceName) ||
           RegisterResource(*this, PackedSymbolFace(), kBuiltInSymbolFaceName, false);
}
