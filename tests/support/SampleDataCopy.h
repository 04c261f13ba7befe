#pragma once
// The sample data in a test's own folder: a copy of what the build wrote beside the tests (writing it
// takes most of a program test's start under the sanitizers), or written afresh when the build's copy
// is missing or unfinished.
#include "tools/sampledata/SampleData.h"

#include <filesystem>
#include <system_error>

namespace valkor::test {

inline bool PutSampleData(const std::filesystem::path& folder) {
#ifdef VALKOR_TEST_SAMPLE_DATA
    const std::filesystem::path built{VALKOR_TEST_SAMPLE_DATA};
    std::error_code error;
    if (std::filesystem::exists(built.string() + ".done", error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy(built, folder, std::filesystem::copy_options::recursive, error);
        if (!error) {
            return true;
        }
        std::filesystem::remove_all(folder, error);
    }
#endif
    return sampledata::WriteSampleData(folder);
}

} // namespace valkor::test
