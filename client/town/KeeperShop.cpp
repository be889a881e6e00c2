#include "client/town/KeeperShop.h"

#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

constexpr std::uint32_t kCaptionTalk = 1940, kCaptionLeave = 1944;
constexpr char16_t kTalkButton[] = u"ResourceFiles/Shop/Common/Buttons/common_talk_btn.lsf";
constexpr char16_t kLeaveButton[] = u"ResourceFiles/Shop/Common/Buttons/common_exit_btn.lsf";

std::vector<ShopBarButton> BarButtonsOf(const KeeperShopPlan& plan)
{
    std::vector<ShopBarButton> buttons;
    for (const KeeperBarButton& button : plan.bar) {
        const bool choice = button.action.kind == ShopAction::kEnter || button.action.kind == ShopAction::kVisit;
        buttons.push_back({{button.group < 0 ? plan.menuGroup : button.group, button.key, button.image, button.label,
                            choice ? cShopState::kSelectSound : cShopState::kBackSound, button.narrowInJapanese},
                           button.action});
    }
    return buttons;
}

// The dialog in `slot`, made if it is not there yet.
template <typename Dialog> Dialog& Make(std::unique_ptr<Dialog>& slot)
{
    if (slot == nullptr) {
        slot = std::make_unique<Dialog>();
    }
    return *slot;
}

// The column's own buttons between the talk with the keeper, first where the
// shop has one, and the way out, last.
std::vector<ShopMenuButton> ColumnOf(const KeeperShopPlan& plan)
{
    std::vector<ShopMenuButton> column;
    for (const ShopDialogPlan& activity : plan.dialogs) {
        if (activity.dialog == eShopDialog::kTalk) {
            column.push_back({kTalkButton, kCaptionTalk, {ShopAction::kEnter, activity.mode}});
        }
    }
    column.insert(column.end(), plan.column.begin(), plan.column.end());
    column.push_back({kLeaveButton, kCaptionLeave, {ShopAction::kLeave, 1}});
    return column;
}

} // namespace

cKeeperShop::cKeeperShop(const KeeperShopPlan& plan)
    : cShopState(plan.npc, plan.tutorial, 0, plan.keeperBaseY, plan.room), m_plan(plan), m_comment(plan.npc)
{
}

cKeeperShop::~cKeeperShop()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cKeeperShop::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer, m_plan.receiver)) {
        return false;
    }
    const bool barMenu = m_plan.menuGroup >= 0;
    if (barMenu) {
        m_menuGroup = m_plan.menuGroup;
        if (!CreateBarButtons(BarButtonsOf(m_plan))) {
            return false;
        }
    } else {
        // Single loads that fail leave that piece out; the shop still opens.
        CreateMenuColumn(ColumnOf(m_plan));
    }
    std::vector<ShopActivity> activities;
    for (const ShopDialogPlan& activity : m_plan.dialogs) {
        // The trade's and the making's two panels lie left and right of the
        // middle, the left one where the keeper stands.
        const bool twoPanels = activity.dialog == eShopDialog::kTrade || activity.dialog == eShopDialog::kMaking;
        activities.push_back({activity.mode, InitDialog(activity.dialog, app, renderer), activity.line,
                              activity.mainBar, activity.drawsPortraits, activity.sendsNothing, twoPanels});
    }
    SetActivities(std::move(activities));
    // The dialogs' Init switch the bar to their own groups.
    if (barMenu) {
        ShowMainBar(true);
    }
    m_menuLine = m_plan.menuLine;
    SetMode(kModeMenu);
    if (m_plan.greeting != 0) {
        SayLine(m_plan.greeting);
    }
    return true;
}

cDialog* cKeeperShop::InitDialog(eShopDialog dialog, cClientHost* app, cRenderer* renderer)
{
    // Built once, closed; one that does not build stays closed and the shop still opens.
    const std::string font = UiFontFile();
    const std::uint32_t npc = m_plan.npc;
    switch (dialog) {
    case eShopDialog::kTalk:
        if (Make(m_talk).Init(app, renderer, font, npc)) {
            m_talk->Close();
        }
        return m_talk.get();
    case eShopDialog::kTrade:
        Make(m_trade).Init(app, renderer, font, npc, m_plan.shopList);
        return m_trade.get();
    case eShopDialog::kMaking:
        if (Make(m_making).Init(app, renderer, m_plan.makingKind, font)) {
            m_making->Close();
            m_making->SetKeeper(std::int32_t(npc));
        }
        return m_making.get();
    case eShopDialog::kEnhancement:
        Make(m_enhancement).Init(app, renderer, font, npc, &m_comment);
        return m_enhancement.get();
    case eShopDialog::kJewelSetting:
        if (Make(m_jewels).Init(app, renderer, font)) {
            m_jewels->Close();
            m_jewels->SetKeeper(npc);
            m_jewels->SetNpcComment(&m_comment);
        }
        return m_jewels.get();
    case eShopDialog::kStudy:
        if (Make(m_study).Init(app, renderer, m_plan.studyListGroup, m_plan.studyReadingGroup)) {
            m_study->Close();
        }
        m_study->SetLibrarian(npc);
        return m_study.get();
    }
    return nullptr;
}

bool cKeeperShop::EnterMenu()
{
    // The count of finished orders on its button, then the menu as every shop has it.
    if (m_plan.finishedKey >= 0 && !ShowFinishedMaking(m_plan.makingKind, m_plan.finishedKey)) {
        return false;
    }
    return cShopState::EnterMenu();
}

} // namespace Lumra
