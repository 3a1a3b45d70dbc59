/*
 * Ties the program's own text tables to the current language and to the user's stored choice.
 * CreateAppLanguageLibrary comes first: until then IsUILanguageAvailable refuses every language.
 */
#include "app/language/app_language.h"

#include "app/core/app_settings.h"
#include "base/text/formatted.h"
#include "lang/library.h"
#include "xwin/ui_fonts.h"

// Generated from resources/lang/app/.
std::span<const sLangFileRecord> AppLangFiles();

namespace {

class cVUZUVLang : public cTableLibLang
{
public:
    cVUZUVLang() : cTableLibLang(AppLangFiles()) {}
};

// Never destroyed: a job may outlive the static objects.
const cVUZUVLang* gLibrary = nullptr;

} // namespace

void CreateAppLanguageLibrary()
{
    if (!gLibrary)
        gLibrary = new cVUZUVLang;
}

bool IsUILanguageAvailable(int language)
{
    return gLibrary && gLibrary->SupportsLanguage(language);
}

int GetDefaultUILanguage()
{
    return AppLangFiles().front().language;
}

bool SetUILanguage(int language)
{
    if (!SetCurrentLanguage(language))
        return false;
    // Takes no language, so it has to follow the switch.
    RequestUIFaceForLanguage();
    return true;
}

std::optional<int> GetStoredUILanguage()
{
    uint64_t stored = 0;
    if (!AppSettings() || !AppSettings()->GetInteger(kCurrentLanguageKey, stored))
        return std::nullopt;
    // The range is tested on all 64 bits before the value narrows to int; otherwise a stored
    // 4294967296 could pass as language 0.
    return stored < kLanguageCount && IsUILanguageAvailable(stored) ? static_cast<int>(stored) : GetDefaultUILanguage();
}

void ApplyStoredUILanguage()
{
    if (const auto stored = GetStoredUILanguage(); stored && !SetUILanguage(*stored))
        SetUILanguage(GetDefaultUILanguage());
}

const char* GetAppString(const char* section, int id)
{
    return GetTableString(UIStringSet().FindSection(section), id);
}

_guardchar<char> FormatText(const char* format, ...)
{
    if (!format)
        return {};
    va_list values;
    va_start(values, format);
    // This pass only measures. It uses up the argument list, which is why the list is started
    // again for the second pass.
    const int length = PrintFormattedV(nullptr, 0, format, values);
    va_end(values);

    // One byte more for the terminator: a length of 5 takes 6 bytes. A negative length counts as
    // 0.
    std::string text(std::max(length, 0) + 1, '\0');
    va_start(values, format);
    PrintFormattedV(text.data(), text.size(), format, values);
    va_end(values);
    return text.c_str();
}
