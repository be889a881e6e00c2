// The detail panel of the pet select view: gauges, grade, and the tab window
// with the information card, the gene marks or the item strip.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetDetailPanel.h"
#include "client/pets/PetPanelKit.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

std::u16string Number(long long value)
{
    return FromUtf8(std::to_string(value));
}

constexpr std::uint32_t kLabelColour = 0xFF404040u;
constexpr std::uint32_t kValueColour = 0xFF000000u;
constexpr std::uint32_t kWarningColour = 0xFFCC3B26u;

// Text placed on the card: centred on (x, y), or from its left edge at x.
void CardText(cStaticText& box, std::int32_t size, std::u16string_view text, std::uint32_t colour, std::int32_t x,
              std::int32_t y, bool centred, bool replace = false)
{
    box.SetFontSize(size);
    const std::int32_t left = centred ? x - box.MeasureText(text) / 2 : x;
    box.DrawTextW(left, y - box.GetLineHeight() / 2, text, colour, replace, true);
}

// A centred value that would run off the card's edge is narrowed to fit.
void NarrowCardText(cStaticText& box, std::int32_t size, std::u16string_view text, std::uint32_t colour, std::int32_t x,
                    std::int32_t y, std::int32_t room)
{
    box.SetFontSize(size);
    const std::int32_t width = box.MeasureText(text);
    if (width <= room || width <= 0) {
        CardText(box, size, text, colour, x, y, true);
        return;
    }
    std::int32_t sw = 64, sh = 64;
    box.GetCharScale(sw, sh);
    box.SetCharScale(std::max(32, 64 * room / width), sh);
    box.DrawTextW(x - room / 2, y - box.GetLineHeight() / 2, text, colour, false, true);
    box.SetCharScale(sw, sh);
}

void SetGauge(cProgressBox& gauge, std::int32_t current, std::int32_t maximum)
{
    // An empty maximum shows an empty gauge rather than a division by zero.
    const float value = maximum > 0 ? std::clamp(float(current) / float(maximum), 0.0f, 1.0f) : 0.0f;
    gauge.SetValue(value, true);
    gauge.SetText(Number(current) + u"/" + Number(maximum), 0xFFFFFFFFu);
}

} // namespace

bool cPetDetailPanel::Build(cRenderer* renderer, const std::string& font, cSoundFactory* sounds)
{
    const LogicalSize& screen = LogicalScreenSize();
    if (!statusText.Create(renderer, 192, 32) || !statusText.LoadFont(font, 15)) {
        return false;
    }
    statusText.SetTextStyle(kTextShadow);
    statusText.SetOutlineColor(0xFF000000u);
    statusText.SetTextOnly(true);
    Lumra::Show(statusText, false);
    if (!topBack.LoadXML(renderer, kTopBackLayout, 14, 267) || !topBack.Resize(420, topBack.GetHeight())) {
        return false;
    }
    topBack.SetVisible(false);
    topBack.SetEnable(false);
    geneMarks.clear();
    for (int i = 0; i < 6; ++i) {
        auto mark = std::make_unique<cStaticText>();
        if (!mark->Create(renderer, 1, 1) || !mark->LoadFont(font, 14)) {
            return false;
        }
        for (int j = 0; j < 4; ++j) {
            if (!mark->SetImageFile(j, kGeneMarkImages[std::size_t(j)])) {
                return false;
            }
        }
        mark->SizeToImage();
        Lumra::Show(*mark, false);
        geneMarks.push_back(std::move(mark));
    }
    elementMark.Create(renderer, 1, 1);
    for (int i = 0; i < 3; ++i) {
        if (!elementMark.SetImageFile(i, kElementImages[std::size_t(i)])) {
            return false;
        }
    }
    elementMark.SizeToImage();
    Lumra::Show(elementMark, false);
    if (!topDialog.Create(renderer, 1, 1) || !topDialog.SetImageFile(0, kTopDialogImage)) {
        return false;
    }
    topDialog.SizeToImage();
    topDialog.SetSize(screen.width, topDialog.GetHeight());
    // The board and the stage lie under the model and the panel's controls.
    topDialog.SetDepth(998);
    Lumra::Show(topDialog, false);
    if (!windowBack.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!windowBack.SetImageFile(i, kWindowBackImages[std::size_t(i)])) {
            return false;
        }
    }
    windowBack.SizeToImage();
    windowBack.SetDepth(999);
    Lumra::Show(windowBack, false);
    if (!nameButton.Create(renderer, screen.width, screen.height) || !nameButton.SetImageFile(0, kNameButtonImage) ||
        !SetPanelPressSound(nameButton, kButtonSound, sounds)) {
        return false;
    }
    nameButton.SizeToImage();
    Lumra::Show(nameButton, false);
    // The information card is drawn over the whole tab window.
    if (!nameText.Create(renderer, windowBack.GetWidth(), windowBack.GetHeight()) || !nameText.LoadFont(font, 12)) {
        return false;
    }
    nameText.SetTextOnly(true);
    nameText.SetDepth(1001);
    Lumra::Show(nameText, false);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        cRadioBox& tab = tabs[i];
        if (!tab.Create(renderer, 1, 1) || !tab.SetImageFile(0, kTabImages[i][0]) ||
            !tab.SetImageFile(3, kTabImages[i][1]) || !tab.SetImageFile(4, kTabImages[i][1]) ||
            !tab.LoadFont(font, 13) || !SetPanelPressSound(tab, kButtonSound, sounds)) {
            return false;
        }
        tab.SizeToImage();
        tab.SetGroupStart(i == 0);
        const std::uint32_t language = Game().m_languageId;
        if ((language == 3 && i == 0) || (language == 2 && i == 2)) {
            tab.SetCharScale(language == 3 ? 42 : 54, 64);
        }
        const std::u16string label = TextOf(279 + std::uint32_t(i));
        const std::int32_t w = tab.MeasureText(label);
        tab.DrawTextW((std::int32_t(tab.GetWidth()) - w) / 2, (std::int32_t(tab.GetHeight()) - tab.GetLineHeight()) / 2,
                      label, 0xFF4D515Au, true, true);
        Lumra::Show(tab, false);
    }
    if (!MakePetGauges(hpGauge, mpGauge, renderer, font)) {
        return false;
    }
    for (cProgressBox* gauge : {&hpGauge, &mpGauge}) {
        gauge->SetVisible(false);
        gauge->SetEnable(false);
    }
    return true;
}

void cPetDetailPanel::Show(bool show)
{
    Lumra::Show(elementMark, show);
    Lumra::Show(nameText, show);
    Lumra::Show(topDialog, show);
    topBack.SetVisible(show);
    topBack.SetEnable(show);
    Lumra::Show(windowBack, show);
    for (const auto& mark : geneMarks) {
        Lumra::Show(*mark, show);
    }
    for (cProgressBox* gauge : {&hpGauge, &mpGauge}) {
        gauge->SetVisible(show);
        gauge->SetEnable(show);
    }
    Lumra::Show(statusText, show);
    for (cRadioBox& tab : tabs) {
        Lumra::Show(tab, show);
    }
}

void cPetDetailPanel::Release()
{
    geneMarks.clear();
    nameText.Release();
    elementMark.Release();
    topBack.Release();
    topDialog.Release();
    windowBack.Release();
    nameButton.Release();
    hpGauge.Release();
    mpGauge.Release();
    statusText.Release();
    for (cRadioBox& tab : tabs) {
        tab.Release();
    }
}

bool cPetSelectView::GetSelectedPetInfo(DragonInfo& out, std::uint8_t& hatched) const
{
    if (ownSelected != 0) {
        if (const DragonInfo* dragon = ClientPlayer().FindDragon(selectedPetId)) {
            out = *dragon;
            hatched = dragon->is_hatching;
        }
        return true;
    }
    const DragonInfo* record = FindRecord(selectedPetId);
    if (record == nullptr) {
        return false;
    }
    out = *record;
    // Foreign dragons are shown grown up.
    hatched = 1;
    return true;
}

bool cPetSelectView::DrawPetInfoCard(const DragonInfo& dragon, cStaticText& box, const PetInfo& info, bool own)
{
    box.SetWordWrap(false);
    CardText(box, 12, TextOf(291), kLabelColour, 24, 27, false, true);
    CardText(box, 16, dragon.name, kValueColour, 206 - (own ? 32 : 12), 27, true);
    CardText(box, 11, TextOf(292), kLabelColour, 80, 61, true);
    NarrowCardText(box, 11, info.name, kValueColour, 80, 81, 2 * (80 - 14));
    CardText(box, 11, TextOf(293), kLabelColour, 213, 61, true);
    CardText(box, 11, Number(dragon.mating_count) + u"/" + Number(info.mating_count),
             dragon.mating_count <= 1 ? kWarningColour : kValueColour, 213, 81, true);
    CardText(box, 11, TextOf(294), kLabelColour, 304, 61, true);
    CardText(box, 11, Number(info.cost), kValueColour, 304, 81, true);
    CardText(box, 11, TextOf(295), kLabelColour, 62, 109, true);
    CardText(box, 11, Number(dragon.status.striking_power), kValueColour, 62, 129, true);
    CardText(box, 11, TextOf(296), kLabelColour, 171, 109, true);
    CardText(box, 11, Number(dragon.status.defensive_power), kValueColour, 171, 129, true);
    CardText(box, 11, TextOf(297), kLabelColour, 280, 109, true);
    CardText(box, 11, Number(dragon.status.agility), kValueColour, 280, 129, true);
    CardText(box, 12, TextOf(298), kLabelColour, 24, 167, false);
    CardText(box, 12, TextOf(299), kLabelColour, 24, 214, false);
    // Skills by row; a row with several skills lists their names on one line
    // instead of drawing them over one another.
    const std::vector<SkillInfo>& table = Game().Skills();
    std::vector<const SkillInfo*> rows[2];
    for (const DragonSkill& skill : dragon.skills) {
        if (skill.skill_id >= table.size() || table[skill.skill_id].type == 8192) {
            continue;
        }
        const SkillInfo& row = table[skill.skill_id];
        rows[(row.style & 0xF0) == 0x20 ? 1 : 0].push_back(&row);
    }
    constexpr std::int32_t kRowY[2] = {167, 214};
    constexpr std::int32_t kRowWidth = 2 * (380 - 220);
    for (int r = 0; r < 2; ++r) {
        if (rows[r].empty()) {
            continue;
        }
        const std::int32_t y = kRowY[r];
        std::u16string names;
        for (const SkillInfo* row : rows[r]) {
            std::u16string next = names.empty() ? row->skill_name : names + u" / " + row->skill_name;
            box.SetFontSize(11);
            if (!names.empty() && box.MeasureText(next + u" \u2026") > kRowWidth) {
                names += u" \u2026";
                break;
            }
            names = std::move(next);
        }
        CardText(box, 11, names, kValueColour, 220, y - 10, true);
        if (rows[r].size() == 1) {
            CardText(box, 10, u"(" + rows[r].front()->skill_desc + u")", kWarningColour, 220, y + 7, true);
        }
        box.SetFontSize(11);
    }
    return true;
}

bool cPetSelectView::ShowPetDetail(std::int32_t tab)
{
    if (tab < kDetailTabInfo || tab > kDetailTabItems) {
        return false;
    }
    DragonInfo dragon;
    std::uint8_t hatched = 0;
    if (petModel == nullptr || !GetSelectedPetInfo(dragon, hatched)) {
        return false;
    }
    const DragonStatus& s = dragon.status;
    SetGauge(detail.hpGauge, s.current_hp, s.max_hp);
    SetGauge(detail.mpGauge, s.current_mp, s.max_mp);
    detail.windowBack.SetImageFrame(tab, true);
    for (const auto& mark : detail.geneMarks) {
        Lumra::Show(*mark, false);
    }
    // The buttons keep a press that is under way when they stay shown: the
    // panel is drawn again while the player clicks.
    const bool nameShown = tab == kDetailTabInfo && ownSelected != 0;
    const bool geneInfoShown = tab == kDetailTabGenes;
    if (!geneInfoShown) {
        geneInfo.ShowButton(false);
    }
    if (!nameShown) {
        Lumra::Show(detail.nameButton, false);
    }
    PetInfo info;
    if (!Game().GetPetInfo(dragon.type, info)) {
        geneInfo.ShowButton(false);
        Lumra::Show(detail.nameButton, false);
        return false;
    }
    std::u16string stars;
    for (std::uint32_t i = 0; i < info.level; ++i) {
        stars += TextOf(1647);
    }
    detail.statusText.SetWordWrap(false);
    detail.statusText.DrawTextW(std::int32_t(detail.statusText.GetWidth()) - 1 - detail.statusText.MeasureText(stars),
                                1, stars, 0xFFFFD400u, true, true);
    detail.nameText.SetTextStyle(kTextPlain);
    detail.nameText.SetOutlineColor(0xFF000000u);
    detail.nameText.SetFontSize(11);
    switch (tab) {
    case kDetailTabInfo:
        Lumra::Show(detail.nameButton, nameShown);
        DrawPetInfoCard(dragon, detail.nameText, info, ownSelected != 0);
        break;
    case kDetailTabGenes: {
        detail.nameText.EraseText();
        geneInfo.ShowButton(true);
        std::vector<GeneHelpEntry> help;
        std::vector<InjectionEntry> injections;
        std::vector<MutationEntry> mutations;
        DnaRecord genome;
        if (!Game().GetGeneHelp(dragon.type, help) || !Game().GetInjectionInfo(dragon.type, injections) ||
            !Game().GetMutationInfo(dragon.type, mutations) || !petModel->Genes().GetDragonGenome(genome)) {
            geneInfo.ShowButton(false);
            return false;
        }
        // Two rows of three: further traits are told by the gene popup.
        const std::size_t shown = std::min(help.size(), detail.geneMarks.size());
        for (std::size_t i = 0; i < shown; ++i) {
            cStaticText& mark = *detail.geneMarks[i];
            FillGeneMark(genome, dragon.type, help[i], injections, mutations, mark, false, 0);
            Lumra::Show(mark, true);
        }
        break;
    }
    default:
        detail.nameText.EraseText();
        break;
    }
    cPlayer& player = ClientPlayer();
    for (const UsableItemEntry& entry : itemStrip.entries) {
        if (entry.icon == nullptr) {
            continue;
        }
        // Mating items only for the player's own dragons; outside the party
        // view (an adventure) only they are of use.
        std::uint32_t held = 0;
        const bool mating = entry.item.mating_count_up >= 1;
        const bool enable = tab == kDetailTabItems && player.GetItemTotalCnt(entry.item.id, held) && held >= 1 &&
                            (ownSelected != 0 || !mating) && (kind == kPetViewParty || mating);
        entry.icon->SetVisible(tab == kDetailTabItems);
        entry.icon->SetEnable(enable);
        if (entry.label != nullptr) {
            entry.label->SetVisible(tab == kDetailTabItems);
            entry.label->SetEnable(enable);
        }
    }
    detail.tabs[std::size_t(tab)].Select(true);
    detailTab = tab;
    return true;
}

bool cPetSelectView::PlaceDetailPanel(std::int32_t, std::int32_t)
{
    cGameStateManager* manager = &Manager();
    const auto W = std::int32_t(LogicalScreenSize().width);
    const auto H = std::int32_t(LogicalScreenSize().height);
    // The panel fills the band between the top bars and the list.
    const std::int32_t bandTop = manager != nullptr ? std::int32_t(manager->GetQuickBarHeight()) : 0;
    std::int32_t bandBottom = pageList.GetY();
    if (bandBottom <= bandTop) {
        bandBottom = H;
    }
    const auto topDialogHeight = std::int32_t(detail.topDialog.GetHeight());
    detail.topDialog.SetPosition((W - std::int32_t(detail.topDialog.GetWidth())) / 2,
                                 bandTop + (bandBottom - bandTop) / 2 - topDialogHeight / 2);
    const auto backWidth = std::int32_t(detail.windowBack.GetWidth());
    const auto backHeight = std::int32_t(detail.windowBack.GetHeight());
    for (std::size_t k = 0; k < detail.tabs.size(); ++k) {
        cRadioBox& tab = detail.tabs[k];
        tab.SetPosition(W - std::int32_t(tab.GetWidth()) - 21,
                        detail.topDialog.GetY() + 20 + std::int32_t(k) * (backHeight / 3 + 3));
    }
    detail.windowBack.SetPosition(detail.tabs[0].GetX() + 5 - backWidth, detail.tabs[0].GetY());
    geneInfo.PlaceButtonOnFoot(detail.windowBack.GetX(), detail.windowBack.GetY(), backWidth, backHeight);
    detail.nameButton.SetPosition(detail.windowBack.GetX() + 274, detail.windowBack.GetY() - 4);
    detail.nameText.SetPosition(detail.windowBack.GetX(), detail.windowBack.GetY());
    // The mark and the HP gauge, overlapping by 6, centred on half the x of the back plate.
    const std::int32_t gaugeWidth = std::int32_t(detail.hpGauge.GetWidth());
    detail.elementMark.SetPosition(detail.topBack.GetX() / 2 -
                                       (std::int32_t(detail.elementMark.GetWidth()) - 6 + gaugeWidth) / 2,
                                   detail.topDialog.GetY() + 10);
    detail.hpGauge.SetPosition(detail.elementMark.GetX() + std::int32_t(detail.elementMark.GetWidth()) - 6,
                               detail.elementMark.GetY());
    detail.mpGauge.SetPosition(detail.hpGauge.GetX(),
                               detail.hpGauge.GetY() + std::int32_t(detail.hpGauge.GetHeight()) - 1);
    detail.statusText.SetPosition(detail.hpGauge.GetX() + gaugeWidth - std::int32_t(detail.statusText.GetWidth()),
                                  detail.elementMark.GetY() + std::int32_t(detail.elementMark.GetHeight()) - 3);
    const std::int32_t columnWidth = (backWidth - 16) / 3;
    const std::int32_t rowHeight = (backHeight - 70) / 2;
    for (std::size_t i = 0; i < detail.geneMarks.size(); ++i) {
        cStaticText& mark = *detail.geneMarks[i];
        const auto row = std::int32_t(i / 3);
        const auto column = std::int32_t(i % 3);
        mark.SetPosition(
            detail.windowBack.GetX() + column * columnWidth + columnWidth / 2 - std::int32_t(mark.GetWidth()) / 2 + 8,
            detail.windowBack.GetY() + row * rowHeight + rowHeight / 2 - std::int32_t(mark.GetHeight()) / 2 + 8);
    }
    // The back plate lies under the tab window.
    detail.topBack.SetDepth(detail.windowBack.GetDepth() - 1);
    detail.topBack.SetPosition(detail.windowBack.GetX() - 9,
                               detail.topDialog.GetY() + topDialogHeight / 2 - detail.topBack.GetHeight() / 2);
    PlaceItemButtons();
    return true;
}

} // namespace Lumra
