/*
 * Checks the stage's floor and wall meshes, first on one thread with known hit points, then from
 * eight jobs at once inside the running engine. Both tests cut the two blocks out of a touch
 * table, hand them to a field's Setup and lock a shared work buffer before asking. In the engine
 * test a task loads the table, records the serial answers and starts jobs that repeat the same
 * questions. The jobs share the field, the questions and the serial answers for reading, while
 * each has its own checker and buffer; the field is released after the jobs have been waited for.
 */
#include "Engine/Touch/FieldTouch.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Task/Control.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "Source_Dx11/System/Thread.h"
#include "app/AppMain.h"
#include "app/Composition.h"
#include "app/FrameWorker.h"
#include "platform/service/GameService.h"
#include "tests/Engine/Touch/TouchTestMesh.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using touchtest::V;
using Vyxlib::CTask;

// The floor and wall blocks of a touch table (the data of a touch-table file): entries 1 and 2 of its
// section 5, checked before use.
struct StageBlocks {
    // The pointers are what the table's section lookup returns; nothing here frees them, so the
    // table has to stay loaded while they are in use.
    void* floor = nullptr;
    std::uint64_t floorSize = 0;
    void* wall = nullptr;
    std::uint64_t wallSize = 0;
};

bool FindStageBlocks(void* table, std::uint64_t size, StageBlocks* out) {
    // The order matters: the section count is read only from a table that is not null and has
    // passed the block check. Entries 1 and 2 are used, so the section needs at least three.
    if (table == nullptr || !Vyxlib::IsBinBlockValid(table, size) ||
        Vyxlib::GetBinSectionCount(table, 5) < 3) {
        return false;
    }
    out->floor = Vyxlib::GetBinSectionEntry(table, 5, 1);
    out->floorSize = Vyxlib::GetBinSectionEntrySize(table, 5, 1);
    out->wall = Vyxlib::GetBinSectionEntry(table, 5, 2);
    out->wallSize = Vyxlib::GetBinSectionEntrySize(table, 5, 2);
    // On false the output may already be partly filled, so callers must go by the result.
    return out->floor != nullptr && out->wall != nullptr;
}

// The questions every job asks: segments down onto the floor, ramp and pit and across to the walls, and
// spheres resting on the floor and against a wall.
struct Question {
    // For a sphere, start is the centre and end is not used.
    Vector4 start, end;
    float radius; // 0: a segment
};

std::vector<Question> StageQuestions() {
    std::vector<Question> questions;
    // 20 values of x and 10 of z with three questions each, plus the two below, make 602. The
    // fractions keep the points off whole coordinates.
    for (int i = -19; i <= 19; i += 2) {
        for (int j = -19; j <= 19; j += 4) {
            const float x = static_cast<float>(i) + 0.5f, z = static_cast<float>(j) + 0.25f;
            questions.push_back({V(x, 5, z), V(x, -5, z), 0.0f});
            // Gives both hits and misses: from x -18.5 the segment ends at 11.5, short of the wall
            // at x 20, while from -8.5 it ends at 21.5, beyond it.
            questions.push_back({V(x, 1, z), V(x + 30, 1, z), 0.0f});
            // The centre is 0.4 above the floor and the radius 0.5, so the sphere dips 0.1 into
            // it.
            questions.push_back({V(x, 0.4f, z), {}, 0.5f});
        }
    }
    // Goes down through the pit, where the floor has a hole, so at least one segment misses.
    questions.push_back({V(15, 5, 15), V(15, -5, 15), 0.0f});
    // 19.6 + 0.5 = 20.1, just past the wall at x 20.
    questions.push_back({V(19.6f, 1, 0), {}, 0.5f});
    return questions;
}

struct Answer {
    bool hit = false;
    std::int32_t kind = -1;
    TouchHit record;
};

// Floats are compared exactly, because the same question on the same data must repeat the same
// result. After a miss the record is ignored, as it holds no hit.
bool operator==(const Answer& a, const Answer& b) {
    return a.hit == b.hit && a.kind == b.kind &&
           (!a.hit || (a.record.point.x == b.record.point.x && a.record.point.y == b.record.point.y &&
                       a.record.point.z == b.record.point.z && a.record.t == b.record.t &&
                       a.record.material == b.record.material));
}

// Asks every question through a checker of its own over the field's meshes and the buffer it locked.
std::vector<Answer> Ask(CFieldTouch& field, TouchLink* work, const std::vector<Question>& questions) {
    // A local checker, because setting work on the field's shared one would let jobs overwrite
    // each other's buffer.
    CChkPolyTch checker;
    checker.SetWork(work);
    checker.SetData1(&field.GetData(0));
    checker.SetData2(&field.GetData(1));
    std::vector<Answer> answers(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        Answer& a = answers[i];
        if (q.radius == 0.0f) {
            a.hit = checker.CheckLine(q.start, q.end, &a.record, kTouchDefaultMask, false, &a.kind);
        } else {
            // Spheres bypass the checker and ask the meshes directly, the wall only if the floor
            // misses. The kind stays at -1 for them even on a hit.
            a.hit = field.GetData(0).QueryVolume(work, &a.record, q.start, q.radius, kTouchDefaultMask) ||
                    field.GetData(1).QueryVolume(work, &a.record, q.start, q.radius, kTouchDefaultMask);
        }
    }
    return answers;
}

class SampleStageTouch : public testing::Test {
protected:
    SampleStageTouch() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
    }
    ~SampleStageTouch() override {
        // The field goes before the memory system it was set up under; the rest is undone in
        // reverse order, and the size shift returns to 0 for later tests.
        m_field.Release();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    CFieldTouch m_field;
};

TEST_F(SampleStageTouch, floorRampWallAndPitAnswerWhereTheyWereBuilt) {
    std::vector<std::uint8_t> file = sampledata::StageTouchFile();
    ASSERT_EQ(Vyxlib::GetBinBlockType(file.data()), Vyxlib::kBinContainer);
    // The file is a container; the touch table is entry 0 of its section 0, and the two blocks lie
    // one level deeper.
    void* table = Vyxlib::GetBinSectionEntry(file.data(), 0, 0);
    StageBlocks blocks;
    ASSERT_TRUE(FindStageBlocks(table, Vyxlib::GetBinSectionEntrySize(file.data(), 0, 0), &blocks));
    ASSERT_TRUE(m_field.Setup(blocks.floor, blocks.floorSize, blocks.wall, blocks.wallSize));
    // The floor has more polygons: it sizes the buffers.
    EXPECT_EQ(CPolyTouch::GetBufferSize(), (17u + 1) * 72);
    // A negative number means that no buffer was locked.
    const std::int32_t number = CPolyTouch::LockBuffer();
    ASSERT_GE(number, 0);
    // This is the field's own checker, with floor and wall already bound as sources 1 and 2 by
    // Setup; it still lacks work links.
    CChkPolyTch& checker = m_field.GetChecker();
    checker.SetWork(CPolyTouch::GetBuffer(number));
    struct Row {
        const char* name;
        Vector4 start, end;
        bool hits;
        std::int32_t kind;
        float x, y;
    };
    // The ramp row meets height 1 at x 15. The pit row crosses the same heights as the floor row
    // but finds no polygon, so its position columns are not compared.
    const Row rows[] = {
        {"floor", V(-10, 5, -10), V(-10, -5, -10), true, CChkPolyTch::kHitSource1, -10, 0},
        {"rampHalfWayUp", V(15, 5, 0), V(15, -5, 0), true, CChkPolyTch::kHitSource1, 15, 1},
        {"wall", V(15, 2.5f, 0.5f), V(25, 2.5f, 0.5f), true, CChkPolyTch::kHitSource2, 20, 2.5f},
        {"pit", V(15, 5, 15), V(15, -5, 15), false, -1, 0, 0},
    };
    for (const Row& row : rows) {
        TouchHit hit;
        std::int32_t kind = -1;
        ASSERT_EQ(checker.CheckLine(row.start, row.end, &hit, kTouchDefaultMask, false, &kind), row.hits)
            << row.name;
        EXPECT_EQ(kind, row.kind) << row.name;
        if (row.hits) {
            EXPECT_NEAR(hit.point.x, row.x, 1e-4f) << row.name;
            EXPECT_NEAR(hit.point.y, row.y, 1e-4f) << row.name;
        }
    }
    CPolyTouch::UnlockBuffer(number);
}

void StartService() {
    platform::service::Schema schema{stw::kAppId, {}};
    for (int i = 0; i < stw::kAchievementCount; ++i) {
        schema.achievementNames.push_back("ACH_" + std::to_string(i));
    }
    // ASSERT_TRUE returns from the function it stands in, so the service is marked as initialized
    // only after Init succeeded.
    ASSERT_TRUE(platform::service::Init(schema));
    stw::setInitialized(true);
}

// Runs on the update worker: loads the touch table by id, builds the set-up, answers every question on
// its own thread first, then from eight engine jobs at once, each with its own shared buffer.
class TouchProbe : public CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    // A small state machine: step 0 requests the load, step 1 waits for it, step 2 is finished. It
    // returns kTaskRun on every path, so the task stays alive and the test can read its results.
    std::uint32_t Update() override {
        if (m_step == 0) {
            CLoadManager::RequestLoad(sampledata::kStageTouchFile, 7);
            m_step = 1;
            return Vyxlib::kTaskRun;
        }
        if (m_step != 1 || !CLoadManager::IsLoadEnd()) {
            return Vyxlib::kTaskRun;
        }
        // Advanced before the work, so the set-up is tried once; after a failure later calls
        // return early and m_done stays false.
        m_step = 2;
        std::uint64_t size = 0;
        void* table = CResManager::GetData(sampledata::kStageTouchFile, &size);
        StageBlocks blocks;
        if (!FindStageBlocks(table, size, &blocks) ||
            !m_field.Setup(blocks.floor, blocks.floorSize, blocks.wall, blocks.wallSize)) {
            m_failure = "no touch table";
            return Vyxlib::kTaskRun;
        }
        m_questions = StageQuestions();
        // Unlocked again before the jobs start, so this thread does not hold a buffer that a job
        // might wait for.
        const std::int32_t own = CPolyTouch::LockBuffer();
        m_serial = Ask(m_field, CPolyTouch::GetBuffer(own), m_questions);
        CPolyTouch::UnlockBuffer(own);
        std::array<int, kJobs> slots{};
        // The jobs are all created before the first wait, so that they can overlap; waiting inside
        // this loop would run them one after another.
        for (int j = 0; j < kJobs; ++j) {
            slots[static_cast<std::size_t>(j)] = CThread::Create(&TouchProbe::Job, this);
        }
        for (const int slot : slots) {
            // A negative slot means that the job was not created, and it is not waited for. A wait
            // counts as good only when it returns 1.
            if (slot < 0 || CThread::Wait(slot, 0, nullptr) != 1) {
                m_failure = "a job did not run";
            }
        }
        // The jobs read the field's meshes, so it is released after the waiting loop.
        m_field.Release();
        // Set last: the frame loop polls this atomic from another thread and reads m_failure and
        // m_serial only after seeing it true.
        m_done = true;
        return Vyxlib::kTaskRun;
    }

    static constexpr int kJobs = 8;
    static constexpr int kRounds = 20;
    std::atomic<bool> m_done{false};
    // The counters are atomic because several jobs may add at once. m_serial needs no lock: it is
    // complete before the first job is created and only read afterwards.
    std::atomic<int> m_agreeing{0};
    std::atomic<int> m_withoutBuffer{0};
    std::string m_failure;
    std::vector<Answer> m_serial;

private:
    static std::uint32_t Job(void* argument) {
        auto* probe = static_cast<TouchProbe*>(argument);
        // The waiting form is used because eight jobs ask for buffers at about the same time.
        const std::int32_t number = CPolyTouch::LockBufferWait();
        TouchLink* work = CPolyTouch::GetBuffer(number);
        if (work == nullptr) {
            probe->m_withoutBuffer.fetch_add(1);
        }
        bool agree = true;
        for (int round = 0; round < kRounds; ++round) {
            // The && stops further asking after the first difference, so a job counts as agreeing
            // only if all 20 rounds of 602 answers matched.
            agree = agree && Ask(probe->m_field, work, probe->m_questions) == probe->m_serial;
        }
        CPolyTouch::UnlockBuffer(number);
        if (agree) {
            probe->m_agreeing.fetch_add(1);
        }
        return 0;
    }

    int m_step = 0;
    CFieldTouch m_field;
    std::vector<Question> m_questions;
};

class StageTouchFrames : public testing::Test {
protected:
    // The sample data must be in place and its folder current before the program is composed, and
    // the control must be published in g_pControl before the workers start.
    StageTouchFrames() : m_previousFolder(std::filesystem::current_path()) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path()));
        std::filesystem::current_path(m_home.Path());
        ResetBootExitCode();
        Vyxlib::InitMemoryTrack();
        ComposeProgram();
        m_control = std::make_unique<TControl>();
        g_pControl = m_control.get();
        StartFrameWorkers();
    }
    ~StageTouchFrames() override {
        // Workers stop first, so that none is still walking the task tree when the control is
        // cleared and destroyed.
        StopFrameWorkers();
        g_pControl = nullptr;
        m_control.reset();
        Vyxlib::ReleaseFonts(); // as the engine's end does, before the memory tracker goes
        Vyxlib::ExitMemoryTrack();
        stw::achieve::release();
        stw::shutdown();
        // Restored here because m_home is destroyed after this body, when its folder should no
        // longer be the current one.
        std::filesystem::current_path(m_previousFolder);
    }
    // The main loop's frame without present and pacing: sync walk, both workers, reap.
    void Frame() {
        SyncFrame();
        // Reaping follows SyncFrame, so finished tasks leave the tree between two walks and not
        // during one.
        CTask::ReapTree(m_control->m_child);
        platform::service::RunCallbacks();
    }

    valkor::test::ScopedDataHome m_home;
    std::filesystem::path m_previousFolder;
    std::unique_ptr<TControl> m_control;
};

TEST_F(StageTouchFrames, eightJobsInTheUpdateWalkGiveTheSerialAnswers) {
    StartService();
    int frames = 0;
    // The limit turns a boot that never gets to scene 2 into a failed assertion instead of an
    // endless loop.
    for (; frames < 3000 && GetCurrentScene() != 2; ++frames) {
        Frame();
    }
    ASSERT_EQ(GetCurrentScene(), 2) << "the boot did not reach the notice scene";
    // The task tree takes the probe, so the test keeps a plain pointer and does not delete it.
    auto* probe = static_cast<TouchProbe*>(CTask::AddChild(m_control.get(), new TouchProbe, 20));
    for (int i = 0; i < 600 && !probe->m_done; ++i) {
        Frame();
    }
    // Has to hold before the fields below are read, since the worker may still be writing them
    // until then.
    ASSERT_TRUE(probe->m_done) << "the touch table did not load";
    EXPECT_EQ(probe->m_failure, "");
    EXPECT_EQ(probe->m_withoutBuffer, 0);
    EXPECT_EQ(probe->m_agreeing, TouchProbe::kJobs);
    std::size_t hits = 0;
    for (const Answer& answer : probe->m_serial) {
        hits += answer.hit ? 1 : 0;
    }
    // Guards against empty agreement: eight jobs would also match a serial run in which everything
    // missed. Of the 602 questions more than 301 must hit, and at least one, such as the pit, must
    // miss.
    EXPECT_GT(hits, probe->m_serial.size() / 2);
    EXPECT_LT(hits, probe->m_serial.size());
}

} // namespace
