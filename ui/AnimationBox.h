#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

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
};

struct AnimationFrame {
    std::u16string image;
    int width = 0;
    int height = 0;
    std::uint32_t delay = 0;
    int cullMode = 3;
    int blendStyle = 0;
};

// One corner of a frame's quad, in the box's space (y up), with its texture
// coordinate.
struct BoxVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

class cAnimationBox {
public:
    // Stores the source and size, drops every frame; loop and playing on.
    bool Create(cImageSource* source, int width, int height);
    bool AddFrame(const std::u16string& image, std::uint32_t delay);
    bool SetImage(const std::u16string& image);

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

    // Advances the current frame by its delay while playing.
    bool ProcessInput(std::uint32_t elapsedMs);

    void SetCenterOrigin(bool centre) { m_centerOrigin = centre; }
    bool IsCenterOrigin() const { return m_centerOrigin; }
    bool SetColor(std::uint32_t colour)
    {
        m_colour = colour;
        return true;
    }
    std::uint32_t GetColor() const { return m_colour; }
    void SetDepth(int depth) { m_depth = depth; }
    int GetDepth() const { return m_depth; }
    bool SetPivot(int x, int y)
    {
        m_pivotX = x;
        m_pivotY = y;
        return true;
    }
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
    cImageSource* m_source = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<AnimationFrame> m_frames;
    std::size_t m_current = 0;
    std::uint32_t m_elapsed = 0;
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
