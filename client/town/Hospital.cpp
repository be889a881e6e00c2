#include "client/town/Hospital.h"

#include "client/core/GameStateFactory.h"
#include "client/core/ScreenKit.h"

namespace Lumra {
namespace {

// Group 2 holds the patient list's back button.
using H = cHospital;
const KeeperShopPlan kHospitalPlan{
    .npc = H::kNpc,
    .tutorial = H::kTutorial,
    .menuGroup = H::kMenuGroup,
    .bar =
        {{H::kKeyTrade, u"ResourceFiles/Buttons/4_1.lsf", 124, {ShopAction::kEnter, H::kModeTrade}},
         {H::kKeyMaking, u"ResourceFiles/Buttons/4_2.lsf", 125, {ShopAction::kEnter, H::kModeMaking}},
         {H::kKeyPatients, u"ResourceFiles/Buttons/11_1.lsf", H::kTextPatients, {ShopAction::kEnter, H::kModePatients}},
         {H::kKeyExit, u"ResourceFiles/Buttons/0_2.lsf", 86, {ShopAction::kLeave, 0}},
         {4, u"ResourceFiles/Buttons/0_3.lsf", 91, {ShopAction::kNone, 0}, false, 2}},
    .menuLine = H::kTextMenu,
    .finishedKey = H::kKeyMaking,
    .makingKind = H::kMakingKind,
    .shopList = H::kShopList,
    .receiver = &H::OnPacket,
    .dialogs = {{eShopDialog::kTrade, H::kModeTrade, H::kTextTrade},
                {eShopDialog::kMaking, H::kModeMaking, H::kTextMaking}},
    .room = u"ResourceFiles/BG/bg_infirmary.lsf",
};

} // namespace

cHospital::cHospital() : cKeeperShop(kHospitalPlan) {}

cHospital::~cHospital()
{
    // The ward is this screen's member: it leaves the activities before the
    // shop's own teardown walks them.
    Release();
    SetActivities({});
}

bool cHospital::Init(cClientHost* app, cRenderer* renderer)
{
    if (!cKeeperShop::Init(app, renderer)) {
        return false;
    }
    // A ward that does not build stays closed; the infirmary still opens.
    m_patients.Init(app, renderer, UiFontFile());
    AddActivity({kModePatients, &m_patients, 0, true});
    return true;
}

void cHospital::OnPacket(cStdPacket& packet, void* hospital)
{
    // A stray reply with the ward closed is dropped there.
    if (auto* shop = static_cast<cShopState*>(hospital)) {
        if (auto* self = dynamic_cast<cHospital*>(shop)) {
            self->m_patients.OnReply(packet);
        }
    }
}

void RegisterHospital(cGameStateFactory& factory)
{
    factory.Register(kStateHospital, []() -> cGameState* { return new cHospital; });
}

} // namespace Lumra
