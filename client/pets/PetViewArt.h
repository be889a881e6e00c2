/*
 * Holds the resource paths, caption ink, card measurements and sort label numbers that the view's
 * code shares as compile-time constants. `SetButtonImages` picks a card's pair of frames by the
 * view's kind and by the card's attribute, emptiness or leadership, then loads them as images 0
 * and 3. The card takes the size of image 0, and captions, thumbnail size and the habitat's column
 * gap are worked out from that size, so a frame picture of other dimensions shifts them too. The
 * paths are string literals, so pointers to them stay valid for the whole run.
 */
#pragma once

// The pictures, layouts and sounds of the pet select view.

#include <array>
#include <cstdint>

namespace Lumra {

// Dark ink for what stands on the pets' cream popups and frames: titles, page numbers.
constexpr std::uint32_t kPetCreamInk = 0xFF3B2519u;

// The habitat's cards use this pair for normal and selected. In the book, a card marked empty
// takes the off picture for both states, so selecting an unregistered species does not light it.
constexpr char16_t kPetButtonOff[] = u"ResourceFiles/PetMenu/pet_btn_off.lsf";
constexpr char16_t kPetButtonOn[] = u"ResourceFiles/PetMenu/pet_btn_on.lsf";
// The dragon's attribute picks the frame, and one picture serves both states. A new card with any
// other attribute falls back to water, while a card that already has an image keeps it. The frame
// is drawn over the dragon, which is inset 8 px to stay inside the border.
constexpr char16_t kPartyWater[] = u"ResourceFiles/Adventure/seek_progress_petpic_water.lsf";
constexpr char16_t kPartyRock[] = u"ResourceFiles/Adventure/seek_progress_petpic_rock.lsf";
constexpr char16_t kPartyFire[] = u"ResourceFiles/Adventure/seek_progress_petpic_fire.lsf";
// Fills both states of an empty slot when the deck can be edited.
constexpr char16_t kDeckButtonAdd[] = u"ResourceFiles/PetMenu/deck_btn_add.lsf";
// Where decks are only chosen, an empty position is a place, not a "+" to press.
constexpr char16_t kDeckPlaceEmpty[] = u"ResourceFiles/PetMenu/deck_slot_empty.lsf";
// Used only for a filled slot: emptiness is tested before leadership, so an empty leader slot
// still shows the empty picture.
constexpr char16_t kDeckButtonLeaderOff[] = u"ResourceFiles/PetMenu/deck_btn_leader_off.lsf";
constexpr char16_t kDeckButtonLeaderOn[] = u"ResourceFiles/PetMenu/deck_btn_leader_on.lsf";
// Both leader pictures draw a crown in the card's top left corner: its
// pixels, outline and all, lie in the card's first columns and rows.
constexpr std::int32_t kLeaderCrownColumns = 50;
// A deck card's cost is drawn from row 6, inside these 33 rows, so it cannot pass below the crown
// and must start right of it, at column 50 + 2 = 52.
constexpr std::int32_t kLeaderCrownRows = 33;
constexpr char16_t kDeckButtonOff[] = u"ResourceFiles/PetMenu/deck_btn_off.lsf";
constexpr char16_t kDeckButtonOn[] = u"ResourceFiles/PetMenu/deck_btn_on.lsf";

constexpr char16_t kSpaceButtonImage[] = u"ResourceFiles/PetMenu/habitat_middle_spacenum.lsf";
constexpr char16_t kGeneInfoButtonImage[] = u"ResourceFiles/PetMenu/dna_info_btn.lsf";
constexpr char16_t kGenePopupLayout[] = u"ResourceFiles/PetMenu/pet_popup.xml";
constexpr char16_t kTopBackLayout[] = u"ResourceFiles/PetMenu/habitat_top_back2.xml";
// The index is not the file's number less one: index 1 is type3 and index 2 is type2.
constexpr std::array<const char16_t*, 4> kGeneMarkImages = {
    u"ResourceFiles/PetMenu/dna_btn_type1.lsf", u"ResourceFiles/PetMenu/dna_btn_type3.lsf",
    u"ResourceFiles/PetMenu/dna_btn_type2.lsf", u"ResourceFiles/PetMenu/dna_btn_type4.lsf"};
// Pairs in file order, l before r: type t starts at index 2 * (t - 1), so type3 is at 4 and 5.
constexpr std::array<const char16_t*, 6> kGeneInfoMarkImages = {
    u"ResourceFiles/PetMenu/dna_btn_type1_l.lsf", u"ResourceFiles/PetMenu/dna_btn_type1_r.lsf",
    u"ResourceFiles/PetMenu/dna_btn_type2_l.lsf", u"ResourceFiles/PetMenu/dna_btn_type2_r.lsf",
    u"ResourceFiles/PetMenu/dna_btn_type3_l.lsf", u"ResourceFiles/PetMenu/dna_btn_type3_r.lsf"};
constexpr char16_t kCostImage[] = u"ResourceFiles/PetMenu/habitat_middle_cost.lsf";
constexpr char16_t kAttributeIconImage[] = u"ResourceFiles/Common/attr_icon.lsf";
constexpr char16_t kDeckInfoLayout[] = u"ResourceFiles/PetMenu/habitat_middle_deck_info1.xml";
constexpr char16_t kDeckTitleImage[] = u"ResourceFiles/PetMenu/habitat_middle_deck_title.lsf";
constexpr char16_t kBottomMenuImage[] = u"ResourceFiles/PetMenu/bottom_menu.lsf";
constexpr char16_t kHabitatBackImage[] = u"ResourceFiles/PetMenu/habitat_middle_hab_back.lsf";
constexpr char16_t kDeckBackImage[] = u"ResourceFiles/PetMenu/habitat_middle_deck_back.lsf";
constexpr char16_t kPrevButtonImage[] = u"ResourceFiles/PetMenu/prev_btn.lsf";
constexpr char16_t kNextButtonImage[] = u"ResourceFiles/PetMenu/next_btn.lsf";
// The files are rotated by one place: indices 0, 1, 2 give elemental2, elemental3, elemental1.
constexpr std::array<const char16_t*, 3> kElementImages = {
    u"ResourceFiles/PetMenu/habitat_top_cha_status_elemental2.lsf",
    u"ResourceFiles/PetMenu/habitat_top_cha_status_elemental3.lsf",
    u"ResourceFiles/PetMenu/habitat_top_cha_status_elemental1.lsf"};
constexpr char16_t kTopDialogImage[] = u"ResourceFiles/PetMenu/top_dlg.lsf";
constexpr char16_t kSortButtonImage[] = u"ResourceFiles/PetMenu/habitat_middle_hab_tab.lsf";
constexpr char16_t kSortItemImage[] = u"ResourceFiles/Common/user_btn01.lsf";
constexpr std::array<const char16_t*, 3> kWindowBackImages = {u"ResourceFiles/PetMenu/habitat_top_window_back1.lsf",
                                                              u"ResourceFiles/PetMenu/habitat_top_window_back2.lsf",
                                                              u"ResourceFiles/PetMenu/habitat_top_window_back3.lsf"};
constexpr char16_t kNameButtonImage[] = u"ResourceFiles/PetMenu/habitat_top_name_button.lsf";
// Indexed by tab from 0, then by state with 0 off and 1 on: [1][1] is tab_2_on.
constexpr std::array<std::array<const char16_t*, 2>, 3> kTabImages = {{
    {u"ResourceFiles/PetMenu/habitat_top_tab_1_off.lsf", u"ResourceFiles/PetMenu/habitat_top_tab_1_on.lsf"},
    {u"ResourceFiles/PetMenu/habitat_top_tab_2_off.lsf", u"ResourceFiles/PetMenu/habitat_top_tab_2_on.lsf"},
    {u"ResourceFiles/PetMenu/habitat_top_tab_3_off.lsf", u"ResourceFiles/PetMenu/habitat_top_tab_3_on.lsf"},
}};
constexpr char16_t kHpFillImage[] = u"ResourceFiles/PetMenu/habitat_top_cha_statusbar_hp.lsf";
constexpr char16_t kMpFillImage[] = u"ResourceFiles/PetMenu/habitat_top_cha_statusbar_mp.lsf";
constexpr char16_t kGaugeBackImage[] = u"ResourceFiles/PetMenu/habitat_top_cha_statusbar_back.lsf";
constexpr char16_t kFindWindowImage[] = u"ResourceFiles/Common/find_wnd.lsf";
constexpr char16_t kFindEditImage[] = u"ResourceFiles/Common/find_edit.lsf";
constexpr char16_t kYesButtonImage[] = u"ResourceFiles/Common/popup_yes_btn_v2.lsf";
constexpr char16_t kNoButtonImage[] = u"ResourceFiles/Common/popup_no_btn_v2.lsf";

// `NewListButton` gives this to each card as its pressed sound.
constexpr char16_t kButtonSound[] = u"ResourceFiles/Sounds/normal_btn.wav";
constexpr char16_t kSpaceSound[] = u"ResourceFiles/Sounds/select06.wav";
constexpr char16_t kSelectSound[] = u"ResourceFiles/Sounds/select04.wav";
constexpr char16_t kPotionSound[] = u"ResourceFiles/Sounds/potion01.wav";
constexpr char16_t kYesSound[] = u"ResourceFiles/Sounds/select03.wav";
constexpr char16_t kNoSound[] = u"ResourceFiles/Sounds/prev01.wav";

// The label of sort entry k (even ascending, odd descending); the pet book
// names its first key by entry number.
constexpr std::uint32_t SortLabelText(int k, bool book)
{
    // Must come before the general case: in the book entries 0 and 1 give 263 and 264, elsewhere
    // 265 and 266.
    if (k < 2 && book) {
        return std::uint32_t(263 + k);
    }
    // The consecutive texts end with entry 13 at 278; entry 14 continues at 1578 and entry 15 at
    // 1579.
    if (k >= 14) {
        return std::uint32_t(1578 + k - 14);
    }
    // The range of k is not checked here, so callers must pass an entry that has a text.
    return std::uint32_t(265 + k);
}

} // namespace Lumra
