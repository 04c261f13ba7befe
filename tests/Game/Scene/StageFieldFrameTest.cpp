// The stage field reached through the real frame loop: a scene stand-in holds the field control over the
// sample stage 0 and the current path, and the cast registry's jobs ask line queries and walk the path
// while one job turns the switch gate on and off (as a breakable would); in the virtual room one job moves
// a box while the others test their own checkers against it. Every answer must be one the field could
// give at some moment: a query never sees a change half made.
#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/ChkPolyTch.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Placement/Path.h"
#include "Game/Placement/PlacementFile.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Runs 24 casts as registry jobs over one shared field, where one cast changes the field and the
// other 23 ask about it and sort each answer into counters. The fixture hangs a FieldStage under
// the control and starts the frame workers; each update registers the casts again and runs their
// round, and the sync clears the registration. The test drives 30 frames, stops the workers and
// only then reads the counters. The same body runs over stage 0 with its gate and over the virtual
// room with its box.
enum class Role { kAsker, kSwitcher, kMover };

// The counters are atomic because jobs raise them off the main thread. Relaxed order is enough, as
// they are only added to and are read after the workers have stopped. An answer that fits no state
// of the field goes to `wrong`, which must stay 0.
struct FieldCast {
    Role role = Role::kAsker;
    float z = 0.0f;
    CChkPolyTch checker; // the room's asker
    // No box yet: the mover's first turn passes this -1 to RemoveObstacle before it adds its first
    // box.
    std::int32_t box = -1;
    int turns = 0; // its own job only
    std::atomic<int> floorHits{0};
    std::atomic<int> gateHits{0};
    std::atomic<int> gateMisses{0};
    std::atomic<int> boxHits{0};
    std::atomic<int> boxMisses{0};
    std::atomic<int> pathSteps{0};
    std::atomic<int> wrong{0};
};

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Asks three things in stage 0. The floor must be hit at y 0 whatever the gate does. The gate may
// be missed or hit, but a hit must lie at x 0.
void AskOrdinary(FieldCast& c, const CFieldCtrl& field) {
    TouchHit hit;
    if (field.CheckLineHit({-12, 5, c.z, 0}, {-12, -5, c.z, 0}, &hit, CFieldCtrl::kAllKinds, true) &&
        Near(hit.point.y, 0.0f)) {
        c.floorHits.fetch_add(1, std::memory_order_relaxed);
    } else {
        c.wrong.fetch_add(1, std::memory_order_relaxed);
    }
    if (!field.CheckLineHit({-3, 1, c.z, 0}, {3, 1, c.z, 0}, &hit, CFieldCtrl::kAllKinds, true)) {
        c.gateMisses.fetch_add(1, std::memory_order_relaxed);
    } else if (Near(hit.point.x, 0.0f)) {
        c.gateHits.fetch_add(1, std::memory_order_relaxed);
    } else {
        c.wrong.fetch_add(1, std::memory_order_relaxed);
    }
    CPath* path = CPath::GetCurrent();
    PathCursor cursor;
    // With no current path, or no nearest point, neither counter moves. The test still notices,
    // since it wants pathSteps equal to the number of updates.
    if (path != nullptr && path->FindNearest(&cursor, {0, 0, c.z, 1})) {
        path->Move(&cursor, cursor, 2.5f);
        const Vector4 at = path->Evaluate(cursor);
        if (std::isfinite(at.x) && std::fabs(at.x) <= 15.0f && std::fabs(at.z) <= 15.0f) {
            c.pathSteps.fetch_add(1, std::memory_order_relaxed);
        } else {
            c.wrong.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void AskRoom(FieldCast& c) {
    // The checker is asked directly and not through the field control, so the query guard is held
    // here until the function returns.
    const CFieldQueryGuard guard;
    TouchHit hit;
    std::int32_t kind = -1;
    if (!c.checker.CheckLine({0, 1, 0, 0}, {10, 1, 0, 0}, &hit, kTouchDefaultMask, false, &kind)) {
        // A miss is right both when the box stands at x -5, outside the line from 0 to 10, and in
        // the moment between its removal and its return.
        c.boxMisses.fetch_add(1, std::memory_order_relaxed);
    } else if (Near(hit.point.x, 4.0f)) {
        c.boxHits.fetch_add(1, std::memory_order_relaxed);
    } else {
        c.wrong.fetch_add(1, std::memory_order_relaxed);
    }
}

// The box is 2 wide around its centre: at x 5 its near face is at 4, which is the hit AskRoom
// expects.
VirtualObstacle Box(float x) {
    return {{x, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.0f, 2.0f, 2.0f, 1, 1};
}

} // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed around it.
template <> struct CastRegistryTraits<FieldCast> {
    static bool IsMainThreadUpdate(FieldCast&) { return false; }
    static void Update(FieldCast& c, float, Vyxlib::CCamera*) {
        CFieldCtrl* field = CFieldCtrl::GetActive();
        if (field == nullptr) {
            return;
        }
        switch (c.role) {
        case Role::kSwitcher:
            // Odd turns switch the gate on and even turns off: turn 1 on, turn 2 off.
            field->SetSwitch(0, (++c.turns & 1) != 0);
            break;
        case Role::kMover:
            // The old box goes before the new one comes, so a finished turn leaves exactly one
            // box. Turn 1 puts it at x 5, turn 2 at -5.
            field->RemoveObstacle(c.box);
            c.box = field->AddObstacle(Box((++c.turns & 1) != 0 ? 5.0f : -5.0f));
            break;
        case Role::kAsker:
            if (field->IsVirtual()) {
                AskRoom(c);
            } else {
                AskOrdinary(c, *field);
            }
            break;
        }
    }
    static void Sync(FieldCast&) {}
    static bool IsActive(FieldCast&) { return true; }
    static bool IsDrawable(FieldCast&) { return false; }
    static std::int32_t GetObjType(FieldCast&) { return 2; }
    static std::int32_t GetTeam(FieldCast&) { return 0; }
    static std::int32_t GetShapeKind(FieldCast&) { return -1; }
    static bool IsFlag(FieldCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(FieldCast&) { return false; }
    static bool IsNearCell(FieldCast&, FieldCast&) { return false; }
    static void UpdateMove(FieldCast&) {}
    static void Damage(FieldCast&, FieldCast&) {}
    static bool ShapeTest(FieldCast&, FieldCast&, std::int32_t*) { return false; }
    static void RecordTouchedPart(FieldCast&, std::int32_t) {}
    static std::int32_t GetCharaState(FieldCast&) { return 0; }
    static bool IsShadow(FieldCast&) { return false; }
    static Vector4 GetPos(FieldCast& c) { return {0.0f, 0.0f, c.z, 1.0f}; }
    static std::int32_t GetCellLevel(FieldCast&) { return 0; }
    static Vector4 GetCenterPos(FieldCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(FieldCast& c) { return GetPos(c); }
    static float GetHeightValue(FieldCast&) { return 0.0f; }
};

namespace {

using Vyxlib::CTask;

constexpr int kCasts = 24;

class FieldStage : public CTask {
public:
    explicit FieldStage(bool room) : m_room(room) { m_sync = 1; }

    std::uint32_t Init() override {
        m_registry->Init();
        // The room has no touch table: its field starts empty and the mover brings the only box.
        if (m_room) {
            m_field.Init();
            m_field.SetStage(540, 0);
            (void)m_field.Load(nullptr, 0);
        } else {
            // Kept in a member, as the blocks handed to Setup point into these bytes.
            m_touchFile = sampledata::StageTouchFile();
            void* table = Vyxlib::GetBinSectionEntry(m_touchFile.data(), 0, 0);
            void* list = Vyxlib::GetBinBlock(table, 5);
            FieldTouchBlock blocks[kFieldPartCount];
            for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
                // The parts begin at list entry 1, so part 0 reads entry 1.
                blocks[p] = {Vyxlib::GetBinListEntry(list, p + 1), Vyxlib::GetBinListEntrySize(list, p + 1)};
            }
            // Init cannot use ASSERT, which returns no value, so the result is kept for the test
            // to check.
            m_ready = m_touch.Setup(blocks);
            m_field.Init(&m_touch);
            m_field.SetGroundKinds();
            m_stageFile = sampledata::StageFile();
            void* stage = Vyxlib::GetBinSectionEntry(m_stageFile.data(), 5, 0);
            CPlacementFile view;
            if (view.Open(13722, stage, Vyxlib::GetBinSectionEntrySize(m_stageFile.data(), 5, 0))) {
                const PlacementBlockSpan paths = view.GetBlock(2, 0);
                m_ready = m_ready && m_path.SetData(paths.data, paths.size);
            }
            CPath::SetCurrent(&m_path);
        }
        for (int i = 0; i < kCasts; ++i) {
            FieldCast& c = m_casts[static_cast<std::size_t>(i)];
            // Spreads the casts over z from -4 up to but not including 4: cast 0 at -4, cast 12 at
            // 0, cast 23 at about 3.67. In stage 0 each asks along its own line.
            c.z = -4.0f + 8.0f * static_cast<float>(i) / kCasts;
            if (m_room) {
                c.checker.UseVirtualField(m_field.GetVirtualCollision());
                c.checker.UseObstacles(m_field.GetVirtualCollision());
            }
        }
        m_casts[7].role = m_room ? Role::kMover : Role::kSwitcher;
        return Vyxlib::kTaskRun;
    }
    // Update worker: the frame's registration and the jobs' round.
    std::uint32_t Update() override {
        // A registration lasts one frame, because Sync resets the list.
        for (FieldCast& c : m_casts) {
            m_registry->RegistCast(&c);
        }
        m_registry->Update(1.0f, nullptr);
        m_registry->HitAsideMove();
        // Each round runs an asker once, so its floor and path counts can be held against this
        // number.
        m_updates.fetch_add(1);
        return Vyxlib::kTaskRun;
    }
    // Main thread, both workers waiting.
    void Sync() override {
        m_registry->MainSync();
        m_registry->ResetRegist();
        m_field.Sync();
    }
    // Render worker: the field the sync handed over (no device here: the draw calls go nowhere).
    void Draw() override { m_field.Draw(&m_camera); }
    // The registry goes first, since its jobs use the field and the path. The field leaves before
    // the touch data it was given is released.
    ~FieldStage() override {
        m_registry->Exit();
        CPath::ClearCurrent(&m_path);
        m_field.Exit();
        m_touch.Release();
    }

    bool m_room;
    bool m_ready = true;
    std::unique_ptr<CCastRegistry<FieldCast>> m_registry = std::make_unique<CCastRegistry<FieldCast>>();
    std::array<FieldCast, kCasts> m_casts;
    std::vector<std::uint8_t> m_touchFile;
    std::vector<std::uint8_t> m_stageFile;
    CFieldTouch m_touch;
    CFieldCtrl m_field;
    CPath m_path;
    Vyxlib::CCamera m_camera;
    std::atomic<int> m_updates{0};
};

class StageFieldFrames : public testing::TestWithParam<bool> {
protected:
    StageFieldFrames() {
        // The control takes the memory regions as it is built: the tracker and the size come first.
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        m_control = std::make_unique<TControl>();
        g_pControl = m_control.get();
        // The old factory is kept so that the destructor can put it back.
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        m_stage = static_cast<FieldStage*>(CTask::AddChild(m_control.get(), new FieldStage(GetParam()), 5));
        // Started last, when the task tree is complete.
        StartFrameWorkers();
    }
    ~StageFieldFrames() override {
        // The workers stop before anything they use is taken down. After a finished test this is
        // the second call. The control then goes before the memory regions, and the tracker last.
        StopFrameWorkers();
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
        m_control.reset();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }

    std::unique_ptr<TControl> m_control;
    SceneTaskFactory m_loader = nullptr;
    FieldStage* m_stage;
};

TEST_P(StageFieldFrames, jobsQueryWhileAnotherJobChangesTheField) {
    for (int i = 0; i < 30; ++i) {
        SyncFrame();
        CTask::ReapTree(m_control->m_child);
    }
    // Stopped before any reading: a round still running could raise a cast's count and not yet
    // m_updates, and the exact comparisons below would fail.
    StopFrameWorkers();
    ASSERT_TRUE(m_stage->m_ready);
    const int updates = m_stage->m_updates.load();
    ASSERT_GT(updates, 20);
    int on = 0;
    int off = 0;
    for (const FieldCast& c : m_stage->m_casts) {
        EXPECT_EQ(c.wrong.load(), 0);
        if (c.role != Role::kAsker) {
            continue;
        }
        if (GetParam()) {
            on += c.boxHits.load();
            off += c.boxMisses.load();
        } else {
            // Exact, not a minimum: a lost or doubled job shows here even if its answers were
            // right.
            EXPECT_EQ(c.floorHits.load(), updates);
            EXPECT_EQ(c.pathSteps.load(), updates);
            on += c.gateHits.load();
            off += c.gateMisses.load();
        }
    }
    if (GetParam()) {
        EXPECT_EQ(m_stage->m_field.GetVirtualCollision()->GetCount(), 1);
    }
    // The change alternates frame by frame: the askers saw both states.
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, StageFieldFrames, testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "virtualRoom" : "stage0"); });

} // namespace
