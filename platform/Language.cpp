/*
 * Finds the game's language id from the environment: the first locale variable with a value is cut
 * to its language part, which is looked up in a table.
 */
#include "platform/Language.h"

#include <cstdlib>

namespace Lumra {

int LanguageFromLocale(std::string_view locale)
{
    // "ll", "ll_CC", "ll_CC.codeset@modifier": the letters before any of _ . @
    const std::size_t end = locale.find_first_of("_.@");
    // Without a separator, end is npos and substr keeps the whole name; "pt_BR" has end 2 and
    // gives "pt".
    const std::string_view language = locale.substr(0, end);
    struct Entry {
        std::string_view code;
        int id;
    };
    static constexpr Entry kTable[] = {
        {"ko", kLanguageKorean},  {"en", kLanguageEnglish}, {"ja", kLanguageJapanese},
        {"zh", kLanguageChinese}, {"de", kLanguageGerman},  {"pt", kLanguagePortuguese},
        {"es", kLanguageSpanish}, {"fr", kLanguageFrench},  {"ru", kLanguageRussian},
    };
    for (const Entry& entry : kTable) {
        // The match is exact and case-sensitive, so "EN" or "eng" falls through to kLanguageOther.
        if (language == entry.code) {
            return entry.id;
        }
    }
    return kLanguageOther;
}

std::string UserLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

int UserLanguage()
{
    return LanguageFromLocale(UserLocaleName());
}

} // namespace Lumra
