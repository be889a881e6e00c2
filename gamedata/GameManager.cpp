#include "gamedata/GameManager.h"

#include "framework/FileUtil.h"
#include "framework/GameDatabases.h"
#include "framework/Log.h"

namespace Lumra {

cGameManager::cGameManager() = default;
cGameManager::~cGameManager() = default;

void cGameManager::SetDatabases(cSQL* gameDb, cSQL* userDb)
{
    m_gameDb = gameDb;
    m_userDb = userDb;
}

cSQL& cGameManager::GameDB() const
{
    return m_gameDb ? *m_gameDb : *GetGameDB();
}
cSQL& cGameManager::UserDB() const
{
    return m_userDb ? *m_userDb : *GetUserDB();
}

void cGameManager::SetLanguage(int languageId)
{
    m_languageId = (languageId == 2 || languageId == 3) ? static_cast<std::uint32_t>(languageId) : 2u;
}

bool cGameManager::Init()
{
    std::uint8_t language = 0;
    std::uint8_t music = 0;
    std::uint8_t effect = 0;
    if (!LoadConfig(language, music, effect)) {
        GetLog()->Write(kLogFail, u"cGameManager::Init, the settings file %s cannot be read or written", m_configPath);
        return false;
    }
    // An empty or cut settings file holds language 0: the player's default
    // stands in, rather than a start that blames the game data.
    const int languageId = language == 0 ? static_cast<int>(m_languageId) : static_cast<std::int8_t>(language);

    // An unknown language fails here, before any table changes.
    std::u16string tableName;
    if (!GetLanguageTableName(languageId, tableName) || tableName.empty()) {
        GetLog()->Write(kLogFail, u"cGameManager::Init, language %d has no text table in table language", languageId);
        return false;
    }
    SetLanguage(languageId);
    m_stringTableName = std::move(tableName);

    // The text table leads each pass: later loaders resolve their text ids.
    return LoadPass1(UserDB()) && LoadPass2(GameDB());
}

bool cGameManager::LoadTextureAtlases(cAtlasSink& sink)
{
    if (sink.HasAtlases()) {
        return true;
    }
    std::vector<std::u16string> files;
    if (!GetAtlasFiles(files)) {
        return false;
    }
    return sink.LoadAtlases(files);
}

const char16_t* cGameManager::GetString(std::uint32_t id) const
{
    for (const StringTableRow& row : m_texts) {
        if (row.id == id) {
            return row.string.c_str();
        }
    }
    return nullptr;
}

bool cGameManager::ResetTextStream(std::u16string& out)
{
    out.clear();
    m_textStream.Clear();
    return true;
}

// --- settings file -------------------------------------------------------------

bool cGameManager::CreateDefaultConfig()
{
    ConfigRecord record;
    record.language = static_cast<std::uint8_t>(m_languageId);
    record.music_volume = 10;
    record.effect_volume = 10;
    return WriteConfigFile(m_configPath, record);
}

bool cGameManager::LoadConfig(std::uint8_t& language, std::uint8_t& musicVolume, std::uint8_t& effectVolume)
{
    ConfigRecord record;
    if (!ReadConfigFile(m_configPath, record)) {
        if (PathEntryExists(m_configPath)) {
            // The player's file is there but does not open: run on the defaults
            // and leave the file (and the login it may hold) alone.
            language = static_cast<std::uint8_t>(m_languageId);
            musicVolume = 10;
            effectVolume = 10;
            return true;
        }
        if (!CreateDefaultConfig() || !ReadConfigFile(m_configPath, record)) {
            return false;
        }
    }
    language = record.language;
    musicVolume = record.music_volume;
    effectVolume = record.effect_volume;
    return true;
}

bool cGameManager::ReadConfigRecord(ConfigRecord& out)
{
    return ReadConfigFile(m_configPath, out);
}

bool cGameManager::SaveConfig(std::uint8_t language, std::uint8_t musicVolume, std::uint8_t effectVolume)
{
    ConfigRecord record;
    if (!ReadConfigFile(m_configPath, record)) {
        return false;
    }
    record.language = language;
    record.music_volume = musicVolume;
    record.effect_volume = effectVolume;
    return WriteConfigFile(m_configPath, record);
}

bool cGameManager::LoadSavedLogin(std::uint8_t& saved, std::uint8_t& remember, std::u16string& account,
                                  std::u16string& password)
{
    remember = 0;
    ConfigRecord record;
    if (!ReadConfigFile(m_configPath, record)) {
        // First run: the remember choice starts set. A file that is there but
        // does not open is left alone; nothing saved can be offered from it.
        remember = 1;
        return PathEntryExists(m_configPath) || CreateDefaultConfig();
    }
    saved = remember = record.saved != 0 ? 1 : 0;
    if (record.saved != 0) {
        account = record.account;
        password.clear(); // never stored
    }
    return true;
}

bool cGameManager::SaveLogin(std::uint8_t remember, std::u16string_view account, std::u16string_view /*password*/)
{
    ConfigRecord record;
    if (!ReadConfigFile(m_configPath, record)) {
        return false;
    }
    const std::uint8_t flag = remember != 0 ? 1 : 0;
    if (record.saved == 0 && flag == 0) {
        return true;
    }
    record.saved = flag;
    record.account = flag ? std::u16string(account) : std::u16string();
    record.password.clear();
    return WriteConfigFile(m_configPath, record);
}

bool cGameManager::ClearSavedLogin()
{
    ConfigRecord record;
    if (!ReadConfigFile(m_configPath, record)) {
        return false;
    }
    record.saved = 0;
    record.account.clear();
    return WriteConfigFile(m_configPath, record);
}

} // namespace Lumra
