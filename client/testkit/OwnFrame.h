#pragma once

// Around a fixture's own Frame(events) that hides the road's virtual
// Frame(input, ms) on purpose: the fixture's tests call their own frame,
// while the road's clicks and waits keep the road's.
#if defined(__clang__)
#define WYRM_OWN_FRAME_BEGIN                                                                                           \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Woverloaded-virtual\"")
#define WYRM_OWN_FRAME_END _Pragma("clang diagnostic pop")
#else
#define WYRM_OWN_FRAME_BEGIN
#define WYRM_OWN_FRAME_END
#endif
