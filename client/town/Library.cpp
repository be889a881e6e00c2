#include "client/town/Library.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

// The labels come from the text table in every language: the Latin and
// Japanese faces have no Hangul to draw fixed Korean captions with.
constexpr std::uint32_t kLabelTalk = 1940, kLabelStudy = 15501, kLabelBack = 91;

const std::vector<ShopBarButton>& BarButtons()
{
    using L = cLibrary;
    static const std::vector<ShopBarButton> buttons = {
        {L::kMenuGroup,
         L::kKeyTalk,
         u"ResourceFiles/Buttons/0_1.lsf",
         kLabelTalk,
         L::kSelectSound,
         {ShopAction::kEnter, L::kModeTalk}},
        {L::kMenuGroup,
         L::kKeyStudy,
         u"ResourceFiles/Buttons/6_1.lsf",
         kLabelStudy,
         L::kSelectSound,
         {ShopAction::kEnter, L::kModeStudy}},
        {L::kMenuGroup,
         L::kKeyExit,
         u"ResourceFiles/Buttons/0_3.lsf",
         kLabelBack,
         L::kBackSound,
         {ShopAction::kLeave, 1}},
    };
    return buttons;
}

} // namespace

cLibrary::cLibrary() : cShopState(kNpc) {}

cLibrary::~cLibrary()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

bool cLibrary::Init(cClientHost* app, cRenderer* renderer)
{
    if (!OpenShop(app, renderer)) {
        return false;
    }
    m_menuGroup = kMenuGroup;
    if (!CreateBarButtons(BarButtons())) {
        return false;
    }
    m_talkActivity.Init(app, renderer, UiFontFile());
    m_studyActivity.Init(app, renderer, kStudyListGroup, kStudyReadingGroup);
    // The study sends nothing: the library's receiver stays as it was.
    SetActivities({{kModeTalk, &m_talkActivity}, {kModeStudy, &m_studyActivity, 0, false, false, true}});
    m_menuLine = kTextMenu;
    SetMode(kModeMenu);
    return true;
}

void RegisterLibrary(cGameStateFactory& factory)
{
    factory.Register(kStateLibrary, []() -> cGameState* { return new cLibrary; });
}

} // namespace Lumra
