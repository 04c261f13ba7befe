// The mission select on its sample layouts, built through the resource layer: a chapter of ten
// missions whose carousel scrolls down a plate whenever it stands still, with the panel refilled after
// each move; one frame's list input, update, sync and draw submission, with the allocations counted;
// and the book build on its own. Beside it the profile's combo page, its list rebuilt for a new style every
// frame with the pages' update, sync and draw submission, and the character select's wheel turning a row
// whenever it stands still, its rows refilled for the new focus. No fonts are loaded: the texts are not drawn.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Menu/Scene/MenuMissionQVX.h"
#include "Menu/Ui/CharSelectUi.h"
#include "Menu/Ui/ProfilePage.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/PadWork.h"
#include "bench/AllocCounter.h"
#include "bench/SampleUiEngine.h"
#include "platform/gpu/Context.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleResult.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

std::optional<std::vector<std::uint8_t>> ComboData(std::int32_t id) {
    if (id != CGameCom::kComboDataFile) {
        return std::nullopt;
    }
    return datakit::RawBlock(sampledata::SampleComboData());
}

std::optional<std::vector<std::uint8_t>> Faces(std::int32_t id) {
    if (id != sampledata::kHubFaceFile) {
        return std::nullopt;
    }
    return sampledata::SampleFacePack();
}

class Fixture {
public:
    Fixture()
        : m_engine({9227, 9255, CMenuMissionQVX::kLayoutFile, CMenuMissionQVX::kPictureFile,
                    CProfilePage::kLayoutFile, CProfilePage::kComboPack, CGameCom::kComboDataFile,
                    CCharSelectListUiQVX::kIconFile},
                   {&sampledata::SampleResultPack, &sampledata::SampleCommonUiBlock,
                    &sampledata::SampleMissionSelectBlock, &sampledata::SampleCharaSelectBlock,
                    &sampledata::SampleProfileBlock, &ComboData, &Faces}) {
        CGameCom::InitGameWork();
        // Book 0's first chapter, all eight missions open.
        for (std::int32_t m = 1; m <= 8; ++m) {
            CGameCom::SetUnlock(10612 + m, true);
        }
        GetGameWork().school = 0;
        m_scene.Init();
        m_scene.Enter();
        m_ok = m_engine.Ok();
        m_scene.GetChapterUi().SetUp(0, 9255, CMenuMissionQVX::kLayoutFile, false);
        m_scene.GetPictureUi().SetUp(1, 9255, CMenuMissionQVX::kLayoutFile, false);
        m_scene.GetInfoUi().SetUp(2, 9255, CMenuMissionQVX::kLayoutFile, false);
        m_scene.BuildMissionBooks();
        m_scene.SetupChapterList(0);
        m_scene.GetChapterUi().SetChapters(0, nullptr);
        m_scene.GetChapterUi().Open();
        m_scene.SetupMissionList(0, 0, 0);
        m_scene.SetupVisibleMissions(-1);
        m_scene.SetMissionPictures(0);
        m_scene.GetPictureUi().Open();
        m_scene.GetInfoUi().Open();
        m_scene.SetState(11);
        // The profile of character 10 at level index 49 with both ranks full: every step open.
        CGameCom::SetUnlock(CProfilePage::kTutorialBit, true);
        m_profile.Init();
        m_profile.SetUp();
        ProfileCharaStatus status;
        status.chara = 10;
        status.level = 49;
        status.yangRank = status.yinRank = 5;
        status.yang = status.yin = 40000;
        m_profile.Open(status, false);
        // The wheel over characters 10 to 14, all unlocked, opened and standing.
        for (std::int32_t c = kWheelFirst; c < kWheelFirst + kWheelCharas; ++c) {
            CGameCom::SetUnlock(c, true);
        }
        m_wheel.Init();
        m_wheel.SetUp(kWheelLayout, 9255, CProfilePage::kLayoutFile, false);
        FillWheel(0);
        m_wheel.Open();
        for (int k = 0; k < 120 && m_wheel.GetState() != kUiWaiting; ++k) {
            m_wheel.Update(1.0f);
            m_wheel.UpdateLayout();
        }
    }
    ~Fixture() {
        m_wheel.Exit();
        m_profile.Exit();
        m_scene.Leave();
    }

    bool Ok() const { return m_ok; }
    CMenuMissionQVX& Scene() { return m_scene; }
    CProfilePage& Profile() { return m_profile; }
    CCharSelectListUiQVX& Wheel() { return m_wheel; }

    static constexpr std::int32_t kWheelLayout = 1;
    static constexpr std::int32_t kWheelFirst = 10, kWheelCharas = 5;
    // The rows as the room menu fills them with `focus` in the middle: the ring's neighbours either way,
    // the copy rows (7 on) alike.
    void FillWheel(std::int32_t focus) {
        for (std::int32_t r = 0; r < CCharSelectListUiQVX::kRows; ++r) {
            const std::int32_t c = kWheelFirst + ((focus + r - CCharSelectListUiQVX::kMiddleRow) % kWheelCharas +
                                                  kWheelCharas) % kWheelCharas;
            m_wheel.SetRowChara(r, c);
            m_wheel.SetRowChara(CCharSelectListUiQVX::kRows + r, c);
        }
        m_wheel.SetCurrentChara(kWheelFirst);
        m_wheel.RefreshRows(true);
    }

private:
    bench::SampleUiEngine m_engine;
    CMenuMissionQVX m_scene;
    CProfilePage m_profile;
    CCharSelectListUiQVX m_wheel;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// One hub frame of the select's own work: the list input (a move whenever the carousel stands), its
// parts' update, the sync walk and the draw submission.
void Frame(CMenuMissionQVX& scene) {
    scene.MissionInput(0, Vyxlib::kPadDown);
    scene.GetChapterUi().Update(1.0f);
    scene.GetPictureUi().Update(1.0f);
    scene.GetInfoUi().Update(1.0f);
    scene.MainSync();
    scene.Draw2D();
}

void MissionSelectScrolling(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!fixture.Ok()) {
        state.SkipWithError("no engine or no sample mission select");
        return;
    }
    CMenuMissionQVX& scene = fixture.Scene();
    for (int k = 0; k < 120; ++k) {
        Frame(scene);
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        Frame(scene);
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(MissionSelectScrolling)->Unit(benchmark::kMicrosecond);

// One frame of the combo page: a new style (the whole list rebuilt and its parts queued), the pages'
// update, the sync walk's input step and hand-over, the draw submission.
void ProfileComboFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!fixture.Ok()) {
        state.SkipWithError("no engine or no sample profile pages");
        return;
    }
    CProfilePage& profile = fixture.Profile();
    std::int32_t style = 0;
    const auto frame = [&] {
        style = (style + 1) % 3;
        profile.GetCombo().ChangeStyle(style);
        profile.Update(1.0f);
        profile.Control();
        profile.Draw();
    };
    for (int k = 0; k < 120; ++k) {
        frame();
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        frame();
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["parts_used"] = static_cast<double>(profile.GetCombo().GetUsed(CProfileCombo::kSquareGlyph));
}
BENCHMARK(ProfileComboFrame)->Unit(benchmark::kMicrosecond);

// One frame of the character select's wheel: whenever it stands, the focus moves on a character, the rows
// are refilled with their stats and icons and the scroll starts; the wheel's update, sync and draw
// submission.
void CharaSelectWheelFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (!fixture.Ok() || fixture.Wheel().GetState() != kUiWaiting) {
        state.SkipWithError("no engine or no sample character select");
        return;
    }
    CCharSelectListUiQVX& wheel = fixture.Wheel();
    std::int32_t focus = 0;
    std::int64_t turns = 0;
    const auto frame = [&] {
        if (!wheel.IsScrolling()) {
            focus = (focus + 1) % Fixture::kWheelCharas;
            fixture.FillWheel(focus);
            wheel.Scroll(false);
            ++turns;
        }
        wheel.Update(1.0f);
        wheel.UpdateLayout();
        wheel.Draw();
    };
    for (int k = 0; k < 120; ++k) {
        frame();
    }
    turns = 0;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        frame();
    }
    GetDeviceObject()->m_ImmediateContext->Flush();
    const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["allocations_per_frame"] = static_cast<double>(span.News()) / frames;
    state.counters["frames_per_turn"] = frames / static_cast<double>(std::max<std::int64_t>(turns, 1));
}
BENCHMARK(CharaSelectWheelFrame)->Unit(benchmark::kMicrosecond);

void MissionSelectBuildBooks(benchmark::State& state) {
    Fixture& fixture = Shared();
    CMenuMissionQVX& scene = fixture.Scene();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        scene.BuildMissionBooks();
        benchmark::DoNotOptimize(scene.GetRewardTotal());
    }
    state.counters["allocations_per_call"] =
        static_cast<double>(span.News()) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(MissionSelectBuildBooks)->Unit(benchmark::kMicrosecond);

} // namespace
