#pragma once

namespace Lumra {

// Process-wide instance made on first use and destroyed at process exit, in the
// reverse order of first use (function-local statics die in reverse order of
// construction). Main thread only.
template <typename T> class cSingleTone : public T {
public:
    static T* GetInstance()
    {
        static cSingleTone<T> instance;
        return &instance;
    }

private:
    cSingleTone() = default;
};

} // namespace Lumra
