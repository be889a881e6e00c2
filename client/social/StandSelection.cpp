// What a stand does when the player selects one of its cells: the
// description panel, the shop keeper's comment and the price in the gold bar.

#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/social/CharacterBody.h"
#include "client/social/DisplayStand.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "graphics/Freetype2.h"

#include <string>

namespace Lumra {

namespace {

// Ids in the text table. The two price texts are run through WithPrice, which fills their
// placeholder.
enum : std::uint32_t {
    kTextDescriptionTitle = 241,
    kTextSellPrice = 1540,
    kTextBuyPrice = 1541,
};
constexpr std::uint32_t kSelectionNameColour = 0xFF6AD2FFu;
constexpr std::uint32_t kPriceColour = 0xFFFEE46Bu;
constexpr std::int32_t kSelectionTextX = 10;
constexpr std::int32_t kNameY = 41;
constexpr std::int32_t kLineGap = 16;

// Swaps the first '%' and the one character after it for the formatted gold, so "Price: %d" keeps
// its words and gets the number. A longer code such as "%5d" would leave its "d" behind. A missing
// text gives an empty string.
std::u16string WithPrice(std::uint32_t textId, std::int32_t gold)
{
    const char16_t* format = Game().GetString(textId);
    std::u16string text = format != nullptr ? format : u"";
    const std::size_t at = text.find(u'%');
    if (at != std::u16string::npos && at + 1 < text.size()) {
        text.replace(at, 2, FormatThousands(gold));
    }
    return text;
}

// Draws one line (wrapped at the panel's width) and answers its bottom.
std::int32_t DrawLine(cStaticText& panel, std::int32_t y, std::u16string_view text, std::uint32_t colour)
{
    panel.DrawTextW(kSelectionTextX, y, text, colour, false, false);
    // From y 41, a text of two 14-pixel lines answers 69; the caller adds kLineGap and starts the
    // next text at 85.
    return y + StandLineCount(panel, kSelectionTextX, text) * panel.GetLineHeight();
}

} // namespace

// Counts the breaks the font finds when wrapping from x, plus one. A single trailing newline is
// dropped first, so "a\nb\n" is two lines, not three. Without a font the answer is 1.
std::int32_t StandLineCount(cStaticText& box, std::int32_t x, std::u16string_view text)
{
    if (text.ends_with(u'\n')) {
        text.remove_suffix(1);
    }
    std::int32_t breaks = 0;
    if (box.GetFont() != nullptr) {
        box.GetFont()->MeasureText(text, &breaks, x, 0, nullptr);
    }
    return breaks + 1;
}

// Only the first selected cell counts. With none selected, the panel, comment and gold keep what
// they last showed.
bool cDisplayStand::UpdateSelection()
{
    const StandCell* selected = nullptr;
    for (const StandCell& cell : m_cells) {
        if (cell.control != nullptr && cell.control->GetState() == kControlSelected) {
            selected = &cell;
            break;
        }
    }
    if (selected == nullptr) {
        return true;
    }
    const InvenSlot& slot = selected->slot;
    cGameManager* game = &Game();
    ItemInfo item;
    if (m_inventoryMode) {
        if (!Player().GetItemInfoWithJewels(slot.item_id, m_countView, slot.slot_idx, slot.inven_idx, item)) {
            // Starts afresh, so a failed lookup cannot leave half-filled fields for the panel and
            // the gold bar.
            item = ItemInfo{};
        }
    } else if (!game->GetItemInfo(slot.item_id, item, m_countView)) {
        item = ItemInfo{};
    }

    if (m_description.IsEnable()) {
        m_description.SetVisible(true);
        m_description.SetTextStyle(kTextShadow);
        m_description.SetOutlineColor(0xFF000000u);
        const std::u16string_view title = game->GetString(kTextDescriptionTitle) != nullptr
                                              ? std::u16string_view(game->GetString(kTextDescriptionTitle))
                                              : std::u16string_view();
        // Centres the title: a panel 200 wide and a title of 80 give x 60.
        const std::int32_t titleX = std::int32_t(m_description.GetWidth()) / 2 - m_description.MeasureText(title) / 2;
        // This draw replaces the previous selection's text; the DrawLine calls after it add to the
        // panel, so the title has to come first.
        m_description.DrawTextW(titleX, 0, title, kWhite, true, true);
        std::int32_t y = DrawLine(m_description, kNameY, item.name, kSelectionNameColour);
        y = DrawLine(m_description, y + kLineGap, WithPrice(m_countView ? kTextSellPrice : kTextBuyPrice, item.gold),
                     kPriceColour);
        DrawLine(m_description, y + kLineGap, item.description, kWhite);
    }

    if (m_comment) {
        std::u16string text;
        // A kind without a case, or a shop slot other than 0 and 1, leaves the text empty, and
        // SayComment then clears the previous line.
        switch (m_standKind) {
        case kKindItems:
            game->GetItemDescText(slot.item_id, m_countView, m_descriptionOption, text);
            break;
        case kKindEggs:
            game->GetEggDescText(std::uint16_t(slot.item_id), text);
            break;
        case kKindHabitats:
            game->GetHabitatDescText(slot.item_id, text);
            break;
        case kKindShop:
            if (slot.slot_idx == 0) {
                game->GetCashShopDescText(slot.item_id, text);
            } else if (slot.slot_idx == 1) {
                game->GetGoldShopDescText(slot.item_id, text);
            }
            break;
        default:
            break;
        }
        SayComment(text);
    }

    if (m_goldOnSelect) {
        SetGold(item.gold);
    }
    return true;
}

void cDisplayStand::SayComment(const std::u16string& text)
{
    // Kept even when no portrait speaks it.
    m_lastComment = text;
    // The keeper's upper bubble, left empty while the keeper's talk bar
    // shows; a keeper outside the portrait list or not made says nothing.
    if (m_portraitIndex >= 0) {
        Player().SetCharacterLine(std::uint32_t(m_portraitIndex), text);
    }
}

// A stand without an assistant body reports nothing as worn.
bool cDisplayStand::IsEquipped(const InvenSlot& slot) const
{
    return m_assistantBody != nullptr && m_assistantBody->WearsStack(slot);
}

} // namespace Lumra
