// The party's leader's event actions on the sample stage through the real frame loop (update worker,
// sync walk, render worker): a charge greys the stage and its end brings the colour back.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FieldCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/LeaderOnStage.h"

#include <gtest/gtest.h>

namespace {

class PlayerEventProgram : public actiontest::LeaderOnStageProgram {
protected:
    // The drawn field's colour as the last sync walk left it (red channel; the fades are grey).
    static float FieldRed() {
        const CFieldCtrl* fields = CFieldCtrl::GetActive();
        const CField* field = fields != nullptr ? fields->GetCurrent() : nullptr;
        Vector4 c{-1.0f, -1.0f, -1.0f, -1.0f};
        if (field != nullptr) {
            field->GetColor(&c);
        }
        return c.x;
    }
};

TEST_F(PlayerEventProgram, aChargeGreysTheStageAndItsEndBringsTheColourBack) {
    CActPlayable* leader = StartPlay();
    ASSERT_NE(leader, nullptr) << m_log.Text();
    ASSERT_FLOAT_EQ(FieldRed(), 1.0f);
    leader->StartEventAction(8);
    ASSERT_EQ(leader->GetEventNo(), 8) << "the sample leader has the charge's motion";
    for (int frame = 0; frame < 40; ++frame) {
        RunFrame(false);
    }
    EXPECT_NEAR(FieldRed(), 0.6f, 1e-4f) << "grey after 30 frames";
    readback::SaveFrameShot("player_event_charged");
    leader->CancelEventAction();
    // Asked in this frame's sync walk, advanced by the next update, on the field in its sync walk.
    RunFrame(false);
    RunFrame(false);
    const float started = FieldRed();
    EXPECT_GT(started, 0.6f) << "the way back has begun";
    EXPECT_LT(started, 1.0f);
    for (int frame = 0; frame < 25; ++frame) {
        RunFrame(false);
    }
    EXPECT_FLOAT_EQ(FieldRed(), 1.0f) << "back after 20 frames";
    AppExit();
}

} // namespace
