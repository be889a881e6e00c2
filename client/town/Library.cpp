#include "client/town/Library.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

// The labels come from the text table in every language: the Latin and
// Japanese faces have no Hangul to draw fixed Korean captions with.
constexpr std::uint32_t kLabelTalk = 1940, kLabelStudy = 15501, kLabelBack = 91;

// The study sends nothing: the library's receiver stays as it was.
using L = cLibrary;
const KeeperShopPlan kPlan{
    .npc = L::kNpc,
    .menuGroup = L::kMenuGroup,
    .bar = {{L::kKeyTalk, u"ResourceFiles/Buttons/0_1.lsf", kLabelTalk, {ShopAction::kEnter, L::kModeTalk}},
            {L::kKeyStudy, u"ResourceFiles/Buttons/6_1.lsf", kLabelStudy, {ShopAction::kEnter, L::kModeStudy}},
            {L::kKeyExit, u"ResourceFiles/Buttons/0_3.lsf", kLabelBack, {ShopAction::kLeave, 1}}},
    .menuLine = L::kTextMenu,
    .studyListGroup = L::kStudyListGroup,
    .studyReadingGroup = L::kStudyReadingGroup,
    .dialogs = {{eShopDialog::kTalk, L::kModeTalk}, {eShopDialog::kStudy, L::kModeStudy, 0, false, false, true}},
};

} // namespace

cLibrary::cLibrary() : cKeeperShop(kPlan) {}

void RegisterLibrary(cGameStateFactory& factory)
{
    factory.Register(kStateLibrary, []() -> cGameState* { return new cLibrary; });
}

} // namespace Lumra
