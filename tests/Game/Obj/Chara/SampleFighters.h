#pragma once
// The sample fighters' data (character 0 and enemy kind 70 of the sample data), bound in code for the
// stage tests and the benchmark, and a character with nothing but the character's own behaviour.
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/Game/Obj/Chara/ActionTrail.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tools/sampledata/SampleCharaAction.h"

#include <string>
#include <utility>
#include <vector>

namespace charatest {

class StageChara : public CActCharacter {
public:
    StageChara() { ResetData(); }
    ~StageChara() override { Exit(); }
};

struct SampleFighters {
    MotionSet common{sampledata::SampleCommonMotionSet()};
    MotionSet own0{sampledata::SampleOwnMotionSet(0)};
    MotionSet own70{sampledata::SampleOwnMotionSet(70)};
    ActionTable actions{sampledata::SampleFighterActions()};
    ActionTable enemyActions{sampledata::SampleFighterActions(false)};
    std::array<std::vector<sActionParam>, kActionKindCount> params = sampledata::SampleActionParams();
    sActionParamTable view = ViewOf(params);
    sCharaParamSub sub[2];
    sLevelRow row[2];
    SampleFighters() {
        for (int k = 0; k < 2; ++k) {
            const auto bytes = datakit::BuildCharaParamRecord(sampledata::SampleFighterParams(k == 0, 1.0f));
            DecodeCharaParamSub(bytes.data() + 4, &sub[k]);
            DecodeLevelRow(bytes.data() + 132, k == 0, &row[k]);
        }
    }
};


// Places a sample fighter (character 0 for `player`, else kind 70) on `field` at `at`.
template <class Chara, class Field>
void PlaceFighter(Chara& c, const SampleFighters& data, Field& field, bool player, const Vector4& at,
                  CBrainBase* brain) {
    c.CreateCast(CastCreate{}, nullptr, 0);
    c.m_iObjType = player ? OBJ_TYPE_PLAYER : OBJ_TYPE_CHARA2;
    c.SetTeam(player ? 0 : 1);
    c.SetHeightValue(1.6f);
    c.SetTouchData(&field.GetData(0), &field.GetData(1), nullptr);
    c.SetPos(at);
    c.SetCharaId(player ? 0 : 70);
    c.SetActionTables(GetCommonActionTable(), &data.view);
    c.SetBrainPtr(brain);
    c.SetActionData(player ? data.own0.info.get() : data.own70.info.get(), data.common.info.get(),
                    player ? &data.actions.table : &data.enemyActions.table, nullptr);
    c.SetCharaParam(&data.sub[player ? 0 : 1], &data.row[player ? 0 : 1]);
    c.SetMaxVitality(300.0f);
    c.SetActive(1);
    c.Activate();
    c.SetAction(kActStand, 0);
}

} // namespace charatest
