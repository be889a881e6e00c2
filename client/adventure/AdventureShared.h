#pragma once

// What the adventure screen's files share: the manager, the game data, texts
// and the fixed names of the screen's pictures and sounds.

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumra::Adventure {

// The step markers' motions and the step texts: one layer over the strip's
// tiles, which stand at the boxes' usual depth.
inline constexpr std::int32_t kStepTextDepth = 1001;

// Releases what `part` holds and lets it go; nothing when it holds nothing.
template <typename Part> void ReleaseOwned(std::unique_ptr<Part>& part)
{
    if (part != nullptr) {
        part->Release();
        part.reset();
    }
}

// The picture of elements 1, 2 and 3 in `pictures`; null for the others.
inline const char16_t* ByElement(std::uint32_t attribute, const char16_t* const (&pictures)[3])
{
    return attribute >= 1 && attribute <= 3 ? pictures[attribute - 1] : nullptr;
}

// A fallen dragon of the element, greyed and lying down, drawn from the parts
// of the puppet its element's dragons wear (pets/pet.lua); null for none.
inline const char16_t* FallenImage(std::uint32_t attribute)
{
    return ByElement(attribute, {u"ResourceFiles/Pet/battle_retire_hearthling.lsf",
                                 u"ResourceFiles/Pet/battle_retire_brookfin.lsf",
                                 u"ResourceFiles/Pet/battle_retire_mossback.lsf"});
}

// The small element picture of a dragon's attribute; none for the others.
inline const char16_t* ElementIcon(std::uint32_t attribute)
{
    return ByElement(attribute, {u"ResourceFiles/Adventure/seek_elemental2_2.lsf",
                                 u"ResourceFiles/Adventure/seek_elemental2_3.lsf",
                                 u"ResourceFiles/Adventure/seek_elemental2_1.lsf"});
}

// The text whose id is written as decimal digits (names the server and the
// tables carry as ids); empty when the digits name no text.
inline std::u16string TextOfId(std::u16string_view digits)
{
    if (digits.empty() || digits.size() > 9) {
        return {};
    }
    std::uint32_t id = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') {
            return {};
        }
        id = id * 10 + std::uint32_t(c - u'0');
    }
    return TextOf(id);
}

// The marker picture of a step kind once it is revealed.
const char16_t* StepIcon(std::int32_t kind);

inline constexpr char16_t kSoundSelect[] = u"ResourceFiles/Sounds/select03.wav";
inline constexpr char16_t kSoundPrev[] = u"ResourceFiles/Sounds/prev01.wav";
inline constexpr char16_t kSoundNext[] = u"ResourceFiles/Sounds/select04.wav";
inline constexpr char16_t kSoundSlide[] = u"ResourceFiles/Sounds/normal_btn.wav";
inline constexpr char16_t kSoundPotion[] = u"ResourceFiles/Sounds/potion01.wav";
inline constexpr char16_t kSoundAppear[] = u"ResourceFiles/Sounds/pet_appears.wav";

// Texts of the screen.
enum : std::uint32_t {
    kTextNoGold = 3,
    kTextCannot = 7,
    kTextAskGiveUp = 22,
    kTextGaveUp = 23,
    kTextRunEnded = 24,
    kTextStageLine = 60,
    kTextLeave = 86,
    kTextBack = 91,
    kTextCancel = 98,
    kTextGiveUp = 191,
    kTextNext = 192,
    kTextNoParty = 195,
    kTextNoHabitat = 196,
    kTextLevel = 197,
    kTextOtherRun = 198,
    kTextNoBattlePet = 199,
    kTextStamina = 200,
    kTextLevelServer = 201,
    kTextClosed = 203,
    kTextClearTitle = 204,
    kTextClearLine = 205,
    kTextRestartWhat = 206,
    kTextEmptyBox = 207,
    kTextTimeOver = 208,
    kTextRegionLine = 209,
    kTextNoRegions = 2056,
    kTextRestartAsk = 1534,
    kTextCured = 1535,
    kTextTimeLeft = 1536,
    // The table's 190 is the name window's hint: the start button has its own.
    kTextSetOut = 1580,
    // What a step's amount adds: "%s" takes the signed amount.
    kTextStepHp = 1581,
    kTextStepMp = 1582,
    kTextStepStamina = 1583,
    kTextStepGold = 1584,
    kTextStepExp = 1585,
    // What a lost battle's question says would help.
    kTextAdviceRest = 1740,
    kTextAdviceDeck = 1741,
    kTextAdviceStage = 1742,  // %s: a stage already won
    kTextAdviceRegion = 1743, // %s: the region before
    // A stage's dragon would take the last free habitat place.
    kTextLastHabitat = 1745,
};

} // namespace Lumra::Adventure
