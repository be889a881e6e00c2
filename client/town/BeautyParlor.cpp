#include "client/town/BeautyParlor.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

// The dye captions are long: they are drawn narrower in Japanese.
using P = cBeautyParlor;
using A = ShopAction;
const KeeperShopPlan kPlan{
    .npc = P::kNpc,
    .tutorial = P::kTutorial,
    .menuGroup = P::kMenuGroup,
    .bar = {{P::kKeyHairstyle, u"ResourceFiles/Buttons/2_1.lsf", 87, {A::kVisit, kStateHairstyle}},
            {P::kKeyHairDye, u"ResourceFiles/Buttons/2_5.lsf", 88, {A::kVisit, kStateHairDyeRoom}, true},
            {P::kKeyMaking, u"ResourceFiles/Buttons/2_4.lsf", 89, {A::kEnter, P::kModeMaking}},
            {P::kKeyCostumeDye, u"ResourceFiles/Buttons/2_3.lsf", 90, {A::kVisit, kStateCostumeDyeRoom}, true},
            {P::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, {A::kLeave, 0}}},
    .menuLine = P::kTextMenu,
    .finishedKey = P::kKeyMaking,
    .makingKind = P::kMakingKind,
    .dialogs = {{eShopDialog::kMaking, P::kModeMaking, P::kTextMaking}},
    .room = u"ResourceFiles/BG/bg_beauty_parlor.lsf",
};

} // namespace

cBeautyParlor::cBeautyParlor() : cKeeperShop(kPlan) {}

void RegisterBeautyParlor(cGameStateFactory& factory)
{
    factory.Register(kStateBeautyParlor, []() -> cGameState* { return new cBeautyParlor; });
}

} // namespace Lumra
