#pragma once

#include "client/core/HostBinding.h"

#include "client/social/CharacterBody.h"
#include "client/social/SpeechBubble.h"
#include "framework/Root.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cAnimationBox;
class cClientHost;
class cRenderer;
class cUIFrameSource;

// One facial expression of a portrait: its name, its frame animation and
// where it lies on the body (unscaled body pixels).
struct EmotionEntry {
    EmotionEntry();
    ~EmotionEntry();
    EmotionEntry(EmotionEntry&&) noexcept;
    EmotionEntry& operator=(EmotionEntry&&) noexcept;

    std::u16string name;
    std::unique_ptr<cAnimationBox> animation;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
};

// The on-screen portrait of a townsperson or the assistant: the layered
// body, one of its emotion faces (blinking now and then), a speech bubble
// above it and a talk bar with a name plate across the bottom of the screen.
// It is described by the info.xml of the character's folder.
class cCharacter : public cRoot, public cHostBinding {
public:
    static constexpr char16_t kBubbleFrame[] = u"ResourceFiles/NPC/Common/SpeechBubbleType1.xml";
    static constexpr char16_t kNamePlateImage[] = u"ResourceFiles/NPC/Common/main_bar2.lsf";
    static constexpr char16_t kTalkBarImage[] = u"ResourceFiles/NPC/Common/main_bar3.lsf";
    static constexpr std::int32_t kBubbleHeight = 73;
    static constexpr std::uint32_t kBlinkMinMs = 3500;
    static constexpr int kBlinkSpreadMs = 5000;

    cCharacter();
    ~cCharacter() override;
    cCharacter(const cCharacter&) = delete;
    cCharacter& operator=(const cCharacter&) = delete;

    virtual bool Init(cClientHost* app, cRenderer* renderer, const char16_t* folder, std::uint32_t characterId);
    // The frame's mouse event from the game-state manager.
    virtual bool Update();
    virtual bool Render();
    // Render in two passes: the figure with its bubble, then the event talk
    // (talk bar and name plate), which the portraits draw over every figure.
    bool RenderFigure();
    bool RenderTalk();
    bool IsTalkBarShown() const { return m_visible && (m_talkBar.IsVisible() || m_namePlate.IsVisible()); }
    virtual bool Release();
    virtual void ClearEmotions();
    virtual bool LoadInfo(const char16_t* folder);
    virtual bool SetPosition(std::int32_t x, std::int32_t y);
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    virtual std::int32_t GetWidth() const { return std::int32_t(m_body.GetWidth()); }
    virtual std::int32_t GetHeight() const { return std::int32_t(m_body.GetHeight()); }
    virtual bool SetScale(float sx, float sy);
    virtual void SetVisible(bool visible) { m_visible = visible; }
    virtual bool IsVisible() const { return m_visible; }
    virtual void SetEnable(bool enable) { m_enabled = enable; }
    virtual bool IsEnable() const { return m_enabled; }

    // The same with the frame's events given.
    bool Update(const UIInputEvent* events, int count);
    bool SetEmotion(std::uint32_t emotionId);
    void SetDepth(std::int32_t depth);
    bool SetTalkBarText(const char16_t* text);
    void UpdateBlink();
    // "normal" .. "boast" for ids 0 .. 11; "normal" for any other.
    static std::u16string_view EmotionName(std::uint32_t emotionId);

    // Owners reach the bubbles directly (shop lines, talk steps).
    cSpeechBubble& UpperBubble() { return m_upper; }
    cSpeechBubble& TalkBar() { return m_talkBar; }
    cStaticText& NamePlate() { return m_namePlate; }
    cCharacterBody& Body() { return m_body; }
    const std::vector<EmotionEntry>& Emotions() const { return m_emotions; }
    std::int32_t GetEmotionId() const { return m_emotionId; }
    std::uint32_t GetEmotionIndex() const { return m_emotionIndex; }
    std::uint32_t GetNextBlinkTime() const { return m_nextBlink; }
    std::uint32_t GetCharacterId() const { return m_characterId; }
    // The upper bubble's left edge on the screen, and how far above (or,
    // positive, below) the portrait's top its bottom lies.
    void SetBubbleAnchorX(std::int32_t x) { m_bubbleAnchorX = x; }
    void SetBubbleOffsetY(std::int32_t offsetY) { m_bubbleOffsetY = offsetY; }
    std::int32_t GetBubbleAnchorX() const { return m_bubbleAnchorX; }
    std::int32_t GetBubbleOffsetY() const { return m_bubbleOffsetY; }
    // The upper bubble at its anchor over the portrait, moved left as far as
    // its width needs to stay inside the screen.
    bool PlaceUpperBubble();

private:
    bool BuildUpperBubble();
    bool BuildNamePlate();
    bool BuildTalkBar();
    // Frame 0, shown and playing, then frozen there (a temporary one hides).
    static void ShowStill(cAnimationBox& animation);
    void DrawNextBlink();

    std::unique_ptr<cUIFrameSource> m_frames;
    std::vector<EmotionEntry> m_emotions;
    cStaticText m_namePlate;
    cSpeechBubble m_upper;
    cSpeechBubble m_talkBar;
    std::int32_t m_emotionId = -1;
    std::uint32_t m_nextBlink = 0;
    std::uint32_t m_characterId = 0;
    std::uint32_t m_emotionIndex = 0;
    cCharacterBody m_body;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    bool m_visible = true;
    bool m_enabled = true;
    std::int32_t m_bubbleAnchorX = 210;
    std::int32_t m_bubbleOffsetY = 0;
};

} // namespace Lumra
