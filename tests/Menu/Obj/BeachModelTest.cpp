// The room's casts from the sample files, loaded by id through the resource layer: the room's parts and
// their draw passes, its looping flag, the animated room models' creation per school and their frame
// scripts, and a room file without models.
#include "Menu/Obj/BeachModel.h"
#include "Engine/File/ResManager.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The log check below spells this id out as text, so the two have to change together.
constexpr FileId kEmptyRoom = 14633;

class BeachModelFiles : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        for (std::int32_t school = 0; school < 4; ++school) {
            Add(sampledata::kSampleRoomFiles[school], sampledata::SampleRoomFile(school));
            Add(sampledata::kSampleRoomModelFiles[school], sampledata::SampleRoomModelFile(school));
        }
        // A container whose only block is a raw table: no models.
        Add(kEmptyRoom, datakit::ContainerBlock({datakit::RawBlock(datakit::ToBytes("id\n1\n"))}));
    }
    void TearDown() override {
        // The room and the models leave before the base removes the files they were built from.
        m_Room.Exit();
        m_Set.ExitAll();
        roletest::RoleFiles::TearDown();
    }

    CCast m_Room;
    BeachModelSet m_Set;
};

TEST_F(BeachModelFiles, theRoomHasAPartPerModelDrawnByItsNameAndLoopsTheFlag) {
    ASSERT_TRUE(CreateRoomCast(m_Room, sampledata::kSampleRoomFiles[2], 5.0f));
    ASSERT_EQ(m_Room.GetPartsNum(), 6);
    // The ending of a model's name chooses the pass: "_o" gives 1, "_a" gives 2, and a plain name
    // gives 0.
    const std::int32_t passes[6] = {0, 0, 1, 2, 0, 0}; // ground, hut, sea "_o", glass "_a", flag, pole
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m_Room.GetPartsRecord(i)->drawPass, passes[i]) << i;
    }
    EXPECT_EQ(m_Room.GetPartsAnimPlay(0)->pMotion, nullptr);
    const CastAnimPlay* flag = m_Room.GetPartsAnimPlay(4);
    ASSERT_NE(flag->pMotion, nullptr);
    EXPECT_EQ(flag->bLoop, 1);
    // The interpolation is the value handed to CreateRoomCast above.
    EXPECT_EQ(flag->fInterpolate, 5.0f);
    // Runs five frames past the end of the flag's motion. A looping motion has wrapped to a low
    // frame by then, while one that stopped would stay near its end.
    for (int f = 0; f < sampledata::kSampleFlagFrames + 5; ++f) {
        m_Room.Update(0, 1.0f, nullptr);
    }
    EXPECT_LT(m_Room.GetAnimFrame(4), 10.0f) << "the flag loops";
    EXPECT_FALSE(m_Room.IsAnimEnd(4));
}

TEST_F(BeachModelFiles, aRoomFileWithoutModelsLeavesTheRoomEmptyWithALine) {
    std::string log;
    platform::os::ScopedDebugSink sink{[&log](std::string_view line) { log += line; }};
    EXPECT_FALSE(CreateRoomCast(m_Room, kEmptyRoom, 5.0f));
    EXPECT_FALSE(m_Room.HasParts());
    // A file that was never loaded is refused in the same way as one that is loaded but holds no
    // models.
    EXPECT_FALSE(CreateRoomCast(m_Room, 99999, 5.0f)); // never loaded
    EXPECT_NE(log.find("file 14633 has no models"), std::string::npos) << log;
}

TEST_F(BeachModelFiles, schoolsZeroAndOneHaveTwoModelsAndTheOthersNone) {
    struct Row {
        const char* name;
        std::int32_t variant;
        std::int32_t kinds[2];
        std::int32_t states[2];
    };
    // A kind of -1 marks a school without models. Kinds are not positions in the set: school 1
    // keeps kind 2 at index 0 and kind 3 at index 1.
    const Row rows[] = {
        {"school 0", 0, {0, 1}, {0, 2}},
        {"school 1", 1, {2, 3}, {0, 0}},
        {"school 2", 2, {-1, -1}, {-1, -1}},
        {"school 3", 3, {-1, -1}, {-1, -1}},
    };
    for (const Row& row : rows) {
        m_Set.ResetAll();
        m_Set.CreateForSchool(row.variant);
        EXPECT_EQ(m_Set.GetCount(), row.kinds[0] < 0 ? 0 : 2) << row.name;
        for (std::int32_t i = 0; i < m_Set.GetCount(); ++i) {
            EXPECT_EQ(m_Set.Get(i).m_kind, row.kinds[i]) << row.name;
            EXPECT_EQ(m_Set.Get(i).m_state, row.states[i]) << row.name;
            EXPECT_EQ(m_Set.Get(i).m_pCamMotion, nullptr) << row.name;
            // Looks the model up by kind, so it must agree with the state read by index above.
            EXPECT_EQ(m_Set.GetStateOfKind(row.kinds[i]), row.states[i]) << row.name;
        }
        m_Set.ExitAll();
        EXPECT_EQ(m_Set.GetCount(), 0);
    }
    // A kind that has no model in the set answers -1, which cannot be mistaken for state 0.
    EXPECT_EQ(m_Set.GetStateOfKind(0), -1);
}

TEST_F(BeachModelFiles, kindsZeroAndOneStartOneFrameIntoTheirIdleLoop) {
    m_Set.CreateForSchool(0);
    ASSERT_EQ(m_Set.GetCount(), 2);
    // The idle loop begins at frame 50, and creation has already advanced it by one.
    EXPECT_FLOAT_EQ(m_Set.Get(0).GetAnimFrame(0), 51.0f);
    EXPECT_FLOAT_EQ(m_Set.Get(1).GetAnimFrame(0), 51.0f);
    // Kind 1 in state 2 idles in frames 50 to 58.
    for (int f = 0; f < 40; ++f) {
        // The loop is eight frames long, so forty updates pass its end several times.
        m_Set.UpdateAll();
        EXPECT_GE(m_Set.Get(1).GetAnimFrame(0), 50.0f);
        EXPECT_LT(m_Set.Get(1).GetAnimFrame(0), 59.0f);
    }
}

TEST_F(BeachModelFiles, frameScripts) {
    struct Row {
        std::int32_t kind;
        std::int32_t state;
        float frame; // reached by this update
        float frameAfter;
        std::int32_t stateAfter;
    };
    // Reaching a frame does one of three things. It can switch the state and keep the frame, as
    // kind 0 in state 1 does at 50 by going to state 0. It can jump back and keep the state, as
    // kind 1 in state 0 does from 118 to 110. Or it does nothing, as at 49, one frame before the
    // switch.
    const Row rows[] = {
        {0, 1, 50, 50, 0}, {0, 1, 49, 49, 1},   {0, 0, 58, 50, 0},   {0, 4, 57, 57, 4},   {1, 1, 50, 50, 2},
        {1, 2, 58, 50, 2}, {1, 3, 110, 110, 0}, {1, 0, 118, 110, 0}, {1, 5, 117, 117, 5}, {2, 1, 20, 20, 2},
        {2, 2, 30, 20, 2}, {2, 3, 40, 40, 4},   {2, 4, 70, 70, 5},   {2, 5, 80, 70, 5},   {2, 0, 10, 0, 0},
        {2, 0, 9, 9, 0},   {3, 1, 30, 30, 2},   {3, 2, 40, 30, 2},   {3, 3, 10, 0, 3},    {3, 0, 9, 9, 0},
    };
    for (const Row& row : rows) {
        BeachModel model;
        // This model stands outside a set, so no ResetAll has prepared it and its data has to be
        // reset before Create.
        model.ResetData();
        model.Create(row.kind);
        ASSERT_TRUE(model.HasParts()) << row.kind;
        // Set after Create, so that a starting state chosen there cannot replace the one of the
        // row.
        model.m_state = row.state;
        // UpdateScript advances by one frame before it tests, so starting one frame earlier lands
        // exactly on the frame of the row.
        model.SetAnimFrame(0, row.frame - 1.0f);
        model.UpdateScript();
        EXPECT_FLOAT_EQ(model.GetAnimFrame(0), row.frameAfter)
            << "kind " << row.kind << " state " << row.state << " frame " << row.frame;
        EXPECT_EQ(model.m_state, row.stateAfter)
            << "kind " << row.kind << " state " << row.state << " frame " << row.frame;
        model.Exit();
    }
}

TEST_F(BeachModelFiles, aKindOutsideTheTableCreatesNothing) {
    BeachModel model;
    model.ResetData();
    // The kinds run from 0 to 3, so 4 and -1 are the nearest values outside. The refused calls
    // leave m_kind at -1.
    model.Create(4);
    model.Create(-1);
    EXPECT_FALSE(model.HasParts());
    EXPECT_EQ(model.m_kind, -1);
}

} // namespace
