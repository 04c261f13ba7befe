// The physics of the player-bodied enemies, built as items of the cast workers' background lane.
#include "Game/Obj/Enemy/EnemyCtrl.h"

bool CEnemyCtrl::CreateAnimInfo() {
    return m_PoolCount[kCastPoolPlayable] == 0;
}

void CEnemyCtrl::WaitAnimInfo(bool) {}
