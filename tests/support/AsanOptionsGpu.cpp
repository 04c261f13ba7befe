// GPU suites take full allocation stacks: the GL driver's own modules are unloaded before the leak
// check, and only the frames above them tell its allocations from ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0";
}
