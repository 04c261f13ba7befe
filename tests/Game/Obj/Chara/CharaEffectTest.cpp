// The character's effect wrappers: who may show effects, the event layer, the emblem in names, the
// transform a cut-in hides a character by, and the attached effects a character carries by trigger.
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tools/datakit/AttachEffectTableWriter.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// A character with no model or files. Exit runs in this destructor, while the object is still
// complete, and not in the base's.
class FxChara : public CActCharacter {
public:
    FxChara() { ResetData(); }
    ~FxChara() override { Exit(); }
    void SetDrawFlag(bool on) { m_bDraw = on ? 1 : 0; }
};

EffectRequest Request(const char* name) {
    EffectRequest r;
    // The defaults go in first and the name after them, so nothing the initialisation writes can
    // replace the name.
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
    // Characters 70 and 96 are refused while not drawn; being drawn or having bit 16 of the
    // attributes is each enough for 70. Character 0 needs neither. A refusal shows as a negative
    // handle.
    for (const Row& row : rows) {
        FxChara c;
        c.SetCharaId(row.chara);
        c.SetDrawFlag(row.drawn);
        c.m_attrFlags = row.bit16 ? 1u << 16 : 0u;
        EffectRequest r = Request("fx_a");
        EXPECT_EQ(c.CreateEffect(r) >= 0, row.made) << row.chara << " drawn " << row.drawn << " bit " << row.bit16;
    }
}

// Moving a draw group takes only the effects the character holds in that group.
TEST(CharaEffect, aGroupMoveTakesOnlyTheCharactersEffectsOfThatGroup) {
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a")}), 0);
    FxChara own;
    FxChara other;
    own.SetCharaId(0);
    other.SetCharaId(0);
    const auto create = [](FxChara& c, std::int32_t group) {
        EffectRequest r = Request("fx_a");
        r.group = group;
        return c.CreateEffect(r);
    };
    // Two effects of one character in different groups, and one of another character in the same
    // group as the first. A move that looked only at the group, or only at the owner, would take
    // one too many.
    const EffectHandle mine0 = create(own, 0);
    const EffectHandle mine1 = create(own, 1);
    const EffectHandle theirs0 = create(other, 0);
    rig.Frame();
    // Held as the motion's effect step holds them: a one-shot and a loop.
    own.m_effectHandle[0] = mine0;
    own.m_effectCount = 1;
    own.m_loopEffect[0] = mine1;
    other.m_effectHandle[0] = theirs0;
    other.m_effectCount = 1;
    // Gives -1 for a handle with no effect behind it, so an effect that has ended fails the checks
    // instead of passing as group 0.
    const auto group = [&](EffectHandle h) {
        const CEffect* e = rig.ctrl.GetEffect(h);
        return e != nullptr ? e->GetGroup() : -1;
    };
    ASSERT_EQ(group(mine0), 0);
    ASSERT_EQ(group(mine1), 1);
    ASSERT_EQ(group(theirs0), 0);
    own.MoveEffectGroup(0, 2);
    EXPECT_EQ(group(mine0), 2);
    EXPECT_EQ(group(mine1), 1);
    EXPECT_EQ(group(theirs0), 0);
    // mine1 is held in m_loopEffect and not in m_effectHandle, so this shows that the move looks
    // through both. mine0 is in group 2 by now and stays there.
    own.MoveEffectGroup(1, 0);
    EXPECT_EQ(group(mine1), 0);
    EXPECT_EQ(group(mine0), 2);
}

TEST(CharaEffect, eventActionsDrawTheirEffectsOnLayerOne) {
    // Pairs of action number and expected layer mask: under kActScript, 3 and 11 go to layer 1,
    // while 8, 10 and 37 keep the default 0.
    const std::pair<std::int32_t, std::uint32_t> rows[] = {{3, 1}, {8, 0}, {10, 0}, {11, 1}, {37, 0}};
    for (const auto& [number, layer] : rows) {
        FxChara c;
        c.SetActKind(kActScript);
        c.SetActNo(number);
        EffectRequest r = Request("fx_a");
        // The request is passed by reference and its mask is changed in place, so the result is
        // read from r. No controller exists here and the handle is not looked at.
        c.CreateEffect(r);
        EXPECT_EQ(r.layerMask, layer) << number;
    }
    FxChara c;
    EffectRequest r = Request("fx_a");
    // A mask the caller has already set is kept, even for a script action.
    r.layerMask = 4;
    c.SetActKind(kActScript);
    c.CreateEffect(r);
    EXPECT_EQ(r.layerMask, 4u);
}

TEST(CharaEffect, aTargetIsAliveAndDrawn) {
    FxChara c;
    c.SetMaxVitality(10.0f);
    c.SetVitality(10.0f);
    // With vitality 10 of 10 and m_drawEffect 1 the character is a target. Clearing m_drawEffect
    // refuses it at full vitality, and so does an empty vitality.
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
    // Character 12 has emblem 02, so the first embxx becomes emb02 and the second stays as
    // written. A name without the mark is copied unchanged.
    c.MakeEmblemName("com_embxx_flag_embxx", out, sizeof(out));
    EXPECT_STREQ(out, "com_emb02_flag_embxx");
    c.MakeEmblemName("com_smoke01", out, sizeof(out));
    EXPECT_STREQ(out, "com_smoke01");
}

TEST(CharaEffect, cutinFortyHidesItsCharactersUntilRestored) {
    const Vector4 pos{1.0f, 2.0f, 3.0f, 1.0f}, rot{0.0f, 1.5f, 0.0f, 0.0f}, scale{1.0f, 1.0f, 1.0f, 1.0f};
    // Three cases of cut-in 40: character 0 is scaled to 0 and keeps its place, character 5 also
    // has position and rotation cleared, and character 6 is not touched.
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
        // Also called for character 6, which was never hidden: with nothing to restore, its
        // transform must stay as it was.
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

AttachEffectRecord Attached(const char* name, std::int32_t trigger) {
    AttachEffectRecord r;
    std::snprintf(r.name, sizeof(r.name), "%s", name);
    std::snprintf(r.joint, sizeof(r.joint), "hips");
    r.trigger = trigger;
    r.offset[1] = 50.0f;
    r.rotation[1] = 90.0f;
    return r;
}

TEST(CharaEffect, theAttachedEffectTableGivesEachCharacterItsRecords) {
    // One list per character, in order of id: two records for 0, none for 1, one for 2. Ids
    // outside the table, such as 3 and -1, give 0 records and are not an error.
    const std::vector<std::uint8_t> table = datakit::BuildAttachEffectTable(
        {{Attached("fx_a", 0), Attached("fx_b", 2)}, {}, {Attached("fx_c", 3)}});
    struct Row {
        std::int32_t chara;
        std::int32_t count;
        const char* first;
    } rows[] = {{0, 2, "fx_a"}, {1, 0, nullptr}, {2, 1, "fx_c"}, {3, 0, nullptr}, {-1, 0, nullptr}};
    for (const Row& row : rows) {
        AttachEffectRecord out[kCharaAttachEffectCount];
        EXPECT_EQ(ReadAttachEffects(table.data(), table.size(), 14210, row.chara, out, kCharaAttachEffectCount),
                  row.count)
            << row.chara;
        if (row.first != nullptr) {
            EXPECT_STREQ(out[0].name, row.first);
            EXPECT_STREQ(out[0].joint, "hips");
            EXPECT_FLOAT_EQ(out[0].offset[1], 50.0f);
        }
    }
}

TEST(CharaEffect, aBadAttachedEffectTableIsCutToWhatItHolds) {
    std::vector<AttachEffectRecord> many(40, Attached("fx_a", 0));
    const std::vector<std::uint8_t> good = datakit::BuildAttachEffectTable({{Attached("fx_a", 0), Attached("fx_b", 0)}});
    // Works on a copy, so each row has exactly one fault. Character 0's entry holds the offset in
    // bytes 0 to 3 and the count in bytes 4 to 7, and with a single character the records begin at
    // byte 8.
    const auto patched = [&](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> t = good;
        std::memcpy(t.data() + at, &value, 4);
        return t;
    };
    std::vector<std::uint8_t> unterminated = good;
    // Fills all 64 bytes of the first record's name, leaving no null for the reader to find.
    std::memset(unterminated.data() + 8, 'a', 64);
    // The good table holds two records. One byte less leaves only the first whole, so 1 is read; a
    // huge count is cut to the 2 that fit; a negative count or an offset outside the table gives
    // 0; forty stop at the size of the output array.
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t count;
    } rows[] = {
        {"the second record short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 1},
        {"a header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), 0},
        {"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 7), 0},
        {"a negative offset", patched(0, -8), 0},
        {"an offset past the end", patched(0, 1 << 20), 0},
        {"a negative count", patched(4, -2), 0},
        {"a huge count", patched(4, 0x7fffffff), 2},
        {"forty records", datakit::BuildAttachEffectTable({many}), kCharaAttachEffectCount},
        {"an unterminated name", unterminated, 2},
    };
    for (const Row& row : rows) {
        AttachEffectRecord out[kCharaAttachEffectCount];
        EXPECT_EQ(ReadAttachEffects(row.bytes.data(), row.bytes.size(), 14210, 0, out, kCharaAttachEffectCount),
                  row.count)
            << row.what;
    }
    AttachEffectRecord out[kCharaAttachEffectCount];
    ASSERT_EQ(ReadAttachEffects(unterminated.data(), unterminated.size(), 14210, 0, out, kCharaAttachEffectCount), 2);
    // The reader keeps 63 characters and ends the name itself, so a full field cannot run on into
    // the joint that follows.
    EXPECT_EQ(std::strlen(out[0].name), 63u);
}

// The kachidoki mode carries the attached effects of trigger 4 while it runs.
TEST(CharaEffect, theKachidokiModeCarriesTheEffectsOfTriggerFour) {
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a"), fxgametest::Named("fx_b")}), 0);
    FxChara c;
    sCharaParamSub sub;
    sLevelRow row;
    row.word[8] = 10000;
    row.word[9] = 10000;
    c.SetCharaParam(&sub, &row);
    c.m_attachEffects[0] = Attached("fx_a", 4);
    c.m_attachEffects[1] = Attached("fx_b", 1);
    c.m_attachEffectNum = 2;
    ASSERT_TRUE(c.StartKachidokiMode());
    // Only the record of trigger 4 starts with the mode. The one of trigger 1 keeps -1, the value
    // for no effect held, and ending the mode sets the first back to it.
    EXPECT_GT(c.m_attachEffectHandle[0], 0);
    EXPECT_EQ(c.m_attachEffectHandle[1], -1);
    c.EndKachidokiMode();
    EXPECT_EQ(c.m_attachEffectHandle[0], -1);
}

TEST(CharaEffect, attachedEffectsStartByTriggerAndLoopsAreNotStartedTwice) {
    fxgametest::ControllerRig rig;
    ASSERT_GE(rig.Register({fxgametest::Named("fx_a"), fxgametest::Named("fx_b")}), 0);
    FxChara c;
    c.m_attachEffects[0] = Attached("fx_a", 0);
    c.m_attachEffects[1] = Attached("fx_b", 3);
    c.m_attachEffects[2] = Attached("fx_b", 2);
    c.m_attachEffectNum = 3;
    // Trigger 0 holds its loop's handle, so the second call finds it running and makes nothing.
    // Trigger 3 holds none, so each call makes another: 1 + 2 = 3 live effects.
    c.StartAttachEffects(0);
    c.StartAttachEffects(0);
    c.StartAttachEffects(3);
    c.StartAttachEffects(3);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 3) << "one loop, trigger 3 twice";
    EXPECT_GT(c.m_attachEffectHandle[0], 0);
    EXPECT_EQ(c.m_attachEffectHandle[1], -1) << "trigger 3 keeps no handle";
    EXPECT_EQ(c.m_attachEffectHandle[2], -1);
    rig.Frame();
    // Copied out because stopping sets the array's entry to -1, while the effect itself lives on
    // and is still followed by this handle.
    const EffectHandle loop = c.m_attachEffectHandle[0];
    const CEffect* e = rig.ctrl.GetEffect(loop);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsLoop());
    // Stopping another trigger leaves it; stopping all ends it gracefully.
    c.StopAttachEffects(2);
    EXPECT_EQ(c.m_attachEffectHandle[0], loop);
    c.StopAttachEffects(-1);
    EXPECT_EQ(c.m_attachEffectHandle[0], -1);
    // A stop turns looping off and lets go of the handle; it does not remove the effect. That is
    // why it is still active on the next check.
    EXPECT_FALSE(e->IsLoop());
    EXPECT_TRUE(rig.ctrl.IsEffectActive(loop)) << "its particles play out";
    // The limit of 120 frames makes an effect that never ends fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 120 && rig.ctrl.IsEffectActive(loop); ++i) {
        rig.Frame();
    }
    EXPECT_FALSE(rig.ctrl.IsEffectActive(loop));
    // A running loop may start again once stopped.
    c.StartAttachEffects(0);
    EXPECT_GT(c.m_attachEffectHandle[0], 0);
}

// No rig is built, so there is no controller to make the effect. The start must leave the handle
// at -1, and the stop must accept an entry that holds nothing.
TEST(CharaEffect, withoutAControllerAttachedEffectsKeepNoHandle) {
    FxChara c;
    c.m_attachEffects[0] = Attached("fx_a", 0);
    c.m_attachEffectNum = 1;
    c.StartAttachEffects(0);
    EXPECT_EQ(c.m_attachEffectHandle[0], -1);
    c.StopAttachEffects(-1);
    EXPECT_EQ(c.m_attachEffectHandle[0], -1);
}

} // namespace
