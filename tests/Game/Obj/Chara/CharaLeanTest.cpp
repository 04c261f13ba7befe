// The body lean: the lean table's rows, the lean command easing the limit by the turn's angle, and the
// way back to upright a step a frame once the command stops.
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/LeanTable.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/GameTableWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LeanChara : public CActCharacter {
public:
    LeanChara() { ResetData(); }
    ~LeanChara() override { Exit(); }
    // One update's lean: the command given (or not) this frame, then the step.
    void Step(bool command, float turn, float angle) {
        m_cmdMask = 0;
        if (command) {
            SetLean(turn, angle);
        }
        UpdateLean();
    }
};

TEST(CharaLean, theLeanTableHasOneRowPerCharacter) {
    datakit::ByteWriter rows;
    for (const std::int32_t v : {12, 20, 50, 8, 0, 100}) {
        rows.I32(v);
    }
    const std::vector<std::uint8_t> table = datakit::BuildSmallTable(2, rows.Take());
    LeanRow row;
    ASSERT_TRUE(ReadLeanRow(table.data(), table.size(), 0, &row));
    EXPECT_EQ(row.angle, 12);
    EXPECT_EQ(row.frames, 20);
    EXPECT_EQ(row.value, 50);
    ASSERT_TRUE(ReadLeanRow(table.data(), table.size(), 1, &row));
    EXPECT_EQ(row.frames, 0);
    EXPECT_FALSE(ReadLeanRow(table.data(), table.size(), 2, &row));
    EXPECT_FALSE(ReadLeanRow(table.data(), table.size(), -1, &row));
    EXPECT_FALSE(ReadLeanRow(table.data(), table.size() - 1, 1, &row)) << "a row cut short";
    EXPECT_FALSE(ReadLeanRow(nullptr, 0, 0, &row));
}

TEST(CharaLean, aLeanAtItsLimitReturnsAStepAFrameOnceTheCommandStops) {
    for (const float sign : {1.0f, -1.0f}) {
        LeanChara c;
        c.m_leanAngle = 10.0f;
        c.m_leanStep = 0.25f;
        c.m_leanLimit = 1.0f;
        c.m_lean = sign;
        c.m_leanState = sign > 0.0f ? 2 : 1;
        c.Step(false, 0.0f, 0.0f);
        EXPECT_EQ(c.GetLeanState(), sign > 0.0f ? 4 : 3);
        EXPECT_FLOAT_EQ(c.GetLean(), 0.75f * sign);
        EXPECT_NEAR(c.m_vRot.z, 10.0f * 0.75f * sign * kPi / 180.0f, 1e-6f);
        c.Step(false, 0.0f, 0.0f);
        c.Step(false, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(c.GetLean(), 0.25f * sign);
        c.Step(false, 0.0f, 0.0f);
        EXPECT_EQ(c.GetLeanState(), 0);
        EXPECT_FLOAT_EQ(c.GetLean(), 0.0f);
        EXPECT_FLOAT_EQ(c.m_leanLimit, 0.0f) << "cleared at upright";
        EXPECT_FLOAT_EQ(c.m_vRot.z, 0.0f);
    }
}

TEST(CharaLean, theLeanCommandEasesTheLimitByTheTurnsAngle) {
    struct Row {
        float angle;
        float tableValue;
        float limit; // after one command from 0
    } rows[] = {
        {kPi * 0.5f, 0.5f, 0.08f},         // a quarter turn weighs 1: the whole step
        {kPi * 0.25f, 1.0f, 0.08f * 0.5f}, // weight 0.5 under the table's 1.0: halved
        {kPi * 0.25f, 0.25f, 0.08f},       // the table's value below the weight: the whole step
        {kPi, 0.5f, 0.0f},                 // a half turn weighs 0
        {4.0f, 0.5f, 0.08f},               // outside the half turns: weight 1
    };
    for (const Row& row : rows) {
        LeanChara c;
        c.m_leanTableValue = row.tableValue;
        c.m_leanStep = 0.01f;
        c.Step(true, -0.3f, row.angle);
        EXPECT_NEAR(c.m_leanLimit, row.limit, 1e-6f) << row.angle;
        EXPECT_EQ(c.GetLeanState(), 1) << "a turn below 0";
    }
    LeanChara c;
    c.m_leanAngle = 12.0f;
    c.m_leanStep = 0.05f;
    c.m_leanTableValue = 0.5f;
    for (int i = 0; i < 200; ++i) {
        c.Step(true, 0.4f, kPi * 0.5f);
    }
    EXPECT_EQ(c.GetLeanState(), 2);
    EXPECT_NEAR(c.m_leanLimit, 1.0f, 1e-3f);
    EXPECT_NEAR(c.GetLean(), c.m_leanLimit, 1e-6f) << "held at the limit";
    c.ResetLean();
    EXPECT_EQ(c.GetLeanState(), 0);
    EXPECT_FLOAT_EQ(c.m_vRot.z, 0.0f);
}

} // namespace
