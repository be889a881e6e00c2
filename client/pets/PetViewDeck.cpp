// The deck slots of the pet select view: one page per deck, one button per
// position, a leader in each deck that holds dragons, the page's cost
// against the assistant's maximum and a title naming the deck.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Lumra {

namespace {

constexpr std::uint32_t kCostColour = 0xFFCCD7F5u;
constexpr std::uint32_t kTextDeckTitle = 1557;
constexpr std::uint32_t kTextSelectedDeck = 1558;

// Each offset is half the spare room, so an 80 wide text in a 200 wide box starts at x = 60. A
// text wider than the box gets a negative offset and overhangs both sides equally.
void DrawCentred(cStaticText& box, const std::u16string& text, std::uint32_t colour)
{
    const std::int32_t x = (std::int32_t(box.GetWidth()) - box.MeasureText(text)) / 2;
    const std::int32_t y = (std::int32_t(box.GetHeight()) - box.GetLineHeight()) / 2;
    box.DrawTextW(x, y, text, colour, true, true);
}

} // namespace

std::int32_t cPetSelectView::GetDeckCount() const
{
    return std::int32_t(Game().Decks().size());
}

// The first deck's size stands for every deck. The methods here find a position in the flat
// petButtons list as deck * slots + position, which holds only while all decks have the same size.
// Without decks the result is 0, so a caller that divides by it has to check first.
std::int32_t cPetSelectView::GetSlotsPerDeck() const
{
    const auto& decks = Game().Decks();
    return decks.empty() ? 0 : std::int32_t(decks.front().size);
}

bool cPetSelectView::BuildDeckButtons()
{
    ClearPetButtons();
    const LogicalSize& screen = LogicalScreenSize();
    const std::int32_t decks = GetDeckCount();
    const std::int32_t slots = GetSlotsPerDeck();
    if (options.fillFromPlayer && decks > 0) {
        cPlayer& player = ClientPlayer();
        for (std::int32_t d = 0; d < decks; ++d) {
            std::vector<DeckSlot> entries;
            // A missing or empty deck fails the whole build instead of being skipped. Skipping it
            // would shift all later buttons: with 5 slots, deck 2 would start at index 5 rather
            // than 10 if deck 1 were left out.
            if (!player.GetUserDeckInfo(std::int16_t(d), entries) || entries.empty()) {
                return false;
            }
            for (const DeckSlot& entry : entries) {
                cPetButton* button = NewListButton(20);
                if (button == nullptr) {
                    return false;
                }
                const auto index = std::int32_t(petButtons.size()) - 1;
                // Both flags are set before SetButtonImages, which is called again in this file
                // whenever either of them changes.
                button->SetEmpty(entry.is_empty != 0);
                if (button->IsEmpty()) {
                    button->Clear();
                }
                button->SetLeader(entry.leader != 0);
                if (!SetButtonImages(*button)) {
                    return false;
                }
                button->SetThumbnailSize(std::int32_t(button->GetWidth()) - thumbInsetX,
                                         std::int32_t(button->GetHeight()) - thumbInsetY);
                // An empty place still keeps its button, so the index arithmetic stays true. Only
                // the name and the dragon are left out.
                if (button->IsEmpty()) {
                    continue;
                }
                DragonInfo dragon;
                // A dragon without info gets an empty name and the build goes on, whereas a
                // failure to set its id or picture ends the build.
                std::u16string name = player.GetDragonInfo(entry.pet_id, dragon) ? std::u16string(dragon.name) : u"";
                SetNameLabel(*button, name, kWhite, true);
                if (!SetButtonPetId(index, entry.pet_id) ||
                    !SetPetOnButton(index, entry.pet_id, nullptr, 0, 0, nullptr, nullptr, nullptr)) {
                    return false;
                }
            }
        }
    }
    if (!petButtons.empty()) {
        // At least one column, even when the slot count is 0.
        const std::int32_t columns = std::max(slots, 1);
        const auto buttonWidth = std::int32_t(petButtons.front()->GetWidth());
        pageList.SetColumnCount(columns);
        pageList.SetRowCount(1);
        // The x of 8 is the left margin. The gap calculation below takes the same 8 off both
        // sides, so the two have to change together.
        pageList.SetItemOrigin(8, 32);
        pageList.SetRowGap(6);
        // One column has no gap to spread.
        const std::int32_t spread = std::int32_t(screen.width) - 2 * 8 - columns * buttonWidth;
        // On an 800 wide screen, 5 buttons of 120 leave 800 - 16 - 600 = 184, shared by 4 gaps of
        // 46. The division drops any remainder, which stays as a few extra pixels at the right.
        pageList.SetColumnGap(columns > 1 ? spread / (columns - 1) : 0);
        pageList.UpdateLayout();
    }
    spaceButton.SetVisible(false);
    spaceButton.SetEnable(false);
    deckPanel.Show(true);
    titleText.SetVisible(true);
    UpdateHabitatSpaceText();
    UpdateHpMpBars();
    UpdateDeckEnables();
    const auto selected = std::int32_t(ClientPlayer().GetPlayerInfo().sel_deck_id);
    // One row with a column per slot makes each page one deck, so the player's chosen deck id
    // serves as the page number. A stored 4 with 3 pages becomes 2, and with no pages the upper
    // limit of -1 is lifted to 0.
    pageList.PageBox().SetCurrentPage(std::max(0, std::min(selected, pageList.GetPageCount() - 1)));
    pageList.PageBox().UpdateLabel();
    pageList.ArrangeItems();
    ShowCurrentPage();
    return UpdateDeckPageTitle();
}

// With 5 slots, button 7 belongs to deck 1. On failure the deck argument is left untouched.
bool cPetSelectView::GetDeckOfButton(std::int32_t index, std::int32_t& deck) const
{
    const std::int32_t slots = GetSlotsPerDeck();
    if (index < 0 || std::size_t(index) >= petButtons.size() || slots <= 0) {
        return false;
    }
    deck = index / slots;
    return true;
}

bool cPetSelectView::EmptySlot(std::int32_t index)
{
    if (index < 0 || std::size_t(index) >= petButtons.size()) {
        return false;
    }
    cPetButton& button = *petButtons[std::size_t(index)];
    const std::int32_t slots = GetSlotsPerDeck();
    if ((kind == kPetViewDeck || kind == kPetViewParty) && button.IsLeader() && slots > 0) {
        // The leadership passes to the first other dragon of the deck.
        const std::int32_t deck = index / slots;
        // This runs while the slot still holds its dragon, so the slot has to be skipped by index.
        // With 5 slots and the leader at 7, the candidates are 5, 6, 8 and 9. If the handover
        // fails, the method returns before the slot is emptied.
        for (std::int32_t p = 0; p < slots; ++p) {
            const std::size_t other = std::size_t(deck * slots + p);
            if (std::int32_t(other) == index || other >= petButtons.size() || petButtons[other]->IsEmpty()) {
                continue;
            }
            if (!SetLeader(deck, p)) {
                return false;
            }
            break;
        }
    }
    button.SetEmpty(true);
    button.Clear();
    SetButtonImages(button);
    UpdateDeckEnables();
    return true;
}

bool cPetSelectView::SetLeader(std::int32_t deck, std::int32_t slot)
{
    if (kind != kPetViewDeck) {
        return true;
    }
    const std::int32_t slots = GetSlotsPerDeck();
    if (deck < 0 || slot < 0 || slot >= slots) {
        return false;
    }
    // A refused position leaves the deck's leader as it was.
    const std::size_t i = std::size_t(deck * slots + slot);
    // The target is checked before any flag is cleared. With nothing in the page list the check is
    // passed over, and the method returns after the clearing loop because i has not been proved to
    // be a valid index.
    const bool listed = !pageList.Items().empty();
    if (listed && (i >= petButtons.size() || petButtons[i]->IsEmpty())) {
        return false;
    }
    // Clearing the whole deck first, the target included, keeps it to one leader at most.
    for (std::int32_t p = 0; p < slots; ++p) {
        const std::size_t other = std::size_t(deck * slots + p);
        if (other < petButtons.size() && petButtons[other]->IsLeader()) {
            petButtons[other]->SetLeader(false);
            SetButtonImages(*petButtons[other]);
        }
    }
    if (!listed) {
        return true;
    }
    petButtons[i]->SetLeader(true);
    return SetButtonImages(*petButtons[i]);
}

// Gives each deck without a leader its first dragon as leader. Decks without dragons are passed
// over.
bool cPetSelectView::EnsureLeaders()
{
    if (kind != kPetViewDeck) {
        return true;
    }
    const std::int32_t slots = GetSlotsPerDeck();
    const std::int32_t decks = GetDeckCount();
    bool ok = true;
    for (std::int32_t d = 0; d < decks && slots > 0; ++d) {
        std::int32_t first = -1;
        bool led = false;
        for (std::int32_t p = 0; p < slots; ++p) {
            const std::size_t i = std::size_t(d * slots + p);
            if (i >= petButtons.size()) {
                break;
            }
            led = led || petButtons[i]->IsLeader();
            if (first < 0 && !petButtons[i]->IsEmpty()) {
                first = p;
            }
        }
        if (!led && first >= 0) {
            // SetLeader stands before the && so that it still runs for later decks after an
            // earlier one has failed.
            ok = SetLeader(d, first) && ok;
        }
    }
    return ok;
}

bool cPetSelectView::UpdateDeckEnables()
{
    const std::int32_t decks = GetDeckCount();
    const std::int32_t slots = GetSlotsPerDeck();
    // The list must hold a full grid, such as 15 items for 3 decks of 5, or nothing is changed.
    // The division rounds down, so 16 items would pass as well, and the loops below therefore
    // bound their indexes by petButtons.
    if (kind != kPetViewDeck || decks <= 0 || std::int32_t(pageList.Items().size()) / decks != slots) {
        return true;
    }
    for (std::int32_t d = 0; d < decks; ++d) {
        const std::size_t begin = std::size_t(d * slots);
        const std::size_t end = std::min(petButtons.size(), begin + std::size_t(slots));
        std::int32_t held = 0;
        for (std::size_t i = begin; i < end; ++i) {
            held += petButtons[i]->IsEmpty() ? 0 : 1;
        }
        for (std::size_t i = begin; i < end; ++i) {
            cPetButton& button = *petButtons[i];
            // In an editable deck only the empty places are touched here; a button with a dragon
            // keeps its state.
            if (!options.readOnlyDeck) {
                if (button.IsEmpty()) {
                    button.SetEnable(held < slots);
                }
            } else {
                // An empty place of a deck that is only chosen is no control.
                button.SetPlaceOnly(button.IsEmpty());
                if (held == 0) {
                    // A deck without dragons cannot be taken on an adventure.
                    button.SetEnable(false);
                }
            }
        }
    }
    return true;
}

// Also answers true when the view is of another kind, the list is not a full grid or the deck
// number is out of range, so only false confirms that a dragon is there.
bool cPetSelectView::IsDeckEmpty(std::int32_t deck)
{
    const std::int32_t decks = GetDeckCount();
    const std::int32_t slots = GetSlotsPerDeck();
    if (kind != kPetViewDeck || decks <= 0 || std::int32_t(pageList.Items().size()) / decks != slots) {
        return true;
    }
    std::int32_t count = 0;
    return !CountPetsInDeck(deck, count) || count == 0;
}

// Places beyond the end of petButtons count as empty. When the method returns false, count keeps
// its old value.
bool cPetSelectView::CountPetsInDeck(std::int32_t deck, std::int32_t& count)
{
    const std::int32_t slots = GetSlotsPerDeck();
    if (kind != kPetViewDeck || deck < 0 || deck >= GetDeckCount() || slots <= 0) {
        return false;
    }
    count = 0;
    for (std::int32_t p = 0; p < slots; ++p) {
        const std::size_t i = std::size_t(deck * slots + p);
        if (i < petButtons.size() && !petButtons[i]->IsEmpty()) {
            ++count;
        }
    }
    return true;
}

// Selects the first match only. The result is true even when the dragon is not found, so it does
// not tell whether a selection took place.
bool cPetSelectView::SelectPetInDeck(std::int32_t deck, std::uint32_t petId)
{
    const std::int32_t slots = GetSlotsPerDeck();
    for (std::int32_t p = 0; p < slots && deck >= 0; ++p) {
        const std::size_t i = std::size_t(deck * slots + p);
        if (i >= petButtons.size()) {
            break;
        }
        cPetButton& button = *petButtons[i];
        // The same dragon may sit in other decks too: only this deck's counts.
        if (button.IsEmpty() || button.GetPetId() != petId || !pageList.Contains(&button)) {
            continue;
        }
        SelectButton(i);
        break;
    }
    return true;
}

// Changes the page shown, not the player's chosen deck. The page is clamped first, so with 3 pages
// -1 becomes 0 and 9 becomes 2. The title comes last because it and the cost are read from the
// current page.
bool cPetSelectView::SetDeckPage(std::int32_t page)
{
    pageList.PageBox().SetCurrentPage(std::max(0, std::min(page, pageList.GetPageCount() - 1)));
    pageList.PageBox().UpdateLabel();
    pageList.ArrangeItems();
    ShowCurrentPage();
    return UpdateDeckPageTitle();
}

bool cPetSelectView::UpdateDeckPageTitle()
{
    if (kind != kPetViewDeck) {
        return true;
    }
    const std::int32_t page = pageList.GetCurrentPage();
    std::u16string title;
    FormatText(title, TextOf(kTextDeckTitle), page + 1, pageList.GetPageCount(), 0);
    // Both numbers count from 0, while the title shows page + 1, so deck id 0 is marked on the
    // page titled 1.
    if (page == std::int32_t(ClientPlayer().GetPlayerInfo().sel_deck_id)) {
        title += u' ';
        title += TextOf(kTextSelectedDeck);
    }
    DrawCentred(titleText, title, kPetCreamInk);
    return UpdateDeckCostText();
}

bool cPetSelectView::UpdateDeckCostText()
{
    if (kind != kPetViewDeck) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    std::int32_t sum = 0;
    // Only the shown page is summed, so the text has to be redrawn after a page change. Costs of
    // 4, 6 and 9 against a maximum of 30 give "19/30".
    for (cButton* item : pageList.PageItems()) {
        const auto* button = dynamic_cast<const cPetButton*>(item);
        std::uint16_t type = 0;
        PetInfo info;
        // A dragon that left the keeper costs nothing.
        if (button == nullptr || button->IsEmpty() || !player.CheckDragonID(button->GetPetId()) ||
            !player.GetDragonType(button->GetPetId(), type) || !Game().GetPetInfo(type, info)) {
            continue;
        }
        sum += std::int32_t(info.cost);
    }
    std::ostringstream out;
    // The classic locale keeps digit grouping out, so 1200 is not written as "1,200". It also
    // leaves only ASCII characters, which lets the string be widened to UTF-16 one character at a
    // time below.
    out.imbue(std::locale::classic());
    out << std::int16_t(sum) << '/' << std::int16_t(player.GetAssistantInfo().maximum_cost);
    const std::string text = out.str();
    DrawCentred(deckPanel.Cost(), std::u16string(text.begin(), text.end()), kCostColour);
    return true;
}

} // namespace Lumra
