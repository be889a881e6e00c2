/*
 * Shows short animated texts, each with its own skin, skeleton and optional sound. SetAnimation
 * stores the keys, font and picture that AddAnimation then builds into a new entry, so Create and
 * SetAnimation have to come first. A built entry waits hidden until ProcessInput finds its start
 * time passed, plays it and removes it once it has ended. All entries share one position, which
 * PlaceRoot adjusts for each according to its width.
 */
#include "ui/AnimatedImageBox.h"

#include "framework/GameClock.h"
#include "graphics/Renderer.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/TextureSize.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace Lumra {

namespace {

constexpr std::int32_t kOutline = 1;
// The least room kept between a line and the screen's side.
constexpr std::int32_t kSideMargin = 4;

// Image sizes from the renderer's textures; a part without an image is a
// text-only part of one pixel until it is sized to its text.
class cTextPartImages final : public cImageSource {
public:
    explicit cTextPartImages(cRenderer* renderer) : m_renderer(renderer) {}
    bool GetImageSize(const std::u16string& path, int& width, int& height) override
    {
        if (path.empty()) {
            width = height = 1;
            return true;
        }
        return TextureImageSize(m_renderer, path, width, height);
    }

private:
    cRenderer* m_renderer;
};

} // namespace

cAnimatedImageBox::cAnimatedImageBox() = default;

cAnimatedImageBox::~cAnimatedImageBox()
{
    // Drops the entries while m_images still exists, since their skins were given a plain pointer
    // to it.
    Release();
}

bool cAnimatedImageBox::Create(cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    m_renderer = renderer;
    m_images = std::make_unique<cTextPartImages>(renderer);
    return true;
}

// Only the entries go. The renderer, the image source and the stored animation remain, so new
// entries can be added afterwards.
bool cAnimatedImageBox::Release()
{
    ClearAnimations();
    return true;
}

void cAnimatedImageBox::ClearAnimations()
{
    m_entries.clear();
}

// Has to run after every change to m_keys, because BuildEntry plays up to m_lastFrame. The search
// starts at 0, so an empty key list gives 0.
void cAnimatedImageBox::RecomputeLastFrame()
{
    m_lastFrame = 0;
    for (const AnimatedTextKey& key : m_keys) {
        m_lastFrame = std::max(m_lastFrame, key.frame);
    }
}

// Affects entries added from now on; the keys of those already built are in their own skeletons.
// The unnamed parameter is ignored and the effect is always the outline. A null font or picture
// becomes an empty string: without a font no text is drawn, without a picture the part is text
// only.
bool cAnimatedImageBox::SetAnimation(const std::vector<AnimatedTextKey>& keys, const char16_t* partImage,
                                     const char* fontName, std::int32_t fontSize, std::int32_t,
                                     std::uint32_t effectColour, bool loop)
{
    m_keys = keys;
    m_fontSize = fontSize;
    m_effectColour = effectColour;
    m_loop = loop;
    m_fontName = fontName != nullptr ? fontName : "";
    m_partImage = partImage != nullptr ? partImage : u"";
    m_effectStyle = kOutline;
    RecomputeLastFrame();
    return true;
}

void cAnimatedImageBox::ScaleKeyFrames(float factor)
{
    for (AnimatedTextKey& key : m_keys) {
        // Rounds to the nearest frame, halves upwards: frame 5 times 1.5 is 7.5 and becomes 8. The
        // keys are changed in place, so repeated calls add up their rounding: frame 3 halved
        // becomes 2, and doubled again 4.
        key.frame = std::int32_t(std::floor(float(key.frame) * factor + 0.5f));
    }
    RecomputeLastFrame();
}

bool cAnimatedImageBox::PlaceRoot(const Entry& entry) const
{
    const LogicalSize& screen = LogicalScreenSize();
    // A line over a unit at the screen's side would be cut by its edge: it
    // moves in just far enough to be read whole, at the widest its keys
    // stretch it (a burst swells before it settles).
    float widest = 1.0f;
    for (const AnimatedTextKey& key : m_keys) {
        // Only keys with this mask bit set count with their scaleX. The start at 1 means that keys
        // which shrink the line never narrow the room kept for it.
        if ((key.key.mask & 0x04) != 0) {
            widest = std::max(widest, key.key.scaleX);
        }
    }
    const std::int32_t width = std::int32_t(screen.width);
    const std::int32_t half = std::int32_t(std::ceil(float(entry.halfWidth) * widest)) + kSideMargin;
    std::int32_t x = m_x;
    // On a screen 800 wide, a half width of 60 stretched by 1.5 gives 90, plus the margin 94, so x
    // is held between 94 and 706. A line too wide for the screen keeps its x: std::clamp needs its
    // lower bound not to exceed the upper one. The height is not limited.
    if (entry.halfWidth > 0 && width > 2 * half) {
        x = std::clamp(x, half, width - half);
    }
    // The root bone is placed relative to the middle of the screen, so half the screen is taken
    // off: x = 706 on a width of 800 becomes 306.
    return entry.skin->SetBonePosition(float(x) - float(screen.width) * 0.5f, float(m_y) - float(screen.height) * 0.5f,
                                       u"root");
}

bool cAnimatedImageBox::AddAnimation(std::u16string_view text, std::uint32_t textColour, std::uint32_t startDelay,
                                     std::int32_t depth, bool textOnly, const char16_t* soundFile,
                                     cSoundFactory* sounds)
{
    m_entries.emplace_back();
    Entry& entry = m_entries.back();
    entry.text = text;
    entry.skin = std::make_unique<cSkelAnimSkin>();
    // Until it is built the entry starts at once and is found finished.
    entry.startTime = 0;
    if (soundFile != nullptr && sounds != nullptr) {
        entry.sound = std::make_unique<cSound>();
        if (!entry.sound->Load(sounds, soundFile, kSoundEffect)) {
            return false;
        }
    }
    if (!BuildEntry(entry, text, textColour, depth, textOnly)) {
        return false;
    }
    // Taken after the build, so the time spent loading and drawing does not use up the delay. The
    // sum may wrap, which the comparison in ProcessInput allows for.
    entry.startTime = timeGetTime() + startDelay;
    entry.started = false;
    return true;
}

// Builds the entry in a fixed order: skin, skeleton and part, then the text, then the keys, then
// the place. The part's name is known only after AddPart, and PlaceRoot needs the half width that
// the text step works out.
bool cAnimatedImageBox::BuildEntry(Entry& entry, std::u16string_view text, std::uint32_t textColour, std::int32_t depth,
                                   bool textOnly)
{
    cSkelAnimSkin& skin = *entry.skin;
    std::u16string part;
    if (m_images == nullptr || !skin.Init(m_images.get()) || !skin.CreateSkeleton() ||
        !skin.AddPart(m_partImage, 0, 0, &part)) {
        return false;
    }
    skin.SetBoneTextOnly(part, m_partImage.empty() ? true : textOnly);
    cSkelAnimBone& skeleton = *skin.MainSkeleton();
    if (!m_fontName.empty() && !text.empty()) {
        SkinPart* item = skin.FindPart(part);
        if (skin.SetBoneFont(part, m_fontName, m_fontSize) && item != nullptr) {
            // A text of several lines is drawn with each line centred.
            std::vector<std::u16string_view> lines;
            std::int32_t tw = 0;
            // Cuts the text at each line break and keeps the widest line in tw. A break at the
            // very end adds an empty last line, which still counts towards the height.
            for (std::size_t from = 0;;) {
                const std::size_t end = text.find(u'\n', from);
                lines.push_back(text.substr(from, end == std::u16string_view::npos ? end : end - from));
                tw = std::max(tw, skin.MeasureBoneText(part, lines.back()));
                if (end == std::u16string_view::npos) {
                    break;
                }
                from = end + 1;
            }
            const std::int32_t lh = skin.GetBoneLineHeight(part);
            const std::int32_t textHeight = lh * std::int32_t(lines.size());
            if (m_partImage.empty()) {
                // Leaves a tenth more room than the text needs: a widest line of 100 and two lines
                // of 20 make an image of 110 x 44.
                skin.SetBoneImageSize(part, std::int32_t(float(tw) * 1.1f), std::int32_t(float(textHeight) * 1.1f));
                // The coverage buffer follows the new size.
                skin.SetBoneFont(part, m_fontName, m_fontSize);
            } else if (const AnimationFrame* image = item->imageBox->GetFrame(0);
                       image != nullptr && std::int32_t(float(tw) * 1.1f) > image->width) {
                // A text longer than its picture stretches the picture rather than being cut.
                skin.SetBoneImageSize(part, std::int32_t(float(tw) * 1.1f), image->height);
                skin.SetBoneFont(part, m_fontName, m_fontSize);
            }
            skin.SetBoneTextEffect(part, m_effectStyle, m_effectColour);
            // The frame is fetched again because the image may just have been resized, and the
            // centring needs the final size.
            const AnimationFrame* frame = item->imageBox->GetFrame(0);
            const auto width = std::uint32_t(frame->width), height = std::uint32_t(frame->height);
            std::int32_t y = std::int32_t(height / 2) - std::int32_t(std::uint32_t(textHeight) / 2);
            for (std::size_t i = 0; i < lines.size(); ++i, y += lh) {
                const std::int32_t lineWidth = lines.size() == 1 ? tw : skin.MeasureBoneText(part, lines[i]);
                const std::int32_t x = std::int32_t(width / 2) - std::int32_t(std::uint32_t(lineWidth) / 2);
                skin.DrawBoneText(part, x, y, lines[i], textColour, i == 0);
            }
            // Half the width at scale 1; PlaceRoot applies the stretch of the keys itself.
            entry.halfWidth = std::int32_t(width / 2);
        }
    }
    skeleton.PlayRange(skeleton.Clock().firstFrame, m_lastFrame);
    const std::uint8_t partMask = skin.FindPart(part) ? skin.FindPart(part)->flipFlags : 0;
    for (const AnimatedTextKey& key : m_keys) {
        // Works on a copy, because the stored keys are shared by all entries while the bone name
        // and the flags belong to this part.
        BoneKeyEntry entryKey = key.key;
        entryKey.boneName = part;
        entryKey.mask = std::uint8_t(entryKey.mask | partMask);
        skeleton.InsertKeys(key.frame, {entryKey}, nullptr);
    }
    if (!PlaceRoot(entry)) {
        return false;
    }
    skin.SetPartsDepth(depth);
    skin.ShowParts();
    skeleton.SetLoop(m_loop);
    skin.SetAnimating(true, false);
    skeleton.ResetBoneImages(false);
    // The entry is left stopped, hidden and inactive; ProcessInput undoes all three when its time
    // has come.
    skeleton.playing = false;
    skin.SetVisible(false);
    skin.SetActive(false);
    return true;
}

// Drives the entries and pays no attention to the events. While disabled nothing starts or moves
// on, but start times are absolute, so delays run out meanwhile and overdue entries start at the
// next enabled call.
bool cAnimatedImageBox::ProcessInput(const UIInputEvent*, int)
{
    if (!m_enabled) {
        return true;
    }
    // Played out: neither looping nor playing any more.
    const auto finished = [](const Entry& entry) {
        const cSkelAnimBone* skeleton = entry.skin ? entry.skin->MainSkeleton() : nullptr;
        return entry.started && (skeleton == nullptr || (!skeleton->IsLoop() && !skeleton->playing));
    };
    // Finished entries are removed before new ones start, so an entry has been through at least
    // one update before it is judged. Looping entries are not removed here; they stay until
    // ClearAnimations.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), finished), m_entries.end());
    const std::uint32_t now = timeGetTime();
    for (Entry& entry : m_entries) {
        // The signed difference stays right when the millisecond counter wraps: a start at 5 seen
        // from 10 before the wrap gives 15, so the entry still waits. This holds for delays below
        // 2^31 milliseconds, about 24 days.
        if (entry.started || std::int32_t(entry.startTime - now) >= 0) {
            continue;
        }
        cSkelAnimSkin& skin = *entry.skin;
        skin.SetAnimating(true, false);
        if (cSkelAnimBone* skeleton = skin.MainSkeleton()) {
            skeleton->StartAnimation();
            skeleton->playing = true;
        }
        skin.SetVisible(true);
        skin.SetActive(true);
        entry.started = true;
        if (entry.sound) {
            entry.sound->Play();
        }
    }
    // Waiting entries are updated as well as playing ones. The first failure ends the pass, and
    // the entries after it are not updated in this call.
    for (Entry& entry : m_entries) {
        if (!entry.skin->ProcessInput(0)) {
            return false;
        }
    }
    return true;
}

// Entries write to the same list in the order they were added. Those still waiting are passed on
// too; their skins were set invisible when built.
bool cAnimatedImageBox::Render(std::vector<PuppetQuad>& out)
{
    if (!m_visible) {
        return true;
    }
    for (const Entry& entry : m_entries) {
        if (!entry.skin->Render(out)) {
            return false;
        }
    }
    return true;
}

bool cAnimatedImageBox::SetPosition(std::int32_t x, std::int32_t y)
{
    const std::int32_t oldX = m_x, oldY = m_y;
    // PlaceRoot reads the position from the members, so they are set before the loop. If an entry
    // can't be placed the old values come back, and entries added later are built at the old
    // position.
    m_x = x;
    m_y = y;
    for (Entry& entry : m_entries) {
        if (!PlaceRoot(entry)) {
            m_x = oldX;
            m_y = oldY;
            return false;
        }
    }
    return true;
}

} // namespace Lumra
