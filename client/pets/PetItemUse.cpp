// Using items on the selected dragon: the item strip of the detail panel's
// third tab, the two requests (own dragon, a friend's dragon of the
// running stage), their replies and the floating effect texts.

#include "client/core/ReadReply.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/RefusalTexts.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetSelectView.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ItemUseMessages.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Carries an item from the strip to the picked dragon, an own one or a friend's. PickItem checks
// the item against the dragon, notes where it lies in itemSlot and itemSlotIndex, and moves the
// view into one of two sending modes; the request methods then send that position. A friend's
// reply is applied here to the player model and the record, and queues the floating texts.
// FinishUseItem, once the reply is in, refreshes the view and goes back to browsing.
constexpr std::uint32_t kKnockedOut = 16;

constexpr std::uint32_t kTextCured = 1535;
constexpr std::uint32_t kTextNoEffect = 284;
constexpr std::uint32_t kTextNoneHeld = 285;
// The 16 here is a text id, looked up through TextOf in FinishUseItem; it has nothing to do with
// kKnockedOut, which is a health value handed to IsEffective.
constexpr RefusalText kUseItemRefusals[] = {{eBRPE_NOTHING_TO_DO, 16}};

constexpr char16_t kPotionSound1[] = u"ResourceFiles/Sounds/potion01.wav";
constexpr char16_t kPotionSound2[] = u"ResourceFiles/Sounds/potion02.wav";

// Inventory and gold of an item-use reply into the player model.
void ApplyInventory(const std::vector<InvenSlot>& inventory, std::int32_t gold)
{
    cPlayer& player = ClientPlayer();
    // The whole record is read, changed in two fields and handed back, so the player's other
    // values stay as they were.
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = inventory;
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

} // namespace

void ReadUseItemReply(cStdPacket& packet, std::int32_t& errorCode)
{
    // Starts as an error, so a reply that never sets the code counts as failed.
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    ClientPlayer().ApplyItemUseResult(packet, code);
    errorCode = std::int32_t(code);
}

bool cPetSelectView::ClearItemButtons()
{
    itemStrip.Clear();
    return true;
}

bool cPetSelectView::BuildItemButtons()
{
    cSoundFactory* soundFactory =
        application->SoundFactory() != nullptr ? application->SoundFactory() : Manager().Sounds();
    if (!itemStrip.Build(renderer, Font(1), soundFactory) || !UpdateItemButtons()) {
        return false;
    }
    return SetPosition(position[0], position[1]);
}

bool cPetSelectView::UpdateItemButtons()
{
    return itemStrip.Refresh(ClientPlayer());
}

void cPetSelectView::PlaceItemButtons()
{
    // Over the tab window's text area, far enough in that the first
    // column's effects, a pitch wide under their icons, start on the sheet
    // rather than on the frame's wood.
    itemStrip.Place(detail.TabWindow().GetX() + 36, detail.TabWindow().GetY());
}

bool cPetSelectView::PickItem(const UsableItemEntry& entry)
{
    // Returns false only when the dragon itself cannot be found. An item that would do nothing, or
    // that is not held, is answered with a message and counts as handled, with the mode unchanged.
    cPlayer& player = ClientPlayer();
    DragonInfo target;
    std::uint32_t health = 0;
    if (ownSelected != 0) {
        if (!player.GetDragonInfo(selectedPetId, target)) {
            return false;
        }
        health = target.health;
    } else {
        const DragonInfo* record = FindRecord(selectedPetId);
        if (record == nullptr) {
            return false;
        }
        target = *record;
        // The stage keeps only a friend dragon's values: no hit points left
        // is the one condition it can have.
        health = target.status.current_hp <= 0 ? kKnockedOut : 0;
    }
    PetInfo pet;
    ItemInfo item;
    // Pet and item data must both be found before IsEffective can judge; a failed lookup ends with
    // the same text as an item without effect. A friend's dragon with current_hp 0 arrives here
    // with health 16, one with 1 hit point with health 0.
    if (!Game().GetPetInfo(target.type, pet) || !Game().GetItemInfo(entry.item.id, item, false) ||
        !item.IsEffective(target.status, target.mating_count, std::int16_t(pet.mating_count), health)) {
        ShowMessageBox(TextOf(kTextNoEffect), 0, 0xFFFFFFFFu);
        return true;
    }
    itemId = item.id;
    // Fills itemSlot and itemSlotIndex, which both requests send in place of the item id, so this
    // has to succeed before a request can name the right item.
    if (!player.FindItemPosition(itemId, itemSlot, itemSlotIndex)) {
        ShowMessageBox(TextOf(kTextNoneHeld), 0, 0xFFFFFFFFu);
        return true;
    }
    SetMode(ownSelected != 0 ? kPetViewModeUseItemOut : kPetViewModeFriendItemOut, true);
    return true;
}

bool cPetSelectView::RequestUseItem()
{
    Msg::UsingItemReq request;
    request.slot_idx = itemSlot;
    request.inven_idx = itemSlotIndex;
    request.target_kind = 0;
    request.target_id = selectedPetId;
    cStdPacket packet(Msg::UsingItemReq::kId);
    // A send that fails leaves the view browsing: nothing is waited for.
    return request.Write(packet) && SendRequest(packet);
}

bool cPetSelectView::RequestUseItemForFriend()
{
    if (ownSelected != 0 || petRecords.empty()) {
        return false;
    }
    Msg::UsingItemForFriendReq request;
    request.slot_idx = itemSlot;
    request.inven_idx = itemSlotIndex;
    request.region_id = regionId;
    request.stage_id = stageId;
    request.friend_dragon_id = selectedPetId;
    return SendRequest(request);
}

void cPetSelectView::OnUseItemForFriend(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    // The answer is read in full before any of it is applied, so an unreadable one changes neither
    // the player nor a record.
    Msg::UsingItemForFriendAns answer;
    if (!answer.Read(packet)) {
        EndReply(eBRPE_PROCESS_ERROR);
        return;
    }
    ApplyInventory(answer.inventory, answer.gold);
    // With status_flag 0 the records keep their values. Otherwise the first record with the id
    // takes the new ones; an id that no record has changes nothing.
    if (answer.status_flag != 0) {
        for (DragonInfo& record : petRecords) {
            if (record.id == answer.friend_dragon_id) {
                record.status.current_hp = answer.current_hp;
                record.status.max_hp = answer.max_hp;
                record.status.current_mp = answer.current_mp;
                record.status.max_mp = answer.max_mp;
                break;
            }
        }
    }
    OnUseItem();
    EndReply(0);
}

void cPetSelectView::OnUseItem()
{
    ItemInfo item;
    if (!Game().GetItemInfo(itemId, item, false)) {
        // After a failed lookup a default item takes its place, so nothing left half filled
        // decides which texts appear.
        item = ItemInfo{};
    }
    cSoundFactory* soundFactory = application != nullptr && application->SoundFactory() != nullptr
                                      ? application->SoundFactory()
                                      : Manager().Sounds();
    std::uint32_t delay = 0;
    // The delay is captured by reference and grows only when a text is queued. An item that cures
    // and restores both hp and mp gets delays of 0, 600 and 1200; one that only raises mp gets 0.
    // Without a sound factory the text still comes, but silently.
    const auto add = [&](const std::u16string& text, std::uint32_t colour, const char16_t* sound) {
        modelAnimation.AddAnimation(text, colour, delay, 1000, false, soundFactory != nullptr ? sound : nullptr,
                                    soundFactory);
        delay += 600;
    };
    if (item.health != 0) {
        std::u16string names;
        Game().GetHealthNames(item.health, names);
        add(FilledText(kTextCured, names), 0xFF60FF8Bu, kPotionSound1);
    }
    if (item.hp_up > 0) {
        add(FilledText(kTextItemHp, item.hp_up), 0xFFFF6464u, kPotionSound1);
    }
    if (item.mp_up > 0) {
        add(FilledText(kTextItemMp, item.mp_up), 0xFF2897FFu, kPotionSound1);
    }
    if (item.mating_count_up > 0) {
        add(FilledText(kTextItemMating, std::int32_t(item.mating_count_up)), 0xFF60FF8Bu, kPotionSound2);
    }
}

bool cPetSelectView::FinishUseItem()
{
    if (!ReplyArrived()) {
        return true;
    }
    if (replyError == 0) {
        UpdateItemButtons();
        if (petModel != nullptr) {
            ShowPetDetail(detailTab);
        }
        UpdateHpMpBars();
    } else if (const std::uint32_t text = RefusalTextOf(replyError, kUseItemRefusals); text != 0) {
        ShowMessageBox(TextOf(text), 0, 0xFFFFFFFFu);
    }
    // Success and refusal alike end in browsing. An error for which no text is found goes back
    // without a message.
    return SetMode(kPetViewModeBrowse, false);
}

} // namespace Lumra
