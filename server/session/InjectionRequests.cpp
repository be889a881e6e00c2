// DNA injection: the donor dragon's genes moved into another of the
// character's dragons, for gold; the donor is always consumed.
#include "server/session/BrisaleSession.h"

#include "framework/GameDatabases.h"
#include "framework/GameRandom.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/InjectionEntry.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/InjectionMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Lumra {

namespace {

// The receiver's status with the stats of its new genome: full hit and
// magic points at the new maxima; level, experience and ability points stay.
void ApplyNewStats(DragonStatus& s, const PetStatInfo& stat)
{
    s.current_hp = s.max_hp = s.pure_max_hp = stat.hp;
    s.current_mp = s.max_mp = s.pure_max_mp = stat.mp;
    s.striking_power = s.pure_striking_power = static_cast<std::uint32_t>(stat.striking_power);
    s.defensive_power = s.pure_defensive_power = static_cast<std::uint32_t>(stat.defensive_power);
    s.agility = s.pure_agility = static_cast<std::uint32_t>(stat.agility);
}

} // namespace

bool cBrisaleSession::DNAInjectionReq(cStdPacket& request)
{
    Msg::DNAInjectionReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    const std::uint32_t receiverId = body.receiver_id;
    const std::uint32_t donorId = body.donor_id;
    if (m_user == nullptr || !m_user->CheckDragonID(receiverId) || !m_user->CheckDragonID(donorId) ||
        receiverId == donorId) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint16_t receiverType = 0;
    std::uint16_t donorType = 0;
    if (!m_user->GetDragonType(receiverId, receiverType) || !m_user->GetDragonType(donorId, donorType)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::uint8_t receiverHatched = 0;
    std::uint8_t donorHatched = 0;
    if (!m_user->IsDragonHatching(receiverId, receiverHatched) || !m_user->IsDragonHatching(donorId, donorHatched)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (receiverHatched == 0 || donorHatched == 0) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }

    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::vector<InjectionEntry> all;
    if (!game->GetInjectionInfo(receiverType, all)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::vector<InjectionEntry> rules;
    std::int64_t price = 0;
    for (const InjectionEntry& e : all) {
        if (e.injection_id != donorType) {
            continue;
        }
        // Every rule is paid for, so one that cannot be applied stops the
        // injection before any gold is taken.
        if (!IsInjectionEntryInGenome(e)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        rules.push_back(e);
        price += e.gold_cost;
    }
    if (rules.empty()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (price <= 0 || price > std::numeric_limits<std::int32_t>::max() || m_user->GetPlayerInfo().gold < price) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }

    // Kept to put memory back in line with the rolled-back database.
    std::vector<DragonInfo> dragons;
    m_user->GetDragonInfo(dragons);
    const std::vector<DeckSlot> decks = m_user->GetUserDeckList();
    const PlayerInfo player = m_user->GetPlayerInfo();

    const auto [userId, serverNum, slotNum] = UserKey();
    Msg::DNAInjectionAns answer;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && m_user->SpentGold(static_cast<std::int32_t>(price));
        std::vector<InjectionEntry> taken;
        for (const InjectionEntry& e : rules) {
            if (ok && GameRand() % 100 < e.success_percent) {
                taken.push_back(e);
            }
        }
        if (ok && !taken.empty()) {
            DnaRecord genome;
            PetStatInfo stat;
            DragonStatus status;
            std::vector<DragonSkill> skills;
            ok = m_user->GetInjectionGenome(receiverId, donorId, taken, genome) &&
                 DB::UpdateDragonGenome(userId, serverNum, slotNum, receiverId, genome) &&
                 game->GetPetStat(receiverType, stat) && game->ApplyDragonDNAForStatUp(stat, genome) &&
                 m_user->GetDragonStatus(receiverId, status);
            if (ok) {
                ApplyNewStats(status, stat);
                ok = DB::SetDragonStatus(userId, serverNum, slotNum, receiverId, status) &&
                     DB::DeleteDragonSkillAll(userId, serverNum, slotNum, receiverId) &&
                     DB::CreateDragonSkill(userId, serverNum, slotNum, receiverId, receiverType, genome, skills) &&
                     m_user->SetDragonSkill(receiverId, skills) && m_user->SetDragonStatus(receiverId, status) &&
                     m_user->SetDragonGenome(receiverId, genome);
            }
            if (ok) {
                answer.success = 1;
                answer.genome = genome;
                answer.status = status;
                for (const DragonSkill& s : skills) {
                    answer.skills.push_back(Msg::MakeInjectionSkill(s));
                }
            }
        }
        ok = ok && m_user->DeleteDragon(donorId) && DB::SetDragonSituation(serverNum, donorId) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetDragonInfo(dragons);
        m_user->SetUserDeckList(decks);
        m_user->SetPlayerInfo(player);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    GetUserDB()->Vacuum(); // compaction only; the injection already stands
    answer.gold = m_user->GetPlayerInfo().gold;
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendReply(reply);
}

} // namespace Lumra
