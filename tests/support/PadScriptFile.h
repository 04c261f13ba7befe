#pragma once
// A pad script for a program run: written into the test's data home and named by VALKOR_PAD_SCRIPT for
// the helper's life. The program reads it when it starts, so a fixture may write it again (a derived
// fixture's own script) at any time before that.
#include "tests/support/ScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace valkor::test {

// Script lines that press `button` in `scene` on every `step`th frame from `first` to before `end`.
inline std::string Presses(int scene, const char* button, int first, int end, int step) {
    std::string lines;
    for (int frame = first; frame < end; frame += step) {
        lines += std::to_string(scene) + " " + std::to_string(frame) + " " + button + "\n";
    }
    return lines;
}

class ScopedPadScript {
public:
    explicit ScopedPadScript(const std::filesystem::path& home, std::string_view script = {},
                             const char* name = "pad.txt")
        : m_path(home / name), m_env("VALKOR_PAD_SCRIPT", m_path.c_str()) {
        Write(script);
    }
    ScopedPadScript(const ScopedPadScript&) = delete;
    ScopedPadScript& operator=(const ScopedPadScript&) = delete;

    void Write(std::string_view script) const { std::ofstream(m_path, std::ios::trunc) << script; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    ScopedEnv m_env;
};

} // namespace valkor::test
