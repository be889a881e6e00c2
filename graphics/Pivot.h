#pragma once

#include "framework/Root.h"
#include "graphics/Matrix4.h"

namespace Lumra {

// A placed and turned frame: its local transform is rotation x translation.
class cPivot : public cRoot {
public:
    // Moves the frame; the target follows along the forward axis.
    void SetPosition(float x, float y, float z);
    // Takes axes and position from the first three elements of each row.
    void SetFromMatrix(const cMatrix4& matrix);
    cMatrix4 GetLocal() const { return rotation * translation; }

    cVector3 position;
    cVector3 target;
    cVector3 up{0, 1, 0};
    cVector3 forward{0, 0, 1};
    cVector3 right{1, 0, 0};
    cMatrix4 rotation;
    cMatrix4 translation;
};

} // namespace Lumra
