// GPU suites run without the leak check by default. Their leaks can be checked by hand with
// ASAN_OPTIONS=detect_leaks=1: Mesa's software driver and its EGL library are kept mapped to the end of
// the process, since once unloaded the pointers their data held to memory they allocated are gone and
// every such block would read as a leak with a stack that names no module. The check stays off in the
// suite because the leak checker's own thread-stopping tracer now and then crashes at the exit of a
// process that ran llvmpipe ("Tracer caught signal 11"), a failure no suppression can take back. Fast
// unwinding stays on: a full unwind from inside llvmpipe's shader compiler waits for the unwinder's lock
// that the compiler holds, and hangs.
#include <dlfcn.h>
#include <link.h>

#include <string>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:strict_string_checks=1";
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
