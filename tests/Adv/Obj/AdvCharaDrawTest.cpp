// A story character on the sample character's files through the character set and the scene
// controller: built with its parts, hidden until shown, registered and drawn only while shown, its
// wave played from the story's motion table and back to idle once it ends; a prop drawn only while its
// holder is shown. Bad data: a motion row past the shared motion archive, or negative, plays nothing
// and the character keeps its motion; a face motion file short of entries leaves those layers out and
// the face still plays.
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Script/AdvOpcodeTable.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "platform/gpu/Trace.h"
#include "tests/support/EngineFiles.h"
#include "tools/datakit/AdvScriptWriter.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"
#include "tools/sampledata/SampleStoryCast.h"

namespace {

// Shared scene for the character tests: one character from a one-part script, the props, a fixed
// camera and a trace that counts draw calls. Derived fixtures change the loaded files through
// EditFiles or the motion table through Table, and the rest of the set-up stays the same.
class AdvCharaDraw : public EngineFiles {
protected:
    void SetUp() override {
        EngineFiles::SetUp();
        std::vector<sampledata::SampleFileBytes> files = sampledata::SampleCharacterFiles();
        for (const sampledata::SampleFileBytes& f : sampledata::SampleStoryCastFiles()) {
            // Only the shared motion archive is taken from the cast files; the character's own
            // files come from the sample character.
            if (f.id == sampledata::kSampleStoryMotionFile) {
                files.push_back(f);
            }
        }
        for (const sampledata::SampleFileBytes& f : sampledata::SampleStoryPropFiles()) {
            files.push_back(f);
        }
        // Runs before the files are added, so that whatever a derived fixture puts in is loaded
        // with the rest.
        EditFiles(files);
        AddFiles(files);
        LoadFiles();
        // Placed once and left alone by the tests: 5 units out along z at a height of 1.5, looking
        // at a point 1 unit above the origin.
        m_camera.Init();
        m_camera.SetEye({0.0f, 1.5f, 5.0f, 1.0f});
        m_camera.SetTarget({0.0f, 1.0f, 0.0f, 1.0f});
        m_camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_camera.Calc(1.0f);
        m_camera.Flip();
        m_shadow.Init();
        m_shadow.SetSceneCamera(&m_camera);

        // The smallest script that serves: one part whose key is all zeros, which SelectPartBy(0,
        // 0, 0) finds below, with a single appear command.
        datakit::AdvPartSpec part;
        part.key = {0, 0, 0, 0, 0};
        part.commands = {{kAdvAppear, {0, 0}}};
        m_scriptBytes = datakit::AdvScriptBytes({part});
        datakit::AdvStageSpec s;
        // The stage has a single point, at the origin, so point 0 is the one the tests can move
        // the character to.
        s.points = {{0.0f, 0.0f, 0.0f, 0}};
        m_stage = datakit::AdvStageDataBytes(s);
        m_table = Table();
        AdvScriptSetup setup;
        setup.script = m_scriptBytes.data();
        setup.scriptSize = m_scriptBytes.size();
        setup.stageData = m_stage.data();
        setup.stageSize = m_stage.size();
        setup.tableData = m_table.data();
        setup.tableSize = m_table.size();
        setup.player = &m_player;
        setup.bank = 2;
        m_script.Setup(setup);
        // The part is selected before the script is handed to the player set-up further down.
        ASSERT_TRUE(m_script.SelectPartBy(0, 0, 0));
        // The character dresses from its play record, as a new game leaves it.
        CharaDressData& dress = GetPlayWork().chara[0].dress;
        // The play record is global and outlives the fixture, so it is reset for every test; a
        // dress left by an earlier one would change the parts that get built.
        dress = CharaDressData{};
        dress.lingerie[0] = dress.lingerie[1] = -1;
        dress.hairstyle[1] = dress.hairstyle[2] = -1;
        for (AccessorySlot& slot : dress.slot) {
            slot.item = -1;
        }
        m_player.Init();
        m_player.Setup(&m_script, nullptr, 0);
        m_models.Init();
        m_models.CreateAll();
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_trace);
    }
    void TearDown() override {
        // The device context outlives this fixture, so it has to let go of the trace before
        // m_trace is destroyed.
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        // The props go before the characters, since a prop can still point to one as its holder.
        m_models.Exit();
        m_player.Exit();
        m_shadow.Exit();
        EngineFiles::TearDown();
    }
    virtual void EditFiles(std::vector<sampledata::SampleFileBytes>&) {}
    virtual datakit::Bytes Table() { return sampledata::SampleStoryMotionTable(); }
    // One frame as the story task runs it: register, the cast round, the sync walk, the draw.
    std::size_t Frame() {
        // Characters register before the props, and the swap comes before the clear: it hands the
        // list just filled to the drawing side, and the clear then empties the other for the next
        // frame.
        m_player.RegistCasters();
        m_models.RegistAll();
        m_shadow.UpdateCasts(1.0f);
        m_shadow.SwapList();
        m_shadow.ClearList();
        // Cleared right before the draw, so the count returned covers this frame's DrawStory and
        // nothing earlier.
        m_trace.Clear();
        m_shadow.DrawStory();
        return m_trace.Calls("DrawIndexed").size();
    }

    Vyxlib::CCamera m_camera;
    CAdvShadowCtrl m_shadow;
    CAdvPlayer m_player;
    AdvModelCtrl m_models;
    CAdvScriptCtrl m_script;
    // The set-up passes raw pointers into these buffers, so they are members and stay valid after
    // SetUp returns.
    datakit::Bytes m_scriptBytes, m_stage, m_table;
    platform::gpu::CallTrace m_trace;
};

TEST_F(AdvCharaDraw, aShownCharacterDrawsItsPartsAndItsWaveGoesBackToIdle) {
    ASSERT_EQ(m_player.GetCount(), 1);
    CAdvChara& chara = *m_player.GetChara(0);
    EXPECT_GE(chara.CountBuiltParts(), 3) << "body, face and hair";
    // The character is built but not yet shown, so the frame must neither list it nor issue a draw
    // call.
    EXPECT_EQ(Frame(), 0u) << "hidden";
    EXPECT_EQ(m_shadow.GetDrawCount(), 0);

    chara.SetShow(true);
    chara.MoveToPoint(0, 0, 0.0f);
    chara.SetMotion(sampledata::kSampleStoryIdle, 0.0f, 0);
    Frame();
    EXPECT_EQ(m_shadow.GetDrawCount(), 1);
    EXPECT_TRUE(chara.IsDrawable());
    EXPECT_GT(Frame(), 0u) << "its meshes";

    chara.SetMotion(sampledata::kSampleStoryWave, 0.0f, 0);
    EXPECT_EQ(chara.GetMotion(), sampledata::kSampleStoryWave);
    int frames = 0;
    // Counts the frames until the motion number falls back to idle by itself, as nothing here asks
    // for idle again. The cap of 200 makes a wave that never ends fail the range below instead of
    // hanging.
    while (chara.GetMotion() == sampledata::kSampleStoryWave && frames < 200) {
        Frame();
        ++frames;
        EXPECT_EQ(chara.GetMotionPhase(), 0) << "the wave returns to idle, it has no loop phase";
    }
    EXPECT_EQ(chara.GetMotion(), sampledata::kSampleStoryIdle);
    // The range leaves room around the wave's 40 frames: two fewer, or up to eight more for
    // blending.
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 48) << "40 frames and the blend in";

    chara.SetShow(false);
    Frame();
    EXPECT_EQ(m_shadow.GetDrawCount(), 0);
}

TEST_F(AdvCharaDraw, aPropStandsOnlyWhileItsHolderIsShown) {
    CAdvChara& chara = *m_player.GetChara(0);
    // Every prop has its model before any has a holder, so the draw count of 1 below comes from
    // the missing holder and not from a failed load.
    for (std::int32_t prop = 0; prop < AdvModelCtrl::kPropCount; ++prop) {
        ASSERT_TRUE(m_models.GetModel(prop)->HasModel()) << prop;
    }
    chara.SetShow(true);
    chara.MoveToPoint(0, 0, 0.0f);
    Frame();
    EXPECT_EQ(m_shadow.GetDrawCount(), 1) << "no prop without a holder";

    m_models.SetHolder(0, &chara);
    Frame();
    // Two entries now: the character and the prop it holds.
    EXPECT_EQ(m_shadow.GetDrawCount(), 2);
    EXPECT_TRUE(m_models.GetModel(0)->IsShown());
    // Draw calls for the character and its prop together, the figure that the last check has to
    // stay below.
    const std::size_t withProp = Frame();

    chara.SetShow(false);
    EXPECT_EQ(Frame(), 0u) << "hidden with its holder in the same frame";
    EXPECT_FALSE(m_models.GetModel(0)->IsShown());

    // The character is shown again but the prop has no holder, so the frame issues the character's
    // calls alone.
    chara.SetShow(true);
    m_models.SetHolder(0, nullptr);
    EXPECT_LT(Frame(), withProp) << "let go";
}

// Motion 3 names entry 99 of the three-entry archive, motion 4 a negative entry; motion 5 has no row.
class AdvCharaBadMotionRows : public AdvCharaDraw {
protected:
    datakit::Bytes Table() override {
        // The first field of a phase is the entry in the motion archive: 1 is a real one, 99 lies
        // past the end and -1 below the start.
        const datakit::AdvMotionPhase idle{1, 8, 0, 89, 1, 0};
        const datakit::AdvMotionPhase past{99, 6, 0, 39, 0, 0};
        const datakit::AdvMotionPhase negative{-1, 6, 0, 39, 0, 0};
        // Each motion takes three phases in a row, so these 15 make five motions: 0 to 2 are idle,
        // 3 covers phases 9 to 11 and 4 covers 12 to 14. Motion 5 would begin at phase 15, where
        // the table ends.
        return datakit::AdvTableDataBytes(
            {idle, idle, idle, idle, idle, idle, idle, idle, idle, past, past, past, negative, negative, negative});
    }
};

TEST_F(AdvCharaBadMotionRows, aRowPastTheArchiveOrNegativeOrMissingPlaysNothingAndKeepsTheMotion) {
    CAdvChara& chara = *m_player.GetChara(0);
    chara.SetShow(true);
    // A valid motion has to be playing first, because keeping it is what the loop below checks.
    chara.SetMotion(sampledata::kSampleStoryIdle, 0.0f, 0);
    Frame();
    ASSERT_EQ(chara.GetMotion(), sampledata::kSampleStoryIdle);
    std::string log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    // A frame runs after each request, so a change that took effect only in the update would be
    // caught too.
    for (const std::int32_t motion : {3, 4, 5}) {
        chara.SetMotion(motion, 0.0f, 0);
        Frame();
        EXPECT_EQ(chara.GetMotion(), sampledata::kSampleStoryIdle) << motion;
    }
    EXPECT_NE(log.find("CAdvChara::PlayMotion: file 10305 has no motion 99\n"), std::string::npos) << log;
    EXPECT_GT(Frame(), 0u) << "it still draws";
}

// Character 0's face motion file (10310) with its first `GetParam()` entries only; -1: no such file.
class AdvCharaFaceFile : public AdvCharaDraw, public testing::WithParamInterface<int> {
protected:
    void EditFiles(std::vector<sampledata::SampleFileBytes>& files) override {
        // Leaves the list as it is, so for -1 the face motion file is never added.
        if (GetParam() < 0) {
            return;
        }
        // Ten frames of "jaw" swinging, under each of the entries' names.
        datakit::RuvMotionDesc motion;
        motion.frameCount = 10;
        datakit::RuvJointDesc jaw;
        jaw.name = "jaw";
        jaw.curves[3].keys = {{0, 0.0f}, {10, -0.5f}};
        motion.joints = {jaw};
        const std::vector<std::string> all = {"face_eyes", "face_mouth", "face_base"};
        // Takes names from the front: 2 gives face_eyes and face_mouth and leaves out face_base.
        // All entries share the same motion bytes, so the cases differ only in how many there are.
        const std::vector<std::string> names(all.begin(), all.begin() + GetParam());
        const std::vector<datakit::Bytes> motions(names.size(), datakit::RuvBytes(motion));
        files.push_back({kFaceMotions, "adv/10310.bin",
                         datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinRuv, names, motions)})});
    }
    static constexpr std::int32_t kFaceMotions = 10310;
};

TEST_P(AdvCharaFaceFile, aShortFaceFileLeavesItsMissingLayersOutAndTheFaceStillPlays) {
    CAdvChara& chara = *m_player.GetChara(0);
    chara.SetShow(true);
    const std::int32_t face = chara.GetRole().GetMotionPart(1);
    // The part number indexes the animation frame read below, so a negative one has to stop the
    // test here.
    ASSERT_GE(face, 0);
    std::string log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    chara.SetFacePose(0, 0, 0, 0);
    // Five frames move the animation off frame 0 while staying inside the motion's ten.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    // One entry is enough for the face to play, so of the four cases just -1 leaves the animation
    // at 0.
    const bool plays = GetParam() > 0;
    EXPECT_EQ(chara.GetAnimFrame(face) > 0.0f, plays) << "entries " << GetParam();
    // Only a file that exists but is short, with 1 or 2 entries, is reported. With 3 nothing is
    // missing, and with -1 there is no file to count. Comparing with gap checks both that the
    // message appears and that it stays away.
    const bool gap = GetParam() > 0 && GetParam() < 3;
    EXPECT_EQ(log.find("CAdvChara: face file 10310 holds " + std::to_string(GetParam()) + " of its 3 motions") !=
                  std::string::npos,
              gap)
        << log;
    EXPECT_GT(Frame(), 0u) << "it still draws";
}

// A complete file, two short ones and no file at all; the test runs once for each with a fresh
// fixture.
INSTANTIATE_TEST_SUITE_P(Entries, AdvCharaFaceFile, testing::Values(3, 2, 1, -1));

} // namespace
