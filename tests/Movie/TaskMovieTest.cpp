// The movie task's phases, skip, fades and story exit, driven frame by frame the way the loop does
// (update walk, sync walk, draw walk), with the movie kit in lockstep under a test clock.
#include "Movie/TaskMovie.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/FileNameInfo.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "app/SceneTable.h"
#include "platform/kit/Movie.h"
#include "platform/os/Clock.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/MissionBlockWriter.h"
#include "tools/datakit/MovieWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

using valkor::test::PrintTo;

namespace kit = platform::kit;

// At 30 frames a second this is two thirds of a second, short enough for a test to play the movie
// to its end.
constexpr std::uint32_t kFrames = 20;
// The ids are related in the story tests: a movie record's parameter is added to this one, so
// parameter 2 gives 14388, the opening.
constexpr FileId kLogo = 14386;
constexpr FileId kOpening = 14388;
constexpr FileId kLongName = 5000;

class MovieTask : public testing::Test {
protected:
    // The file table holds relative names, so the test works in its own folder with a GameData
    // directory below it. The earlier working folder is kept to be restored.
    void SetUp() override {
        m_previousFolder = std::filesystem::current_path();
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_taskmovie_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        std::filesystem::current_path(m_root);
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(2);
        MemoryCtrl::Init();
        datakit::MovieDesc desc;
        desc.width = 64;
        desc.height = 36;
        desc.frameCount = kFrames;
        const auto movie = datakit::WriteRawMovie(
            desc, [](std::uint32_t i, std::uint8_t* frame) { datakit::FillMoviePattern(64, 36, i, frame); });
        ASSERT_TRUE(datakit::WriteFileBytes(m_root / "GameData/movie/logo.vmv", movie));
        ASSERT_TRUE(datakit::WriteFileBytes(m_root / "GameData/movie/opening.vmv", movie));
        datakit::FileNameTableWriter names;
        names.Add(kLogo, {"movie/logo.vmv", 1, 255, 0});
        names.Add(kOpening, {"movie/opening.vmv", 1, 255, 0});
        names.Add(kLongName, {"movie/" + std::string(130, 'x') + ".vmv", 1, 255, 0});
        const auto table = names.Build();
        // The table is copied into a block from the engine's resource memory and handed over from
        // there; the test doesn't free it. That is why MemoryCtrl must be set up first.
        void* block = MemoryCtrl::Alloc(MemoryRegion::kResourceCpu, table.size());
        ASSERT_NE(block, nullptr);
        std::memcpy(block, table.data(), table.size());
        ASSERT_TRUE(CFileNameInfo::SetTable(block, static_cast<std::uint32_t>(table.size())));
        CMovie::InitLibrary();
        // The fade channels are global, so a fade left over from an earlier test would otherwise
        // run on into this one.
        ScreenFade::GetFadeChannels() = {};
        Vyxlib::ResetPadWork();
        // A value the task doesn't send: a message of 0 can then be told from no message at all.
        m_parent.m_msg = 99;
    }
    void TearDown() override {
        // Any task still linked goes first, since it holds a movie that needs the library, the
        // file table and the memory taken down after it.
        Vyxlib::CTask::KillChildren(&m_parent);
        CMovie::ExitLibrary();
        CFileNameInfo::Exit();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
        Vyxlib::ResetPadWork();
        // The test folder has to be left before it is removed, because Windows doesn't delete a
        // process's current directory.
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_root);
    }

    // Init runs at once, and its result becomes the task's state. The task belongs to the parent
    // from here on, until Drop or the teardown deletes it.
    CTaskMovie* Add(CTaskMovie* task) {
        Vyxlib::CTask::AddChild(&m_parent, task, kPriorityScene);
        task->m_state = task->Init();
        return task;
    }
    // The reap walk's part: unlinked, then deleted.
    static void Drop(CTaskMovie* task) {
        Vyxlib::CTask::Remove(task);
        delete task;
    }
    // One frame of the loop: the update side (the common task's fade step, the task's update), the sync
    // walk, the draw walk; the clock then moves on one 30th of a second.
    void Frame(CTaskMovie* task, bool pressStart = false) {
        Vyxlib::SetPadPressed(pressStart ? CTaskMovie::kStart : 0);
        // The fade steps before the task does, so the task's update sees this frame's fade value.
        ScreenFade::Update(1.0f);
        if (task->m_state != Vyxlib::kTaskEnd) {
            task->m_state = task->Update();
        }
        // An Update that returns kTaskEnd gets no Sync or Draw in the same frame.
        if (task->m_state != Vyxlib::kTaskEnd) {
            task->Sync();
            task->Draw();
        }
        ++m_frame;
        // The time is worked out anew from the frame count, so rounding doesn't add up over the
        // frames. It is rounded up so that frame n is already due at its own time.
        m_now = 1000 + (m_frame * 1000000000u + 29) / 30;
    }

    std::filesystem::path m_previousFolder;
    std::filesystem::path m_root;
    std::atomic<std::uint64_t> m_now{1000};
    std::uint64_t m_frame = 0;
    platform::os::ScopedClock m_clock{[this] { return m_now.load(); }};
    kit::ScopedMvLockstep m_lockstep;
    Vyxlib::CTask m_parent; // receives the task's message
};

struct PhaseCase {
    const char* name;
    std::uint8_t skippable;
    std::uint8_t fadeIn;
    std::uint8_t skipFade;
    std::int32_t startAt;    // frame of the START press, -1 none
    bool skipped;            // the movie leaves phase 2 at the press
    std::int32_t fadeFrames; // frames in phase 3 (the fade-out), about
};

// In the skipped rows fadeIn and skipFade are set opposite to each other, which shows that
// skipFade alone decides about the fade-out there. The START press at frame 5 comes long before
// the movie's 20 frames are over.
const PhaseCase kPhaseCases[] = {
    {"skippedWithFadeOutOnSkipFadesThirtyFrames", 1, 0, 1, 5, true, 30},
    {"skippedWithoutFadeOutOnSkipStopsAtOnce", 1, 1, 0, 5, true, 1},
    {"notSkippableIgnoresStartAndFadesOutWithFadeIn", 0, 1, 1, 5, false, 30},
    {"notSkippableWithoutFadeInStopsAtTheEnd", 0, 0, 0, 5, false, 1},
};

class MovieTaskPhases : public MovieTask, public testing::WithParamInterface<PhaseCase> {};

// Records the frames in which the task goes from phase 2 to 3 and from 3 to 4; their difference is
// the length of the fade-out.
TEST_P(MovieTaskPhases, leavePlayAsTheFlagsSayAndEndWithMessageZero) {
    const PhaseCase& row = GetParam();
    CTaskMovie* task = Add(new CTaskMovie(kLogo, row.skippable, row.fadeIn, 0, row.skipFade, 0));
    std::int32_t leftPlay = -1, stopping = -1;
    // The limit of 200 leaves ample room for 20 movie frames and 30 fade frames, and keeps a task
    // that never ends from blocking the run.
    for (std::int32_t frame = 0; frame < 200 && task->m_state != Vyxlib::kTaskEnd; ++frame) {
        // The phase is read before and after the step, so a change is credited to the frame that
        // caused it.
        const std::int32_t before = task->GetPhase();
        Frame(task, frame == row.startAt);
        if (before == 2 && task->GetPhase() == 3) {
            leftPlay = frame;
        }
        if (before == 3 && task->GetPhase() == 4) {
            stopping = frame;
        }
        // Looked at early in the movie, while a fade-in is still running; later the flag could be
        // gone again.
        if (task->GetPhase() == 2 && frame == 2) {
            EXPECT_EQ(row.fadeIn != 0,
                      (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeLowering) != 0)
                << "fade-in";
        }
    }
    ASSERT_EQ(task->m_state, Vyxlib::kTaskEnd);
    EXPECT_EQ(task->GetPhase(), 5);
    EXPECT_EQ(m_parent.m_msgPending, 1);
    EXPECT_EQ(m_parent.m_msg, 0u);
    if (row.skipped) {
        // A skip takes effect in the very frame of the press, not one later.
        EXPECT_EQ(leftPlay, row.startAt);
    } else {
        // The movie's last frame is due about kFrames frames after the start.
        EXPECT_GE(leftPlay, static_cast<std::int32_t>(kFrames));
    }
    // Without a fade-out the task still spends about one frame in phase 3, hence 1 and not 0. One
    // frame either way is accepted.
    EXPECT_NEAR(stopping - leftPlay, row.fadeFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, MovieTaskPhases, testing::ValuesIn(kPhaseCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MovieTask, playsAtTheVolumeOfItsTableRowAndAtFullVolumeOutsideIt) {
    struct Row {
        FileId id;
        std::int32_t row;
    };
    for (const Row& r : {Row{kOpening, 0}, Row{kLogo, -1}}) {
        CTaskMovie* task = Add(new CTaskMovie(static_cast<std::uint32_t>(r.id), 1, 0, 0, 0, 0));
        EXPECT_FLOAT_EQ(task->GetVolume(), 1.0f) << r.id;
        // Four frames are enough for the task to get through preparation and into phase 2, where
        // the movie itself must have taken over the task's volume.
        for (int i = 0; i < 4; ++i) {
            Frame(task);
        }
        EXPECT_EQ(task->GetPhase(), 2) << r.id;
        EXPECT_FLOAT_EQ(task->GetMovie().GetVolume(), 1.0f) << r.id;
        // Each task is removed before the next one is added, so two movies never play side by
        // side.
        Drop(task);
    }
}

// The name in the table has 6 + 130 + 4 = 140 characters. A movie refuses such a name with its
// error status, but the task must finish by itself, and by then the status is kStop.
TEST_F(MovieTask, aNameTooLongForThePlayerEndsTheTaskWithoutPlaying) {
    CTaskMovie* task = Add(new CTaskMovie(kLongName, 1, 1, 0, 1, 0));
    for (int i = 0; i < 10 && task->m_state != Vyxlib::kTaskEnd; ++i) {
        Frame(task);
    }
    EXPECT_EQ(task->m_state, Vyxlib::kTaskEnd);
    EXPECT_EQ(task->GetMovie().GetStatus(), kit::MvStatus::kStop);
}

// The three components are red, green and blue, from 0 to 1.
TEST_F(MovieTask, theBackgroundColoursAreBlackWhiteAndRed) {
    EXPECT_EQ(MovieColor(0), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(MovieColor(1), (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(MovieColor(2), (std::array<float, 3>{1, 0, 0}));
}

// index is the record now playing; the expected scene comes from the record after it.
struct ExitCase {
    const char* name;
    std::vector<StoryRecord> records;
    std::int32_t index;
    std::int32_t scene;
    std::uint32_t movie; // 0: no chained movie
};

// The next record's first value selects the scene: 3 leads to 15, 7 to 23 and 5 to 12. With no
// next record the scene is 16. For a movie the second value is added to 14386, so {7, 2} gives
// 14388.
const ExitCase kExitCases[] = {
    {"storySceneNextGoesToTheStory", {{7, 0}, {3, 0}}, 0, 15, 0},
    {"movieNextChainsIntoIt", {{7, 0}, {7, 2}}, 0, 23, 14388},
    {"missionNextGoesToTheMission", {{7, 0}, {5, 0}}, 0, 12, 0},
    {"pastTheListGoesToTheResult", {{3, 0}, {7, 0}}, 1, 16, 0},
};

class StoryExitRows : public testing::TestWithParam<ExitCase> {};

TEST_P(StoryExitRows, chooseTheNextSceneFromTheNextRecord) {
    const ExitCase& row = GetParam();
    const StoryExit exit = ChooseStoryExit(row.records, row.index);
    EXPECT_EQ(exit.nextScene, row.scene);
    // The index moves on in every case, even past the end: from index 1 in a list of two it
    // becomes 2.
    EXPECT_EQ(exit.storyIndex, row.index + 1);
    EXPECT_EQ(exit.chainMovie, row.movie != 0);
    // The movie id has a meaning only when a movie follows, so it is left unchecked otherwise.
    if (row.movie != 0) {
        EXPECT_EQ(exit.movieId, row.movie);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StoryExitRows, testing::ValuesIn(kExitCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MovieTask, theSceneSwitchBuildsSceneTwentyThreeFromTheMovieRequest) {
    // The request has to be stored before the factory runs: the factory takes no arguments, so
    // what to play reaches the new task this way.
    RequestMovieScene(static_cast<std::uint32_t>(kLogo));
    const SceneTaskFactory factory = GetSceneTable()[23].factory;
    ASSERT_NE(factory, nullptr);
    auto* task = dynamic_cast<CTaskMovie*>(factory());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->m_sync, 1u) << "the phase machine runs in the sync walk";
    Add(task);
    for (int i = 0; i < 4; ++i) {
        Frame(task);
    }
    EXPECT_EQ(task->GetPhase(), 2);
    // Story mode (the request's last word): past the end of an empty story list the result scene is next.
    Drop(task);
    EXPECT_EQ(GetNextScene(), 16);
}

TEST_F(MovieTask, aStoryMovieStepsTheMissionsStoryList) {
    // Play, two movies (event parameters 3 and 2), a story scene.
    const auto block = datakit::MissionBlock(
        {{{datakit::BlankMissionInfo()}, {}, {{5, 0, 0, 0}, {7, 0, 3, 0}, {7, 0, 2, 0}, {3, 0, 0, 0}}}});
    CMissionCtrl::Init();
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    CMissionCtrl::SetMission(0);
    CMissionCtrl::SetCurrentStoryIndex(0);
    // Expected movie id and scene after each step. The list starts on record 0, so the first step
    // meets {7, 0, 3, 0} and asks for 14386 + 3, the second for 14386 + 2, and the third meets the
    // story scene, where 0 means that no movie is requested.
    const std::pair<std::uint32_t, std::int32_t> steps[] = {{kLogo + 3, 23}, {kLogo + 2, 23}, {0, 15}};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        // Clears the result of the step before. Two steps expect scene 23, and the second would
        // otherwise pass without anything being set.
        SetNextScene(-1);
        // No frame is run: adding the task and dropping it is enough to move the story list on by
        // one record.
        Drop(Add(new CTaskMovie(static_cast<std::uint32_t>(kLogo), 1, 1, 0, 1, 1)));
        EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(GetNextScene(), steps[k].second) << k;
        if (steps[k].first != 0) {
            EXPECT_EQ(GetMovieRequest().fileId, steps[k].first) << k;
        }
    }
    CMissionCtrl::Exit();
}

} // namespace
