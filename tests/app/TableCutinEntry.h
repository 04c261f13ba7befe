#pragma once
// The sample mission names no cut-in set: the cut-in table's first entry is loaded and bound between
// frames as the scene's load binds the sets it requests, and let go again.
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinField.h"
#include "tools/sampledata/SampleCutin.h"

namespace actiontest {

// `frame` runs one frame of the program; false when the entry's file never loads or binds no motions.
template <class Frame>
bool BindTableEntry(Frame&& frame) {
    CLoadManager::RequestLoad(sampledata::kSampleTableCutinFile, 7);
    for (int f = 0; f < 300 && !CResManager::IsBuilt(sampledata::kSampleTableCutinFile); ++f) {
        frame();
    }
    if (!CResManager::IsBuilt(sampledata::kSampleTableCutinFile)) {
        return false;
    }
    CutinField::CreateCutinCasts();
    return CutinField::GetCutinCharaMotion(0) != nullptr && CutinField::GetCutinSubMotion(0) != nullptr;
}

inline void UnbindTableEntry() {
    CutinField::InitCasts();
    CResManager::FreeData(sampledata::kSampleTableCutinFile);
    CutinField::CreateCutinCasts();
}

} // namespace actiontest
