#pragma once

#include "graphics/Matrix4.h"
#include "graphics/NullRenderer.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <vector>

namespace Lumra {

// The null renderer that remembers every quad drawn: the vertices of the
// bound buffer, the world matrix and blend preset in force, and the texture
// the UI effect was given. Tests of the UI read the frame back from it.
class cRecordingRenderer : public cNullRenderer {
public:
    struct Draw {
        UIVertex vertices[4];
        cMatrix4 world;
        int blendPreset = 0;
        bool alphaBlend = false;
        const cVertexBuffer* buffer = nullptr;
    };

    explicit cRecordingRenderer(std::uint32_t width = 640, std::uint32_t height = 480);

    void DrawIndexed(int kind, std::uint32_t vertexCount, std::uint32_t primitiveCount) override;
    void SetCurrentVertexBuffer(cVertexBuffer* buffer) override { m_vertexBuffer = buffer; }
    void SetWorldMatrix(const cMatrix4& matrix) override { m_world = matrix; }
    bool GetWorldMatrix(cMatrix4* out) override;
    bool GetViewport(ViewportDesc* out) override;
    bool SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                     float maxZ) override;
    void SetAlphaBlend(bool on) override { m_alphaBlend = on; }
    void SetClearColor(int r, int g, int b, int a) override { clearColors.push_back(PackArgb(r, g, b, a)); }
    bool BeginFrame() override
    {
        ++frames;
        return true;
    }

    // The screen rectangle a drawn quad covers: its vertices through the
    // world matrix, back from the centred y-up frame to pixels.
    struct Rect {
        float left, top, right, bottom;
    };
    Rect ScreenRect(const Draw& draw) const;

    std::vector<Draw> draws;
    std::vector<std::uint32_t> clearColors;
    int frames = 0;

private:
    cVertexBuffer* m_vertexBuffer = nullptr;
    cMatrix4 m_world;
    ViewportDesc m_viewport;
    bool m_alphaBlend = false;
};

} // namespace Lumra
