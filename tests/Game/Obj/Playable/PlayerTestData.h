#pragma once
// What the player tests share: the play work put back after each test and the character binding of
// the character tests' data.
#include "Game/Global/GameWork.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"

namespace playertest {

// The play work's switches go back to what they were.
struct PlayWorkGuard {
    PlayWork saved = GetPlayWork();
    ~PlayWorkGuard() { GetPlayWork() = saved; }
};

// Character 0 with the common motions and `table`, 300 vitality, standing.
inline void BindPlayer(CActPlayable& p, const charatest::MotionSet& motions, const charatest::ActionTable& table,
                       const sActionParamTable& view) {
    p.SetActionTables(GetCommonActionTable(), &view);
    p.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
    p.SetCharaId(0);
    p.SetMaxVitality(300.0f);
    p.Activate();
    p.SetAction(kActStand, 0);
}

// The common test table with the selected special attack (record 1) and the rank attack (record 2)
// for the normal character only.
inline datakit::ActionTableFile PlayerActionFile(bool specials = true) {
    datakit::ActionTableFile file = charatest::CommonActionTableFile();
    if (specials) {
        file.values[kActValueSelected] = 1;
        file.values[kActValueRank] = 2;
    }
    return file;
}

} // namespace playertest
