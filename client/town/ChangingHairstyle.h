/*
 * Declares the screen on which a hairstyle is picked from a carousel and the outcome of the paid
 * request is told. The mode starts at choosing, with entry 0 selected and a result code of 0.
 * Replies enter through the static OnPacket, which is registered together with this object's
 * address, so the object must stay in place while it can receive.
 */
#pragma once

#include "client/core/ReceiverScope.h"

#include "client/town/BuiltScreen.h"
#include "client/town/LooksScreen.h"
#include "gamedata/ItemRecords.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/ScrollSelector.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;

// State 18: the assistant's hairstyle. A carousel of styles with prices; the
// centred style shows on her at once, and a paid change is asked of the
// server. The random style keeps her current one in the preview.
class cChangingHairstyle final : public cBuiltScreen {
public:
    enum : std::int32_t { kModeChoose = 0, kModeResult = 1 };
    // The largest value a 16-bit hair number such as m_currentHair can hold, so no real style may
    // use it.
    static constexpr std::uint32_t kRandomHair = 0xFFFF;

    cChangingHairstyle();
    ~cChangingHairstyle() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    virtual bool OnStyleReply(cStdPacket& packet);

    bool SetMode(std::int32_t mode);
    bool BuildStyleList();
    bool ClearStyleButtons();
    bool UpdateChoose();
    bool ShowStyleResult();
    bool SendStyleRequest();
    static void OnPacket(cStdPacket& packet, void* room);

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetResultCode() const { return m_resultCode; }
    std::uint16_t GetCurrentHair() const { return m_currentHair; }
    std::int32_t GetSelectedEntry() const { return m_selectedEntry; }
    const std::vector<HairStyleInfo>& Entries() const { return m_entries; }
    const std::vector<std::uint32_t>& CarouselMap() const { return m_carouselMap; }
    cScrollSelector& Carousel() { return m_carousel; }
    cButton& BackButton() { return m_back; }
    // The pointer is borrowed, as the screen owns its buttons; an index past the end gives null.
    cButton* StyleButton(std::size_t i) const { return i < m_styleButtons.size() ? m_styleButtons[i].get() : nullptr; }

private:
    cImageBox m_background;
    cImageBox m_listStrip;
    cStaticText m_listTab;
    std::int32_t m_mode = kModeChoose;
    std::int32_t m_selectedEntry = 0;
    std::vector<HairStyleInfo> m_entries;
    std::int32_t m_resultCode = 0;
    std::uint16_t m_currentHair = 0;
    cScrollSelector m_carousel;
    std::vector<std::uint32_t> m_carouselMap;
    cButton m_back;
    std::vector<std::unique_ptr<cButton>> m_styleButtons;
    Looks::cAssistantStage m_stage;
    // Declared last, so it is destroyed first, while the controls and the stage that a reply may
    // touch still exist.
    cReceiverScope m_replies{&cChangingHairstyle::OnPacket, this};
};

// Makes state 18 this room.
void RegisterHairstyleRoom(cGameStateFactory& factory);

} // namespace Lumra
