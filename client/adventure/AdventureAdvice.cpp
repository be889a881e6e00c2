// What a lost battle's question says would help before the gold is asked:
// only what is true of the keeper as she stands.
#include "client/adventure/AdventureMode.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/AdventureShared.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

using namespace Adventure;

namespace {

constexpr std::size_t kDeckPlaces = 4;

// A dragon of the deck is below its full hit points or has a condition.
bool DeckIsHurt(const cPlayer& player)
{
    std::vector<DeckSlot> deck;
    player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
    for (const DeckSlot& slot : deck) {
        for (const auto& dragon : player.GetDragons()) {
            if (dragon->id == slot.pet_id &&
                (dragon->status.current_hp < dragon->status.max_hp || dragon->health != 0)) {
                return true;
            }
        }
    }
    return false;
}

std::int64_t DragonCost(std::uint16_t type)
{
    PetInfo info;
    return Game().GetPetInfo(type, info) ? std::int64_t(info.cost) : -1;
}

// The deck has a free place and a hatched dragon outside every deck whose
// cost the keeper can still lead.
bool DeckHasRoom(const cPlayer& player)
{
    std::vector<DeckSlot> deck;
    player.CheckBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), deck);
    if (deck.size() >= kDeckPlaces) {
        return false;
    }
    std::int64_t spent = 0;
    for (const DeckSlot& slot : deck) {
        for (const auto& dragon : player.GetDragons()) {
            if (dragon->id == slot.pet_id) {
                spent += DragonCost(dragon->type);
            }
        }
    }
    const std::int64_t left = std::int64_t(player.GetAssistantInfo().maximum_cost) - spent;
    for (const auto& dragon : player.GetDragons()) {
        if (dragon->is_hatching == 0 || dragon->situation != 0 || player.IsPetInDeck(dragon->id)) {
            continue;
        }
        const std::int64_t cost = DragonCost(dragon->type);
        if (cost >= 0 && cost <= left) {
            return true;
        }
    }
    return false;
}

} // namespace

void cAdventureMode::NoteDeckCondition()
{
    m_deckWentHurt = DeckIsHurt(ClientPlayer());
}

std::u16string cAdventureMode::DefeatAdvice() const
{
    std::u16string advice;
    const auto line = [&](const std::u16string& text) {
        if (!text.empty()) {
            advice += text;
            advice += u'\n';
        }
    };
    if (m_deckWentHurt) {
        line(TextOf(kTextAdviceRest));
    }
    if (!m_friendJoin && DeckHasRoom(ClientPlayer())) {
        line(TextOf(kTextAdviceDeck));
    }
    // A stage of this region already won, the nearest before the lost one;
    // else the region listed before this one.
    const std::size_t lost = m_selected >= 0 ? std::size_t(m_selected) : 0;
    for (std::size_t i = std::min(lost, m_stages.size()); i-- > 0;) {
        if (m_stages[i].clear_count > 0 && m_stages[i].enabled != 0) {
            line(FilledText(kTextAdviceStage, m_stages[i].name));
            return advice;
        }
    }
    for (std::size_t i = 1; i < m_regionTimes.size(); ++i) {
        if (m_regionTimes[i].region_id == m_region) {
            std::u16string name;
            if (Game().GetRegionAdvName(m_regionTimes[i - 1].region_id, name) && !name.empty()) {
                line(FilledText(kTextAdviceRegion, name));
            }
            break;
        }
    }
    return advice;
}

} // namespace Lumra
