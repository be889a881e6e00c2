/*
 * An effect without drawing that still checks its handles. Name lookups take new numbers from one
 * counter, and setters and getters then test whether a number has been given out. Techniques and
 * parameters share that counter, so a handle does not tell which kind it is. Release starts the
 * count over.
 */
#pragma once

#include "graphics/Shader.h"

#include <map>

namespace Lumra {

// An effect that accepts every source, technique and parameter and draws
// nothing: handles work as on a real effect, values are not kept (getters
// leave their outputs alone), textures given to SetTexture are remembered.
class cNullShader : public cShader {
public:
    bool Create(const ShaderDesc&) override { return true; }
    // Only the state is reset; the object itself stays usable, and new lookups begin at handle 1
    // again.
    bool Release() override;
    bool Begin() override { return true; }
    bool End() override { return true; }
    bool BeginPass(std::uint32_t) override { return true; }
    bool EndPass() override { return true; }
    bool OnLostDevice() override { return true; }
    bool OnResetDevice() override { return true; }
    // The name is tested for null but not stored, so asking twice for one name gives two handles,
    // say 1 and then 2. Null gives 0, which Valid refuses.
    int GetTechniqueByName(const char* name) override { return name != nullptr ? NewHandle() : 0; }
    int GetCurrentTechnique() override;
    // Look a parameter up once and keep the handle: a texture set under one handle is not found
    // under another, even for the same name.
    int GetParameterByName(const char* name) override { return name != nullptr ? NewHandle() : 0; }

    // As in the other one-line setters, only the handle decides the result; a null array or a
    // count of zero passes as well.
    bool SetBool(int h, bool) override { return Valid(h); }
    bool SetBoolArray(int h, const bool*, std::uint32_t) override { return Valid(h); }
    bool SetFloat(int h, float) override { return Valid(h); }
    bool SetFloatArray(int h, const float*, std::uint32_t) override { return Valid(h); }
    bool SetInt(int h, int) override { return Valid(h); }
    bool SetIntArray(int h, const int*, std::uint32_t) override { return Valid(h); }
    bool SetUInt(int h, std::uint32_t) override { return Valid(h); }
    bool SetUIntArray(int h, const std::uint32_t*, std::uint32_t) override { return Valid(h); }
    bool SetMatrix(int h, const cMatrix4&) override { return Valid(h); }
    bool SetMatrixArray(int h, const cMatrix4*, std::uint32_t) override { return Valid(h); }
    bool SetMatrixPointerArray(int h, const cMatrix4* const*, std::uint32_t) override { return Valid(h); }
    bool SetMatrixTranspose(int h, const cMatrix4&) override { return Valid(h); }
    bool SetMatrixTransposeArray(int h, const cMatrix4*, std::uint32_t) override { return Valid(h); }
    bool SetMatrixTransposePointerArray(int h, const cMatrix4* const*, std::uint32_t) override { return Valid(h); }
    bool SetString(int h, const char*) override { return Valid(h); }
    bool SetTechnique(int h) override;
    bool SetTexture(int h, cTexture* texture) override;
    bool SetValue(int h, const void*, std::uint32_t) override { return Valid(h); }
    bool SetVector(int h, const float[4]) override { return Valid(h); }
    bool SetVectorArray(int h, const float*, std::uint32_t) override { return Valid(h); }

    // True says the handle exists, not that a value was delivered, so callers need a default in
    // the variable they pass.
    bool GetBool(int h, bool*) override { return Valid(h); }
    bool GetBoolArray(int h, bool*, std::uint32_t) override { return Valid(h); }
    bool GetFloat(int h, float*) override { return Valid(h); }
    bool GetFloatArray(int h, float*, std::uint32_t) override { return Valid(h); }
    bool GetInt(int h, int*) override { return Valid(h); }
    bool GetIntArray(int h, int*, std::uint32_t) override { return Valid(h); }
    bool GetUInt(int h, std::uint32_t*) override { return Valid(h); }
    bool GetUIntArray(int h, std::uint32_t*, std::uint32_t) override { return Valid(h); }
    bool GetMatrix(int h, cMatrix4*) override { return Valid(h); }
    bool GetMatrixArray(int h, cMatrix4*, std::uint32_t) override { return Valid(h); }
    bool GetMatrixPointerArray(int h, cMatrix4**, std::uint32_t) override { return Valid(h); }
    bool GetMatrixTranspose(int h, cMatrix4*) override { return Valid(h); }
    bool GetMatrixTransposeArray(int h, cMatrix4*, std::uint32_t) override { return Valid(h); }
    bool GetMatrixTransposePointerArray(int h, cMatrix4**, std::uint32_t) override { return Valid(h); }
    bool GetString(int h, const char**) override { return Valid(h); }
    // Index 0 is the sole technique and means the current one: after SetTechnique(3) succeeds,
    // index 0 gives 3.
    bool GetTechnique(int index, int* handle) override;
    bool GetTexture(int h, cTexture** out) override;
    bool GetValue(int h, void*, std::uint32_t) override { return Valid(h); }
    bool GetVector(int h, float[4]) override { return Valid(h); }
    bool GetVectorArray(int h, float*, std::uint32_t) override { return Valid(h); }

private:
    // Counting before returning makes 1 the first handle and leaves 0 free to mean none.
    int NewHandle() { return ++m_handles; }
    // Handles are given out without gaps, so a range test is enough: with m_handles at 2, 1 and 2
    // pass while 0 and 3 fail.
    bool Valid(int handle) const { return handle > 0 && handle <= m_handles; }

    // Both the number of handles given out and the latest one.
    int m_handles = 0;
    // 0 until a technique is set or first asked for.
    int m_currentTechnique = 0;
    // Plain pointers, not owned; nothing here deletes a texture.
    std::map<int, cTexture*> m_textures;
};

} // namespace Lumra
