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

// Two different hatched dragons of the character: 0 with their kinds, else
// the refusal code.
std::uint32_t CheckInjectionPair(cBrisaleUser& user, std::uint32_t receiverId, std::uint32_t donorId,
                                 std::uint16_t& receiverType, std::uint16_t& donorType)
{
    if (!user.CheckDragonID(receiverId) || !user.CheckDragonID(donorId) || receiverId == donorId) {
        return eBRPE_INVALID_VALUE;
    }
    if (!user.GetDragonType(receiverId, receiverType) || !user.GetDragonType(donorId, donorType)) {
        return eBRPE_PROCESS_ERROR;
    }
    std::uint8_t receiverHatched = 0;
    std::uint8_t donorHatched = 0;
    if (!user.IsDragonHatching(receiverId, receiverHatched) || !user.IsDragonHatching(donorId, donorHatched)) {
        return eBRPE_INVALID_VALUE;
    }
    return receiverHatched == 0 || donorHatched == 0 ? static_cast<std::uint32_t>(eBRPE_NOTHING_TO_DO) : 0u;
}

// The rules for the donor's kind into the receiver's and their price: 0,
// else the refusal code.
std::uint32_t InjectionRules(std::uint16_t receiverType, std::uint16_t donorType, std::vector<InjectionEntry>& rules,
                             std::int64_t& price)
{
    std::vector<InjectionEntry> all;
    if (!cSingleTone<cGameManager>::GetInstance()->GetInjectionInfo(receiverType, all)) {
        return eBRPE_PROCESS_ERROR;
    }
    for (const InjectionEntry& e : all) {
        if (e.injection_id != donorType) {
            continue;
        }
        // Every rule is paid for, so one that cannot be applied stops the
        // injection before any gold is taken.
        if (!IsInjectionEntryInGenome(e)) {
            return eBRPE_PROCESS_ERROR;
        }
        rules.push_back(e);
        price += e.gold_cost;
    }
    return rules.empty() ? static_cast<std::uint32_t>(eBRPE_PROCESS_ERROR) : 0u;
}

// The rules that took, applied to the receiver: new genome, stats and
// skills in the database, memory and the answer.
bool InjectGenes(cBrisaleUser& user, std::uint32_t receiverId, std::uint32_t donorId, std::uint16_t receiverType,
                 const std::vector<InjectionEntry>& taken, Msg::DNAInjectionAns& answer)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t serverNum = user.GetServerNum();
    const std::uint16_t slotNum = user.GetSlotNum();
    DnaRecord genome;
    PetStatInfo stat;
    DragonStatus status;
    std::vector<DragonSkill> skills;
    if (!user.GetInjectionGenome(receiverId, donorId, taken, genome) ||
        !DB::UpdateDragonGenome(userId, serverNum, slotNum, receiverId, genome) ||
        !game->GetPetStat(receiverType, stat) || !game->ApplyDragonDNAForStatUp(stat, genome) ||
        !user.GetDragonStatus(receiverId, status)) {
        return false;
    }
    // The receiver takes the stats of its new genome.
    DB::SetStatusFromStats(status, stat);
    if (!DB::SetDragonStatus(userId, serverNum, slotNum, receiverId, status) ||
        !DB::DeleteDragonSkillAll(userId, serverNum, slotNum, receiverId) ||
        !DB::CreateDragonSkill(userId, serverNum, slotNum, receiverId, receiverType, genome, skills) ||
        !user.SetDragonSkill(receiverId, skills) || !user.SetDragonStatus(receiverId, status) ||
        !user.SetDragonGenome(receiverId, genome)) {
        return false;
    }
    answer.success = 1;
    answer.genome = genome;
    answer.status = status;
    for (const DragonSkill& s : skills) {
        answer.skills.push_back(Msg::MakeInjectionSkill(s));
    }
    return true;
}

} // namespace

bool cBrisaleSession::DNAInjectionReq(cStdPacket& request, Msg::DNAInjectionReq& body)
{
    const std::uint32_t receiverId = body.receiver_id;
    const std::uint32_t donorId = body.donor_id;
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint16_t receiverType = 0;
    std::uint16_t donorType = 0;
    if (const std::uint32_t code = CheckInjectionPair(*m_user, receiverId, donorId, receiverType, donorType);
        code != 0) {
        return Fail(request, code);
    }
    std::vector<InjectionEntry> rules;
    std::int64_t price = 0;
    if (const std::uint32_t code = InjectionRules(receiverType, donorType, rules, price); code != 0) {
        return Fail(request, code);
    }
    if (price <= 0 || price > std::numeric_limits<std::int32_t>::max() || m_user->GetPlayerInfo().gold < price) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }

    // Kept to put memory back in line with the rolled-back database.
    std::vector<DragonInfo> dragons;
    m_user->GetDragonInfo(dragons);
    const std::vector<DeckSlot> decks = m_user->GetUserDeckList();
    const PlayerInfo player = m_user->GetPlayerInfo();

    const auto serverNum = m_user->GetServerNum();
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
        ok = ok && (taken.empty() || InjectGenes(*m_user, receiverId, donorId, receiverType, taken, answer));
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
    return SendAnswer(request, answer);
}

} // namespace Lumra
