#pragma once
// Program runs press their buttons at fixed frames, so a save that takes longer on a busy machine
// must not take more frames: between two frames the test waits for a save job the last one started,
// as if the disk were quiet. The frame loop's workers are idle there, so nothing else touches the job.
#include "Game/Global/GameSave.h"

namespace valkor::test {

inline void FinishStartedSave() {
    if (CGameSaveCtrl::IsJobRunning()) {
        CGameSaveCtrl::WaitJobEnd(30000);
    }
}

} // namespace valkor::test
