// A frame of versus scoring with ten participants: every referee's update, one scored kill (the team
// ranking it reads) and the observer's update; heap allocations per frame beside the time.
#include "Game/Obj/Battle/BattleReferees.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "bench/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Fighter : public CActCharacter {
public:
    Fighter() {
        ResetData();
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
    }
    ~Fighter() override { Exit(); }
};

void BM_VersusFrame(benchmark::State& state) {
    constexpr int kParticipants = CBattleObserver::kEntryCount;
    auto fighters = std::make_unique<Fighter[]>(kParticipants);
    CPointReferee referees[kParticipants];
    CBattleObserver observer;
    observer.Reset();
    observer.SetMode(2);
    observer.SetPointLimit(1000000);
    for (int i = 0; i < kParticipants; ++i) {
        fighters[i].SetTeam(i % 4);
        observer.Join(i, &fighters[i], &referees[i], static_cast<std::uint8_t>(i % 4));
    }
    int frame = 0;
    const bench::CAllocationSpan news;
    for (auto _ : state) {
        for (CPointReferee& r : referees) {
            r.Update();
        }
        referees[frame % kParticipants].AddScoreA(observer.GetEntry((frame + 1) % kParticipants), 0);
        observer.Update();
        benchmark::DoNotOptimize(observer.GetEntry(0)->points);
        ++frame;
    }
    state.counters["news_per_frame"] =
        static_cast<double>(news.News()) / static_cast<double>(state.iterations());
    observer.Release();
}
BENCHMARK(BM_VersusFrame);

} // namespace
