// Renaming the player's dragons and enlarging the first habitat, through the
// server, and the request frame every request of the pet select view uses.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/CentredCaption.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/RefusalTexts.h"
#include "client/pets/Pet.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "platform/Window.h"
#include "ui/ButtonBar.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

// Ids of the texts that TextOf looks up for the boxes and captions below; each number has to match
// its entry in the game's text table.
enum : std::uint32_t {
    kRenameTextNotEnoughGold = 3,
    kTextBagFull = 4,
    kRenameTextNotEnoughCash = 152,
    kRenameTextEmptyName = 286,
    kTextDuplicateName = 287,
    kTextNameRefused = 288,
    kTextHabitatGrown = 289,
    kTextHabitatAtLargest = 290,
    kTextHabitatLimit = 303,
    kRenameTextNameTooLong = 1531,
    kTextExpansionQuestion = 1562,
    kTextExpansionQuestionOne = 1574,
    kTextGoldPrice = 1563,
    kTextCashPrice = 1564,
    kTextHabitatFull = 1746,
};

// The finishing steps look up the server's code in these tables and show no box when the lookup
// gives 0, so a refusal the player should read about needs a row here.
constexpr RefusalText kRenameRefusals[] = {{eBRPE_NOT_FOUND, kTextNameRefused}};
constexpr RefusalText kExpansionRefusals[] = {
    {eBRPE_NOT_ENOUGH_GOLD, kRenameTextNotEnoughGold},
    {eBRPE_NOT_ENOUGH_CASH, kRenameTextNotEnoughCash},
    {eBRPE_INVENTORY_FULL, kTextBagFull},
    {eBRPE_HABITAT_FULL, kTextHabitatAtLargest},
};

void RenameShowText(std::uint32_t id)
{
    ShowMessageBox(TextOf(id), 0, kWhite);
}

// A price line: the text's first placeholder replaced by the price with
// thousands separators.
std::u16string PriceLine(std::uint32_t textId, std::int32_t price)
{
    // The placeholder is taken to be two characters, the '%' and the one after it: in "Price: %d"
    // the characters at 7 and 8 make way for the number. A text with no '%', or with its first one
    // at the very end, stays as it is.
    std::u16string line = TextOf(textId);
    const std::size_t at = line.find(u'%');
    if (at != std::u16string::npos && at + 1 < line.size()) {
        line.replace(at, 2, FormatThousands(price));
    }
    return line;
}

} // namespace

// ---- The request frame.

bool cPetSelectView::SendRequest(cStdPacket& packet)
{
    // A request while one is held keeps the pair saved by the first.
    if (holdsHandler == 0) {
        // The handler is taken before the packet leaves, so it is already in place when the answer
        // comes.
        replies.Take();
        holdsHandler = 1;
    } else {
        replies.Retake();
    }
    // A failed send gives the handler back at once and does not set waitingReply.
    if (!GetClientSocket()->Send(packet)) {
        RestoreHandler();
        return false;
    }
    waitingReply = 1;
    return true;
}

// holdsHandler lets this be called at any time: the saved pair is put back once for each taking,
// and a second call does nothing.
void cPetSelectView::RestoreHandler()
{
    if (holdsHandler == 0) {
        return;
    }
    // Someone who installed a handler since then keeps it.
    replies.Restore();
    holdsHandler = 0;
}

// A failure is finished here, with its code passed to EndReply, so the caller only has to return.
// On success the caller applies the answer and calls EndReply(0) itself, as OnRename does.
bool cPetSelectView::ReplySucceeded(cStdPacket& packet)
{
    const std::uint32_t code = ReadReplyCode(packet);
    if (code != 0) {
        EndReply(std::int32_t(code));
    }
    return code == 0;
}

// The view arrives as an untyped pointer and the cast is unchecked, so whoever registers this
// handler must pass a cPetSelectView. With null the packet is dropped.
void cPetSelectView::OnPacket(cStdPacket& packet, void* view)
{
    if (view != nullptr) {
        static_cast<cPetSelectView*>(view)->DispatchReply(packet);
    }
}

void cPetSelectView::DispatchReply(cStdPacket& packet)
{
    // Packets with other ids fall through to the default and change nothing, so an unrelated
    // message does not end the wait.
    switch (packet.GetId()) {
    case Msg::UsingItemAns::kId:
        // This answer's code goes straight into replyError and its wait ends in this case.
        // OnUseItem runs only on code 0, while waitingReply is still set.
        ReadUseItemReply(packet, replyError);
        if (replyError == 0) {
            OnUseItem();
        }
        waitingReply = 0;
        break;
    case Msg::UsingItemForFriendAns::kId:
        OnUseItemForFriend(packet);
        break;
    case Msg::RenameOfPetAns::kId:
        OnRename(packet);
        break;
    case Msg::DragonHabitatAdditionAns::kId:
        OnHabitatExpansion(packet);
        break;
    default:
        break;
    }
}

// ---- Locking the screen behind a window of the view.

void cPetSelectView::HideFindWindow()
{
    // Only the window and the dimming go; the screen stays locked. A caller that is done unlocks
    // it with LockForPopup(false), while a rename on its way keeps the lock until FinishRename.
    nameEntry.Close();
    Show(dimBox, false);
}

// The lock is a state, not a count: one unlock frees everything however often it was locked. Each
// way out of a popup therefore has to reach LockForPopup(false), or the list, the bar and the
// quick menu stay disabled.
void cPetSelectView::LockForPopup(bool lock)
{
    const bool enabled = !lock;
    pageList.SetEnable(enabled);
    if (enabled) {
        // Re-enabling the list enables every item: show the current page again.
        ShowCurrentPage();
        UpdateDeckEnables();
    }
    detail.EnableNameButton(enabled);
    sorting.Enable(enabled);
    geneInfo.EnableButton(enabled);
    cGameStateManager* manager = &Manager();
    if (cButtonBar* bar = manager->ButtonBar()) {
        bar->EnableGroup(bar->GetCurrentGroup(), enabled);
        // The window leaves the bar no answers: it dims with the screen.
        bar->SetUnderDims(lock);
    }
    if (cQuickDialog* menu = manager->QuickDialog()) {
        menu->SetEnable(enabled);
    }
    tabsLocked = lock ? 1 : 0;
}

// ---- Renaming.

bool cPetSelectView::EnterRename()
{
    // Refused before anything is opened or locked, so the caller has nothing to undo.
    if (petModel == nullptr) {
        return false;
    }
    nameEntry.Open();
    cGameStateManager* manager = &Manager();
    const cAPI* window = manager->Window();
    nameEntry.Edit().SetInput(manager->Keyboard(), window != nullptr ? window->InputState() : nullptr);
    // The field starts with the dragon's current name. If the player's records do not hold the
    // dragon it stays empty, and UpdateRename turns an empty name away.
    if (nameEntry.Edit().ClearText()) {
        DragonInfo dragon;
        if (ClientPlayer().GetDragonInfo(petModel->GetPetKey(), dragon)) {
            nameEntry.Edit().InsertText(dragon.name);
        }
    }
    nameEntry.Edit().Select(true);
    Show(dimBox, true);
    LockForPopup(true);
    return true;
}

bool cPetSelectView::UpdateRename(const UIInputEvent*, int)
{
    // Enter answers yes, as in every name field.
    if (nameEntry.YesClicked() || Manager().IsEnterPressed()) {
        // Each check below that fails returns true with the window still open, so the player can
        // correct the name and try again.
        const std::u16string name = nameEntry.Edit().GetText();
        if (name.empty()) {
            RenameShowText(kRenameTextEmptyName);
            return true;
        }
        // The length counts UTF-16 units, so a character outside the basic plane counts as two.
        if (name.size() > kPetNameMax) {
            std::u16string message;
            FormatText(message, TextOf(kRenameTextNameTooLong), std::int32_t(kPetNameMax), 0, 0);
            ShowMessageBox(message, 0, kWhite);
            return true;
        }
        // The dragon's own current name counts too; only yes goes on.
        if (ClientPlayer().HasDragonName(name.c_str()) && ShowMessageBox(TextOf(kTextDuplicateName), 1, kWhite) != 0) {
            return true;
        }
        HideFindWindow();
        if (!SetMode(kPetViewModeRenameOut, true)) {
            // Nothing went out: the window is closed, so give the screen back.
            LockForPopup(false);
            return SetMode(kPetViewModeBrowse, false);
        }
        return true;
    }
    if (nameEntry.NoClicked()) {
        HideFindWindow();
        LockForPopup(false);
        return SetMode(kPetViewModeBrowse, false);
    }
    return true;
}

bool cPetSelectView::RequestRename()
{
    if (ownSelected == 0) {
        return false;
    }
    // UpdateRename has already turned longer names away. Should one get here, the cut text is also
    // written back to the field, because OnRename takes the new name from there and must store the
    // one that was sent.
    std::u16string name = nameEntry.Edit().GetText();
    if (name.size() > kPetNameMax) {
        name.resize(kPetNameMax);
        nameEntry.Edit().ClearText();
        nameEntry.Edit().InsertText(name);
    }
    Msg::RenameOfPetReq request;
    request.dragon_id = selectedPetId;
    request.name = name;
    return SendRequest(request);
}

void cPetSelectView::OnRename(cStdPacket& packet)
{
    if (!ReplySucceeded(packet)) {
        return;
    }
    cPlayer& player = ClientPlayer();
    // The name comes from the field, not from the answer, so the field must keep its text after
    // the window closes and until this reply is handled.
    const std::u16string name = nameEntry.Edit().GetText();
    player.SetDragonName(selectedPetId, name.c_str());
    DragonInfo dragon;
    // Without the dragon's record only the name can be redrawn; the lines that depend on its type
    // and genome are left out.
    const bool known = player.GetDragonInfo(selectedPetId, dragon);
    for (cPetButton* button : petButtons) {
        if (button->GetPetId() != selectedPetId) {
            continue;
        }
        // A party card has just its name rewritten; the steps below are for the other kinds of
        // list.
        if (kind == kPetViewParty) {
            SetNameLabel(*button, name, kWhite, true);
            continue;
        }
        // The card's captions are written anew before its picture follows them.
        button->HoldPicture(true);
        button->Label().SetFontSize(14);
        SetNameLabel(*button, name, kWhite, true);
        // A card carries either the deck mark with the gene lines or the cost, depending on
        // showDeckMarks. A type without game data shows a cost of 0.
        if (known && options.showDeckMarks) {
            SetDeckMarkLabel(*button, selectedPetId, false);
            SetGeneLines(*button, dragon.type, dragon.genome);
        } else if (known) {
            PetInfo info;
            SetCostLabel(*button, Game().GetPetInfo(dragon.type, info) ? std::int32_t(info.cost) : 0, false);
        }
        button->HoldPicture(false);
    }
    ShowPetDetail(detailTab);
    EndReply(0);
}

bool cPetSelectView::FinishRename()
{
    // Until the reply is in, this returns true and changes nothing, so it can be called again and
    // again while waiting.
    if (!ReplyArrived()) {
        return true;
    }
    // This ends the lock set in EnterRename, for a success and a refusal alike.
    LockForPopup(false);
    if (const std::uint32_t text = RefusalTextOf(replyError, kRenameRefusals); text != 0) {
        RenameShowText(text);
    }
    return SetMode(kPetViewModeBrowse, false);
}

// ---- Habitat expansion.

bool cPetSelectView::ConfirmHabitatExpansion()
{
    // Only the first habitat is enlarged. False means there is none or its game data was not
    // found; a limit reached, a no or too little money counts as handled and returns true.
    cPlayer& player = ClientPlayer();
    const std::vector<DragonHabitat> habitats = player.GetDragonHabitatList();
    if (habitats.empty()) {
        return false;
    }
    const DragonHabitat& habitat = habitats.front();
    HabitatInfo info;
    if (!Game().GetDragonHabitat(habitat.habitat_id, info)) {
        return false;
    }
    // The sum is made in 64 bits so that it cannot wrap. With a largest size of 30 and a step of
    // 4, a habitat of 26 may still grow to exactly 30, while one of 28 would reach 32 and gets the
    // limit text.
    if (std::uint64_t(info.max_size) < std::uint64_t(habitat.slot_size) + info.addition_space_unit) {
        RenameShowText(kTextHabitatLimit);
        return true;
    }
    std::u16string question;
    FormatText(question, TextOf(info.addition_space_unit == 1 ? kTextExpansionQuestionOne : kTextExpansionQuestion),
               info.addition_space_unit, 0);
    // A price of 0 gets no line; a step that costs both lists gold above cash.
    if (info.addition_gold > 0) {
        question += u'\n';
        question += PriceLine(kTextGoldPrice, info.addition_gold);
    }
    if (info.addition_cash > 0) {
        question += u'\n';
        question += PriceLine(kTextCashPrice, info.addition_cash);
    }
    // Only yes buys: no answer at all must not spend anything.
    if (ShowMessageBox(question, 1, kWhite) != 0) {
        return true;
    }
    // Gold is compared first, so a player short of both reads about gold alone. Holding exactly
    // the price is enough.
    if (player.GetPlayerInfo().gold < info.addition_gold) {
        RenameShowText(kRenameTextNotEnoughGold);
    } else if (player.GetUserInfo().cash < info.addition_cash) {
        RenameShowText(kRenameTextNotEnoughCash);
    } else {
        SetMode(kPetViewModeExpandOut, true);
    }
    return true;
}

bool cPetSelectView::RequestHabitatExpansion()
{
    const std::vector<DragonHabitat>& habitats = ClientPlayer().GetDragonHabitatList();
    if (habitats.empty()) {
        return false;
    }
    Msg::DragonHabitatAdditionReq request;
    // `id` names the player's own habitat, which the server and the dragons refer to; `habitat_id`
    // is the key of its game data, used in ConfirmHabitatExpansion. They must not be swapped.
    request.habitat_id = habitats.front().id;
    return SendRequest(request);
}

void cPetSelectView::OnHabitatExpansion(cStdPacket& packet)
{
    Msg::DragonHabitatAdditionAns answer;
    if (const std::uint32_t code = ReadReply(packet, answer); code != 0) {
        EndReply(std::int32_t(code));
        return;
    }
    cPlayer& player = ClientPlayer();
    // The answer holds new totals, not differences. Each record is copied, changed in one field
    // and stored back, so its other fields keep their values.
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = answer.gold;
    player.ApplyPlayerInfo(info);
    UserInfo user = player.GetUserInfo();
    user.cash = answer.cash;
    player.SetUserInfo(user);
    player.UpdateDragonHabitat(answer.habitat);
    EndReply(0);
}

bool cPetSelectView::FinishHabitatExpansion()
{
    if (!ReplyArrived()) {
        return true;
    }
    // OnHabitatExpansion has stored the larger habitat but drawn nothing, so the space text is
    // renewed here. No unlock is needed, as the confirmation never calls LockForPopup.
    if (replyError == 0) {
        RenameShowText(kTextHabitatGrown);
        UpdateHabitatSpaceText();
    } else if (const std::uint32_t text = RefusalTextOf(replyError, kExpansionRefusals); text != 0) {
        RenameShowText(text);
    }
    return SetMode(kPetViewModeBrowse, false);
}

bool cPetSelectView::UpdateHabitatSpaceText()
{
    if (!spaceButton.IsCreated()) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    const std::vector<DragonHabitat>& habitats = player.GetDragonHabitatList();
    if (habitats.empty()) {
        return true;
    }
    // Only dragons living in the first habitat count. If one dragon's habitat is unknown, the old
    // text stays rather than giving way to a count that may be too low.
    std::uint32_t count = 0;
    for (const auto& dragon : player.GetDragons()) {
        std::uint32_t habitat = 0;
        if (!player.GetUserDragonHabitatID(dragon->id, habitat)) {
            return true;
        }
        count += habitat == habitats.front().id ? 1 : 0;
    }
    const std::u16string text = FromUtf8(std::to_string(count) + "/" + std::to_string(habitats.front().slot_size));
    // The text ends 8 pixels before the right edge: on a button 120 wide, a text of 40 starts at x
    // = 72.
    const std::int32_t x = std::int32_t(spaceButton.GetWidth()) - spaceButton.MeasureText(text) - 8;
    const std::int32_t y = (std::int32_t(spaceButton.GetHeight()) - spaceButton.GetLineHeight()) / 2;
    if (!spaceButton.DrawTextW(x, y, text, kWhite, true, true)) {
        return false;
    }
    // The note follows the same count, and a habitat holding more than its slots also counts as
    // full.
    return UpdateFullHabitatNote(count >= habitats.front().slot_size);
}

bool cPetSelectView::UpdateFullHabitatNote(bool full)
{
    // A count alone leaves a new keeper at a loss: it says what to do.
    if (!options.fullHabitatNote || !titleText.IsCreated()) {
        return true;
    }
    fullNoteShown = full;
    // Once there is room again the caption is erased, so the note does not outlast the full
    // habitat.
    if (!full) {
        return titleText.EraseText();
    }
    // Outlined: the bar's mid brown holds neither a pale nor a dark ink alone.
    titleText.SetTextStyle(kTextOutline);
    return DrawCentredCaption(titleText, TextOf(kTextHabitatFull), kWhite);
}

} // namespace Lumra
