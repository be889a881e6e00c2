// Sparring: opponents for the character, a simulated match against another
// character's deck, and the arena ranking.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ArenaMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBArena.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDecks.h"
#include "server/user/BattleCmd.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumra {

namespace {

// Opponents are sought this many levels below and above the assistant's own level.
constexpr std::uint32_t kLevelSpan = 99;
// A loss gives no points and takes none away, so the arena points change only on a win.
constexpr std::int32_t kWinPoints = 3;
constexpr std::int32_t kWinTokens = 15;
// Losing still pays, so every completed match gives tokens.
constexpr std::int32_t kLossTokens = 5;
// Counted in UTF-16 units, so a character outside the basic plane takes two of the sixteen.
constexpr std::size_t kCharacterNameMax = 16;

// The character of the server with this name; 0 with `out` filled, or the
// refusal code.
std::uint32_t FindNamedCharacter(const cBrisaleUser& user, const std::u16string& name, DB::NamedCharacter& out)
{
    // The form of the name is tested first, so an empty, overlong or odd name never reaches the
    // database.
    if (name.empty() || name.size() > kCharacterNameMax || !cBrisaleSession::IsPlainName(name)) {
        return eBRPE_INVALID_VALUE;
    }
    if (!DB::CheckPCName(user.GetServerNum(), name)) {
        return eBRPE_NOT_FOUND;
    }
    bool found = false;
    // Two results are kept apart: a failed call is a process error, while a call that worked
    // without a match means not found.
    if (!DB::GetPCID(user.GetServerNum(), name, out.user_id, out.char_slot_num, found)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!found) {
        return eBRPE_NOT_FOUND;
    }
    // Only the very character asking is refused here. Another slot of the same account passes and
    // is stopped in RequestMatchReq.
    if (out.user_id == user.GetUserId() && out.char_slot_num == user.GetSlotNum()) {
        return eBRPE_INVALID_VALUE;
    }
    return 0;
}

// A template because both list answers take the same entry layout. The values are given by
// position, so their order must follow the entry's declaration.
template <typename Answer> void FillList(const std::vector<MatchCharacterInfo>& rows, Answer& answer)
{
    for (const MatchCharacterInfo& r : rows) {
        // The name sits in a fixed array. The search ends at the first null or at the array's end,
        // so a name that fills the array is read whole and not beyond.
        const std::u16string_view name(r.char_name, std::find(std::begin(r.char_name), std::end(r.char_name), u'\0') -
                                                        std::begin(r.char_name));
        answer.entries.push_back({r.rank, r.assistant_id, r.level, r.user_id, r.arena_point, std::u16string(name),
                                  r.server_num, r.char_slot_num});
    }
}

// The player's chosen deck, every dragon hatched and at home: 0, else the
// refusal code.
std::uint32_t OwnSparringTeam(cBrisaleUser& user, std::vector<BattleMonsterEntry>& team)
{
    std::vector<DeckSlot> own;
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), own)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (own.empty()) {
        return eBRPE_INVALID_VALUE;
    }
    // The team is filled before its dragons are checked, so after a refusal the caller must not
    // use it.
    team = DeckEntries(own, user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), kBattleOwnDragon);
    // A dragon that is down or away cannot spar.
    for (const BattleMonsterEntry& e : team) {
        std::uint8_t hatched = 0;
        std::uint8_t wait = 0;
        int index = 0;
        if (!user.CheckDragonID(e.id)) {
            return eBRPE_INVALID_VALUE;
        }
        // The index itself is not needed; what counts is that the lookup succeeds. A failed lookup
        // is a process error, unlike the refusals for dragons in the wrong state.
        if (!user.IsDragonHatching(e.id, hatched) || !user.IsDragonWaitState(e.id, wait) ||
            !user.GetDragonIdx(e.id, index)) {
            return eBRPE_PROCESS_ERROR;
        }
        if (hatched == 0 || wait == 0) {
            return eBRPE_INVALID_VALUE;
        }
    }
    return 0;
}

// The rival's chosen deck as stored: 0, else the refusal code.
std::uint32_t RivalSparringTeam(const Msg::RequestMatchReq& body, std::vector<BattleMonsterEntry>& team)
{
    // Everything about the rival is read from the database by the key in the request, so that
    // character need not be in a session.
    std::vector<DeckSlot> theirs;
    std::uint16_t theirDeck = 0;
    if (!DB::GetUserDeckInfo(body.user_id, body.server_num, body.slot_num, theirs) ||
        !DB::GetSelDeckID(body.user_id, body.server_num, body.slot_num, theirDeck)) {
        return eBRPE_INVALID_VALUE;
    }
    // The list is narrowed in place to the chosen deck. If that leaves nothing, the rival has no
    // team and the match is refused with a code of its own.
    cSingleTone<cGameManager>::GetInstance()->FilterDeckEntries(theirDeck, theirs);
    if (theirs.empty()) {
        return eBRPE_WRONG_STATE;
    }
    // One id that fails the check refuses the whole match; the team is not played with the rest.
    for (const DeckSlot& s : theirs) {
        if (!DB::CheckEntityID(body.user_id, body.server_num, body.slot_num, false, s.pet_id)) {
            return eBRPE_INVALID_VALUE;
        }
    }
    team = DeckEntries(theirs, body.user_id, body.server_num, body.slot_num, kBattleOtherDragon);
    return 0;
}

// The two teams as the arena history keeps them.
void ArenaTeamTexts(const BattleCmdRecord& record, std::u16string& playerText, std::u16string& rivalText)
{
    std::vector<DB::ArenaFighter> playerTeam;
    // The leading number tells an assistant (1) from a dragon (0), so an assistant with id 12 is
    // kept as {1, 12}. Every entry of the player's team is taken.
    for (const BattleMonsterEntry& e : record.teamA) {
        playerTeam.push_back({(e.flags & kBattleOwnAssistant) != 0 ? 1u : 0u, e.id});
    }
    std::vector<DB::ArenaFighter> rivalTeam;
    for (const BattleMonsterEntry& e : record.teamB) {
        // On the rival's side only entries flagged as the other's assistant or dragon are kept.
        if ((e.flags & (kBattleOtherAssistant | kBattleOtherDragon)) != 0) {
            rivalTeam.push_back({(e.flags & kBattleOtherAssistant) != 0 ? 1u : 0u, e.id});
        }
    }
    playerText = DB::MakeArenaTeamText(playerTeam);
    rivalText = DB::MakeArenaTeamText(rivalTeam);
}

// The match as the client replays it.
void FillMatchAnswer(const BattleCmdRecord& record, const std::vector<DragonStatus>& results,
                     const std::vector<BattleUnitView>& views, Msg::RequestMatchAns& answer)
{
    answer.team_a = record.teamA;
    answer.team_b = record.teamB;
    // The commands are copied in the order they were simulated, which is the order the replay has
    // to follow.
    for (const BattleCommand& c : record.commands) {
        answer.commands.push_back({c.kind, c.actor, c.target, c.value, c.extra});
    }
    answer.results = results;
    for (const BattleUnitView& v : views) {
        const std::u16string_view name(v.name,
                                       std::find(std::begin(v.name), std::end(v.name), u'\0') - std::begin(v.name));
        answer.views.push_back({std::u16string(name), static_cast<std::uint16_t>(v.pet_type), v.genome, v.status});
    }
}

} // namespace

bool cBrisaleSession::GetMatchCharReq(cStdPacket& request, Msg::GetMatchCharReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Left empty, the search goes by level alone; a name in the request fills it with one certain
    // character.
    std::optional<DB::NamedCharacter> target;
    if (body.by_name != 0) {
        DB::NamedCharacter named;
        if (const std::uint32_t code = FindNamedCharacter(*m_user, body.name, named); code != 0) {
            return Fail(request, code);
        }
        target = named;
    }
    const std::uint32_t level = m_user->GetAssistantStatus().level;
    const auto levels = static_cast<std::uint32_t>(cSingleTone<cGameManager>::GetInstance()->AssistantLevels().size());
    // The levels are unsigned, so level 40 minus 99 would wrap to a huge number; it gives 1
    // instead. Level 150 gives 51.
    const std::uint32_t low = level > kLevelSpan + 1 ? level - kLevelSpan : 1;
    // The size of the level table is the upper end: with 120 levels, an assistant at 50 searches
    // up to 120 and not 149.
    const std::uint32_t high = level + kLevelSpan < levels ? level + kLevelSpan : levels;
    std::vector<MatchCharacterInfo> rows;
    if (!DB::GetMatchCharacters(m_user->GetUserId(), m_user->GetServerNum(), low, high, rows, target)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::GetMatchCharAns answer;
    FillList(rows, answer);
    return SendAnswer(request, answer);
}

bool cBrisaleSession::GetRankingReq(cStdPacket& request, Msg::GetRankingReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Without a name the ranking is asked for the character itself. A name found overwrites both
    // fields.
    DB::NamedCharacter target{m_user->GetUserId(), m_user->GetSlotNum()};
    if (body.by_name != 0) {
        if (const std::uint32_t code = FindNamedCharacter(*m_user, body.name, target); code != 0) {
            return Fail(request, code);
        }
    }
    std::vector<MatchCharacterInfo> rows;
    bool conditionInvalid = false;
    if (!DB::GetRankingList(body.condition, target.user_id, m_user->GetServerNum(), target.char_slot_num, rows,
                            conditionInvalid)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    Msg::GetRankingAns answer;
    FillList(rows, answer);
    return SendAnswer(request, answer);
}

// The match is simulated to its end before the transaction opens. Only its results, which are
// points, tokens, history and stamina, are written inside it, and the reply already holds the full
// replay.
bool cBrisaleSession::RequestMatchReq(cStdPacket& request, Msg::RequestMatchReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The value is read as a signed 16-bit number, so 0xFFFF counts as -1 and refuses. The stamina
    // itself is spent only with the other writes below.
    if (static_cast<std::int16_t>(m_user->GetStamina(1)) < 0) {
        return Fail(request, eBRPE_NOT_ENOUGH_STAMINA);
    }
    const auto [userId, serverNum, slotNum] = UserKey();
    // Another character of the same account is no opponent: the opponent
    // list never offers one, and a match would pay the account itself.
    if (body.user_id == userId && body.server_num == serverNum) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<BattleMonsterEntry> teamA;
    if (const std::uint32_t code = OwnSparringTeam(*m_user, teamA); code != 0) {
        return Fail(request, code);
    }
    std::vector<BattleMonsterEntry> teamB;
    if (const std::uint32_t code = RivalSparringTeam(body, teamB); code != 0) {
        return Fail(request, code);
    }

    BattleCmdRecord record;
    std::vector<DragonStatus> results;
    std::vector<BattleUnitView> views;
    // A record without commands or with an empty team gives the client nothing to replay, so it
    // fails before anything is paid.
    if (!m_user->CreateBattleCmd(cBattleCmd::kSparringRegion, teamA, teamB, record, results, &views, nullptr, false) ||
        record.commands.empty() || record.teamA.empty() || record.teamB.empty()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const auto end = std::find_if(record.commands.begin(), record.commands.end(),
                                  [](const BattleCommand& c) { return c.kind == kBattleCmdEnd; });
    // The first end command decides, by the team A bit in its actor. A record with no end command
    // counts as a loss and pays 5 tokens.
    const bool won = end != record.commands.end() && (end->actor & kActorTeamA) != 0;
    const std::int32_t points = won ? kWinPoints : 0;
    const std::int32_t tokens = won ? kWinTokens : kLossTokens;
    std::u16string playerText;
    std::u16string rivalText;
    // Built from the teams in the record, so the history names those that were in the simulation.
    ArenaTeamTexts(record, playerText, rivalText);

    // Copies, not references: they must keep the old values while the calls below change the user.
    const PlayerInfo player = m_user->GetPlayerInfo();
    const AssistantInfo assistant = m_user->GetAssistantInfo();
    Msg::RequestMatchAns answer;
    FillMatchAnswer(record, results, views, answer);
    answer.points = static_cast<std::uint32_t>(points);
    cStdPacket reply = BeginReply(request);
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive();
        if (ok && points > 0) {
            ok = DB::SetArenaPoint(userId, serverNum, slotNum, assistant.id, points);
            if (ok) {
                // Starts from the current record so that only the points change, and memory
                // follows once the database call has succeeded.
                AssistantInfo raised = m_user->GetAssistantInfo();
                raised.arena_point += points;
                m_user->SetAssistantRecord(raised);
            }
        }
        // A match with an empty team text gets no history entry and still succeeds. Stamina is
        // used last, after everything else has worked.
        ok = ok && m_user->SaveToken(tokens) &&
             (playerText.empty() || rivalText.empty() ||
              DB::SetArenaInfo(userId, serverNum, slotNum, playerText, points, body.user_id, body.server_num,
                               body.slot_num, rivalText)) &&
             m_user->UseStamina(0);
        if (ok) {
            // The reply is whole before anything is committed.
            answer.tokens = static_cast<std::uint32_t>(m_user->GetPlayerInfo().token);
            ok = answer.Write(reply) && !reply.IsOverflowed() && transaction.Commit();
        }
    }
    if (!ok) {
        // Both records go back to the state before the match, since points and tokens may already
        // have been raised in memory when a later call failed.
        m_user->SetPlayerInfo(player);
        m_user->SetAssistantRecord(assistant);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendReply(reply);
}

} // namespace Lumra
