// The stage's sound through the real frame loop: a stage stand-in runs the frame's sound steps on the
// update worker (listener, positional requests, queue, talk, environment) while 24 casts play their
// character sounds from the cast registry's jobs every frame and the camera moves along the stage. The
// slot table never holds more than 24 sounds nor more than six copies of one, the environment's chain
// follows the camera, and a two-line talk plays to its end.
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Sound/ActTalkManager.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/EnvSoundCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "tools/datakit/SoundWriter.h"
#include "tools/datakit/TalkFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Runs a stage's sound work on the frame workers and counts what the casts manage to play. The
// fixture builds the control tree, the sheets and the talk files, then adds a SoundStage and
// starts the workers. Each stage update moves the camera, refreshes the listener, registers the
// casts and lets the registry call the traits' Update for them, then steps talk and environment.
// Results gather in the casts and the stage, and the test thread reads them once the workers have
// stopped. Only the atomic counters may be read earlier.
struct SoundCast {
    CharaSeState record;
    CriLib::SoundVector position{};
    int turn = 0; // its own job only
    std::atomic<int> played{0};
    std::atomic<int> overLimit{0};
};

} // namespace

// The registry reaches a cast through these functions alone. The specialization has to stand
// outside the unnamed namespace and before the first use of CCastRegistry<SoundCast>.
template <> struct CastRegistryTraits<SoundCast> {
    static bool IsMainThreadUpdate(SoundCast&) { return false; }
    static void Update(SoundCast& c, float, Vyxlib::CCamera*) {
        // Walks through the eight cues of the cast's sheet, starting at an offset: character 0
        // begins with seNo 0, while kind 71 begins with 71 % 8 = 7 and goes on to 0.
        const std::int32_t seNo = (c.turn++ + c.record.chara) % 8;
        if (CDefSound::PlayCharaSe(&c.record, seNo, &c.position, nullptr) >= 0) {
            c.played.fetch_add(1, std::memory_order_relaxed);
        }
        // Both counts cover the whole table and are read while other jobs are playing, so a breach
        // caused by another cast is noticed here as well.
        if (CDefSound::GetSeSlotCount() > CDefSound::kSeSlotCount ||
            CDefSound::CountSeSlots(c.record.lastSe) > CDefSound::kSeCopyLimit) {
            c.overLimit.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void Sync(SoundCast&) {}
    static bool IsActive(SoundCast&) { return true; }
    static bool IsDrawable(SoundCast&) { return false; }
    static std::int32_t GetObjType(SoundCast&) { return 2; }
    static std::int32_t GetTeam(SoundCast&) { return 0; }
    static std::int32_t GetShapeKind(SoundCast&) { return -1; }
    static bool IsFlag(SoundCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(SoundCast&) { return false; }
    static bool IsNearCell(SoundCast&, SoundCast&) { return false; }
    static void UpdateMove(SoundCast&) {}
    static void Damage(SoundCast&, SoundCast&) {}
    // No pair ever touches, and the move and damage functions are empty, so HitAsideMove leaves
    // the casts where Init placed them.
    static bool ShapeTest(SoundCast&, SoundCast&, std::int32_t*) { return false; }
    static void RecordTouchedPart(SoundCast&, std::int32_t) {}
    static std::int32_t GetCharaState(SoundCast&) { return 0; }
    static bool IsShadow(SoundCast&) { return false; }
    static Vector4 GetPos(SoundCast& c) { return {c.position.x, c.position.y, c.position.z, 1.0f}; }
    static std::int32_t GetCellLevel(SoundCast&) { return 0; }
    static Vector4 GetCenterPos(SoundCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(SoundCast& c) { return GetPos(c); }
    static float GetHeightValue(SoundCast&) { return 0.0f; }
};

namespace {

using CriLib::CSound;
using Vyxlib::CTask;

constexpr int kCasts = 24;
constexpr int kFrames = 240;

std::vector<std::uint8_t> Sheet(const char* prefix, std::uint32_t count, std::int32_t length,
                                std::uint32_t category) {
    std::vector<datakit::CueSpec> cues;
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[48];
        std::snprintf(name, sizeof(name), "%s%05u", prefix, i);
        // Priorities repeat as 0, 1, 2 along the sheet, so a cast's next sound sometimes outranks
        // the one it is playing and sometimes does not.
        cues.push_back({name, i, length, static_cast<std::int32_t>(i % 3), category, false, 0});
    }
    return datakit::CueSheetBytes(cues,
                                  {datakit::Pcm16Wave(datakit::SineSamples(600.0f, 0.1f, 4800), 1, 48000)});
}

// Puts a block into the resource manager as if it had been loaded: the bytes are copied in before
// LoadEnd and RegisterData announce them. A failed allocation leaves only this function, not the
// caller. The fixture's destructor frees the same ids.
void Install(FileId id, const std::vector<std::uint8_t>& bytes) {
    const auto raw = datakit::RawBlock(bytes);
    void* block = CResManager::AllocWorkBuffer(id, static_cast<std::uint32_t>(raw.size()), 0, 0, 0);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, raw.data(), raw.size());
    CResManager::LoadEnd(id);
    CResManager::RegisterData(id);
}

class SoundStage : public CTask {
public:
    SoundStage() { m_sync = 1; }

    // Update worker.
    std::uint32_t Init() override {
        m_registry->Init();
        m_cameras.Init();
        m_camera.SetEye(Vector4{-20.0f, 3.0f, 0.0f, 1.0f});
        m_camera.SetTarget(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        m_cameras.m_pCamera = &m_camera;
        for (int i = 0; i < kCasts; ++i) {
            SoundCast& c = m_casts[static_cast<std::size_t>(i)];
            c.record.chara = i % 2 == 0 ? 0 : 71; // character 0 (bank 9) and enemy kind 71 (bank 47)
            // Six columns and four rows, two units apart: cast 23 stands at x = 10, z = 6.
            c.position = {static_cast<float>(i % 6) * 2.0f, 0.0f, static_cast<float>(i / 6) * 2.0f};
        }
        // A two-point chain along x and a plain point.
        const EnvSoundPoint points[] = {{1, 1, 1, {-10.0f, 0.0f, 5.0f, 1.0f}},
                                        {1, 1, 1, {10.0f, 0.0f, 5.0f, 1.0f}},
                                        {2, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}}};
        m_env.Setup(points, 3);
        m_talk.Init(0, true, nullptr);
        // Kept in a member because this runs on a worker; the test checks it after the workers
        // have stopped.
        m_talkStarted = m_talk.Activate(0);
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        const int frame = m_updates.load();
        // The eye goes from x = -20 at frame 0 through 0 at frame 120 towards 20. It moves before
        // Update3DSound so that the listener belongs to this frame.
        m_camera.SetEye(Vector4{-20.0f + 40.0f * static_cast<float>(frame) / kFrames, 3.0f, 0.0f, 1.0f});
        CDefSound::Update3DSound();
        CDefSound::UpdateSeQueue();
        const CriLib::SoundVector hit{1.0f, 0.0f, 1.0f};
        CDefSound::RequestPosSe((9 << 16) | 7, 0, &hit, nullptr);
        // The casts are registered again each update, because Sync resets the registration after
        // every frame.
        for (SoundCast& c : m_casts) {
            m_registry->RegistCast(&c);
        }
        m_registry->Update(1.0f, &m_camera);
        m_registry->HitAsideMove();
        m_talk.Update();
        // Remembers that the talk was active at least once, since it is already over when the test
        // looks.
        m_talkSeen = m_talkSeen || CActTalkManager::IsTalkActive();
        m_env.Update();
        Vector4 eye{};
        m_camera.GetEye(&eye, false);
        Vector4 source{};
        if (m_env.ChainSource(eye, 1, &source)) {
            // Updates past the last frame share the final element, so the index stays inside the
            // array.
            m_sourceX[static_cast<std::size_t>(std::min(frame, kFrames - 1))] = source.x;
        }
        // Counted at the end, so the value is the number of finished updates and the next update
        // reads it as its frame number.
        m_updates.fetch_add(1);
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        m_registry->MainSync();
        m_registry->ResetRegist();
    }
    ~SoundStage() override {
        m_talk.Exit();
        m_env.Reset();
        m_registry->Exit();
        m_cameras.Exit();
    }

    std::unique_ptr<CCastRegistry<SoundCast>> m_registry = std::make_unique<CCastRegistry<SoundCast>>();
    std::array<SoundCast, kCasts> m_casts;
    CCameraCtrl m_cameras;
    Vyxlib::CCamera m_camera;
    CEnvSoundCtrl m_env;
    CActTalkManager m_talk;
    bool m_talkStarted = false;
    bool m_talkSeen = false;
    std::array<float, kFrames> m_sourceX{};
    std::atomic<int> m_updates{0};
};

class StageSoundFrames : public testing::Test {
protected:
    StageSoundFrames() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        m_control = std::make_unique<TControl>();
        g_pControl = m_control.get();
        // The returned factory is kept so that the destructor can put it back.
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        if (!CSound::IsInitialized()) {
            const auto acf = datakit::SoundConfigBytes(datakit::GameSoundConfig());
            CSound::Initialize(acf.data(), static_cast<std::int64_t>(acf.size()), m_heap.data(),
                               static_cast<std::int64_t>(m_heap.size()));
        }
        for (const auto& [sheet, bytes] :
             {std::pair{9, Sheet("pl00_act_c_", 8, 200, 1)}, std::pair{47, Sheet("zk01_act_c_", 8, 200, 1)},
              std::pair{2, Sheet("amb_", 112, -1, 1)}}) {
            // The buffers now live as long as the fixture. When m_sheets grows, the inner vectors
            // are moved and their bytes stay in place, so pointers already given to LoadAcb remain
            // valid.
            m_sheets.push_back(bytes);
            CSound::LoadAcb(sheet, m_sheets.back().data(), static_cast<std::int64_t>(m_sheets.back().size()),
                            nullptr);
        }
        // Two voiceless lines of character 0 at battle start.
        std::vector<std::optional<datakit::Bytes>> subs(9);
        subs[6] = datakit::TalkSubtitleTableBytes(
            {{"tk00_00000001", "Stay close.", ""}, {"tk00_00000002", "Here they come!\nReady?", ""}});
        Install(CActTalkManager::kSubtitleFile, datakit::TalkFileBytes(subs));
        datakit::TalkSetSpec set;
        // These names repeat the names of the subtitle rows above, so the two files have to be
        // changed together.
        set[0][0] = {{"tk00_00000001", 0}, {"tk00_00000002", 0}};
        Install(CActTalkManager::kTalkSetFile,
                datakit::TalkFileBytes(
                    {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), datakit::TalkSetBytes(set)}));
        CDefSound::ClearSeTables();
        m_stage = static_cast<SoundStage*>(CTask::AddChild(m_control.get(), new SoundStage, 5));
        // Comes last, because the stage's Init runs on a worker and uses the sheets and the talk
        // files installed above.
        StartFrameWorkers();
    }
    ~StageSoundFrames() override {
        // The test body has already stopped the workers, so this is a second call. No worker may
        // be running while the tree below is torn down.
        StopFrameWorkers();
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
        // The tree goes before the talk files, the sound wrapper and the memory, since the stage's
        // parts still use them up to their Exit calls.
        m_control.reset();
        CResManager::FreeData(CActTalkManager::kSubtitleFile);
        CResManager::FreeData(CActTalkManager::kTalkSetFile);
        CDefSound::ClearSeTables();
        CSound::Finalize();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }

    std::vector<std::uint8_t> m_heap = std::vector<std::uint8_t>(48u << 20);
    std::vector<std::vector<std::uint8_t>> m_sheets;
    std::unique_ptr<TControl> m_control;
    SceneTaskFactory m_loader = nullptr;
    SoundStage* m_stage;
};

TEST_F(StageSoundFrames, castJobsPlayWithinTheLimitsWhileTheTalkAndTheEnvironmentRun) {
    for (int i = 0; i < kFrames; ++i) {
        SyncFrame();
        CTask::ReapTree(m_control->m_child);
    }
    // Members such as m_sourceX and m_talkSeen are plain values written by the update worker, so
    // they are read only after it has stopped.
    StopFrameWorkers();
    // More than 120 finished updates mean that element 120 of m_sourceX was reached. Without this
    // check its initial 0.0 would pass the test of the chain's middle below.
    ASSERT_GT(m_stage->m_updates.load(), kFrames / 2);
    int played = 0;
    for (const SoundCast& c : m_stage->m_casts) {
        EXPECT_EQ(c.overLimit.load(), 0);
        played += c.played.load();
    }
    // The sum has to pass 24, so the casts played more than once on average; a single cast may
    // still have played less.
    EXPECT_GT(played, kCasts);
    EXPECT_LE(CDefSound::GetSeSlotCount(), CDefSound::kSeSlotCount);
    // The chain and the plain point play, the default ambience joins them.
    EXPECT_TRUE(m_stage->m_env.IsPlayingKey(1));
    EXPECT_TRUE(m_stage->m_env.IsPlayingKey(2));
    // The chain's source walks with the camera from one end of the chain to the other.
    EXPECT_NEAR(m_stage->m_sourceX[0], -10.0f, 0.5f);
    // At frame 120 the eye is at x = 0, halfway between the chain's points at -10 and 10. At frame
    // 0 it is at -20, beyond the chain, so the source is held at the end point.
    EXPECT_NEAR(m_stage->m_sourceX[kFrames / 2], 0.0f, 1.5f);
    // Two voiceless lines of 30 frame units each end within the run.
    EXPECT_TRUE(m_stage->m_talkStarted);
    // Taken together, these checks show that the talk ran and then ended, and not that it never
    // began.
    EXPECT_TRUE(m_stage->m_talkSeen);
    EXPECT_FALSE(m_stage->m_talk.IsTalking());
    EXPECT_FALSE(CActTalkManager::IsTalkActive());
}

} // namespace
