/*
 * Shows a talking portrait: a dressed body, a set of face animations of which one is chosen and
 * blinks at random intervals, a speech bubble, and a talk bar with a name plate low on the screen.
 * Init builds the three text parts, then LoadInfo reads the body, underwear and faces from
 * info.xml in the character's folder. SetPosition works out where the faces and the bubble go, so
 * Init, LoadInfo and SetScale all end in it. Update handles blinking and input and keeps the name
 * plate in step with the talk bar; Render draws the figure first and the talk bar after it.
 */
#include "client/social/Character.h"

#include "client/core/ScreenKit.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "framework/FileUtil.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "graphics/AnimationBox.h"
#include "ui/AnimationFrameText.h"
#include "ui/ScreenBox.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace Lumra {

namespace {

constexpr int kPortraitFontStyle = 1;
constexpr int kPortraitFontType = 1;
constexpr std::int32_t kBubbleFontSize = 14;
constexpr std::int32_t kBarFontSize = 18;
constexpr std::int32_t kTalkBarBottomGap = 80;
constexpr std::int32_t kNamePlateGap = 6;

// The index is the emotion id, and the text must match a name attribute in info.xml: id 3 looks
// for "sad". Ids past the table, from 12 on, fall back to "normal".
constexpr std::u16string_view kEmotionNames[] = {u"normal", u"smile",  u"angry",      u"sad",     u"shyness", u"fright",
                                                 u"doubt",  u"relief", u"resolution", u"nervous", u"laugh",   u"boast"};

// Body-part flags as the unsigned parse reads them: leading blanks and a sign
// skipped, "0x" or "0X" for hexadecimal; anything unreadable is 0.
std::uint32_t ParseFlags(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
        ++at;
    }
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    int base = 10;
    if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        at += 2;
        base = 16;
    }
    std::uint32_t value = 0;
    // from_chars stops at the first character that is no digit and leaves value at 0 when it reads
    // none or the number overflows: "0x1F" gives 31, "12ab" gives 12, "-5" gives 5 and "0x" gives
    // 0.
    std::from_chars(text.data() + at, text.data() + text.size(), value, base);
    return value;
}

// "x y" read by a "C" locale stream; a missing or unreadable value is 0.
void ParseOffset(std::string_view text, std::int32_t& x, std::int32_t& y)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    x = y = 0;
    if (!(in >> x)) {
        // A number too large for the type fails the read but leaves the type's limit in x, so the
        // 0 is put back by hand.
        x = 0;
        return;
    }
    if (!(in >> y)) {
        y = 0;
    }
}

} // namespace

// Defined here, where AnimationBox.h is included, because destroying the unique_ptr to
// cAnimationBox needs the complete type.
EmotionEntry::EmotionEntry() = default;
EmotionEntry::~EmotionEntry() = default;
EmotionEntry::EmotionEntry(EmotionEntry&&) noexcept = default;
EmotionEntry& EmotionEntry::operator=(EmotionEntry&&) noexcept = default;

cCharacter::cCharacter() = default;

cCharacter::~cCharacter()
{
    Release();
}

std::u16string_view cCharacter::EmotionName(std::uint32_t emotionId)
{
    return emotionId < std::size(kEmotionNames) ? kEmotionNames[emotionId] : kEmotionNames[0];
}

namespace {

// A bubble hidden until it speaks, over the portrait, writing in white.
void SetUpCharacterBubble(cSpeechBubble& bubble, bool wrap, std::int32_t marginX, std::int32_t marginY)
{
    bubble.Label().SetWordWrap(wrap);
    bubble.SetEnable(false);
    bubble.SetVisible(false);
    bubble.SetDepth(1);
    bubble.SetTextMargin(marginX, marginY);
    bubble.SetTextColor(kWhite);
}

} // namespace

bool cCharacter::BuildUpperBubble()
{
    const std::int32_t width = std::int32_t(LogicalScreenSize().width);
    if (!m_upper.LoadXML(m_renderer, kBubbleFrame, width, kBubbleHeight) ||
        !m_upper.LoadFont(Game().GetFontFile(kPortraitFontStyle, kPortraitFontType), kBubbleFontSize)) {
        return false;
    }
    SetUpCharacterBubble(m_upper, false, 8, -1);
    m_upper.SetAutoSize(true, false);
    return true;
}

bool cCharacter::BuildNamePlate()
{
    m_namePlate.SetPlate(true);
    if (!m_namePlate.Create(m_renderer, 1, 1) || !m_namePlate.AddImageFile(kNamePlateImage) ||
        !m_namePlate.LoadFont(Game().GetFontFile(kPortraitFontStyle, kPortraitFontType), kBarFontSize)) {
        return false;
    }
    m_namePlate.SetEnable(false);
    m_namePlate.SetVisible(false);
    m_namePlate.EraseText();
    // Centres the line in the plate: a height of 40 and a line of 22 give 20 - 11 = 9. The height
    // is read after AddImageFile, since the plate was created just 1 by 1.
    const std::int32_t y = std::int32_t(m_namePlate.GetHeight()) / 2 - m_namePlate.GetLineHeight() / 2;
    const char16_t* name = Game().GetCharacterName(m_characterId);
    return m_namePlate.DrawTextW(9, y, name != nullptr ? name : u"", kWhite, true, true);
}

bool cCharacter::BuildTalkBar()
{
    if (!m_talkBar.CreateFromImage(m_renderer, kTalkBarImage) ||
        !m_talkBar.Resize(std::int32_t(LogicalScreenSize().width), m_talkBar.GetHeight()) ||
        !m_talkBar.LoadFont(Game().GetFontFile(kPortraitFontStyle, kPortraitFontType), kBarFontSize)) {
        return false;
    }
    SetUpCharacterBubble(m_talkBar, true, 9, 3);
    // A missing click sound leaves the talk bar silent, not broken.
    m_talkBar.SetClickSound(m_app);
    return true;
}

// The order matters: the name plate and the body need m_characterId, the faces need m_frames, and
// LoadInfo ends by placing the upper bubble, which must have been built by then.
bool cCharacter::Init(cClientHost* app, cRenderer* renderer, const char16_t* folder, std::uint32_t characterId)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // A portrait its maker gave no wardrobe looks its costumes up in the client's.
    if (!m_body.HasDataSources()) {
        m_body.SetDataSources(&Game(), &ClientPlayer());
    }
    m_frames = std::make_unique<cUIFrameSource>(renderer);
    m_characterId = characterId;
    if (!BuildUpperBubble() || !BuildNamePlate() || !BuildTalkBar()) {
        return false;
    }
    m_x = m_y = 0;
    if (!LoadInfo(folder)) {
        return false;
    }
    // The bar ends 80 pixels above the screen's lower edge and the plate 6 above the bar: on a
    // screen 768 high, a bar of 120 goes to y = 568 and a plate of 30 to 532.
    const std::int32_t barY = std::int32_t(LogicalScreenSize().height) - m_talkBar.GetHeight() - kTalkBarBottomGap;
    m_talkBar.SetPosition(0, barY);
    m_namePlate.SetPosition(0, barY - std::int32_t(m_namePlate.GetHeight()) - kNamePlateGap);
    return SetPosition(m_x, m_y);
}

void cCharacter::ClearEmotions()
{
    m_emotions.clear();
}

void cCharacter::ShowStill(cAnimationBox& animation)
{
    animation.Play();
    animation.Stop();
    if (animation.IsTemporary()) {
        animation.SetVisible(false);
    }
}

bool cCharacter::LoadInfo(const char16_t* folderText)
{
    if (folderText == nullptr) {
        return false;
    }
    ClearEmotions();
    std::u16string folder(folderText);
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\') {
        folder += u'/';
    }
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(folder + u"info.xml", buffer, &length)) {
        return false;
    }
    // A syntax error keeps what was read before it.
    pugi::xml_document document;
    document.load_buffer(buffer.get(), length);
    // Without this root pugixml hands out empty nodes: the loops below do not run, and the load
    // goes on with no faces.
    const pugi::xml_node root = document.child("character_images");

    const std::u16string body = FromUtf8(root.child("body").text().as_string());
    if (body != u"None") {
        m_body.LoadBody(m_renderer, (folder + body).c_str(), m_characterId);
    }
    for (pugi::xml_node node = root.child("underwear"); node; node = node.next_sibling("underwear")) {
        m_body.SetUnderwear(ParseFlags(node.attribute("attr").as_string()),
                            FromUtf8(node.attribute("name").as_string()).c_str());
    }
    m_body.ApplyUnderwear();
    if (m_body.IsCreated()) {
        m_body.Redraw();
    }

    for (pugi::xml_node node = root.child("emotion"); node; node = node.next_sibling("emotion")) {
        EmotionEntry entry;
        entry.name = FromUtf8(node.attribute("name").as_string());
        ParseOffset(node.attribute("offset").as_string(), entry.offsetX, entry.offsetY);
        entry.animation = std::make_unique<cAnimationBox>();
        cAnimationBox& animation = *entry.animation;
        animation.Create(m_frames.get(), 1, 1);
        // A face that does not load stays as an entry without frames.
        animation.LoadXML((folder + FromUtf8(node.attribute("filename").as_string())).c_str(), folder.c_str());
        animation.SetDepth(3);
        animation.SetEnable(false);
        animation.SetVisible(false);
        ShowStill(animation);
        m_emotions.push_back(std::move(entry));
    }
    SetEmotion(0);
    return SetPosition(m_x, m_y);
}

// The wait runs from kBlinkMinMs to kBlinkMinMs + kBlinkSpreadMs - 1 milliseconds and is drawn
// afresh after each blink and each change of face.
void cCharacter::DrawNextBlink()
{
    m_nextBlink = timeGetTime() + kBlinkMinMs + std::uint32_t(GameRand() % kBlinkSpreadMs);
}

bool cCharacter::SetEmotion(std::uint32_t emotionId)
{
    // Both sides are compared as 64-bit values so that a negative m_emotionId is not taken for a
    // huge unsigned id: -1 does not equal 4294967295.
    if (std::int64_t(emotionId) == m_emotionId || m_emotions.empty()) {
        return true;
    }
    const std::u16string_view name = EmotionName(emotionId);
    std::size_t found = m_emotions.size();
    for (std::size_t i = 0; i < m_emotions.size(); ++i) {
        if (m_emotions[i].name == name) {
            found = i;
            break;
        }
    }
    // A face this portrait does not have leaves the present one showing and m_emotionId unchanged,
    // and still counts as success. Of two entries with the same name the first is used.
    if (found == m_emotions.size()) {
        return true;
    }
    m_emotionIndex = std::uint32_t(found);
    // ShowStill hides a temporary animation, so the loop that makes the chosen face visible has to
    // come after it.
    ShowStill(*m_emotions[found].animation);
    for (std::size_t j = 0; j < m_emotions.size(); ++j) {
        m_emotions[j].animation->SetVisible(j == found);
        m_emotions[j].animation->SetEnable(j == found);
    }
    DrawNextBlink();
    m_emotionId = std::int32_t(emotionId);
    return true;
}

void cCharacter::UpdateBlink()
{
    // ClearEmotions does not reset m_emotionIndex, so it is checked against the present list
    // before use.
    if (m_emotions.empty() || m_emotionIndex >= m_emotions.size()) {
        return;
    }
    if (timeGetTime() > m_nextBlink) {
        m_emotions[m_emotionIndex].animation->Play();
        // Sets the next time at once; otherwise the following frame would start the blink over
        // again.
        DrawNextBlink();
    }
}

bool cCharacter::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    m_body.SetPosition(x, y);
    const float sx = m_body.GetScaleX(), sy = m_body.GetScaleY();
    for (EmotionEntry& entry : m_emotions) {
        // Scales the offset and rounds to the nearest pixel, halves upward: 25 at scale 0.5 is
        // 12.5 and becomes 13. floor keeps negative offsets right: -3 at scale 1 gives floor(-2.5)
        // = -3, where a plain cast would give -2.
        entry.animation->SetPosition(x + std::int32_t(std::floor(sx * float(entry.offsetX) + 0.5f)),
                                     y + std::int32_t(std::floor(sy * float(entry.offsetY) + 0.5f)));
    }
    return PlaceUpperBubble();
}

bool cCharacter::PlaceUpperBubble()
{
    // A long line beside a figure far right would run off the screen's edge.
    constexpr std::int32_t kScreenMargin = 8;
    // The furthest right the bubble may start and still keep the margin: 1024 - 8 - 300 = 716, so
    // an anchor at 900 moves to 716. A bubble wider than the screen makes this negative and starts
    // at 8, while an anchor already left of 8 stays where it is.
    const std::int32_t room = std::int32_t(LogicalScreenSize().width) - kScreenMargin - m_upper.GetWidth();
    // An empty bubble keeps the width it was made with: it stays at its anchor.
    const std::int32_t x = m_upper.GetTotalChars() == 0
                               ? m_bubbleAnchorX
                               : std::max(std::min(m_bubbleAnchorX, room), std::min(m_bubbleAnchorX, kScreenMargin));
    return m_upper.SetPosition(x, m_y + m_bubbleOffsetY - m_upper.GetHeight());
}

bool cCharacter::SetScale(float sx, float sy)
{
    if (!m_body.SetScale(sx, sy)) {
        return false;
    }
    for (EmotionEntry& entry : m_emotions) {
        if (!entry.animation->SetScale(sx, sy)) {
            return false;
        }
    }
    // SetPosition multiplies the face offsets by the body's scale, so they have to be worked out
    // again.
    return SetPosition(m_x, m_y);
}

void cCharacter::SetDepth(std::int32_t depth)
{
    m_body.SetDepth(depth);
    for (EmotionEntry& entry : m_emotions) {
        entry.animation->SetDepth(depth + 3);
    }
    m_upper.SetDepth(depth);
    m_talkBar.SetDepth(depth);
    m_namePlate.SetDepth(depth);
}

bool cCharacter::SetTalkBarText(const char16_t* text)
{
    if (text == nullptr) {
        return false;
    }
    m_talkBar.SetText(text);
    // The plate copies the bar's state after SetText has run, so it follows what the bar made of
    // the text.
    m_namePlate.SetEnable(m_talkBar.IsEnable());
    m_namePlate.SetVisible(m_talkBar.IsVisible());
    if (m_talkBar.IsVisible() && m_upper.IsVisible()) {
        m_upper.SetText(u"");
    }
    return true;
}

bool cCharacter::Update()
{
    cGameStateManager* manager = &Manager();
    if (manager == nullptr) {
        return Update(nullptr, 0);
    }
    return Update(manager->FrameEvents(), manager->FrameEventCount());
}

bool cCharacter::Update(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    UpdateBlink();
    if (!m_upper.ProcessInput(events, count) || !m_talkBar.ProcessInput(events, count) ||
        !m_namePlate.ProcessInput(events, count)) {
        return false;
    }
    // This comes after the bar's ProcessInput, so a bar that was shown or hidden meanwhile takes
    // its plate along in the same call.
    if (m_talkBar.IsVisible() != m_namePlate.IsVisible()) {
        m_namePlate.SetEnable(m_talkBar.IsEnable());
        m_namePlate.SetVisible(m_talkBar.IsVisible());
    }
    for (EmotionEntry& entry : m_emotions) {
        entry.animation->ProcessInput(events, count);
    }
    return m_body.ProcessInput(events, count);
}

bool cCharacter::Render()
{
    return RenderFigure() && RenderTalk();
}

bool cCharacter::RenderTalk()
{
    return !m_visible || (m_talkBar.Render() && m_namePlate.Render());
}

bool cCharacter::RenderFigure()
{
    if (!m_visible) {
        return true;
    }
    if (!m_upper.Render()) {
        return false;
    }
    // A portrait without a body image has no window to show.
    if (m_body.IsCreated() && !m_body.Render()) {
        return false;
    }
    for (EmotionEntry& entry : m_emotions) {
        if (!entry.animation->Render()) {
            return false;
        }
    }
    return true;
}

bool cCharacter::Release()
{
    bool ok = m_upper.Release();
    // Release stands left of && so that it runs even when an earlier part failed; with the
    // operands swapped, one failure would skip the parts after it.
    ok = m_talkBar.Release() && ok;
    ClearEmotions();
    ok = m_body.Release() && ok;
    ok = m_namePlate.Release() && ok;
    return ok;
}

} // namespace Lumra
