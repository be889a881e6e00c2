#pragma once

#include "ui/UIShader.h"

#include <cstdint>
#include <string_view>

namespace Lumra {

class cRenderTarget;

// The logical (design) resolution every layout and mouse position uses; set
// once at start.
struct LogicalSize {
    std::uint32_t width = 640;
    std::uint32_t height = 960;
};
LogicalSize& LogicalScreenSize();

// A shaded box that owns a render texture of its own size: something renders
// into the texture and the box shows it. The logical screen is one.
class cScreenBox : public cUIBoxWithShader {
public:
    ~cScreenBox() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    // Drawn at once, not queued, with alpha blending off.
    bool Render() override;
    bool Release() override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool SetSourceRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    bool IsTextured() const override { return true; }

    virtual bool SaveToFile(std::u16string_view path);
    virtual bool CreateRenderTexture(std::uint32_t width, std::uint32_t height);
    // The quad only: the texture keeps its size.
    virtual bool ResizeBox(std::uint32_t width, std::uint32_t height);
    virtual bool CreateRenderTarget(cRenderTarget** out);
    bool SetAsScreenTexture(cUIBoxWithShaderManager* manager);

    cTexture* GetRenderTexture() const { return m_renderTexture; }

protected:
    cTexture* m_renderTexture = nullptr;
};

// A sub-screen: renders its children into its own texture once a frame
// before the main frame, then is drawn through the queue like any box. Its
// children take the frame's events in its own pixels.
class cWindow : public cScreenBox {
public:
    ~cWindow() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    bool Draw() override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool SetVisible(bool visible) override;
    bool CreateRenderTarget(cRenderTarget** out) override;

    virtual void SetRegistered(bool registered) { m_registered = registered; }
    virtual bool ReleaseRenderTarget();
    virtual void SetClearColor(int a, int b, int c, int d);
    virtual bool RenderContent();
    // Subclasses draw their children here, each with Draw, in their order.
    virtual bool DrawContent() { return true; }

    const std::vector<UIInputEvent>& LocalEvents() const { return m_localEvents; }
    cRenderTarget* GetRenderTarget() const { return m_renderTarget; }
    bool IsRegistered() const { return m_registered; }

protected:
    cRenderTarget* m_renderTarget = nullptr;
    std::vector<UIInputEvent> m_localEvents;
    bool m_registered = true;
};

} // namespace Lumra
