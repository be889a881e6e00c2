#pragma once

#include <string>
#include <string_view>

namespace Lumra {

// The game's language ids.
enum eLanguageId : int {
    kLanguageOther = 0,
    kLanguageKorean = 1,
    kLanguageEnglish = 2,
    kLanguageJapanese = 3,
    kLanguageChinese = 4,
    kLanguageGerman = 6,
    kLanguagePortuguese = 7,
    kLanguageSpanish = 8,
    kLanguageFrench = 9,
    kLanguageRussian = 10,
};

// The language id of a locale name ("ja_JP.UTF-8", "de", "pt_BR"): its
// language part decides; "C", "POSIX" and languages the game does not know
// give 0.
int LanguageFromLocale(std::string_view locale);

// The locale that names the user's language: LC_ALL, else LC_MESSAGES, else
// LANG (the first that is set and not empty); empty when none is.
std::string UserLocaleName();

// LanguageFromLocale(UserLocaleName()).
int UserLanguage();

} // namespace Lumra
