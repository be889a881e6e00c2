#pragma once

#include "graphics/AnimationBox.h"

#include <memory>

namespace Lumra {

class cRenderer;

// The image source of animation boxes shown by the UI: image sizes come from
// the renderer's textures and every frame is a static text on it.
class cUIFrameSource final : public cImageSource {
public:
    explicit cUIFrameSource(cRenderer* renderer) : m_renderer(renderer) {}

    bool GetImageSize(const std::u16string& path, int& width, int& height) override;
    std::unique_ptr<cAnimationFrameView> MakeFrameView() override;
    bool MakesFrameViews() const override { return true; }
    cRenderer* GetRenderer() const { return m_renderer; }

private:
    cRenderer* m_renderer = nullptr;
};

} // namespace Lumra
