// The ids, codes and own names of the languages.
#pragma once

#include <array>
#include <optional>
#include <string_view>

inline constexpr int kLangEnglish = 0;
inline constexpr int kLangRussian = 1; // has an own name, but neither codes nor texts
inline constexpr int kLangGerman = 2;
inline constexpr int kLangJapanese = 3;
inline constexpr int kLangKorean = 4;
inline constexpr int kLangFrench = 5;
inline constexpr int kLangUkrainian = 6;
inline constexpr int kLangSpanish = 7;
inline constexpr int kLangSimplifiedChinese = 8;
inline constexpr int kLangTraditionalChinese = 9;
inline constexpr int kLangTurkish = 10;
inline constexpr int kLangPortuguese = 11;
inline constexpr int kLangPolish = 12;
inline constexpr int kLanguageCount = 13;
// The current language before one is chosen.
inline constexpr int kLangNone = 13;

// The order in which languages are offered.
inline constexpr std::array<int, kLanguageCount> kLangDisplayOrder = {kLangEnglish,
                                                                      kLangUkrainian,
                                                                      kLangPolish,
                                                                      kLangGerman,
                                                                      kLangSpanish,
                                                                      kLangPortuguese,
                                                                      kLangFrench,
                                                                      kLangJapanese,
                                                                      kLangKorean,
                                                                      kLangSimplifiedChinese,
                                                                      kLangTraditionalChinese,
                                                                      kLangTurkish,
                                                                      kLangRussian};

bool IsValidLanguage(int language);
// "INV" and "**" for an id that is not valid.
const char* GetLangCode3(int language);
const char* GetLangCode2(int language);
// The first id whose three-letter code the text starts with.
std::optional<int> FindLanguageByCode(std::string_view text);
// -1 for an unknown id.
int GetLangDisplayIndex(int language);
// In that language, as UTF-8; null for an unknown id. Any thread.
const char* GetLanguageName(int language);
