#pragma once
// The program on the sample data, written into a temporary data home that is the working folder for
// the test, with the task of scene 2 (the notice screen) replaced by the test's own.

#include "Game/Task/Control.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

class SampleProgram : public testing::Test {
protected:
    explicit SampleProgram(SceneTaskFactory scene)
        : m_previousFolder(std::filesystem::current_path()), m_notice(ReplaceSceneTaskFactory(2, scene)) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~SampleProgram() override {
        ReplaceSceneTaskFactory(2, m_notice);
        std::filesystem::current_path(m_previousFolder);
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_notice;
};
