#include "xwin/face_search.h"

#include "fonts/font_object.h"
#include "fonts/font_registry.h"
#include "lang/languages.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::ranges::find(names, name) != names.end();
}

bool IsKoreanFamily(std::string_view name)
{
    return IsOneOf(name, {"nanumgothic", "unbatang", "undotum"});
}

bool AcceptKoreanFace(std::string_view name)
{
    return name != kDroidFallbackFace;
}

struct sEastAsianLanguage {
    int id;
    uint32_t script;
    bool (*accept)(std::string_view name);
    // Otherwise the built-in face serves only when no installed one does.
    bool prefersBuiltIn;
    // What a face must be able to draw.
    std::u16string_view sample;
};

constexpr sEastAsianLanguage kEastAsianLanguages[] = {
    {kLangJapanese, kScriptJapanese, AcceptJapaneseFace, true, u"Aaz09日本あア"},
    {kLangKorean, kScriptKorean, AcceptKoreanFace, true, u"Aaz09한국어"},
    {kLangSimplifiedChinese, kScriptChinese, AcceptSimplifiedChineseFace, false, u"Aaz09中文安装软件"},
    {kLangTraditionalChinese, kScriptChinese, AcceptTraditionalChineseFace, true, u"Aaz09中文安裝軟體"},
};

const sEastAsianLanguage* FindLanguage(int id)
{
    const auto* found = std::ranges::find(kEastAsianLanguages, id, &sEastAsianLanguage::id);
    return found == std::end(kEastAsianLanguages) ? nullptr : found;
}

// A family's range bits promise more than some fonts hold, and than the engine can read of others.
bool DrawsAll(const char* face, std::u16string_view sample)
{
    const cCnvFontObject* font = cFontRegistry::Global().GetFontObject(face, false, false, false, 1, 1);
    if (!font || font->GetProvider().IsCidKeyed())
        return false;
    return std::ranges::all_of(sample, [&](char16_t character) {
        const auto glyph = font->GetProvider().MapCharToGlyph(character);
        return glyph != 0 && font->GetProvider().GetGlyph(glyph).points.count > 0;
    });
}

std::string FirstFamilyCovering(std::initializer_list<uint32_t> scripts,
                                const std::function<bool(const char*)>& accept = nullptr)
{
    sUnicodeRanges ranges;
    for (const uint32_t script : scripts)
        ranges.AddScript(script);

    std::string last;
    _guardchar<char> name;
    while (
        cFontRegistry::Global().FindFaceCovering(ranges, name, last.empty() ? nullptr : last.c_str(), false, false)) {
        last = name.Text();
        if (last.empty() || !accept || accept(last.c_str()))
            return last;
    }
    return {};
}

std::string FirstRegistered(std::initializer_list<const char*> names)
{
    const auto found =
        std::ranges::find_if(names, [](const char* name) { return cFontRegistry::Global().HasFace(name); });
    return found == names.end() ? "" : *found;
}

} // namespace

bool AcceptJapaneseFace(std::string_view name)
{
    return !IsKoreanFamily(name) && !IsOneOf(name, {kDroidFallbackFace, "ungungseo"});
}

bool AcceptTraditionalChineseFace(std::string_view name)
{
    return !IsKoreanFamily(name) && !IsOneOf(name, {kDroidFallbackFace, "나눔고딕코딩"});
}

bool AcceptSimplifiedChineseFace(std::string_view name)
{
    return AcceptJapaneseFace(name) && AcceptTraditionalChineseFace(name) &&
           !IsOneOf(name,
                    {"takaopgothic", "takaoexgothic", "takaoexmincho", "takaogothic", "takaomincho", "takaopmincho"});
}

bool ScanFontFolders()
{
    bool listed = false;
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts", "/usr/X11R6/lib/X11/fonts"})
        listed |= cFontRegistry::Global().ScanDirectory(folder, true);
    return listed;
}

std::string FindTextFace()
{
    std::string face = FirstRegistered({kBuiltInFaceName, kDejaVuFace});
    if (face.empty())
        face = FirstFamilyCovering({kScriptCyrillic});
    if (face.empty())
        face = FirstFamilyCovering({kScriptLatin});
    return face;
}

std::string FindFixedPitchFace()
{
    return FirstRegistered({kDroidMonoFace, kDejaVuMonoFace});
}

bool IsEastAsianLanguage(int language)
{
    return FindLanguage(language) != nullptr;
}

std::string FindEastAsianFace(int languageId)
{
    const sEastAsianLanguage* language = FindLanguage(languageId);
    if (!language)
        return {};
    if (language->prefersBuiltIn && cFontRegistry::Global().HasFace(kBuiltInFaceName))
        return kBuiltInFaceName;

    const auto suits = [&](const char* name) { return language->accept(name) && DrawsAll(name, language->sample); };
    std::string face = FirstFamilyCovering({kScriptKorean, kScriptChinese, kScriptJapanese, kScriptCyrillic}, suits);
    if (face.empty())
        face = FirstFamilyCovering({language->script}, suits);
    if (face.empty() && DrawsAll(kDroidFallbackFace, language->sample))
        face = kDroidFallbackFace;
    return face;
}
