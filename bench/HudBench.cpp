// The battle HUD on the sample HUD files, built through the resource layer: one frame's update (the HUD
// controller and the in-battle UI), its sync (100 enemy gauges asked for, then the layout step) and its
// draw submission, with every part live: the gauges over a player and a boss, the timer, the talk
// window, the item display and the level-up call. The steady loops must not allocate (counted below).
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"
#include "Ui/Hud/BattleHud.h"
#include "bench/AllocCounter.h"
#include "bench/SampleUiEngine.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleHud.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/datakit/SystemTextWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kEnemies = 100;

// The files are resident from the start; nothing loads and the engine keeps them.
class CResidentFiles : public IStageFiles {
public:
    void RequestLoad(FileId, std::int32_t) override {}
    bool IsLoadEnd() override { return true; }
    void FreeData(FileId) override {}
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        *size = 0;
        return CResManager::IsBuilt(id) ? static_cast<const std::uint8_t*>(CResManager::GetData(id, size))
                                        : nullptr;
    }
};

class Fixture {
public:
    Fixture()
        : m_engine({9227, 9255, 9249, 14358, 9247, 14357, 626},
                   {&sampledata::SampleCommonUiBlock, &sampledata::SampleHudBlock}) {
        if (!m_engine.Ok()) {
            return;
        }
        m_camera.Init();
        m_camera.SetEye(Vector4{0.0f, 3.0f, -8.0f, 1.0f});
        m_camera.SetTarget(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        m_cameras.Init();
        m_cameras.m_pCamera = &m_camera;
        m_registry->Init();
        Place(m_player, 0.0f, 0.0f, 0);
        for (int i = 0; i < kEnemies; ++i) {
            Place(m_enemies[static_cast<std::size_t>(i)], -5.0f + 0.1f * static_cast<float>(i), 2.0f, 1);
        }
        Place(m_boss, 0.0f, 4.0f, 1);
        m_registry->SetLocalPlayer(&m_player);
        // The texts the pause menu prints: its own, the mission select's (the mission's name and clear
        // condition) and the hub's.
        datakit::SystemTextFileWriter language(datakit::kLanguageTextTableCount);
        sampledata::AddSamplePauseTexts(language);
        sampledata::AddSampleMissionSelectTexts(language);
        sampledata::AddSampleHubMenuTexts(language);
        m_languageText = language.Build();
        m_commonText = datakit::SystemTextFileWriter(datakit::kCommonTextTableCount).Build();
        (void)Vyxlib::SetupSystemTextData(0, m_languageText, m_commonText);
        GetPlayWork().mission = 111;
        GetPlayWork().party[0] = 3;
        sMsnWrk.timeLimit = 600.0f * 60.0f;
        m_hud.Init();
        m_hud.BindStage(m_registry.get());
        m_hud.SetBossPictureList(nullptr);
        m_hud.RequestActionUiLoad(m_files, nullptr);
        m_hud.RequestLoad(m_files);
        m_ok = m_hud.CreateActionUiAfterLoad(m_files) && m_hud.CreateAfterLoad(m_files);
        m_hud.EnableActionUi();
    }
    ~Fixture() {
        m_hud.Release();
        m_registry->Exit();
        m_cameras.Exit();
    }

    bool Ok() const { return m_ok; }

    // Every part on: parts that show once are opened again when they have run out.
    void KeepLive() {
        CActionUiCtrl& ctrl = m_hud.Ctrl();
        if (!ctrl.LevelUp().IsActive()) {
            ctrl.LevelUp().SetNumbers(9, 10);
        }
        if (!ctrl.Item().IsActive() && ctrl.Item().GetQueueCount() == 0) {
            (void)ctrl.PushItem(3);
        }
        if (!ctrl.TalkWindow().IsActive()) {
            ctrl.TalkWindow().SetSpeaker(21, "The gate holds; fall back to the bridge.");
        }
        m_hud.SetBossView(&m_boss, 12, 0, 0);
    }
    // Start, then frames until the menu takes input; false when it does not come.
    bool OpenPauseMenu() {
        CPauseMenuUI& pause = m_hud.Ctrl().PauseMenu();
        Vyxlib::SetPadPressed(Vyxlib::kPadStart);
        for (int k = 0; k < 120 && pause.GetStep() != 2; ++k) {
            KeepLive();
            Update();
            Vyxlib::SetPadPressed(0);
            Sync();
            Draw();
        }
        return pause.GetStep() == 2;
    }
    void ClosePauseMenu() {
        CPauseMenuUI& pause = m_hud.Ctrl().PauseMenu();
        Vyxlib::SetPadPressed(Vyxlib::kPadCircle);
        for (int k = 0; k < 120 && pause.IsActive(); ++k) {
            Update();
            Vyxlib::SetPadPressed(0);
            Sync();
            Draw();
        }
        Vyxlib::SetGameSpeed(1.0f);
    }
    std::int32_t PauseLines() { return m_hud.Ctrl().PauseMenu().GetDrawLineCount(); }
    void Update() {
        m_hud.UpdateActionUi(1.0f);
        m_hud.Update(1.0f);
    }
    void Sync() {
        for (CActCast* cast : m_all) {
            Vector4 at;
            cast->GetPos(&at);
            m_hud.ShowCharaGauge(*cast, 1, at);
        }
        m_hud.UpdateLayout();
    }
    void Draw() {
        m_hud.Draw();
        m_hud.DrawActionUi();
    }

private:
    void Place(CActCast& cast, float x, float z, std::int32_t team) {
        cast.CreateCast(CastCreate{}, nullptr, 0);
        cast.SetTeam(team);
        cast.SetMaxVitality(1000.0f);
        cast.SetVitality(600.0f);
        cast.SetPos({x, 0.0f, z, 1.0f});
        m_all.push_back(&cast);
    }

    bench::SampleUiEngine m_engine;
    std::vector<std::uint8_t> m_languageText, m_commonText;
    CResidentFiles m_files;
    Vyxlib::CCamera m_camera;
    CCameraCtrl m_cameras;
    std::unique_ptr<CActCastThreadCtrl> m_registry = std::make_unique<CActCastThreadCtrl>();
    CActCast m_player;
    std::array<CActCast, kEnemies> m_enemies;
    CActCast m_boss;
    std::vector<CActCast*> m_all;
    CBattleHud m_hud;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

bool Ready(benchmark::State& state, Fixture& fixture) {
    if (!fixture.Ok()) {
        state.SkipWithError("no engine or no sample HUD");
    }
    return fixture.Ok();
}

void Warm(Fixture& fixture) {
    for (int k = 0; k < 30; ++k) {
        fixture.KeepLive();
        fixture.Update();
        fixture.Sync();
        fixture.Draw();
    }
}

void Report(benchmark::State& state, const bench::CAllocationSpan& span) {
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// Argument: 0 update, 1 sync, 2 draw submission, 3 all three.
void HudFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    Warm(fixture);
    const std::int64_t stage = state.range(0);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        fixture.KeepLive();
        if (stage == 0 || stage == 3) {
            fixture.Update();
        }
        if (stage == 1 || stage == 3) {
            fixture.Sync();
        }
        if (stage == 2 || stage == 3) {
            fixture.Draw();
        }
    }
    Report(state, span);
}
BENCHMARK(HudFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same frame with the pause menu open over it (its entries, the mission information and the
// snapshot); the other parts keep running under it.
void PauseMenuFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!Ready(state, fixture)) {
        return;
    }
    Warm(fixture);
    if (!fixture.OpenPauseMenu()) {
        state.SkipWithError("the pause menu did not open");
        return;
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        fixture.KeepLive();
        fixture.Update();
        fixture.Sync();
        fixture.Draw();
    }
    Report(state, span);
    state.counters["pause_lines"] = static_cast<double>(fixture.PauseLines());
    fixture.ClosePauseMenu();
}
BENCHMARK(PauseMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
