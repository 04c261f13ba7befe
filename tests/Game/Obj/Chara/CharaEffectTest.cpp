// The character's effect wrappers: who may show effects, the event layer, the emblem in names and the
// transform a cut-in hides a character by.
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/Engine/Effect/EffectTestData.h"

#include <gtest/gtest.h>

namespace {

class FxChara : public CActCharacter {
public:
    FxChara() { ResetData(); }
    ~FxChara() override { Exit(); }
    void SetDrawFlag(bool on) { m_bDraw = on ? 1 : 0; }
};

EffectRequest Request(const char* name) {
    EffectRequest r;
    InitEffectParam(&r, 0);
    std::snprintf(r.name, sizeof(r.name), "%s", name);
    return r;
}

TEST(CharaEffect, aHiddenEnemyShowsNoEffectUnlessItsAttributeAsks) {
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a")}), 0);
    struct Row {
        std::int32_t chara;
        bool drawn;
        bool bit16;
        bool made;
    } rows[] = {
        {70, false, false, false}, {70, false, true, true}, {70, true, false, true},
        {96, false, false, false}, {0, false, false, true},
    };
    for (const Row& row : rows) {
        FxChara c;
        c.SetCharaId(row.chara);
        c.SetDrawFlag(row.drawn);
        c.m_attrFlags = row.bit16 ? 1u << 16 : 0u;
        EffectRequest r = Request("fx_a");
        EXPECT_EQ(c.CreateEffect(r) >= 0, row.made) << row.chara << " drawn " << row.drawn << " bit " << row.bit16;
    }
}

TEST(CharaEffect, eventActionsDrawTheirEffectsOnLayerOne) {
    const std::pair<std::int32_t, std::uint32_t> rows[] = {{3, 1}, {8, 0}, {10, 0}, {11, 1}, {37, 0}};
    for (const auto& [number, layer] : rows) {
        FxChara c;
        c.SetActKind(kActScript);
        c.SetActNo(number);
        EffectRequest r = Request("fx_a");
        c.CreateEffect(r);
        EXPECT_EQ(r.layerMask, layer) << number;
    }
    FxChara c;
    EffectRequest r = Request("fx_a");
    r.layerMask = 4;
    c.SetActKind(kActScript);
    c.CreateEffect(r);
    EXPECT_EQ(r.layerMask, 4u);
}

TEST(CharaEffect, aTargetIsAliveAndDrawn) {
    FxChara c;
    c.SetMaxVitality(10.0f);
    c.SetVitality(10.0f);
    c.m_drawEffect = 1;
    EXPECT_TRUE(c.IsTargetable());
    c.m_drawEffect = 0;
    EXPECT_FALSE(c.IsTargetable());
    c.m_drawEffect = -1;
    c.SetVitality(0.0f);
    EXPECT_FALSE(c.IsTargetable());
}

TEST(CharaEffect, theFirstEmblemMarkTakesTheCharactersEmblem) {
    FxChara c;
    c.SetCharaId(12);
    char out[64];
    c.MakeEmblemName("com_embxx_flag_embxx", out, sizeof(out));
    EXPECT_STREQ(out, "com_emb02_flag_embxx");
    c.MakeEmblemName("com_smoke01", out, sizeof(out));
    EXPECT_STREQ(out, "com_smoke01");
}

TEST(CharaEffect, cutinFortyHidesItsCharactersUntilRestored) {
    const Vector4 pos{1.0f, 2.0f, 3.0f, 1.0f}, rot{0.0f, 1.5f, 0.0f, 0.0f}, scale{1.0f, 1.0f, 1.0f, 1.0f};
    for (const std::int32_t chara : {0, 5, 6}) {
        FxChara c;
        c.SetCharaId(chara);
        c.SetPos(pos);
        c.SetRot(rot);
        c.SetScale(scale);
        c.ApplyCutinTransform(40);
        // A second start keeps what the first saved.
        c.ApplyCutinTransform(40);
        Vector4 s;
        c.GetScale(&s);
        EXPECT_FLOAT_EQ(s.x, chara == 6 ? 1.0f : 0.0f) << chara;
        EXPECT_FLOAT_EQ(c.m_vPos.x, chara == 5 ? 0.0f : 1.0f) << chara;
        EXPECT_FLOAT_EQ(c.m_vRot.y, chara == 5 ? 0.0f : 1.5f) << chara;
        c.RestoreCutinTransform();
        c.GetScale(&s);
        EXPECT_FLOAT_EQ(s.x, 1.0f) << chara;
        EXPECT_FLOAT_EQ(c.m_vPos.z, 3.0f) << chara;
        EXPECT_FLOAT_EQ(c.m_vRot.y, 1.5f) << chara;
    }
    FxChara other;
    other.SetCharaId(0);
    other.ApplyCutinTransform(41);
    Vector4 s;
    other.GetScale(&s);
    EXPECT_FLOAT_EQ(s.x, 1.0f);
}

} // namespace
