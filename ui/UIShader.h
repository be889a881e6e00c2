#pragma once

#include "framework/Root.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cMatrix4;
class cShader;

// The seven variants of the UI effect, selected by a define line.
enum eUIShaderType : std::uint32_t {
    kUIShaderNormal = 0,
    kUIShaderTextureOnly = 1,
    kUIShaderTextureAlpha = 2,
    kUIShaderMultiply = 3,
    kUIShaderHardLight = 4,
    kUIShaderAdd = 5,
    kUIShaderSubtract = 6,
};
constexpr std::uint32_t kUIShaderTypeCount = 7;
// The renderer's blend presets the UI effect draws with a variant of its own
// (any other preset draws the normal one).
enum eUIBlendPreset : int {
    kUIBlendNormal = 0,
    kUIBlendMultiply = 2,
    kUIBlendAdd = 5,
    kUIBlendSubtract = 6,
    kUIBlendHardLight = 15,
    kUIBlendTextureAlpha = 20,
};
const char* UIShaderDefineLine(std::uint32_t type);

// Builds the UI effect's variants, picks one per draw from the blend preset
// and feeds it matrices and textures; the blend-mode variants read what lies
// under the box from the screen texture.
class cUIBoxWithShaderManager : public cRoot {
public:
    struct Variant {
        cShader* shader = nullptr;
        int technique = 0;
        int wvp = 0, world = 0, decal = 0, screen = 0, screenSize = 0;
        std::uint32_t type = 0;
        // Compiled, or failed to, on its first use.
        bool tried = false;
    };

    ~cUIBoxWithShaderManager() override;

    bool Load(cRenderer* renderer);
    bool Release();
    bool IsLoaded() const { return m_loaded; }
    void SetScreenTexture(cTexture* texture, bool copy);
    cTexture* GetScreenTexture() const { return m_screenTexture; }
    bool IsCopyMode() const { return m_copyMode; }
    bool SelectVariant(int preset, std::uint32_t drawColor);
    const Variant* CurrentVariant() const { return m_current < m_variants.size() ? &m_variants[m_current] : nullptr; }
    void SetBoundTexture(cTexture* texture) { m_boundTexture = texture; }
    cTexture* GetBoundTexture() const { return m_boundTexture; }

    // Steps of one shaded draw.
    bool SetWorldParam(const cMatrix4& world);
    bool BindScreenTextures(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height);
    bool SetScreenSizeParam(std::uint32_t width, std::uint32_t height);
    bool BeginPass();
    bool UnbindTextures();
    bool EndPass();

private:
    bool CreateVariant(std::uint32_t type);
    // The copy of the screen blend styles read, at the screen's size.
    bool MakeCopyTexture();
    cTexture* ScreenSource() const { return m_copyMode && m_copyTexture != nullptr ? m_copyTexture : m_screenTexture; }

    cRenderer* m_renderer = nullptr;
    std::vector<Variant> m_variants;
    std::size_t m_current = 0;
    cTexture* m_boundTexture = nullptr;
    cTexture* m_screenTexture = nullptr;
    cTexture* m_copyTexture = nullptr;
    std::uint32_t m_savedStage = 0;
    bool m_copyMode = false;
    bool m_loaded = false;
};

cUIBoxWithShaderManager* GetUIShaderManager();

// The box every control derives from: drawn through the UI effect.
class cUIBoxWithShader : public cUIBoxWithFP {
public:
    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool Draw() override;
    bool BindTexture(cTexture* texture) override;
    bool UnbindTexture(cTexture* texture) override;
};

} // namespace Lumra
