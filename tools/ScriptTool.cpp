// Turns a UTF-8 tab-separated script source (event or adventure stage script)
// into the game's form: UTF-16 little-endian with a byte-order mark. The text
// is otherwise kept exactly, so the game reads the cells the author wrote.
// Told what the script is, it first checks it as the game will load it: every
// row whole, every jump a row of the script, and, given the server database,
// every pet, item, monster and stage it names one the game has. A script
// that fails is not written and the build stops.
//   wyrm_script <source.tsv> <out.pest> [event <id> | stage] [<server.db>]

#include "framework/FileUtil.h"
#include "framework/Text.h"
#include "gamedata/CSVLoader.h"
#include "gamedata/EventScriptCheck.h"
#include "gamedata/StageScriptCheck.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Asks the server database whether a row with these ids is there.
class cScriptToolDatabase {
public:
    explicit cScriptToolDatabase(const char* path)
    {
        if (sqlite3_open_v2(path, &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~cScriptToolDatabase() { sqlite3_close(m_db); }
    cScriptToolDatabase(const cScriptToolDatabase&) = delete;
    cScriptToolDatabase& operator=(const cScriptToolDatabase&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    std::function<bool(std::uint32_t)> Has(const char* table) const
    {
        return [this, sql = "select 1 from " + std::string(table) + " where id = ?1"](std::uint32_t id) {
            return Exists(sql.c_str(), id, 0, false);
        };
    }
    bool HasStage(std::uint32_t region, std::uint32_t stage) const
    {
        return Exists("select 1 from adventure_stage_info where region_id = ?1 and id = ?2", region, stage, true);
    }

private:
    bool Exists(const char* sql, std::uint32_t a, std::uint32_t b, bool two) const
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_bind_int64(st, 1, a);
        if (two) {
            sqlite3_bind_int64(st, 2, b);
        }
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }

    sqlite3* m_db = nullptr;
};

// Why the script cannot be loaded as what it was told it is; empty when it can.
std::u16string ScriptDamage(const std::u16string& wide, int argc, char** argv)
{
    Lumra::cCSVLoader table;
    table.SetText(wide);
    table.Parse();
    const std::string kind = argv[3];
    int next = kind == "event" ? 5 : 4;
    std::unique_ptr<cScriptToolDatabase> db;
    if (next < argc) {
        db = std::make_unique<cScriptToolDatabase>(argv[next]);
        if (!db->IsOpen()) {
            return u"the server database " + Lumra::FromUtf8(argv[next]) + u" does not open";
        }
    }
    if (kind == "event") {
        const auto id = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
        return Lumra::EventScriptDamage(table, id, db ? db->Has("item") : std::function<bool(std::uint32_t)>());
    }
    std::u16string damage = Lumra::StageScriptDamage(table);
    if (damage.empty() && db) {
        Lumra::StageReferences known;
        known.pet = db->Has("reference_pet_list");
        known.item = db->Has("item");
        known.monster = db->Has("monster_info");
        known.stage = [&db](std::uint32_t region, std::uint32_t stage) { return db->HasStage(region, stage); };
        damage = Lumra::StageScriptUnknowns(table, known);
    }
    return damage;
}

} // namespace

int main(int argc, char** argv)
{
    const bool event = argc >= 5 && std::string_view(argv[3]) == "event";
    const bool stage = argc >= 4 && std::string_view(argv[3]) == "stage";
    if (argc != 3 && !((event && argc <= 6) || (stage && argc <= 5))) {
        std::fprintf(stderr, "usage: wyrm_script <source.tsv> <out.pest> [event <id> | stage] [<server.db>]\n");
        return 2;
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!Lumra::LoadFileToMemory(std::string(argv[1]), buffer, &length)) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
        return 1;
    }
    std::string_view text(buffer.get(), length);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::u16string wide = Lumra::FromUtf8(text);
    if (Lumra::ToUtf8(wide) != text) {
        std::fprintf(stderr, "%s: not valid UTF-8\n", argv[1]);
        return 1;
    }
    if (wide.find(u'\0') != std::u16string::npos) {
        // The game's reader stops at the first zero unit.
        std::fprintf(stderr, "%s: holds a zero character\n", argv[1]);
        return 1;
    }
    if (argc > 3) {
        if (const std::u16string damage = ScriptDamage(wide, argc, argv); !damage.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[1], Lumra::ToUtf8(damage).c_str());
            return 1;
        }
    }
    std::string bytes;
    bytes.reserve(2 + wide.size() * 2);
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(0xFE));
    for (const char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (!Lumra::WriteFileAtomically(argv[2], bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
