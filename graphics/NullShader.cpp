/*
 * Keeps the little state an inert effect has: a handle counter, the current technique and textures
 * by handle.
 */
#include "graphics/NullShader.h"

namespace Lumra {

bool cNullShader::Release()
{
    // Earlier handles now fail Valid, until NewHandle counts up to the same numbers again.
    m_handles = 0;
    m_currentTechnique = 0;
    m_textures.clear();
    return true;
}

int cNullShader::GetCurrentTechnique()
{
    // Made on first request, so asking again gives the same handle.
    if (m_currentTechnique == 0) {
        m_currentTechnique = NewHandle();
    }
    return m_currentTechnique;
}

bool cNullShader::SetTechnique(int handle)
{
    if (!Valid(handle)) {
        return false;
    }
    m_currentTechnique = handle;
    return true;
}

bool cNullShader::GetTechnique(int index, int* handle)
{
    if (index != 0 || handle == nullptr) {
        return false;
    }
    *handle = GetCurrentTechnique();
    return true;
}

bool cNullShader::SetTexture(int handle, cTexture* texture)
{
    if (!Valid(handle)) {
        return false;
    }
    m_textures[handle] = texture;
    return true;
}

bool cNullShader::GetTexture(int handle, cTexture** out)
{
    if (!Valid(handle) || out == nullptr) {
        return false;
    }
    // A valid handle without a texture is no failure: it yields null.
    auto it = m_textures.find(handle);
    *out = it == m_textures.end() ? nullptr : it->second;
    return true;
}

} // namespace Lumra
