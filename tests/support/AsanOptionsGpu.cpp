// GPU suites run with the leak check, as the others do. Mesa's software driver and its EGL library are
// kept mapped to the end of the process: once unloaded, the pointers their data held to memory they
// allocated are gone, and every such block would read as a leak with a stack that names no module.
// The runtime's __tls_get_addr interceptor stays off (intercept_tls_get_addr=0): up to GCC 13 it takes
// a dynamic TLS block that happens to start 16 bytes into a page for an old glibc's block with a
// header, reads a bogus range from the two words before it, and the leak check's thread-stopping
// tracer then dies scanning it ("Tracer caught signal 11") at the exit of a process whose threads ran
// llvmpipe. glibc allocates dynamic TLS blocks with malloc, so they are still scanned. Fast
// unwinding stays on: a full unwind from inside llvmpipe's shader compiler waits for the unwinder's
// lock that the compiler holds, and hangs.
#include <dlfcn.h>
#include <link.h>

#include <string>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:intercept_tls_get_addr=0:strict_string_checks=1";
}

namespace {

struct KeepMesaLoaded {
    KeepMesaLoaded() {
        void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        link_map* map = nullptr;
        if (egl == nullptr || dlinfo(egl, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
            return;
        }
        // The drivers sit beside it, in dri/.
        std::string path = map->l_name;
        path = path.substr(0, path.rfind('/') + 1) + "dri/swrast_dri.so";
        dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
    }
};

const KeepMesaLoaded g_keepMesaLoaded;

} // namespace
