#pragma once

namespace Lumra {

class cMatrix4;
class cVector3;

// What the scene graph asks of the renderer: the world transform to push and
// pop, and the camera's view. The renderer interface derives from it.
class cSceneRenderer {
public:
    virtual void SetWorldMatrix(const cMatrix4& matrix) = 0;
    // False for a null out.
    virtual bool GetWorldMatrix(cMatrix4* out) = 0;
    // Left-handed view from eye towards at.
    virtual bool LookAt(const cVector3& eye, const cVector3& at, const cVector3& up) = 0;

protected:
    ~cSceneRenderer() = default;
};

} // namespace Lumra
