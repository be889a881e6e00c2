/*
 * Lets animation boxes show their frames as static texts on the UI's renderer. cUIFrameSource
 * answers image sizes from textures and makes the views; each view owns one static text and
 * forwards the box's calls to it. Load has to succeed before a view has anything to show, since it
 * is also where a failed creation of the text is reported. Place then copies the box's settings
 * over in one go.
 */
#include "ui/AnimationFrameText.h"

#include "graphics/Renderer.h"
#include "graphics/TextureSize.h"
#include "ui/StaticText.h"

#include <string>

namespace Lumra {

namespace {

// One frame of an on-screen animation: a static text holding an image or an
// image-box layout, with the text operations the box forwards.
class cTextFrameView final : public cAnimationFrameView {
public:
    // A constructor cannot return a failure, so the result is kept for Load. The 1 x 1 size also
    // serves Load as the sign that nothing has sized the text yet.
    explicit cTextFrameView(cRenderer* renderer) { m_created = m_text.Create(renderer, 1, 1); }

    bool Load(const std::u16string& file) override
    {
        if (!m_created) {
            return false;
        }
        if (IsFrameLayout(file)) {
            // LoadXML takes bare pointers, so both parts are held in named strings that live until
            // the call returns.
            const std::u16string folder(FrameFolder(file));
            const std::u16string name(FrameFileName(file));
            return m_text.LoadXML(name.c_str(), nullptr, folder.c_str());
        }
        if (!m_text.SetImageFile(0, file)) {
            return false;
        }
        // Sprites of an atlas size the box themselves; whole images take
        // their texture's size.
        if (m_text.GetWidth() <= 1 && m_text.GetHeight() <= 1) {
            // Reached only while both sides are still at most 1: a text already sized to 64 x 1
            // keeps that size.
            m_text.SizeToImage();
        }
        return true;
    }
    bool Place(const cAnimationBox& box) override
    {
        m_text.SetDepth(box.GetDepth());
        // The chain stops at the first setter that fails, leaving the later settings untouched.
        return m_text.SetPosition(box.GetX(), box.GetY()) && m_text.SetCenterOrigin(box.IsCenterOrigin()) &&
               m_text.SetPivot(box.GetPivotX(), box.GetPivotY()) && m_text.SetColor(box.GetColor());
    }
    bool SetPosition(std::int32_t x, std::int32_t y) override { return m_text.SetPosition(x, y); }
    bool SetRotation(float radians) override { return m_text.SetRotation(radians); }
    bool SetScale(float sx, float sy) override { return m_text.SetScale(sx, sy); }
    bool SetSize(int width, int height) override
    {
        // The text takes unsigned sizes. A width of -1 would turn into 4294967295, so negative
        // sizes are refused before the cast.
        return width >= 0 && height >= 0 && m_text.SetSize(std::uint32_t(width), std::uint32_t(height));
    }
    bool SetDepth(int depth) override
    {
        m_text.SetDepth(depth);
        return true;
    }
    bool SetColor(std::uint32_t colour) override { return m_text.SetColor(colour); }
    bool SetPivot(int x, int y) override { return m_text.SetPivot(x, y); }
    bool SetCenterOrigin(bool centre) override { return m_text.SetCenterOrigin(centre); }
    bool SetBlendStyle(int style) override
    {
        // Blend style is held per layer. A failure part way leaves the earlier layers changed, and
        // a text without layers answers true.
        for (std::int32_t i = 0; i < m_text.GetLayerCount(); ++i) {
            if (!m_text.SetLayerBlendStyleAt(i, style)) {
                return false;
            }
        }
        return true;
    }
    bool FlipHorizontal() override { return m_text.FlipHorizontal(); }
    int GetWidth() const override { return int(m_text.GetWidth()); }
    int GetHeight() const override { return int(m_text.GetHeight()); }
    bool ProcessInput(const UIInputEvent* events, int count) override { return m_text.ProcessInput(events, count); }
    bool Render() override { return m_text.Render(); }
    bool Draw() override { return m_text.Draw(); }

    bool LoadFont(const std::string& name, int size) override { return m_text.LoadFont(name, size); }
    bool DrawTextW(int x, int y, std::u16string_view text, std::uint32_t colour, bool replace) override
    {
        // The view's interface has no parameter for the last argument, so it is false for every
        // caller, here and in DrawTextA.
        return m_text.DrawTextW(x, y, text, colour, replace, false);
    }
    bool DrawTextA(int x, int y, std::string_view text, std::uint32_t colour, bool replace) override
    {
        return m_text.DrawTextA(x, y, text, colour, replace, false);
    }
    bool EraseText() override { return m_text.EraseText(); }
    int MeasureTextA(std::string_view text) override { return m_text.MeasureTextA(text); }
    int MeasureText(std::u16string_view text) override { return m_text.MeasureText(text); }
    int GetLineHeight() override { return m_text.GetLineHeight(); }
    bool SetFontSize(int size) override { return m_text.SetFontSize(size); }
    int GetFontSize() const override { return m_text.GetFontSize(); }

private:
    cStaticText m_text;
    bool m_created = false;
};

} // namespace

bool cUIFrameSource::GetImageSize(const std::u16string& path, int& width, int& height)
{
    return TextureImageSize(m_renderer, path, width, height);
}

std::unique_ptr<cAnimationFrameView> cUIFrameSource::MakeFrameView()
{
    // Every call makes a new view that the caller owns. The pointer is set even when the text
    // inside could not be created; that shows up as a false from the view's Load.
    return std::make_unique<cTextFrameView>(m_renderer);
}

} // namespace Lumra
