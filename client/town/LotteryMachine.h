#pragma once

#include "client/town/BuiltScreen.h"
#include "client/core/ReceiverScope.h"

#include "ui/Button.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumra {

class cGameStateFactory;
class cStdPacket;
struct LotteryMachineInfo;
struct LotteryCostumePrize;

// The lottery machine (state 21): the assistant beside a machine with three
// draws, each in a special and a normal variant priced by its row of the
// machine table: a hairstyle for her, an outfit for the bag, or an egg that
// hatches into a new dragon. The client checks the price and the room, the
// server draws and takes the money; the capsule tumbles until the prize is
// shown.
class cLotteryMachine final : public cBuiltScreen {
public:
    enum eMode : std::int32_t { kModeMenu = 0, kModeHair = 1, kModeCostume = 2, kModeEgg = 3, kModeDraw = 4 };
    static constexpr std::int32_t kMenuGroup = 1;
    static constexpr std::int32_t kTabGroup = 2;
    enum eKey : std::int32_t { kKeyHair = 0, kKeyCostume = 1, kKeyEgg = 2, kKeyBack = 4 };
    // The capsule tumbles at least this long before the prize shows.
    static constexpr std::uint32_t kDrawMs = 900;
    static constexpr char16_t kBackgroundImage[] = u"ResourceFiles/BG/bg00010.lsf";
    // Two lines high: the draw, then its price.
    static constexpr char16_t kDrawButtonImage[] = u"ResourceFiles/Shop/Lottery/draw_btn.lsf";
    static constexpr char16_t kCapsuleImage[] = u"ResourceFiles/Shop/Lottery/capsule.lsf";

    cLotteryMachine();
    ~cLotteryMachine() override;

    bool Init(cClientHost* app, cRenderer* renderer) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;

    // Runs the mode's entry action when asked (its failure keeps the mode),
    // then makes it current; the mode left becomes the previous one.
    bool SetMode(std::int32_t mode, bool enter = true);

    static void OnPacket(cStdPacket& packet, void* machine);

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetPreviousMode() const { return m_previousMode; }
    std::uint32_t GetSelectedRow() const { return m_selectedRow; }
    std::uint32_t GetResultCode() const { return m_resultCode; }
    bool IsDrawing() const { return m_drawing; }
    cButton& SpecialButton() { return m_special; }
    cButton& NormalButton() { return m_normal; }
    cImageBox& Background() { return m_background; }
    cImageBox& Capsule() { return m_capsule; }

private:
    bool EnterMenu();
    bool EnterTab(std::int32_t tab);
    bool SendDraw();
    bool UpdateMenu();
    bool UpdateTab();
    bool UpdateResult();
    // Money and room for the row, tested before anything is sent; a refusal
    // is shown here.
    bool CanDraw(std::uint32_t row) const;
    void OnReply(cStdPacket& packet);
    void AnimateCapsule();
    void ShowDrawButtons(bool show);

    cImageBox m_background;
    const std::uint32_t m_npcIndex = 1;
    std::int32_t m_mode = kModeMenu;
    std::int32_t m_previousMode = kModeMenu;
    std::uint32_t m_selectedRow = 0;
    cButton m_special;
    cButton m_normal;
    std::uint32_t m_resultCode = 0;
    cImageBox m_capsule;
    // The prize message waits for the capsule.
    std::u16string m_prizeText;
    std::uint32_t m_drawStart = 0;
    bool m_drawing = false;
    cReceiverScope m_replies{&cLotteryMachine::OnPacket, this};
};

// The draw button's label: its first line, then the price of one draw in
// cash, gold and tokens, each only when above 0.
std::u16string LotteryPriceLabel(std::u16string_view firstLine, const LotteryMachineInfo& row);
// The outfit prize: its name, level, dye colour as red, green, blue, alpha,
// and count.
std::u16string LotteryCostumeText(std::u16string_view itemName, const LotteryCostumePrize& prize);

void RegisterLotteryMachine(cGameStateFactory& factory);

} // namespace Lumra
