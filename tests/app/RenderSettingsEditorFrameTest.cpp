// The render-settings editor on the frame: shown, it takes the pad before the update walk reads it.
#include "GameRender/RenderSettingsEditor.h"

#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/PadWork.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"

#include <gtest/gtest.h>

namespace {

using Vyxlib::CTask;

// Keeps the pad words the update walk saw.
class PadProbe : public CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        // Each walk overwrites the last value, so the field tells only what the latest Update saw,
        // not whether a button was ever pressed.
        m_pressed = Vyxlib::GetPadWork().pressed;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t m_pressed = 0;
};

class EditorOnTheFrame : public testing::Test {
protected:
    EditorOnTheFrame() {
        SetActive(true);
        g_pControl = &m_control;
        // The factory for scene 0 is swapped for null and the previous one kept, because the table
        // outlives this fixture and the destructor must put it back.
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        m_probe = static_cast<PadProbe*>(CTask::AddChild(&m_control, new PadProbe, 5));
    }
    ~EditorOnTheFrame() override {
        SetRenderSettingsEditorVisible(0);
        Vyxlib::ResetPadWork();
        // Members are destroyed after this body, so the global pointer is cleared while m_control
        // still exists and never dangles.
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
    }

    TControl m_control;
    SceneTaskFactory m_loader = nullptr;
    PadProbe* m_probe;
};

TEST_F(EditorOnTheFrame, aShownEditorTakesThePadBeforeTheUpdateWalkAndCrossClosesIt) {
    UpdateFrameProc(nullptr); // the probe starts
    Vyxlib::SetPadPressed(Vyxlib::kPadCircle);
    UpdateFrameProc(nullptr);
    EXPECT_EQ(m_probe->m_pressed, Vyxlib::kPadCircle);

    SetRenderSettingsEditorVisible(1);
    Vyxlib::SetPadPressed(Vyxlib::kPadCross);
    UpdateFrameProc(nullptr);
    // The frame before left kPadCircle here, so zero shows that the probe ran again and found the
    // press already taken.
    EXPECT_EQ(m_probe->m_pressed, 0u);
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 0);
}

} // namespace
