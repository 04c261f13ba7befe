#pragma once
// A fixture for tests that start the program with their own scene in place of scene 0, in a data home
// of their own (the single-instance lock lives in its runtime folder, so such tests never meet).
#include "Game/Task/Control.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

template <class Scene>
class SceneZeroProgram : public testing::Test {
protected:
    SceneZeroProgram()
        : m_previous(ReplaceSceneTaskFactory(0, []() -> Vyxlib::CTask* { return new Scene; })) {}
    ~SceneZeroProgram() override { ReplaceSceneTaskFactory(0, m_previous); }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    SceneTaskFactory m_previous;
};
