#pragma once
// The sample data in a test's own folder: a copy of what the build wrote into its tests folder
// (writing it takes most of a program test's start under the sanitizers), or written afresh when the
// build's copy is missing or unfinished.
#include "tools/sampledata/SampleData.h"

#include <filesystem>
#include <system_error>

namespace valkor::test {

// The build's copy: `sample-data` in the nearest `tests` folder above the test program, finished when
// its mark stands beside it; empty when there is none.
inline std::filesystem::path BuiltSampleData() {
    std::error_code error;
    std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !error && at.has_relative_path(); at = at.parent_path()) {
        if (at.filename() == "tests" && std::filesystem::exists(at / "sample-data.done", error)) {
            return at / "sample-data";
        }
    }
    return {};
}

inline bool PutSampleData(const std::filesystem::path& folder) {
    if (const std::filesystem::path built = BuiltSampleData(); !built.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy(built, folder, std::filesystem::copy_options::recursive, error);
        if (!error) {
            return true;
        }
        std::filesystem::remove_all(folder, error);
    }
    return sampledata::WriteSampleData(folder);
}

} // namespace valkor::test
