// LeakSanitizer names the module of each frame of a leak when it reports, at
// the process's end. Mesa unloads its driver when the last GL display ends (a
// test that makes and ends a context of its own does), and which driver that
// is depends on the machine; a driver allocation reported after that reaches
// frames of no module, and no suppression naming a driver library can match
// it. Linked into every test program that makes a GL context (and preloaded
// into the game executable a test runs): no module is unloaded before the
// end. Before a library is let go of, every
// module loaded so far is marked never to be unloaded, whichever code path
// loaded it; the library's own counts and teardown run as before.
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int GlDriverStaysLoadedName(dl_phdr_info* info, std::size_t, void* names)
{
    // The program itself and the kernel's vDSO have no file to open.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
    }
    return 0;
}

} // namespace

extern "C" int dlclose(void* handle)
{
    std::vector<std::string> names;
    dl_iterate_phdr(&GlDriverStaysLoadedName, &names);
    for (const std::string& name : names) {
        // Already loaded: only marked, never loaded anew.
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    using Close = int (*)(void*);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    return next != nullptr ? next(handle) : 0;
}
