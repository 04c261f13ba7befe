// The ending scenes: the arcade ending's timeline and background rows, the ending's choice of child,
// and the arcade ending's two workers handing over through fields of one writer each.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Menu/Task/TaskEnding.h"
#include "Movie/Movie.h"
#include "Movie/TaskMovie.h"
#include "platform/kit/Movie.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/MovieWriter.h"

#include <atomic>
#include <thread>

namespace boottest {
namespace {

using valkor::test::PrintTo;

// One row: a music number and the file the lookup must return for it.
struct BackgroundCase {
    const char* name;
    std::int32_t music;
    FileId file;
};
// Music 0 and 19 fit the sum 272 + music, giving 272 and 291. From 20 on that sum no longer holds:
// 20 expects 297, 22 expects 294 and 25 expects 292. The rows for 27, 33, 34 and -1 expect 272,
// the file of music 0, so a number without a picture of its own still gets a valid file.
const BackgroundCase kBackgroundCases[] = {
    {"firstInOrder", 0, 272}, {"lastInOrder", 19, 291},  {"twentyOutOfOrder", 20, 297},
    {"twentyTwo", 22, 294},   {"twentyFive", 25, 292},   {"twentySevenFallsBack", 27, 272},
    {"thirtyThree", 33, 272}, {"pastTheTable", 34, 272}, {"negative", -1, 272},
};

class ArcadeBackground : public testing::TestWithParam<BackgroundCase> {};

TEST_P(ArcadeBackground, pictureByMusicNumber) {
    EXPECT_EQ(ArcadeBackgroundFile(GetParam().music), GetParam().file);
}
INSTANTIATE_TEST_SUITE_P(Rows, ArcadeBackground, testing::ValuesIn(kBackgroundCases),
                         [](const auto& row) { return std::string(row.param.name); });

// One call of the step function: the timeline before it, the inputs, and the timeline and cue
// expected after it. The cue is the return value, while phase and alpha are changed in place.
struct TimelineCase {
    const char* name;
    ArcadeTimeline start;
    std::int32_t seconds;
    bool skippable;
    bool pressed;
    ArcadeTimeline end;
    ArcadeCue cue;
};
// A step of 1.0 moves alpha by 1/180, about 0.0056. From 0.002 the fade-out would pass below zero,
// so it is held at 0 and the phase goes on to 2; from 0.999 the fade-in is held at 1. The step
// that enters phase 1 or 3 leaves alpha alone. At 180 seconds the change of phase wins over a
// press, so that row expects no skip cue.
const TimelineCase kTimelineCases[] = {
    {"pressBeforeTenSecondsIsIgnored", {0, 1.0f}, 9, true, true, {0, 1.0f}, ArcadeCue::kNone},
    {"tenSecondsStartsTheFadeOut", {0, 1.0f}, 10, true, false, {1, 1.0f}, ArcadeCue::kNone},
    {"pressWhileFadingIsIgnored", {1, 0.5f}, 50, true, true, {1, 0.5f - 1.0f / 180.0f}, ArcadeCue::kNone},
    {"fadeOutEndsAtZero", {1, 0.002f}, 12, true, false, {2, 0.0f}, ArcadeCue::kNone},
    {"pressAfterTheFadeSkips", {2, 0.0f}, 20, true, true, {2, 0.0f}, ArcadeCue::kSkip},
    {"notSkippableIgnoresThePress", {2, 0.0f}, 20, false, true, {2, 0.0f}, ArcadeCue::kNone},
    {"oneEightySecondsFadesBackIn", {2, 0.0f}, 180, true, true, {3, 0.0f}, ArcadeCue::kNone},
    {"fadeInRises", {3, 0.0f}, 181, true, false, {3, 1.0f / 180.0f}, ArcadeCue::kNone},
    {"fadeInStopsAtOne", {3, 0.999f}, 182, true, false, {3, 1.0f}, ArcadeCue::kNone},
    {"oneEightyFiveEnds", {3, 1.0f}, 185, true, false, {3, 1.0f}, ArcadeCue::kEnd},
};

class ArcadeTimelineRows : public testing::TestWithParam<TimelineCase> {};

TEST_P(ArcadeTimelineRows, stepsPhaseAndAlpha) {
    ArcadeTimeline timeline = GetParam().start;
    EXPECT_EQ(
        StepArcadeTimeline(timeline, GetParam().seconds, 1.0f, GetParam().skippable, GetParam().pressed),
        GetParam().cue);
    EXPECT_EQ(timeline.phase, GetParam().end.phase);
    // Alpha comes from float arithmetic, so it is compared with a tolerance while the phase must
    // match exactly.
    EXPECT_NEAR(timeline.alpha, GetParam().end.alpha, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Rows, ArcadeTimelineRows, testing::ValuesIn(kTimelineCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The fade-out after ten seconds takes 180 frame units.
TEST(ArcadeTimelineRun, movieLayerFadesOutOverOneEightyFrames) {
    ArcadeTimeline timeline;
    // This step only enters phase 1 and leaves alpha at 1, so the loop below counts nothing but
    // fading steps.
    StepArcadeTimeline(timeline, 10, 1.0f, true, false);
    int frames = 0;
    // The limit of 1000 ends the loop if the phase never leaves 1; the count check then fails
    // instead of the test hanging.
    while (timeline.phase == 1 && frames < 1000) {
        StepArcadeTimeline(timeline, 11, 1.0f, true, false);
        ++frames;
    }
    // 1/180 has no exact float value, so repeated subtraction may reach zero one step early or
    // late.
    EXPECT_NEAR(frames, 180, 1);
}

class Ending : public BootSceneFixture {
protected:
    // The mission work is global, so category and mission are zeroed before and after each test;
    // otherwise one test's category would choose the ending of the next.
    void SetUp() override {
        BootSceneFixture::SetUp();
        sMsnWrk.category = 0;
        sMsnWrk.missionId[0] = 0;
    }
    void TearDown() override {
        sMsnWrk.category = 0;
        sMsnWrk.missionId[0] = 0;
        BootSceneFixture::TearDown();
    }
};

TEST_F(Ending, arcadeCategoryPlaysTheArcadeEndingElseTheStaffMovieThenTheResult) {
    for (const std::int32_t category : {0, 1, 2}) {
        sMsnWrk.category = category;
        // The next scene is reset for each category, so the 16 checked below must have been
        // written in this pass.
        SetNextScene(-1);
        auto* task = Add(new CTaskEnding);
        EXPECT_EQ(task->IsArcade(), category == 1);
        ASSERT_TRUE(Frame(task));
        ASSERT_TRUE(Frame(task));
        ASSERT_NE(task->m_child, nullptr);
        // The child's real type shows the choice: category 1 gets the arcade ending, 0 and 2 the
        // movie task.
        EXPECT_EQ(dynamic_cast<CTaskArcadeEnding*>(task->m_child) != nullptr, category == 1) << category;
        EXPECT_EQ(dynamic_cast<CTaskMovie*>(task->m_child) != nullptr, category != 1) << category;
        EXPECT_EQ(task->m_child->m_priority, 16u);
        // The test posts the message itself, so the parent goes on without the child having to
        // play through.
        task->PostMessage(0);
        EXPECT_EQ(RunToEnd(task, 10), 2);
        EXPECT_EQ(GetNextScene(), 16);
        // The children are removed here so that the next category starts with none left over.
        Vyxlib::CTask::KillChildren(&m_parent);
    }
}

// The arcade ending on its two workers at once, each running flat out as the update and render
// workers do between sync walks. Its movie is a short one, so the run goes through the start, the
// early end and the close; under TSan any field written on one side and read on the other without an
// atomic hand-over shows as a race.
class ArcadeWorkers : public Ending {
protected:
    void SetUp() override {
        Ending::SetUp();
        datakit::MovieDesc desc;
        desc.width = 32;
        desc.height = 18;
        desc.frameCount = 6;
        // The pattern depends on the frame index i, and the size given to it must match the 32 by
        // 18 of the description.
        const auto movie = datakit::WriteRawMovie(
            desc, [](std::uint32_t i, std::uint8_t* frame) { datakit::FillMoviePattern(32, 18, i, frame); });
        m_folder.AddFile(CTaskArcadeEnding::kMovie, "movie/arcade.vmv", movie, 1);
        m_folder.AddFile(272, "picture/272.bin", datakit::RawBlock(restest::Pattern(64, 2)));
        // The table is installed after both files were added, since the task looks them up by
        // number.
        ASSERT_TRUE(m_folder.InstallTable());
        CMovie::InitLibrary();
    }
    // The base teardown comes before the library exit, the reverse of the setup order, so a movie
    // still held by a task is not released after its library has gone.
    void TearDown() override {
        Ending::TearDown();
        CMovie::ExitLibrary();
    }
};

TEST_F(ArcadeWorkers, updateAndDrawRunTogetherToTheEnd) {
    auto* task = Add(new CTaskArcadeEnding);
    EXPECT_EQ(task->GetBackground(), 272);
    std::atomic<bool> done{false};
    // This thread calls nothing but Draw, and the test's own thread calls nothing but Update, so
    // each side keeps to one worker's role.
    std::thread render([&] {
        while (!done.load()) {
            task->Draw();
            std::this_thread::yield();
        }
    });
    bool ended = false;
    // The loop has no frame pacing, hence the large limit; it only keeps a stuck ending from
    // hanging the test.
    for (int frame = 0; frame < 200000 && !ended; ++frame) {
        task->m_state = task->Update();
        // A step of 10 per pass shortens the screen fades the ending may wait for.
        ScreenFade::Update(10.0f);
        ended = task->m_state == Vyxlib::kTaskEnd;
        std::this_thread::yield();
    }
    // The flag is set whether or not the ending finished, so join returns, and the checks below
    // run with no other thread drawing.
    done = true;
    render.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(task->GetMovieState(), CTaskArcadeEnding::kMovieDone);
    EXPECT_FALSE(task->IsBackgroundDrawn());
    EXPECT_EQ(m_parent.m_msgPending, 1);
    // The arcade ending writes no scene: its parent decides.
    EXPECT_EQ(GetNextScene(), -1);
}

TEST_F(ArcadeWorkers, aMovieThatCannotPlayStillEnds) {
    // The file goes after the table was installed, so its entry is still there but the data cannot
    // be read. The ending has to finish on its own instead of waiting for a movie that never
    // starts.
    std::filesystem::remove(m_folder.Root() / "GameData/movie/arcade.vmv");
    auto* task = Add(new CTaskArcadeEnding);
    bool ended = false;
    for (int frame = 0; frame < 20000 && !ended; ++frame) {
        ended = !Frame(task);
    }
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace boottest
