// Battles of the adventure screen: the server fights the battle of a step,
// the battle screen plays it back; a lost battle may be fought again for
// 5000 gold or the run given up.
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/AdventureShared.h"
#include "client/adventure/BattleBlockReader.h"
#include "client/core/ScreenFailure.h"
#include "client/pets/PetSelectView.h"
#include "framework/LoadFailure.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/PacketIds.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "ui/ButtonBar.h"

namespace Lumra {

using namespace Adventure;

namespace {

constexpr std::uint32_t kAdventureBattle = 2;

} // namespace

// With no valid stage selected nothing is sent and the mode stays as it was. Otherwise the mode
// moves to kModeBattleRequest, where ReadBattle takes the reply and UpdateBattleRequest starts the
// playback.
void cAdventureMode::RequestBattle()
{
    if (m_selected < 0 || m_selected >= std::int32_t(m_stages.size())) {
        return;
    }
    Msg::GetBattleCmdReq request;
    request.region_id = m_region;
    request.kind = kAdventureBattle;
    request.stage_id = m_stages[std::size_t(m_selected)].stage_id;
    // Noted before the battle is asked for, so that DefeatAdvice can later speak of the deck as it
    // went in, not as the fight left it.
    NoteDeckCondition();
    cStdPacket packet(Msg::GetBattleCmdReq::kId);
    request.Write(packet);
    Send(packet);
    m_previousMode = m_mode;
    m_mode = kModeBattleRequest;
}

// Takes the party view's records anew and puts the first one's status into m_statusHead as current
// HP, max HP, current MP, max MP. StoreFriendHead relies on the same order. Without a friend's
// party m_statusHead stays untouched.
void cAdventureMode::LoadFriendHead()
{
    if (!m_friendJoin || m_partyView == nullptr || m_partyView->PetRecords().empty()) {
        return;
    }
    m_friendParty = m_partyView->PetRecords();
    const DragonStatus& s = m_friendParty.front().status;
    m_statusHead[0] = s.current_hp;
    m_statusHead[1] = s.max_hp;
    m_statusHead[2] = s.current_mp;
    m_statusHead[3] = s.max_mp;
}

// The way back from LoadFriendHead: what stands in m_statusHead after the block is read goes into
// the first friend record, and the whole party returns to the view.
void cAdventureMode::StoreFriendHead()
{
    if (!m_friendJoin || m_partyView == nullptr || m_friendParty.empty()) {
        return;
    }
    DragonStatus& s = m_friendParty.front().status;
    s.current_hp = m_statusHead[0];
    s.max_hp = m_statusHead[1];
    s.current_mp = m_statusHead[2];
    s.max_mp = m_statusHead[3];
    m_partyView->SetPetRecords(m_friendParty, m_region, m_stages[std::size_t(m_selected)].stage_id);
}

void cAdventureMode::ReadBattle(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    LoadFriendHead();
    // A block that does not read whole is a reply the server could not
    // give: said as such, never the last battle played again.
    const bool whole =
        ReadBattleBlock(packet, m_battleData, m_statusBefore, m_looks, m_friendJoin ? m_statusHead : nullptr);
    StoreFriendHead();
    m_error = whole ? 0 : 13;
    m_waiting = false;
}

bool cAdventureMode::StartBattle()
{
    // A copy, so that m_looks stays as the reply gave it and the override below counts for this
    // start alone.
    BattleLooks looks = m_looks;
    // A restart keeps the monsters as the lost battle left them.
    if (!m_otherLooks.empty()) {
        // The party flags on side A's first fighter tell whose side it is; the saved looks go to
        // the opposite one. If side A carries them, side B is replaced; if side A is empty or
        // unflagged, side A is.
        const bool partyA = !m_battleData.sideA.empty() && (m_battleData.sideA.front().flags & kBattlePartyFlags) != 0;
        (partyA ? looks.sideB : looks.sideA) = m_otherLooks;
    }
    const std::uint16_t region = std::uint16_t(m_region);
    if (!m_battle.Start(region, m_battleData, looks, m_defeat)) {
        return false;
    }
    m_battle.SetVisible(true);
    m_battle.SetActive(true);
    Manager().SetButtonBarInput(false);
    Manager().SetButtonBarVisible(false);
    return true;
}

bool cAdventureMode::BattleCannotStart()
{
    // The region's battle field cannot be set up: the player goes back to
    // the town, told which file stopped it, never left before a screen that
    // waits for good.
    InstallReceiver();
    // On a paid restart the lost battle is still on screen, so it is hidden here as well.
    m_battle.SetVisible(false);
    m_battle.SetActive(false);
    TellScreenFailure(Manager(), LastLoadFailure().path);
    m_leaveToTown = true;
    LeaveExploration(true);
    m_mode = kModeHalted;
    return true;
}

bool cAdventureMode::UpdateBattleRequest()
{
    if (ReplyFailed(kModeHalted)) {
        return true;
    }
    if (!StartBattle()) {
        return BattleCannotStart();
    }
    m_previousMode = m_mode;
    m_mode = kModeBattle;
    return true;
}

bool cAdventureMode::UpdateBattle()
{
    if (!m_battle.Update(Manager().FrameEvents(), Manager().FrameEventCount())) {
        return false;
    }
    if (!m_battle.IsFinished()) {
        return true;
    }
    InstallReceiver();
    // Saved looks serve one battle. Left in place they would be laid over the next battle too; a
    // further paid restart fills them again from its own block.
    m_otherLooks.clear();
    m_defeat = !m_battle.IsWon();
    if (m_defeat) {
        // A loss leaves before the units are cleared, so the lost battle still stands behind the
        // question.
        return AskRestart();
    }
    m_battle.ClearUnits();
    m_battle.SetVisible(false);
    m_battle.SetActive(false);
    m_hasResult = true;
    EnterStep(true);
    return true;
}

bool cAdventureMode::AskRestart()
{
    cGameStateManager& manager = Manager();
    if (m_partyView != nullptr) {
        // The animation is off for this one update, so the bars show the battle's outcome at once
        // instead of sliding to it.
        m_partyView->SetGaugeAnimation(false);
        m_partyView->UpdateHpMpBars();
        m_partyView->SetGaugeAnimation(true);
    }
    std::u16string question = TextOf(kTextRestartAsk);
    const std::u16string what = TextOf(kTextRestartWhat);
    const std::u16string price = FormatThousands(kRestartGold);
    // Each value replaces the first percent sign and the character after it: "%s for %d" becomes
    // "W for %d", then "W for 5000". The search starts from the beginning each time, so the first
    // value must hold no percent sign itself, or the price would land inside it.
    for (const std::u16string* value : {&what, static_cast<const std::u16string*>(&price)}) {
        const std::size_t at = question.find(u'%');
        if (at == std::u16string::npos || at + 1 >= question.size()) {
            break;
        }
        question.replace(at, 2, *value);
    }
    // The advice stands between the defeat and the price.
    const std::size_t head = question.find(u'\n');
    // With "Lost.\nPay?" the break is at 5 and the advice goes in at 6. Each advice line ends in
    // its own break, so the price still starts a new line; empty advice changes nothing.
    question.insert(head == std::u16string::npos ? 0 : head + 1, DefeatAdvice());
    const bool pay = manager.ShowMessageBox(question, 1) == 0;
    // From here m_defeat means that the player fights again. UpdateRestart reads it to tell a paid
    // restart from a run given up, and StartBattle hands it to the battle.
    m_defeat = pay;
    if (pay) {
        // Nothing has been sent and the mode is still kModeBattle, so UpdateBattle finds the
        // finished battle again and sets m_defeat anew.
        if (std::uint32_t(ClientPlayer().GetPlayerInfo().gold) < kRestartGold) {
            manager.ShowText(std::int32_t(kTextNoGold));
            return true; // the question comes back next frame
        }
    } else {
        m_battle.SetVisible(false);
        m_battle.SetActive(false);
    }
    m_hasResult = false;
    Msg::RestartAdventureStageReq request;
    request.region_id = m_region;
    request.stage_id = m_stages[std::size_t(m_selected)].stage_id;
    // Giving up is sent as well; the run is left in UpdateRestart, once the reply is in.
    request.restart = pay ? 1 : 0;
    cStdPacket packet(Msg::RestartAdventureStageReq::kId);
    request.Write(packet);
    Send(packet);
    m_previousMode = m_mode;
    m_mode = kModeRestart;
    return true;
}

void cAdventureMode::ReadRestart(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    Msg::RestartAdventureStageHead head;
    if (!ReadAnswer(head, packet)) {
        return;
    }
    // Stays true for a run given up, which needs no battle block.
    bool whole = true;
    cPlayer& player = ClientPlayer();
    player.SetCureForDeckPets();
    if (head.restart != 0) {
        // The restart heals the deck: it goes in whole.
        m_deckWentHurt = false;
        // The gold is the server's new total, not the old one less the price; the other fields are
        // kept.
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = head.gold;
        player.ApplyPlayerInfo(info);
        if (m_friendJoin && m_partyView != nullptr) {
            // The friend's dragons are filled up here by hand: 30 of 100 HP becomes 100 of 100.
            for (DragonInfo& record : m_friendParty) {
                record.status.current_hp = record.status.max_hp;
                record.status.current_mp = record.status.max_mp;
            }
            if (!m_friendParty.empty()) {
                m_statusHead[0] = m_friendParty.front().status.max_hp;
                m_statusHead[2] = m_friendParty.front().status.max_mp;
            }
            // Must come before LoadFriendHead below, which takes the party from the view again and
            // would otherwise bring back the unhealed records.
            m_partyView->SetPetRecords(m_friendParty, m_region, m_stages[std::size_t(m_selected)].stage_id);
        }
        // A paid restart fights again: without its battle block the lost
        // battle would be the one played.
        std::uint8_t battle = 0;
        packet.ReadU8(battle);
        whole = battle == 1;
        if (battle == 1) {
            // Clears what the last battle left; with a friend along, LoadFriendHead fills the
            // values again at once.
            for (std::int32_t& v : m_statusHead) {
                v = 0;
            }
            LoadFriendHead();
            whole =
                ReadBattleBlock(packet, m_battleData, m_statusBefore, m_looks, m_friendJoin ? m_statusHead : nullptr);
            StoreFriendHead();
            // The block may bring the saved HP and MP of the opposing side. They are kept by
            // position for StartBattle, which lays them over that side.
            if (m_battleData.restart == 1) {
                m_otherLooks.assign(m_battleData.saved.size(), {});
                for (std::size_t i = 0; i < m_otherLooks.size(); ++i) {
                    DragonStatus& s = m_otherLooks[i].status;
                    s.current_hp = m_battleData.saved[i].current_hp;
                    s.max_hp = m_battleData.saved[i].max_hp;
                    s.current_mp = m_battleData.saved[i].current_mp;
                    s.max_mp = m_battleData.saved[i].max_mp;
                }
            }
        }
    }
    // The range check stands first, so the stage is looked up only with a valid index.
    const bool ours = m_selected >= 0 && m_selected < std::int32_t(m_stages.size()) && head.region_id == m_region &&
                      head.stage_id == m_stages[std::size_t(m_selected)].stage_id;
    m_error = ours && whole ? 0 : 13;
    m_waiting = false;
}

bool cAdventureMode::UpdateRestart()
{
    if (!m_battle.Update(Manager().FrameEvents(), Manager().FrameEventCount())) {
        return false;
    }
    cGameStateManager& manager = Manager();
    switch (m_error) {
    case kNoFailure:
        // The player gave up. AskRestart has already hidden the battle, so only its units are left
        // to clear.
        if (!m_defeat) {
            manager.ShowText(std::int32_t(kTextRunEnded));
            m_battle.ClearUnits();
            LeaveExploration(true);
            m_mode = kModeHalted;
            return true;
        }
        if (m_partyView != nullptr) {
            m_partyView->UpdateHpMpBars();
        }
        if (!StartBattle()) {
            return BattleCannotStart();
        }
        m_mode = kModeBattle;
        return true;
    case eBRPE_NOT_ENOUGH_GOLD:
        manager.ShowText(std::int32_t(kTextNoGold));
        // This refusal is dealt with here in full, so the error is cleared instead of going to
        // HandleError.
        m_error = 0;
        m_battle.ClearUnits();
        // A paid restart left the lost battle showing, so it has to be hidden before the run is
        // left.
        m_battle.SetVisible(false);
        m_battle.SetActive(false);
        LeaveExploration(true);
        m_mode = kModeHalted;
        return true;
    default:
        HandleError(kModeHalted);
        return true;
    }
}

} // namespace Lumra
