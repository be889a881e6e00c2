/*
 * Runs the part of a dye room that does not depend on what is dyed. The entries become carousel
 * buttons plus a map from carousel position to entry index, because rare entries get no button. An
 * update feeds the controls first and then lets the current mode read their clicks; a confirmed
 * colour records its entry and enters the dye mode, whose work the concrete room supplies. Replies
 * arrive through a static receiver that passes them to the room's own handler. The list must be
 * rebuilt whenever the entries change, or the map points at the wrong ones.
 */
#include "client/town/DyeingTheRoom.h"

#include "client/core/ControlGroups.h"
#include "client/core/UiLook.h"
#include "client/core/ScreenInput.h"
#include "client/core/ReplyNotices.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/StdPacket.h"
#include "gamedata/GameDraws.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::int32_t kButtonFontSize = 18;
constexpr int kTextConfirm = 112;
constexpr int kTextSameColor = 26;

// Both tables are indexed by the button numbers kBack to kNormal, so their order must follow that
// enum.
constexpr const char16_t* kButtonImages[4] = {Looks::kBackButton, Looks::kZoomIn, Looks::kZoomOut, Looks::kNormalSize};
constexpr const char16_t* kButtonSounds[4] = {UiLook::kBackSound, UiLook::kSelect04, UiLook::kSelect03,
                                              UiLook::kSelect06};

} // namespace

cDyeingTheRoom::cDyeingTheRoom() = default;

cDyeingTheRoom::~cDyeingTheRoom()
{
    // The carousel was handed plain pointers to buttons that m_colorButtons owns, and that vector
    // is destroyed before the carousel, so the two are emptied together first.
    ClearColorButtons();
}

bool cDyeingTheRoom::Init(cClientHost* app, cRenderer* renderer)
{
    if (!AttachBuilt(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    Looks::ShowAssistantQuiet();

    // The strip comes first because its top edge places the tab here and sets the stage's floor
    // further down.
    if (!Looks::MakeListStrip(m_listStrip, renderer, Looks::kListStrip) ||
        !Looks::MakeListTab(m_listTab, renderer, m_listStrip.GetY(), 111) ||
        !Looks::MakeBackground(m_background, renderer)) {
        return false;
    }
    const std::string font = UiFontFile();
    // The back button is labelled under its picture, in the corner.
    if (!Looks::MakeBackButton(m_buttons[kBack], renderer, manager->Sounds())) {
        return false;
    }
    for (std::size_t k = kZoomIn; k < m_buttons.size(); ++k) {
        cButton& button = m_buttons[k];
        if (!button.Create(renderer, 1, 1) || !button.AddImageFile(kButtonImages[k]) ||
            !button.LoadFont(font, kButtonFontSize) ||
            !Looks::SetPressSound(button, kButtonSounds[k], manager->Sounds())) {
            return false;
        }
    }
    Looks::PlaceZoomColumn(m_buttons[kZoomIn], m_buttons[kZoomOut], m_buttons[kNormal]);
    if (!Looks::MakeCarousel(m_carousel, manager->Sounds())) {
        return false;
    }
    // Assigning a fresh stage wipes its floor and zoom, so both are set after it.
    m_stage = {};
    m_stage.SetFloor(m_listStrip.GetY());
    return SetZoom(1.0f, true) && SetMode(kModeSelect, true);
}

bool cDyeingTheRoom::SetMode(std::int32_t mode, bool enter)
{
    // The entering hook runs while m_mode still holds the old mode, and a failing hook leaves it
    // there. Without `enter` just the number changes.
    if (enter) {
        const bool entered = mode == kModeSelect ? EnterSelectMode() : mode == kModeDye ? EnterDyeMode() : true;
        if (!entered) {
            return false;
        }
    }
    m_mode = mode;
    return true;
}

bool cDyeingTheRoom::UpdateMode(const UIInputEvent* events, int count)
{
    return m_mode == kModeSelect ? UpdateSelectMode(events, count) : UpdateDyeMode();
}

bool cDyeingTheRoom::EnterSelectMode()
{
    for (cButton& button : m_buttons) {
        Show(button, true);
    }
    return true;
}

bool cDyeingTheRoom::Update()
{
    if (m_waiting) {
        return false;
    }
    const FrameInput input = ThisFrameInput();
    // Controls take their input before UpdateMode, which reads the click states this leaves
    // behind. The first false ends the frame's update.
    if (!FeedInput(input, m_background, m_listStrip, m_carousel) || !FeedEach(input, m_buttons) ||
        !FeedInput(input, m_listTab) || !UpdateMode(input.events, input.count)) {
        return false;
    }
    return UpdateExtra(input.events, input.count);
}

std::int32_t cDyeingTheRoom::NewlyCentred() const
{
    // A carousel still held by the player does not count as settled. The range check keeps the
    // result usable as an index into m_carouselMap.
    if (!m_carousel.IsChanged() || m_carousel.IsPressed() || m_carousel.GetSelected() < 0 ||
        std::size_t(m_carousel.GetSelected()) >= m_carouselMap.size()) {
        return -1;
    }
    return m_carousel.GetSelected();
}

std::uint32_t cDyeingTheRoom::CandidateColor(std::int32_t item) const
{
    // The last item is the random dye: it previews the colour worn now.
    const auto last = std::int32_t(m_carouselMap.size()) - 1;
    // With the map {0, 2, 3}, item 1 gives the colour of entry 2, while item 2, the last, gives
    // the current colour. An empty map makes `last` -1, so it also ends here.
    if (item < 0 || item >= last) {
        return m_currentColor;
    }
    const std::int32_t entry = m_carouselMap[std::size_t(item)];
    return entry >= 0 && std::size_t(entry) < m_entries.size() ? m_entries[std::size_t(entry)].color : m_currentColor;
}

bool cDyeingTheRoom::BackClicked()
{
    if (m_buttons[kBack].GetState() != kControlClicked) {
        return false;
    }
    Manager().PopState(true);
    return true;
}

bool cDyeingTheRoom::UpdateSelectMode(const UIInputEvent* events, int count)
{
    // The button vector runs parallel to m_entries, so the clicked index is an entry index and
    // needs no map. The random dye is exempt from the same-colour check, as its result is not
    // known yet.
    if (const Looks::PricedClick click = Looks::ClickedEntry(m_colorButtons, m_entries.size()); click.index >= 0) {
        const DyeColorEntry& entry = m_entries[std::size_t(click.index)];
        if (Looks::ConfirmPurchase(entry.price, entry.color == m_currentColor && !click.random, kTextSameColor,
                                   kTextConfirm)) {
            // Stored before the mode changes, because SetMode runs EnterDyeMode at once. A refused
            // purchase skips this and stays in the select mode.
            m_selectedEntry = click.index;
            return SetMode(kModeDye, true);
        }
        return true;
    }
    if (m_stage.HandleZoomButtons(m_buttons[kZoomIn], m_buttons[kZoomOut], m_buttons[kNormal])) {
        return true;
    }
    DragAssistant(events, count);
    return true;
}

bool cDyeingTheRoom::SetZoom(float scale, bool reset)
{
    return m_stage.SetZoom(scale, reset);
}

void cDyeingTheRoom::DragAssistant(const UIInputEvent* events, int count)
{
    if (events == nullptr || count <= 0) {
        return;
    }
    // The first event alone decides whether the whole batch may drag, which is why an empty batch
    // returns above.
    m_stage.Drag(events, count, CanDragAt(events[0]));
}

bool cDyeingTheRoom::CanDragAt(const UIInputEvent& event) const
{
    return !Looks::IsOver(m_listStrip, event.x, event.y);
}

void cDyeingTheRoom::SetEntries(const std::vector<DyeOption>& options)
{
    m_entries.clear();
    for (const DyeOption& option : options) {
        // The order is kept, since the list builder takes the last entry for the random dye.
        m_entries.push_back({option.color, option.price, option.level_min, std::uint8_t(option.rare ? 1 : 0)});
    }
}

bool cDyeingTheRoom::ClearColorButtons()
{
    Looks::ClearCarousel(m_carousel, m_colorButtons);
    return true;
}

// Entries A, B (rare), C and random give the buttons {A, null, C, random} and the map {0, 2, 3}.
// On failure the buttons made so far stay in place.
bool cDyeingTheRoom::BuildColorList(const char16_t* buttonImage)
{
    ClearColorButtons();
    m_carouselMap.clear();
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The slot is added before the rare check, so a rare entry leaves a null and later indexes
        // still match m_entries.
        m_colorButtons.emplace_back();
        const DyeColorEntry& entry = m_entries[i];
        if (entry.rare != 0) {
            continue;
        }
        const bool random = i + 1 == m_entries.size();
        auto button =
            Looks::MakePriceButton(m_renderer, buttonImage, entry.price, random, random ? 0 : entry.color, sounds);
        if (button == nullptr) {
            return false;
        }
        // The pointer is taken before the move empties `button`; the button object itself stays at
        // the same address.
        m_carousel.AddItem(button.get());
        m_colorButtons[i] = std::move(button);
        m_carouselMap.push_back(std::int32_t(i));
    }
    return true;
}

bool cDyeingTheRoom::SelectCurrentColor()
{
    if (m_carouselMap.empty()) {
        m_carousel.Select(0);
        return true;
    }
    // Starts from the random dye, which remains the choice when no listed colour matches, for
    // instance when the worn colour is a rare one. The loop stops short of that last item, and the
    // first match wins.
    std::int32_t item = std::int32_t(m_carouselMap.size()) - 1;
    for (std::size_t j = 0; j + 1 < m_carouselMap.size(); ++j) {
        if (m_entries[std::size_t(m_carouselMap[j])].color == m_currentColor) {
            item = std::int32_t(j);
            break;
        }
    }
    m_carousel.Select(item);
    return true;
}

void cDyeingTheRoom::OnPacket(cStdPacket& packet, void* room)
{
    // The pointer must be a cDyeingTheRoom*, as m_replies passes it, for this cast from void* to
    // be valid.
    if (auto* self = static_cast<cDyeingTheRoom*>(room)) {
        self->OnDyeReply(packet);
    }
}

bool cDyeingTheRoom::Render()
{
    bool ok = true;
    // A room not built yet counts as success; when the backdrop call returns false, the result is
    // whatever it left in `ok`.
    if (!IsBuilt() || !Looks::RenderBackdrop(m_background, ok)) {
        return ok;
    }
    return m_listStrip.Render() && m_listTab.Render() && m_carousel.Render() && RenderEach(m_buttons) && RenderExtra();
}

bool cDyeingTheRoom::Release()
{
    if (!TakeBuilt()) {
        return true;
    }
    bool ok = m_background.Release();
    // The call stands left of `&& ok` so that an earlier failure does not skip it, here and in the
    // lines below.
    ok = ReleaseEach(m_buttons) && ok;
    ok = m_listStrip.Release() && ok;
    ok = m_listTab.Release() && ok;
    // The buttons leave the carousel before it is released, while the pointers it was given are
    // still valid.
    ClearColorButtons();
    ok = m_carousel.Release() && ok;
    m_carouselMap.clear();
    Looks::HideAssistant();
    m_replies.Drop();
    return ok;
}

void RegisterDyeRooms(cGameStateFactory& factory)
{
    factory.Register(kStateCostumeDyeRoom, []() -> cGameState* { return new cCostumeDyeRoom; });
    factory.Register(kStateHairDyeRoom, []() -> cGameState* { return new cHairDyeRoom; });
}

} // namespace Lumra
