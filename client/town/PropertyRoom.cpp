/*
 * Lets the player browse the costumes owned for the assistant and put the centred one on or take
 * it off. Init builds the controls, and a filter button refills the carousel; m_costumes runs
 * parallel to m_owned, while m_carouselMap leads from a carousel position to an index in both. A
 * click switches to kModeRequest and sends the request, OnCostumeReply keeps the result code, and
 * the next Update applies it in ShowCostumeResult and returns to kModeMain. m_centredWorn, set by
 * RefreshWornMarks, decides which way a request goes, so it must be fresh whenever the selection
 * changes.
 */
#include "client/town/PropertyRoom.h"

#include "client/core/ControlGroups.h"
#include "client/core/ReadReply.h"
#include "client/core/UiLook.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/Character.h"
#include "client/social/CharacterBody.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/ScreenBox.h"
#include "ui/UIShader.h"

#include <string>

namespace Lumra {

namespace {

constexpr char16_t kStatusWindow[] = u"ResourceFiles/Shop/PropertyRoom/pr_status_wnd.lsf";
constexpr char16_t kListStrip[] = u"ResourceFiles/Shop/PropertyRoom/list_bg.lsf";
// The shops' flat back button has no room under its arrow for the label.
constexpr char16_t kPropertyBackImage[] = u"ResourceFiles/Shop/Common/Buttons/common_prev_v2.lsf";
constexpr char16_t kWornMark[] = u"ResourceFiles/Shop/PropertyRoom/cs_equip_icon.lsf";
constexpr char16_t kCostumeOff[] = u"ResourceFiles/Shop/PropertyRoom/Btns/costume_off.lsf";
constexpr char16_t kCostumeOn[] = u"ResourceFiles/Shop/PropertyRoom/Btns/costume_on.lsf";
constexpr char16_t kCostumeOffV2[] = u"ResourceFiles/Shop/PropertyRoom/Btns/costume_off_v2.lsf";
constexpr char16_t kCostumeOnV2[] = u"ResourceFiles/Shop/PropertyRoom/Btns/costume_on_v2.lsf";
constexpr char16_t kAllOff[] = u"ResourceFiles/Shop/PropertyRoom/Btns/all_off.lsf";
constexpr char16_t kAllOn[] = u"ResourceFiles/Shop/PropertyRoom/Btns/all_on.lsf";
constexpr const char16_t* kTabImages[2] = {u"ResourceFiles/Shop/PropertyRoom/wear_list.lsf",
                                           u"ResourceFiles/Shop/PropertyRoom/total_list.lsf"};
// Indexed together with m_buttons and kPropertyButtonSounds, so the three orders must agree: back,
// zoom in, zoom out, normal size.
constexpr const char16_t* kPropertyButtonImages[4] = {kPropertyBackImage, Looks::kZoomIn, Looks::kZoomOut,
                                                      Looks::kNormalSize};
constexpr const char16_t* kPropertyButtonSounds[4] = {UiLook::kBackSound, UiLook::kSelect04, UiLook::kSelect03,
                                                      UiLook::kSelect06};
// One text for each filter button; UpdateFilter reads kFilterMasks by the same index, so a filter
// moved here must move there too.
constexpr int kFilterTexts[cPropertyRoom::kFilters] = {165, 166, 168, 169, 171, 172, 173, 174};
constexpr int kPropertyTextBack = 175;
constexpr int kStatusTexts[5] = {324, 325, 326, 327, 328};
constexpr std::uint32_t kBandColour = 0xD8000818u;
constexpr std::uint32_t kPropertyBackShadow = 0xFF283A5Cu;
constexpr std::uint32_t kBackColour = 0xB3FFFFFFu;
constexpr std::uint32_t kStatusLabelColour = 0xFFB2FF83u;
constexpr std::uint32_t kPropertyNameColour = 0xFFFFC80Fu;

// Frames 0-2 unselected, 3-5 selected, 6 disabled.
bool LoadRadioFaces(cRadioBox& box, const char16_t* unselected, const char16_t* selected)
{
    const char16_t* faces[7] = {unselected, unselected, unselected, selected, selected, selected, unselected};
    for (const char16_t* face : faces) {
        if (!box.AddImageFile(face)) {
            return false;
        }
    }
    // The callers create the box 1 by 1, so it takes its real size from its first picture here.
    return box.SetImageFrame(0, true) && box.SizeToImage();
}

std::uint32_t PartFlags(std::uint32_t itemId)
{
    CostumeItemInfo costume;
    // An item without costume data answers 0, which no filter mask matches, so it stays out of the
    // carousel.
    return Game().GetCostumeItemInfo(itemId, costume) ? costume.costume_attribute : 0;
}

} // namespace

cPropertyRoom::cPropertyRoom() = default;

cPropertyRoom::~cPropertyRoom()
{
    cPropertyRoom::Release();
}

bool cPropertyRoom::Init(cClientHost* app, cRenderer* renderer)
{
    if (!AttachBuilt(app, renderer)) {
        return false;
    }
    // Agrees with the last filter button, which MakeFilters selects.
    m_filter = kAllParts;
    cGameStateManager* manager = &Manager();
    m_replies.Take();
    Looks::ShowAssistantQuiet();

    const LogicalSize screen = LogicalScreenSize();
    if (!Looks::MakeBackground(m_background, renderer)) {
        return false;
    }
    // The assistant's figures: built and kept current, but not shown here.
    if (!m_status.Create(renderer, 1, 1) || !m_status.AddImageFile(kStatusWindow) ||
        !m_status.LoadFont(UiFontFile(), 11)) {
        return false;
    }
    m_status.SetPosition(std::int32_t(screen.width) - std::int32_t(m_status.GetWidth()) - 8, 8);
    Show(m_status, false);
    // The order counts: MakeFilters stands its row on the list strip, and the band, the back
    // button and the tabs are in turn placed by the first filter's y.
    if (!Looks::MakeListStrip(m_listStrip, renderer, kListStrip) ||
        !Looks::MakeCarousel(m_carousel, manager->Sounds()) || !MakeFilters(renderer)) {
        return false;
    }
    const std::int32_t filterY = m_filters[0].GetY();
    if (!m_filterBand.Create(renderer, screen.width, m_filters[0].GetHeight())) {
        return false;
    }
    m_filterBand.SetColor(kBandColour);
    m_filterBand.SetPosition(0, filterY);
    if (!MakeButtons(renderer)) {
        return false;
    }
    // The tabs stack upwards from the filter row, 14 apart: with the row at 500 and tabs 40 high
    // they land at 446 and 392.
    std::int32_t tabY = filterY;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        cRadioBox& tab = m_tabs[i];
        if (!tab.Create(renderer, 1, 1) || !LoadRadioFaces(tab, kTabImages[i], kTabImages[i])) {
            return false;
        }
        tabY -= std::int32_t(tab.GetHeight()) + 14;
        tab.SetPosition(12, tabY);
        tab.SetGroupStart(i == 0);
        Show(tab, false);
    }
    m_tabs[1].Select(true);

    if (!MakeCostumeButtons(renderer)) {
        return false;
    }
    RefreshWornMarks();
    ShowButtonBar(false);
    // Starts from a fresh stage, so nothing of an earlier Init remains in it; its floor is the top
    // of the filter row.
    m_stage = {};
    m_stage.SetFloor(m_filters[0].GetY());
    return m_stage.SetZoom(1.0f, true) && SetMode(kModeMain);
}

bool cPropertyRoom::MakeFilters(cRenderer* renderer)
{
    const std::uint32_t language = Game().m_languageId;
    const std::int32_t fontSize = language == 2 ? 14 : language == 3 ? 13 : 15;
    const std::string font = UiFontFile();
    cSoundFactory* sounds = Manager().Sounds();
    std::int32_t x = 0;
    for (std::size_t i = 0; i < kFilters; ++i) {
        cRadioBox& filter = m_filters[i];
        // Index 4 has a pair of pictures of its own and so has 7, the filter for all parts; the
        // rest share one pair.
        const char16_t* off = i == 4 ? kCostumeOffV2 : i == 7 ? kAllOff : kCostumeOff;
        const char16_t* on = i == 4 ? kCostumeOnV2 : i == 7 ? kAllOn : kCostumeOn;
        if (!filter.Create(renderer, 1, 1) || !LoadRadioFaces(filter, off, on) || !filter.LoadFont(font, fontSize) ||
            !Looks::SetPressSound(filter, UiLook::kButtonSound, sounds)) {
            return false;
        }
        // White over wood and the chosen tab's water alike: a dark outline.
        filter.SetTextStyle(kTextOutline);
        filter.SetOutlineColor(UiLook::kInk);
        const std::u16string label = TextOf(kFilterTexts[i]);
        const std::int32_t tx = (std::int32_t(filter.GetWidth()) - filter.MeasureText(label)) / 2;
        const std::int32_t ty = (std::int32_t(filter.GetHeight()) - filter.GetLineHeight()) / 2;
        if (!filter.DrawTextW(tx, ty, label, 0xFFFFFFFFu, true, true)) {
            return false;
        }
        // Each button's foot rests on the strip's top edge. With buttons 100 wide the x values run
        // 0, 99, 198.
        filter.SetPosition(x, m_listStrip.GetY() - std::int32_t(filter.GetHeight()));
        // Neighbours overlap by one pixel.
        x += std::int32_t(filter.GetWidth()) - 1;
        filter.SetGroupStart(i == 0);
    }
    m_filters[kFilters - 1].Select(true);
    return true;
}

bool cPropertyRoom::MakeButtons(cRenderer* renderer)
{
    const LogicalSize screen = LogicalScreenSize();
    const std::string font = UiFontFile();
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t k = 0; k < m_buttons.size(); ++k) {
        cButton& button = m_buttons[k];
        if (!button.Create(renderer, 1, 1) || !button.AddImageFile(kPropertyButtonImages[k]) ||
            !Looks::SetPressSound(button, kPropertyButtonSounds[k], sounds)) {
            return false;
        }
    }
    cButton& back = m_buttons[kBack];
    if (!back.LoadFont(font, 16)) {
        return false;
    }
    // The button lets the floor show through it, its caption too: the
    // caption stands on the picture's dark plate, where the looks rooms put
    // theirs, and a rim keeps its letters' edges.
    back.SetTextStyle(kTextOutline);
    back.SetOutlineColor(kPropertyBackShadow);
    const std::u16string label = TextOf(kPropertyTextBack);
    if (!back.DrawTextW((std::int32_t(back.GetWidth()) - back.MeasureText(label)) / 2 - 2, Looks::kBackCaptionY, label,
                        0xFFFFFFFFu, true, true)) {
        return false;
    }
    back.SetPosition(std::int32_t(screen.width) - std::int32_t(back.GetWidth()) - 12,
                     m_filters[0].GetY() - std::int32_t(back.GetHeight()) - 16);
    back.SetColor(kBackColour);
    Looks::PlaceZoomColumn(m_buttons[kZoomIn], m_buttons[kZoomOut], m_buttons[kNormal]);
    return true;
}

bool cPropertyRoom::MakeCostumeButtons(cRenderer* renderer)
{
    cPlayer& player = ClientPlayer();
    // m_carouselMap and the order of m_costumes are tied to the positions in this list, so a new
    // list needs both built anew.
    player.GetCostumeItems(m_owned);
    m_carouselMap.clear();
    m_costumes.clear();
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t k = 0; k < m_owned.size(); ++k) {
        const InvenSlot& slot = m_owned[k];
        CostumeButton pair;
        // On the heap, because the carousel is given the bare pointer and the pair is moved into
        // m_costumes afterwards.
        pair.button = std::make_unique<cButton>();
        cButton& button = *pair.button;
        // The costume's picture is the button's face: no plate for another text.
        button.SetPlate(false);
        if (!button.Create(renderer, 1, 1) || !Looks::SetPressSound(button, UiLook::kSelect03, sounds)) {
            return false;
        }
        // A costume without its own picture shows its item icon.
        if (!button.AddImageFile(Game().GetCostumeIconFile(slot.item_id)) &&
            !button.AddImageFile(Game().GetItemIconFile(slot.item_id))) {
            return false;
        }
        std::int32_t image = button.GetImageCount();
        // The mark is optional: without its picture the costume still gets a button, only no sign
        // that it is worn.
        if (button.AddImageFile(kWornMark, &image)) {
            pair.markLayer = button.AddLayer();
            button.SetLayer(pair.markLayer, image, false, 0, 0, 0, 0xFFFFFFFFu, 0);
            button.SetDrawLayers(true);
        }
        button.SetImageFrame(0, true);
        // A costume without part flags is kept out of the carousel but still enters m_costumes, or
        // later indices would no longer match m_owned.
        if (PartFlags(slot.item_id) != 0) {
            m_carousel.AddItem(pair.button.get());
            m_carouselMap.push_back(k);
        }
        m_costumes.push_back(std::move(pair));
    }
    return true;
}

const InvenSlot* cPropertyRoom::CentredCostume() const
{
    const std::int32_t selected = m_carousel.GetSelected();
    if (selected < 0 || std::size_t(selected) >= m_carouselMap.size()) {
        return nullptr;
    }
    // Two steps: with the map {0, 3, 5}, position 2 leads to m_owned[5]. The pointer holds only
    // until m_owned is refilled or cleared.
    return &m_owned[m_carouselMap[std::size_t(selected)]];
}

bool cPropertyRoom::IsWorn(const InvenSlot& slot) const
{
    cCharacter* portrait = m_stage.Portrait();
    if (portrait == nullptr) {
        // Without a figure, what the player model says she wears.
        for (const CostumeSlot& worn : ClientPlayer().GetAssistantCostumes()) {
            if (worn.is_equip != 0 && worn.item_id == slot.item_id && worn.pc_slot_idx == slot.slot_idx &&
                worn.pc_inven_idx == slot.inven_idx) {
                return true;
            }
        }
        return false;
    }
    // Flag value 1 goes straight to layer 0; other flags ask GetCostumeSlot, and flags it has no
    // layer for count as not worn. ShowCostumeResult picks its layer in the same way.
    const std::uint32_t flags = PartFlags(slot.item_id);
    std::size_t layer = 0;
    if (flags == 1) {
        layer = 0;
    } else if (!GetCostumeSlot(flags, layer)) {
        return false;
    }
    const CostumeSlot& worn = portrait->Body().Slot(layer);
    // The place in the inventory is compared as well as the item, so of two equal costumes only
    // the one put on is marked.
    return worn.is_equip != 0 && worn.item_id == slot.item_id && worn.pc_slot_idx == slot.slot_idx &&
           worn.pc_inven_idx == slot.inven_idx;
}

bool cPropertyRoom::IsMarkedWorn(std::size_t owned) const
{
    // Answers from the mark as last set by RefreshWornMarks, not from the figure. The argument
    // must be an index into m_owned; a costume without a mark layer answers false.
    const CostumeButton& pair = m_costumes[owned];
    return pair.markLayer >= 0 && pair.button->IsLayerVisible(pair.markLayer);
}

bool cPropertyRoom::RefreshWornMarks()
{
    if (m_carouselMap.empty()) {
        return true;
    }
    // Settles what the next click asks: true makes SendCostumeRequest take the costume off, false
    // put it on.
    if (const InvenSlot* centred = CentredCostume()) {
        const std::uint32_t flags = PartFlags(centred->item_id);
        cCharacter* portrait = m_stage.Portrait();
        if (portrait == nullptr) {
            m_centredWorn = IsWorn(*centred);
        } else if (portrait->Body().CanEquip(flags)) {
            m_centredWorn = portrait->Body().IsEquipped(flags, centred->item_id, centred->slot_idx, centred->inven_idx);
        } else {
            // Covered by something she wears: putting it on is what a click asks.
            m_centredWorn = IsWorn(*centred);
        }
    }
    // Goes through the owned costumes and not just those in the carousel, so buttons the filter
    // has taken out get the right mark too.
    for (std::size_t k = 0; k < m_owned.size(); ++k) {
        CostumeButton& pair = m_costumes[k];
        if (pair.markLayer >= 0) {
            pair.button->SetLayerVisible(pair.markLayer, IsWorn(m_owned[k]));
        }
    }
    return RefreshStatus();
}

bool cPropertyRoom::RefreshStatus()
{
    cPlayer& player = ClientPlayer();
    const AssistantStatus& status = player.GetAssistantStatus();
    m_status.SetFontSize(11);
    // Two empty lines leave room for the name drawn at the top further down. The values start with
    // the same two and the same y, so each stands beside its label.
    std::u16string labels = u"\n\n";
    for (int id : kStatusTexts) {
        labels += std::u16string(TextOf(id)) + u"\n";
    }
    if (!m_status.DrawTextW(8, 2, labels, kStatusLabelColour, true, false)) {
        return false;
    }
    std::u16string values = u"\n\n";
    for (long long value : {(long long)status.max_hp, (long long)status.max_mp, (long long)status.striking_power,
                            (long long)status.defensive_power, (long long)status.agility}) {
        const std::string digits = std::to_string(value);
        values += std::u16string(digits.begin(), digits.end()) + u"\n";
    }
    if (!m_status.DrawTextW(std::int32_t(m_status.GetWidth() / 2), 2, values, 0xFFFFFFFFu, false, false)) {
        return false;
    }
    m_status.SetFontSize(14);
    const std::u16string name = Game().GetCharacterName(player.GetAssistantInfo().char_id);
    return m_status.DrawTextW((std::int32_t(m_status.GetWidth()) - m_status.MeasureText(name)) / 2, 5, name,
                              kPropertyNameColour, false, true);
}

bool cPropertyRoom::SetMode(std::int32_t mode)
{
    // The mode changes only after its entry step has succeeded, so a request that fails to go out
    // leaves the room browsing.
    if (mode == kModeMain && !EnterMain()) {
        return false;
    }
    if (mode == kModeRequest && !SendCostumeRequest()) {
        return false;
    }
    m_mode = mode;
    return true;
}

bool cPropertyRoom::EnterMain()
{
    for (cButton& button : m_buttons) {
        Show(button, true);
    }
    m_mode = kModeMain;
    return true;
}

bool cPropertyRoom::Update()
{
    // While a request is out no control gets input, so the selection it was sent for stays put.
    if (m_waiting) {
        return false;
    }
    const FrameInput input = ThisFrameInput();
    if (!FeedInput(input, m_background, m_filterBand, m_listStrip, m_status)) {
        return false;
    }
    // The carousel is fed apart from the rest so that a moved selection is noticed and
    // m_centredWorn brought up to date before UpdateMain acts on a click.
    const std::int32_t before = m_carousel.GetSelected();
    if (!FeedInput(input, m_carousel)) {
        return false;
    }
    if (m_carousel.GetSelected() != before) {
        RefreshWornMarks();
    }
    if (!FeedEach(input, m_buttons, m_tabs, m_filters)) {
        return false;
    }
    return m_mode == kModeMain ? UpdateMain(input.events, input.count) : ShowCostumeResult();
}

bool cPropertyRoom::UpdateMain(const UIInputEvent* events, int count)
{
    if (m_buttons[kBack].GetState() == kControlClicked) {
        Manager().PopState(true);
        return true;
    }
    if (m_stage.HandleZoomButtons(m_buttons[kZoomIn], m_buttons[kZoomOut], m_buttons[kNormal])) {
        return true;
    }
    if (!UpdateFilter()) {
        return false;
    }
    // m_costumes keeps buttons that the filter has taken out, so an empty carousel must be ruled
    // out before their states are read.
    if (!m_carousel.Items().empty()) {
        for (const CostumeButton& pair : m_costumes) {
            if (pair.button->GetState() == kControlClicked) {
                // Always the centred item, whichever button reported it.
                return SetMode(kModeRequest);
            }
        }
    }
    // The first event's place decides for the whole batch whether it may drag.
    if (events != nullptr && count > 0) {
        m_stage.Drag(events, count, CanDragAt(events[0]));
    }
    return true;
}

bool cPropertyRoom::CanDragAt(const UIInputEvent& event) const
{
    // With the filter row at y 500 and 40 high, 500 to 539 refuse a drag and 499 and 540 allow it,
    // unless the strip lies there.
    if (Looks::IsOver(m_listStrip, event.x, event.y)) {
        return false;
    }
    // Nor over the filter row.
    return event.y < m_filters[0].GetY() || event.y >= m_filters[0].GetY() + std::int32_t(m_filters[0].GetHeight());
}

bool cPropertyRoom::UpdateFilter()
{
    for (std::size_t i = 0; i < kFilters; ++i) {
        if (m_filters[i].GetState() != kControlSelected) {
            continue;
        }
        const std::int32_t mask = kFilterMasks[i];
        // Emptied and refilled in step, since CentredCostume uses the carousel's position as an
        // index into the map.
        m_carousel.Clear();
        m_carouselMap.clear();
        for (std::size_t k = 0; k < m_owned.size(); ++k) {
            // One shared bit is enough: part flags 6 would pass a mask of 4 as well as one of 2,
            // so a costume that covers two parts shows under both filters.
            if ((PartFlags(m_owned[k].item_id) & std::uint32_t(mask)) != 0) {
                m_carousel.AddItem(m_costumes[k].button.get());
                m_carouselMap.push_back(k);
            }
        }
        m_carousel.Select(-1);
        m_filter = mask;
        break;
    }
    // Runs whether or not a filter was chosen, so the marks and the status follow each pass that
    // gets here.
    return RefreshWornMarks();
}

bool cPropertyRoom::SendCostumeRequest()
{
    const InvenSlot* centred = CentredCostume();
    if (centred == nullptr) {
        return false;
    }
    const AssistantInfo& assistant = ClientPlayer().GetAssistantInfo();
    // The second field carries the present state: 1 for a worn costume, which is to come off, 0
    // for one to be put on.
    const Msg::SetAssistantCostumeReq request{assistant.id,       std::uint8_t(m_centredWorn ? 1 : 0),
                                              centred->item_id,   centred->slot_idx,
                                              centred->inven_idx, PartFlags(centred->item_id)};
    return Looks::SendPaidRequest(*this, request);
}

void cPropertyRoom::OnPacket(cStdPacket& packet, void* room)
{
    RouteReply(packet, static_cast<cPropertyRoom*>(room), kPacketSetAssistantCostumeAns,
               &cPropertyRoom::OnCostumeReply);
}

bool cPropertyRoom::OnCostumeReply(cStdPacket& packet)
{
    Msg::SetAssistantCostumeAns answer;
    // Only the code and the status are taken here; the figure changes in ShowCostumeResult on the
    // next Update.
    m_resultCode = std::int32_t(ReadReply(packet, answer));
    if (m_resultCode == 0) {
        ClientPlayer().SetAssistantStatus(answer.status);
    }
    SetWaiting(false);
    return true;
}

bool cPropertyRoom::ShowCostumeResult()
{
    cGameStateManager* manager = &Manager();
    if (m_resultCode == 0) {
        if (const InvenSlot* centred = CentredCostume()) {
            cPlayer& player = manager->Player();
            const std::uint32_t flags = PartFlags(centred->item_id);
            if (cCharacter* portrait = m_stage.Portrait()) {
                cCharacterBody& body = portrait->Body();
                // m_centredWorn is read as it stood before this change, so false means the costume
                // now goes on. RefreshWornMarks below sets it anew, hence the order.
                if (!m_centredWorn) {
                    body.Equip(flags, centred->item_id, centred->slot_idx, centred->inven_idx, true);
                } else {
                    body.Unequip(flags, true);
                }
                // The player model keeps what she wears for the other screens.
                std::vector<CostumeSlot> worn;
                // Copies the figure's whole equipment, so that anything else Equip or Unequip
                // changed on it reaches the model too.
                if (body.GetEquipment(worn)) {
                    player.SetAssistantCostumes(worn);
                }
            } else {
                std::vector<CostumeSlot> worn = player.GetAssistantCostumes();
                std::size_t layer = 0;
                // The layer is used as an index, so a list of another length is left alone. For
                // flag value 1 the layer is 0, as in IsWorn.
                if (worn.size() == cCharacterBody::kLayers && (flags == 1 || GetCostumeSlot(flags, layer))) {
                    CostumeSlot& slot = worn[flags == 1 ? 0 : layer];
                    if (!m_centredWorn) {
                        slot.item_id = centred->item_id;
                        slot.pc_slot_idx = centred->slot_idx;
                        slot.pc_inven_idx = centred->inven_idx;
                        slot.is_equip = 1;
                    } else {
                        slot.is_equip = 0;
                        slot.item_id = 0;
                    }
                    player.SetAssistantCostumes(worn);
                }
            }
        }
        // Turns m_centredWorn over, so the next click on the same costume asks the opposite.
        RefreshWornMarks();
        return EnterMain();
    }
    if (m_resultCode == eBRPE_INVALID_VALUE) {
        manager->ShowText(kTextRefused);
    } else if (m_resultCode == eBRPE_PROCESS_ERROR) {
        manager->ShowText(kTextFailed);
    }
    // Any other refusal also returns to browsing.
    return SetMode(kModeMain);
}

bool cPropertyRoom::Render()
{
    bool ok = true;
    if (!IsBuilt() || !Looks::RenderBackdrop(m_background, ok)) {
        return ok;
    }
    // Later controls cover earlier ones: the band lies under the filters, and the carousel comes
    // last, on top. The chain stops at the first failure.
    return m_listStrip.Render() && m_status.Render() && RenderEach(m_buttons, m_tabs) && m_filterBand.Render() &&
           RenderEach(m_filters) && m_carousel.Render();
}

bool cPropertyRoom::Release()
{
    // The built state is taken once, so the destructor's call after an explicit Release returns
    // here.
    if (!TakeBuilt()) {
        return true;
    }
    bool ok = m_background.Release();
    // Release stands before ok in each line: the other way round, one failure would skip the
    // releases after it.
    ok = m_status.Release() && ok;
    ok = m_listStrip.Release() && ok;
    ok = m_filterBand.Release() && ok;
    ok = ReleaseEach(m_buttons, m_tabs, m_filters) && ok;
    // The carousel holds bare pointers to the buttons, so it is emptied before m_costumes destroys
    // them.
    m_carousel.Clear();
    for (CostumeButton& pair : m_costumes) {
        pair.button->Release();
    }
    m_costumes.clear();
    ok = m_carousel.Release() && ok;
    m_owned.clear();
    m_carouselMap.clear();
    if (m_stage.Portrait() != nullptr && GetUIShaderManager()->IsLoaded()) {
        m_stage.SetZoom(1.0f, true);
    }
    Looks::HideAssistant();
    m_replies.Drop();
    return ok;
}

void RegisterPropertyRoom(cGameStateFactory& factory)
{
    // Each call makes a new room and hands it over as a bare pointer; its controls are not built
    // until Init.
    factory.Register(kStatePropertyRoom, []() -> cGameState* { return new cPropertyRoom; });
}

} // namespace Lumra
