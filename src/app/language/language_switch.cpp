/*
 * A button that shows the interface language's code and opens a menu of the available languages.
 * Its own click arrives in OnAction, which asks for a language, sets it, and only then lets
 * SwitchTo store it and notify the owner.
 */
#include "app/language/language_switch.h"

#include "app/core/app_settings.h"
#include "app/language/app_language.h"
#include "app/look/colours.h"
#include "app/look/fonts.h"
#include "app/look/painting.h"
#include "controls/popup/popup_menu.h"
#include "lang/languages.h"

namespace {

constexpr sColour kCodeText = 0x404040;
constexpr sColour kMenuText = 0x372F2E;
constexpr int kMenuGap = 2;

} // namespace

void cLangSwitchCtl::Refresh(bool redraw)
{
    if (!ChangeSetting(m_language, GetStoredUILanguage().value_or(GetDefaultUILanguage())))
        return;
    SetHint(GetLanguageName(m_language));
    if (redraw)
        Invalidate();
}

void cLangSwitchCtl::InitStyle()
{
    cGenButtonChild::InitStyle();
    // No language has this value, so Refresh finds a change and sets the hint even if the language
    // is the same as before.
    m_language = -1;
    Refresh(true);
}

void cLangSwitchCtl::OnPaint(cCanvas& canvas)
{
    FillCanvas(canvas, kWhite);
    // Return and space open the menu, so the focus must show.
    if (HasFocus())
        canvas.FillRect(GetClientRect(), kWhite, kCodeText);
    if (SelectTextStyle(canvas, GetDefaultBoldFont(), kCodeText, kWhite))
        DrawCentredText(canvas, GetClientRect(), GetLangCode2(m_language));
}

bool cLangSwitchCtl::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender != this || action->code != kActionPlain)
        return cGenButtonChild::OnAction(sender, action);
    // The order matters: a closed menu or the current language ends the chain early, and only a
    // language that could be set is stored.
    if (const auto chosen = AskForLanguage(); chosen && *chosen != m_language && SetUILanguage(*chosen))
        SwitchTo(*chosen);
    return true;
}

std::optional<int> cLangSwitchCtl::AskForLanguage()
{
    cTextItems items;
    // Items are keyed by display position, so an unavailable language leaves a gap and the others
    // keep their numbers. If position 2 is missing, position 3 still leads to
    // kLangDisplayOrder[3].
    for (const int language : kLangDisplayOrder)
        if (IsUILanguageAvailable(language))
            items[GetLangDisplayIndex(language)].text = GetLanguageName(language);

    const sPopupStyle style{.currentId = GetLangDisplayIndex(m_language),
                            .background = kWhite,
                            .textColour = kMenuText,
                            .frameColour = kListFrame,
                            .font = GetLargeFont()};
    const sPoint origin = GetScreenOrigin();
    const int position = TrackPopupStyled(this, items, origin.x, origin.y + GetHeight() + kMenuGap, &style);
    // A negative position means that nothing was chosen.
    return position < 0 ? std::nullopt : std::optional(kLangDisplayOrder[position]);
}

void cLangSwitchCtl::SwitchTo(int language)
{
    m_language = language;
    SetHint(GetLanguageName(language));
    // Without settings the choice still applies, but is not stored.
    if (cApplicationConfig* const settings = AppSettings()) {
        settings->SetU16(kCurrentLanguageKey, language);
        settings->SaveAll();
    }
    // Posted after the save, so that an owner who reads the stored language finds the new one.
    PostCode(kActionLanguageChanged);
    Invalidate();
}
