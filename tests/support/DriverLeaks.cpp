// Linked into every test program, since any of them may open an OpenGL context. In the sanitizer
// build the OpenGL driver (Mesa, through EGL or GLX) keeps a few small allocations for the life of the
// process and loses some when its context goes; under an X display (Xvfb) SDL's video also starts
// D-Bus, whose library keeps a buffer for the life of the process. They are not ours. These libraries
// are kept loaded so that the leak checker can name them, and their leaks are suppressed; a leak in
// our own code still fails the test.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:libEGL.so\n"
           "leak:libGLX.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libdbus-1.so\n";
}

namespace {
struct KeepDriverLoaded {
    KeepDriverLoaded() {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0", "libdbus-1.so.3",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
} keepDriverLoaded;
}  // namespace
