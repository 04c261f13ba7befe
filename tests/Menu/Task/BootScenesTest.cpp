// The boot's scene tasks on the real loader: the notice's and the logos' timings and next scenes
// whatever is pressed and whether their files are there, the sync hand-over the logo's draw reads,
// the movie and demo scenes' exits and the scene table's classes.
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Menu/Task/TaskCopyRight.h"
#include "Menu/Task/TaskEnding.h"
#include "Menu/Task/TaskLogo.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "Menu/Task/TaskResult.h"
#include "Source_Dx11/Io/PadWork.h"
#include "app/SceneTable.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"

#include <functional>
#include <map>
#include <memory>

namespace boottest {
namespace {

using valkor::test::PrintTo;

// Frames spent in each step until the task ended.
struct StepFrames {
    // Keyed by the task's step number. A step the task did not enter has no entry, so at() in a
    // test throws and fails it instead of reading as zero frames.
    std::map<std::int32_t, int> frames;
    int total = 0;
};

// Adds the frame counting and the file set-up that the scene tests share. The parameterised suites
// below derive from it and add WithParamInterface, because it already is a testing::Test and
// TestWithParam would bring in a second one.
class BootScenes : public BootSceneFixture {
protected:
    // Runs the task to its end, or for 5000 frames if it does not end. Hitting the limit is not
    // reported here, so a caller that cares checks m_state for kTaskEnd afterwards.
    template <typename T> StepFrames Run(T* task, std::uint32_t pressed) {
        StepFrames counted;
        for (int i = 0; i < 5000; ++i) {
            // The step is read before the frame runs, so a frame counts for the step it began in,
            // even when its update moves the task on. The frame that ends the task is counted too.
            ++counted.frames[task->GetStep()];
            ++counted.total;
            if (!Frame(task, pressed)) {
                break;
            }
        }
        return counted;
    }
    // Registers the id either way, with a small generated block or as a missing file, so the table
    // knows the file in both cases. The tests call this before InstallTable. Id 641 gets the path
    // "boot/641.bin".
    void AddFile(FileId id, bool present) {
        if (present) {
            m_folder.AddFile(id, "boot/" + std::to_string(id) + ".bin",
                             datakit::RawBlock(restest::Pattern(64, 1)));
        } else {
            m_folder.AddMissing(id, "boot/" + std::to_string(id) + ".bin");
        }
    }
};

struct NoticeCase {
    // Becomes the suffix of the generated test's name, so it has to be unique within its table and
    // made of characters googletest accepts, without spaces.
    const char* name;
    bool filesPresent;
    std::uint32_t pressed; // held every frame
};
const NoticeCase kNoticeCases[] = {
    {"noInput", true, 0},
    {"startEveryFrame", true, Vyxlib::kPadStart},
    {"crossAndCircleEveryFrame", true, Vyxlib::kPadCross | Vyxlib::kPadCircle},
    {"layoutFilesMissing", false, Vyxlib::kPadStart},
};

class NoticeScene : public BootScenes, public testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeScene, showsThreeHundredFramesThenFadesSixtyAndHandsOverToTheFirstCheck) {
    AddFile(CTaskCopyRight::kModelPack, GetParam().filesPresent);
    AddFile(CTaskCopyRight::kLayoutFile, GetParam().filesPresent);
    ASSERT_TRUE(m_folder.InstallTable());
    auto* task = Add(new CTaskCopyRight);
    // Frame sets the pressed word anew before each update, so the buttons count as freshly pressed
    // in each frame. That is stricter than one press: no frame of the wait or the fade may react
    // to it.
    const StepFrames steps = Run(task, GetParam().pressed);
    EXPECT_EQ(task->m_state, Vyxlib::kTaskEnd);
    EXPECT_EQ(GetNextScene(), 3);
    EXPECT_EQ(steps.frames.at(6), 300);
    // The fade starts in the last frame of the wait and is seen done one frame after its 60th step.
    EXPECT_EQ(steps.frames.at(7), 61);
    EXPECT_EQ(steps.frames.at(5), 1);
    EXPECT_TRUE((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0);
    EXPECT_EQ(ScreenFade::GetFadeChannels().colour[0], 1);
    // The parent itself is not stepped by the fixture, so the message the task sent it stays
    // pending and can be checked here.
    EXPECT_EQ(m_parent.m_msgPending, 1);
}
INSTANTIATE_TEST_SUITE_P(Rows, NoticeScene, testing::ValuesIn(kNoticeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The pages are let go in step 5 while that frame's draw runs: the last sync walk before it has already
// told the draw to leave them.
TEST_F(BootScenes, noticeDrawLeavesThePagesBeforeTheyAreLetGo) {
    AddFile(CTaskCopyRight::kModelPack, true);
    AddFile(CTaskCopyRight::kLayoutFile, true);
    ASSERT_TRUE(m_folder.InstallTable());
    auto* task = Add(new CTaskCopyRight);
    bool drawnInStep7 = false;
    // Stops after the frame whose update moved the task into step 5, before step 5 itself has run.
    // The drawn flag is sampled after the frame, when the sync walk has already passed on that
    // frame's values.
    for (int i = 0; i < 5000 && task->GetStep() != 5; ++i) {
        ASSERT_TRUE(Frame(task));
        drawnInStep7 = drawnInStep7 || (task->GetStep() == 7 && task->ArePagesDrawn());
    }
    ASSERT_EQ(task->GetStep(), 5);
    EXPECT_TRUE(drawnInStep7);
    // Has to be checked before the next frame: that one ends the task, and Frame returns at the
    // end without another sync or draw.
    EXPECT_FALSE(task->ArePagesDrawn());
    EXPECT_FALSE(Frame(task));
    EXPECT_EQ(GetNextScene(), 3);
}

struct PictureCase {
    const char* name;
    // A factory and not a finished task, since the test needs two objects: one to ask for its
    // picture id and one to run.
    std::function<CTaskPictureLogo*()> make;
    std::uint32_t systemWord; // the system work's second value
    bool filePresent;
    std::int32_t next;
};
const PictureCase kPictureCases[] = {
    {"zemraLeadsToTheBrand", [] { return new CTaskZemraLogo; }, 0, true, 5},
    {"brandLeadsToTheVyxMovie", [] { return new CTaskBrandLogo; }, 0, true, 6},
    {"soundKitWithAFreshSystemSaveLeadsToTheTitle", [] { return new CTaskCriLogo; }, 0, true, 10},
    {"soundKitWithTheWordSetLeadsToTheOpening", [] { return new CTaskCriLogo; }, 1, true, 9},
    {"missingPictureKeepsItsTime", [] { return new CTaskZemraLogo; }, 0, false, 5},
    {"missingSoundKitPictureKeepsItsTime", [] { return new CTaskCriLogo; }, 0, false, 10},
};

class PictureLogo : public BootScenes, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureLogo, fadesInSixtyHoldsOneTwentyFadesOutSixtyAndGoesOn) {
    GetSystemWork().reserve0 = GetParam().systemWord;
    // The file must be registered before the running task's Init, so a separate object is asked
    // for the id. It is not linked to the parent, and the unique_ptr deletes it.
    std::unique_ptr<CTaskPictureLogo> probe(GetParam().make());
    AddFile(probe->GetPicture(), GetParam().filePresent);
    ASSERT_TRUE(m_folder.InstallTable());
    ScreenFade::RaiseFade(0, 0.0f, 1.0f, 1, true); // the screen is opaque between logos
    auto* task = Add(GetParam().make());
    const StepFrames steps = Run(task, Vyxlib::kPadStart | Vyxlib::kPadCross);
    EXPECT_EQ(task->m_state, Vyxlib::kTaskEnd);
    EXPECT_EQ(GetNextScene(), GetParam().next);
    // Each fade is seen done one frame after its 60th step.
    EXPECT_EQ(steps.frames.at(2), 61);
    EXPECT_EQ(steps.frames.at(3), 120);
    EXPECT_EQ(steps.frames.at(4), 61);
    EXPECT_EQ(steps.frames.at(5), 1);
    // The system work is global and the fixture does not reset it, so the word is put back for the
    // tests that follow.
    GetSystemWork().reserve0 = 0;
}
INSTANTIATE_TEST_SUITE_P(Rows, PictureLogo, testing::ValuesIn(kPictureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The draw follows the step the sync walk handed over, not the step the update has just written.
TEST_F(BootScenes, pictureDrawReadsTheStepOfTheLastSyncWalk) {
    AddFile(641, true);
    ASSERT_TRUE(m_folder.InstallTable());
    auto* task = Add(new CTaskZemraLogo);
    // Drives Update and Sync by hand, because Frame would run both together. Sync is left out for
    // the update that reaches step 2, which leaves the draw's copy one hand-over behind.
    for (int i = 0; i < 3000 && task->GetStep() < 2; ++i) {
        task->m_state = task->Update();
        if (task->GetStep() < 2) {
            task->Sync();
        }
    }
    ASSERT_EQ(task->GetStep(), 2);
    EXPECT_LT(task->GetDrawStep(), 2);
    task->Sync();
    EXPECT_EQ(task->GetDrawStep(), 2);
}

TEST_F(BootScenes, soundKitLogoClosesWhatIsLeftOpenInThreeFrames) {
    AddFile(621, true);
    ASSERT_TRUE(m_folder.InstallTable());
    const StepFrames steps = Run(Add(new CTaskCriLogo), 0);
    // This logo goes through steps 6 and 7 on top of the ones counted in the picture test, and the
    // map lookup fails if either is skipped.
    EXPECT_EQ(steps.frames.at(6), 3);
    EXPECT_EQ(steps.frames.at(7), 1);
}

struct MovieLogoCase {
    const char* name;
    std::function<Vyxlib::CTask*()> make;
    // -1 means the task must not have chosen a scene yet: SetUp stores that value before each
    // test.
    std::int32_t next;
    int fade; // 0 none, 1 rising, 2 opaque reached
    bool ends;
};
const MovieLogoCase kMovieLogoCases[] = {
    {"clientAfterTheFadeLeadsToTheFirstPicture", [] { return new CTaskClientLogo; }, 24, 2, true},
    {"vyxAfterTheFadeLeadsToTheSoundKit", [] { return new CTaskVyxLogo; }, 7, 2, true},
    {"waitsWhileTheFadeRises", [] { return new CTaskClientLogo; }, -1, 1, false},
    {"aMovieThatNeverPlayedLeavesNothingToWaitFor", [] { return new CTaskVyxLogo; }, 7, 0, true},
};

class MovieLogo : public BootScenes, public testing::WithParamInterface<MovieLogoCase> {};

TEST_P(MovieLogo, goesOnOnceTheChildMovieEndedAndTheScreenIsOpaque) {
    Vyxlib::CTask* task = Add(GetParam().make());
    ASSERT_TRUE(Frame(task));
    // The child movie task is linked at the scene priority; here it is not run, its end is posted.
    ASSERT_NE(task->m_child, nullptr);
    EXPECT_EQ(task->m_child->m_priority, 16u);
    // Without the child's message the logo must neither end nor pick a next scene, however many of
    // these frames pass.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Frame(task));
    }
    EXPECT_EQ(GetNextScene(), -1);
    if (GetParam().fade == 1) {
        // A rise of 30 frames cannot be complete in the single frame run below, so the logo has to
        // keep waiting although its movie has ended.
        ScreenFade::RaiseFade(0, 30.0f, 1.0f, 1, true);
    } else if (GetParam().fade == 2) {
        ScreenFade::RaiseFade(0, 0.0f, 1.0f, 1, true);
    }
    task->PostMessage(0);
    // Frame delivers the posted message before Update, so one frame is enough to react. The fade
    // advances only after Update, so the task sees the fade just as RaiseFade left it.
    const bool running = Frame(task);
    EXPECT_EQ(!running, GetParam().ends);
    EXPECT_EQ(GetNextScene(), GetParam().next);
}
INSTANTIATE_TEST_SUITE_P(Rows, MovieLogo, testing::ValuesIn(kMovieLogoCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BootScenes, openingMovieLeadsToTheTitleAndThePromotionToTheResultWithBothFadesCleared) {
    Vyxlib::CTask* opening = Add(new CTaskOpMovie);
    ASSERT_TRUE(Frame(opening));
    opening->PostMessage(0);
    EXPECT_FALSE(Frame(opening));
    EXPECT_EQ(GetNextScene(), 10);

    // Clears the 10 left by the opening, so that the promotion's own choice is what gets checked.
    SetNextScene(-1);
    // Both channels are raised first, otherwise the zero flags at the end would prove nothing.
    ScreenFade::RaiseFade(0, 0.0f, 1.0f, 1, true);
    ScreenFade::RaiseFade(1, 0.0f, 1.0f, 0, true);
    auto* promotion = Add(new CTaskPromotionVideo);
    ASSERT_TRUE(Frame(promotion));
    ASSERT_TRUE(Frame(promotion));
    EXPECT_EQ(promotion->GetStep(), 2);
    ASSERT_TRUE(Frame(promotion));
    EXPECT_EQ(GetNextScene(), -1); // waits for its movie
    promotion->PostMessage(0);
    // The count includes the frame that ends the task: three frames run on and the fourth ends it.
    // A result below the limit of 20 also proves that it ended.
    EXPECT_EQ(RunToEnd(promotion, 20), 4);
    EXPECT_EQ(GetNextScene(), 16);
    EXPECT_EQ(ScreenFade::GetFadeChannels().flags[0], 0u);
    EXPECT_EQ(ScreenFade::GetFadeChannels().flags[1], 0u);
}

struct DemoPartCase {
    const char* name;
    std::int32_t school;
    std::array<bool, 4> shown; // parts 1 to 4
    std::int32_t next;
};
// The shown part is the school plus one: school 2 shows part 3, which is shown[2]. Schools up to 1
// leave for scene 15 and those from 2 on for 13; -1 and 4 test the values just outside the four
// schools.
const DemoPartCase kDemoPartCases[] = {
    {"schoolZeroShowsPartOneAndGoesToItsStory", 0, {true, false, false, false}, 15},
    {"schoolOneShowsPartTwo", 1, {false, true, false, false}, 15},
    {"schoolTwoShowsPartThreeAndGoesToTheHub", 2, {false, false, true, false}, 13},
    {"schoolThreeShowsPartFour", 3, {false, false, false, true}, 13},
    {"noSchoolShowsNone", -1, {false, false, false, false}, 15},
    {"schoolFourShowsNone", 4, {false, false, false, false}, 13},
};

class StartDemo : public BootScenes, public testing::WithParamInterface<DemoPartCase> {};

TEST_P(StartDemo, showsOnlyTheSchoolsPartAndLeavesByTheSchool) {
    for (std::int32_t part = 1; part <= 4; ++part) {
        EXPECT_EQ(IsStartDemoPartShown(GetParam().school, part),
                  GetParam().shown[static_cast<std::size_t>(part - 1)])
            << part;
    }
    // Matters most for school -1, where a bare comparison of the part with school + 1 would match
    // part 0.
    EXPECT_FALSE(IsStartDemoPartShown(GetParam().school, 0));
    // Its layout and textures are missing here: the demo still ends.
    AddFile(CTaskStartDemo::kLayoutResource, false);
    AddFile(CTaskStartDemo::kTextures, false);
    ASSERT_TRUE(m_folder.InstallTable());
    // Set before Add, which runs the task's Init at once.
    GetGameWork().school = GetParam().school;
    auto* task = Add(new CTaskStartDemo);
    // RunToEnd returns the limit when the task is still running, so a smaller count means the demo
    // ended by itself.
    EXPECT_LT(RunToEnd(task, 3000, Vyxlib::kPadStart), 3000);
    EXPECT_EQ(GetNextScene(), GetParam().next);
    // The game work outlives the test and the fixture leaves it alone, so the school is set back
    // to none.
    GetGameWork().school = -1;
}
INSTANTIATE_TEST_SUITE_P(Rows, StartDemo, testing::ValuesIn(kDemoPartCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BootScenes, startDemoDrawsWhatTheSyncWalkHandedOver) {
    AddFile(CTaskStartDemo::kLayoutResource, true);
    AddFile(CTaskStartDemo::kTextures, true);
    ASSERT_TRUE(m_folder.InstallTable());
    auto* task = Add(new CTaskStartDemo);
    // Only Update runs here, so the update's side can already be drawing while the draw's side
    // still holds its old value until Sync.
    for (int i = 0; i < 3000 && !task->IsDrawing(); ++i) {
        task->m_state = task->Update();
    }
    ASSERT_TRUE(task->IsDrawing());
    EXPECT_FALSE(task->IsDrawn());
    task->Sync();
    EXPECT_TRUE(task->IsDrawn());
}

// Without a save folder the save fails: the failure is shown and the hub still follows.
TEST_F(BootScenes, aFailedAutoSaveIsShownAndTheHubFollows) {
    auto* task = Add(new CTaskAutoSave);
    EXPECT_LT(RunToEnd(task, 3000), 3000);
    EXPECT_TRUE(task->IsFailureShown());
    EXPECT_EQ(GetNextScene(), 13);
}

struct SceneClassCase {
    const char* name;
    SCENE_ID scene;
    std::function<bool(Vyxlib::CTask*)> is;
};
// False for a null task, so a factory that returns nothing fails the row. A class derived from T
// passes as well.
template <typename T> bool Is(Vyxlib::CTask* task) {
    return dynamic_cast<T*>(task) != nullptr;
}
// The numbers are the ones the scenes above hand over: 4 leads to 24, then 5, 6 and 7, and from
// there to 9 when the system word is set. Renumbering a scene means changing both places.
const SceneClassCase kSceneClassCases[] = {
    {"notice", 2, Is<CTaskCopyRight>},
    {"clientLogo", 4, Is<CTaskClientLogo>},
    {"zemraLogo", 24, Is<CTaskZemraLogo>},
    {"brandLogo", 5, Is<CTaskBrandLogo>},
    {"vyxLogo", 6, Is<CTaskVyxLogo>},
    {"soundKitLogo", 7, Is<CTaskCriLogo>},
    {"opening", 9, Is<CTaskOpMovie>},
    {"result", 16, Is<CTaskResult>},
    {"ending", 17, Is<CTaskEnding>},
    {"arcadeEnding", 18, Is<CTaskArcadeEnding>},
    {"autoSave", 19, Is<CTaskAutoSave>},
    {"startDemo", 20, Is<CTaskStartDemo>},
    {"promotion", 21, Is<CTaskPromotionVideo>},
};

// Needs no data folder or parent, as the tasks are only constructed and their Init is not run. It
// therefore does without the boot fixture.
class SceneTable : public testing::TestWithParam<SceneClassCase> {};

TEST_P(SceneTable, createsTheScenesTask) {
    // The scene number is the index into the table, so the order of the table's entries is part of
    // what is tested.
    const SceneTaskFactory factory = GetSceneTable()[static_cast<std::size_t>(GetParam().scene)].factory;
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<Vyxlib::CTask> task(factory());
    EXPECT_TRUE(GetParam().is(task.get()));
}
INSTANTIATE_TEST_SUITE_P(Rows, SceneTable, testing::ValuesIn(kSceneClassCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace boottest
