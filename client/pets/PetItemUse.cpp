// Using items on the selected dragon: the strip of usable items on the detail
// panel's third tab, the two requests (own dragon, a friend's dragon of the
// running stage), their replies and the floating effect texts.

#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/RefusalTexts.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr std::uint32_t kItemAttributeForPets = 0x80;
constexpr std::uint32_t kKnockedOut = 16;
constexpr std::uint32_t kLanguageEnglish = 2;

constexpr std::uint32_t kTextCure = 1293;
constexpr std::uint32_t kTextCured = 1535;
constexpr std::uint32_t kTextHp = 1565;
constexpr std::uint32_t kTextMp = 1566;
constexpr std::uint32_t kTextMating = 1567;
constexpr std::uint32_t kTextNoEffect = 284;
constexpr std::uint32_t kTextNoneHeld = 285;
constexpr RefusalText kUseItemRefusals[] = {{eBRPE_NOTHING_TO_DO, 16}};

constexpr std::int32_t kItemLabelFontSize = 13;
constexpr std::int32_t kItemLabelGap = 0;
constexpr std::uint32_t kItemLabelHeight = 36;
// A long Japanese effect needs a point below the usual floor to stay within
// its pitch.
constexpr std::int32_t kItemLabelMinSize = 8;

// The strip draws each icon at 84% of its picture (the rest is cut off).
std::int32_t ShownIconSide(std::uint32_t side)
{
    return std::int32_t(std::lround(double(side) * 0.84));
}

std::int32_t ItemPitch(const cButton& icon)
{
    return std::int32_t(icon.GetWidth()) + 15;
}

constexpr char16_t kItemSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kPotionSound1[] = u"ResourceFiles/Sounds/potion01.wav";
constexpr char16_t kPotionSound2[] = u"ResourceFiles/Sounds/potion02.wav";

cGameManager& Game()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

cPlayer& ClientPlayer()
{
    return cGameStateManager::Get()->Player();
}

const char16_t* Text(std::uint32_t id)
{
    const char16_t* text = Game().GetString(id);
    return text != nullptr ? text : u"";
}

template <typename... Values> std::u16string Fill(std::uint32_t id, const Values&... values)
{
    cTextStream stream;
    FormatText(stream, Text(id), values...);
    return stream.str();
}

void ShowBox(cUIBoxWithFP& box, bool show)
{
    box.SetVisible(show);
    box.SetEnable(show);
}

// Inventory and gold of an item-use reply into the player model.
void ApplyInventory(const std::vector<InvenSlot>& inventory, std::int32_t gold)
{
    cPlayer& player = ClientPlayer();
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = inventory;
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

} // namespace

void ReadUseItemReply(cStdPacket& packet, std::int32_t& errorCode)
{
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    ClientPlayer().ApplyItemUseResult(packet, code);
    errorCode = std::int32_t(code);
}

bool cPetSelectView::ClearItemButtons()
{
    for (UsableItemEntry& entry : itemEntries) {
        if (entry.icon != nullptr) {
            entry.icon->Release();
        }
        if (entry.label != nullptr) {
            entry.label->Release();
        }
    }
    itemEntries.clear();
    return true;
}

bool cPetSelectView::BuildItemButtons()
{
    if (!ClearItemButtons()) {
        return false;
    }
    std::vector<ItemInfo> items;
    if (!Game().GetItemsWithAttribute80(items)) {
        return false;
    }
    const std::string font = Font(1);
    cSoundFactory* soundFactory =
        application->SoundFactory() != nullptr ? application->SoundFactory() : cGameStateManager::Get()->Sounds();
    const bool english = Game().m_languageId == kLanguageEnglish;
    for (const ItemInfo& item : items) {
        if ((item.attribute & kItemAttributeForPets) == 0) {
            continue;
        }
        UsableItemEntry entry;
        entry.item = item;
        entry.icon = std::make_unique<cButton>();
        cButton& icon = *entry.icon;
        const char16_t* iconFile = Game().GetItemIconFile(item.id);
        if (!icon.Create(renderer, 1, 1) || iconFile == nullptr || !icon.SetImageFile(0, iconFile) ||
            !icon.LoadFont(font, 11)) {
            return false;
        }
        icon.SizeToImage();
        icon.SetTextStyle(kTextOutline);
        icon.SetOutlineColor(0xFF000000u);
        icon.SetDrawSize(std::uint32_t(ShownIconSide(icon.GetWidth())), std::uint32_t(ShownIconSide(icon.GetHeight())));
        ShowBox(icon, false);
        if (soundFactory != nullptr) {
            icon.SetSound(kControlPressed, kItemSound, soundFactory);
        }
        entry.label = std::make_unique<cStaticText>();
        cStaticText& label = *entry.label;
        // One pitch wide: an effect steps down rather than run into its
        // neighbour's.
        if (!label.Create(renderer, std::uint32_t(ItemPitch(icon) - kItemLabelGap), kItemLabelHeight) ||
            !label.LoadFont(font, kItemLabelFontSize)) {
            return false;
        }
        label.SetTextStyle(kTextShadow);
        label.SetOutlineColor(0xFF000000u);
        label.SetTextOnly(true);
        label.SetWordWrap(false);
        if (english && (item.health != 0 || item.mating_count_up > 0)) {
            label.SetCharScale(52, 64);
        }
        ShowBox(label, false);
        itemEntries.push_back(std::move(entry));
    }
    if (!UpdateItemButtons()) {
        return false;
    }
    return SetPosition(position[0], position[1]);
}

bool cPetSelectView::UpdateItemButtons()
{
    cPlayer& player = ClientPlayer();
    for (UsableItemEntry& entry : itemEntries) {
        if (entry.icon == nullptr) {
            continue;
        }
        std::uint32_t total = 0;
        if (!player.GetItemTotalCnt(entry.item.id, total)) {
            return false;
        }
        cButton& icon = *entry.icon;
        const std::u16string count = u"x" + FormatThousands(static_cast<long long>(total));
        // The icon shows only its drawn part: keep the count inside it.
        const std::int32_t shownWidth = ShownIconSide(icon.GetWidth());
        const std::int32_t shownHeight = ShownIconSide(icon.GetHeight());
        icon.DrawTextW(std::max(0, shownWidth - icon.MeasureText(count) - 3),
                       std::max(0, shownHeight - icon.GetLineHeight() - 2), count, 0xFFFFFFFFu, true, true);

        const ItemInfo& item = entry.item;
        std::u16string text;
        std::uint32_t colour = 0xFF000000u;
        if (item.mating_count_up > 0) {
            text = Fill(kTextMating, std::int32_t(item.mating_count_up));
            colour = 0xFF9DB74Fu;
        } else if (item.health != 0 || item.mating_count_up < 0) {
            text = Text(kTextCure);
            colour = 0xFFC486ACu;
        } else {
            if (item.hp_up > 0) {
                text = Fill(kTextHp, item.hp_up);
                colour = 0xFFDB3535u;
            }
            if (item.mp_up > 0) {
                text += (text.empty() ? u"" : u"\n") + Fill(kTextMp, item.mp_up);
                colour = 0xFF4A95C6u;
            }
        }
        cStaticText& label = *entry.label;
        if (text.empty()) {
            label.EraseText();
            continue;
        }
        // Labels sit one icon pitch apart: a long effect steps down so that
        // neighbours do not run into each other.
        // The shadow takes a pixel or two beyond the measured text.
        FitTextToPlate(label, text, kItemLabelFontSize, std::int32_t(label.GetWidth()) - 4,
                       std::int32_t(label.GetHeight()) - 4, kItemLabelMinSize, 2);
        std::int32_t breaks = 0;
        const std::int32_t textWidth = label.MeasureText(text, &breaks);
        label.DrawTextW(std::max(0, (std::int32_t(label.GetWidth()) - textWidth) / 2),
                        std::max(0, (std::int32_t(label.GetHeight()) - (breaks + 1) * label.GetLineHeight()) / 2), text,
                        colour, true, true);
    }
    return true;
}

void cPetSelectView::PlaceItemButtons()
{
    // Four icons a row over the tab window's text area; the third row starts
    // one pitch further right.
    const std::int32_t left = windowBack.GetX() + 14;
    const std::int32_t top = windowBack.GetY();
    for (std::size_t i = 0; i < itemEntries.size(); ++i) {
        UsableItemEntry& entry = itemEntries[i];
        if (entry.icon == nullptr) {
            continue;
        }
        cButton& icon = *entry.icon;
        const auto height = std::int32_t(icon.GetHeight());
        const auto row = std::int32_t(i / 4);
        const std::int32_t column = std::int32_t(i % 4) + (row == 2 ? 1 : 0);
        const std::int32_t x = left + column * ItemPitch(icon);
        const std::int32_t y = top + row * (height + 14);
        icon.SetPosition(x, y);
        if (entry.label != nullptr) {
            entry.label->SetPosition(x + ShownIconSide(icon.GetWidth()) / 2 - std::int32_t(entry.label->GetWidth()) / 2,
                                     y + height - 2 - std::int32_t(kItemLabelHeight) / 2);
        }
    }
}

bool cPetSelectView::PickItem(const UsableItemEntry& entry)
{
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
    if (!Game().GetPetInfo(target.type, pet) || !Game().GetItemInfo(entry.item.id, item, false) ||
        !item.IsEffective(target.status, target.mating_count, std::int16_t(pet.mating_count), health)) {
        ShowMessageBox(Text(kTextNoEffect), 0, 0xFFFFFFFFu);
        return true;
    }
    itemId = item.id;
    if (!player.FindItemPosition(itemId, itemSlot, itemSlotIndex)) {
        ShowMessageBox(Text(kTextNoneHeld), 0, 0xFFFFFFFFu);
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
    cStdPacket packet(Msg::UsingItemForFriendReq::kId);
    return request.Write(packet) && SendRequest(packet);
}

void cPetSelectView::OnUseItemForFriend(cStdPacket& packet)
{
    std::uint8_t success = 0;
    packet.ReadU8(success);
    if (success == 0) {
        std::uint32_t code = eBRPE_PROCESS_ERROR;
        packet.ReadU32(code);
        replyError = std::int32_t(code);
        waitingReply = 0;
        return;
    }
    Msg::UsingItemForFriendAns answer;
    if (!answer.Read(packet)) {
        replyError = eBRPE_PROCESS_ERROR;
        waitingReply = 0;
        return;
    }
    ApplyInventory(answer.inventory, answer.gold);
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
    replyError = 0;
    waitingReply = 0;
}

void cPetSelectView::OnUseItem()
{
    ItemInfo item;
    if (!Game().GetItemInfo(itemId, item, false)) {
        item = ItemInfo{};
    }
    cSoundFactory* soundFactory = application != nullptr && application->SoundFactory() != nullptr
                                      ? application->SoundFactory()
                                      : cGameStateManager::Get()->Sounds();
    std::uint32_t delay = 0;
    const auto add = [&](const std::u16string& text, std::uint32_t colour, const char16_t* sound) {
        modelAnimation.AddAnimation(text, colour, delay, 1000, false, soundFactory != nullptr ? sound : nullptr,
                                    soundFactory);
        delay += 600;
    };
    if (item.health != 0) {
        std::u16string names;
        Game().GetHealthNames(item.health, names);
        add(Fill(kTextCured, names), 0xFF60FF8Bu, kPotionSound1);
    }
    if (item.hp_up > 0) {
        add(Fill(kTextHp, item.hp_up), 0xFFFF6464u, kPotionSound1);
    }
    if (item.mp_up > 0) {
        add(Fill(kTextMp, item.mp_up), 0xFF2897FFu, kPotionSound1);
    }
    if (item.mating_count_up > 0) {
        add(Fill(kTextMating, std::int32_t(item.mating_count_up)), 0xFF60FF8Bu, kPotionSound2);
    }
}

bool cPetSelectView::FinishUseItem()
{
    if (waitingReply != 0) {
        return true;
    }
    RestoreHandler();
    if (replyError == 0) {
        UpdateItemButtons();
        if (petModel != nullptr) {
            ShowPetDetail(detailTab);
        }
        UpdateHpMpBars();
    } else if (const std::uint32_t text = RefusalTextOf(replyError, kUseItemRefusals); text != 0) {
        ShowMessageBox(Text(text), 0, 0xFFFFFFFFu);
    }
    return SetMode(kPetViewModeBrowse, false);
}

} // namespace Lumra
