#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WYRM_GL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WYRM_GL_LEAK_CHECKED 1
#endif
#ifdef WYRM_GL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Lumra {
namespace {

#ifdef WYRM_GL_LEAK_CHECKED
// On a thread of its own, ended before the check: no stale copy of the
// pointer is left on a stack or in a register the check reads.
[[gnu::noinline]] void GlDriverLeakReportLeakOfOurs()
{
    char* volatile lost = new char[37];
    lost[0] = 1;
    lost = nullptr;
}

// A leak of our own made while a GL context is current and the driver has
// drawn, then the context and SDL's video ended (Mesa lets go of its driver,
// whose leftovers its suppressions cover): the report names ours and nothing
// of the driver's.
void GlDriverLeakReportChild()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::_Exit(3);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::_Exit(3);
    }
    SDL_GL_MakeCurrent(window, context);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    std::thread(&GlDriverLeakReportLeakOfOurs).join();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    __lsan_do_leak_check();
    std::_Exit(0);
}
#endif

TEST(GlDriverLeakReport, NamesOurLeakMadeBesideALiveContextAndNothingOfTheDriver)
{
#ifndef WYRM_GL_LEAK_CHECKED
    GTEST_SKIP() << "no leak check in this build";
#else
    // The child starts afresh (the driver is loaded for the first time
    // there) with the suppressions the GL tests run under.
    const std::string options =
        std::string("suppressions=") + WYRM_SOURCE_DIR "/tools/lsan_mesa.supp" + ":intercept_tls_get_addr=0";
    setenv("LSAN_OPTIONS", options.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        GlDriverLeakReportChild(), [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "Direct leak of 37 byte\\(s\\) in 1 object\\(s\\).*GlDriverLeakReportLeakOfOurs.*"
        "SUMMARY: AddressSanitizer: 37 byte\\(s\\) leaked in 1 allocation\\(s\\)");
#endif
}

} // namespace
} // namespace Lumra
