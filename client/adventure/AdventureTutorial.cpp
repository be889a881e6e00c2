// The world map's tutorial steps (event kinds 2 to 6), their two hint
// pictures, and the arrow that marks the party's step on the strip.

#include "graphics/TextureSize.h"
#include "client/adventure/AdventureMode.h"

#include "client/adventure/AdventureShared.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetSelectView.h"
#include "framework/GameClock.h"
#include "graphics/Renderer.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/Texture.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <climits>

namespace Lumra {

using namespace Adventure;

namespace {

// Runs the world map's tutorial one step at a time. SetTutorialStep prepares a step, and
// UpdateTutorialStep advances it, handing input to the screen's own Update and returning true once
// the step is done. Both work on the hint pictures, m_detailSeen and m_shown, so a step relies on
// what earlier ones left: the hints step loads the pictures, and later ones place, blink and hide
// them. The arrow over the strip is built and shown apart from the steps.
constexpr char16_t kHintNextImage[] = u"ResourceFiles/Tutorial/tutorial_next.lsf";
constexpr char16_t kHintPushImage[] = u"ResourceFiles/Tutorial/tutorial_push.lsf";
constexpr char16_t kPointSkin[] = u"ResourceFiles/Adventure/point.lskn";
constexpr char16_t kPointSkeleton[] = u"ResourceFiles/Adventure/point.lskl";
// The arrow hangs over the strip's middle, where the party's tile stands.
constexpr float kPointX = 0.0f;
constexpr float kPointY = -150.0f;
// The hints stand over everything of the screen, below its message boxes.
constexpr std::int32_t kHintDepth = 1004;
// How far the next hint reaches below the top edge of its sign: with the sign at y 500 and a
// picture 60 high, PlaceHints sets y to 500 + 8 - 60 = 448, so the bottom lies at 508.
constexpr std::int32_t kHintOverlap = 8;

// Part sizes from the renderer's textures.
class cAdventurePointImages final : public cImageSource {
public:
    explicit cAdventurePointImages(cRenderer* renderer) : m_renderer(renderer) {}
    bool GetImageSize(const std::u16string& path, int& width, int& height) override
    {
        return TextureImageSize(m_renderer, path, width, height);
    }

private:
    cRenderer* m_renderer;
};

} // namespace

bool cAdventureMode::BuildPointAnimation()
{
    m_pointImages = std::make_unique<cAdventurePointImages>(m_renderer);
    m_point = std::make_unique<cSkelAnimSkin>();
    if (!m_point->Init(m_pointImages.get()) || !m_point->Load(kPointSkin) || !m_point->LoadSkeleton(kPointSkeleton)) {
        // A failed load leaves m_point null, and ShowPointAnimation then does nothing.
        m_point.reset();
        return false;
    }
    m_point->SetAnimating(true, false);
    if (cSkelAnimBone* skeleton = m_point->MainSkeleton()) {
        skeleton->playing = true;
        skeleton->StartAnimation();
    }
    m_point->SetBonePosition(kPointX, kPointY, u"root");
    m_point->SetPartsDepth(kStepTextDepth);
    m_point->ShowParts();
    ShowPointAnimation(false);
    return true;
}

void cAdventureMode::ShowPointAnimation(bool show)
{
    if (m_point != nullptr) {
        m_point->SetVisible(show);
        m_point->SetActive(show);
    }
}

bool cAdventureMode::LoadHints()
{
    const auto make = [this](std::unique_ptr<cImageBox>& hint, const char16_t* file) {
        if (hint != nullptr) {
            return true;
        }
        // The member is assigned only after its image has loaded, so a failure leaves it null and
        // a later call tries again.
        auto box = std::make_unique<cImageBox>();
        if (!box->Create(m_renderer, 1, 1) || !box->AddImageFile(file)) {
            return false;
        }
        box->SetDepth(kHintDepth);
        box->SetVisible(false);
        hint = std::move(box);
        return true;
    };
    return make(m_hintNext, kHintNextImage) && make(m_hintPush, kHintPushImage);
}

void cAdventureMode::PlaceHints()
{
    if (m_hintNext != nullptr) {
        // Its point rests on the next sign's top edge, clear of its caption.
        const std::int32_t w = std::int32_t(m_hintNext->GetWidth()), h = std::int32_t(m_hintNext->GetHeight());
        m_hintNext->SetPosition(m_next.GetX() + std::int32_t(m_next.GetWidth()) / 2 - w / 2,
                                m_next.GetY() + kHintOverlap - h);
    }
    if (m_hintPush == nullptr || m_partyView == nullptr) {
        return;
    }
    // Starting from the opposite extremes, the loop finds the span of the visible buttons. Buttons
    // at x 100 and 180, each 60 wide, give 100 to 240, so a hint 40 wide goes to 170 - 20 = 150.
    std::int32_t left = INT_MAX, right = INT_MIN, top = INT_MAX;
    for (const cPetButton* button : m_partyView->PetButtons()) {
        if (button == nullptr || !button->IsVisible()) {
            continue;
        }
        left = std::min(left, button->GetX());
        right = std::max(right, button->GetX() + std::int32_t(button->GetWidth()));
        top = std::min(top, button->GetY());
    }
    // The bounds are still crossed when no button was visible; the hint then keeps its place.
    if (left > right) {
        return;
    }
    m_hintPush->SetPosition((left + right) / 2 - std::int32_t(m_hintPush->GetWidth()) / 2,
                            top - std::int32_t(m_hintPush->GetHeight()));
}

// The phase comes from the system clock, not from the step's start: at 12300 ms the remainder 300
// hides the hint, at 12700 ms the remainder 700 shows it.
void cAdventureMode::BlinkHint(cImageBox* hint)
{
    if (hint != nullptr) {
        hint->SetVisible(timeGetTime() % 1000 > 499);
    }
}

void cAdventureMode::HideHints()
{
    for (cImageBox* hint : {m_hintNext.get(), m_hintPush.get()}) {
        if (hint != nullptr) {
            hint->SetVisible(false);
        }
    }
}

// Returns false only when a hint picture fails to load; an unknown step changes nothing and
// succeeds.
bool cAdventureMode::SetTutorialStep(std::int32_t step)
{
    switch (step) {
    case kTutorialHints:
        if (!LoadHints()) {
            return false;
        }
        PlaceHints();
        break;
    case kTutorialNext:
        m_next.SetEnable(true);
        PlaceHints();
        if (m_hintNext != nullptr) {
            m_hintNext->SetVisible(true);
        }
        break;
    case kTutorialBattle:
        // The end of kTutorialNext cleared this flag, so the battle step sets it again.
        m_shown = true;
        break;
    case kTutorialDragonDetail:
        m_next.SetEnable(false);
        // Must be clear before the first update, or the step would end without the detail view
        // having been opened.
        m_detailSeen = false;
        // The party has been laid out since step 2.
        PlaceHints();
        if (m_hintPush != nullptr) {
            m_hintPush->SetVisible(true);
        }
        break;
    case kTutorialGoOn:
        m_next.SetEnable(true);
        break;
    default:
        break;
    }
    return true;
}

bool cAdventureMode::UpdateTutorialStep(const UIInputEvent*, int, std::int32_t step)
{
    if (m_giveUp.IsEnable()) {
        m_giveUp.SetEnable(false);
    }
    // The player acts in these steps: the screen takes its input as it does
    // outside an event.
    switch (step) {
    case kTutorialHints:
        Update(false);
        // Set after Update, so both signs end the frame disabled whatever Update did to them. The
        // step is done after this one pass.
        m_giveUp.SetEnable(false);
        m_next.SetEnable(false);
        return true;
    case kTutorialNext:
        BlinkHint(m_hintNext.get());
        Update(false);
        if (!m_scrollFinished) {
            return false;
        }
        HideHints();
        // The screen waits for the next step of the event.
        m_shown = false;
        return true;
    case kTutorialBattle:
        Update(false);
        return m_mode == kModeAfterBattle && m_battle.IsFinished();
    case kTutorialDragonDetail: {
        // The step ends when the detail view has been opened and then closed; a pet model in the
        // party view counts as open. Update may change that, so it is read on both sides of the
        // call: the first reading stops the blinking, the second moves the step on. An open view
        // sets m_detailSeen, and the first later update that finds it closed returns true.
        const bool openBefore = m_partyView != nullptr && m_partyView->GetPetModel() != nullptr;
        if (!openBefore && !m_detailSeen) {
            BlinkHint(m_hintPush.get());
        }
        Update(false);
        const bool openNow = m_partyView != nullptr && m_partyView->GetPetModel() != nullptr;
        if (openNow) {
            m_detailSeen = true;
            HideHints();
            return false;
        }
        if (m_detailSeen) {
            m_detailSeen = false;
            HideHints();
            return true;
        }
        return false;
    }
    case kTutorialGoOn:
        Update(false);
        if (m_mode != kModeStageList) {
            return false;
        }
        m_shown = false;
        return true;
    default:
        return true;
    }
}

} // namespace Lumra
