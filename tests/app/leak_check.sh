# Sourced by the program's script tests: `leak_check <suppressions>` sets `leak_env` to the environment
# words that run the program leak-checked. At its exit SDL unloads Mesa's EGL library and driver, and the
# blocks they still held would read as leaks of a module that is gone, so both are preloaded (kept
# mapped, as the GPU suites keep them); tests/support/AsanOptionsGpu.cpp says why the __tls_get_addr
# interceptor is off. Without Mesa's EGL library the program runs unchecked.
leak_check() {
    local egl
    egl=$(ldconfig -p 2>/dev/null | awk '/libEGL_mesa\.so\.0 /{print $NF; exit}')
    if [ -n "$egl" ] && [ -e "$(dirname "$egl")/dri/swrast_dri.so" ]; then
        leak_env=(LD_PRELOAD="$egl $(dirname "$egl")/dri/swrast_dri.so"
                  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:verify_asan_link_order=0
                  LSAN_OPTIONS="suppressions=$1")
    else
        leak_env=(ASAN_OPTIONS=detect_leaks=0)
    fi
}
