#pragma once

#include "client/core/UiLook.h"
#include "client/core/ScreenKit.h"

#include "client/core/GameState.h"
#include "client/core/SendRequest.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cButton;
class cCharacter;
class cDisplayStand;
class cImageBox;
class cPlayer;
class cRenderer;
class cScrollSelector;
class cSoundFactory;
class cStaticText;
class cStdPacket;
struct InvenSlot;

// What the rooms that dress the assistant share: the carousel along the
// bottom, its price buttons, and the assistant shown large in the middle,
// zoomed and dragged up and down.
namespace Looks {

inline constexpr char16_t kBackground[] = u"ResourceFiles/BG/bg00010.lsf";
inline constexpr char16_t kListStrip[] = u"ResourceFiles/Shop/ChangingHairstyle/list_bg.lsf";
inline constexpr char16_t kListTab[] = u"ResourceFiles/Shop/ChangingHairstyle/list_tab.lsf";
inline constexpr char16_t kBackButton[] = u"ResourceFiles/Shop/Common/Buttons/common_prev_v2.lsf";
// Where the back button's caption is written: on the picture's plate under its medallion.
inline constexpr std::int32_t kBackCaptionY = 75;
inline constexpr char16_t kZoomIn[] = u"ResourceFiles/Shop/PropertyRoom/zoom_in.lsf";
inline constexpr char16_t kZoomOut[] = u"ResourceFiles/Shop/PropertyRoom/zoom_out.lsf";
inline constexpr char16_t kNormalSize[] = u"ResourceFiles/Shop/PropertyRoom/normal.lsf";
inline constexpr char16_t kColorButton[] = u"ResourceFiles/Shop/HairDyeRoom/color_list_btn.lsf";

inline constexpr std::uint32_t kRandomColor = 0xFFFFFFFFu;
inline constexpr float kZoomStep = 0.05f;
inline constexpr float kZoomMin = 0.2f;
inline constexpr float kZoomMax = 3.0f;

enum : int {
    kTextRandomMark = 322,
    kTextRandomPrice = 1526,
    kTextPrice = 1527,
    kTextBack = 91,
};

// Text `id` with its %-field replaced by the price, thousands-separated.
std::u16string PriceText(int id, std::int32_t price);

// The assistant shown, with nothing to say: the rooms dress her. Her player model.
cPlayer& ShowAssistantQuiet();

// Sets a pressed sound; a missing sound factory (no audio) is not a failure.
bool SetPressSound(cButton& button, const char16_t* path, cSoundFactory* sounds);

// The screen's backdrop, fitted to cover the screen, at depth 0.
bool MakeBackground(cImageBox& box, cRenderer* renderer);
// The band behind the carousel, across the bottom of the screen.
bool MakeListStrip(cImageBox& strip, cRenderer* renderer, const char16_t* image);
// The titled tab above the strip's left end.
bool MakeListTab(cStaticText& tab, cRenderer* renderer, std::int32_t stripY, int titleText);
// The back button: labelled below its picture, in the bottom-right corner.
bool MakeBackButton(cButton& button, cRenderer* renderer, cSoundFactory* sounds);
// The carousel with its move sound and the narrower shrink the rooms use.
bool MakeCarousel(cScrollSelector& carousel, cSoundFactory* sounds);
// One carousel button: its image, and the price (with the big mark for the
// random entry) written over its bottom; tinted unless `tint` is 0.
std::unique_ptr<cButton> MakePriceButton(cRenderer* renderer, const char16_t* image, std::int32_t price, bool random,
                                         std::uint32_t tint, cSoundFactory* sounds);

// The assistant shown large: zoomed about her vertical centre, placed at her
// home position, dragged up and down.
class cAssistantStage {
public:
    // Her portrait, or null when the host has no real one.
    cCharacter* Portrait() const;
    float GetZoom() const { return m_zoom; }
    // Her feet stand just behind the band that starts at this height.
    void SetFloor(std::int32_t y) { m_floor = y; }
    std::int32_t HomeY() const;
    // zoom = scale (1 when reset); reset puts her home, otherwise her
    // vertical centre stays where it was.
    bool SetZoom(float scale, bool reset);
    void PlaceHome();
    void PlaceScaled(std::int32_t oldHeight);
    // The first event only; `canDrag` tells whether it is over free screen.
    void Drag(const UIInputEvent* events, int count, bool canDrag);
    // Zoom in, zoom out, normal size clicked (first only): true when handled.
    bool HandleZoomButtons(const cButton& in, const cButton& out, const cButton& normal);

private:
    float m_zoom = 1.0f;
    std::int32_t m_floor = 760;
    std::int32_t m_lastX = 0, m_lastY = 0;
};

// The zoom column at the top right, 18 pixels apart.
void PlaceZoomColumn(cButton& in, cButton& out, cButton& normal);

// The assistant's worn costume items, from the bag (the stand is cleared first).
bool FillWornCostumeStand(const cPlayer& player, cDisplayStand& stand);

bool IsOver(const cImageBox& box, std::int32_t x, std::int32_t y);

// A paid change's reply: 0 once `readBody` took its body, else the server's
// error code (13 for a reply cut short).
std::int32_t ReadPaidReply(cStdPacket& packet, const std::function<bool(cStdPacket&)>& readBody);
// The reply's bag and gold into the player model.
void ApplyBagAndGold(cPlayer& player, std::vector<InvenSlot>&& inventory, std::int32_t gold);
// A paid reply read as an `Answer`: `code` is what it carries (0: paid);
// when paid, the bag and gold it lists become the player's before
// `apply(answer)` runs. The screen stops waiting either way.
template <typename Answer, typename Apply>
void TakePaidReply(cGameState& screen, cStdPacket& packet, std::int32_t& code, cPlayer& player, Apply apply)
{
    Answer answer;
    code = ReadPaidReply(packet, [&answer](cStdPacket& body) { return answer.Read(body); });
    if (code == 0) {
        ApplyBagAndGold(player, std::move(answer.inventory), answer.gold);
        apply(answer);
    }
    screen.SetWaiting(false);
}
// Sends a paid change's request; once it is out the room waits for the reply.
template <typename Request> bool SendPaidRequest(cGameState& room, const Request& request)
{
    if (!SendRequest(request)) {
        return false;
    }
    room.SetWaiting(true);
    return true;
}
// The backdrop and the assistant over it. False when the rest of the room
// is not drawn: a part failed (`ok` false) or a client event holds the screen.
bool RenderBackdrop(cImageBox& background, bool& ok);
// She leaves the screen with the room.
void HideAssistant();
// The carousel entry whose price button was clicked this frame (-1: none),
// and whether it is the closing random entry.
struct PricedClick {
    std::int32_t index = -1;
    bool random = false;
};
PricedClick ClickedEntry(const std::vector<std::unique_ptr<cButton>>& buttons, std::size_t entries);
// True once the player confirmed paying `price`; short of gold, or asking
// for what she has already (`same`), she is told so instead.
bool ConfirmPurchase(std::int32_t price, bool same, int sameText, int confirmText);
// Empties the carousel and releases the buttons it showed.
void ClearCarousel(cScrollSelector& carousel, std::vector<std::unique_ptr<cButton>>& buttons);
// Tells the player a paid change's result; true when it was made.
bool ShowResult(std::int32_t code, std::uint32_t doneText, std::uint32_t tooLowText);

} // namespace Looks
} // namespace Lumra
