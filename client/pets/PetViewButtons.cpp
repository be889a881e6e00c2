// The pet buttons of each kind of the pet select view, their labels, and the
// upkeep of the list as dragons arrive, leave or come from elsewhere.

#include "client/core/ClientHost.h"

#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/TextEllipsis.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetThumbnail.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "graphics/Texture.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/PetAttribute.h"
#include "gamedata/PetGeneticsRecords.h"
#include "ui/GageBox.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Lumra {

namespace {

// Draws a text with the label's outline style at (x, y): a caption, which
// the dragon keeps clear of, or a text on a plate of its own.
bool DrawLabel(cPetButton& button, std::int32_t x, std::int32_t y, const std::u16string& text, std::uint32_t colour,
               std::uint32_t outline, bool clear, bool caption = true)
{
    cStaticText& label = button.Label();
    const std::uint32_t saved = label.GetOutlineColor();
    label.SetOutlineColor(outline);
    const bool ok =
        caption ? button.SetLabelText(x, y, text, colour, clear) : label.DrawTextW(x, y, text, colour, clear, true);
    label.SetOutlineColor(saved);
    return ok;
}

std::int32_t RightAligned(cPetButton& button, const std::u16string& text, std::int32_t margin)
{
    return std::int32_t(button.GetWidth()) - button.Label().MeasureText(text) - margin;
}

// The card's paper starts 7 px in and rounds its corners by 11 px: a
// caption kept this far in from its sides and its foot stays on the paper,
// halo and all (a line's top is blank above its capitals).
constexpr std::int32_t kNameMargin = 12;
constexpr std::int32_t kNameFoot = 8;
constexpr std::int32_t kCaptionTop = 6;
// A deck card's cost starts this far in, right of the leader's crown with
// room for its letters' halo.
constexpr std::int32_t kDeckCostLeft = kLeaderCrownColumns + 2;
// A card's name is stepped down no smaller than this, on one line or two:
// the dragon keeps the rows a smaller line would save, and smaller letters
// no longer read.
constexpr std::int32_t kCardNameSmallest = 10;
// The name's line, above the foot's rounded corners only at its middle,
// may come this near the card's sides.
constexpr std::int32_t kCardNameMargin = 10;
// A name on two lines stays this small, so the dragon keeps room between
// the cost and the name.
constexpr std::int32_t kCardNameTwoLineSize = 10;
// A caption's lines step by their letters, not by the face's line: the
// Japanese face spaces its lines far apart (19 px at 10), and a card's gene
// column and a two-line name stepped so meet on one row.
std::int32_t CardLineStep(cStaticText& label, std::int32_t gap)
{
    return std::min(label.GetLineHeight(), label.GetFontSize() + gap);
}
// The gene column's Latin letters stand this far apart, a name's two lines
// of kana and kanji this far.
constexpr std::int32_t kGeneLineGap = 2;
constexpr std::int32_t kNameLineGap = 3;
// The palette's paper, around dark letters on a card.
constexpr std::uint32_t kPetCardHalo = 0xFFF7EBD3u;

constexpr std::int32_t kCardHintSize = 14;

// A hint at the card's foot in the name's place, its lines as the text
// table breaks them, in the name's ink and halo, stepped down to the card's
// width: drawn as captions, so the dragon stands clear of it rather than
// under it.
bool DrawCardHint(cPetButton& button, const std::u16string& hint)
{
    std::vector<std::u16string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = hint.find(u'\n', from);
        lines.push_back(hint.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from));
        if (end == std::u16string::npos) {
            break;
        }
        from = end + 1;
    }
    cStaticText& label = button.Label();
    const std::int32_t saved = label.GetFontSize();
    const std::int32_t width = std::int32_t(button.GetWidth()) - kNameMargin * 2;
    const std::int32_t height = std::int32_t(button.GetHeight());
    std::int32_t size = kCardHintSize;
    for (const std::u16string& line : lines) {
        size = std::min(size, FitTextToPlate(label, line, size, width, height, kMinLabelFontSize, 1));
    }
    label.SetFontSize(size);
    const std::int32_t lineHeight = label.GetLineHeight();
    std::int32_t y = height - lineHeight * std::int32_t(lines.size()) - kNameFoot;
    bool ok = true;
    for (const std::u16string& line : lines) {
        ok = DrawLabel(button, (std::int32_t(button.GetWidth()) - label.MeasureText(line)) / 2, y, line, kPetCreamInk,
                       kPetCardHalo, false) &&
             ok;
        y += lineHeight;
    }
    label.SetFontSize(saved);
    return ok;
}

// An unknown species' mark, as large as the room between the card's number
// and its foot holds, never reaching up to the number's line.
bool DrawBookMark(cPetButton& button, const std::u16string& mark, std::int32_t numberSize)
{
    cStaticText& label = button.Label();
    const std::int32_t saved = label.GetFontSize();
    label.SetFontSize(numberSize);
    const std::int32_t top = kCaptionTop + label.GetLineHeight();
    const std::int32_t room = std::int32_t(button.GetHeight()) - kNameFoot - top;
    std::int32_t size = 80;
    label.SetFontSize(size);
    while (size > kCardNameSmallest && label.GetLineHeight() > room) {
        label.SetFontSize(--size);
    }
    const std::int32_t x = (std::int32_t(button.GetWidth()) - label.MeasureText(mark)) / 2;
    const std::int32_t y = top + (room - label.GetLineHeight()) / 2;
    const bool ok = button.SetLabelText(x, y, mark, 0xFFD2D2D2u, false);
    label.SetFontSize(saved);
    return ok;
}

} // namespace

cPetButton* cPetSelectView::NewListButton(std::int32_t labelSize)
{
    auto* button = new cPetButton();
    petButtons.push_back(button);
    if (!pageList.SetupItem(button) || pageList.AddItem(button) == 0) {
        return nullptr;
    }
    button->SetSound(kControlPressed, kButtonSound, application != nullptr ? application->SoundFactory() : nullptr);
    cStaticText& label = button->Label();
    if (!label.LoadFont(UiFontFile(), labelSize)) {
        return nullptr;
    }
    label.SetTextStyle(kTextOutline);
    label.SetOutlineColor(kBlack);
    // Every card writes its captions beside the dragon, never across it:
    // the party's small frame too, whose name takes the foot of its window.
    button->SetPictureClearOfCaptions(true);
    if (!SetButtonImages(*button)) {
        return nullptr;
    }
    button->SetThumbnailSize(std::int32_t(button->GetWidth()) - thumbInsetX,
                             std::int32_t(button->GetHeight()) - thumbInsetY);
    button->SetGroupStart(petButtons.size() == 1);
    return button;
}

bool cPetSelectView::SetButtonImages(cPetButton& button)
{
    const char16_t* normal = nullptr;
    const char16_t* selected = nullptr;
    switch (kind) {
    case kPetViewParty:
        switch (button.GetAttribute()) {
        case kAttributeWater:
            normal = selected = kPartyWater;
            break;
        case kAttributeRock:
            normal = selected = kPartyRock;
            break;
        case kAttributeFire:
            normal = selected = kPartyFire;
            break;
        default:
            // Another attribute keeps the images it has; a new button takes the water frame.
            if (button.GetImageCount() > 0 && button.GetImage(0) != nullptr) {
                return true;
            }
            normal = selected = kPartyWater;
            break;
        }
        break;
    case kPetViewBook:
        normal = kPetButtonOff;
        selected = button.IsEmpty() ? kPetButtonOff : kPetButtonOn;
        break;
    case kPetViewDeck: {
        const char16_t* empty = options.readOnlyDeck ? kDeckPlaceEmpty : kDeckButtonAdd;
        normal = button.IsEmpty() ? empty : button.IsLeader() ? kDeckButtonLeaderOff : kDeckButtonOff;
        selected = button.IsEmpty() ? empty : button.IsLeader() ? kDeckButtonLeaderOn : kDeckButtonOn;
        break;
    }
    default:
        normal = kPetButtonOff;
        selected = kPetButtonOn;
        break;
    }
    if (!button.SetImageFile(0, normal) || !button.SetImageFile(3, selected)) {
        return false;
    }
    // The list made the button a text row; it takes its picture's size.
    std::uint32_t w = 0, h = 0;
    if (cTexture* image = button.GetImage(0); image == nullptr || !image->GetSize(&w, &h)) {
        return false;
    }
    return button.SetSize(w, h);
}

bool cPetSelectView::FinishLayout(bool habitatLike)
{
    const LogicalSize& screen = LogicalScreenSize();
    if (habitatLike) {
        const std::int32_t columns = std::max(pageList.GetColumnCount(), 2);
        const std::int32_t buttonWidth = petButtons.empty() ? 0 : std::int32_t(petButtons.front()->GetWidth());
        pageList.SetItemOrigin(16, 6);
        pageList.SetRowGap(6);
        pageList.SetColumnGap((std::int32_t(screen.width) - 2 * 16 - columns * buttonWidth) / (columns - 1));
        // The habitat's space counter; the pet book has no habitat.
        const bool space = kind == kPetViewHabitat;
        spaceButton.SetVisible(space);
        spaceButton.SetEnable(space);
    } else {
        pageList.SetItemOrigin(0, 0);
        pageList.SetRowGap(6);
        pageList.SetColumnGap(8);
        spaceButton.SetVisible(false);
        titleText.SetVisible(false);
    }
    deckPanel.Show(false);
    pageList.UpdateLayout();
    ShowCurrentPage();
    UpdateHabitatSpaceText();
    UpdateHpMpBars();
    if (habitatLike) {
        SetGaugeAnimation(true);
    }
    return true;
}

bool cPetSelectView::BuildHabitatButtons()
{
    ClearPetButtons();
    if (!options.fillFromPlayer) {
        return FinishLayout(true);
    }
    cPlayer& player = ClientPlayer();
    const std::vector<DragonHabitat>& habitats = player.GetDragonHabitatList();
    if (habitats.empty()) {
        return false;
    }
    const std::uint32_t shown = habitats.front().id;
    for (const auto& dragon : player.GetDragons()) {
        std::uint32_t habitat = 0;
        if (!player.GetUserDragonHabitatID(dragon->id, habitat) || habitat != shown) {
            continue;
        }
        cPetButton* button = NewListButton(16);
        if (button == nullptr) {
            return false;
        }
        button->SetThumbnailOffset(0, -8);
        button->SetThumbnailScale(0.65f, 0.65f);
        SetHabitatLabels(*button, *dragon);
        button->SetPetId(dragon->id);
        std::uint32_t attribute = 0;
        Game().GetPetAttribute(dragon->type, attribute);
        button->SetAttribute(attribute);
        SetAttributeIcon(*button);
    }
    return FinishLayout(true);
}

bool cPetSelectView::BuildPartyButtons()
{
    ClearPetButtons();
    if (options.fillFromPlayer) {
        cPlayer& player = ClientPlayer();
        std::vector<DeckSlot> slots;
        if (!player.GetSortedBattlePetsInDeck(std::int16_t(player.GetPlayerInfo().sel_deck_id), slots) ||
            slots.empty()) {
            return false;
        }
        for (const DeckSlot& slot : slots) {
            cPetButton* button = NewListButton(12);
            if (button == nullptr) {
                return false;
            }
            button->SetEmpty(slot.is_empty != 0);
            button->SetLeader(false);
            if (options.statusBars && !button->CreateStatusBars()) {
                return false;
            }
            std::uint16_t type = 0;
            std::uint32_t attribute = 0;
            if (player.GetDragonType(slot.pet_id, type) && Game().GetPetAttribute(type, attribute)) {
                button->SetAttribute(attribute);
            }
            DragonInfo dragon;
            std::u16string name = player.GetDragonInfo(slot.pet_id, dragon) ? std::u16string(dragon.name) : u"";
            SetNameLabel(*button, name, kWhite, true);
            button->SetPetId(slot.is_empty != 0 ? kNoPet : slot.pet_id);
            if (slot.is_empty == 0 &&
                !SetPetOnButtonById(slot.pet_id, nullptr, type, 0, false, nullptr, nullptr, nullptr)) {
                return false;
            }
        }
    }
    FinishLayout(false);
    return true;
}

namespace {

// The best-graded genotype of each documented locus (homozygous 1, then
// heterozygous, then homozygous 0); a locus its factors leave ungraded keeps
// the species' own shipped look, so a flame sac is not worn by every species.
bool RepresentativeGenome(std::uint16_t type, DnaRecord& out)
{
    cGameManager& game = Game();
    std::vector<GeneHelpEntry> help;
    if (!game.GetGeneHelp(type, help)) {
        return false;
    }
    ReferencePetInfo look;
    cDragonGenes genes;
    genes.SetDragonGenome(game.GetSpeciesLook(type, look) ? look.genome : DnaRecord{});
    for (const GeneHelpEntry& entry : help) {
        static constexpr std::uint8_t kTried[3][2] = {{1, 1}, {1, 0}, {0, 0}};
        int best = 0;
        int bestGrade = -1;
        bool graded = false;
        for (int i = 0; i < 3; ++i) {
            std::uint8_t mark = 0;
            float factor = 0.0f;
            game.GetGeneFactor(type, entry.chromosome, entry.locus, kTried[i][0], kTried[i][1], mark, factor);
            graded = graded || (bestGrade >= 0 && int(mark) != bestGrade);
            if (int(mark) > bestGrade) {
                bestGrade = mark;
                best = i;
            }
        }
        if (!graded) {
            continue;
        }
        genes.SetGene(entry.chromosome, 0, entry.locus, kTried[best][0]);
        genes.SetGene(entry.chromosome, 1, entry.locus, kTried[best][1]);
    }
    return genes.GetDragonGenome(out);
}

} // namespace

bool cPetSelectView::BuildBookButtons()
{
    ClearPetButtons();
    cGameManager& game = Game();
    const auto& types = game.Pets();
    petRecords.clear();
    petRecords.resize(types.size());
    std::uint32_t number = 0;
    for (const auto& info : types) {
        ++number;
        DragonInfo& record = petRecords[number - 1];
        const std::u16string typeName = info->name;
        std::copy_n(typeName.begin(), std::min(typeName.size(), DragonInfo::kNameSize - 1), record.name);
        record.id = info->type;
        record.type = info->type;
        record.is_hatching = 1;
        record.is_wait_state = 1;
        cPetButton* button = NewListButton(16);
        if (button == nullptr) {
            return false;
        }
        button->SetThumbnailOffset(0, -8);
        const bool registered = std::find(bookTypes.begin(), bookTypes.end(), info->type) != bookTypes.end();
        if (!registered) {
            button->SetPetId(info->type);
            SetBookNumberLabel(*button, number);
            DrawBookMark(*button, TextOf(322), button->Label().GetFontSize());
            // No dragon: the slot stays empty of a picture.
            button->SetEmpty(true);
            SetButtonImages(*button);
            continue;
        }
        if (!RepresentativeGenome(info->type, record.genome)) {
            return false;
        }
        record.mating_count = std::int16_t(info->mating_count);
        PetStatInfo stat;
        if (game.GetPetStat(info->type, stat)) {
            game.ApplyDragonDNAForStatUp(stat, record.genome);
            DragonStatus& s = record.status;
            s.current_hp = s.max_hp = s.pure_max_hp = stat.hp;
            s.current_mp = s.max_mp = s.pure_max_mp = stat.mp;
            s.striking_power = s.pure_striking_power = std::uint32_t(stat.striking_power);
            s.defensive_power = s.pure_defensive_power = std::uint32_t(stat.defensive_power);
            s.agility = s.pure_agility = std::uint32_t(stat.agility);
            // A book entry is the species at its first level.
            s.level = 1;
        }
        if (!game.GetSkillsOfPet(info->type, record.genome, record.skills)) {
            return false;
        }
        button->SetPetId(info->type);
        if (!SetPetOnButton(std::int32_t(petButtons.size()) - 1, info->type, &record.genome, info->type, 0, nullptr,
                            nullptr, nullptr)) {
            return false;
        }
        std::uint32_t attribute = 0;
        game.GetPetAttribute(info->type, attribute);
        button->SetAttribute(attribute);
    }
    return FinishLayout(true);
}

bool cPetSelectView::SetPetOnButton(std::int32_t index, std::uint32_t petId, const DnaRecord* genome,
                                    std::uint16_t petType, std::int32_t thumbnailValue, const char16_t* name,
                                    const DragonStatus* status, const std::vector<DragonSkill>* skills)
{
    if (index < 0 || std::size_t(index) >= petButtons.size()) {
        return false;
    }
    cPetButton& button = *petButtons[std::size_t(index)];
    cPlayer& player = ClientPlayer();
    button.SetEmpty(false);
    switch (kind) {
    case kPetViewBook:
        // The pose the picture starts from; the card fits the dragon to
        // fill the room its captions leave.
        button.SetThumbnailScale(0.5f, 0.5f);
        // The long tail reaches further left than the snout right.
        button.SetThumbnailOffset(6, -8);
        break;
    case kPetViewDeck:
        button.SetThumbnailScale(0.65f, 0.65f);
        button.SetThumbnailOffset(0, -8);
        break;
    case kPetViewParty: {
        std::uint16_t type = petType;
        if (genome == nullptr) {
            player.GetDragonType(petId, type);
        }
        std::pair<std::int32_t, std::int32_t> offset{0, 0};
        Game().GetThumbnailInfo(type, offset);
        // Our dragons are drawn large: at the designed 0.8, lifted 48 more,
        // only their feet showed in the party's small frame. Half size, the
        // species' lift scaled with it, as the other small frames place it.
        constexpr float kPartyScale = 0.5f;
        button.SetThumbnailOffset(std::int32_t(std::lround(float(offset.first) * kPartyScale)),
                                  std::int32_t(std::lround(float(offset.second) * kPartyScale)) - 10);
        button.SetThumbnailScale(kPartyScale, kPartyScale);
        button.SetThumbnailUnder(true);
        button.ShowRetireMark();
        button.SetThumbnailClearColor(80, 80, 80, 255);
        // The frame, drawn over the picture, covers its edge: the dragon
        // stands inside the frame's border, none of it under it.
        button.SetPictureInset(8);
        break;
    }
    default:
        button.SetThumbnailOffset(0, -8);
        break;
    }
    // The captions first: the picture is made for the room they leave.
    std::uint16_t type = petType;
    if (!SetPetCaptions(button, petId, genome, type, name, status, skills)) {
        return false;
    }
    const bool made = genome != nullptr ? button.SetFromDna(petId, genome, petType, thumbnailValue)
                                        : button.SetFromUserPet(petId, thumbnailValue);
    if (!made) {
        return false;
    }
    if (petId == selectedPetId && petModel != nullptr && !ShowSelectedDetail()) {
        return false;
    }
    if (!SetButtonImages(button)) {
        return false;
    }
    if (kind != kPetViewDeck) {
        return true;
    }
    button.MirrorThumbnail();
    std::uint32_t attribute = 0;
    if (!Game().GetPetAttribute(type, attribute)) {
        return false;
    }
    button.SetAttribute(attribute);
    // The element icon is decoration: a slot without it still holds its dragon.
    SetAttributeIcon(button);
    return true;
}

bool cPetSelectView::SetPetCaptions(cPetButton& button, std::uint32_t petId, const DnaRecord* genome,
                                    std::uint16_t& type, const char16_t* name, const DragonStatus* status,
                                    const std::vector<DragonSkill>* skills)
{
    cPlayer& player = ClientPlayer();
    if (DragonInfo dragon; kind == kPetViewHabitat && genome == nullptr && player.GetDragonInfo(petId, dragon)) {
        // The player's own dragon drawn again (hatched, injected) keeps the
        // captions its card was built with.
        SetHabitatLabels(button, dragon);
        return true;
    }
    if (kind == kPetViewBook) {
        // The book's number over its species' name.
        const auto at = std::find(petButtons.begin(), petButtons.end(), &button);
        const DragonInfo* record = FindRecord(petId);
        button.HoldPicture(true);
        bool ok = SetBookNumberLabel(button, std::uint32_t(at - petButtons.begin()) + 1);
        button.Label().SetFontSize(14);
        ok = SetNameLabel(button, record != nullptr ? std::u16string(record->name) : TextOf(334), kWhite, false) && ok;
        button.Label().SetFontSize(16);
        return button.HoldPicture(false) && ok;
    }
    if (kind != kPetViewDeck) {
        std::u16string shown = TextOf(334);
        if (genome != nullptr) {
            if (const DragonInfo* record = FindRecord(petId)) {
                shown = record->name;
            }
        } else if (DragonInfo dragon; player.GetDragonInfo(petId, dragon)) {
            shown = dragon.name;
        }
        return SetNameLabel(button, shown, kWhite, true);
    }
    // Deck slots.
    std::u16string shownName;
    DnaRecord shownGenome;
    if (genome != nullptr) {
        DragonInfo record;
        record.id = petId;
        record.genome = *genome;
        record.type = type;
        record.is_wait_state = 1;
        record.is_hatching = 1;
        if (name != nullptr) {
            const std::u16string given(name);
            std::copy_n(given.begin(), std::min(given.size(), DragonInfo::kNameSize - 1), record.name);
            shownName = given;
        }
        if (status != nullptr) {
            record.status = *status;
        }
        if (skills != nullptr) {
            record.skills = *skills;
        }
        petRecords.push_back(record);
        shownGenome = *genome;
    } else {
        DragonInfo dragon;
        if (player.GetDragonInfo(petId, dragon)) {
            shownName = dragon.name;
            type = dragon.type;
            shownGenome = dragon.genome;
        }
    }
    button.HoldPicture(true);
    PetInfo info;
    bool ok = SetCostLabel(button, Game().GetPetInfo(type, info) ? std::int32_t(info.cost) : 0, true);
    if (options.showDeckMarks) {
        ok = SetGeneLines(button, type, shownGenome) && ok;
    }
    button.Label().SetFontSize(14);
    ok = SetNameLabel(button, shownName, kWhite, false) && ok;
    return button.HoldPicture(false) && ok;
}

bool cPetSelectView::SetPetOnButtonById(std::uint32_t petId, const DnaRecord* genome, std::uint16_t petType,
                                        std::int32_t thumbnailValue, bool includeEmpty, const char16_t* name,
                                        const DragonStatus* status, const std::vector<DragonSkill>* skills)
{
    for (std::size_t i = 0; i < petButtons.size(); ++i) {
        const cPetButton& button = *petButtons[i];
        if (button.GetPetId() == petId && (includeEmpty || !button.IsEmpty())) {
            return SetPetOnButton(std::int32_t(i), petId, genome, petType, thumbnailValue, name, status, skills);
        }
    }
    return false;
}

void cPetSelectView::SetHabitatLabels(cPetButton& button, const DragonInfo& dragon, const std::u16string* hint)
{
    button.HoldPicture(true);
    if (options.showDeckMarks) {
        SetDeckMarkLabel(button, dragon.id, true);
        SetGeneLines(button, dragon.type, dragon.genome);
    } else {
        PetInfo info;
        SetCostLabel(button, Game().GetPetInfo(dragon.type, info) ? std::int32_t(info.cost) : 0, true);
    }
    button.Label().SetFontSize(14);
    if (hint != nullptr) {
        DrawCardHint(button, *hint);
    } else {
        SetNameLabel(button, std::u16string(dragon.name), kWhite, false);
    }
    button.Label().SetFontSize(16);
    button.HoldPicture(false);
}

bool cPetSelectView::SetCardHint(std::uint32_t petId, const std::u16string& hint)
{
    const std::uint32_t shown = hint.empty() ? kNoPet : petId;
    if (shown == hintedPetId && (shown == kNoPet || hint == cardHint)) {
        return true;
    }
    bool ok = true;
    for (cPetButton* button : petButtons) {
        const std::uint32_t id = button->GetPetId();
        DragonInfo dragon;
        if (button->IsEmpty() || (id != hintedPetId && id != shown) || !ClientPlayer().GetDragonInfo(id, dragon)) {
            continue;
        }
        SetHabitatLabels(*button, dragon, id == shown ? &hint : nullptr);
    }
    hintedPetId = shown;
    cardHint = shown == kNoPet ? std::u16string() : hint;
    return ok;
}

bool cPetSelectView::SetCostLabel(cPetButton& button, std::int32_t cost, bool clear)
{
    std::u16string text;
    FormatText(text, TextOf(1554), std::int32_t(std::int16_t(cost)), 0, 0);
    // A deck card keeps its top left corner for the leader's crown, whichever
    // card leads (a new leader's captions are not drawn again): its cost
    // steps down to the room right of the crown.
    cStaticText& label = button.Label();
    const std::int32_t saved = label.GetFontSize();
    const std::int32_t left = kind == kPetViewDeck ? kDeckCostLeft : kNameMargin;
    FitTextToPlate(label, text, saved, std::int32_t(button.GetWidth()) - left - kNameMargin,
                   std::int32_t(button.GetHeight()), std::min(saved, kCardNameSmallest), 1);
    // Dark ink in a paper halo: white washes out on the card's cream, and
    // the halo keeps the letters clear of the dragon.
    const bool ok = DrawLabel(button, RightAligned(button, text, kNameMargin), kCaptionTop, text, kPetCreamInk,
                              kPetCardHalo, clear);
    label.SetFontSize(saved);
    return ok;
}

bool cPetSelectView::SetBookNumberLabel(cPetButton& button, std::uint32_t number)
{
    std::u16string text;
    FormatText(text, TextOf(1555), number, 0);
    return DrawLabel(button, RightAligned(button, text, kNameMargin), kCaptionTop, text, kPetCreamInk, kPetCardHalo,
                     true);
}

bool cPetSelectView::SetGeneLines(cPetButton& button, std::uint16_t petType, const DnaRecord& genome)
{
    std::vector<std::u16string> lines;
    if (!Game().BuildGeneHelpLines(petType, genome, lines)) {
        return false;
    }
    const std::int32_t saved = button.Label().GetFontSize();
    button.Label().SetFontSize(10);
    std::int32_t y = 24;
    bool ok = true;
    for (const std::u16string& line : lines) {
        ok = DrawLabel(button, RightAligned(button, line, kNameMargin), y, line, kPetCreamInk, kPetCardHalo, false) &&
             ok;
        y += CardLineStep(button.Label(), kGeneLineGap);
    }
    button.Label().SetFontSize(saved);
    return ok;
}

bool cPetSelectView::SetDeckMarkLabel(cPetButton& button, std::uint32_t petId, bool clear)
{
    if (clear) {
        button.EraseLabel();
    }
    if (!ClientPlayer().IsPetInDeck(petId)) {
        return true;
    }
    const std::u16string text = TextOf(1666);
    const std::int32_t saved = button.Label().GetFontSize();
    button.Label().SetFontSize(10);
    const bool ok =
        DrawLabel(button, RightAligned(button, text, kNameMargin), 7, text, 0xFF31F700u, 0xFF146400u, false);
    button.Label().SetFontSize(saved);
    return ok;
}

bool cPetSelectView::SetNameLabel(cPetButton& button, const std::u16string& text, std::uint32_t colour, bool clear)
{
    cStaticText& label = button.Label();
    // A long name steps down until it fits the card, outline included (a
    // Japanese species name is few letters yet wide), takes two lines of
    // small letters where even the smallest readable size does not, and is
    // cut with "..." only where two lines do not hold it either; the card's
    // other captions keep the size.
    const std::int32_t saved = label.GetFontSize();
    const std::int32_t plateWidth = std::int32_t(button.GetWidth()) - kCardNameMargin * 2;
    const std::int32_t plateHeight = std::int32_t(button.GetHeight());
    const std::int32_t smallest = std::min(saved, kCardNameSmallest);
    std::u16string shown = text;
    FitTextToPlate(label, shown, saved, plateWidth, plateHeight, smallest, 1);
    std::vector<std::u16string> lines{shown};
    if (!TextFitsPlate(label, shown, plateWidth, plateHeight, 1) && shown.size() > 1) {
        auto [first, second] = NameInTwoLines(shown);
        std::int32_t size = std::min(saved, kCardNameTwoLineSize) + 1;
        do {
            label.SetFontSize(--size);
        } while (size > smallest && !(TextFitsPlate(label, first, plateWidth, plateHeight, 1) &&
                                      TextFitsPlate(label, second, plateWidth, plateHeight, 1)));
        if (TextFitsPlate(label, first, plateWidth, plateHeight, 1) &&
            TextFitsPlate(label, second, plateWidth, plateHeight, 1)) {
            lines = {std::move(first), std::move(second)};
        }
    }
    if (lines.size() == 1) {
        EllipsizeTextToPlate(label, lines[0], plateWidth, plateHeight);
    }
    // The last line stands where a name of one line does, the first above it.
    const std::int32_t lineHeight = CardLineStep(label, kNameLineGap);
    std::int32_t y = std::int32_t(button.GetHeight()) - label.GetLineHeight() -
                     lineHeight * (std::int32_t(lines.size()) - 1) - kNameFoot;
    // A white name is drawn in the card's ink and paper halo: white washes
    // out on the card's cream and on a light dragon. The party's card is a
    // dark grey under its dragon: there the name is paper in an ink halo, as
    // the dark ink sank into the grey around its thin halo.
    const bool inked = colour == kWhite;
    const bool darkCard = button.OnDarkGround();
    const std::uint32_t ink = darkCard ? kPetCardHalo : kPetCreamInk;
    const std::uint32_t halo = darkCard ? kPetCreamInk : kPetCardHalo;
    button.HoldPicture(true);
    bool ok = true;
    for (const std::u16string& line : lines) {
        const std::int32_t x = (std::int32_t(button.GetWidth()) - label.MeasureText(line)) / 2;
        const bool first = clear && &line == &lines.front();
        ok = (inked ? DrawLabel(button, x, y, line, ink, halo, first)
                    : button.SetLabelText(x, y, line, colour, first)) &&
             ok;
        y += lineHeight;
    }
    label.SetFontSize(saved);
    return button.HoldPicture(false) && ok;
}

// ---- upkeep of the list

bool cPetSelectView::ClearPetButtons()
{
    if (!pageList.Items().empty()) {
        pageList.RemoveAllItems();
        pageList.PageBox().SetCurrentPage(0);
        pageList.PageBox().UpdateLabel();
    }
    for (cPetButton* button : petButtons) {
        delete button;
    }
    petButtons.clear();
    hintedPetId = kNoPet;
    cardHint.clear();
    return true;
}

bool cPetSelectView::ClearGeneMarks()
{
    detail.ClearGeneMarks();
    return true;
}

bool cPetSelectView::ClearGeneInfoMarks()
{
    geneInfo.ClearMarks();
    return true;
}

bool cPetSelectView::AddPetButton(std::uint32_t dragonId)
{
    cPlayer& player = ClientPlayer();
    std::uint32_t habitat = 0;
    if (!player.CheckDragonID(dragonId) || player.GetDragonHabitatList().empty() ||
        !player.GetUserDragonHabitatID(dragonId, habitat) || habitat != player.GetDragonHabitatList().front().id) {
        return false;
    }
    cPetButton* button = NewListButton(16);
    if (button == nullptr) {
        return false;
    }
    button->SetThumbnailOffset(0, -8);
    DragonInfo dragon;
    player.GetDragonInfo(dragonId, dragon);
    SetHabitatLabels(*button, dragon);
    button->SetPetId(dragonId);
    button->SetThumbnailScale(0.65f, 0.65f);
    std::uint32_t attribute = 0;
    if (!Game().GetPetAttribute(dragon.type, attribute)) {
        return false;
    }
    button->SetAttribute(attribute);
    SetAttributeIcon(*button);
    UpdateHabitatSpaceText();
    return true;
}

bool cPetSelectView::RemovePetButton(std::uint32_t dragonId)
{
    const auto it = std::find_if(petButtons.begin(), petButtons.end(),
                                 [dragonId](const cPetButton* button) { return button->GetPetId() == dragonId; });
    if (it != petButtons.end()) {
        pageList.RemoveItem(*it);
        delete *it;
        petButtons.erase(it);
    }
    if (!HideDetail()) {
        return false;
    }
    return UpdateHabitatSpaceText();
}

bool cPetSelectView::SetPetRecords(const std::vector<DragonInfo>& records, std::uint32_t region, std::uint16_t stage)
{
    petRecords = records;
    for (DragonInfo& record : petRecords) {
        record.mating_count = 0;
        cPetButton* button = NewListButton(12);
        if (button == nullptr) {
            return false;
        }
        button->SetOwn(false);
        button->SetEmpty(false);
        if (options.statusBars && !button->CreateStatusBars()) {
            return false;
        }
        // A record of no dragon leaves its slot empty and the list goes on.
        if (record.id == kNoPet) {
            button->SetPetId(kNoPet);
            if (!SetButtonImages(*button)) {
                return false;
            }
            continue;
        }
        std::uint32_t attribute = 0;
        if (!Game().GetPetAttribute(record.type, attribute)) {
            return false;
        }
        button->SetAttribute(attribute);
        if (!SetButtonImages(*button)) {
            return false;
        }
        std::u16string name(record.name);
        SetNameLabel(*button, name, kWhite, true);
        button->SetPetId(record.id);
        if (!SetPetOnButtonById(record.id, &record.genome, record.type, 0, false, nullptr, nullptr, nullptr)) {
            return false;
        }
    }
    pageList.UpdateLayout();
    ShowCurrentPage();
    regionId = region;
    stageId = stage;
    UpdateHpMpBars();
    SetGaugeAnimation(true);
    return true;
}

bool cPetSelectView::SetAttributeIcon(cPetButton& button)
{
    std::u16string file;
    const std::uint32_t attribute = button.GetAttribute();
    if (attribute < 1 || attribute > 3 || !Game().GetSeekElementalFile(int(attribute), file) || file.empty()) {
        return false;
    }
    return button.SetIcon(file);
}

void cPetSelectView::SetGaugeAnimation(bool on)
{
    for (cPetButton* button : petButtons) {
        for (const auto& gauge : button->Gauges()) {
            gauge->SetAnimate(on);
        }
    }
}

bool cPetSelectView::UpdateHpMpBar(std::int32_t index)
{
    if (index < 0 || std::size_t(index) >= petButtons.size()) {
        return false;
    }
    cPetButton& button = *petButtons[std::size_t(index)];
    if (button.IsEmpty()) {
        return true;
    }
    DragonInfo dragon;
    if (button.IsOwn()) {
        ClientPlayer().GetDragonInfo(button.GetPetId(), dragon);
    } else if (const DragonInfo* record = FindRecord(button.GetPetId())) {
        dragon = *record;
    } else {
        return false;
    }
    if (cImageBox* mark = button.RetireMark()) {
        if (dragon.status.current_hp == 0) {
            mark->SetVisible(true);
            mark->SetEnable(true);
        } else if (dragon.status.current_hp > 0) {
            mark->SetVisible(false);
            mark->SetEnable(false);
        }
    }
    const auto& gauges = button.Gauges();
    if (gauges.size() >= 2) {
        // A dragon without a maximum shows an empty bar.
        const DragonStatus& s = dragon.status;
        gauges[0]->SetValue(s.max_hp > 0 ? float(s.current_hp) / float(s.max_hp) : 0.0f, false);
        gauges[1]->SetValue(s.max_mp > 0 ? float(s.current_mp) / float(s.max_mp) : 0.0f, false);
    }
    return true;
}

bool cPetSelectView::UpdateHpMpBars()
{
    for (std::size_t i = 0; i < petButtons.size(); ++i) {
        if (!UpdateHpMpBar(std::int32_t(i))) {
            return false;
        }
    }
    return true;
}

std::int32_t cPetSelectView::GetButtonsSpan() const
{
    if (petButtons.empty()) {
        return 0;
    }
    std::int32_t left = petButtons.front()->GetX();
    std::int32_t right = left;
    for (const cPetButton* button : petButtons) {
        left = std::min(left, button->GetX());
        right = std::max(right, button->GetX() + std::int32_t(button->GetWidth()));
    }
    return right - left;
}

std::int32_t cPetSelectView::GetPetButtonX(std::int32_t index) const
{
    return index >= 0 && std::size_t(index) < petButtons.size() ? petButtons[std::size_t(index)]->GetX() : 0;
}

std::int32_t cPetSelectView::GetPetButtonY(std::int32_t index) const
{
    return index >= 0 && std::size_t(index) < petButtons.size() ? petButtons[std::size_t(index)]->GetY() : 0;
}

std::int32_t cPetSelectView::GetPetButtonWidth(std::int32_t index) const
{
    return index >= 0 && std::size_t(index) < petButtons.size()
               ? std::int32_t(petButtons[std::size_t(index)]->GetWidth())
               : 0;
}

// A scripted step locks the turning of pages; the buttons on the page keep
// taking input as the step enables them.
void cPetSelectView::LockPaging(bool lock)
{
    pageList.PageBox().SetEnable(!lock);
}

void cPetSelectView::LockControlsForStep(std::int32_t step)
{
    lockStep = step;
    detail.EnableNameButton(false);
    spaceButton.SetEnable(false);
    sorting.Enable(false);
}

bool cPetSelectView::SetEventStep(std::int32_t step)
{
    lockStep = step;
    const auto lockControls = [this, step] {
        LockControlsForStep(step);
        LockPaging(true);
    };
    switch (step) {
    case kPetViewStepFree:
        for (cPetButton* button : petButtons) {
            button->SetEnable(true);
            button->SetDepth(1000);
        }
        for (std::int32_t tab = kDetailTabInfo; tab <= kDetailTabItems; ++tab) {
            detail.EnableTab(tab, true);
        }
        detail.EnableNameButton(true);
        spaceButton.SetEnable(spaceButton.IsVisible());
        sorting.Enable(true);
        pageList.SetEnable(true);
        LockPaging(false);
        pageList.PageBox().SetCurrentPage(0);
        pageList.PageBox().UpdateLabel();
        pageList.ArrangeItems();
        ShowCurrentPage();
        UpdateDeckPageTitle();
        break;
    case kPetViewStepFirstPet:
    case kPetViewStepLastPet:
        for (cPetButton* button : petButtons) {
            button->SetEnable(false);
        }
        if (!petButtons.empty()) {
            cPetButton* shown = step == kPetViewStepFirstPet ? petButtons.front() : petButtons.back();
            shown->SetVisible(true);
            shown->SetEnable(true);
            shown->SetDepth(1002);
        }
        lockControls();
        break;
    case kPetViewStepMiddleTab:
        for (cPetButton* button : petButtons) {
            button->SetDepth(1000);
        }
        detail.EnableTab(kDetailTabInfo, false);
        detail.EnableTab(kDetailTabItems, false);
        lockControls();
        break;
    case kPetViewStepDeck:
        for (cPetButton* button : petButtons) {
            button->SetEnable(false);
        }
        LockPaging(true);
        break;
    case kPetViewStepOccupied:
        for (cPetButton* button : petButtons) {
            if (!button->IsEmpty()) {
                button->SetEnable(false);
            }
        }
        LockPaging(true);
        break;
    case kPetViewStepControls:
        lockControls();
        break;
    default:
        break;
    }
    return true;
}

} // namespace Lumra
