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

} // namespace

void cPetItemStrip::Clear()
{
    for (UsableItemEntry& entry : m_entries) {
        if (entry.icon != nullptr) {
            entry.icon->Release();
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
        const char16_t* iconFile = Game().GetItemIconFile(item.id);
        if (!icon.Create(renderer, 1, 1) || iconFile == nullptr || !icon.SetImageFile(0, iconFile) ||
            !icon.LoadFont(font, 11)) {
            return false;
        }
        icon.SizeToImage();
        icon.SetTextStyle(kTextOutline);
        icon.SetOutlineColor(0xFF000000u);
        icon.SetDrawSize(std::uint32_t(ShownIconSide(icon.GetWidth())), std::uint32_t(ShownIconSide(icon.GetHeight())));
        Lumra::Show(icon, false);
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
            text = FilledText(kTextItemMating, std::int32_t(item.mating_count_up));
            colour = 0xFF9DB74Fu;
        } else if (item.health != 0 || item.mating_count_up < 0) {
            text = TextOf(kTextCure);
            colour = 0xFFC486ACu;
        } else {
            if (item.hp_up > 0) {
                text = FilledText(kTextItemHp, item.hp_up);
                colour = 0xFFDB3535u;
            }
            if (item.mp_up > 0) {
                text += (text.empty() ? u"" : u"\n") + FilledText(kTextItemMp, item.mp_up);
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

void cPetItemStrip::Place(std::int32_t left, std::int32_t top)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        UsableItemEntry& entry = m_entries[i];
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

void cPetItemStrip::Hide()
{
    for (const UsableItemEntry& entry : m_entries) {
        if (entry.icon != nullptr) {
            Lumra::Show(*entry.icon, false);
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
        ok = ok && (entry.icon == nullptr || entry.icon->Render()) && (entry.label == nullptr || entry.label->Render());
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
