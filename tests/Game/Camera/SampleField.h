#pragma once
// The sample stage's floor (y 0) and walls (3 high at x, z = +-20 facing the middle) as the active
// field control, for as long as the scope lives.
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/sampledata/SampleStage.h"

#include <cstdint>
#include <vector>

namespace cameratest {

struct SampleField {
    SampleField() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        floor = sampledata::StageFloorBlock();
        wall = sampledata::StageWallBlock();
        ready = touch.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        field.Init(&touch);
    }
    ~SampleField() {
        field.Exit();
        touch.Release();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    SampleField(const SampleField&) = delete;
    SampleField& operator=(const SampleField&) = delete;

    std::vector<std::uint8_t> floor, wall;
    CFieldTouch touch;
    CFieldCtrl field;
    bool ready = false;
};

} // namespace cameratest
