#pragma once

#include "graphics/Matrix4.h"
#include "graphics/Shader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

class cGLFingerprint;

class cGLRenderer;
class cTexture;

// An effect as one GLSL program. The effect text holds both stages: it is
// compiled once with WYRM_VERTEX_STAGE and once with WYRM_FRAGMENT_STAGE
// defined, after its "#version" line, which is moved back to the top when
// define lines were put in front of it. Its vertex stage writes the
// position as the game's projection gives it (depth 0..1, row 0 on top); the
// renderer turns that into GL's clip space. Techniques are named by
// "#pragma technique <name>" lines; each has one pass. Matrices are used with
// row vectors (vector * matrix) as everywhere in the game.
class cGLShader : public cShader {
public:
    explicit cGLShader(cGLRenderer* renderer);
    ~cGLShader() override;
    cGLShader(const cGLShader&) = delete;
    cGLShader& operator=(const cGLShader&) = delete;

    bool Create(const ShaderDesc& desc) override;
    bool Release() override;
    bool Begin() override;
    bool End() override;
    bool BeginPass(std::uint32_t pass) override;
    bool EndPass() override;
    bool OnLostDevice() override { return true; }
    bool OnResetDevice() override { return true; }
    int GetTechniqueByName(const char* name) override;
    int GetCurrentTechnique() override;
    int GetParameterByName(const char* name) override;

    bool SetBool(int h, bool value) override;
    bool SetBoolArray(int h, const bool* values, std::uint32_t count) override;
    bool SetFloat(int h, float value) override { return StoreFloats(h, &value, 1); }
    bool SetFloatArray(int h, const float* values, std::uint32_t count) override
    {
        return values != nullptr && StoreFloats(h, values, count);
    }
    bool SetInt(int h, int value) override { return StoreInts(h, &value, 1); }
    bool SetIntArray(int h, const int* values, std::uint32_t count) override
    {
        return values != nullptr && StoreInts(h, values, count);
    }
    bool SetUInt(int h, std::uint32_t value) override { return SetValue(h, &value, 4); }
    bool SetUIntArray(int h, const std::uint32_t* values, std::uint32_t count) override
    {
        return SetValue(h, values, count * 4);
    }
    bool SetMatrix(int h, const cMatrix4& value) override;
    bool SetMatrixArray(int h, const cMatrix4* values, std::uint32_t count) override;
    bool SetMatrixPointerArray(int h, const cMatrix4* const* values, std::uint32_t count) override;
    bool SetMatrixTranspose(int h, const cMatrix4& value) override;
    bool SetMatrixTransposeArray(int h, const cMatrix4* values, std::uint32_t count) override;
    bool SetMatrixTransposePointerArray(int h, const cMatrix4* const* values, std::uint32_t count) override;
    bool SetString(int h, const char* value) override;
    bool SetTechnique(int h) override;
    bool SetTexture(int h, cTexture* texture) override;
    bool SetValue(int h, const void* data, std::uint32_t bytes) override;
    bool SetVector(int h, const float value[4]) override { return value != nullptr && StoreFloats(h, value, 4); }
    bool SetVectorArray(int h, const float* values, std::uint32_t count) override
    {
        return values != nullptr && StoreFloats(h, values, std::size_t(count) * 4);
    }

    bool GetBool(int h, bool* out) override;
    bool GetBoolArray(int h, bool* out, std::uint32_t count) override;
    bool GetFloat(int h, float* out) override { return LoadFloats(h, out, 1); }
    bool GetFloatArray(int h, float* out, std::uint32_t count) override { return LoadFloats(h, out, count); }
    bool GetInt(int h, int* out) override { return LoadInts(h, out, 1); }
    bool GetIntArray(int h, int* out, std::uint32_t count) override { return LoadInts(h, out, count); }
    bool GetUInt(int h, std::uint32_t* out) override { return GetValue(h, out, 4); }
    bool GetUIntArray(int h, std::uint32_t* out, std::uint32_t count) override { return GetValue(h, out, count * 4); }
    bool GetMatrix(int h, cMatrix4* out) override;
    bool GetMatrixArray(int h, cMatrix4* out, std::uint32_t count) override;
    bool GetMatrixPointerArray(int h, cMatrix4** out, std::uint32_t count) override;
    bool GetMatrixTranspose(int h, cMatrix4* out) override;
    bool GetMatrixTransposeArray(int h, cMatrix4* out, std::uint32_t count) override;
    bool GetMatrixTransposePointerArray(int h, cMatrix4** out, std::uint32_t count) override;
    bool GetString(int h, const char** out) override;
    bool GetTechnique(int index, int* handle) override;
    bool GetTexture(int h, cTexture** out) override;
    bool GetValue(int h, void* out, std::uint32_t bytes) override;
    bool GetVector(int h, float out[4]) override { return LoadFloats(h, out, 4); }
    bool GetVectorArray(int h, float* out, std::uint32_t count) override
    {
        return LoadFloats(h, out, std::size_t(count) * 4);
    }

    // Called by the renderer right before each draw while this effect is on.
    void PrepareDraw();
    // Mixes the program and every value its draws read into a frame's hash
    // (textures count through the renderer's bound names).
    void MixInto(cGLFingerprint& print) const;
    // The world-view-projection matrix the UI effect takes, when it has one.
    bool WorldViewProjection(cMatrix4* out) const;
    std::uint32_t Program() const { return m_program; }
    int FlipLocation() const { return m_flipLocation; }

    // A uniform's value as a draw read it, to draw it again later.
    struct UniformValue {
        int location;
        std::uint32_t type;
        int size;
        std::vector<std::uint8_t> value;
    };
    void CaptureUniforms(std::vector<UniformValue>& out) const;
    static void UploadUniform(int location, std::uint32_t type, int size, const std::vector<std::uint8_t>& value);
    // Uploads every value again (after draws of other values were replayed).
    void ReloadUniforms();

private:
    struct Param {
        std::string name;
        int location = -1;
        std::uint32_t type = 0; // GL type; 0 when the program does not use it
        int size = 1;
        int unit = -1; // texture unit of a sampler
        std::vector<std::uint8_t> value;
        std::string text;
        cTexture* texture = nullptr;
    };
    struct Target {
        bool technique;
        int index;
    };

    int NewHandle(bool technique, int index);
    Param* Find(int handle);
    bool StoreFloats(int handle, const float* values, std::size_t count);
    bool StoreInts(int handle, const int* values, std::size_t count);
    bool LoadFloats(int handle, float* out, std::size_t count);
    bool LoadInts(int handle, int* out, std::size_t count);
    bool StoreMatrices(int handle, const cMatrix4* const* values, std::uint32_t count, bool transpose);
    bool LoadMatrices(int handle, cMatrix4* const* out, std::uint32_t count, bool transpose);
    void Upload(const Param& param);
    void BindTextureUnit(const Param& param);
    bool IsActive() const;
    // Into the log: whoever asked for the effect names its file to the player.
    static void Fail(const std::string& text);

    cGLRenderer* m_renderer;
    std::uint32_t m_program = 0;
    int m_flipLocation = -1;
    std::vector<std::string> m_techniques;
    int m_currentTechnique = 0;
    std::vector<Param> m_params;
    std::vector<Target> m_handles;
    cTexture* m_white = nullptr;
    bool m_begun = false;
};

// The effect text split into the two stage sources (exposed for tests).
void SplitEffectSource(const std::string& effect, std::string& vertex, std::string& fragment);

} // namespace Lumra
