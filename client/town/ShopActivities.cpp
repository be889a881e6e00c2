/*
 * Each Init runs the base dialog's first and stops if that fails, then adds the keeper; each Open
 * hands over the assistant's body before the base class opens.
 */
#include "client/town/ShopActivities.h"

#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/social/ScrollDS.h"
#include "client/town/AssistantBody.h"
#include "client/town/StandFill.h"

namespace Lumra {

bool cShopTrade::Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                      std::uint32_t shopList)
{
    if (!cTradeDialog::Init(app, renderer, font)) {
        return false;
    }
    Close();
    for (cScrollDS* list : {&ShopList(), &InventoryList()}) {
        list->SetPortraitIndex(std::int32_t(npc));
        list->SetComment(true);
    }
    // The stand is stocked here and not in this class's Open, which only renews the body.
    FillShopStand(Manager().Player(), shopList, ShopList());
    return true;
}

bool cShopTrade::Open()
{
    // Read anew on each opening, so a body changed since Init is picked up.
    SetAssistantBody(AssistantBody(Manager().Player()));
    return cTradeDialog::Open();
}

bool cShopEnhancement::Init(cClientHost* app, cRenderer* renderer, const std::string& font, std::uint32_t npc,
                            cNpcComment* comment)
{
    if (!cItemEnhancement::Init(app, renderer, font)) {
        return false;
    }
    Close();
    SetKeeper(npc);
    SetNpcComment(comment);
    return true;
}

bool cShopEnhancement::Open()
{
    SetAssistantBody(AssistantBody(Manager().Player()));
    // The base result is dropped because cShopState::SetMode takes false as a refusal and puts the
    // menu column back.
    cItemEnhancement::Open();
    return true;
}

} // namespace Lumra
