#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra {

struct UIInputEvent;
class cAnimationBox;

// What draws one frame on screen: the UI toolkit's static text holding an
// image or an image-box layout. Puppets pose frames themselves and have none.
class cAnimationFrameView {
public:
    virtual ~cAnimationFrameView() = default;
    // An image, or an image-box layout when the name ends in ".xml".
    virtual bool Load(const std::u16string& file) = 0;
    // Position, depth, centre origin, pivot and colour of the box.
    virtual bool Place(const cAnimationBox& box) = 0;
    virtual bool SetPosition(std::int32_t x, std::int32_t y) = 0;
    virtual bool SetRotation(float radians) = 0;
    virtual bool SetScale(float sx, float sy) = 0;
    virtual bool SetSize(int width, int height) = 0;
    virtual bool SetDepth(int depth) = 0;
    virtual bool SetColor(std::uint32_t colour) = 0;
    virtual bool SetPivot(int x, int y) = 0;
    virtual bool SetCenterOrigin(bool centre) = 0;
    virtual bool SetBlendStyle(int style) = 0;
    virtual bool FlipHorizontal() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual bool ProcessInput(const UIInputEvent* events, int count) = 0;
    virtual bool Render() = 0;
    virtual bool Draw() = 0;

    virtual bool LoadFont(const std::string& name, int size) = 0;
    virtual bool DrawTextW(int x, int y, std::u16string_view text, std::uint32_t colour, bool replace) = 0;
    virtual bool DrawTextA(int x, int y, std::string_view text, std::uint32_t colour, bool replace) = 0;
    virtual bool EraseText() = 0;
    virtual int MeasureTextA(std::string_view text) = 0;
    virtual int MeasureText(std::u16string_view text) = 0;
    virtual int GetLineHeight() = 0;
    virtual bool SetFontSize(int size) = 0;
    virtual int GetFontSize() const = 0;
};

// How a frame file is loaded: a name whose text after its last "." is
// exactly "xml" (the whole name without a ".") is an image-box layout, read
// from the folder up to its last slash.
bool IsFrameLayout(std::u16string_view file);
// The folder prefix (with its slash) and the file name of a layout.
std::u16string_view FrameFolder(std::u16string_view file);
std::u16string_view FrameFileName(std::u16string_view file);

// Where a box learns the size of an image it is asked to show. Null: every
// image is taken at the box's own size (headless tests, tools).
class cImageSource {
public:
    virtual ~cImageSource() = default;
    // False when the image cannot be loaded.
    virtual bool GetImageSize(const std::u16string& path, int& width, int& height) = 0;
    // 2: clockwise, 3: counter-clockwise.
    virtual int GetCullMode() const { return 3; }
    // 0 is the game's GPU renderer; anything else is a null renderer.
    virtual int GetRendererKind() const { return 0; }
    // The on-screen view of a new frame; null where frames are only posed.
    virtual std::unique_ptr<cAnimationFrameView> MakeFrameView() { return nullptr; }
    // Sources that make views put their boxes among the UI's controls
    // (depth 1000); puppets keep theirs at 0 until they sort them.
    virtual bool MakesFrameViews() const { return false; }
};

// An "Animation" layout file as read: its flags, blend style name and
// frames (file name as written, delay in milliseconds).
struct AnimationLayout {
    struct Frame {
        std::u16string file;
        std::uint32_t delay = 0;
    };
    bool loop = false;
    bool temporary = false;
    std::string blendStyle;
    std::vector<Frame> frames;
};
// False when the text is not an "Animation" layout at all; a layout that
// does not parse whole yields what was read before the fault.
bool ParseAnimationLayout(std::string_view text, AnimationLayout& out);

struct AnimationFrame {
    std::u16string image;
    int width = 0;
    int height = 0;
    std::uint32_t delay = 0;
    int cullMode = 3;
    int blendStyle = 0;
    bool flipped = false;
    // Shared so frames stay copyable; each box makes its own views.
    std::shared_ptr<cAnimationFrameView> view;
};

// One corner of a frame's quad, in the box's space (y up), with its texture
// coordinate.
struct BoxVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

// A frame animation: frames shown one at a time, each for its own delay.
// Puppet bones pose its frames' quads; with a source that makes frame views
// (the UI toolkit's) it also draws itself, loads "Animation" layouts and
// forwards text to its frames.
class cAnimationBox {
public:
    // Stores the source and size, drops every frame; loop and playing on.
    // The size is not used by on-screen frames (they take their images').
    bool Create(cImageSource* source, int width, int height);
    // A failing on-screen frame still stays in the list.
    bool AddFrame(const std::u16string& image, std::uint32_t delay);
    bool SetImage(const std::u16string& image);
    void ClearFrames() { m_frames.clear(); }
    bool Release()
    {
        ClearFrames();
        return true;
    }
    // Reads an "Animation" layout: flags, then one frame per "Information"
    // (prefix + file name), then the blend style. False on an unreadable
    // file or at the first frame that fails.
    bool LoadXML(const char16_t* file, const char16_t* prefix = nullptr);
    // Applies a parsed layout as LoadXML does.
    bool ApplyLayout(const AnimationLayout& layout, std::u16string_view prefix);

    // Frame 0, shown and playing; frame 0 lasts its own delay from now.
    void Play();
    // Freezes; a temporary box also hides.
    void Stop();
    // Steps by the game clock: feeds the frames the events, then moves to
    // the next frame once the current one's delay has run out.
    bool ProcessInput(const UIInputEvent* events, int count);
    bool Render();
    bool Draw();

    std::size_t GetFrameCount() const { return m_frames.size(); }
    const AnimationFrame* GetFrame(std::size_t index) const;
    AnimationFrame* GetFrame(std::size_t index);
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    bool SetFrameSize(std::size_t index, int width, int height);

    std::size_t GetCurrentFrameIndex() const { return m_current; }
    // Moves to a frame without further checks; callers bound the index.
    void SetCurrentFrameIndex(std::size_t index) { m_current = index; }

    // Four corners of the current frame's quad, top-left, top-right,
    // bottom-left, bottom-right; false without frames.
    bool GetFrameVertices(BoxVertex (&out)[4]) const;
    // The six vertices of the quad's two triangles.
    bool AppendFrameVertices(std::vector<BoxVertex>& out) const;

    // Puppet timing: advances the current frame by its delay while playing.
    bool ProcessInput(std::uint32_t elapsedMs);

    // Each setter stores the value and applies it to every frame's view.
    void SetCenterOrigin(bool centre);
    bool IsCenterOrigin() const { return m_centerOrigin; }
    bool SetColor(std::uint32_t colour);
    std::uint32_t GetColor() const { return m_colour; }
    void SetDepth(int depth);
    int GetDepth() const { return m_depth; }
    bool SetPivot(int x, int y);
    bool SetPosition(int x, int y);
    bool SetRotation(float radians);
    bool SetScale(float sx, float sy);
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    float GetRotation() const { return m_rotation; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    // The current frame's size; 0 without frames.
    int GetWidth() const { return GetFrameWidth(); }
    int GetHeight() const { return GetFrameHeight(); }
    // Mirrors every frame left-right.
    bool FlipHorizontal();
    std::uint32_t GetNextChangeTime() const { return m_nextChange; }

    // Text forwards to frame n's view; false (or 0) for a frame out of range
    // or one without a view.
    bool LoadFrameFont(std::size_t n, const std::string& name, int size);
    bool DrawFrameTextW(std::size_t n, int x, int y, std::u16string_view text, std::uint32_t colour, bool replace);
    bool DrawFrameTextA(std::size_t n, int x, int y, std::string_view text, std::uint32_t colour, bool replace);
    bool EraseFrameText(std::size_t n);
    int MeasureFrameTextA(std::size_t n, std::string_view text);
    int MeasureFrameText(std::size_t n, std::u16string_view text);
    int GetFrameLineHeight(std::size_t n);
    bool SetFrameFontSize(std::size_t n, int size);
    int GetFrameFontSize(std::size_t n) const;
    int GetPivotX() const { return m_pivotX; }
    int GetPivotY() const { return m_pivotY; }
    bool SetBlendStyle(int style);
    void SetCullMode(int mode);

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetEnable(bool enable) { m_enabled = enable; }
    bool IsEnable() const { return m_enabled; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }
    void SetPlaying(bool playing) { m_playing = playing; }
    bool IsPlaying() const { return m_playing; }
    void SetTemporary(bool temporary) { m_temporary = temporary; }
    bool IsTemporary() const { return m_temporary; }

    cImageSource* GetImageSource() const { return m_source; }

private:
    cAnimationFrameView* ViewOf(std::size_t n) const;
    bool LoadFrame(AnimationFrame& frame, const std::u16string& image);

    cImageSource* m_source = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<AnimationFrame> m_frames;
    std::size_t m_current = 0;
    std::uint32_t m_elapsed = 0;
    std::uint32_t m_nextChange = 0;
    int m_x = 0, m_y = 0;
    float m_rotation = 0.0f;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    bool m_centerOrigin = false;
    std::uint32_t m_colour = 0xFFFFFFFFu;
    int m_depth = 0;
    int m_pivotX = 0;
    int m_pivotY = 0;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_loop = true;
    bool m_playing = true;
    bool m_temporary = false;
};

} // namespace Lumra
