/*
 * Checks how a locale name becomes a game language id, and which environment variable supplies
 * that name. LanguageFromLocale is tested on plain strings, then UserLanguage and UserLocaleName
 * through the process environment. cScopedEnv changes that environment and puts it back at the end
 * of each block, so the blocks do not affect one another.
 */
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Lumra {
namespace {

TEST(LanguageTest, LocaleLanguagePartGivesTheGameLanguage)
{
    struct Case {
        const char* locale;
        int id;
    };
    // Only the part before "_", "." or "@" counts, and it must match exactly: "eng" is not taken
    // for "en", and capital "EN" is not recognised.
    const Case cases[] = {
        {"ko_KR.UTF-8", kLanguageKorean},
        {"en_US.UTF-8", kLanguageEnglish},
        {"en", kLanguageEnglish},
        {"ja_JP.eucJP", kLanguageJapanese},
        {"zh_TW", kLanguageChinese},
        {"de_AT@euro", kLanguageGerman},
        {"pt_BR.UTF-8", kLanguagePortuguese},
        {"es_ES", kLanguageSpanish},
        {"fr_CA.UTF-8", kLanguageFrench},
        {"ru_RU.KOI8-R", kLanguageRussian},
        {"it_IT.UTF-8", kLanguageOther},
        {"C", kLanguageOther},
        {"POSIX", kLanguageOther},
        {"C.UTF-8", kLanguageOther},
        {"", kLanguageOther},
        {"eng_US", kLanguageOther},
        {"EN_us", kLanguageOther},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.id) << c.locale;
    }
}

// Sets or clears an environment variable for the scope of a test.
class cScopedEnv {
public:
    // The name's pointer is kept, not its text, so the name must outlive the object; the string
    // literals used here do.
    cScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value has to be copied before the variable is changed below.
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~cScopedEnv()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LanguageTest, LocaleVariablesInTheirOrder)
{
    {
        cScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        cScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
        cScopedEnv lang("LANG", "fr_FR.UTF-8");
        EXPECT_EQ(UserLanguage(), kLanguageJapanese);
    }
    {
        // Set but empty counts as not set: the search goes on to LC_MESSAGES, which still comes
        // before LANG.
        cScopedEnv all("LC_ALL", "");
        cScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
        cScopedEnv lang("LANG", "fr_FR.UTF-8");
        EXPECT_EQ(UserLanguage(), kLanguageGerman);
    }
    {
        cScopedEnv all("LC_ALL", nullptr);
        cScopedEnv messages("LC_MESSAGES", nullptr);
        cScopedEnv lang("LANG", "ko_KR.UTF-8");
        EXPECT_EQ(UserLocaleName(), "ko_KR.UTF-8");
        EXPECT_EQ(UserLanguage(), kLanguageKorean);
    }
    {
        cScopedEnv all("LC_ALL", nullptr);
        cScopedEnv messages("LC_MESSAGES", nullptr);
        cScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(UserLanguage(), kLanguageOther);
    }
}

} // namespace
} // namespace Lumra
