// The stage intro: the short-intro rule, the mission classes and the time-limit line, the title card's
// texts, and the flight through the scene's phase 0 on scripted files (the skip window, the fade to play,
// the transformation opening, the stage's own and the common motion, a flight without any motion).
#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Scene/StageIntro.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/IdleStageFiles.h"
#include "tests/support/PlainMission.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the stage intro at two levels. Table tests call the free functions for the short-intro
// rule, the mission class, the time line, the focus and the pad words with plain values. The
// fixture then builds a whole scene over scripted motion files and a recording HUD, enters the
// intro phase and steps it frame by frame. Motions are registered in the file map before the phase
// starts, and the results are read from the scene's phase and step, the camera control, the
// depth-of-field globals and the HUD's records.
struct ShortCase {
    const char* name;
    ShortIntroInputs in;
    bool expected;
};

// Takes the inputs in a fixed order so that each table row fits on one line. The five flags are
// all bool, so a swapped pair still compiles.
ShortIntroInputs With(bool placement, bool special, bool transformed, bool story, std::int32_t mission, bool cleared) {
    ShortIntroInputs in;
    in.placementKind = placement;
    in.specialMode = special;
    in.transformedStart = transformed;
    in.plainStory = story;
    in.missionId = mission;
    in.clearedBit = cleared;
    return in;
}

// The special mode cancels the placement kind's short intro but not the mission list's: mission 81
// stays short with the flag set. A cleared bit turns a listed mission long again, as with 37.
const ShortCase kShortCases[] = {
    {"plainMissionIsLong", With(false, false, false, false, 5, false), false},
    {"placementKind", With(true, false, false, false, 5, false), true},
    {"specialModeOverridesPlacement", With(true, true, false, false, 5, false), false},
    {"transformedStart", With(false, false, true, false, 5, false), true},
    {"plainStory", With(false, false, false, true, 5, false), true},
    {"listedMissionUncleared", With(false, false, false, false, 40, false), true},
    {"listedMissionEvenInSpecialMode", With(false, true, false, false, 81, false), true},
    {"listedMissionCleared", With(false, false, false, false, 37, true), false},
};

class ShortIntro : public testing::TestWithParam<ShortCase> {};
TEST_P(ShortIntro, followsItsRule) {
    EXPECT_EQ(IsShortIntro(GetParam().in), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, ShortIntro, testing::ValuesIn(kShortCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ShortIntroBits, anyOfTheThreeClearedBitsCounts) {
    for (const std::int32_t k : {0, 1, 2}) {
        // For mission 74 the three bits are 10948, 11079 and 11210, one block of 131 apart.
        const std::int32_t bit = 10874 + 74 + 131 * k;
        CGameCom::SetUnlock(bit, true);
        EXPECT_TRUE(IsMissionClearedOnAnyDifficulty(74)) << k;
        // Clearing the bit before the next round makes each bit prove itself alone, and lets the
        // last check see none set.
        CGameCom::SetUnlock(bit, false);
    }
    EXPECT_FALSE(IsMissionClearedOnAnyDifficulty(74));
}

// Each class is tested at its first and last id, and the base is the first id of the class: 81
// still gives 41, and 82 starts class 2 with base 82.
TEST(MissionClass, bordersOfTheFiveClasses) {
    const struct {
        std::int32_t id, cls, base;
    } rows[] = {{0, 0, 0},    {40, 0, 0},    {41, 1, 41},   {81, 1, 41},  {82, 2, 82},
                {110, 2, 82}, {111, 3, 111}, {120, 3, 111}, {121, 4, 121}, {130, 4, 121}};
    for (const auto& row : rows) {
        // Starts at a value that no row expects, so a call that leaves the base unwritten fails.
        std::int32_t base = -1;
        EXPECT_EQ(MissionClassOf(row.id, &base), row.cls) << row.id;
        EXPECT_EQ(base, row.base) << row.id;
    }
}

// 11100 / 60 is 185 seconds, which splits into 3 minutes and 5 seconds. The upper limit shows as
// 5940 minutes, which is 99 hours, and negative or NaN input shows as zero.
TEST(TimeLimitLine, minutesZeroPaddedSecondsAndTheSecondWordAboveFrench) {
    char line[64];
    const struct {
        float seconds;
        std::uint32_t language;
        const char* expected;
    } rows[] = {{11100.0f / 60.0f, 2, "3 min 05 s"},
                {11100.0f / 60.0f, 5, "3 min 05 s"},
                {11100.0f / 60.0f, 0, "3 min 05"},
                {11100.0f / 60.0f, 1, "3 min 05"},
                {0.0f, 0, "0 min 00"},
                // Outside input: past 99 hours, negative and NaN limits stay in range.
                {1.0e30f, 0, "5940 min 00"},
                {-5.0f, 0, "0 min 00"},
                {std::nanf(""), 0, "0 min 00"}};
    for (const auto& row : rows) {
        FormatMinutesSeconds(line, sizeof(line), row.seconds, row.language, "min", "s");
        EXPECT_STREQ(line, row.expected) << row.seconds << " " << row.language;
    }
}

// The distance of 20 matches the eye height of LoadedKaz, so the flight test below expects the
// same focus and blur numbers from a running scene.
TEST(IntroDepthOfField, followsTheCameraDistance) {
    const IntroDof dof = IntroDofForDistance(20.0f);
    EXPECT_FLOAT_EQ(dof.focusNear, 1.0f);
    EXPECT_FLOAT_EQ(dof.focusFar, 1.0f);
    EXPECT_FLOAT_EQ(dof.blurNear, 70.0f);
    EXPECT_FLOAT_EQ(dof.blurFar, 1120.0f);
}

// The words are combined before the test, so the two shoulders may come from different words. The
// same shoulder in two words is not enough.
TEST(IntroInputWords, bothShouldersInAnyWordAskForTheTransformation) {
    EXPECT_TRUE(IntroWantsTransformation({Vyxlib::kPadR1 | Vyxlib::kPadL1, 0, 0}));
    EXPECT_TRUE(IntroWantsTransformation({Vyxlib::kPadR1, Vyxlib::kPadL1, 0}));
    EXPECT_TRUE(IntroWantsTransformation({0, 0, Vyxlib::kPadR1 | Vyxlib::kPadL1}));
    EXPECT_FALSE(IntroWantsTransformation({Vyxlib::kPadR1, Vyxlib::kPadR1, 0}));
}

// The HUD's title card as the intro fills it.
class TitleHud : public IActionHud {
public:
    void SetMissionTitleText(std::int32_t slot, const char* text) override { texts[slot] = text; }
    void OpenMissionTitle() override { ++opened; }
    void CloseMissionTitle() override { ++closed; }
    std::map<std::int32_t, std::string> texts;
    int opened = 0;
    int closed = 0;
};
// Set by the create hook, so the tests can reach the HUD that the scene made. It does not own the
// object: the destroy hook deletes it.
TitleHud* g_hud = nullptr;

// A camera motion of `frames` frames: the eye 20 above the target at the origin.
struct alignas(16) Block {
    std::uint8_t b[16];
};
// Builds a motion file in memory and loads it. SetData is given raw pointers to bytes and copy, so
// both buffers are kept as members beside kaz and are destroyed after it.
struct LoadedKaz {
    explicit LoadedKaz(std::uint16_t frames) {
        datakit::RuvMotionDesc desc;
        desc.frameCount = frames;
        desc.camera = datakit::KazCameraDesc{};
        desc.joints.push_back({"camera", {}});
        desc.joints.push_back({"target", {}});
        desc.joints[0].curves[1].keys = {{0, 20.0f}};
        // The small offset keeps the view from pointing exactly straight down, where a look-at
        // with a vertical up vector has no defined sideways axis.
        desc.joints[0].curves[2].keys = {{0, 0.001f}};
        bytes = datakit::RuvBytes(desc);
        // Counts in 16-byte blocks, so the storage has the block's alignment. The extra block
        // covers the remainder of the division: 40 bytes give 3 blocks, or 48 bytes.
        copy.resize(Vyxlib::CKaz::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        ok = kaz.SetData(bytes.data(), bytes.size(), copy.data()) == 0;
    }
    datakit::Bytes bytes;
    std::vector<Block> copy;
    Vyxlib::CKaz kaz;
    bool ok = false;
};

class IntroFiles : public IdleStageFiles {
public:
    std::int32_t GetKazCount(FileId id) override { return kazs.count(id) != 0 ? 1 : 0; }
    // Agrees with GetKazCount: a registered id has one motion at index 0, and another index or an
    // unknown id gives null.
    const Vyxlib::CKaz* GetKaz(FileId id, std::int32_t n) override {
        const auto found = kazs.find(id);
        return found != kazs.end() && n == 0 ? found->second : nullptr;
    }
    // Borrowed pointers; the LoadedKaz objects belong to the tests.
    std::map<FileId, const Vyxlib::CKaz*> kazs;
};

class StageIntroScene : public testing::Test {
protected:
    StageIntroScene() {
        MemoryCtrl::Init();
        ScreenFade::Init();
        Vyxlib::ResetPadWork();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        // The 185 seconds are the time limit that the title card test looks for. The returned
        // bytes are held in a member for the length of the test.
        m_block = BindPlainMission(185.0f);
        ActionHudHooks hooks;
        // The hooks are set before the scene is made, so whichever step creates the HUD gets the
        // recording one.
        hooks.create = []() -> IActionHud* { return g_hud = new TitleHud; };
        hooks.destroy = [](IActionHud* hud) { delete hud; };
        SetActionHudHooks(hooks);
        m_scene = std::make_unique<CGameActionScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        // Four distinct values that differ from the flight's own, so a test can tell whether the
        // distances from before the flight are back after it.
        SetDofDistances(3.0f, 4.0f, 5.0f, 6.0f);
    }
    // The scene goes first, while the hooks and the managers set up before it are still in place.
    // Removing the hooks earlier would leave its HUD without the matching delete.
    ~StageIntroScene() override {
        m_scene->Exit();
        m_scene.reset();
        SetActionHudHooks({});
        g_hud = nullptr;
        CMissionCtrl::Exit();
        Vyxlib::ResetPadWork();
        ScreenFade::Exit();
        MemoryCtrl::Exit();
    }
    // One frame of the intro with the pad's words, the screen fade stepped as the common task does.
    void Frame(std::uint32_t pressed = 0, std::uint32_t held = 0) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadHeld(held);
        m_scene->Update(&m_host);
        // Runs after the scene's update, so a camera requested in this frame is applied in this
        // frame.
        m_scene->Work().cameraCtrl.ApplyRequest();
        ScreenFade::Update(1.0f);
    }
    // Frames until the phase leaves the intro, at most `cap`; -1 when it stays.
    int FramesToLeave(int cap, std::uint32_t pressed = 0, std::uint32_t held = 0) {
        for (int frame = 0; frame < cap; ++frame) {
            Frame(pressed, held);
            if (m_scene->GetPhase() != PLAY_PHASE_STAGE_INTRO) {
                // The index counts from zero, so leaving on the very first frame returns 0.
                // Success is therefore any value of 0 or more, not a nonzero one.
                return frame;
            }
        }
        return -1;
    }
    // Called after the test has filled the file map and set its mission, since the intro reads
    // both.
    void Start() {
        m_scene->SetPhase(PLAY_PHASE_STAGE_INTRO);
    }

    std::vector<std::uint8_t> m_block;
    IntroFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CGameActionScene> m_scene;
};

TEST_F(StageIntroScene, theFlightCannotBeCutInItsFirst60FramesAndThenFadesToPlay) {
    LoadedKaz common(600);
    ASSERT_TRUE(common.ok);
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    Start();
    // Cross is pressed on each of these frames, and the step must stay at 1 throughout.
    for (int frame = 0; frame < 60; ++frame) {
        Frame(Vyxlib::kPadCross);
        ASSERT_EQ(m_scene->GetPhaseStep(), 1u) << frame;
    }
    // The press is given for two more frames, and the step is read only after both.
    Frame(Vyxlib::kPadCross);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(m_scene->GetPhaseStep(), 2u);
    // Counts the fade alone, with no button down. It lasts about 60 frames, and the range leaves
    // two frames of slack on each side.
    const int fade = FramesToLeave(100);
    EXPECT_GE(fade, 58);
    EXPECT_LE(fade, 62);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_START);
    EXPECT_TRUE(m_scene->GetSoundProduction());
    EXPECT_EQ(m_scene->Work().cameraCtrl.m_eRequest, CAMERA_KIND_BACK);
    // The distances set in the fixture are back. During the flight the near focus is 1 and the far
    // blur 1120.
    EXPECT_FLOAT_EQ(GetDofFocusNear(), 3.0f);
    EXPECT_FLOAT_EQ(GetDofBlurFar(), 6.0f);
    EXPECT_EQ(g_hud->opened, 1);
    EXPECT_EQ(g_hud->closed, 1);
}

TEST_F(StageIntroScene, theFlightRunsUnderTheStreamCameraWithItsFocusAndTheTitleCard) {
    LoadedKaz common(600);
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    Start();
    Frame();
    Frame();
    Frame();
    const CCameraCtrl& cameras = m_scene->Work().cameraCtrl;
    EXPECT_EQ(cameras.m_eKind, CAMERA_KIND_STREAM);
    EXPECT_TRUE(cameras.m_StreamCamera.IsPlaying());
    EXPECT_FLOAT_EQ(GetDofFocusNear(), 1.0f);
    // A tolerance is used because the distance comes from the sampled camera, whose small sideways
    // offset makes it not exactly 20.
    EXPECT_NEAR(GetDofBlurNear(), 70.0f, 0.01f);
    EXPECT_NEAR(GetDofBlurFar(), 1120.0f, 0.01f);
    // The time limit of 185 s: 3 minutes 05 in English.
    EXPECT_NE(g_hud->texts[2].find("3 "), std::string::npos) << g_hud->texts[2];
    // Only the digits are matched, so the test does not depend on the unit words around them.
    EXPECT_NE(g_hud->texts[2].find(" 05"), std::string::npos) << g_hud->texts[2];
    // The map holds one entry per slot, so this counts different slots and not calls.
    EXPECT_EQ(g_hud->texts.size(), 9u);
    EXPECT_FALSE(m_scene->IsShortIntro());
}

TEST_F(StageIntroScene, aPlayedOutFlightEndsByItself) {
    LoadedKaz common(30);
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    Start();
    // About 30 frames of motion and 60 of fade give 90, the middle of the accepted range.
    const int frames = FramesToLeave(200);
    EXPECT_GE(frames, 85);
    EXPECT_LE(frames, 95);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_START);
}

TEST_F(StageIntroScene, bothShouldersLeadToTheTransformationOpening) {
    LoadedKaz common(600);
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    Start();
    Frame();
    // One frame of both shoulders in the pressed word is enough, even though the skip window is
    // still closed this early.
    Frame(Vyxlib::kPadR1 | Vyxlib::kPadL1);
    Frame();
    EXPECT_EQ(m_scene->GetPrevPhase(), PLAY_PHASE_STAGE_INTRO);
    EXPECT_NE(m_scene->GetPhase(), PLAY_PHASE_STAGE_INTRO);
    // Sound production stays off on this way out, unlike the normal end of the flight, which turns
    // it on.
    EXPECT_FALSE(m_scene->GetSoundProduction());
    EXPECT_EQ(g_hud->closed, 1);
}

TEST_F(StageIntroScene, aShortIntroNeverLeadsToTheTransformationOpening) {
    LoadedKaz common(600);
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    CMissionCtrl::SetMission(0);
    // Mission 40 is on the short list and not cleared, so the intro is short. The id is replaced
    // before Start so that the intro sees it.
    sMsnWrk.missionId[0] = 40;
    Start();
    for (int frame = 0; frame < 30; ++frame) {
        // Both shoulders are held for all 30 frames, and the flight must still be in step 1.
        Frame(0, Vyxlib::kPadR1 | Vyxlib::kPadL1);
    }
    EXPECT_TRUE(m_scene->IsShortIntro());
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_STAGE_INTRO);
    EXPECT_EQ(m_scene->GetPhaseStep(), 1u);
}

// Calls the choice directly, without running the phase. With both files present the stage's own
// wins, and once that entry is erased the same call falls back to the common motion.
TEST_F(StageIntroScene, theStagesOwnMotionComesBeforeTheCommonOne) {
    LoadedKaz own(600);
    LoadedKaz common(600);
    m_files.kazs[StageFileA(0)] = &own.kaz;
    m_files.kazs[kCommonIntroFile] = &common.kaz;
    EXPECT_EQ(ChooseIntroMotion(m_files, 0), &own.kaz);
    m_files.kazs.erase(StageFileA(0));
    EXPECT_EQ(ChooseIntroMotion(m_files, 0), &common.kaz);
}

// The flight step is passed within two frames, but the fade of step 2 still has to run before play
// starts.
TEST_F(StageIntroScene, withoutAnyMotionTheFlightEndsAtOnce) {
    Start();
    Frame();
    Frame();
    EXPECT_EQ(m_scene->GetPhaseStep(), 2u);
    EXPECT_GE(FramesToLeave(100), 0);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_START);
}

} // namespace
