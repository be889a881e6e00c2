// Readers of the game database called when a screen or rule needs a value.
// Statements are built from numbers and fixed fragments only.

#include "gamedata/GameManager.h"

#include "framework/Text.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/RowReader.h"

#include <algorithm>

namespace Lumra {

namespace {
using Row = cSQL::Row;
// These limits count char16_t units, not characters: one outside the basic plane takes two units.
constexpr std::size_t kNameUnits = 511;
constexpr std::size_t kLongTextUnits = 2047;
constexpr std::size_t kPathUnits = 1023;
} // namespace

// Reads into a local name first, so a failed query leaves out unchanged. A query that succeeds
// without a row sets it to an empty string.
bool cGameManager::GetLanguageTableName(std::int32_t languageId, std::u16string& out)
{
    const std::u16string sql = u"select table_name from language where id = " + ToU16(languageId) + u";";
    std::u16string name;
    if (!ForEachRow(GameDB(), sql, [&](Row c) { name = ColumnText(c[0], kNameUnits); })) {
        return false;
    }
    out = std::move(name);
    return true;
}

// Collects the table names first and then asks each string table for the name of this pet type.
// False covers both no match and a failed query, so it does not prove that the name is free.
bool cGameManager::IsPetNameInAnyLanguage(std::uint16_t type, std::u16string_view name)
{
    std::vector<std::u16string> tables;
    if (!ForEachRow(GameDB(), u"select table_name from language;",
                    [&](Row c) { tables.push_back(ColumnText(c[0], kNameUnits)); })) {
        return false;
    }
    for (const std::u16string& table : tables) {
        // Only a plain name may stand in the statement.
        const bool plain = !table.empty() && std::all_of(table.begin(), table.end(), [](char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        });
        // A name with other characters is skipped without failing the search; the remaining
        // languages are still asked.
        if (!plain) {
            continue;
        }
        bool same = false;
        // A table name cannot be bound as a statement parameter, so it has to be joined into the
        // text. That is why the character test above must come first.
        const std::u16string sql = u"select s.string from pet_info p join " + table +
                                   u" s on s.id = p.name where p.type = " + ToU16(type) + u";";
        // The earlier value of same is kept, so a later row that differs cannot undo a match.
        if (!ForEachRow(GameDB(), sql, [&](Row c) { same = same || ColumnText(c[0], kNameUnits) == name; })) {
            return false;
        }
        if (same) {
            return true;
        }
    }
    return false;
}

bool cGameManager::GetLanguageList(std::vector<LanguageInfo>& out)
{
    return LoadRows(GameDB(), u"select id, language_name, table_name from language;", out,
                    [this](LanguageInfo& r, Row c) {
                        r.id = ColumnI32(c[0]);
                        // language_name holds the id of a string, not the text. GetString may give
                        // null, which must not be assigned to a string, so it is replaced by an
                        // empty one.
                        const char16_t* name = GetString(ColumnU32(c[1]));
                        r.name = name ? name : u"";
                        r.table_name = ColumnText(c[2], kNameUnits);
                    });
}

// Uses the game database; the overload below takes the connection from its caller.
bool cGameManager::QueryFontFile(std::int32_t languageId, std::int32_t fontType, std::string& out)
{
    return QueryFontFile(GameDB(), languageId, fontType, out);
}

bool cGameManager::QueryFontFile(cSQL& db, std::int32_t languageId, std::int32_t fontType, std::string& out)
{
    const std::u16string sql = u"select filename from font where lang_type = " + ToU16(languageId) +
                               u" and font_style = 1 and font_type = " + ToU16(fontType) + u";";
    // Cleared before the query, so a language without a matching font leaves an empty name and not
    // the previous one.
    out.clear();
    // If several rows match, the last one read stays. An empty cell arrives as a null pointer,
    // which a std::string cannot be built from.
    return ForEachRow(db, sql, [&](Row c) { out = c[0] ? c[0] : ""; });
}

// One tutorial in one language, in page order. The file and layer cells hold text, while
// description holds a string id that is resolved through GetString.
bool cGameManager::GetTutorialPages(std::int32_t languageId, std::int32_t tutorialId, std::vector<TutorialPage>& out)
{
    const std::u16string sql =
        u"select id, page, filename, layer, desc_x, desc_y, description from tutorial where lang_type = " +
        ToU16(languageId) + u" and id = " + ToU16(tutorialId) + u" ORDER BY page ASC;";
    return LoadRows(GameDB(), sql, out, [this](TutorialPage& r, Row c) {
        r.id = ColumnI32(c[0]);
        r.page = ColumnI32(c[1]);
        r.file = ColumnText(c[2], kLongTextUnits);
        r.layer = ColumnText(c[3], kLongTextUnits);
        r.desc_x = ColumnI32(c[4]);
        r.desc_y = ColumnI32(c[5]);
        const char16_t* text = GetString(ColumnU32(c[6]));
        // GetString knows nothing of the length limit, so the text is cut here to the limit that
        // the other long columns use.
        r.description = text ? std::u16string(text).substr(0, kLongTextUnits) : u"";
    });
}

// Unlike the tutorial pages, the credits carry their text in the row itself, so no string lookup
// is needed.
bool cGameManager::GetCredits(std::vector<CreditInfo>& out)
{
    return LoadRows(GameDB(), u"select id, title, text from credit ORDER BY id ASC;", out, [](CreditInfo& r, Row c) {
        r.id = ColumnU32(c[0]);
        r.title = ColumnText(c[1], kLongTextUnits);
        r.text = ColumnText(c[2], kLongTextUnits);
    });
}

// The statement sets no order, so a caller that needs the sizes sorted has to sort them.
bool cGameManager::GetResolutions(std::vector<ResolutionInfo>& out)
{
    return LoadRows(GameDB(), u"select width, height from resolution;", out, [](ResolutionInfo& r, Row c) {
        r.width = ColumnU32(c[0]);
        r.height = ColumnU32(c[1]);
    });
}

bool cGameManager::GetAtlasFiles(std::vector<std::u16string>& out)
{
    return LoadRows(GameDB(), u"select filename from atlas_info;", out,
                    [](std::u16string& r, Row c) { r = ColumnText(c[0], kPathUnits); });
}

// Unlike most readers here, this one writes out even when the query fails; check the result before
// using the version. With several rows the last one counts.
bool cGameManager::GetGameDBVersion(std::int32_t& out)
{
    std::int32_t version = 0;
    const bool ok = ForEachRow(GameDB(), u"select info from version;", [&](Row c) { version = ColumnI32(c[0]); });
    out = version;
    return ok;
}

// The comparison is strict: version 7 yields files from version 8 on. The list is built aside and
// handed over only when the whole query succeeded.
bool cGameManager::GetPatchFiles(std::int32_t version, std::vector<std::u16string>& out)
{
    const std::u16string sql =
        u"select filepath from patch where os = 1 and version > " + ToU16(version) + u" and option = 2;";
    std::vector<std::u16string> paths;
    if (!ForEachRow(GameDB(), sql, [&](Row c) {
            std::u16string path = ColumnText(c[0], kPathUnits);
            // Several patches may name the same file. It is listed once, at the place where it
            // first appeared.
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(std::move(path));
            }
        })) {
        return false;
    }
    out = std::move(paths);
    return true;
}

bool cGameManager::GetAdventureTypes(std::vector<AdventureTypeInfo>& out)
{
    return LoadRows(GameDB(),
                    u"select lower_boundary, upper_boundary, btn_name, title_name, titlebar_name, buttonbar_name "
                    u"from adventure_type",
                    out, [this](AdventureTypeInfo& r, Row c) {
                        r.lower_boundary = static_cast<std::uint16_t>(ColumnU32(c[0]));
                        r.upper_boundary = static_cast<std::uint16_t>(ColumnU32(c[1]));
                        // The button and title columns are string ids and go through GetString,
                        // while the two bar columns below hold their text directly.
                        const char16_t* button = GetString(ColumnU32(c[2]));
                        const char16_t* title = GetString(ColumnU32(c[3]));
                        r.btn_name = button ? button : u"";
                        r.title_name = title ? title : u"";
                        r.titlebar_name = ColumnText(c[4], kPathUnits);
                        r.buttonbar_name = ColumnText(c[5], kPathUnits);
                    });
}

bool cGameManager::GetCultivationResources(std::uint32_t cultivationId, std::vector<CultivationResource>& out)
{
    const std::u16string sql =
        u"select id, cultivation_id, filename, ratio from cultivation_resource_info where cultivation_id = " +
        ToU16(cultivationId) + u";";
    if (!LoadRows(GameDB(), sql, out, [](CultivationResource& r, Row c) {
            r.id = ColumnU32(c[0]);
            r.cultivation_id = ColumnU32(c[1]);
            r.filename = ColumnText(c[2], kPathUnits);
            r.ratio = ColumnF32(c[3]);
        })) {
        return false;
    }
    // The statement sets no order, so the rows are put in id order here. The stable sort keeps
    // rows with equal ids in the order they were read.
    std::stable_sort(out.begin(), out.end(),
                     [](const CultivationResource& a, const CultivationResource& b) { return a.id < b.id; });
    return true;
}

// The lower level is excluded and the upper included: 3 and 5 give the descriptions of levels 4
// and 5. Equal bounds give none.
bool cGameManager::GetAssistantLevelDesc(std::uint32_t lower, std::uint32_t upper, std::vector<std::u16string>& out)
{
    const std::u16string sql = u"select desc from assistant_level_desc where level > " + ToU16(lower) +
                               u" and level <= " + ToU16(upper) + u";";
    return LoadRows(GameDB(), sql, out, [this](std::u16string& r, Row c) {
        const char16_t* text = GetString(ColumnU32(c[0]));
        r = text ? text : u"";
    });
}

// out is written only from a row, so for a region without one the caller's earlier text stays.
bool cGameManager::GetRegionAdvName(std::uint16_t regionId, std::u16string& out)
{
    const std::u16string sql = u"select adv_name from region_info where id = " + ToU16(regionId) + u";";
    return ForEachRow(GameDB(), sql, [&](Row c) {
        const char16_t* text = GetString(ColumnU32(c[0]));
        out = text ? text : u"";
    });
}

// Here btn_name is read as text, whereas adv_name above and btn_name in adventure_type are string
// ids.
bool cGameManager::GetRegionButtonName(std::uint16_t regionId, std::u16string& out)
{
    const std::u16string sql = u"select btn_name from region_info where id = " + ToU16(regionId) + u";";
    return ForEachRow(GameDB(), sql, [&](Row c) { out = ColumnText(c[0], kNameUnits); });
}

// Presents a monster in the same structure as a dragon. The values are gathered in a local and
// copied out only after the query succeeded; an id without a row then yields default values.
bool cGameManager::GetMonsterStats(std::uint32_t monsterId, DragonStatus& out)
{
    const std::u16string sql =
        u"select max_hp, max_mp, striking_power, defensive_power, agility, min_level from monster_info where id = " +
        ToU16(monsterId) + u";";
    DragonStatus s;
    const bool ok = ForEachRow(GameDB(), sql, [&](Row c) {
        // The monster starts at full HP, and the pure value equals the maximum because the table
        // has a single number for all three. The other stats follow the same pattern.
        s.current_hp = s.max_hp = s.pure_max_hp = ColumnI32(c[0]);
        s.current_mp = s.max_mp = s.pure_max_mp = ColumnI32(c[1]);
        s.striking_power = s.pure_striking_power = ColumnU32(c[2]);
        s.defensive_power = s.pure_defensive_power = ColumnU32(c[3]);
        s.agility = s.pure_agility = ColumnU32(c[4]);
        s.level = ColumnU32(c[5]);
    });
    if (ok) {
        out = s;
    }
    return ok;
}

bool cGameManager::GetMonsterReferPetID(std::uint32_t monsterId, std::uint32_t& out)
{
    // Kept on the connection, the id bound: every battle's reward reads it.
    cSQLStatement* st = GameDB().Kept("select refer_pet_id from monster_info where id = ?1;");
    if (st == nullptr || !st->Bind(1, monsterId)) {
        return false;
    }
    // Stays 0 when the monster has no row, and the call still returns true; false is kept for a
    // failed statement.
    std::uint32_t id = 0;
    const cSQLStatement::eStep step = st->Step();
    if (step == cSQLStatement::kRow) {
        // The cell is turned into a number before the reset below, since its text belongs to the
        // statement and does not outlast it.
        id = ColumnU32(st->ColumnText(0));
    }
    // The statement is shared with the next call and must be reset before it can be bound and
    // stepped again. This comes before the error check so that both ways out pass it.
    st->Reset();
    if (step == cSQLStatement::kError) {
        return false;
    }
    out = id;
    return true;
}

// Reads from the game database; the stage code calls the same reader with the user database.
bool cGameManager::GetReferencePet(std::uint32_t referencePetId, ReferencePetInfo& out)
{
    return ReadReferencePetInfo(GameDB(), referencePetId, out);
}

bool cGameManager::ReadReferencePetInfo(cSQL& db, std::uint32_t referencePetId, ReferencePetInfo& out)
{
    // Kept on the connection, the id bound: a stage's found dragon reads it.
    constexpr std::size_t kColumns = 44;
    // The order of the columns is a contract with the indexes below: 0 and 1 are id and type, 2 to
    // 23 the cms values, 24 to 26 the sex and inactivation fields, 27 to 42 the xir values, 43 the
    // attribute. A new column shifts them and changes kColumns.
    cSQLStatement* st = db.Kept(
        "select id, type, cms1, cms2, cms3, cms4, cms5, cms6, cms7, cms8, cms9, cms10, cms11, cms12, cms13, cms14, "
        "cms15, cms16, cms17, cms18, cms19, cms20, cms21, cms22, sex_cms, types_of_sex_cms, x_inactivation_info, "
        "xir1, xir2, xir3, xir4, xir5, xir6, xir7, xir8, xir9, xir10, xir11, xir12, xir13, xir14, xir15, xir16, "
        "attribute from reference_pet_list where id = ?1;");
    // Cleared before the first way out, so a failed bind or an unknown id never leaves an earlier
    // pet in out.
    out = ReferencePetInfo{};
    if (st == nullptr || !st->Bind(1, referencePetId)) {
        return false;
    }
    bool found = false;
    const char* c[kColumns];
    cSQLStatement::eStep step;
    while ((step = st->Step()) == cSQLStatement::kRow) {
        // The pointers belong to the current row, so they are fetched again after each step and
        // used up before the next one.
        for (std::size_t i = 0; i < kColumns; ++i) {
            c[i] = st->ColumnText(static_cast<int>(i));
        }
        found = true;
        out.id = ColumnU32(c[0]);
        out.type = static_cast<std::uint16_t>(ColumnU32(c[1]));
        // The cms columns end at 23, so this loop fits the statement only while kAutosomes is 22.
        // In the same way kXirCount has to be 16 for the xir columns.
        for (int i = 0; i < DnaRecord::kAutosomes; ++i) {
            out.genome.cms[i] = ColumnU32(c[2 + i]);
        }
        out.genome.sex_cms = ColumnU32(c[24]);
        out.genome.types_of_sex_cms = static_cast<std::uint8_t>(ColumnU32(c[25]));
        out.genome.x_inactivation_info = static_cast<std::uint16_t>(ColumnU32(c[26]));
        for (int i = 0; i < DnaRecord::kXirCount; ++i) {
            out.genome.xir[i] = ColumnF32(c[27 + i]);
        }
        out.attribute = static_cast<std::uint8_t>(ColumnU32(c[43]));
    }
    st->Reset();
    // The loop also ends on an error, so both tests are needed: kDone says that reading finished,
    // found that the id had a row.
    return step == cSQLStatement::kDone && found;
}

bool cGameManager::GetReferencePetType(std::uint32_t referencePetId, std::uint16_t& out)
{
    const std::u16string sql = u"select type from reference_pet_list where id = " + ToU16(referencePetId) + u";";
    out = 0;
    // Tells a missing pet from one whose type is 0, since out is 0 in both cases.
    bool found = false;
    const bool ok = ForEachRow(GameDB(), sql, [&](Row c) {
        found = true;
        out = static_cast<std::uint16_t>(ColumnU32(c[0]));
    });
    return ok && found;
}

// Fills the stage list from the user database. The scripts themselves are read afterwards by
// LoadAdventureStages.
bool cGameManager::LoadAdventureStageInfo()
{
    // Seconds from now to the stage's end, both sides in local time.
    return LoadRows(UserDB(),
                    u"select region_id, id, script_name, strftime('%s',datetime(fall_back_time)) - "
                    u"strftime('%s',datetime('now','localtime')) from adventure_stage_info;",
                    m_adventureStages, [](AdventureStage& r, Row c) {
                        r.region_id = static_cast<std::uint16_t>(ColumnU32(c[0]));
                        r.stage_id = static_cast<std::uint16_t>(ColumnU32(c[1]));
                        r.script_name = ColumnText(c[2], 31);
                        const std::int32_t left = ColumnI32(c[3]);
                        // A stage that has already ended gives a negative difference, which is
                        // stored as 0: -5 becomes 0, 120 stays 120. The value is fixed at load
                        // time and does not count down by itself.
                        r.seconds_left = left < 1 ? 0 : left;
                    });
}

} // namespace Lumra
