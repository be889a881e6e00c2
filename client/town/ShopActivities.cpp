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

bool cShopTalk::Init(cClientHost* app, cRenderer* renderer, const std::string& font)
{
    if (!m_dialog.Init(app, renderer, font, m_npc)) {
        return false;
    }
    CloseShopTalk(m_dialog);
    return true;
}

bool cShopTalk::Open()
{
    OpenShopTalk(m_dialog, m_npc);
    return true;
}

void cShopTalk::Close()
{
    CloseShopTalk(m_dialog);
}

bool cShopMaking::Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc)
{
    if (!m_dialog.Init(app, renderer, m_kind, font)) {
        return false;
    }
    m_dialog.shown = m_dialog.active = false;
    m_dialog.npcIndex = std::int32_t(npc);
    m_dialog.caption = true;
    return true;
}

bool cShopMaking::Open()
{
    m_dialog.Open(m_kind);
    m_dialog.shown = m_dialog.active = true;
    return true;
}

void cShopMaking::Close()
{
    m_dialog.shown = m_dialog.active = false;
}

bool cShopTrade::Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                      std::uint32_t shopList)
{
    if (!m_dialog.Init(app, renderer, font)) {
        return false;
    }
    Close();
    for (cScrollDS* list : {&m_dialog.ShopList(), &m_dialog.InventoryList()}) {
        list->SetPortraitIndex(std::int32_t(npc));
        list->SetComment(true);
    }
    FillShopStand(Manager().Player(), shopList, m_dialog.ShopList());
    return true;
}

bool cShopTrade::Open()
{
    m_dialog.SetAssistantBody(AssistantBody(Manager().Player()));
    m_dialog.Open();
    m_dialog.active = 1;
    m_dialog.SetListsVisible(true);
    return true;
}

void cShopTrade::Close()
{
    m_dialog.active = 0;
    m_dialog.SetListsVisible(false);
}

bool cShopEnhancement::Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                            cNpcComment* comment)
{
    if (!m_dialog.Init(app, renderer, font)) {
        return false;
    }
    Close();
    m_dialog.npcIndex = npc;
    m_dialog.npcComments = true;
    m_dialog.SetNpcComment(comment);
    return true;
}

bool cShopEnhancement::Open()
{
    m_dialog.SetAssistantBody(AssistantBody(Manager().Player()));
    m_dialog.Open();
    m_dialog.InventoryList().SetVisible(true);
    m_dialog.shown = m_dialog.active = true;
    return true;
}

void cShopEnhancement::Close()
{
    m_dialog.shown = m_dialog.active = false;
    m_dialog.InventoryList().SetVisible(false);
}

bool cShopJewelSetting::Init(cClientHost* app, cRenderer* renderer, const std::string& font, cNpcComment* comment)
{
    if (!m_dialog.Init(app, renderer, font)) {
        return false;
    }
    m_dialog.shown = m_dialog.active = false;
    m_dialog.npcIndex = m_npc;
    m_dialog.SetNpcComment(comment);
    return true;
}

bool cShopJewelSetting::Open()
{
    m_dialog.npcIndex = m_npc;
    // Takes the receiver pair, fills both lists from the bag and starts on
    // choosing an item.
    if (!m_dialog.Open()) {
        m_dialog.Close();
        Close();
        return false;
    }
    return true;
}

void cShopJewelSetting::Close()
{
    m_dialog.shown = m_dialog.active = false;
}

bool cShopStudy::Init(cClientHost* app, cRenderer* renderer, std::int32_t listBarGroup, std::int32_t readingBarGroup)
{
    if (!m_dialog.Init(app, renderer, listBarGroup, readingBarGroup)) {
        return false;
    }
    Close();
    return true;
}

bool cShopStudy::Open()
{
    // The list is built on opening; the dialog enters its list mode itself.
    m_dialog.Open(m_npc);
    m_dialog.shown = m_dialog.active = 1;
    return true;
}

void cShopStudy::Close()
{
    m_dialog.shown = m_dialog.active = 0;
}

} // namespace Lumra
