// The battle HUD on the program, through the real frame loop (update worker, the layout step in the sync
// walk, render worker) and a pad script: once the start-up loader has run, a stand-in for the action stage
// (in the first scene after it) owns the HUD over
// action casts (the player, 100 enemies and a boss) on the sample stage and the sample HUD files. Start
// pauses the game, the cursor moves, back resumes; then the player retires behind black and the
// stand-in leaves as the stage would.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/GameClock.h"
#include "Ui/Hud/BattleHud.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/FrameCapture.h"
#include "tests/support/PadScriptFile.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int kEnemies = 100;
constexpr int kFrameCap = 3000;

// What the stand-in saw, written on the update worker and read once the program has ended.
struct Seen {
    static inline std::atomic<int> frames{0};
    static inline std::atomic<int> loadedAt{-1};
    static inline std::atomic<int> pausedFrames{0};
    static inline std::atomic<int> pauseOpenings{0};
    static inline std::atomic<int> maxCursor{0};
    static inline std::atomic<bool> clockStood{false};
    static inline std::atomic<bool> resumed{false};
    static inline std::atomic<bool> retired{false};
    static inline std::atomic<int> draws{0};
    static inline std::atomic<int> gauges{0};
    static void Reset() {
        frames = 0;
        loadedAt = -1;
        pausedFrames = pauseOpenings = maxCursor = 0;
        clockStood = resumed = retired = false;
        draws = gauges = 0;
    }
};

class HudStandIn : public Vyxlib::CTask {
public:
    HudStandIn() { m_sync = 1; }
    ~HudStandIn() override {
        m_hud->Release();
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        (void)m_stage.Init();
        GetPlayWork().party[0] = 3;
        GetPlayWork().gameMode = 0;
        sMsnWrk.timeLimit = 90.0f * 60.0f;
        sMsnWrk.elapsed = 0.0f;
        const auto make = [this](CActCast& cast, std::int32_t type, float x, float z, float vitality) {
            cast.CreateCast(CastCreate{}, nullptr, 0);
            cast.m_iObjType = type;
            cast.SetMaxVitality(1000.0f);
            cast.SetVitality(vitality);
            cast.SetPos({x, 0.0f, z, 1.0f});
            cast.SetActive(1);
            cast.Activate();
            m_all.push_back(&cast);
        };
        make(m_player, OBJ_TYPE_PLAYER, 0.0f, 0.0f, 700.0f);
        for (int i = 0; i < kEnemies; ++i) {
            make(m_enemies[static_cast<std::size_t>(i)], OBJ_TYPE_CHARA2,
                 -10.0f + 0.2f * static_cast<float>(i), -10.0f, 400.0f + 5.0f * static_cast<float>(i));
        }
        make(m_boss, OBJ_TYPE_CHARA3, 0.0f, 10.0f, 900.0f);
        m_stage.cameraCtrl.m_pTarget = &m_player;
        m_stage.registry->SetLocalPlayer(&m_player);
        m_hud->Init();
        m_hud->BindStage(m_stage.registry.get());
        m_hud->RequestActionUiLoad(GetDefaultStageFiles(), nullptr);
        m_hud->SetBossPictureList(nullptr);
        m_hud->RequestLoad(GetDefaultStageFiles());
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        const int frame = Seen::frames.fetch_add(1);
        if (Seen::loadedAt < 0) {
            if (m_hud->CreateActionUiAfterLoad(GetDefaultStageFiles()) &&
                m_hud->CreateAfterLoad(GetDefaultStageFiles())) {
                Seen::loadedAt = frame;
                m_hud->EnableActionUi();
                m_hud->Ctrl().LevelUp().SetNumbers(9, 10);
                (void)m_hud->PushItem(2);
            }
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().scaledFactor;
        if (m_hud->IsPauseMenuActive()) {
            ++Seen::pausedFrames;
            Seen::clockStood = Seen::clockStood || step == 0.0f;
            if (!m_wasPaused) {
                ++Seen::pauseOpenings;
            }
            Seen::maxCursor = std::max(Seen::maxCursor.load(), m_hud->Ctrl().PauseMenu().GetCursor());
        } else if (m_wasPaused && step > 0.0f) {
            Seen::resumed = true;
        }
        m_wasPaused = m_hud->IsPauseMenuActive();
        const std::int32_t pauseStep = m_hud->Ctrl().PauseMenu().GetStep();
        if (pauseStep != m_pauseStep) {
            m_pauseStep = pauseStep;
            platform::os::DebugPrint("HudStandIn: pause step %d at %d\n", pauseStep, frame);
        }
        sMsnWrk.elapsed += step;
        // The stage lost blood over time while it ran: the gauges follow.
        m_player.SetVitality(std::max(100.0f, m_player.GetVitality() - step));
        for (CActCast* cast : m_all) {
            m_stage.registry->RegistCast(cast);
        }
        m_stage.registry->Update(step, &m_stage.camera);
        m_boss.SetVitality(std::max(1.0f, m_boss.GetVitality() - step * 2.0f));
        m_hud->SetBossView(&m_boss, 12, 0, 0);
        m_hud->UpdateActionUi(Vyxlib::GetGameTime().frameFactorCopy);
        m_hud->Update(1.0f);
        // The stage leaves once a retire has cleared the stay flag.
        if (!m_hud->IsTalkAllowed()) {
            Seen::retired = true;
            platform::os::DebugPrint("HudStandIn: retired\n");
            SetNextScene(13);
            return Vyxlib::kTaskEnd;
        }
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.registry->MainSync();
        m_stage.registry->ResetRegist();
        // The fighters' own sync asks for their gauges, the HUD's layout step hands them over.
        for (CActCast* cast : m_all) {
            Vector4 at;
            cast->GetPos(&at);
            m_hud->ShowCharaGauge(*cast, 1, at);
        }
        m_hud->UpdateLayout();
        Seen::gauges = std::max(Seen::gauges.load(), m_hud->ActionUi().EnemyGauge().GetDrawCount());
    }

    void Draw() override {
        m_hud->Draw();
        m_hud->DrawActionUi();
        ++Seen::draws;
        // Two pictures for a person to look at: in play, and paused over the snapshot.
        const int frame = Seen::frames;
        for (std::size_t k = 0; k < m_shots.size(); ++k) {
            if (frame >= kShotFrames[k] && m_shots[k].pixels.empty()) {
                m_shots[k].ReadPrevious();
            }
        }
    }

    static constexpr int kShotFrames[2] = {90, 150};
    static inline std::array<FrameCapture, 2> m_shots;

private:
    SampleStageServices m_stage;
    std::unique_ptr<CBattleHud> m_hud = std::make_unique<CBattleHud>();
    CActCast m_player;
    std::array<CActCast, kEnemies> m_enemies;
    CActCast m_boss;
    std::vector<CActCast*> m_all;
    bool m_wasPaused = false;
    std::int32_t m_pauseStep = 0;
};

constexpr std::int32_t kStandInScene = 2;

class HudProgram : public testing::Test {
protected:
    HudProgram() {
        Seen::Reset();
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~HudProgram() override {
        ReplaceSceneTaskFactory(kStandInScene, m_previous);
        std::filesystem::current_path(m_previousFolder);
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    SceneTaskFactory m_previous =
        ReplaceSceneTaskFactory(kStandInScene, []() -> Vyxlib::CTask* { return new HudStandIn; });
    std::filesystem::path m_previousFolder = std::filesystem::current_path();
    // Start pauses, the cursor goes down twice, back resumes; start again, the cursor (where it was) one
    // down to retire, yes.
    valkor::test::ScopedPadScript m_pad{m_home.Path(), "2 100 START\n2 120 DOWN\n2 130 DOWN\n2 150 B\n"
                                                       "2 240 START\n2 260 DOWN\n"
                                                       "2 290 A\n2 320 A\n2 350 A\n2 380 A\n"};
};

TEST_F(HudProgram, pausesPagesResumesAndRetiresThroughTheRealLoop) {
    std::string log;
    std::mutex lock;
    platform::os::ScopedDebugSink sink([&](std::string_view line) {
        const std::lock_guard<std::mutex> guard(lock);
        log.append(line);
    });
    ASSERT_EQ(AppInit(), 0);
    for (int frame = 0; frame < kFrameCap && !Seen::retired; ++frame) {
        RunFrame(false);
    }
    for (int frame = 0; frame < 10; ++frame) {
        RunFrame(false);
    }
    AppExit();
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_GE(Seen::loadedAt, 0) << log;
    EXPECT_GT(Seen::draws, 100);
    EXPECT_GT(Seen::gauges, 0) << "fighters near the camera have gauges";
    EXPECT_EQ(Seen::pauseOpenings, 2) << log;
    EXPECT_TRUE(Seen::clockStood) << "the game stood still while paused";
    EXPECT_GE(Seen::maxCursor, 2) << "the cursor moved down the menu";
    EXPECT_TRUE(Seen::resumed) << "back resumed the game";
    EXPECT_TRUE(Seen::retired) << log;
    EXPECT_NE(log.find("TControl: scene 13"), std::string::npos);
    EXPECT_EQ(log.find("CUiBase::SetUp: layout file"), std::string::npos) << "every HUD layout set up";
    // VALKOR_HUD_SHOTS names a folder for the two pictures (PPM), to be looked at.
    if (const char* folder = std::getenv("VALKOR_HUD_SHOTS"); folder != nullptr) {
        for (std::size_t k = 0; k < HudStandIn::m_shots.size(); ++k) {
            const FrameCapture& shot = HudStandIn::m_shots[k];
            std::ofstream out(std::filesystem::path(folder) / ("hud" + std::to_string(k) + ".ppm"),
                              std::ios::binary);
            out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
            for (std::size_t p = 0; p + 3 < shot.pixels.size(); p += 4) {
                out.write(reinterpret_cast<const char*>(&shot.pixels[p]), 3);
            }
        }
    }
}

} // namespace
