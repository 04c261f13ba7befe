// The single-instance lock: one holder at a time, named from the window class and title.
#include "platform/window/SingleInstance.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::window {
namespace {

class SingleInstance : public testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("instance-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        m_previous = previous != nullptr ? previous : "";
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_previous.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
        }
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::string m_previous;
};

TEST_F(SingleInstance, aSecondHolderIsToldThatTheFirstRuns) {
    std::unique_ptr<SingleInstanceLock> first;
    std::unique_ptr<SingleInstanceLock> second;
    ASSERT_EQ(SingleInstanceLock::Acquire("Application", "VALKOR QUILAX Vorne Ov:Darel", first),
              SingleInstanceLock::Result::kAcquired);
    EXPECT_EQ(SingleInstanceLock::Acquire("Application", "VALKOR QUILAX Vorne Ov:Darel", second),
              SingleInstanceLock::Result::kAlreadyRunning);
    EXPECT_EQ(second, nullptr);
    first.reset();
    EXPECT_EQ(SingleInstanceLock::Acquire("Application", "VALKOR QUILAX Vorne Ov:Darel", second),
              SingleInstanceLock::Result::kAcquired);
}

TEST_F(SingleInstance, anotherTitleIsAnotherProgram) {
    std::unique_ptr<SingleInstanceLock> first;
    std::unique_ptr<SingleInstanceLock> second;
    ASSERT_EQ(SingleInstanceLock::Acquire("Application", "One", first),
              SingleInstanceLock::Result::kAcquired);
    EXPECT_EQ(SingleInstanceLock::Acquire("Application", "Two", second),
              SingleInstanceLock::Result::kAcquired);
}

TEST_F(SingleInstance, theLockFileLivesInTheRuntimeFolderWithASafeName) {
    const std::filesystem::path path =
        SingleInstanceLock::PathFor("Application", "VALKOR QUILAX Vorne Ov:Darel");
    EXPECT_EQ(path.parent_path(), m_folder);
    EXPECT_EQ(path.filename(), "Application-VALKOR_QUILAX_Vorne_Ov_Darel.lock");
}

TEST_F(SingleInstance, aMissingFolderMeansTheCheckCannotBeDone) {
    setenv("XDG_RUNTIME_DIR", (m_folder / "missing").c_str(), 1);
    std::unique_ptr<SingleInstanceLock> lock;
    EXPECT_EQ(SingleInstanceLock::Acquire("Application", "Title", lock),
              SingleInstanceLock::Result::kUnavailable);
    EXPECT_EQ(lock, nullptr);
}

} // namespace
} // namespace platform::window
