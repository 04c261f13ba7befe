// GPU suites run without the leak check. llvmpipe registers unwind tables for every shader it
// compiles while holding the unwinder's lock, and allocates there; a full (slow) stack unwind on
// that allocation waits for the same lock and hangs the test. With fast unwinding the driver's
// frames cannot be told apart once its modules are unloaded, so its own leaks would fail every
// suite. Leaks of our code are caught by the suites that do not draw.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:strict_string_checks=1";
}
