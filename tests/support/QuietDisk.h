#pragma once
// Program runs press their buttons at fixed frames, so disk work that takes longer on a busy machine
// must not take more frames: between two frames the test waits for a save job the last one started
// and for the loader's reads and builds, as if the disk were quiet. The frame loop's workers are idle
// there, so nothing else touches the job or adds requests meanwhile; the game still sees a load end
// through its own poll in the next frame.
#include "Engine/File/LoadManager.h"
#include "Game/Global/GameSave.h"

#include <gtest/gtest.h>

namespace valkor::test {

inline void FinishStartedSave() {
    if (CGameSaveCtrl::IsJobRunning()) {
        CGameSaveCtrl::WaitJobEnd(30000);
    }
}

inline void FinishStartedDiskWork() {
    FinishStartedSave();
    if (!CLoadManager::WaitIdle(120000)) {
        ADD_FAILURE() << "the loader was still reading or building two minutes after the frame";
    }
}

} // namespace valkor::test
