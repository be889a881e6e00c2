/*
 * Follows an effect from its text to its pixels: splitting one source into two stages, reporting
 * failures to the log, setting values through handles, and drawing. A test gets a shader from
 * NewShader, wraps its text with Effect, and calls Create before any handle is looked up. Drawing
 * has to happen between Begin and BeginPass on one side and EndPass and End on the other. The UI
 * test works out each expected colour on the CPU with the Rgba helpers and compares it with what
 * the variant drew.
 */
#include "GlTestContext.h"

#include "framework/FileUtil.h"
#include "framework/Log.h"
#include "framework/LogFile.h"
#include "framework/Text.h"
#include "graphics/Matrix4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "graphics/gl/GlShader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace Lumra::GlTest {
namespace {

using GlShaderTest = GlRendererTest;

// Reads in binary so that line ends reach the shader splitter unchanged. A file that can't be
// opened gives an empty string and no error, so the caller has to check for that.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caller owns the result. A failed CreateShader marks the test as failed but does not stop it,
// so the pointer can then be null.
std::unique_ptr<cShader> NewShader(cRenderer& renderer)
{
    const int kinds[3] = {1, 1, 1};
    cShader* shader = nullptr;
    EXPECT_TRUE(renderer.CreateShader(kinds, &shader));
    return std::unique_ptr<cShader>(shader);
}

// Only stage 0 is filled in, because an effect carries its vertex and fragment code in one text.
ShaderDesc Effect(const std::string& text)
{
    ShaderDesc desc;
    desc.stages[0].effect = text;
    desc.stages[0].kind = kShaderStageEffect;
    return desc;
}

constexpr char kSmallEffect[] = R"(#version 330 core
#pragma technique Plain
uniform mat4 mWVP;
uniform vec4 vTint;
uniform sampler2D DecaleTex;
uniform float fUnused;
#ifdef WYRM_VERTEX_STAGE
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aTexCoord0;
out vec2 vTexCoord;
void main() { gl_Position = vec4(aPosition, 1.0) * mWVP; vTexCoord = aTexCoord0; }
#endif
#ifdef WYRM_FRAGMENT_STAGE
in vec2 vTexCoord;
out vec4 fragColor;
void main() { fragColor = texture(DecaleTex, vTexCoord) * vTint; }
#endif
)";

TEST(GlEffectSourceTest, VersionLineMovesBackToTheTop)
{
    std::string vertex;
    std::string fragment;
    // GLSL accepts nothing but blanks and comments before the version line, so a define put in
    // front of the source would break the compile. The split has to lift the version line above it
    // and keep the define below.
    SplitEffectSource("#define LU_UI_SHADER_ADD_TYPE 5\r\n#version 330 core\nvoid main() {}\n", vertex, fragment);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(vertex.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(fragment.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(fragment.find("#define LU_UI_SHADER_ADD_TYPE 5"), std::string::npos);
    EXPECT_NE(fragment.find("#define WYRM_FRAGMENT_STAGE"), std::string::npos);
    // Starting at 1 skips the version line at the top; a second one further down would be an error
    // in GLSL.
    EXPECT_EQ(fragment.find("#version", 1), std::string::npos);
    EXPECT_NE(vertex.find("#define WYRM_VERTEX_STAGE"), std::string::npos);
}

TEST_F(GlShaderTest, CreateReportsEmptyAndBrokenSources)
{
    std::vector<std::string> failures;
    // The sink holds a reference to failures, which is therefore declared first so that it
    // outlives the sink.
    const cLogSinkScope logged([&failures](int level, const std::u16string& line) {
        if (level == kLogFail) {
            failures.push_back(ToUtf8(line));
        }
    });
    auto shader = NewShader(*m_renderer);
    EXPECT_FALSE(shader->Create(Effect("")));
    ShaderDesc wrongKind = Effect(kSmallEffect);
    // The text is present but the stage is not marked as an effect, so it counts as no text and
    // gives the same message as the empty source.
    wrongKind.stages[0].kind = 2;
    EXPECT_FALSE(shader->Create(wrongKind));
    EXPECT_FALSE(shader->Create(Effect("#version 330 core\nthis is not glsl\n")));
    // The compiler's words go to the log, one line each; the player's box is
    // the caller's, naming its file.
    EXPECT_TRUE(m_messages.ShownBoxes().empty());
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("cGLShader::Create, the effect has no text"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("cGLShader::Create, the effect has no text"), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find("cGLShader::Create, the effect does not compile: "), std::string::npos) << failures[2];
    // Something from the compiler has to follow the fixed words; a message that ended after the
    // colon would help nobody.
    EXPECT_GT(failures[2].size(), std::string("cGLShader::Create, the effect does not compile: ").size() + 4);
    EXPECT_EQ(failures[2].find('\n'), std::string::npos) << failures[2];

    // A first kind of 2 is refused where NewShader's 1 is accepted, and the output pointer stays
    // null.
    const int wrong[3] = {2, 1, 1};
    cShader* none = nullptr;
    EXPECT_FALSE(m_renderer->CreateShader(wrong, &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(GlShaderTest, HandlesAndValues)
{
    auto shader = NewShader(*m_renderer);
    ASSERT_TRUE(shader->Create(Effect(kSmallEffect)));
    const int a = shader->GetParameterByName("vTint");
    const int b = shader->GetParameterByName("vTint");
    EXPECT_NE(a, 0);
    // Each lookup gives a new handle, so handles can't be compared to tell whether two parameters
    // are the same. Both still reach one value: it is set through a and read through b below.
    EXPECT_NE(a, b);
    EXPECT_EQ(shader->GetParameterByName("vMissing"), 0);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(shader->SetVector(a, tint));
    float back[4] = {};
    ASSERT_TRUE(shader->GetVector(b, back));
    EXPECT_EQ(std::vector<float>(back, back + 4), std::vector<float>(tint, tint + 4));
    // 0 is the answer for a name that was not found, so the setters and getters must refuse it.
    EXPECT_FALSE(shader->SetFloat(0, 1.0f));
    EXPECT_FALSE(shader->GetFloat(0, back));

    const int unused = shader->GetParameterByName("fUnused"); // dropped by the compiler, still settable
    EXPECT_NE(unused, 0);
    EXPECT_TRUE(shader->SetFloat(unused, 2.0f));

    const int technique = shader->GetTechniqueByName("Plain");
    EXPECT_NE(technique, 0);
    EXPECT_EQ(shader->GetTechniqueByName("Other"), 0);
    const int current = shader->GetCurrentTechnique();
    // Unlike a lookup by name, asking for the current technique twice gives the same handle.
    EXPECT_EQ(shader->GetCurrentTechnique(), current);
    EXPECT_TRUE(shader->SetTechnique(technique));
    // Handles have a kind: a parameter's handle is not accepted as a technique.
    EXPECT_FALSE(shader->SetTechnique(a));

    const int texture = shader->GetParameterByName("DecaleTex");
    ASSERT_TRUE(shader->SetTexture(texture, nullptr));
    cTexture* bound = reinterpret_cast<cTexture*>(1);
    ASSERT_TRUE(shader->GetTexture(texture, &bound));
    EXPECT_EQ(bound, nullptr);

    // A translation is not symmetric, so it differs from its transpose and a missing transpose
    // would be noticed; an identity matrix would hide it.
    cMatrix4 m = MatrixTranslation(1.0f, 2.0f, 3.0f);
    const int wvp = shader->GetParameterByName("mWVP");
    ASSERT_TRUE(shader->SetMatrix(wvp, m));
    cMatrix4 out;
    ASSERT_TRUE(shader->GetMatrixTranspose(wvp, &out));
    EXPECT_EQ(out, MatrixTranspose(m));
}

// A null texture stands for the white one: the tint alone shows.
TEST_F(GlShaderTest, NullTextureDrawsAsWhite)
{
    auto shader = NewShader(*m_renderer);
    ASSERT_TRUE(shader->Create(Effect(kSmallEffect)));
    const float tint[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ASSERT_TRUE(shader->SetVector(shader->GetParameterByName("vTint"), tint));
    ASSERT_TRUE(shader->SetMatrix(shader->GetParameterByName("mWVP"), cMatrix4{}));
    ASSERT_TRUE(shader->SetTexture(shader->GetParameterByName("DecaleTex"), nullptr));
    m_renderer->SetClearColor(0, 0, 0, 255);
    m_renderer->BeginFrame();
    ASSERT_TRUE(shader->Begin());
    ASSERT_TRUE(shader->BeginPass(0));
    // The effect has one pass. Asking for another fails without disturbing pass 0, which the quad
    // is then drawn with.
    EXPECT_FALSE(shader->BeginPass(1));
    DrawQuad(Quad(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFFu), kBufferDevice);
    shader->EndPass();
    shader->End();
    EXPECT_EQ(ReadBackBuffer()[10], 0xFF00FF00u);
}

struct Rgba {
    float r, g, b, a;
};
// Splits alpha, red, green, blue bytes into parts from 0 to 1: 0x80FF8040 gives red 1, green
// 0.502, blue 0.251 and alpha 0.502.
Rgba Unpack(std::uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
            float(argb >> 24) / 255.0f};
}
// Reverses Unpack. It clamps before rounding to the nearest byte, so a result outside 0 to 1 can't
// spill into the next channel.
std::uint32_t Pack(Rgba c)
{
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
// Alpha is passed in separately because the blending variants mix only the colour and keep the
// alpha they had.
Rgba PerChannel(Rgba x, Rgba y, const std::function<float(float, float)>& f, float alpha)
{
    return {f(x.r, y.r), f(x.g, y.g), f(x.b, y.b), alpha};
}

// The seven UI variants, built as the UI builds them (define line, then the
// effect file of the game directory), each drawn over its own column of a
// target with blending off so the pixel is what the variant computed.
TEST_F(GlShaderTest, EachUiVariantCompilesAndDrawsItsColour)
{
    const std::string source = ReadText(WYRM_GAME_DIR "/ResourceFiles/Common/system.sd");
    ASSERT_FALSE(source.empty()) << "the content build makes ResourceFiles/Common/system.sd";
    const std::uint32_t vertexColor = 0xFF40C080u;
    const std::uint32_t decal = 0x80FF8040u;
    const std::uint32_t screen = 0xFF6060A0u;
    const Rgba c = Unpack(vertexColor);
    const Rgba t = Unpack(decal);
    const Rgba s = Unpack(screen);
    // Vertex colour times decal, the base for most variants: 0xFF40C080 times 0x80FF8040 comes to
    // 0x80406020. With the screen's 0xFF6060A0, adding then gives 0x80A0C0C0, and subtracting the
    // base from the screen gives 0x80200080, where green stops at 0.
    const Rgba box{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    struct Variant {
        const char* define;
        Rgba expected;
    };
    const Variant variants[7] = {
        {"#define LU_UI_SHADER_NORMAL_TYPE 0\r\n", box},
        {"#define LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ONLY 1\r\n", t},
        {"#define LU_UI_SHADER_NORMAL_TYPE_TEXTURE_ALPHA 2\r\n", {c.r, c.g, c.b, c.a * t.a}},
        {"#define LU_UI_SHADER_MULTIPLY_TYPE 3\r\n", PerChannel(box, s, std::multiplies<float>(), box.a)},
        {"#define LU_UI_SHADER_HARD_LIGHT_TYPE 4\r\n",
         PerChannel(
             box, s, [](float b, float u) { return b < 0.5f ? 2.0f * b * u : 1.0f - 2.0f * (1.0f - b) * (1.0f - u); },
             box.a)},
        {"#define LU_UI_SHADER_ADD_TYPE 5\r\n",
         PerChannel(
             box, s, [](float b, float u) { return std::min(b + u, 1.0f); }, box.a)},
        {"#define LU_UI_SHADER_SUBSTRACT_TYPE 6\r\n",
         PerChannel(
             box, s, [](float b, float u) { return std::max(u - b, 0.0f); }, box.a)},
    };

    auto decalTexture = SolidTexture(4, 4, decal);
    auto screenTexture = SolidTexture(4, 4, screen);
    Drawable drawn;
    // An ASSERT inside a helper leaves only the helper; this wrapper makes the test stop too,
    // before it uses a target that was not made.
    ASSERT_NO_FATAL_FAILURE(MakeDrawable(7 * 16, 16, drawn));
    ASSERT_TRUE(drawn.target->Bind());
    m_renderer->SetClearColor(0, 0, 0, 0);
    m_renderer->BeginFrame();
    m_renderer->SetAlphaBlend(false);

    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        auto shader = NewShader(*m_renderer);
        ASSERT_TRUE(shader->Create(Effect(variants[type].define + source)));
        const int technique = shader->GetTechniqueByName("UberShader");
        ASSERT_NE(technique, 0);
        ASSERT_TRUE(shader->SetTechnique(technique));
        ASSERT_TRUE(shader->SetMatrix(shader->GetParameterByName("mWVP"), cMatrix4{}));
        ASSERT_TRUE(shader->SetTexture(shader->GetParameterByName("DecaleTex"), decalTexture.get()));
        // Variant 0 is given no screen parameters. The other six get the screen texture, with a
        // size that matches its 4 by 4 texels.
        if (type > 0) {
            ASSERT_TRUE(shader->SetMatrix(shader->GetParameterByName("mWorld"), cMatrix4{}));
            ASSERT_TRUE(shader->SetTexture(shader->GetParameterByName("ScreenTex"), screenTexture.get()));
            const float size[4] = {4.0f, 4.0f, 0.0f, 0.0f};
            ASSERT_TRUE(shader->SetVector(shader->GetParameterByName("vScreenSize"), size));
        }
        ASSERT_TRUE(shader->Begin());
        ASSERT_TRUE(shader->BeginPass(0));
        // Clip space is 2 wide and shared by seven columns. Type 3 starts at -1 + 6/7, about
        // -0.143, which is pixel 48 of 112.
        const float left = -1.0f + 2.0f * float(type) / 7.0f;
        DrawQuad(Quad(left, 1.0f, left + 2.0f / 7.0f, -1.0f, vertexColor), kBufferDevice);
        shader->EndPass();
        shader->End();
    }
    // The drawable must stop being the current target before its texture is read.
    ASSERT_TRUE(m_renderer->RecreateBackBufferTarget());
    const auto pixels = ReadTexture(*drawn.texture);
    for (int type = 0; type < 7; ++type) {
        // Row 8 of a target 112 wide, in the middle of the column, away from edges shared with a
        // neighbour: type 3 reads 8 * 112 + 56 = 952.
        EXPECT_TRUE(NearArgb(pixels[8 * 7 * 16 + type * 16 + 8], Pack(variants[type].expected))) << "type " << type;
    }
    // For looking at: the seven columns, left to right.
    EXPECT_TRUE(drawn.texture->SaveToFile(u"ui_variants.png"));
}

} // namespace
} // namespace Lumra::GlTest
