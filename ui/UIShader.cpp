/*
 * Draws boxes through shader variants, one for each blend style, built from the same effect files
 * with a different define line in front. One shared manager holds the variants, the texture to
 * draw and the screen texture that some styles blend with. A draw runs in a fixed order:
 * BindTexture records the texture, SelectVariant picks the variant, parameters and textures are
 * set, and the quad is drawn between BeginPass and EndPass. UnbindTextures then forgets the
 * recorded texture, so the next textured draw needs its own BindTexture.
 */
#include "ui/UIShader.h"

#include "ui/FlatDrawState.h"

#include "framework/FileUtil.h"
#include "framework/LoadFailure.h"
#include "framework/SingleTone.h"
#include "graphics/DrawWatcher.h"
#include "graphics/Matrix4.h"
#include "graphics/Renderer.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/Vector3.h"

#include <cmath>
#include <memory>
#include <string>

namespace Lumra {

namespace {

// Indexed by shader type, so the order must match the kUIShader constants. Each entry ends in a
// line break because it is joined directly to the front of a source text.
constexpr const char* kDefineLines[kUIShaderTypeCount] = {
    "#define LU_UI_SHADER_NORMAL_TYPE 0\r\n",
    "#define LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ONLY 1\r\n",
    "#define LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ALPHA 2\r\n",
    "#define LU_UI_SHADER_MULTIPLY_TYPE 3\r\n",
    "#define LU_UI_SHADER_HARD_LIGHT_TYPE 4\r\n",
    "#define LU_UI_SHADER_ADD_TYPE 5\r\n",
    "#define LU_UI_SHADER_SUBSTRACT_TYPE 6\r\n",
};

constexpr const char* kEffectPath = "ResourceFiles/Common/system.sd";
constexpr const char* kVertexPath = "ResourceFiles/Common/LU_UIBoxShader.vert";
constexpr const char* kFragmentPath = "ResourceFiles/Common/LU_UIBoxShader.frag";

// Tells a watching test where an upright box landed: its bounds moved by a
// world that only moves it.
void WatchDrawn(const cUIBoxWithFP& box, const cMatrix4& world, const cTexture* texture)
{
    const bool moveOnly = world.m[0][0] == 1.0f && world.m[1][1] == 1.0f && world.m[0][1] == 0.0f &&
                          world.m[1][0] == 0.0f && std::fabs(box.GetRotation()) <= 1e-5f;
    if (!moveOnly) {
        return;
    }
    // World y points up and pixel y down, hence the sign below: a world moved by 12 and -5 shifts
    // the bounds 12 right and 5 down.
    const std::int32_t dx = std::int32_t(std::lround(world.m[3][0]));
    const std::int32_t dy = -std::int32_t(std::lround(world.m[3][1]));
    const UIBounds b = box.GetBounds();
    DrawWatcher()->BoxDrawn(*box.GetRenderer(), box, b.left + dx, b.top + dy, b.right + dx, b.bottom + dy, texture);
}

// A file that cannot be read gives an empty text; building then fails.
std::string ReadWhole(const char* path)
{
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    if (!LoadFileToMemory(std::string(path), buffer, &length, kMaxTextFileBytes) || buffer == nullptr) {
        return {};
    }
    return std::string(buffer.get(), length);
}

// Relies on the order of the type constants: the styles that read the screen start at multiply, so
// a new one that reads it must be numbered from there on.
bool UsesScreen(std::uint32_t type)
{
    return type >= kUIShaderMultiply;
}

} // namespace

const char* UIShaderDefineLine(std::uint32_t type)
{
    return type < kUIShaderTypeCount ? kDefineLines[type] : "";
}

cUIBoxWithShaderManager* GetUIShaderManager()
{
    return cSingleTone<cUIBoxWithShaderManager>::GetInstance();
}

cUIBoxWithShaderManager::~cUIBoxWithShaderManager()
{
    Release();
}

// Starts from an empty state. If the plain variant fails to compile, m_loaded stays false, and the
// next box created tries again with the tried marks cleared.
bool cUIBoxWithShaderManager::Load(cRenderer* renderer)
{
    Release();
    m_renderer = renderer;
    if (renderer == nullptr) {
        return false;
    }
    m_variants.resize(kUIShaderTypeCount);
    for (std::uint32_t type = 0; type < kUIShaderTypeCount; ++type) {
        m_variants[type].type = type;
    }
    // The plain variant at once, so that missing effect files fail the first
    // box; the blend styles when first drawn (most screens use none, and each
    // compiled program keeps the driver's copies, about 1 MB).
    if (!CreateVariant(kUIShaderNormal)) {
        return false;
    }
    m_loaded = true;
    return true;
}

// Makes one attempt per variant after each Load. True does not promise a shader: it also answers a
// type out of range, a variant already tried and a shader the renderer did not create, so callers
// must check the pointer.
bool cUIBoxWithShaderManager::CreateVariant(std::uint32_t type)
{
    if (type >= m_variants.size() || m_variants[type].tried) {
        return true;
    }
    // Marked before the attempt, so a variant that fails is not read, compiled and reported again
    // at every draw.
    m_variants[type].tried = true;
    const int kinds[3] = {1, 1, 1};
    cShader* shader = nullptr;
    if (!m_renderer->CreateShader(kinds, &shader) || shader == nullptr) {
        return true;
    }
    const std::string define = kDefineLines[type];
    const std::string effect = ReadWhole(kEffectPath);
    ShaderDesc desc;
    desc.stages[0].effect = define + effect;
    desc.stages[0].kind = kShaderStageEffect;
    const std::string vertex = define + ReadWhole(kVertexPath);
    const std::string fragment = define + ReadWhole(kFragmentPath);
    for (int stage = 1; stage < 3; ++stage) {
        desc.stages[stage].vertex = vertex;
        desc.stages[stage].fragment = fragment;
        desc.stages[stage].kind = kShaderStageEffect;
    }
    if (!shader->Create(desc)) {
        // The compiler's own text is the renderer's to show; the player learns the file.
        ReportLoadFailure(u"cUIBoxWithShaderManager", std::string_view(kEffectPath),
                          effect.empty() ? u"the file is missing, empty or cannot be read"
                                         : u"damaged: the UI effect does not compile");
        delete shader;
        return false;
    }
    Variant& variant = m_variants[type];
    variant.shader = shader;
    variant.technique = shader->GetTechniqueByName("UberShader");
    variant.wvp = shader->GetParameterByName("mWVP");
    variant.decal = shader->GetParameterByName("DecaleTex");
    // SetWorldParam, BindScreenTextures and SetScreenSizeParam use these three only when
    // UsesScreen holds, so the plain variant can do without them.
    if (type != kUIShaderNormal) {
        variant.world = shader->GetParameterByName("mWorld");
        variant.screen = shader->GetParameterByName("ScreenTex");
        variant.screenSize = shader->GetParameterByName("vScreenSize");
    }
    variant.type = type;
    return true;
}

bool cUIBoxWithShaderManager::Release()
{
    for (Variant& variant : m_variants) {
        delete variant.shader;
    }
    m_variants.clear();
    m_current = 0;
    delete m_copyTexture;
    m_copyTexture = nullptr;
    // The textures and renderer named here belong to whoever set them and may
    // be gone after a release; a later draw or restore must not reach them.
    m_screenTexture = nullptr;
    m_copyMode = false;
    m_boundTexture = nullptr;
    m_renderer = nullptr;
    m_loaded = false;
    return true;
}

// Borrows the texture but owns the copy. When the screen goes from 1024x768 to 800x600, the old
// copy is deleted here and MakeCopyTexture makes the new one at the first draw that needs it.
void cUIBoxWithShaderManager::SetScreenTexture(cTexture* texture, bool copy)
{
    m_screenTexture = texture;
    if (!copy || texture == nullptr) {
        delete m_copyTexture;
        m_copyTexture = nullptr;
        m_copyMode = copy;
        return;
    }
    m_copyMode = true;
    std::uint32_t width = 0, height = 0, copyWidth = 0, copyHeight = 0;
    texture->GetSize(&width, &height);
    if (m_copyTexture != nullptr) {
        m_copyTexture->GetSize(&copyWidth, &copyHeight);
    }
    if (copyWidth != width || copyHeight != height) {
        // Made when a box first reads the screen: a screen-sized texture is
        // dear to make, and many screens never blend with what lies under.
        delete m_copyTexture;
        m_copyTexture = nullptr;
    }
}

bool cUIBoxWithShaderManager::MakeCopyTexture()
{
    if (m_copyTexture != nullptr) {
        return true;
    }
    std::uint32_t width = 0, height = 0;
    if (m_renderer == nullptr || m_screenTexture == nullptr || !m_screenTexture->GetSize(&width, &height) ||
        !m_renderer->CreateTexture(&m_copyTexture) || m_copyTexture == nullptr) {
        return false;
    }
    m_copyTexture->Create(width, height, kTextureManaged);
    return true;
}

// Must run after the texture is recorded: the normal preset takes the texture-only variant when a
// texture is set and the vertices are opaque white, 0xFFFFFFFF, while 0x80FFFFFF takes the plain
// one. An unknown preset also falls back to plain.
bool cUIBoxWithShaderManager::SelectVariant(int preset, std::uint32_t drawColor)
{
    std::uint32_t type = kUIShaderNormal;
    switch (preset) {
    case kUIBlendNormal:
        type = drawColor == 0xFFFFFFFFu && m_boundTexture != nullptr ? kUIShaderTextureOnly : kUIShaderNormal;
        break;
    case kUIBlendMultiply:
        type = kUIShaderMultiply;
        break;
    case kUIBlendAdd:
        type = kUIShaderAdd;
        break;
    case kUIBlendSubtract:
        type = kUIShaderSubtract;
        break;
    case kUIBlendHardLight:
        type = kUIShaderHardLight;
        break;
    case kUIBlendTextureAlpha:
        type = kUIShaderTextureAlpha;
        break;
    default:
        break;
    }
    if (type >= m_variants.size()) {
        return false;
    }
    // The result is not needed: a failed build leaves a null shader, which Draw tests for.
    CreateVariant(type);
    m_current = type;
    return true;
}

bool cUIBoxWithShaderManager::SetWorldParam(const cMatrix4& world)
{
    const Variant* variant = CurrentVariant();
    if (variant == nullptr || variant->shader == nullptr) {
        return false;
    }
    return !UsesScreen(variant->type) || variant->shader->SetMatrix(variant->world, world);
}

// Must come before the quad is drawn, so that the copy holds what lies under the box and not the
// box itself.
bool cUIBoxWithShaderManager::BindScreenTextures(std::int32_t x, std::int32_t y, std::uint32_t width,
                                                 std::uint32_t height)
{
    const Variant* variant = CurrentVariant();
    if (variant == nullptr || variant->shader == nullptr) {
        return false;
    }
    cShader& shader = *variant->shader;
    if (UsesScreen(variant->type)) {
        if (m_copyMode && m_screenTexture != nullptr && MakeCopyTexture()) {
            // Takes one pixel more on the left and top: a box at 100, 50 of 200 by 40 passes 99,
            // 49, 201 and 41.
            m_copyTexture->CopyFromRenderTarget(x - 1, y - 1, int(width) + 1, int(height) + 1);
        }
        cTexture* screen = ScreenSource();
        if (screen != nullptr) {
            // The screen moves to stage 1 for the draw; its own stage is kept for UnbindTextures
            // to put back.
            m_savedStage = screen->GetStage();
            screen->SetStage(1);
        }
        if (!shader.SetTexture(variant->screen, screen)) {
            return false;
        }
    }
    return shader.SetTexture(variant->decal, m_boundTexture);
}

bool cUIBoxWithShaderManager::SetScreenSizeParam(std::uint32_t width, std::uint32_t height)
{
    const Variant* variant = CurrentVariant();
    if (variant == nullptr || variant->shader == nullptr) {
        return false;
    }
    if (!UsesScreen(variant->type)) {
        return true;
    }
    const float size[4] = {float(width), float(height), 0.0f, 0.0f};
    return variant->shader->SetVector(variant->screenSize, size);
}

bool cUIBoxWithShaderManager::BeginPass()
{
    const Variant* variant = CurrentVariant();
    return variant != nullptr && variant->shader != nullptr && variant->shader->Begin() &&
           variant->shader->BeginPass(0);
}

// Forgets the recorded texture as well, so the next box does not draw with this one's.
bool cUIBoxWithShaderManager::UnbindTextures()
{
    const Variant* variant = CurrentVariant();
    if (variant == nullptr || variant->shader == nullptr) {
        return false;
    }
    variant->shader->SetTexture(variant->decal, nullptr);
    variant->shader->SetTexture(variant->screen, nullptr);
    if (m_boundTexture != nullptr) {
        m_boundTexture->Unbind();
    }
    if (UsesScreen(variant->type)) {
        if (cTexture* screen = ScreenSource(); screen != nullptr) {
            screen->SetStage(m_savedStage);
            screen->Unbind();
        }
    }
    m_boundTexture = nullptr;
    return true;
}

bool cUIBoxWithShaderManager::EndPass()
{
    const Variant* variant = CurrentVariant();
    return variant != nullptr && variant->shader != nullptr && variant->shader->EndPass() && variant->shader->End();
}

bool cUIBoxWithShader::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cUIBoxWithFP::Create(renderer, width, height)) {
        return false;
    }
    cUIBoxWithShaderManager* manager = GetUIShaderManager();
    return manager->IsLoaded() || manager->Load(renderer);
}

// Only records the texture; it reaches the shader in BindScreenTextures during Draw. The manager
// has one slot for all boxes, so binding for another box before this one draws replaces it.
bool cUIBoxWithShader::BindTexture(cTexture* texture)
{
    GetUIShaderManager()->SetBoundTexture(texture);
    return true;
}

bool cUIBoxWithShader::UnbindTexture(cTexture* texture)
{
    GetUIShaderManager()->SetBoundTexture(nullptr);
    return texture == nullptr || texture->Unbind();
}

bool cUIBoxWithShader::Draw()
{
    // A box with nothing to show counts as drawn, since a false answer would make
    // cUIManager::Render give up the rest of the queue.
    if (!IsVisible() || IsOffScreen() || (DrawWatcher() != nullptr && !DrawWatcher()->Draws(*this))) {
        return true;
    }
    if (m_renderer == nullptr) {
        return false;
    }
    cRenderer& r = *m_renderer;
    cUIBoxWithShaderManager& manager = *GetUIShaderManager();
    int preset = 0;
    r.GetBlendPreset(&preset);
    if (!manager.SelectVariant(preset, GetDrawColor())) {
        return false;
    }
    const cUIBoxWithShaderManager::Variant* variant = manager.CurrentVariant();
    if (variant->shader == nullptr) {
        return false;
    }

    // No path returns between here and Restore, so the saved state is put back whether the draw
    // succeeds or not.
    cFlatDrawState saved(r, m_cullMode, m_alphaBlend);
    const ViewportDesc& viewport = saved.Viewport();

    bool ok = variant->shader->SetTechnique(variant->technique);
    if (ok) {
        cMatrix4 projection;
        // One world unit becomes one pixel, with the origin in the middle of the viewport: at
        // width 800 the factor is 0.0025, so x 400 lands on 1, the right edge. A zero size is
        // taken as 1 to avoid dividing by zero.
        projection.m[0][0] = 2.0f / float(viewport.width != 0 ? viewport.width : 1);
        projection.m[1][1] = 2.0f / float(viewport.height != 0 ? viewport.height : 1);
        projection.m[2][2] = 0.001f;
        projection.m[3][2] = -0.001f;
        r.SetProjectionMatrix(projection);
        r.LookAt(cVector3(0.0f, 0.0f, -50.0f), cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 1.0f, 0.0f));
        cMatrix4 view;
        r.GetViewMatrix(&view);
        cMatrix4 world;
        ComputeWorld(saved.SavedWorld(), float(viewport.width), float(viewport.height), true, world);
        // Vectors are rows (a move sits in row 3), so the world applies first and the projection
        // last. The chain stops at the first failure, and the quad is drawn only once the pass has
        // begun.
        ok = variant->shader->SetMatrix(variant->wvp, world * view * projection) && manager.SetWorldParam(world) &&
             manager.BindScreenTextures(GetX(), GetY(), GetWidth(), GetHeight()) &&
             manager.SetScreenSizeParam(viewport.width, viewport.height) && manager.BeginPass();
        if (ok) {
            // The world in force too, for anything that reads the device state.
            r.SetWorldMatrix(world);
            ok = DrawQuadBuffers();
            // Told before UnbindTextures, which forgets the texture reported here.
            if (ok && DrawWatcher() != nullptr) {
                WatchDrawn(*this, saved.SavedWorld(), manager.GetBoundTexture());
            }
            // Runs after a failed quad draw too, because the pass has begun and must be closed.
            manager.UnbindTextures();
            manager.EndPass();
        }
    }

    saved.Restore();
    return ok;
}

} // namespace Lumra
