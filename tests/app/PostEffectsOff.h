#pragma once
// The option screen's post effects off, as a player may keep them: for runs that read no pixel, whose
// stage and hub frames the software rasteriser then draws about a third faster. Called between frames,
// while both workers wait, and again after every frame: a load of the system work sets them back.
#include "Game/Global/GameCom.h"

namespace actiontest {

inline void KeepPostEffectsOff() {
    if (CGameCom::GetSwitchC() != 0) {
        CGameCom::SetSwitchC(0);
        CGameCom::ApplyRendererOptions();
    }
}

} // namespace actiontest
