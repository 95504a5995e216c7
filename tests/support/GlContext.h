#pragma once
// Render tests need an OpenGL context. Where none can be had they fail: a machine that silently skips
// them would pass without drawing anything. Only a machine known to have no GL at all says so with
// TT_ALLOW_NO_GL=1, and there they are skipped. `make test` provides a display (Xvfb, else SDL's
// offscreen driver), so a missing context there is a fault.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace tt_test {

inline bool mayRunWithoutGl() {
    const char* allow = std::getenv("TT_ALLOW_NO_GL");
    return allow && std::strcmp(allow, "1") == 0;
}

}  // namespace tt_test

/// In a test or its SetUp: stops it when `haveContext` is false, failing unless TT_ALLOW_NO_GL=1.
#define TT_REQUIRE_GL_CONTEXT(haveContext, what)                                                          \
    do {                                                                                                  \
        if (!(haveContext)) {                                                                             \
            if (tt_test::mayRunWithoutGl())                                                               \
                GTEST_SKIP() << "no OpenGL context can be had here: " << what << " skipped (TT_ALLOW_NO_GL=1)"; \
            else                                                                                          \
                FAIL() << "no OpenGL context can be had here for " << what                                \
                       << " (run under a display or SDL_VIDEODRIVER=offscreen; TT_ALLOW_NO_GL=1 skips)";   \
        }                                                                                                 \
    } while (false)
