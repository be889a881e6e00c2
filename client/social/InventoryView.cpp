/*
 * Presents the player's bag as a dialog wrapped around a single scrolling stand. Init builds the
 * stand and an optional notice for an empty bag, and Open refills, centres and shows it. While it
 * is open, Update compares the player's gold with the last amount shown, and Render draws the
 * notice over the stand when there are no rows. Make runs Init and then Open, the order the view
 * needs.
 */
#include "client/social/InventoryView.h"

#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/EmptyNotice.h"
#include "ui/ScreenBox.h"

namespace Lumra {

namespace {

constexpr std::uint32_t kTextEmptyBag = 2083;
constexpr std::int32_t kListHeight = 361;

} // namespace

cInventoryView::cInventoryView() = default;

cInventoryView::~cInventoryView()
{
    m_stand.Release();
}

bool cInventoryView::Init(cClientHost* app, cRenderer* renderer)
{
    // The null tests come first, so InitBagStand only ever gets real pointers.
    if (app == nullptr || renderer == nullptr || !InitBagStand(m_stand, app, renderer)) {
        return false;
    }
    // A notice is a nicety: the bag works without one.
    const char16_t* empty = Game().GetString(kTextEmptyBag);
    m_emptyNotice = MakeEmptyNotice(renderer, UiFontFile(), cScrollDS::kListWidth - 24, empty != nullptr ? empty : u"");
    return true;
}

bool cInventoryView::Open()
{
    // Filling comes before anything is shown, so a failed refill does not make the stand visible
    // or active.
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

void cInventoryView::Close()
{
    m_stand.SetActive(false);
    m_stand.SetVisible(false);
    m_stand.MarkClosed();
}

bool cInventoryView::Refill()
{
    const cPlayer& player = ClientPlayer();
    if (!FillInventoryStand(player, m_stand)) {
        return false;
    }
    // Remembers the amount just shown, so Update touches the gold display again only once the
    // player's gold differs from it.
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
    const std::int32_t gold = ClientPlayer().GetPlayerInfo().gold;
    if (gold != m_gold) {
        m_gold = gold;
        m_stand.SetGold(gold);
    }
    return m_stand.Update();
}

bool cInventoryView::Render()
{
    if (!m_stand.Render()) {
        return false;
    }
    // Asked again on each render, so the notice goes as soon as the stand has a row or is hidden.
    cStaticText* notice = ShownEmptyNotice();
    if (notice == nullptr) {
        return true;
    }
    // In the upper third of the list, over the stand.
    notice->SetPosition(m_stand.GetX() + m_stand.GetListX() + 12,
                        m_stand.GetY() + m_stand.GetListY() + kListHeight / 3 - kEmptyNoticeHeight / 2);
    // Depth is taken from the stand's frame each time, so the notice follows when the stand is
    // moved to another depth.
    notice->SetDepth(m_stand.Frame().GetDepth() + 8);
    return notice->Render();
}

cStaticText* cInventoryView::ShownEmptyNotice() const
{
    if (m_emptyNotice == nullptr || !m_stand.IsVisible() || !m_stand.RowControls().empty()) {
        return nullptr;
    }
    return m_emptyNotice.get();
}

bool cInventoryView::Contains(std::int32_t x, std::int32_t y) const
{
    return m_stand.HitTest(x, y);
}

std::unique_ptr<cDialog> cInventoryView::Make(cClientHost* app, cRenderer* renderer)
{
    auto view = std::make_unique<cInventoryView>();
    // When either step fails the half-made view is destroyed on return, and its destructor
    // releases the stand.
    if (!view->Init(app, renderer) || !view->Open()) {
        return nullptr;
    }
    return view;
}

} // namespace Lumra
