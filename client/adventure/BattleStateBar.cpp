/*
 * Shows one unit in battle: a dragon puppet with gauges, element icon, popped numbers, spoken
 * lines and skill effects, swapped for a still picture once it has fallen. Init builds the parts
 * in an order where later ones read earlier ones. PlayAction picks an animation set and texts and
 * marks the unit busy; Update then advances the parts, and DriveAction ends the action when its
 * set or its timer runs out. The gauges are placed from the skeleton's top bone after that, so
 * they follow a lunge. The time in m_popsEnd makes skill names wait for earlier texts.
 */
#include "client/adventure/BattleStateBar.h"

#include "client/core/ScreenKit.h"
#include "client/adventure/BattleFonts.h"
#include "client/adventure/AdventureShared.h"
#include "ui/PuppetQuadLayer.h"
#include "client/core/AnimatedTextKeys.h"
#include "client/core/GameStateManager.h"
#include "client/pets/Pet.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/GameManager.h"
#include "graphics/PuppetDraw.h"
#include "graphics/SkelAnimSkin.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/AnimationFrameText.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

constexpr char16_t kRetireImage[] = u"ResourceFiles/Pet/battle_retire2.lsf";
constexpr char16_t kFallSound[] = u"ResourceFiles/Sounds/boom03.wav";
constexpr char16_t kHpBack[] = u"ResourceFiles/Battle/battle_hp_bar_bg.lsf";
constexpr char16_t kMpBack[] = u"ResourceFiles/Battle/battle_mp_bar_bg.lsf";
constexpr char16_t kMpBar[] = u"ResourceFiles/Battle/battle_mp_bar.lsf";
constexpr char16_t kMpGrowing[] = u"ResourceFiles/Battle/battle_mp_bar_p.lsf";
constexpr char16_t kMpShrinking[] = u"ResourceFiles/Battle/battle_mp_bar_n.lsf";
constexpr char16_t kBurstImage[] = u"ResourceFiles/Battle/battle_critical1.lsf";
constexpr std::uint32_t kRetireWidth = 256;
constexpr std::uint32_t kRetireHeight = 175;
constexpr float kRetireScale = 2.0f;
constexpr std::int32_t kTextPopSize = 34;
// InitPops sets the speech up at this size, but Say sets it again at kLineSize before it adds a
// line.
constexpr std::int32_t kSpeechSize = 20;
constexpr std::int32_t kLineSize = 16;
// A unit's line is dark ink rimmed in white: white letters over the pale
// sand read weakly whatever their rim.
constexpr std::uint32_t kLineInk = 0xFF140C08u;
constexpr std::uint32_t kLineRim = 0xFFFFFFFFu;
constexpr std::uint32_t kEvadeText = 333;
// Milliseconds between a burst and the number that follows it.
constexpr std::uint32_t kBurstDelay = 200;
// A popped text's 15 frames at the puppets' 30 frames a second.
constexpr std::uint32_t kTextPopMs = 500;
// A timed action takes seven of these steps, and a step ends only when more than 64 ms have
// passed, so it lasts at least 7 x 65 = 455 ms.
constexpr std::uint32_t kStepMs = 64;
// Compared with a skill's whole type, not tested as a bit: a type with this bit and others set
// still has its name shown.
constexpr std::uint32_t kSkillNoName = 0x2000;
constexpr std::uint32_t kStateBarOpaque = 0xFFFFFFFFu;
// The same white as the opaque value with zero alpha, so a fade between the two changes the alpha
// and leaves the tint alone.
constexpr std::uint32_t kStateBarClear = 0x00FFFFFFu;
// AddLungeKeys puts its keys at frame 13 or earlier and at last - 14 or later, and RemoveLungeKeys
// clears just those two ranges. A lunge key placed further inside would stay in the attack set for
// good.
constexpr std::int32_t kLeadFrames = 14;

// The last key's frame has to agree with kTextPopMs: 15 frames at 30 a second are 500 ms. With
// longer keys and the old constant, a waiting skill name would start over a text still on screen.
const std::vector<AnimatedTextKey>& TextPopKeys()
{
    static const std::vector<AnimatedTextKey> keys = {
        MakeTextKey(0, 0x01 | 0x04 | 0x10, 0, 0, 0.7f, 0.7f, kStateBarOpaque),
        MakeTextKey(2, 0x04, 0, 0, 2.2f, 1.2f, kStateBarOpaque),
        MakeTextKey(5, 0x04, 0, 0, 1.0f, 1.0f, kStateBarOpaque),
        MakeTextKey(11, 0x10, 0, 0, 1, 1, kStateBarOpaque),
        MakeTextKey(15, 0x01 | 0x10, 0, 28, 1, 1, kStateBarClear),
    };
    return keys;
}

// These are the unscaled keys, ending at frame 12. PopLine stretches the copy held by m_speech,
// and InitPops brings the speech back to these.
const std::vector<AnimatedTextKey>& SpeechKeys()
{
    static const std::vector<AnimatedTextKey> keys = {
        MakeTextKey(0, 0x01 | 0x10, 0, 0, 1, 1, kStateBarOpaque),
        MakeTextKey(8, 0x10, 0, 0, 1, 1, kStateBarOpaque),
        MakeTextKey(12, 0x01 | 0x10, 0, 8, 1, 1, kStateBarClear),
    };
    return keys;
}

// The offsets of the stepped actions (4 and 11): every row is still.
constexpr BattlePoint kStepOffset = {0, 0};

// Gives null for an index past the table. Callers cast a signed value to get here, so -1 arrives
// as 0xFFFFFFFF and fails the bound check instead of reading before the table.
const SkillInfo* FindSkill(std::uint32_t index)
{
    const auto& skills = Game().Skills();
    return index < skills.size() ? &skills[index] : nullptr;
}

cSoundFactory* Sounds(cClientHost*)
{
    return Manager().Sounds();
}

} // namespace

// Adds the plus sign itself, since to_string writes only a minus: 12 gives "+12", -12 gives "-12"
// and 0 gives "+0". Callers showing a loss pass the amount negated.
std::u16string BattleNumberText(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    std::u16string text;
    if (value >= 0) {
        text += u'+';
    }
    text.append(digits.begin(), digits.end());
    return text;
}

cBattleStateBar::cBattleStateBar() = default;

cBattleStateBar::~cBattleStateBar()
{
    Release();
}

// Needs m_renderer set, so Init calls it after storing the renderer. The names waiting from an
// earlier battle are dropped here, as Release does not touch them.
bool cBattleStateBar::InitPops()
{
    const std::string font = BattleFontFile();
    if (!m_textPop.Create(m_renderer) || !m_speech.Create(m_renderer)) {
        return false;
    }
    m_textPop.SetAnimation(TextPopKeys(), kBurstImage, font.c_str(), kTextPopSize, 0, 0xFF000000u, false);
    m_speech.SetAnimation(SpeechKeys(), nullptr, font.c_str(), kSpeechSize, 0, 0xFF000000u, false);
    m_popLayer = cPuppetQuadLayer::Make(m_renderer, kBattlePopDepth);
    m_quipLayer = cPuppetQuadLayer::Make(m_renderer, kBattleQuipDepth);
    // An end time of now means that no text is running, so the first skill name starts without a
    // wait.
    m_popsEnd = timeGetTime();
    m_names.clear();
    return m_popLayer != nullptr && m_quipLayer != nullptr;
}

// The HP pictures come from the caller and the MP ones are fixed, but both gauges go through the
// same steps. A null picture name fails the whole call before its gauge is created.
bool cBattleStateBar::InitBars(const char16_t* hpBar, const char16_t* hpGrowing, const char16_t* hpShrinking)
{
    const std::string font = BattleFontFile();
    struct Images {
        cGageBox* bar;
        const char16_t* back;
        const char16_t* fill;
        const char16_t* growing;
        const char16_t* shrinking;
    } const bars[] = {{&m_hpBar, kHpBack, hpBar, hpGrowing, hpShrinking},
                      {&m_mpBar, kMpBack, kMpBar, kMpGrowing, kMpShrinking}};
    for (const Images& images : bars) {
        cGageBox& bar = *images.bar;
        if (images.fill == nullptr || images.growing == nullptr || images.shrinking == nullptr ||
            !bar.Create(m_renderer, 1, 1, font.empty() ? nullptr : font.c_str(), 10)) {
            return false;
        }
        bar.SetBackgroundFirst(true);
        if (!bar.SetBgMiddleImage(images.back, 0) || !bar.SetMainMiddleImage(images.fill, 0) ||
            !bar.SetIncreaseImage(images.growing) || !bar.SetDecreaseImage(images.shrinking)) {
            return false;
        }
        bar.Label().SetTextStyle(kTextShadow);
        bar.Label().SetOutlineColor(0xFF000000u);
    }
    return true;
}

// Picks the dragon's source by side and flags: the party's own entries load by entry id, the other
// side's monsters go through their reference pet, and the rest need a genome. With no source the
// call fails. It reads m_partySide, which Init therefore sets beforehand.
bool cBattleStateBar::BuildModel(std::uint32_t entryFlags, std::uint32_t entryId, const DnaRecord* genome,
                                 std::uint16_t petType)
{
    cGameManager& game = Game();
    m_model = std::make_unique<cPet>();
    bool ready = false;
    if (m_partySide && (entryFlags & (kBattleOwnAssistant | kBattleOwnDragon)) != 0) {
        ready = m_model->Init(m_renderer, entryId, true, nullptr, 0);
    } else if (!m_partySide && (entryFlags & kBattleMonster) != 0) {
        // A monster has no genome of its own here: its id leads to a reference pet id, and that
        // pet's genome and type build the puppet. A missing link in the chain fails the build.
        std::uint32_t referId = 0;
        ReferencePetInfo refer;
        MonsterInfo monster;
        ready = game.GetMonsterInfo(entryId, monster) && game.GetMonsterReferPetID(entryId, referId) &&
                game.GetReferencePet(referId, refer) && m_model->Init(m_renderer, 0, false, &refer.genome, refer.type);
    } else if (genome != nullptr) {
        ready = m_model->Init(m_renderer, 0, false, genome, petType);
    }
    if (!ready || !m_model->CreateModel(0)) {
        return false;
    }
    cSkelAnimSkin& skin = m_model->Skin();
    m_setLoops.clear();
    m_setDivisors.clear();
    // Applies the sets in turn just to note their loop and divisor. ApplySet and the fall
    // overwrite both on the clock, so these lists are where the original values survive. The walk
    // stops at the first set that will not apply, so the lists can be shorter than the puppet's
    // sets.
    for (std::size_t i = 0; i < skin.AnimationSets().size(); ++i) {
        if (!skin.ApplyAnimationSet(i) || skin.MainSkeleton() == nullptr) {
            break;
        }
        m_setLoops.push_back(skin.MainSkeleton()->Clock().loop);
        m_setDivisors.push_back(skin.MainSkeleton()->Clock().clockDivisor);
    }
    // The walk leaves the last set applied, so the unit goes back to set 0, its idle one.
    if (!m_setLoops.empty()) {
        skin.ApplyAnimationSet(0);
        RestartAnimation();
    }
    return true;
}

// Reads the type from m_model, so it must follow BuildModel. A kind without an attribute or a
// picture is no error: the icon stays the empty 1 x 1 box, and PlaceBars still lays it out.
bool cBattleStateBar::InitIcon()
{
    std::uint32_t attribute = 0;
    if (!m_icon.Create(m_renderer, 1, 1)) {
        return false;
    }
    const std::uint16_t type = m_model->GetPetType();
    if (!Game().GetPetAttribute(type, attribute)) {
        return true;
    }
    const char16_t* image = Adventure::ElementIcon(attribute);
    if (image == nullptr) {
        return true;
    }
    return m_icon.SetImageFile(0, image) && m_icon.SizeToImage();
}

// Starts with Release, so the same object can be set up again. A failure part way leaves the parts
// built so far in place; the next Init or the destructor releases them.
bool cBattleStateBar::Init(cClientHost* context, cRenderer* renderer, std::u16string_view name, const char16_t* hpBar,
                           const char16_t* hpGrowing, const char16_t* hpShrinking, std::int32_t maxHp,
                           std::int32_t maxMp, std::uint32_t entryFlags, std::uint32_t entryId, bool partySide,
                           float backgroundScale, const DnaRecord* genome, std::uint16_t petType)
{
    Release();
    if (context == nullptr || renderer == nullptr) {
        return false;
    }
    m_context = context;
    m_renderer = renderer;
    if (!InitPops()) {
        return false;
    }
    // The box is made at 256 x 175 and scaled twice over: the unit's size
    // is 512 x 350, and its dragon stands at the centre of that.
    if (!m_retire.Create(renderer, kRetireWidth, kRetireHeight) || !m_retire.SetImageFile(0, kRetireImage) ||
        !m_retire.SetScale(kRetireScale, kRetireScale)) {
        return false;
    }
    m_retire.SetVisible(false);
    m_fallenImage = kRetireImage;
    // Without sound (no device, no factory) the unit falls silently.
    m_fallSound = std::make_unique<cSound>();
    m_fallSound->Load(Sounds(context), kFallSound, kSoundEffect);
    if (!InitBars(hpBar, hpGrowing, hpShrinking)) {
        return false;
    }
    // A negative maximum becomes 0 first, because std::clamp needs its upper bound not below its
    // lower one. The current HP and MP are kept from before and only cut to the new maxima; the
    // gauges are not refilled here.
    m_maxHp = std::max(0, maxHp);
    m_maxMp = std::max(0, maxMp);
    m_hp = std::clamp(m_hp, 0, m_maxHp);
    m_mp = std::clamp(m_mp, 0, m_maxMp);
    m_name = name;
    m_x = m_y = 0;
    m_busy = false;
    // Must be set before BuildModel, which chooses the dragon's source by side.
    m_partySide = partySide;
    m_action = kBattleIdle;
    if (!BuildModel(entryFlags, entryId, genome, petType)) {
        return false;
    }
    // A fallen dragon lies as its own kind; the shared picture is for a kind without one.
    std::uint32_t attribute = 0;
    if (Game().GetPetAttribute(m_model->GetPetType(), attribute)) {
        const char16_t* fallen = Adventure::FallenImage(attribute);
        // The picture replaced, the box keeps its size and its scale.
        if (fallen != nullptr && m_retire.SetImageFile(0, fallen) && m_retire.SetSize(kRetireWidth, kRetireHeight) &&
            m_retire.SetScale(kRetireScale, kRetireScale)) {
            m_fallenImage = fallen;
        }
    }
    cSkelAnimSkin& skin = m_model->Skin();
    skin.SetRootScale(backgroundScale * 0.76f, backgroundScale * 0.76f);
    // The dragon is drawn among the unit's boxes, in the order Render queues them.
    skin.SetPartsDepth(m_retire.GetDepth());
    // Every dragon faces the other side. The shipped puppets are drawn facing
    // right, so the party on the left stands as drawn and the other side is
    // mirrored.
    if (!partySide) {
        m_model->SetMirror(true);
    } else {
        // The fallen picture goes the opposite way from the puppet: flipped for the party and left
        // as loaded for the other side.
        m_retire.FlipHorizontal();
    }
    cGameManager& game = Game();
    const std::uint16_t type = m_model->GetPetType();
    // Speech kinds 0, 1 and 2 are the victory, fall and evade lines. A failed lookup fails Init,
    // while an empty list is accepted, as PopLine then says nothing.
    if (!game.GetPetSpeech(type, 0, m_victoryLines) || !game.GetPetSpeech(type, 1, m_fallLines) ||
        !game.GetPetSpeech(type, 2, m_evadeLines)) {
        return false;
    }
    if (!InitIcon()) {
        return false;
    }
    // The offset is negative because screen y grows downward and the gauges stand above the
    // dragon. With gauges 10 and 8 high and a skeleton of 150 it is -168: the HP bar starts 168
    // above the root, the MP bar 158 above, ending 150 above it. It is measured once, in set 0, so
    // a change of set does not alter it.
    m_barOffset = -std::int32_t(m_mpBar.GetHeight() + m_hpBar.GetHeight());
    if (cSkelAnimBone* main = skin.MainSkeleton()) {
        m_barOffset -= main->MeasureHeight();
    }
    return SetPosition(0, 0);
}

// Runs at the start of Init and in the destructor, so it has to cope with a unit that holds
// nothing.
bool cBattleStateBar::Release()
{
    m_retire.Release();
    Adventure::ReleaseOwned(m_fallSound);
    m_textPop.Release();
    m_speech.Release();
    Adventure::ReleaseOwned(m_popLayer);
    Adventure::ReleaseOwned(m_quipLayer);
    m_model.reset();
    m_hpBar.Release();
    m_mpBar.Release();
    m_icon.Release();
    for (SkillEffect& effect : m_effects) {
        if (effect.sound != nullptr) {
            effect.sound->Release();
        }
    }
    // The boxes go before m_effectImages, because they were created with a raw pointer to that
    // frame source.
    m_effects.clear();
    m_effectImages.reset();
    return true;
}

// An inactive unit stands still altogether: its animation, texts and action timer wait. Visibility
// is not asked, so a hidden unit that is active still plays its action through.
bool cBattleStateBar::Update(const UIInputEvent* events, int count)
{
    if (!m_active) {
        return true;
    }
    if (!m_retire.ProcessInput(events, count)) {
        return false;
    }
    if (m_fallSound != nullptr) {
        m_fallSound->Update();
    }
    if (!m_hpBar.ProcessInput(events, count) || !m_mpBar.ProcessInput(events, count) ||
        !m_icon.ProcessInput(events, count)) {
        return false;
    }
    if (m_model != nullptr && !m_model->Update()) {
        return false;
    }
    if (!m_textPop.ProcessInput(events, count) || !m_speech.ProcessInput(events, count)) {
        return false;
    }
    for (SkillEffect& effect : m_effects) {
        if (!effect.box->ProcessInput(events, count)) {
            return false;
        }
        if (effect.sound != nullptr) {
            effect.sound->Update();
        }
    }
    // Must come after the model's Update, so an animation that has just ended closes its action in
    // the same pass. PlaceBars comes last to read the root where this frame has put it.
    return DriveAction() && PlaceBars();
}

// The dragon, gauges, icon and effects share one depth, so the order of these calls decides what
// covers what: effects marked behind, the dragon, the fallen picture and gauges, then the other
// effects.
bool cBattleStateBar::Render()
{
    if (!m_visible) {
        return true;
    }
    for (SkillEffect& effect : m_effects) {
        if (effect.behind && !effect.box->Render()) {
            return false;
        }
    }
    if (m_model != nullptr && m_model->IsVisible() && !m_model->Render()) {
        return false;
    }
    if (!m_retire.Render() || !m_hpBar.Render() || !m_mpBar.Render() || !m_icon.Render()) {
        return false;
    }
    for (SkillEffect& effect : m_effects) {
        if (!effect.behind && !effect.box->Render()) {
            return false;
        }
    }
    // Without the two text layers the unit still draws, just without its numbers and lines.
    if (m_popLayer == nullptr || m_quipLayer == nullptr) {
        return true;
    }
    return m_popLayer->Queue([this](std::vector<PuppetQuad>& quads) { return m_textPop.Render(quads); }) &&
           m_quipLayer->Queue([this](std::vector<PuppetQuad>& quads) { return m_speech.Render(quads); });
}

// Gives one depth to the parts that Render orders by hand; moving just some of them would break
// that order. The text layers keep the depths InitPops gave them.
void cBattleStateBar::SetDepth(std::int32_t depth)
{
    m_retire.SetDepth(depth);
    m_hpBar.SetDepth(depth);
    m_mpBar.SetDepth(depth);
    m_icon.SetDepth(depth);
    if (m_model != nullptr) {
        m_model->Skin().SetPartsDepth(depth);
    }
    for (SkillEffect& effect : m_effects) {
        effect.box->SetDepth(depth);
    }
}

// Takes the top left corner in screen pixels and centres the parts on the unit's box. Numbers
// start a quarter of the way down and speech halfway: with y = 50 and a height of 350 that is 137
// and 225.
bool cBattleStateBar::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!m_retire.SetPosition(x, y)) {
        return false;
    }
    const std::int32_t w = std::int32_t(GetWidth());
    const std::int32_t h = std::int32_t(GetHeight());
    // A fallen unit's skeleton is not moved, but m_x and m_y are still stored below, so
    // ApplyRetireState can put a revived dragon in the right place.
    if (m_hp > 0 && m_model != nullptr) {
        const LogicalSize& screen = LogicalScreenSize();
        cSkelAnimSkin& skin = m_model->Skin();
        // The skeleton counts from the middle of the screen. On an 800 x 600 screen, a 512 x 350
        // unit at 100, 50 has its centre at 356, 225, which is passed as -44, -75.
        skin.SetBonePosition(float(x + w / 2) - float(screen.width) / 2.0f,
                             float(y + h / 2) - float(screen.height) / 2.0f, u"root");
        m_model->UpdateSkeleton();
    }
    m_textPop.SetPosition(x + w / 2, y + h / 4);
    m_speech.SetPosition(x + w / 2, y + h / 2);
    // Has to follow UpdateSkeleton, as it reads the root's world matrix.
    if (!PlaceBars()) {
        return false;
    }
    for (SkillEffect& effect : m_effects) {
        effect.box->SetPosition(x + w / 2 - effect.box->GetWidth() / 2, y + h / 2 - effect.box->GetHeight() / 2);
    }
    m_lastX = m_x;
    m_lastY = m_y;
    m_x = x;
    m_y = y;
    return true;
}

// Gives the horizontal screen range the unit covers, gauges and icon included. It returns false
// and leaves both values alone when the unit has fallen or has no model.
bool cBattleStateBar::GetDrawnSpan(std::int32_t& left, std::int32_t& right) const
{
    if (m_hp <= 0 || m_model == nullptr) {
        return false;
    }
    left = std::min(m_icon.GetX(), m_hpBar.GetX());
    right = m_hpBar.GetX() + std::int32_t(m_hpBar.GetWidth());
    float partsLeft = 0, top = 0, partsRight = 0, bottom = 0;
    if (m_model->Skin().GetExtent(partsLeft, top, partsRight, bottom)) {
        // The parts' extent counts from the screen's middle and is rounded outward, so no partly
        // covered pixel is lost. On a screen 800 wide, -150.5 to 20.2 becomes 249 to 421.
        const float middle = float(LogicalScreenSize().width) / 2.0f;
        left = std::min(left, std::int32_t(std::floor(middle + partsLeft)));
        right = std::max(right, std::int32_t(std::ceil(middle + partsRight)));
    }
    return true;
}

// The position is read from the matrix's fourth row, measured from the screen's middle with y up.
// AddLungeKeys subtracts it from its target, so targets must be given in the same measure. On
// false, x and y are left untouched.
bool cBattleStateBar::GetRootPosition(float& x, float& y) const
{
    const cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr;
    const SkelBone* root = main != nullptr ? main->FindBone(u"root") : nullptr;
    if (root == nullptr) {
        return false;
    }
    x = root->worldMatrix.m[3][0];
    y = root->worldMatrix.m[3][1];
    return true;
}

// Hangs the gauges and icon from the skeleton's root, wherever the animation has carried it. With
// no skeleton or no bones they stay where they were, and that counts as success.
bool cBattleStateBar::PlaceBars()
{
    cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr;
    if (main == nullptr || main->Bones().empty()) {
        return true;
    }
    // The root of the bars is the skeleton's top bone, whatever its name.
    const SkelBone* top = nullptr;
    for (const auto& bone : main->Bones()) {
        if (bone->parent == nullptr) {
            top = bone.get();
            break;
        }
    }
    if (top == nullptr) {
        return true;
    }
    const LogicalSize& screen = LogicalScreenSize();
    // Turns centred, y-up coordinates into screen pixels, hence the sum for x and the difference
    // for y. On an 800 x 600 screen a root at -44, 75 gives 356, 225.
    const std::int32_t sx = std::int32_t(screen.width) / 2 + std::int32_t(std::floor(top->worldMatrix.m[3][0]));
    const std::int32_t sy = std::int32_t(screen.height) / 2 - std::int32_t(std::floor(top->worldMatrix.m[3][1]));
    const std::int32_t hw = std::int32_t(m_hpBar.GetWidth());
    const std::int32_t iw = std::int32_t(m_icon.GetWidth());
    const std::int32_t hh = std::int32_t(m_hpBar.GetHeight());
    const std::int32_t mh = std::int32_t(m_mpBar.GetHeight());
    // Centres icon and gauges on the root as one block, the icon overlapping the gauges by 3
    // pixels. With gauges 100 wide, an icon 20 wide and sx = 356, the block is 117 wide: left is
    // 356 - 58 = 298 and the gauges start at 315.
    const std::int32_t left = sx - (hw + iw - 3) / 2;
    const std::int32_t hpY = sy + m_barOffset;
    return m_hpBar.SetPosition(left + iw - 3, hpY) && m_mpBar.SetPosition(left + iw - 3, hpY + hh) &&
           m_icon.SetPosition(left, hpY - 1 + (hh + mh) / 2 - std::int32_t(m_icon.GetHeight()) / 2);
}

void cBattleStateBar::ShowBars(bool show)
{
    m_hpBar.SetVisible(show);
    m_hpBar.SetEnable(show);
    m_mpBar.SetVisible(show);
    m_mpBar.SetEnable(show);
    m_icon.SetVisible(show);
    m_icon.SetEnable(show);
}

// Sets the gauge as a share of the maximum, so 30 of 120 gives 0.25, and a maximum of 0 gives an
// empty gauge instead of a division by zero. At 0 HP the gauges and icon are hidden, but the
// dragon stays up until ApplyRetireState swaps it for the fallen picture.
bool cBattleStateBar::SetHP(std::int32_t value)
{
    m_hp = std::clamp(value, 0, m_maxHp);
    const bool ok = m_hpBar.SetValue(m_maxHp > 0 ? float(m_hp) / float(m_maxHp) : 0.0f, false);
    ShowBars(m_hp != 0);
    return ok;
}

bool cBattleStateBar::SetMP(std::int32_t value)
{
    m_mp = std::clamp(value, 0, m_maxMp);
    return m_mpBar.SetValue(m_maxMp > 0 ? float(m_mp) / float(m_maxMp) : 0.0f, false);
}

bool cBattleStateBar::AddHP(std::int32_t delta)
{
    // The sum is made in 64 bits and clamped before it is narrowed: 100 plus a delta of 2147483647
    // would overflow 32 bits, but here it stops at the maximum.
    return SetHP(std::int32_t(std::clamp<std::int64_t>(std::int64_t(m_hp) + delta, 0, m_maxHp)));
}

bool cBattleStateBar::AddMP(std::int32_t delta)
{
    return SetMP(std::int32_t(std::clamp<std::int64_t>(std::int64_t(m_mp) + delta, 0, m_maxMp)));
}

// Brings the picture in line with m_hp, so the HP must be set before this runs. At 0 the puppet
// gives way to the fallen picture; above 0 it is shown again. DriveAction calls it at the end of a
// fall, and silent leaves out the sound.
bool cBattleStateBar::ApplyRetireState(bool silent)
{
    const bool fallen = m_hp == 0;
    m_retire.SetVisible(fallen);
    if (m_model != nullptr) {
        m_model->SetVisible(!fallen);
        m_model->SetEnable(!fallen);
        // A dragon still in its hurt set goes back to idle, or it would stay in the pose it was
        // struck in.
        if (!fallen && m_model->Skin().GetMainSkeletonIndex() == kMotionHurt) {
            ApplyIdle();
        }
    }
    if (!fallen && m_model != nullptr) {
        // A revived dragon stands where its box is, and in full colour again.
        SetPosition(m_x, m_y);
        if (cSkelAnimBone* main = m_model->Skin().MainSkeleton()) {
            main->ResetColors();
        }
    }
    if (fallen && !silent && m_fallSound != nullptr) {
        m_fallSound->Stop();
        m_fallSound->Play();
    }
    return true;
}

// Gives 0 without a model, so the set checks in PlayAction fail and the action goes on with its
// text alone.
std::size_t cBattleStateBar::SetCount() const
{
    return m_model != nullptr ? m_model->Skin().AnimationSets().size() : 0;
}

bool cBattleStateBar::RestartAnimation()
{
    cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr;
    if (main == nullptr) {
        return false;
    }
    // The flag must be raised again, because DriveAction takes a cleared one on a set played once
    // as the end of the action.
    main->playing = true;
    return main->StartAnimation() && main->UpdateAnimation(true);
}

// Selects a set without starting it, so a caller can change its keys before RestartAnimation. Loop
// and divisor come from the stored lists, which also undoes an earlier play-once or the slowing of
// a fall.
bool cBattleStateBar::ApplySet(std::size_t n, bool once)
{
    if (m_model == nullptr || n >= m_setLoops.size()) {
        return false;
    }
    cSkelAnimSkin& skin = m_model->Skin();
    if (!skin.ApplyAnimationSet(n) || skin.MainSkeleton() == nullptr) {
        return false;
    }
    SkeletonClock& clock = skin.MainSkeleton()->Clock();
    clock.loop = once ? 0 : m_setLoops[n];
    clock.clockDivisor = m_setDivisors[n];
    return true;
}

// Clears the blend that a hit or a fall turned on, then runs set 0 with its own looping.
bool cBattleStateBar::ApplyIdle()
{
    if (m_model != nullptr) {
        m_model->Skin().SetBlendStyle(0);
    }
    return ApplySet(0, false) && RestartAnimation();
}

// Lunge keys are written into the attack set itself and would play again with its next use. This
// acts only while that set is the current one, so it must be called before another set is applied.
// With a last frame of 40 it clears 0 to 13 and 26 to 40.
void cBattleStateBar::RemoveLungeKeys()
{
    cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr;
    if (main == nullptr || m_model->Skin().GetMainSkeletonIndex() != kMotionAttack) {
        return;
    }
    const std::int32_t last = main->Clock().lastFrame;
    main->RemovePositionKeys(0, kLeadFrames - 1);
    main->RemovePositionKeys(last - kLeadFrames, last);
    main->RemoveColorKeys(0, kLeadFrames - 1);
    main->RemoveColorKeys(last - kLeadFrames, last);
    main->ResetColors();
}

// Moves the root out and back within the attack set. ApplySet must have made that set current, and
// the caller must have checked that there is a model. An unknown skill or a null target gives the
// short step instead of the run to the target.
bool cBattleStateBar::AddLungeKeys(const float* target, std::uint32_t skill)
{
    cSkelAnimBone* main = m_model->Skin().MainSkeleton();
    if (main == nullptr) {
        return false;
    }
    const std::int32_t last = main->Clock().lastFrame;
    const std::u16string root = u"root";
    const SkillInfo* info = FindSkill(skill);
    const bool close = info != nullptr && (info->style & 0x0F) == 0;
    if (target != nullptr && close) {
        float ownX = 0, ownY = 0;
        GetRootPosition(ownX, ownY);
        float dx = target[0] - ownX;
        // Stops 120 short of the target on either side. From x = -200 to a target at 150 the
        // distance 350 becomes 230; the other way, -350 becomes -230.
        dx = dx > 0 ? dx - 120.0f : dx + 120.0f;
        // Root positions are read with y up, and the root's keys move it in
        // the same sense: the lunge closes in on the target from above as
        // from below (the screen-down form sent monsters off the top).
        const float dy = target[1] - ownY + 1.0f;
        // Zero offsets near both ends let the unit leave from its own place and be back on it
        // before the set ends. In between it is four fifths of the way at frame 9, there at frame
        // 13, and turns back from last - 14.
        for (std::int32_t frame : {0, 4, last - 4, last}) {
            main->InsertPositionKey(root, PositionKey{frame, 0, 0});
        }
        for (std::int32_t frame : {9, last - 10}) {
            main->InsertPositionKey(root, PositionKey{frame, dx - dx / 5.0f, dy});
        }
        for (std::int32_t frame : {13, last - 14}) {
            main->InsertPositionKey(root, PositionKey{frame, dx, dy});
        }
    } else {
        // The ranged step goes toward the other side: right for the party.
        const float back = m_partySide ? 100.0f : -100.0f;
        for (std::int32_t frame : {7, last - 7}) {
            main->InsertPositionKey(root, PositionKey{frame, 0, 0});
        }
        for (std::int32_t frame : {13, last - 13}) {
            main->InsertPositionKey(root, PositionKey{frame, back, 0});
        }
    }
    // The striker stays drawn whole through its lunge: its bars and its
    // skill's name go with it, and a dragon that faded away on its way
    // left them over an empty place.
    return true;
}

// Numbers play at once and do not wait for other texts; they only move the time that skill names
// wait for. With a burst, an empty text goes first and the number follows kBurstDelay later.
bool cBattleStateBar::PopNumber(std::u16string_view text, std::uint32_t colour, bool burst)
{
    std::uint32_t delay = 0;
    if (burst) {
        m_textPop.AddAnimation(u"", kBattlePlainColour, 0, kBattlePopDepth, false, nullptr, nullptr);
        delay = kBurstDelay;
    }
    const std::uint32_t now = timeGetTime();
    // The end time only moves later, so a short text cannot cut a longer wait. The signed
    // difference stays right when timeGetTime wraps to 0. A burst number at 1000 ends at 1000 +
    // 200 + 500 = 1700, so a name asked for at 1300 waits 400 ms.
    if (std::int32_t(now + delay + kTextPopMs - m_popsEnd) > 0) {
        m_popsEnd = now + delay + kTextPopMs;
    }
    return m_textPop.AddAnimation(text, colour, delay, kBattlePopDepth, true, nullptr, nullptr);
}

// The scaling comes before Say, which hands the speech its own keys back. Says one line picked at
// random; a unit with no lines stays silent and still reports success.
bool cBattleStateBar::PopLine(const std::vector<std::u16string>& lines, float slower, std::uint32_t delay)
{
    if (lines.empty()) {
        return true;
    }
    // The keys stay scaled: a unit's later lines play slower still.
    m_speech.ScaleKeyFrames(slower);
    return Say(lines[std::size_t(GameRand()) % lines.size()], delay);
}

// Passes the current keys back in, so the slowing PopLine has built up is kept while size and rim
// change to those of a unit's line.
bool cBattleStateBar::Say(std::u16string_view line, std::uint32_t delay)
{
    const std::string font = BattleFontFile();
    m_speech.SetAnimation(m_speech.Keys(), nullptr, font.c_str(), kLineSize, 0, kLineRim, false);
    return m_speech.AddAnimation(line, kLineInk, delay, kBattleQuipDepth, false, nullptr, nullptr);
}

// Queues the name behind the running texts and notes in m_names when it will appear, for
// TakeNameShown. Two names asked for at 1000 and 1100 appear at 1000 and 1500. With effects off
// there is no wait. An unknown skill gives false.
bool cBattleStateBar::PopSkillName(std::uint32_t skill)
{
    const SkillInfo* info = FindSkill(skill);
    if (info == nullptr) {
        return false;
    }
    // Names never lie over each other or over a number: each waits for the
    // texts before it.
    const std::uint32_t now = timeGetTime();
    const std::uint32_t delay = m_effectsEnabled && std::int32_t(m_popsEnd - now) > 0 ? m_popsEnd - now : 0;
    m_popsEnd = now + delay + kTextPopMs;
    m_names.push_back({skill, now + delay});
    return m_textPop.AddAnimation(info->skill_name + u"!", kBattlePlainColour, delay, kBattlePopDepth, false, nullptr,
                                  nullptr);
}

// Shows a skill's name without starting an action. Unlike PopSkillName, it counts an unknown or
// nameless skill as success.
bool cBattleStateBar::NameSkill(std::uint32_t skill)
{
    // A skipped battle names nothing: its texts would play on after it.
    if (!m_actionsEnabled || !m_effectsEnabled) {
        return true;
    }
    const SkillInfo* info = FindSkill(skill);
    return info == nullptr || info->type == kSkillNoName || PopSkillName(skill);
}

// Removes the names whose time has come and gives back the last of them. With names due at 1500
// and 2000, a call at 2100 drops both and returns the second. If none is due, skill is left as it
// was. Only the front is looked at, so the earliest must stand first.
bool cBattleStateBar::TakeNameShown(std::uint32_t now, std::uint32_t& skill)
{
    bool any = false;
    while (!m_names.empty() && std::int32_t(now - m_names.front().at) >= 0) {
        skill = m_names.front().skill;
        m_names.erase(m_names.begin());
        any = true;
    }
    return any;
}

// The meaning of value goes with the action: a skill index for casts, pops and skill texts, an
// amount for hits, gains, losses and falls. Where a set is missing, the text still comes. With
// actions off it returns true before any state changes, so the unit does not become busy.
bool cBattleStateBar::PlayAction(std::int32_t action, const float* target, std::int32_t value, bool flag)
{
    if (!m_actionsEnabled) {
        return true;
    }
    m_busy = true;
    m_actionStep = 0;
    // Has to run before a case below applies another set, while a lunge cut short is still the
    // current one.
    RemoveLungeKeys();
    const std::size_t sets = SetCount();
    cSkelAnimSkin* skin = m_model != nullptr ? &m_model->Skin() : nullptr;
    bool ok = true;
    switch (action) {
    case kBattleCast:
        if (sets > kMotionAttack && skin != nullptr) {
            // The order matters: the keys go into the set that is current, and must be there
            // before it starts.
            ApplySet(kMotionAttack, true);
            AddLungeKeys(target, std::uint32_t(value));
            RestartAnimation();
        }
        if (const SkillInfo* info = FindSkill(std::uint32_t(value)); info != nullptr && info->type != kSkillNoName) {
            ok = PopSkillName(std::uint32_t(value));
        }
        break;
    case kBattleHit:
        if (sets > kMotionHurt && skin != nullptr) {
            ApplySet(kMotionHurt, true);
            skin->SetBlendStyle(20);
            skin->ResetShadowBlend();
            RestartAnimation();
        }
        ok = PopNumber(BattleNumberText(-value), kBattleLossColour, flag);
        break;
    case kBattleEvade: {
        if (sets > kMotionEvade && skin != nullptr) {
            ApplySet(kMotionEvade, true);
            RestartAnimation();
        }
        const char16_t* text = Game().GetString(kEvadeText);
        ok = m_textPop.AddAnimation(text != nullptr ? text : u"", kBattleLossColour, 0, kBattlePopDepth, true, nullptr,
                                    nullptr);
        // The line is called first and ok joined after, so a failed evade text does not keep the
        // unit from speaking.
        ok = PopLine(m_evadeLines, 1.5f, 0) && ok;
        break;
    }
    case kBattleGain:
        ok = PopNumber(BattleNumberText(value), kBattleGainColour, flag);
        break;
    case kBattleLoss:
        ok = PopNumber(BattleNumberText(-value), kBattleLossColour, flag);
        break;
    case kBattlePop:
    case kBattlePopOther:
        // The burst says which skill it is; only a nameless one bursts bare.
        if (const SkillInfo* info = FindSkill(std::uint32_t(value)); info != nullptr && info->type != kSkillNoName) {
            ok = PopSkillName(std::uint32_t(value));
        } else {
            ok = PopNumber(u"", kBattlePlainColour, flag);
        }
        break;
    case kBattleVictory:
        if (sets > kMotionVictory && skin != nullptr) {
            ApplySet(kMotionVictory, true);
            RestartAnimation();
        }
        // The random wait of up to 349 ms spreads the lines of units that are told of their
        // victory together.
        ok = PopLine(m_victoryLines, 2.8f, std::uint32_t(GameRand() % 350));
        break;
    case kBattleFall:
        if (sets >= 2 && skin != nullptr) {
            skin->SetBlendStyle(20);
            skin->ResetShadowBlend();
            // Without a hurt set the current pose fades out, played once.
            if (!ApplySet(kMotionHurt, true) && skin->MainSkeleton() != nullptr) {
                skin->MainSkeleton()->SetLoop(false);
            }
            if (cSkelAnimBone* main = skin->MainSkeleton()) {
                // When the hurt set was applied above, its stored divisor is back, so a second
                // fall is slowed from the original value and not from the doubled one. The colour
                // keys then fade the dragon from opaque at frame 0 to clear at the set's last
                // frame.
                main->Clock().clockDivisor *= 2;
                main->SetColorKeyAll(ColorKey{0, kStateBarOpaque});
                main->SetColorKeyAll(ColorKey{main->Clock().lastFrame, kStateBarClear});
            }
            RestartAnimation();
        }
        ok = PopNumber(BattleNumberText(-value), kBattleLossColour, flag);
        ok = PopLine(m_fallLines, 1.5f, 0) && ok;
        break;
    // Uses the attack pose on the spot, which works because RemoveLungeKeys has already run. The
    // two differ in their end: DriveAction times the short one and waits for the other's set to
    // finish.
    case kBattleSkillText:
    case kBattleSkillTextShort:
        if (skin != nullptr) {
            ApplySet(kMotionAttack, true);
            RestartAnimation();
        }
        ok = PopSkillName(std::uint32_t(value));
        break;
    default:
        break;
    }
    m_action = action;
    m_actionStart = timeGetTime();
    return ok;
}

// Ends actions in one of two ways: idle and the short skill text by counting steps of time, the
// others when a set played once has stopped.
bool cBattleStateBar::DriveAction()
{
    if (!m_busy) {
        return true;
    }
    if (m_action == kBattleIdle || m_action == kBattleSkillTextShort) {
        const std::uint32_t now = timeGetTime();
        if (std::int32_t(now - m_actionStart) <= std::int32_t(kStepMs)) {
            return true;
        }
        // Still rows: the unit stays where it is, mirrored or not.
        const BattlePoint offset = kStepOffset;
        SetPosition(m_x + (m_partySide ? offset.x : -offset.x), m_y + offset.y);
        ++m_actionStep;
        // The next step counts from now, not from when this one was due, so slow frames make the
        // action longer and are not caught up.
        m_actionStart = now;
        if (m_actionStep >= 7) {
            m_busy = false;
            ApplyIdle();
        }
        return true;
    }
    cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr;
    // A looping set is not taken as an end, so an action finishes here only if its set was applied
    // to play once.
    if (main == nullptr || main->IsLoop() || main->playing) {
        return true;
    }
    m_busy = false;
    if (m_action == kBattleHit || m_action == kBattleFall) {
        m_model->Skin().SetBlendStyle(0);
    }
    RemoveLungeKeys();
    // A fallen unit does not go back to idle here: ApplyRetireState decides by the HP, and stands
    // the dragon up again if some is left.
    if (m_action == kBattleFall) {
        return ApplyRetireState(false);
    }
    return ApplyIdle();
}

// Cuts the current action short. After anything but a fall the unit returns to idle; a fall keeps
// its set, which is started again, and the fallen picture is not brought in here. Effects are
// stopped and hidden, while popped texts run on.
bool cBattleStateBar::Settle()
{
    m_busy = false;
    if (m_action != kBattleFall && m_model != nullptr) {
        RemoveLungeKeys();
        m_model->Skin().SetBlendStyle(0);
        ApplyIdle();
    }
    if (cSkelAnimBone* main = m_model != nullptr ? m_model->Skin().MainSkeleton() : nullptr) {
        main->playing = true;
        main->StartAnimation();
    }
    for (SkillEffect& effect : m_effects) {
        effect.box->Stop();
        effect.box->SetVisible(false);
    }
    return true;
}

// Keeps a loaded effect per skill: the first use reads it in, later ones replay it. Effects still
// running are stopped first, so one shows at a time. If loading fails nothing is kept, and the
// next call tries again.
bool cBattleStateBar::PlaySkillEffect(std::uint32_t skill)
{
    if (!m_effectsEnabled) {
        return true;
    }
    for (SkillEffect& effect : m_effects) {
        effect.box->Stop();
        effect.box->SetVisible(false);
    }
    const auto start = [](SkillEffect& effect) {
        effect.box->Play();
        effect.box->SetVisible(true);
        if (effect.sound != nullptr) {
            // Stopping first lets a sound still running from the last use begin again.
            effect.sound->Stop();
            effect.sound->Play();
        }
    };
    for (SkillEffect& effect : m_effects) {
        if (effect.skill == skill) {
            start(effect);
            return true;
        }
    }
    const SkillInfo* info = FindSkill(skill);
    const auto& rows = Game().SkillEffects();
    if (info == nullptr || info->effect_id >= rows.size()) {
        return false;
    }
    const SkillEffectInfo& row = rows[info->effect_id];
    // One frame source serves the unit's effects and is made when the first is needed. It has to
    // outlive the boxes that point to it.
    if (m_effectImages == nullptr) {
        m_effectImages = std::make_unique<cUIFrameSource>(m_renderer);
    }
    SkillEffect effect;
    effect.skill = skill;
    effect.box = std::make_unique<cAnimationBox>();
    if (!effect.box->Create(m_effectImages.get(), 1, 1) || !effect.box->LoadXML(row.file_name.c_str())) {
        return false;
    }
    effect.box->SetVisible(false);
    // Enlarges the frames fivefold, so 64 x 48 becomes 320 x 240. This is done once at loading, so
    // replays do not grow them again, and before the box is centred by its size.
    for (std::size_t i = 0; i < effect.box->GetFrameCount(); ++i) {
        const AnimationFrame* frame = effect.box->GetFrame(i);
        if (frame != nullptr) {
            effect.box->SetFrameSize(i, frame->width * 5, frame->height * 5);
        }
    }
    if (!m_partySide) {
        effect.box->FlipHorizontal();
    }
    effect.box->SetDepth(m_retire.GetDepth());
    effect.sound = std::make_unique<cSound>();
    // An effect whose sound will not load is still shown, silently; the null pointer is what the
    // other methods test for.
    if (!effect.sound->Load(Sounds(m_context), row.sound_name, kSoundEffect)) {
        effect.sound.reset();
    }
    effect.behind = row.type != 0;
    const std::int32_t w = std::int32_t(GetWidth()), h = std::int32_t(GetHeight());
    effect.box->SetPosition(m_x + w / 2 - effect.box->GetWidth() / 2, m_y + h / 2 - effect.box->GetHeight() / 2);
    // The local effect is empty after the move, so start is given the stored one.
    m_effects.push_back(std::move(effect));
    start(m_effects.back());
    return true;
}

} // namespace Lumra
