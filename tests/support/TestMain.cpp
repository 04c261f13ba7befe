// Entry of every test executable: no test needs a display or a sound device.
#include <cstdlib>
#include <gtest/gtest.h>

extern "C" const char* __lsan_default_options() { return "suppressions=" VALKOR_LSAN_SUPPRESSIONS; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
