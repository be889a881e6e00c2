#include "client/town/Library.h"

#include "client/core/GameStateFactory.h"

namespace Lumra {
namespace {

// The labels come from the text table in every language: the Latin and
// Japanese faces have no Hangul to draw fixed Korean captions with.
constexpr std::uint32_t kLabelTalk = 1940, kLabelStudy = 15501, kLabelBack = 91;

// The study sends nothing: the library's receiver stays as it was.
using Lib = cLibrary;
const KeeperShopPlan kLibraryPlan{
    .npc = Lib::kNpc,
    .menuGroup = Lib::kMenuGroup,
    .bar = {{Lib::kKeyTalk, u"ResourceFiles/Buttons/0_1.lsf", kLabelTalk, {ShopAction::kEnter, Lib::kModeTalk}},
            {Lib::kKeyStudy, u"ResourceFiles/Buttons/6_1.lsf", kLabelStudy, {ShopAction::kEnter, Lib::kModeStudy}},
            {Lib::kKeyExit, u"ResourceFiles/Buttons/0_3.lsf", kLabelBack, {ShopAction::kLeave, 1}}},
    .menuLine = Lib::kTextMenu,
    .studyListGroup = Lib::kStudyListGroup,
    .studyReadingGroup = Lib::kStudyReadingGroup,
    .dialogs = {{eShopDialog::kTalk, Lib::kModeTalk}, {eShopDialog::kStudy, Lib::kModeStudy, 0, false, false, true}},
};

} // namespace

cLibrary::cLibrary() : cKeeperShop(kLibraryPlan) {}

void RegisterLibrary(cGameStateFactory& factory)
{
    factory.Register(kStateLibrary, []() -> cGameState* { return new cLibrary; });
}

} // namespace Lumra
