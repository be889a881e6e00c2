#include "client/town/ChangingHairstyle.h"

#include "client/core/ScreenInput.h"
#include "client/core/ReplyNotices.h"
#include "client/core/ScreenKit.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"
#include "ui/UIShader.h"

namespace Lumra {

namespace {

constexpr int kTextTitle = 87;
constexpr int kHairstyleTextConfirm = 92;
constexpr int kTextSameStyle = 25;
constexpr int kTextChanged = 19;
constexpr int kHairstyleTextTooLow = 12;

} // namespace

cChangingHairstyle::cChangingHairstyle() = default;

cChangingHairstyle::~cChangingHairstyle()
{
    cChangingHairstyle::Release();
}

bool cChangingHairstyle::Init(cClientHost* app, cRenderer* renderer)
{
    if (!AttachBuilt(app, renderer)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    m_replies.Take();
    m_currentHair = Looks::ShowAssistantQuiet().GetAssistantInfo().hair_id;

    if (!Looks::MakeListStrip(m_listStrip, renderer, Looks::kListStrip) ||
        !Looks::MakeListTab(m_listTab, renderer, m_listStrip.GetY(), kTextTitle)) {
        return false;
    }
    m_stage.SetFloor(m_listStrip.GetY());
    m_stage.PlaceHome();
    if (!Looks::MakeBackground(m_background, renderer) || !Looks::MakeBackButton(m_back, renderer, manager->Sounds()) ||
        !Looks::MakeCarousel(m_carousel, manager->Sounds())) {
        return false;
    }
    ShowButtonBar(false);
    if (!BuildStyleList()) {
        return false;
    }
    Show(m_back, true);
    m_mode = kModeChoose;
    return true;
}

bool cChangingHairstyle::ClearStyleButtons()
{
    Looks::ClearCarousel(m_carousel, m_styleButtons);
    return true;
}

bool cChangingHairstyle::BuildStyleList()
{
    ClearStyleButtons();
    m_carouselMap.clear();
    const AssistantInfo& assistant = ClientPlayer().GetAssistantInfo();
    m_entries.clear();
    // An empty style table leaves the carousel empty.
    Game().GetHairStyleSet(assistant.char_id, assistant.status.level, m_entries);
    cSoundFactory* sounds = Manager().Sounds();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_styleButtons.emplace_back();
        const HairStyleInfo& entry = m_entries[i];
        if (entry.rare) {
            continue;
        }
        const bool random = i + 1 == m_entries.size();
        auto button = Looks::MakePriceButton(m_renderer, Game().GetHairIconFile(assistant.char_id, entry.hair_id),
                                             entry.price, random, 0, sounds);
        if (button == nullptr) {
            return false;
        }
        m_carousel.AddItem(button.get());
        m_styleButtons[i] = std::move(button);
        m_carouselMap.push_back(random ? kRandomHair : entry.hair_id);
    }
    if (m_carouselMap.empty()) {
        return m_carousel.Select(0);
    }
    std::int32_t item = std::int32_t(m_carouselMap.size()) - 1;
    for (std::size_t j = 0; j + 1 < m_carouselMap.size(); ++j) {
        if (m_carouselMap[j] == m_currentHair) {
            item = std::int32_t(j);
            break;
        }
    }
    return m_carousel.Select(item);
}

bool cChangingHairstyle::SetMode(std::int32_t mode)
{
    if (mode == kModeChoose) {
        Show(m_back, true);
    } else if (mode == kModeResult && !SendStyleRequest()) {
        return false;
    }
    m_mode = mode;
    return true;
}

bool cChangingHairstyle::Update()
{
    if (m_waiting) {
        return false;
    }
    if (!FeedInput(ThisFrameInput(), m_background, m_listStrip, m_listTab, m_carousel, m_back)) {
        return false;
    }
    return m_mode == kModeChoose ? UpdateChoose() : ShowStyleResult();
}

bool cChangingHairstyle::UpdateChoose()
{
    cGameStateManager* manager = &Manager();
    if (m_back.GetState() == kControlClicked) {
        manager->PopState(true);
        return true;
    }
    cPlayer& player = manager->Player();
    if (m_carousel.IsChanged() && !m_carousel.IsPressed() && m_carousel.GetSelected() >= 0 &&
        std::size_t(m_carousel.GetSelected()) < m_carouselMap.size()) {
        const auto item = std::size_t(m_carousel.GetSelected());
        if (item + 1 < m_carouselMap.size()) {
            const auto hair = std::uint16_t(m_carouselMap[item]);
            if (player.GetAssistantInfo().hair_id != hair) {
                player.SetHairStyle(hair);
            }
        } else {
            // The random style previews the one she has now.
            player.SetHairStyle(m_currentHair);
        }
    }
    const Looks::PricedClick click = Looks::ClickedEntry(m_styleButtons, m_entries.size());
    if (click.index < 0) {
        return true;
    }
    const HairStyleInfo& entry = m_entries[std::size_t(click.index)];
    if (!Looks::ConfirmPurchase(entry.price, entry.hair_id == m_currentHair && !click.random, kTextSameStyle,
                                kHairstyleTextConfirm)) {
        return true;
    }
    m_selectedEntry = click.index;
    return SetMode(kModeResult);
}

bool cChangingHairstyle::SendStyleRequest()
{
    const AssistantInfo& assistant = ClientPlayer().GetAssistantInfo();
    const Msg::ChangingHairstyleReq request{assistant.char_id, std::uint32_t(m_selectedEntry)};
    return Looks::SendPaidRequest(*this, request);
}

void cChangingHairstyle::OnPacket(cStdPacket& packet, void* room)
{
    if (auto* self = static_cast<cChangingHairstyle*>(room)) {
        self->OnStyleReply(packet);
    }
}

bool cChangingHairstyle::OnStyleReply(cStdPacket& packet)
{
    if (packet.GetId() != kPacketChangingHairstyleAns) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    Looks::TakePaidReply<Msg::ChangingHairstyleAns>(*this, packet, m_resultCode, player,
                                                    [&](Msg::ChangingHairstyleAns& answer) {
                                                        player.SetHairStyle(answer.hair_id);
                                                        m_currentHair = answer.hair_id;
                                                    });
    return true;
}

bool cChangingHairstyle::ShowStyleResult()
{
    if (Looks::ShowResult(m_resultCode, kTextChanged, kHairstyleTextTooLow)) {
        Show(m_back, true);
    }
    m_mode = kModeChoose;
    return true;
}

bool cChangingHairstyle::Render()
{
    bool ok = true;
    if (!IsBuilt() || !Looks::RenderBackdrop(m_background, ok)) {
        return ok;
    }
    return m_listStrip.Render() && m_listTab.Render() && m_carousel.Render() && m_back.Render();
}

bool cChangingHairstyle::Release()
{
    if (!TakeBuilt()) {
        return true;
    }
    bool ok = m_background.Release();
    ok = m_back.Release() && ok;
    ok = m_listStrip.Release() && ok;
    ok = m_listTab.Release() && ok;
    ClearStyleButtons();
    ok = m_carousel.Release() && ok;
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    // An unpaid preview never leaves the room.
    if (player.GetAssistantInfo().hair_id != m_currentHair) {
        player.SetHairStyle(m_currentHair);
    }
    player.ShowAssistant(false);
    m_carouselMap.clear();
    m_replies.Drop();
    return ok;
}

void RegisterHairstyleRoom(cGameStateFactory& factory)
{
    factory.Register(kStateHairstyle, []() -> cGameState* { return new cChangingHairstyle; });
}

} // namespace Lumra
