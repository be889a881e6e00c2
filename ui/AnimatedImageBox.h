#pragma once

#include "ui/BoxGroup.h"
#include "graphics/SkelAnimBone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

class cRenderer;
class cSkelAnimSkin;
class cSound;
class cSoundFactory;
struct UIInputEvent;

// One key of a floating-text animation: the key values and track mask of
// a bone key, at a frame.
struct AnimatedTextKey {
    std::int32_t frame = 0;
    BoneKeyEntry key;
};

// Short skeletal animations built at once from one key list, each with a
// text written into its part, started after its own delay with an optional
// sound, and deleted when played out: the floating texts of battles.
class cAnimatedImageBox : public cBoxGroup {
public:
    struct Entry {
        std::unique_ptr<cSkelAnimSkin> skin;
        std::unique_ptr<cSound> sound;
        std::uint32_t startTime = 0;
        bool started = false;
        std::u16string text; // what it shows, empty for a picture alone
        // Half the text's drawn width: the entry is kept that far inside
        // the screen's sides.
        std::int32_t halfWidth = 0;
    };

    cAnimatedImageBox();
    ~cAnimatedImageBox() override;
    cAnimatedImageBox(const cAnimatedImageBox&) = delete;
    cAnimatedImageBox& operator=(const cAnimatedImageBox&) = delete;

    // False for a null renderer.
    virtual bool Create(cRenderer* renderer);
    virtual bool ProcessInput(const UIInputEvent* events, int count);
    // The puppet quads of every skin, for the puppet drawer; nothing while
    // hidden.
    virtual bool Render(std::vector<PuppetQuad>& out);
    virtual bool Release();
    virtual std::int32_t GetX() const { return m_x; }
    virtual std::int32_t GetY() const { return m_y; }
    // Skins are placed relative to the screen centre.
    virtual bool SetPosition(std::int32_t x, std::int32_t y);

    void ClearAnimations();
    // Null names mean none; `unused` is kept for the owners' call shape.
    bool SetAnimation(const std::vector<AnimatedTextKey>& keys, const char16_t* partImage, const char* fontName,
                      std::int32_t fontSize, std::int32_t unused, std::uint32_t effectColour, bool loop);
    // Every key frame := floor(frame x factor + 0.5).
    void ScaleKeyFrames(float factor);
    // A new entry, hidden and stopped until now + startDelay. False when its
    // sound, skin or skeleton cannot be made (the entry stays listed).
    bool AddAnimation(std::u16string_view text, std::uint32_t textColour, std::uint32_t startDelay, std::int32_t depth,
                      bool textOnly, const char16_t* soundFile, cSoundFactory* sounds);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<AnimatedTextKey>& Keys() const { return m_keys; }
    std::int32_t GetLastFrame() const { return m_lastFrame; }
    std::int32_t GetTextEffectStyle() const { return m_effectStyle; }
    std::int32_t GetFontSize() const { return m_fontSize; }

private:
    bool BuildEntry(Entry& entry, std::u16string_view text, std::uint32_t textColour, std::int32_t depth,
                    bool textOnly);
    bool PlaceRoot(const Entry& entry) const;
    void RecomputeLastFrame();

    cRenderer* m_renderer = nullptr;
    std::unique_ptr<cImageSource> m_images;
    std::vector<Entry> m_entries;
    std::int32_t m_x = 0, m_y = 0;
    std::vector<AnimatedTextKey> m_keys;
    std::string m_fontName;
    std::int32_t m_fontSize = 16;
    std::int32_t m_effectStyle = 0;
    std::uint32_t m_effectColour = 0;
    std::int32_t m_lastFrame = 0;
    std::u16string m_partImage;
    bool m_loop = false;
};

} // namespace Lumra
