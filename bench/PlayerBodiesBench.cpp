// Player bodies on the sample stage through the real frame loop, headless: the party's players and 25
// enemies of a player's body (character 0, the enemy controller's playable slots) turn their heads and
// eyes toward their opponents, eight of the enemies held lying on the ramp, fitted to it. One whole frame
// (update worker, sync walk, render worker) with and without the bodies, against the 16.7 ms budget, and
// heap allocations per steady frame.
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "platform/os/DebugLog.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr double kFrameBudgetMs = 16.7;
constexpr int kBodyEnemies = 25;
constexpr int kLying = 8;

// The stage that stays in play, with a party of four of character 0.
class PartyStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8> {
public:
    std::uint32_t Init() override {
        const std::uint32_t result = MissionSelectStandIn::Init();
        for (std::int32_t& member : GetPlayWork().party) {
            member = 0;
        }
        return result;
    }
};

struct Program {
    valkor::test::ScopedDataHome home;
    valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    std::filesystem::path previousFolder = std::filesystem::current_path();
    SceneTaskFactory previous;
    std::atomic<bool> playing{false};
    platform::os::ScopedDebugSink sink{[this](std::string_view line) {
        if (line.find("SetPhase 5 ") != std::string_view::npos) {
            playing = true;
        }
    }};
    bool ok = false;

    Program() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        actiontest::WriteSmallScreenConfig(home.Path());
        if (!valkor::test::PutSampleData(home.Path() / "sample")) {
            return;
        }
        std::filesystem::current_path(home.Path() / "sample");
        previous = ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new PartyStandIn; });
        if (AppInit() != 0) {
            return;
        }
        for (int frame = 0; frame < 3000 && !playing.load(); ++frame) {
            RunFrame(false);
        }
        ok = playing.load();
    }
    ~Program() {
        AppExit();
        ReplaceSceneTaskFactory(2, previous);
        std::filesystem::current_path(previousFolder);
    }
};

// The enemies of a player's body, as the enemy controller lends them.
std::vector<CActPlayable*> BodyEnemies() {
    std::vector<CActPlayable*> out(kBodyEnemies, nullptr);
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    const std::int32_t n = enemies != nullptr ? enemies->ListPlayableEnemies(out.data(), true) : 0;
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

std::int32_t Players() {
    CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    std::int32_t n = 0;
    for (std::int32_t i = 0; players != nullptr && i < players->GetMaxNum(); ++i) {
        n += players->GetPlayable(i) != nullptr && players->GetPlayable(i)->IsActive() ? 1 : 0;
    }
    return n;
}

// Between frames (both workers wait): the lying ones stay in (13, 55) on the ramp, head uphill.
void HoldLying(const std::vector<CActPlayable*>& bodies) {
    for (std::size_t i = 0; i < bodies.size() && i < static_cast<std::size_t>(kLying); ++i) {
        CActPlayable& c = *bodies[i];
        c.SetBrainEnable(false);
        if (!c.IsAction(kActDamage, 55)) {
            c.SetAction(kActDamage, 55);
        }
        c.SetPos({11.0f + static_cast<float>(i % 4) * 1.5f, 0.2f + 0.3f * static_cast<float>(i % 4),
                  -3.0f + static_cast<float>(i / 4) * 2.0f, 1.0f});
        c.SetRotation({0.0f, 1.5707964f, 0.0f, 0.0f});
    }
}

// One timed span a measured frame, the lying held before it and `after` run outside it: the span's
// seconds and allocations per frame.
struct Span {
    double seconds = 0.0;
    double news = 0.0;
};
template <class Timed, class After>
Span TimeSpans(benchmark::State& state, const std::vector<CActPlayable*>& bodies, Timed&& timed,
               After&& after) {
    Span total;
    std::uint64_t news = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        HoldLying(bodies);
        const bench::CAllocationSpan span;
        const auto t0 = std::chrono::steady_clock::now();
        timed();
        total.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        news += span.News();
        ++frames;
        after();
    }
    const auto n = static_cast<double>(frames > 0 ? frames : 1);
    total.seconds /= n;
    total.news = static_cast<double>(news) / n;
    return total;
}

std::int32_t CountLying(const std::vector<CActPlayable*>& bodies) {
    std::int32_t lying = 0;
    for (const CActPlayable* c : bodies) {
        lying += c->IsAction(kActDamage, 55) ? 1 : 0;
    }
    return lying;
}

void MeasureFrames(benchmark::State& state, const std::vector<CActPlayable*>& bodies) {
    const Span span = TimeSpans(
        state, bodies, [] { RunFrame(false); }, [] {});
    state.counters["frameMs"] = span.seconds * 1000.0;
    state.counters["frameOfBudget"] = span.seconds * 1000.0 / kFrameBudgetMs;
    state.counters["news/frame"] = span.news;
    state.counters["players"] = Players();
    state.counters["bodyEnemies"] = static_cast<double>(bodies.size());
    state.counters["lying"] = CountLying(bodies);
}

// The enemies of a player's body lent around the leader, then a settling second.
std::vector<CActPlayable*> LendBodies() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (int i = 0; enemies != nullptr && i < kBodyEnemies; ++i) {
        EnemyAppearRecord record;
        record.CharaId = 0;
        const float a = 6.2831853f * static_cast<float>(i) / kBodyEnemies;
        record.Pos = {-4.0f + 6.0f * std::sin(a), 0.0f, -4.0f + 6.0f * std::cos(a), 1.0f};
        record.Dir = {0.0f, 0.0f, 1.0f, 0.0f};
        record.AppearMode = 4;
        enemies->Appear(record, 1, false);
        RunFrame(false);
    }
    for (int frame = 0; frame < 300 && BodyEnemies().size() < static_cast<std::size_t>(kBodyEnemies);
         ++frame) {
        RunFrame(false);
    }
    std::vector<CActPlayable*> bodies = BodyEnemies();
    for (int frame = 0; frame < 60; ++frame) {
        HoldLying(bodies);
        RunFrame(false);
    }
    return bodies;
}

// arg 0: the party alone; arg 1: with the 25 bodies beside it. The whole frame, render worker included.
void BM_PlayerBodiesFrame(benchmark::State& state) {
    Program program;
    if (!program.ok) {
        state.SkipWithError("the program did not reach play");
        return;
    }
    const std::vector<CActPlayable*> bodies =
        state.range(0) == 1 ? LendBodies() : std::vector<CActPlayable*>{};
    MeasureFrames(state, bodies);
}
BENCHMARK(BM_PlayerBodiesFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every player body's Update and Sync in a row on one thread between frames (the registry spreads the
// updates over its workers, so this is the work a frame holds, not its wall time), heads and eyes
// turning toward their opponents, eight lying fitted on the ramp.
void BM_PlayerBodiesUpdateSync(benchmark::State& state) {
    Program program;
    if (!program.ok) {
        state.SkipWithError("the program did not reach play");
        return;
    }
    std::vector<CActPlayable*> all = LendBodies();
    CPlayerCtrl* players = CPlayerCtrl::GetInstance();
    for (std::int32_t i = 0; players != nullptr && i < players->GetMaxNum(); ++i) {
        if (CActPlayable* p = players->GetPlayable(i); p != nullptr && p->IsActive()) {
            all.push_back(p);
        }
    }
    const Span span = TimeSpans(
        state, all,
        [&] {
            for (CActPlayable* c : all) {
                c->Update(0, 1.0f, nullptr);
                c->Sync();
            }
        },
        [] { RunFrame(false); });
    state.counters["bodies"] = static_cast<double>(all.size());
    state.counters["bodiesUs"] = span.seconds * 1.0e6;
    state.counters["bodiesOfBudget"] = span.seconds * 1000.0 / kFrameBudgetMs;
    state.counters["news/frame"] = span.news;
    state.counters["lying"] = CountLying(all);
}
BENCHMARK(BM_PlayerBodiesUpdateSync)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
