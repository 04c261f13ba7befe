#pragma once
// The data the enemy classes' tests bind: the character tests' common motions and action table, and
// action-parameter records open everywhere but in damage and defeat.
#include "tests/Game/Obj/Chara/CharaTestData.h"

namespace zakotest {

struct ZakoData {
    charatest::MotionSet motions{charatest::CommonMotions()};
    charatest::ActionTable actions{charatest::CommonActionTableFile()};
    std::array<std::vector<sActionParam>, kActionKindCount> params = charatest::OpenParams();
    sActionParamTable view = charatest::ViewOf(params);
    bool Ok() const { return motions.ok && actions.ok; }
    // The common table with these records and sets, the id, and its activation.
    void Bind(CActCharacter& c, std::int32_t id) const {
        c.SetActionTables(GetCommonActionTable(), &view);
        c.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        c.SetCharaId(id);
        c.Activate();
    }
};

} // namespace zakotest
