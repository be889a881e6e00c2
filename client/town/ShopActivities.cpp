#include "client/town/ShopActivities.h"

#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/social/ScrollDS.h"
#include "client/social/Study.h"
#include "client/social/TalkMode.h"
#include "client/town/AssistantBody.h"
#include "client/town/ItemEnhancement.h"
#include "client/town/JewelrySetting.h"
#include "client/town/MakingDialog.h"
#include "client/town/ShopState.h"
#include "client/town/StandFill.h"
#include "client/town/TradeDialog.h"

namespace Lumra {

bool cShopTalk::Init(cApplication* app, cRenderer* renderer, const std::string& font)
{
    if (!m_talk.Init(app, renderer, font, m_npc)) {
        return false;
    }
    CloseShopTalk(m_talk);
    return true;
}

bool cShopTalk::Open()
{
    OpenShopTalk(m_talk, m_npc);
    return true;
}

bool cShopTalk::Update()
{
    return m_talk.Update();
}

bool cShopTalk::Closed() const
{
    return m_talk.closed != 0;
}

void cShopTalk::Close()
{
    CloseShopTalk(m_talk);
}

bool cShopTalk::Render()
{
    return m_talk.Render();
}

bool cShopTalk::Release()
{
    return m_talk.Release();
}

bool cShopMaking::Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc)
{
    if (!m_making.Init(app, renderer, m_kind, font)) {
        return false;
    }
    m_making.shown = m_making.active = false;
    m_making.npcIndex = std::int32_t(npc);
    m_making.caption = true;
    return true;
}

bool cShopMaking::Open()
{
    m_making.Open(m_kind);
    m_making.shown = m_making.active = true;
    return true;
}

bool cShopMaking::Update()
{
    return m_making.Update();
}

bool cShopMaking::Closed() const
{
    return m_making.closed;
}

void cShopMaking::Close()
{
    m_making.shown = m_making.active = false;
}

bool cShopMaking::Render()
{
    return m_making.Render();
}

bool cShopMaking::Release()
{
    return m_making.Release();
}

bool cShopTrade::Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                      std::uint32_t shopList)
{
    if (!m_trade.Init(app, renderer, font)) {
        return false;
    }
    Close();
    for (cScrollDS* list : {&m_trade.ShopList(), &m_trade.InventoryList()}) {
        list->SetPortraitIndex(std::int32_t(npc));
        list->SetComment(true);
    }
    FillShopStand(Manager().Player(), shopList, m_trade.ShopList());
    return true;
}

bool cShopTrade::Open()
{
    m_trade.SetAssistantBody(AssistantBody(Manager().Player()));
    m_trade.Open();
    m_trade.active = 1;
    m_trade.SetListsVisible(true);
    return true;
}

bool cShopTrade::Update()
{
    return m_trade.Update();
}

bool cShopTrade::Closed() const
{
    return m_trade.closed != 0;
}

void cShopTrade::Close()
{
    m_trade.active = 0;
    m_trade.SetListsVisible(false);
}

bool cShopTrade::Render()
{
    return m_trade.Render();
}

bool cShopTrade::Release()
{
    return m_trade.Release();
}

bool cShopEnhancement::Init(cApplication* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                            cNpcComment* comment)
{
    if (!m_enhancement.Init(app, renderer, font)) {
        return false;
    }
    Close();
    m_enhancement.npcIndex = npc;
    m_enhancement.npcComments = true;
    m_enhancement.SetNpcComment(comment);
    return true;
}

bool cShopEnhancement::Open()
{
    m_enhancement.SetAssistantBody(AssistantBody(Manager().Player()));
    m_enhancement.Open();
    m_enhancement.InventoryList().SetVisible(true);
    m_enhancement.shown = m_enhancement.active = true;
    return true;
}

bool cShopEnhancement::Update()
{
    return m_enhancement.Update();
}

bool cShopEnhancement::Closed() const
{
    return m_enhancement.closed;
}

void cShopEnhancement::Close()
{
    m_enhancement.shown = m_enhancement.active = false;
    m_enhancement.InventoryList().SetVisible(false);
}

bool cShopEnhancement::Render()
{
    return m_enhancement.Render();
}

bool cShopEnhancement::Release()
{
    return m_enhancement.Release();
}

bool cShopJewelSetting::Init(cApplication* app, cRenderer* renderer, const std::string& font, cNpcComment* comment)
{
    if (!m_jewels.Init(app, renderer, font)) {
        return false;
    }
    m_jewels.shown = m_jewels.active = false;
    m_jewels.npcIndex = m_npc;
    m_jewels.SetNpcComment(comment);
    return true;
}

bool cShopJewelSetting::Open()
{
    m_jewels.npcIndex = m_npc;
    // Takes the receiver pair, fills both lists from the bag and starts on
    // choosing an item.
    if (!m_jewels.Open()) {
        m_jewels.Close();
        Close();
        return false;
    }
    return true;
}

bool cShopJewelSetting::Update()
{
    return m_jewels.Update();
}

bool cShopJewelSetting::Closed() const
{
    return m_jewels.closed;
}

void cShopJewelSetting::Close()
{
    m_jewels.shown = m_jewels.active = false;
}

bool cShopJewelSetting::Render()
{
    return m_jewels.Render();
}

bool cShopJewelSetting::Release()
{
    return m_jewels.Release();
}

bool cShopStudy::Init(cApplication* app, cRenderer* renderer, std::int32_t listBarGroup, std::int32_t readingBarGroup)
{
    if (!m_study.Init(app, renderer, listBarGroup, readingBarGroup)) {
        return false;
    }
    Close();
    return true;
}

bool cShopStudy::Open()
{
    // The list is built on opening; the dialog enters its list mode itself.
    m_study.Open(m_npc);
    m_study.shown = m_study.active = 1;
    return true;
}

bool cShopStudy::Update()
{
    return m_study.Update();
}

bool cShopStudy::Closed() const
{
    return m_study.closed != 0;
}

void cShopStudy::Close()
{
    m_study.shown = m_study.active = 0;
}

bool cShopStudy::Render()
{
    return m_study.Render();
}

bool cShopStudy::Release()
{
    return m_study.Release();
}

} // namespace Lumra
