// The third level of the adventure screen: the party walks the strip one
// step at a time; the server reveals each step, the screen scrolls, shows
// what the step held and offers the next choice, and at the last step shows
// the stage's rewards and the dragons won.
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/AdventureShared.h"
#include "client/adventure/BattleFonts.h"
#include "client/core/AnimatedTextKeys.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameState.h"
#include "client/core/QuestPopupInfo.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetSelectView.h"
#include "client/social/TalkManager.h"
#include "framework/VirtualNetwork.h"
#include "framework/GameClock.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/PacketIds.h"
#include "gamedata/messages/AdventureMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra {

using namespace Adventure;

namespace {

// The time in which the strip moves by one tile; AdvanceStripScroll measures its share of the way
// against it.
constexpr std::uint32_t kScrollMs = 640;
// Must equal kStagesTileGap in AdventureStages.cpp: StartStripScroll lays the tiles out again with
// this gap, and a different value would move them visibly before the scroll begins.
constexpr std::int32_t kStepsTileGap = 4;
constexpr std::uint32_t kStepsDimTile = 0xFF8C8C8Cu;
constexpr std::uint32_t kClearTitleColour = 0xFFEDFFADu;

// Pop, settle, hold and drift up while fading.
const std::vector<AnimatedTextKey>& StepTextKeys()
{
    // The mask says which values a key sets. A key with the scale bit alone leaves place and
    // colour to the other keys, so its zero offsets are not a position.
    constexpr std::uint8_t kPos = 0x01, kScale = 0x04, kColour = 0x10;
    // Built on the first call and kept, so the returned reference stays valid for the animations
    // that use it.
    static const std::vector<AnimatedTextKey> keys = {
        MakeTextKey(0, kPos | kScale | kColour, 0, 0, 0.8f, 0.8f, 0xFFFFFFFFu),
        MakeTextKey(4, kScale, 0, 0, 2.2f, 1.2f, 0xFFFFFFFFu),
        MakeTextKey(8, kScale, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu),
        MakeTextKey(14, kColour, 0, 0, 1.0f, 1.0f, 0xFFFFFFFFu),
        MakeTextKey(18, kPos | kColour, 0, -20.0f, 1.0f, 1.0f, 0x00FFFFFFu),
    };
    return keys;
}

constexpr std::uint8_t kKeyPos = 0x01, kKeyScale = 0x04, kKeyColour = 0x10;
constexpr std::uint32_t kStepsOpaque = 0xFFFFFFFFu, kStepsClear = 0x00FFFFFFu;
// The same picture StepIcon gives for an unknown kind; the clear icon below is likewise StepIcon's
// picture for the reward step.
constexpr char16_t kWaitingIcon[] = u"ResourceFiles/Adventure/seek_icon_2.lsf";
constexpr char16_t kClearIcon[] = u"ResourceFiles/Adventure/seek_icon_3.lsf";

// Marker offsets are screen pixels downwards; the puppets' camera counts y upwards.
constexpr float Down(float pixels)
{
    return -pixels;
}

// The steps ahead: the clear step's chest breathes low on its tile, the
// others' sign bobs.
const std::vector<AnimatedTextKey>& WaitingKeys(bool clear)
{
    // The last key repeats the scale of the first, 0.96, so the breathing can start over without a
    // jump. The sign below does the same with its offset: 30, 36 and 30 again.
    static const std::vector<AnimatedTextKey> chest = {
        MakeTextKey(0, kKeyPos | kKeyScale, 0, Down(86.0f), 0.96f, 0.96f, kStepsOpaque),
        MakeTextKey(20, kKeyScale, 0, 0, 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(40, kKeyScale, 0, 0, 0.96f, 0.96f, kStepsOpaque),
    };
    static const std::vector<AnimatedTextKey> sign = {
        MakeTextKey(0, kKeyPos, 0, Down(30.0f), 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(14, kKeyPos, 0, Down(36.0f), 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(28, kKeyPos, 0, Down(30.0f), 1.0f, 1.0f, kStepsOpaque),
    };
    return clear ? chest : sign;
}

// The waiting sign bursts and fades when its step is reached.
const std::vector<AnimatedTextKey>& BurstKeys(bool clear)
{
    // The first key repeats the resting pose of WaitingKeys, offset 86 and scale 0.96 for the
    // chest, 30 and 1.0 for the sign, so the burst takes over without a jump. Change the two sets
    // together.
    static const std::vector<AnimatedTextKey> chest = {
        MakeTextKey(0, kKeyPos | kKeyScale | kKeyColour, 0, Down(86.0f), 0.96f, 0.96f, kStepsOpaque),
        MakeTextKey(10, kKeyScale | kKeyColour, 0, 0, 1.4f, 1.4f, kStepsClear),
    };
    static const std::vector<AnimatedTextKey> sign = {
        MakeTextKey(0, kKeyPos | kKeyScale | kKeyColour, 0, Down(30.0f), 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(8, kKeyScale | kKeyColour, 0, 0, 5.0f, 5.0f, kStepsClear),
    };
    return clear ? chest : sign;
}

// The step's own icon: a battle's leaps out and settles, the others rise and
// sink away.
std::vector<AnimatedTextKey> RevealKeys(bool battle, bool defeat)
{
    if (battle) {
        return {
            MakeTextKey(0, kKeyPos | kKeyScale | kKeyColour, 0, Down(30.0f), 0.1f, 0.1f,
                        defeat ? kStepsOpaque : kStepsClear),
            MakeTextKey(8, kKeyScale | kKeyColour, 0, 0, 2.0f, 2.0f, kStepsOpaque),
            MakeTextKey(16, kKeyPos | kKeyScale, 0, Down(30.0f), 1.0f, 1.0f, kStepsOpaque),
            MakeTextKey(30, kKeyColour, 0, 0, 1.0f, 1.0f, kStepsOpaque),
            MakeTextKey(35, kKeyColour, 0, 0, 1.0f, 1.0f, kStepsClear),
        };
    }
    return {
        MakeTextKey(0, kKeyPos | kKeyColour, 0, Down(30.0f), 1.0f, 1.0f, kStepsClear),
        MakeTextKey(11, kKeyPos | kKeyColour, 0, Down(38.0f), 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(22, kKeyPos | kKeyColour, 0, Down(30.0f), 1.0f, 1.0f, kStepsOpaque),
        MakeTextKey(33, kKeyPos | kKeyColour, 0, Down(50.0f), 1.0f, 1.0f, kStepsClear),
    };
}

std::u16string Signed(std::int64_t value)
{
    // A negative value brings its own minus from ToU16, so only the plus is added: 50 gives +50, 0
    // gives +0 and -5 stays -5.
    return (value >= 0 ? u"+" : u"") + ToU16(value);
}

// The signed amount in its text, so a step says what it adds.
std::u16string Worded(const char16_t* text, std::int64_t value)
{
    // Without a text the amount stands alone. The first %s is replaced, so "HP %s" with 50 reads
    // "HP +50"; a text without the mark is returned unchanged and shows no amount.
    std::u16string line = text != nullptr ? text : u"%s";
    const std::size_t at = line.find(u"%s");
    if (at != std::u16string::npos) {
        line.replace(at, 2, Signed(value));
    }
    return line;
}

} // namespace

namespace Adventure {

// Gives the picture for a kind of step, for the stage cards, the strip and the reveal alike. The
// result points to a string literal, so it stays valid and must not be freed.
const char16_t* StepIcon(std::int32_t kind)
{
    struct KindIcon {
        std::int32_t kind;
        const char16_t* icon;
    };
    static constexpr KindIcon kIcons[] = {
        {cAdventureMode::kStepEmpty, u"ResourceFiles/Adventure/seek_icon_5.lsf"},
        {cAdventureMode::kStepBattle, u"ResourceFiles/Adventure/seek_icon_1.lsf"},
        {cAdventureMode::kStepItemBox, u"ResourceFiles/Adventure/seek_icon_4.lsf"},
        {cAdventureMode::kStepReward, u"ResourceFiles/Adventure/seek_icon_3.lsf"},
        {cAdventureMode::kStepHealing, u"ResourceFiles/Adventure/seek_icon_8.lsf"},
        {cAdventureMode::kStepStamina, u"ResourceFiles/Adventure/seek_icon_9.lsf"},
        {cAdventureMode::kStepGold, u"ResourceFiles/Adventure/seek_icon_7.lsf"},
        {cAdventureMode::kStepExperience, u"ResourceFiles/Adventure/seek_icon_6.lsf"},
    };
    for (const KindIcon& entry : kIcons) {
        if (entry.kind == kind) {
            return entry.icon;
        }
    }
    // A step not yet revealed.
    return u"ResourceFiles/Adventure/seek_icon_2.lsf";
}

} // namespace Adventure

// Empties what the last step brought, so that a reply carrying less does not show old amounts or
// items. The place in the run, m_step and m_steps, is left alone.
void cAdventureMode::ClearStepResult()
{
    m_resultKind = 0;
    m_hasResult = false;
    m_exp = m_gold = m_cash = 0;
    m_healHp = m_healMp = 0;
    m_cureMask = 0;
    m_stamina = 0;
    m_items.clear();
    m_newDragons.clear();
}

// Asks the server to reveal the next step. The buttons are disabled while the reply is out, so
// that a second click cannot ask again. The mode is remembered in m_previousMode because
// UpdateStepRequest swaps back to it when the server refuses.
void cAdventureMode::RequestStep()
{
    if (m_selected < 0 || m_selected >= std::int32_t(m_stages.size())) {
        return;
    }
    // Tells UpdateStepRequest that the result of this request has still to be played; it is
    // cleared there after the one showing.
    m_stepRequest = true;
    m_giveUp.SetEnable(false);
    m_next.SetEnable(false);
    cStdPacket packet(Msg::StartAdventureStageStepReq::kId);
    Msg::StartAdventureStageStepReq{m_region, m_stages[std::size_t(m_selected)].stage_id}.Write(packet);
    Send(packet);
    m_previousMode = m_mode;
    m_mode = kModeStepRequest;
}

// Switches the bar to the group for the kind of step and opens the panel with both choices.
// EnterStep passes 13 for plain and battle steps and 14 to 18 for the item box, healing, stamina,
// gold and experience.
void cAdventureMode::ShowStepPanel(std::int32_t group)
{
    Manager().SwitchBarGroup(group);
    m_stepPanel.SetVisible(true);
    m_stepPanel.SetEnable(true);
    for (cButton* button : {&m_giveUp, &m_next}) {
        button->SetVisible(true);
        button->SetEnable(true);
    }
}

// Puts the screen into the mode of the current step and applies what the step does to the party.
// It is called after the reveal has played out, or from LayoutStrip when a run starts or resumes.
bool cAdventureMode::EnterStep(bool resumed)
{
    // A place outside the strip becomes -1, which matches no case: the mode and the panel then
    // stay as they are.
    const std::int32_t kind = m_step >= 0 && m_step < std::int32_t(m_steps.size()) ? m_steps[std::size_t(m_step)] : -1;
    switch (kind) {
    case kStepEmpty:
        ShowStepPanel(13);
        m_mode = kModePlainStep;
        break;
    case kStepBattle:
        ShowStepPanel(13);
        // A resumed battle has been fought, so the player gets the choice that follows it;
        // otherwise the battle is requested now, and RequestBattle takes over from here.
        if (resumed) {
            if (m_hasResult && m_partyView != nullptr) {
                m_partyView->UpdateHpMpBars();
            }
            m_mode = kModeAfterBattle;
        } else {
            RequestBattle();
        }
        break;
    case kStepItemBox:
        ShowStepPanel(14);
        m_mode = kModeItemBox;
        break;
    case kStepReward:
        Manager().SetButtonBarInput(false);
        Manager().SetButtonBarVisible(false);
        m_mode = kModeReward;
        break;
    case kStepHealing:
        ShowStepPanel(15);
        ApplyHealing();
        m_mode = kModeHealing;
        break;
    case kStepStamina:
        ShowStepPanel(16);
        // Added only when the server says the step's effect was applied; otherwise the step is
        // shown without a gain.
        if (m_hasResult) {
            ClientPlayer().AddStamina(std::int16_t(m_stamina));
        }
        m_mode = kModeStamina;
        break;
    case kStepGold:
        ShowStepPanel(17);
        m_mode = kModeGold;
        break;
    case kStepExperience:
        ShowStepPanel(18);
        m_mode = kModeExperience;
        break;
    default:
        break;
    }
    return true;
}

// Carries the healing step's effect over to the client's own dragons and the borrowed one, as the
// reply holds the amounts and not the resulting values. Without an applied result nothing changes.
void cAdventureMode::ApplyHealing()
{
    if (!m_hasResult) {
        return;
    }
    cPlayer& player = ClientPlayer();
    std::vector<DeckSlot> deck;
    player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
    for (const DeckSlot& slot : deck) {
        if (slot.is_empty != 0) {
            continue;
        }
        DragonInfo* dragon = player.FindDragon(slot.pet_id);
        if (dragon == nullptr) {
            continue;
        }
        // A dragon whose wait state is 0 gets no healing, unless the cure holds bit 0x10, the one
        // that can bring it back.
        if ((m_cureMask & 0x10) == 0 && dragon->is_wait_state == 0) {
            continue;
        }
        DragonStatus status = dragon->status;
        if (m_cureMask != 0 && (dragon->health & 0x10) != 0 && (m_cureMask & 0x10) != 0) {
            player.SetDragonHealth(dragon->id, dragon->health & ~m_cureMask);
            // At least 1 point before the healing is added. A dragon at 0 of 300 that is cured and
            // healed by 50 ends at 51.
            status.current_hp = std::max(status.current_hp, 1);
            dragon->is_wait_state = 1;
        }
        // Held at the maximum: 280 of 300 with 50 more gives 300, not 330. The status is a copy,
        // so nothing counts until SetDragonStatus writes it back.
        status.current_hp = std::min(status.current_hp + m_healHp, status.max_hp);
        status.current_mp = std::min(status.current_mp + m_healMp, status.max_mp);
        player.SetDragonStatus(dragon->id, status);
    }
    if (m_friendJoin && m_partyView != nullptr && !m_friendParty.empty()) {
        // The borrowed dragon is not among the player's own, so the loop above does not reach it.
        // Its record is fetched from the view, changed and handed back, which keeps m_friendParty
        // and the view alike.
        m_friendParty = m_partyView->PetRecords();
        if (!m_friendParty.empty()) {
            DragonStatus& s = m_friendParty.front().status;
            if ((m_cureMask & 0x10) != 0) {
                s.current_hp = std::max(s.current_hp, 1);
            }
            // Without the cure a borrowed dragon at 0 stays at 0; healing alone does not raise it.
            if (s.current_hp > 0) {
                s.current_hp = std::min(s.current_hp + m_healHp, s.max_hp);
                s.current_mp = std::min(s.current_mp + m_healMp, s.max_mp);
            }
            m_partyView->SetPetRecords(m_friendParty, m_region, m_stages[std::size_t(m_selected)].stage_id);
        }
    }
    if (m_partyView != nullptr) {
        m_partyView->UpdateHpMpBars();
    }
}

// Takes the reply to a step request: either the next step was entered, with what it held, or the
// stage was cleared, with its rewards. It only stores and starts the scroll; UpdateStepRequest
// shows the outcome.
void cAdventureMode::ReadStep(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    m_hasResult = false;
    // The kind of the revealed step decides what the reply carries; peek at
    // the result kind and the new step before reading the rest.
    cStdPacket peek = packet;
    // Read from a copy, so that the packet itself still stands at its beginning for the full read.
    std::uint8_t kind = 0;
    std::int32_t step = 0;
    peek.ReadU8(kind).ReadU32(step);
    Msg::StartAdventureStageStepAns answer;
    // Must be set before ReadAnswer, which needs it to know the fields that follow. A step outside
    // the strip counts as kind -1.
    answer.step_kind = step >= 0 && step < std::int32_t(m_steps.size()) ? m_steps[std::size_t(step)] : -1;
    if (!ReadAnswer(answer, packet)) {
        return;
    }
    m_resultKind = answer.result;
    if (answer.result == Msg::StartAdventureStageStepAns::kEntered) {
        // Has to run before m_step is overwritten: the scroll starts with the old step in the
        // middle and moves one tile on to the new one.
        StartStripScroll();
    }
    m_step = answer.step;
    cPlayer& player = ClientPlayer();
    if (answer.result == Msg::StartAdventureStageStepAns::kEntered) {
        ClearStepResult();
        // Set again because ClearStepResult has just put it to 0, and UpdateStepRequest waits for
        // this value.
        m_resultKind = answer.result;
        m_hasResult = answer.applied != 0;
        m_gold = std::uint32_t(answer.gold);
        m_items = answer.items;
        m_healHp = answer.heal_hp;
        m_healMp = answer.heal_mp;
        m_cureMask = answer.cure_mask;
        m_stamina = answer.stamina;
        m_exp = answer.exp;
    } else {
        const Msg::StageClearResult& clear = answer.clear;
        m_exp = clear.exp;
        if (clear.exp != 0) {
            player.SetAssistantInfo(clear.assistant);
        }
        // The paid amounts are kept for the reward window; the player's own gold and cash are set
        // further down from the new totals in the reply.
        m_gold = std::uint32_t(clear.gold_paid);
        m_cash = std::uint32_t(clear.cash_paid);
        // Rewards that did not fit the inventory are counted as mail, so the mail count and the
        // alarms are brought up to date. The current state is notified when there is no quick
        // dialog or when its refresh returns true.
        if (clear.items_fit == 0) {
            player.SetMailCount(clear.mail_count);
            cQuickDialog* quick = Manager().QuickDialog();
            if (quick == nullptr || quick->RefreshAlarms(true)) {
                if (cGameState* state = Manager().CurrentState()) {
                    state->OnNotify(3);
                }
            }
        }
        m_items = clear.items;
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = clear.inventory;
        info.gold = clear.gold;
        player.ApplyPlayerInfo(info);
        UserInfo user = player.GetUserInfo();
        user.cash = clear.cash;
        player.SetUserInfo(user);
        player.SetAdventureProgressRate(clear.progress_rate);
        m_newDragons.clear();
        for (const DragonInfo& dragon : clear.dragons) {
            // Added before it is seated, so that the id given to SeatWonDragon names a dragon the
            // player holds. The ids are kept for the reward window and for ShowNewDragons.
            player.AddDragonInfo(dragon);
            m_newDragons.push_back(dragon.id);
            // The server seated it in the deck the same way.
            std::vector<DeckSlot> seated;
            if (player.SeatWonDragon(dragon.id, Game(), seated)) {
                player.UpdateUserDeckInfo(seated);
            }
        }
        player.SetCureForDeckPets();
    }
    // After m_step has its new value, as the share is computed from it.
    UpdateProgress();
    m_error = 0;
    m_waiting = false;
}

// Prepares the move by one tile. It does nothing while a scroll is running, without tiles, or from
// the last step: with 5 tiles and m_step 4 there is no tile to move to.
void cAdventureMode::StartStripScroll()
{
    if (m_scrolling || m_tiles.empty()) {
        return;
    }
    const LogicalSize& screen = LogicalScreenSize();
    if (m_step + 1 >= std::int32_t(m_tiles.size())) {
        return;
    }
    const auto tw = std::int32_t(m_tiles[0]->GetWidth());
    m_scrollDistance = tw + kStepsTileGap;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        cImageBox& tile = *m_tiles[i];
        // The step being left stands in the middle. On a 1024 screen with tiles of 200 and m_step
        // 2, tile 2 lies at 412 and tile 3 at 616; the scroll distance of 204 then brings tile 3
        // to 412. The width of the first tile is used for the whole strip, so the tiles must be
        // equally wide.
        tile.SetPosition((std::int32_t(i) - m_step) * (tw + kStepsTileGap) + std::int32_t(screen.width) / 2 - tw / 2,
                         std::int32_t(screen.height) / 2 - std::int32_t(tile.GetHeight()) / 2);
        // The whole strip is dimmed on the way; HighlightStep lights the new step on arrival.
        tile.SetImageFrame(0, true);
        tile.SetColor(kStepsDimTile);
    }
    CentreMarkers();
    m_scrollDone = 0;
    m_scrollEnd = timeGetTime() + kScrollMs;
    m_scrolling = true;
}

// Moves the strip by the part due since the last call. m_scrollFinished is true only after the
// call in which the scroll ends, so whoever waits for it must look before the next one.
void cAdventureMode::AdvanceStripScroll()
{
    m_scrollFinished = false;
    if (!m_scrolling) {
        return;
    }
    const std::uint32_t now = timeGetTime();
    // The signed difference keeps the comparison right when the 32-bit clock wraps. With 320 ms
    // left t is 0.5, and of 204 pixels 102 are due.
    const float t = std::int32_t(now - m_scrollEnd) >= 0 ? 1.0f : 1.0f - float(m_scrollEnd - now) / float(kScrollMs);
    const auto target = std::int32_t(float(m_scrollDistance) * t);
    // Counted against the pixels already moved, so the fractions cut off in one frame are made up
    // in a later one and the strip ends exactly on the tile.
    const std::int32_t step = std::clamp(target - m_scrollDone, 0, m_scrollDistance - m_scrollDone);
    if (step == 0 && m_scrollDone < m_scrollDistance) {
        return;
    }
    m_scrollDone += step;
    for (auto& tile : m_tiles) {
        tile->SetPosition(tile->GetX() - step, tile->GetY());
    }
    CentreMarkers();
    // The end waits for the reply to be dealt with as well, because HighlightStep lights the tile
    // of m_step, which must be the new one by then.
    if (m_scrollDone >= m_scrollDistance && !m_waiting) {
        HighlightStep();
        m_scrolling = false;
        m_scrollFinished = true;
        if (m_hasResult && m_partyView != nullptr) {
            m_partyView->UpdateHpMpBars();
        }
    }
}

void cAdventureMode::UpdateProgress()
{
    const std::size_t n = m_tiles.size();
    // The share of the way between the first and last step, so there is one interval fewer than
    // tiles: step 2 of 5 tiles gives 2/4, shown as 50%. A strip of one tile or none stays at 0,
    // which also avoids a division by zero.
    const float value = n > 1 ? float(m_step) / float(n - 1) : 0.0f;
    m_progress.SetValue(value, true);
    m_progress.SetText(ToU16(std::int32_t(value * 100.0f)) + u"%", UiLook::kInk);
}

// Plays the arrival on the new step: the waiting sign bursts, the step's own icon appears, then
// the lines of text follow one by one. UpdateStepRequest calls it once for each reply and waits on
// MarkerBusy for the end.
void cAdventureMode::ShowStepResult()
{
    if (m_step < 0 || m_step >= std::int32_t(m_markers.size())) {
        return;
    }
    const std::int32_t kind = m_steps[std::size_t(m_step)];
    // The still icon waits under the motion until the step is entered.
    m_markers[std::size_t(m_step)]->SetVisible(false);
    if (std::size_t(m_step) < m_motions.size()) {
        PlayReveal(*m_motions[std::size_t(m_step)], kind);
    }
    m_stepText.ClearAnimations();
    m_stepText.SetAnimation(StepTextKeys(), nullptr, BattleFontFile().c_str(), 40, 0, 0xFF000000u, false);
    const LogicalSize& screen = LogicalScreenSize();
    // The texts rise over the step the party has just reached, in the middle.
    m_stepText.SetPosition(std::int32_t(screen.width) / 2, std::int32_t(screen.height) / 2 - 40);
    std::vector<std::pair<std::u16string, std::uint32_t>> lines;
    const char16_t* sound = kSoundPotion;
    switch (kind) {
    case kStepItemBox:
        sound = kSoundNext;
        // An empty box has a line and a sound of its own, so the player sees that the box was
        // opened and held nothing.
        if (m_items.empty()) {
            lines.push_back({TextOf(kTextEmptyBox), 0xFFC8C8C8u});
            sound = kSoundPrev;
        }
        for (const ItemCount& item : m_items) {
            const char16_t* name = Game().GetItemName(item.item_id);
            lines.push_back(
                {u"+" + std::u16string(name != nullptr ? name : u"") + u" x" + ToU16(item.count), 0xFF60FF8Bu});
        }
        break;
    case kStepHealing:
        if (m_cureMask != 0) {
            std::u16string names, line;
            Game().GetHealthNames(m_cureMask, names);
            line = TextOf(kTextCured);
            const std::size_t at = line.find(u"%s");
            if (at != std::u16string::npos) {
                line.replace(at, 2, names);
            }
            lines.push_back({line, 0xFF60FF8Bu});
        }
        if (m_healHp > 0) {
            lines.push_back({Worded(TextOf(kTextStepHp), m_healHp), 0xFFFF6464u});
        }
        if (m_healMp >= 1) {
            lines.push_back({Worded(TextOf(kTextStepMp), m_healMp), 0xFF2897FFu});
        }
        break;
    case kStepStamina:
        lines.push_back({Worded(TextOf(kTextStepStamina), m_stamina), 0xFF2897FFu});
        break;
    case kStepGold:
        lines.push_back({Worded(TextOf(kTextStepGold), m_gold), 0xFFFFDE68u});
        sound = kSoundNext;
        break;
    case kStepExperience:
        lines.push_back({Worded(TextOf(kTextStepExp), m_exp), 0xFF60FF8Bu});
        break;
    default:
        break;
    }
    // A step whose effect was not applied has no amounts to tell. The item box is excepted,
    // because its empty line must still be shown.
    if (!m_hasResult && kind != kStepItemBox) {
        lines.clear();
    }
    // The texts follow the burst and the reveal, 600 ms apart.
    const std::uint32_t shown = (m_defeat ? 0u : 1u) + (kind != kStepReward ? 1u : 0u);
    std::uint32_t delay = shown * 600;
    for (const auto& line : lines) {
        m_stepText.AddAnimation(line.first, line.second, delay, kStepTextDepth, true, sound, Manager().Sounds());
        delay += 600;
    }
}

// Sets a step ahead to its waiting motion. The picture comes with SetAnimation, so the entry that
// starts it has an empty text. A failure of either call makes BuildStrip give up.
bool cAdventureMode::PlayWaiting(cAnimatedImageBox& motion, std::int32_t kind)
{
    const bool clear = kind == kStepReward;
    motion.ClearAnimations();
    return motion.SetAnimation(WaitingKeys(clear), clear ? kClearIcon : kWaitingIcon, nullptr, 0, 0, 0, true) &&
           motion.AddAnimation(u"", kStepsOpaque, 0, kStepTextDepth, false, nullptr, nullptr);
}

// Replaces the waiting motion with the burst and, 350 ms later, the step's own icon. The reward
// step gets the burst alone, since its chest was already its own picture; after a defeat there is
// no burst, and the icon comes at once.
void cAdventureMode::PlayReveal(cAnimatedImageBox& motion, std::int32_t kind)
{
    const bool clear = kind == kStepReward;
    motion.ClearAnimations();
    std::uint32_t delay = 0;
    if (!m_defeat) {
        motion.SetAnimation(BurstKeys(clear), clear ? kClearIcon : kWaitingIcon, nullptr, 0, 0, 0, false);
        motion.AddAnimation(u"", kStepsOpaque, 0, kStepTextDepth, false, kSoundPrev, Manager().Sounds());
        delay = 350;
    }
    if (!clear) {
        const bool battle = kind == kStepBattle;
        motion.SetAnimation(RevealKeys(battle, m_defeat), StepIcon(kind), nullptr, 0, 0, 0, false);
        motion.AddAnimation(u"", kStepsOpaque, delay, kStepTextDepth, false, battle ? kSoundAppear : kSoundPotion,
                            Manager().Sounds());
    }
}

// True while the current step's motion or the rising texts have entries left. The steps ahead hold
// entries too, from PlayWaiting, so only the motion of m_step is asked.
bool cAdventureMode::MarkerBusy() const
{
    const bool moving =
        m_step >= 0 && std::size_t(m_step) < m_motions.size() && !m_motions[std::size_t(m_step)]->Entries().empty();
    return moving || !m_stepText.Entries().empty();
}

// Leads from a step request to the step itself, over several frames: a refusal goes back to the
// choice, a clear goes to FinishStage, and an entered step is first played and then, when scroll
// and motions have ended, entered.
bool cAdventureMode::UpdateStepRequest()
{
    cGameStateManager& manager = Manager();
    if (m_error == 10 || m_error == 11 || m_error == 13) {
        manager.ShowText(std::int32_t(m_error == 10   ? std::int32_t(kTextStamina)
                                      : m_error == 11 ? std::int32_t(kTextCannot)
                                                      : kTextFailed));
        m_error = 0;
        // Back to the choice the request came from, which RequestStep had put in m_previousMode.
        std::swap(m_mode, m_previousMode);
        return true;
    }
    if (m_error != 0) {
        return true;
    }
    if (m_resultKind == Msg::StartAdventureStageStepAns::kCleared) {
        FinishStage();
        return true;
    }
    if (m_resultKind != Msg::StartAdventureStageStepAns::kEntered) {
        return true;
    }
    if (m_stepRequest) {
        ShowStepResult();
        m_stepRequest = false;
        return true;
    }
    if (!m_scrolling && !MarkerBusy()) {
        if (m_step >= 0 && std::size_t(m_step) < m_markers.size()) {
            // ShowStepResult hid the still icon under the motion; now that the motion is over it
            // takes its place again.
            m_markers[std::size_t(m_step)]->SetVisible(true);
        }
        EnterStep(false);
        // Left out when EnterStep has gone on to a battle request, as there is nothing to choose
        // until the battle is settled.
        if (m_mode != kModeBattleRequest) {
            m_giveUp.SetEnable(true);
            m_next.SetEnable(true);
        }
    }
    return true;
}

// Shows the rewards of a cleared stage, tells the event manager of the clear and leaves for the
// region, or goes on to the won dragons first. It needs a valid m_selected, which RequestStep has
// checked before the request went out.
void cAdventureMode::FinishStage()
{
    cGameStateManager& manager = Manager();
    cPlayer& player = ClientPlayer();
    QuestPopupInfo info;
    info.text = TextOf(kTextClearLine);
    info.textFontSize = 32;
    if (m_exp != 0) {
        info.rewards.push_back({std::int32_t(m_exp), 0, QuestPopupReward::kExp});
    }
    // The amount is held unsigned, so a negative one from the reply would look huge: -5 is stored
    // as 4294967291. Turned back to signed it fails the test and is not listed. The gold below is
    // treated the same way.
    if (std::int32_t(m_cash) > 0) {
        info.rewards.push_back({std::int32_t(m_cash), 0, QuestPopupReward::kCash});
    }
    if (std::int32_t(m_gold) > 0) {
        info.rewards.push_back({std::int32_t(m_gold), 0, QuestPopupReward::kGold});
    }
    for (const ItemCount& item : m_items) {
        info.rewards.push_back({std::int32_t(item.count), item.item_id, QuestPopupReward::kItem});
    }
    for (std::uint32_t id : m_newDragons) {
        const DragonInfo* dragon = player.FindDragon(id);
        // A dragon that cannot be found is still listed, with type 0, so the number of rewards
        // agrees with the reply.
        info.rewards.push_back({1, dragon != nullptr ? dragon->type : 0u, QuestPopupReward::kDragon});
    }
    manager.ShowRewards(TextOf(kTextClearTitle), info, kClearTitleColour);
    // Puts the outcome away, so that the clear is not handled a second time.
    m_resultKind = 0;
    if (cClientEventManager* events = manager.ClientEvents()) {
        events->UpdateAdventureInfo(std::uint16_t(m_region), m_stages[std::size_t(m_selected)].stage_id);
    }
    if (cQuickDialog* quick = manager.QuickDialog()) {
        quick->RefreshAlarms(true);
    }
    if (m_newDragons.empty()) {
        LeaveExploration(true);
        SelectRegion(m_region, false);
        return;
    }
    // Presented once the quests and talks the clear sets off have had their
    // turn (UpdateNewDragons): shown now, it would lie under them.
    m_newDragonsPresented = false;
    m_mode = kModeNewDragons;
}

// Shows the won dragons together or not at all: if one id is no longer found, nothing is opened
// and false is returned.
bool cAdventureMode::ShowNewDragons()
{
    std::vector<DragonInfo> dragons;
    for (std::uint32_t id : m_newDragons) {
        const DragonInfo* dragon = ClientPlayer().FindDragon(id);
        if (dragon == nullptr) {
            return false;
        }
        dragons.push_back(*dragon);
    }
    if (!m_newPets.Show(dragons)) {
        return false;
    }
    return m_newPets.Open();
}

bool cAdventureMode::IsTalkCovering()
{
    const cClientEventManager* events = Manager().ClientEvents();
    return IsTalkShowing() || (events != nullptr && events->IsAnyEventTalking());
}

// Wider than IsTalkCovering: an open box such as the reward window, an event that holds or waits
// with a scene, and traffic on the socket count too, since a reply still on its way may set off
// the next scene.
bool cAdventureMode::IsSceneUnderWay() const
{
    cGameStateManager& manager = Manager();
    const cClientEventManager* events = manager.ClientEvents();
    return IsTalkCovering() || manager.IsModalOpen() ||
           (events != nullptr && (events->IsHolding() || events->HasSceneWaiting())) || GetClientSocket()->HasTraffic();
}

// Works in two stages: first it waits for a quiet screen and presents the dragons, then it waits
// until their window is closed and leaves for the region, by the same calls as FinishStage without
// dragons.
bool cAdventureMode::UpdateNewDragons()
{
    if (!m_newDragonsPresented) {
        if (IsSceneUnderWay()) {
            return true;
        }
        // Set before the attempt and whatever its result. If the window does not open, IsShown is
        // false on the next call and the screen is left, instead of trying again in each frame.
        m_newDragonsPresented = true;
        // Dragons that cannot be shown are not waited for.
        ShowNewDragons();
        return true;
    }
    if (m_newPets.IsShown() && !m_newPets.Closed()) {
        return true;
    }
    m_newPets.Close();
    LeaveExploration(true);
    SelectRegion(m_region, false);
    return true;
}

bool cAdventureMode::UpdateStepChoice()
{
    cGameStateManager& manager = Manager();
    if (m_giveUp.GetState() == kControlClicked) {
        // The click is taken back before the question is asked; otherwise the button would still
        // count as clicked in the next frame and ask again. The next button below is treated
        // alike.
        m_giveUp.SetState(kControlNormal);
        // The box gives 0 for yes. The range test guards the stage id read for the packet.
        if (manager.ShowMessageBox(TextOf(kTextAskGiveUp), 1) == 0 && m_selected >= 0 &&
            m_selected < std::int32_t(m_stages.size())) {
            cStdPacket packet(Msg::GiveUpAdventureStageReq::kId);
            Msg::GiveUpAdventureStageReq{m_region, m_stages[std::size_t(m_selected)].stage_id}.Write(packet);
            Send(packet);
            m_previousMode = m_mode;
            m_mode = kModeGiveUp;
        }
        return true;
    }
    if (m_next.GetState() == kControlClicked) {
        m_next.SetState(kControlNormal);
        RequestStep();
    }
    return true;
}

// Takes the reply to giving up. The party is cured as soon as the server accepts, before the
// answer is compared, since the run is over for the deck in either case.
void cAdventureMode::ReadGiveUp(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    Msg::GiveUpAdventureStageAns answer;
    answer.Read(packet);
    ClientPlayer().SetCureForDeckPets();
    // The reply must name the very region and stage that were given up. Another stage, or a packet
    // too short for its fields, becomes error 13, which UpdateGiveUp meets through ReplyFailed.
    const bool ours = m_selected >= 0 && m_selected < std::int32_t(m_stages.size()) && answer.region_id == m_region &&
                      answer.stage_id == m_stages[std::size_t(m_selected)].stage_id;
    m_error = ours && !packet.IsUnderflowed() ? 0 : 13;
    m_waiting = false;
}

// Leaves the strip for the region's list once the reply is good; until ReplyFailed returns false,
// neither the text nor the leaving happens.
bool cAdventureMode::UpdateGiveUp()
{
    if (ReplyFailed(kModeHalted)) {
        return true;
    }
    Manager().ShowText(std::int32_t(kTextGaveUp));
    LeaveExploration(true);
    SelectRegion(m_region, false);
    return true;
}

} // namespace Lumra
