#pragma once

namespace Lumra {

// Common base: objects are owned by plain pointers and deleted through it.
class cRoot {
public:
    virtual ~cRoot() = default;
};

} // namespace Lumra
