/*
 * Declares the interface through which an effect is built, run pass by pass and fed its
 * parameters, along with the source descriptions it is made from and an owner for finished shader
 * objects. A ShaderDesc goes into Create, names are turned into int handles, and the typed setters
 * and getters then take those handles. Calls report success as a bool, so getters deliver their
 * values through out pointers. cUberShaderManager keeps the shaders given to it and deletes them
 * in Release, which its destructor also runs.
 */
#pragma once

#include "framework/Root.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

class cMatrix4;
class cRenderer;
class cTexture;

// Stage kind of an effect source.
constexpr int kShaderStageEffect = 1;

struct ShaderStageDesc {
    std::string vertex;
    std::string fragment;
    std::string spare;
    std::string effect; // the whole effect source (stage 0)
    // Compared with kShaderStageEffect (1); the default 0 does not mark an effect source.
    int kind = 0;
};

// What a shader object is built from; the effect reads stage 0's effect text.
struct ShaderDesc {
    ShaderStageDesc stages[3];
};

// The source files a ShaderDesc is read from: per stage vertex, fragment,
// spare and effect paths.
struct ShaderFileDesc {
    // The second index follows the order vertex, fragment, spare, effect, so stages[0][3] is the
    // effect path of stage 0.
    std::u16string stages[3][4];
};

// An effect: techniques and parameters are looked up by name once and then
// addressed by small handles (from 1; 0 means none).
class cShader : public cRoot {
public:
    virtual bool Create(const ShaderDesc& desc) = 0;
    virtual bool Release() = 0;
    virtual bool Begin() = 0;
    virtual bool End() = 0;
    virtual bool BeginPass(std::uint32_t pass) = 0;
    virtual bool EndPass() = 0;
    virtual bool OnLostDevice() = 0;
    virtual bool OnResetDevice() = 0;
    virtual int GetTechniqueByName(const char* name) = 0;
    virtual int GetCurrentTechnique() = 0;
    virtual int GetParameterByName(const char* name) = 0;

    virtual bool SetBool(int handle, bool value) = 0;
    // In the array calls a bare pointer carries no length, so the caller must supply at least
    // count elements.
    virtual bool SetBoolArray(int handle, const bool* values, std::uint32_t count) = 0;
    virtual bool SetFloat(int handle, float value) = 0;
    virtual bool SetFloatArray(int handle, const float* values, std::uint32_t count) = 0;
    virtual bool SetInt(int handle, int value) = 0;
    virtual bool SetIntArray(int handle, const int* values, std::uint32_t count) = 0;
    virtual bool SetUInt(int handle, std::uint32_t value) = 0;
    virtual bool SetUIntArray(int handle, const std::uint32_t* values, std::uint32_t count) = 0;
    virtual bool SetMatrix(int handle, const cMatrix4& value) = 0;
    virtual bool SetMatrixArray(int handle, const cMatrix4* values, std::uint32_t count) = 0;
    // Takes count pointers to matrices, so matrices scattered in memory need not be copied side by
    // side first.
    virtual bool SetMatrixPointerArray(int handle, const cMatrix4* const* values, std::uint32_t count) = 0;
    virtual bool SetMatrixTranspose(int handle, const cMatrix4& value) = 0;
    virtual bool SetMatrixTransposeArray(int handle, const cMatrix4* values, std::uint32_t count) = 0;
    virtual bool SetMatrixTransposePointerArray(int handle, const cMatrix4* const* values, std::uint32_t count) = 0;
    virtual bool SetString(int handle, const char* value) = 0;
    virtual bool SetTechnique(int handle) = 0;
    virtual bool SetTexture(int handle, cTexture* texture) = 0;
    // The size is in bytes, not elements, because the data has no type here.
    virtual bool SetValue(int handle, const void* data, std::uint32_t bytes) = 0;
    // A float[4] parameter is only a pointer to the compiler, so a shorter array would compile;
    // the caller must pass four floats.
    virtual bool SetVector(int handle, const float value[4]) = 0;
    virtual bool SetVectorArray(int handle, const float* values, std::uint32_t count) = 0;

    virtual bool GetBool(int handle, bool* out) = 0;
    virtual bool GetBoolArray(int handle, bool* out, std::uint32_t count) = 0;
    virtual bool GetFloat(int handle, float* out) = 0;
    virtual bool GetFloatArray(int handle, float* out, std::uint32_t count) = 0;
    virtual bool GetInt(int handle, int* out) = 0;
    virtual bool GetIntArray(int handle, int* out, std::uint32_t count) = 0;
    virtual bool GetUInt(int handle, std::uint32_t* out) = 0;
    virtual bool GetUIntArray(int handle, std::uint32_t* out, std::uint32_t count) = 0;
    virtual bool GetMatrix(int handle, cMatrix4* out) = 0;
    virtual bool GetMatrixArray(int handle, cMatrix4* out, std::uint32_t count) = 0;
    virtual bool GetMatrixPointerArray(int handle, cMatrix4** out, std::uint32_t count) = 0;
    virtual bool GetMatrixTranspose(int handle, cMatrix4* out) = 0;
    virtual bool GetMatrixTransposeArray(int handle, cMatrix4* out, std::uint32_t count) = 0;
    virtual bool GetMatrixTransposePointerArray(int handle, cMatrix4** out, std::uint32_t count) = 0;
    virtual bool GetString(int handle, const char** out) = 0;
    // Takes a position rather than a handle, unlike the other getters, and writes the handle out.
    virtual bool GetTechnique(int index, int* handle) = 0;
    virtual bool GetTexture(int handle, cTexture** out) = 0;
    virtual bool GetValue(int handle, void* out, std::uint32_t bytes) = 0;
    virtual bool GetVector(int handle, float out[4]) = 0;
    virtual bool GetVectorArray(int handle, float* out, std::uint32_t count) = 0;
};

// Owns shader objects made outside the UI for the life of the process.
class cUberShaderManager : public cRoot {
public:
    ~cUberShaderManager() override { Release(); }
    void SetRenderer(cRenderer* renderer) { m_renderer = renderer; }
    cRenderer* GetRenderer() const { return m_renderer; }
    // Takes ownership. Nothing checks for duplicates, so a shader must be added once only, or
    // Release would delete it twice.
    void Add(std::uint32_t value, cShader* shader) { m_entries.push_back({value, shader}); }
    bool Release()
    {
        for (Entry& entry : m_entries) {
            // Deleting through the base pointer works because cRoot has a virtual destructor; a
            // null entry is harmless.
            delete entry.shader;
        }
        // Emptying the list lets Release run again, as it does from the destructor, without
        // touching deleted shaders.
        m_entries.clear();
        return true;
    }

private:
    struct Entry {
        std::uint32_t value;
        cShader* shader;
    };
    // Borrowed: neither Release nor the destructor deletes it.
    cRenderer* m_renderer = nullptr;
    std::vector<Entry> m_entries;
};

} // namespace Lumra
