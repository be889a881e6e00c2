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

    // True once the instance is gone (at the process's end): an object
    // destroyed after it, still held by another singleton, must not reach it.
    static bool Gone() { return s_gone; }

    ~cSingleTone() { s_gone = true; }

private:
    cSingleTone() = default;

    static inline bool s_gone = false;
};

} // namespace Lumra
