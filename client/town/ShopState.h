#pragma once

#include "client/core/UiLook.h"
#include "client/core/BarButtons.h"
#include "client/core/Dialog.h"
#include "client/core/GameState.h"
#include "client/core/Player.h"
#include "client/town/NpcComment.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lumra {

class cStdPacket;

// What a choice on a shop's menu does: opens the activity of mode `target`,
// goes to state `target` (unless it is the one shown), or leaves the shop
// (popping with `target` as PopState's flag), or nothing on the menu.
struct ShopAction {
    enum eKind : std::uint8_t { kEnter, kVisit, kLeave, kNone };
    eKind kind;
    std::int32_t target;
};

// One button of a shop's menu column: its picture, the text-table caption
// the game writes on it, and what it does.
struct ShopMenuButton {
    const char16_t* image;
    std::uint32_t caption;
    ShopAction action;
};

// One button a shop puts on the main button bar, and what choosing it does.
struct ShopBarButton {
    BarButton button;
    ShopAction action;
};

// An embedded dialog the menu leads to, while the shop's mode is `mode`.
// `line` is the keeper's text on opening (0: none); `mainBar` shows the main
// bar its pages are driven from; `drawsPortraits` leaves the portraits to
// the open dialog, which draws them under or over its dimming; a dialog
// that `sendsNothing` leaves the receiver pair as it was when it closes.
// While a dialog that is `keeperCentred` is open the keeper stands in the
// screen's middle, between its two panels, where its left panel would hide her.
struct ShopActivity {
    std::int32_t mode;
    cDialog* dialog;
    std::uint32_t line = 0;
    bool mainBar = false;
    bool drawsPortraits = false;
    bool sendsNothing = false;
    bool keeperCentred = false;
};

// What the shop and service screens with a keeper share: the dimmed town
// background, the keeper's portrait standing at the left, the keeper's lines
// in the upper bubble, the menu (a column of buttons at the right edge for
// the shops that have one) and the mode that says which activity runs (0 is
// always the menu). The embedded dialogs belong to each shop.
class cShopState : public cGameState {
public:
    static constexpr char16_t kBackgroundImage[] = u"ResourceFiles/BG/bg00001.lsf";
    static constexpr std::uint32_t kBackgroundColour = 0xFF505050u;
    // A building's own room behind its keeper, dimmed less than the busy town.
    static constexpr std::uint32_t kRoomColour = 0xFFB0B0B0u;
    // The keeper's feet stand this far below the menu bar's strip.
    static constexpr std::int32_t kKeeperBaseY = 1192;
    // The lowest top edge of a keeper, as for every portrait.
    static constexpr std::int32_t kKeeperLowestY = cPlayer::kPortraitLowestY;
    static constexpr std::int32_t kMenuMarginX = 16;
    static constexpr std::int32_t kMenuGap = 14;
    // The bar buttons' sounds: choosing, and going back.
    static constexpr const auto& kSelectSound = UiLook::kSelect03;
    static constexpr const auto& kBackSound = UiLook::kBackSound;

    static constexpr std::int32_t kModeMenu = 0;

    ~cShopState() override;

    // The menu, or the activity that runs while the menu shows: a failed
    // entry keeps the mode as it was.
    bool Update() override;
    bool Render() override;
    bool Release() override;
    // Scripted events: a shop with a tutorial plays it (see StartTutorialEvent).
    bool StartEvent(std::int32_t kind) override;
    bool HandleEventInput(const UIInputEvent* events, int count) override;
    // Runs the mode's entry; a failed one keeps the mode as it was. A mode
    // without an activity is only stored.
    bool SetMode(std::int32_t mode);

    // A packet handler that ignores every packet.
    static void IgnorePacket(cStdPacket& packet, void* shop);

    std::int32_t GetMode() const { return m_mode; }
    std::uint32_t GetNpcIndex() const { return m_npcIndex; }
    cImageBox& Background() { return m_background; }
    std::size_t GetMenuButtonCount() const { return m_menu.size(); }
    cButton& MenuButton(std::size_t i) { return *m_menu[i]; }

protected:
    // The keeper `npcIndex` stands where PlaceKeeper puts her with
    // `keeperOffsetX` and `keeperBaseY`; `tutorial` (0: none) is the one a
    // scripted event plays. `room` is the building's own backdrop (null: the
    // town, dimmed).
    explicit cShopState(std::uint32_t npcIndex, std::int32_t tutorial = 0, std::int32_t keeperOffsetX = 0,
                        std::int32_t keeperBaseY = kKeeperBaseY, const char16_t* room = nullptr)
        : m_npcIndex(npcIndex), m_tutorial(tutorial), m_keeperOffsetX(keeperOffsetX), m_keeperBaseY(keeperBaseY),
          m_room(room)
    {
    }

    // The start of every shop's Init: false without an application or a
    // renderer; otherwise the screen is kept, not waiting, and `handler`
    // takes the packets (by default it drops late replies meant for the
    // screen before). The background and the keeper are put up; single
    // loads that fail leave that piece out, and the shop still opens.
    bool OpenShop(cClientHost* app, cRenderer* renderer,
                  void (*handler)(cStdPacket&, void*) = &cShopState::IgnorePacket);
    // The background covering the screen, dimmed, at depth 0.
    bool InitBackground();
    // Shows the keeper and stands her at (W / 4 - w / 2 + offsetX, B - h + baseY),
    // B being the menu bar's top strip.
    bool PlaceKeeper(std::int32_t offsetX = 0, std::int32_t baseY = kKeeperBaseY);
    // Text `textId` in the keeper's upper bubble; empty while her talk bar speaks.
    void SayLine(std::uint32_t textId);
    // The column at the right edge, the last button at the bottom; its
    // buttons become the menu's choices.
    bool CreateMenuColumn(const std::vector<ShopMenuButton>& buttons);
    // The main bar holds only these buttons, which become the menu's
    // choices (the first clicked in this order wins); the bar is shown.
    bool CreateBarButtons(const std::vector<ShopBarButton>& buttons);
    // The activities the menu leads to, in drawing order.
    void SetActivities(std::vector<ShopActivity> activities) { m_activities = std::move(activities); }
    void AddActivity(const ShopActivity& activity) { m_activities.push_back(activity); }
    // The menu's entry: the keeper's menu line (`m_menuLine`) and the column.
    // Bar shops also bring their menu group back.
    virtual bool EnterMenu();
    // The count of finished orders of making kind `kind` on the menu group's
    // bar button `key` (none while nothing is finished or the count cannot
    // be read); false without the bar.
    bool ShowFinishedMaking(std::uint32_t kind, std::int32_t key);
    // What a clicked choice does; false is the frame's failure.
    virtual bool Choose(const ShopAction& action);
    void ShowMenuColumn(bool show);
    // The main button bar's input and drawing.
    void ShowMainBar(bool show);
    // The frame's events to the background, then to the menu buttons.
    bool FeedMenuInput();
    // Index of the first menu button clicked this frame, or -1.
    std::int32_t ClickedMenuButton() const;
    bool RenderMenuColumn();
    bool ReleaseShop();
    void InstallReceiver(void (*handler)(cStdPacket&, void*));
    const ShopActivity* Activity(std::int32_t mode) const;
    // Scripted events as the tutorial shops take them: kind 1 starts the
    // shop's tutorial and holds the screen until it is closed; another kind,
    // or a tutorial that cannot open, leaves the screen free at once.
    bool StartTutorialEvent(std::int32_t kind, std::uint32_t tutorial);
    // Kind 1's step: the main bar drives the tutorial window until it is finished.
    bool HandleTutorialEventInput(const UIInputEvent* events, int count);

    cImageBox m_background;
    const std::uint32_t m_npcIndex;
    std::int32_t m_mode = 0;
    std::vector<std::unique_ptr<cButton>> m_menu;
    std::uint32_t m_menuLine = 0;
    // The bar group the menu's bar buttons sit in (bar shops).
    std::int32_t m_menuGroup = -1;
    // The receiver taken back when an activity closes.
    void (*m_receiver)(cStdPacket&, void*) = &cShopState::IgnorePacket;

private:
    const std::int32_t m_tutorial;
    const std::int32_t m_keeperOffsetX;
    const std::int32_t m_keeperBaseY;
    const char16_t* const m_room;
    bool m_keeperCentred = false;

    struct Choice {
        std::int32_t group;
        std::int32_t key;
        ShopAction action;
    };
    // The clicked choice of the menu, or null.
    const Choice* ClickedChoice() const;

    std::vector<Choice> m_choices;
    std::vector<ShopActivity> m_activities;
};

// The keeper's upper bubble as the shop dialogs comment through it, reached
// through the player model's portraits.
class cKeeperComment final : public cNpcComment {
public:
    explicit cKeeperComment(std::uint32_t npcIndex) : m_npcIndex(npcIndex) {}
    void Say(std::u16string_view text) override;
    bool IsTalkBarShown() const override;

private:
    std::uint32_t m_npcIndex;
};

} // namespace Lumra
