// Sorting the listed pet buttons of the pet select view by one of eight keys.

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <algorithm>
#include <functional>

namespace Lumra {

namespace {

// Copies what the sort needs from each listed pet button into a record, orders the records, and
// rebuilds the page list from them. Book views take the values from petRecords by index, while the
// other kinds look the dragon up in the player model by the button's pet id. The records must be
// gathered before the list is cleared, because outside the book the list itself says which buttons
// take part. Afterwards the first page is shown and the selected pet is selected again.
struct SortRecord {
    std::uint32_t key = 0;
    cPetButton* button = nullptr;
    DragonStatus status;
    std::int16_t cost = 0;
    std::uint16_t type = 0;
};

using Greater = bool (*)(const SortRecord&, const SortRecord&);

// "a before b" when a's value is the greater, one routine a key.
constexpr Greater kGreater[8] = {
    [](const SortRecord& a, const SortRecord& b) { return a.key > b.key; },
    [](const SortRecord& a, const SortRecord& b) { return a.status.max_hp > b.status.max_hp; },
    [](const SortRecord& a, const SortRecord& b) { return a.status.max_mp > b.status.max_mp; },
    [](const SortRecord& a, const SortRecord& b) { return a.status.striking_power > b.status.striking_power; },
    [](const SortRecord& a, const SortRecord& b) { return a.status.defensive_power > b.status.defensive_power; },
    [](const SortRecord& a, const SortRecord& b) { return a.status.agility > b.status.agility; },
    [](const SortRecord& a, const SortRecord& b) { return a.cost > b.cost; },
    [](const SortRecord& a, const SortRecord& b) { return a.type > b.type; },
};

} // namespace

bool cPetSelectView::SortPets()
{
    const std::int32_t k = sorting.Selection();
    // Eight keys in two directions give 0 to 15. Any other selection empties the list and counts
    // as done, which also keeps k / 2 inside kGreater.
    if (k < 0 || k >= 16) {
        pageList.RemoveAllItems();
        return true;
    }
    cGameManager& game = Game();
    cPlayer& player = ClientPlayer();
    std::vector<SortRecord> records;
    records.reserve(petButtons.size());
    for (std::size_t i = 0; i < petButtons.size(); ++i) {
        cPetButton* button = petButtons[i];
        SortRecord record;
        record.button = button;
        if (GetKind() == kPetViewBook) {
            if (i >= petRecords.size()) {
                continue;
            }
            const DragonInfo& entry = petRecords[i];
            record.key = entry.type;
            record.status = entry.status;
            record.type = entry.type;
            std::uint16_t cost = 0;
            game.GetPetCost(entry.type, cost);
            record.cost = std::int16_t(cost);
        } else {
            if (button->IsEmpty() || !pageList.Contains(button)) {
                continue;
            }
            // A dragon gone from the player model sorts as a zero record.
            record.key = button->GetPetId();
            if (const DragonInfo* dragon = player.FindDragon(button->GetPetId())) {
                // With the flag at zero the status stays all zeros, so such a dragon still sorts
                // by its id, cost and type but ranks as zero in hp, mp and the other powers.
                if (dragon->is_hatching != 0) {
                    record.status = dragon->status;
                }
                record.type = dragon->type;
                PetInfo info;
                if (game.GetPetInfo(dragon->type, info)) {
                    record.cost = std::int16_t(info.cost);
                }
            }
        }
        records.push_back(record);
    }
    // k = 5 picks kGreater[2], max_mp, greatest first; k = 4 runs the same routine over reverse
    // iterators, so the least comes first. Equal values have no fixed order, since std::sort is
    // not stable.
    const Greater greater = kGreater[k / 2];
    if (k % 2 == 1) {
        std::sort(records.begin(), records.end(), greater);
    } else {
        std::sort(records.rbegin(), records.rend(), greater);
    }
    pageList.RemoveAllItems();
    pageList.PageBox().SetCurrentPage(0);
    pageList.PageBox().UpdateLabel();
    for (cPetButton* button : petButtons) {
        button->SetVisible(false);
    }
    if (k < 2) {
        for (const SortRecord& record : records) {
            pageList.AddItem(record.button);
        }
    } else {
        // Two passes over the sorted records put held buttons ahead of empty ones whichever way
        // the key runs. Selections 0 and 1 skip this and keep the plain key order.
        for (const bool empty : {false, true}) {
            for (const SortRecord& record : records) {
                if (record.button->IsEmpty() == empty) {
                    pageList.AddItem(record.button);
                }
            }
        }
    }
    pageList.ArrangeItems();
    ShowCurrentPage();
    return SelectPet(selectedPetId);
}

} // namespace Lumra
