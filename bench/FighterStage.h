#pragma once
// What the fighter benchmarks stand on: the sample stage's floor and walls as the field, the cast
// registry on its workers, and one registry round a frame over the benchmark's own casts; and the
// steady-frame measurement (SteadyFrames.h).

#include "SteadyFrames.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

struct FighterStage {
    charatest::SampleFighters data;
    std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
    std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
    CFieldTouch field;
    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
    bool ready = false;

    FighterStage() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
    }
    ~FighterStage() {
        field.Release();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    FighterStage(const FighterStage&) = delete;
    FighterStage& operator=(const FighterStage&) = delete;

    // One round over every cast of the lists (each a vector of casts with FlushOutbox): registration,
    // updates, the pair step and moves, the outboxes, MainSync and ResetRegist.
    template <class... Lists> void Round(Lists&... lists) {
        (RegistAll(lists), ...);
        registry->Update(1.0f, nullptr);
        registry->HitAsideMove();
        (FlushAll(lists), ...);
        registry->MainSync();
        registry->ResetRegist();
    }

private:
    template <class List> void RegistAll(List& list) {
        for (auto& c : list) {
            registry->RegistCast(&c);
        }
    }
    template <class List> static void FlushAll(List& list) {
        for (auto& c : list) {
            c.FlushOutbox();
        }
    }
};

} // namespace bench
