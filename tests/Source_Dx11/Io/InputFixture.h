/*
 * Base fixture that gives each test its own scripted device source and a freshly started input
 * layer, and shuts the layer down afterwards. Tests change the source first and then call Frame(),
 * since results are read after an update.
 */
#pragma once
// The input layer started on a scripted source; each Frame() is one per-frame update.

#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/input/ScriptedSource.h"

#include <gtest/gtest.h>

namespace Vyxlib::test {

class InputFixture : public testing::Test {
protected:
    // If this assertion fails, googletest skips the test body but still runs TearDown.
    void SetUp() override { ASSERT_EQ(InitInput(), 0); }
    void TearDown() override { ExitInput(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            UpdateInput();
        }
    }

    // Replaces the whole mouse state, so a button left out of the call is released.
    void SetMouse(int x, int y, int wheel = 0, std::uint8_t left = 0, std::uint8_t right = 0,
                  std::uint8_t middle = 0) {
        platform::input::MouseState mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.wheel = wheel;
        mouse.buttons[0] = left;
        mouse.buttons[1] = right;
        mouse.buttons[2] = middle;
        m_source.SetMouse(mouse);
    }

    const PadWork& Work() const { return GetPadWork(); }

    platform::input::ScriptedSource m_source;
    // Must stay below m_source: it is built from a reference to it and, being destroyed first,
    // never outlives it.
    platform::input::ScopedSource m_scoped{m_source};
};

} // namespace Vyxlib::test
