#pragma once

namespace Lumra {

// A dialog that runs inside a screen: the screen opens it, updates it each
// frame until it says it is closed, then closes it (hidden and idle again).
// It draws only while open.
class cEmbeddedDialog {
public:
    virtual ~cEmbeddedDialog() = default;

    // False: it could not open and stays closed.
    virtual bool Open() = 0;
    virtual bool Update() = 0;
    virtual bool Closed() const = 0;
    virtual void Close() = 0;
    virtual bool Render() = 0;
    virtual bool Release() = 0;
};

} // namespace Lumra
