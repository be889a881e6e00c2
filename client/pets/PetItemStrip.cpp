#include "client/pets/PetItemStrip.h"

#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/pets/PetPanelKit.h"
#include "framework/StringUtil.h"
#include "gamedata/FormatText.h"
#include "gamedata/ItemRecords.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr std::uint32_t kLanguageEnglish = 2;

constexpr std::uint32_t kTextCure = 1293;
// The palette's deep roof red.
constexpr std::uint32_t kItemHpInk = 0xFF8F3A2Bu;

constexpr std::int32_t kItemLabelFontSize = 13;
constexpr std::int32_t kItemLabelGap = 0;
constexpr std::uint32_t kItemLabelHeight = 36;
constexpr std::int32_t kItemLabelDrop = 3;
constexpr char16_t kItemCountPlate[] = u"ResourceFiles/PetMenu/item_count_plate.lsf";
// Room on the count's plate either side of its letters.
constexpr std::int32_t kCountPlatePad = 4;
// What the count leaves clear before the next icon, and how far its foot
// stands above the picture's, clear of a two-line effect under it.
constexpr std::int32_t kCountClear = 3;
constexpr std::int32_t kCountRise = 4;
// A long Japanese effect needs a point below the usual floor to stay within
// its pitch.
constexpr std::int32_t kItemLabelMinSize = 8;

// The strip draws each whole icon at 84% of its picture's size.
constexpr double kIconScale = 0.84;

std::int32_t ShownIconSide(std::uint32_t side)
{
    return std::int32_t(std::lround(double(side) * kIconScale));
}

std::int32_t ItemPitch(const cButton& icon)
{
    return std::int32_t(icon.GetBaseWidth()) + 15;
}

constexpr char16_t kItemSound[] = u"ResourceFiles/Sounds/select03.wav";

} // namespace

void cPetItemStrip::Clear()
{
    for (UsableItemEntry& entry : m_entries) {
        if (entry.icon != nullptr) {
            entry.icon->Release();
        }
        if (entry.count != nullptr) {
            entry.count->Release();
        }
        if (entry.label != nullptr) {
            entry.label->Release();
        }
    }
    m_entries.clear();
}

bool cPetItemStrip::Build(cRenderer* renderer, const std::string& font, cSoundFactory* soundFactory)
{
    Clear();
    std::vector<ItemInfo> items;
    if (!Game().GetItemsWithAttribute80(items)) {
        return false;
    }
    const bool english = Game().m_languageId == kLanguageEnglish;
    for (const ItemInfo& item : items) {
        if ((item.attribute & kItemAttrDragonConsumable) == 0) {
            continue;
        }
        UsableItemEntry entry;
        entry.item = item;
        entry.icon = std::make_unique<cButton>();
        cButton& icon = *entry.icon;
        // The item's picture is the button's face: no plate for another text.
        icon.SetPlate(false);
        const char16_t* iconFile = Game().GetItemIconFile(item.id);
        if (!icon.Create(renderer, 1, 1) || iconFile == nullptr || !icon.SetImageFile(0, iconFile) ||
            !icon.LoadFont(font, 11)) {
            return false;
        }
        icon.SizeToImage();
        icon.SetTextStyle(kTextOutline);
        icon.SetOutlineColor(0xFF000000u);
        // Shrunk, not cropped: a picture that reaches its edge (a pan's
        // handle) stands whole.
        icon.SetScale(float(kIconScale), float(kIconScale));
        Lumra::Show(icon, false);
        if (soundFactory != nullptr) {
            icon.SetSound(kControlPressed, kItemSound, soundFactory);
        }
        entry.count = std::make_unique<cStaticText>();
        cStaticText& count = *entry.count;
        count.SetPlate(true);
        if (!count.Create(renderer, 1, 1) || !count.SetImageFile(0, kItemCountPlate) || !count.LoadFont(font, 11)) {
            return false;
        }
        count.SizeToImage();
        count.SetWordWrap(false);
        Lumra::Show(count, false);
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
        Lumra::Show(label, false);
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool cPetItemStrip::Refresh(cPlayer& player)
{
    for (UsableItemEntry& entry : m_entries) {
        if (entry.icon == nullptr) {
            continue;
        }
        std::uint32_t total = 0;
        if (!player.GetItemTotalCnt(entry.item.id, total)) {
            return false;
        }
        // White on a dark plate of its own: over the icon's picture, white
        // in an outline still runs onto the panel's cream beside it.
        if (entry.count != nullptr) {
            cStaticText& plate = *entry.count;
            const std::u16string count = u"x" + FormatThousands(static_cast<long long>(total));
            const std::int32_t width = plate.MeasureText(count);
            plate.SetSize(std::uint32_t(width + 2 * kCountPlatePad), plate.GetHeight());
            plate.DrawTextW(kCountPlatePad, (std::int32_t(plate.GetHeight()) - plate.GetLineHeight()) / 2, count,
                            0xFFFFFFFFu, true, true);
        }

        const ItemInfo& item = entry.item;
        // The effects stand on the panel's cream: light greens, pinks and
        // blues wash out there, so each is written in the palette's ink, HP
        // alone in its deep red.
        std::u16string text;
        std::uint32_t colour = kPetCreamInk;
        if (item.mating_count_up > 0) {
            text = FilledText(kTextItemMating, std::int32_t(item.mating_count_up));
        } else if (item.health != 0 || item.mating_count_up < 0) {
            text = TextOf(kTextCure);
        } else {
            if (item.hp_up > 0) {
                text = FilledText(kTextItemHp, item.hp_up);
                colour = kItemHpInk;
            }
            if (item.mp_up > 0) {
                text += (text.empty() ? u"" : u"\n") + FilledText(kTextItemMp, item.mp_up);
                colour = kPetCreamInk;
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

void cPetItemStrip::Place(std::int32_t left, std::int32_t top)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        UsableItemEntry& entry = m_entries[i];
        if (entry.icon == nullptr) {
            continue;
        }
        cButton& icon = *entry.icon;
        const auto height = std::int32_t(icon.GetBaseHeight());
        const auto row = std::int32_t(i / 4);
        const std::int32_t column = std::int32_t(i % 4) + (row == 2 ? 1 : 0);
        const std::int32_t x = left + column * ItemPitch(icon);
        const std::int32_t y = top + row * (height + 14);
        icon.SetPosition(x, y);
        if (entry.count != nullptr) {
            // At the picture's lower right corner, most of it in the room
            // before the next icon: it marks the corner, not the item.
            entry.count->SetPosition(x + ItemPitch(icon) - kCountClear - std::int32_t(entry.count->GetWidth()),
                                     y + ShownIconSide(icon.GetBaseHeight()) - kCountRise -
                                         std::int32_t(entry.count->GetHeight()));
        }
        if (entry.label != nullptr) {
            // Centred a little below the icon's box, so that a line stands
            // on the panel under the picture rather than across its foot.
            entry.label->SetPosition(x + ShownIconSide(icon.GetBaseWidth()) / 2 -
                                         std::int32_t(entry.label->GetWidth()) / 2,
                                     y + height + kItemLabelDrop - std::int32_t(kItemLabelHeight) / 2);
        }
    }
}

void cPetItemStrip::Hide()
{
    for (const UsableItemEntry& entry : m_entries) {
        if (entry.icon != nullptr) {
            Lumra::Show(*entry.icon, false);
        }
        if (entry.count != nullptr) {
            Lumra::Show(*entry.count, false);
        }
        if (entry.label != nullptr) {
            Lumra::Show(*entry.label, false);
        }
    }
}

void cPetItemStrip::Show(bool shown, const std::function<bool(const ItemInfo&)>& usable)
{
    for (const UsableItemEntry& entry : m_entries) {
        if (entry.icon == nullptr) {
            continue;
        }
        const bool enable = shown && usable(entry.item);
        entry.icon->SetVisible(shown);
        entry.icon->SetEnable(enable);
        if (entry.count != nullptr) {
            // The count reads alike whether the item can be used or not; it
            // is fed no input.
            Lumra::Show(*entry.count, shown);
        }
        if (entry.label != nullptr) {
            entry.label->SetVisible(shown);
            entry.label->SetEnable(enable);
        }
    }
}

bool cPetItemStrip::Feed(const UIInputEvent* events, int count)
{
    bool ok = true;
    for (const UsableItemEntry& entry : m_entries) {
        ok = ok && (entry.icon == nullptr || entry.icon->ProcessInput(events, count)) &&
             (entry.label == nullptr || entry.label->ProcessInput(events, count));
    }
    return ok;
}

bool cPetItemStrip::Render()
{
    bool ok = true;
    for (const UsableItemEntry& entry : m_entries) {
        ok = ok && (entry.icon == nullptr || entry.icon->Render()) &&
             (entry.count == nullptr || entry.count->Render()) && (entry.label == nullptr || entry.label->Render());
    }
    return ok;
}

const UsableItemEntry* cPetItemStrip::TakePressed()
{
    for (const UsableItemEntry& entry : m_entries) {
        if (entry.icon == nullptr) {
            continue;
        }
        const std::int32_t state = entry.icon->GetState();
        if (state == kControlClicked || state == kControlSelected) {
            entry.icon->Reset();
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Lumra
