#include "xwin/ui_fonts.h"

#include "base/never_destroyed.h"
#include "fonts/font_registry.h"
#include "lang/library.h"
#include "system/threads/cancellation.h"
#include "system/threads/critical_section.h"
#include "xwin/canvas_font.h"
#include "xwin/face_search.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr double kAlphabeticLineSpacing = 1.2;
// East Asian faces bring their own line gap, which the lines must keep.
constexpr double kEastAsianLineSpacing = 1.0;

struct sUIFonts {
    cCriticalSection lock;
    std::vector<std::unique_ptr<cFontObject>> fonts;
    // Holds every name that the pointers below have ever had.
    std::set<std::string> names;

    // Null until the faces are chosen.
    const char* textFace = nullptr;
    const char* fixedPitchFace = nullptr;
    std::map<int, const char*> eastAsianFaces;

    const char* faceOverride = nullptr;
    const char* fixedPitchOverride = nullptr;
    const char* defaultOverride = nullptr;
    // A language whose face has been asked for but not yet looked up.
    std::optional<int> pendingLanguage;
    double lineSpacing = kAlphabeticLineSpacing;

    const char* Keep(const char* name) { return name ? names.emplace(name).first->c_str() : nullptr; }
    const char* KeepOrTextFace(const std::string& name) { return name.empty() ? textFace : Keep(name.c_str()); }
};

// Holds the lock while it lives.
class cLockedFonts
{
public:
    sUIFonts* operator->() const { return &Fonts(); }

private:
    static sUIFonts& Fonts()
    {
        static _neverdestroyed<sUIFonts> fonts;
        return *fonts;
    }

    // Reading fonts blocks, and a job cancelled there would leave the choice half made.
    cNoCancellation m_whole;
    cSafeCriticalSectionAccess m_access{&Fonts().lock};
};

// Null when the language has no face of its own that loads.
const char* LoadEastAsianFace(const cLockedFonts& ui, int language)
{
    if (!IsEastAsianLanguage(language))
        return nullptr;
    const char*& face = ui->eastAsianFaces[language];
    if (!face)
        face = ui->KeepOrTextFace(FindEastAsianFace(language));
    return GetCanvasFont(kUIFontCharWidth, kUIFontHeight, face, false, false, false) ? face : nullptr;
}

void SettlePendingLanguage(const cLockedFonts& ui)
{
    const std::optional<int> language = std::exchange(ui->pendingLanguage, std::nullopt);
    if (!language)
        return;
    ChooseUIFaces();
    const char* face = LoadEastAsianFace(ui, *language);
    ui->faceOverride = face ? face : ui->textFace;
    ui->lineSpacing = face ? kEastAsianLineSpacing : kAlphabeticLineSpacing;
}

} // namespace

void ChooseUIFaces()
{
    const cLockedFonts ui;
    if (ui->textFace)
        return;
    ScanFontFolders();
    cFontRegistry::Global().RegisterBuiltInFace();
    ui->textFace = ui->Keep(FindTextFace().c_str());
    ui->fixedPitchFace = ui->KeepOrTextFace(FindFixedPitchFace());
}

cFontObject* GetCanvasFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    if (!face)
        return nullptr;
    const cLockedFonts ui;
    const sFontKey key{charWidth, height, face, bold, underline, italic};
    for (const auto& font : ui->fonts)
        if (font->Matches(key))
            return font.get();

    auto font = CreateCanvasFontObject();
    if (!font->Create(charWidth, height, face, bold, underline, italic))
        return nullptr;
    font->key = key;
    return ui->fonts.emplace_back(std::move(font)).get();
}

const char* GetUIFaceName()
{
    const cLockedFonts ui;
    ChooseUIFaces();
    SettlePendingLanguage(ui);
    return ui->faceOverride ? ui->faceOverride : ui->textFace;
}

void SetUIFaceName(const char* name)
{
    const cLockedFonts ui;
    SettlePendingLanguage(ui);
    ui->faceOverride = ui->Keep(name);
}

const char* GetUIMonoFaceName()
{
    const cLockedFonts ui;
    ChooseUIFaces();
    return ui->fixedPitchOverride ? ui->fixedPitchOverride : ui->fixedPitchFace;
}

void SetUIMonoFaceName(const char* name)
{
    const cLockedFonts ui;
    ui->fixedPitchOverride = ui->Keep(name);
}

const char* GetDefaultFaceName()
{
    const cLockedFonts ui;
    return ui->defaultOverride ? ui->defaultOverride : "tahoma";
}

void SetDefaultFaceName(const char* name)
{
    const cLockedFonts ui;
    ui->defaultOverride = ui->Keep(name);
}

eTextAlign RequestUIFaceForLanguage()
{
    const int language = GetCurrentLanguage();
    const cLockedFonts ui;
    ui->pendingLanguage = language;
    return IsEastAsianLanguage(language) ? eTextAlign::Left : eTextAlign::Justified;
}

const char* SelectUIFaceForLanguage(eTextAlign* outAlignment)
{
    const eTextAlign alignment = RequestUIFaceForLanguage();
    if (outAlignment)
        *outAlignment = alignment;
    return GetUIFaceName();
}

double GetUIFontScale()
{
    const cLockedFonts ui;
    SettlePendingLanguage(ui);
    return ui->lineSpacing;
}
