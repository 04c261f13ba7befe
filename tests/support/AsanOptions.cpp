// The sanitizer runtime calls this at startup; ASAN_OPTIONS can override it.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
