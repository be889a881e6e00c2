// Services sold to the character: parting with a dragon, refilling stamina,
// renaming a dragon and enlarging the inventory.
#include "server/session/BrisaleSession.h"

#include "framework/GameDatabases.h"
#include "framework/SQLite.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ServiceMessages.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

namespace {

// Each handler checks the request against m_user and answers with a refusal code at the first rule
// broken. The three that move gold copy the records they are about to change, then run the m_user
// calls and the commit in one transaction. If a step fails, the copies are written back, because
// m_user may already have changed when the database rolls back. Answers that carry gold read it
// after the commit, so the client gets the new balance. Renaming moves no gold and opens no
// transaction.
constexpr std::int32_t kStaminaRefillGold = 10000;
constexpr std::int32_t kInventoryExpansionGold = 3000;
constexpr std::uint16_t kMaxInventorySpaces = 80;
// A farewell pays back this share of the type's normal mating price.
constexpr std::int32_t kFarewellShare = 5;

} // namespace

// Deletes the dragon, records its changed situation and credits the gold as one unit. The dragon
// must belong to the character, be in the wait state and have situation 0.
bool cBrisaleSession::DragonFarewellReq(cStdPacket& request, Msg::DragonFarewellReq& body)
{
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::uint32_t dragonId = body.dragon_id;
    // The last dragon cannot leave: with two, one may go; with one, the request is refused.
    if (m_user->GetDragonCount() <= 1) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    int index = 0;
    std::uint8_t wait = 0;
    // The order matters: wait is read only after the ownership and index lookups succeed, and a
    // failed lookup gets the same code as a dragon that is not waiting.
    if (!m_user->CheckDragonID(dragonId) || !m_user->GetDragonIdx(dragonId, index) ||
        !m_user->IsDragonWaitState(dragonId, wait) || wait == 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint8_t situation = 0;
    if (!m_user->GetDragonSituation(dragonId, situation)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::uint16_t type = 0;
    PetInfo pet;
    if (situation != 0 || !m_user->GetDragonType(dragonId, type) ||
        !cSingleTone<cGameManager>::GetInstance()->GetPetInfo(type, pet)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    // Kept to put memory back in line with the rolled-back database.
    std::vector<DragonInfo> dragons;
    // Full copies taken before the first change. DeleteDragon and SaveGold work on m_user
    // directly, so the old state could not be read back later.
    m_user->GetDragonInfo(dragons);
    const std::vector<DeckSlot> decks = m_user->GetUserDeckList();
    const PlayerInfo player = m_user->GetPlayerInfo();
    bool ok = false;
    {
        DB::cTransaction transaction;
        // A mating price of 1000 pays back 200. The gold comes after the deletion in the chain, so
        // no payment is made for a dragon that could not be removed.
        ok = transaction.IsActive() && m_user->DeleteDragon(dragonId) &&
             DB::SetDragonSituation(m_user->GetServerNum(), dragonId) &&
             m_user->SaveGold(pet.normal_mating_gold / kFarewellShare) && transaction.Commit();
    }
    if (!ok) {
        m_user->SetDragonInfo(dragons);
        m_user->SetUserDeckList(decks);
        m_user->SetPlayerInfo(player);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // SQLite refuses VACUUM while a transaction is open, so this has to stay after the block that
    // holds it.
    GetUserDB()->Vacuum(); // compaction only; the farewell already stands
    return SendAnswer(request, Msg::DragonFarewellAns{dragonId, m_user->GetPlayerInfo().gold});
}

bool cBrisaleSession::StaminaRecoveryReq(cStdPacket& request)
{
    Msg::StaminaRecoveryReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // Tested before the gold, so a character with full stamina is told there is nothing to do,
    // even when too poor to pay.
    if (m_user->GetStamina(1) >= m_user->GetMaxStamina()) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    // Exactly 10000 gold is enough and leaves 0.
    if (m_user->GetPlayerInfo().gold < kStaminaRefillGold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    const PlayerInfo player = m_user->GetPlayerInfo();
    // The assistant's record is kept as well as the player's, since the refill is undone through
    // both.
    const AssistantInfo assistant = m_user->GetAssistantInfo();
    bool ok = false;
    {
        DB::cTransaction transaction;
        // Payment comes first: if SpentGold fails, StaminaRecovery is not called.
        ok = transaction.IsActive() && m_user->SpentGold(kStaminaRefillGold) && m_user->StaminaRecovery() &&
             transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(player);
        m_user->SetAssistantRecord(assistant);
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    return SendAnswer(request, Msg::StaminaRecoveryAns{m_user->GetPlayerInfo().gold});
}

bool cBrisaleSession::RenameOfPetReq(cStdPacket& request, Msg::RenameOfPetReq& body)
{
    // The name is bound as it is; one that the database's escaping would
    // change is refused rather than stored in another form.
    if (m_user == nullptr || !m_user->CheckDragonID(body.dragon_id) || body.name.empty() ||
        body.name.size() > DB::kDragonNameMax || !IsPlainName(body.name)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The database is written before memory. If that write fails, the || skips the second call and
    // m_user keeps the old name.
    if (!DB::SetDragonName(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), body.dragon_id,
                           body.name) ||
        !m_user->SetDragonName(body.dragon_id, body.name.c_str())) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    return SendAnswer(request, Msg::RenameOfPetAns{});
}

bool cBrisaleSession::InventoryExpansionReq(cStdPacket& request)
{
    Msg::InventoryExpansionReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The page bound keeps every whole-inventory reply within one packet.
    const PlayerInfo player = m_user->GetPlayerInfo();
    // Either limit alone blocks the purchase: 79 spaces may still grow if the pages are below
    // their bound, 80 may not.
    if (player.inven_space_cnt >= kMaxInventorySpaces || player.inven_slot_cnt >= kMaxInventoryPages) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (player.gold < kInventoryExpansionGold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    bool ok = false;
    {
        DB::cTransaction transaction;
        // The copy used for the checks above was made before any change, so it also serves as the
        // state to restore when this chain fails.
        ok = transaction.IsActive() && m_user->SpentGold(kInventoryExpansionGold) && m_user->InventoryExpansion() &&
             transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(player);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::InventoryExpansionAns{m_user->GetPlayerInfo().gold});
}

} // namespace Lumra
