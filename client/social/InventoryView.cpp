#include "client/social/InventoryView.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ScreenBox.h"

namespace Lumra {

namespace {

constexpr char16_t kWindow[] = u"ResourceFiles/Inventory/inventory_wnd.lsf";
constexpr std::uint32_t kTextBag = 84;
constexpr std::int32_t kListHeight = 361;

} // namespace

cInventoryView::cInventoryView() = default;

cInventoryView::~cInventoryView()
{
    m_stand.Release();
}

bool cInventoryView::Init(cClientHost* app, cRenderer* renderer)
{
    if (app == nullptr || renderer == nullptr || !m_stand.Init(app, renderer, 4, 4, 4, 4, 66, 66, kWindow)) {
        return false;
    }
    // The clicks of its rows; a sound that does not load leaves them silent.
    m_stand.SetSlotSelectSound();
    m_stand.SetListHeight(kListHeight);
    m_stand.SetIconArea(2, 1, 83, 77);
    m_stand.SetGoldBarOffset(119, -32);
    m_stand.SetPageButtonOffset(0, 12);
    m_stand.SetCountView(true);
    m_stand.GoldBar().SetVisible(true);
    m_stand.GoldBar().SetEnable(true);
    m_stand.SetInventoryMode(true);
    const char16_t* title = cSingleTone<cGameManager>::GetInstance()->GetString(kTextBag);
    m_stand.DrawFrameText(10, 4, title != nullptr ? title : u"", 0xFFFFFFFFu, true);
    if (!Refill()) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    m_stand.SetPosition(std::int32_t(screen.width) / 2 - m_stand.GetWidth() / 2,
                        std::int32_t(screen.height) / 2 - m_stand.GetHeight() / 2);
    m_stand.SetActive(true);
    m_stand.SetVisible(true);
    m_stand.MarkOpen();
    return true;
}

bool cInventoryView::Refill()
{
    const cPlayer& player = cGameStateManager::Get()->Player();
    if (!FillInventoryStand(player, m_stand)) {
        return false;
    }
    m_gold = player.GetPlayerInfo().gold;
    m_stand.SetGold(m_gold);
    m_stand.ShowPage(0);
    m_stand.ResetCellStates();
    // The new rows take their places in the list.
    return m_stand.SetPosition(m_stand.GetX(), m_stand.GetY());
}

bool cInventoryView::Update(const UIInputEvent*, int)
{
    // Gold that a reply changes while the bag is open (a claim, a purchase)
    // shows at once.
    const std::int32_t gold = cGameStateManager::Get()->Player().GetPlayerInfo().gold;
    if (gold != m_gold) {
        m_gold = gold;
        m_stand.SetGold(gold);
    }
    return m_stand.Update();
}

bool cInventoryView::Render()
{
    return m_stand.Render();
}

bool cInventoryView::Contains(std::int32_t x, std::int32_t y) const
{
    return m_stand.HitTest(x, y);
}

std::unique_ptr<cQuickPanel> cInventoryView::Make(cClientHost* app, cRenderer* renderer)
{
    auto view = std::make_unique<cInventoryView>();
    if (!view->Init(app, renderer)) {
        return nullptr;
    }
    return view;
}

} // namespace Lumra
