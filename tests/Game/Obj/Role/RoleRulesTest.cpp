// The roles' file, name and part arithmetic at its edges, the weapon table's bounds, the censor and
// costume tables, the Euler matrix, and the common enemies' textures and sizes.
#include "Game/Obj/Role/RoleRules.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/GameTableWriter.h"
#include "tools/sampledata/SampleRoleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace role_rules;
using valkor::test::PrintTo;

// Each rule takes the set first and the value second, so one function pointer type lets a single
// test body check them all. An expected file of -1 means that the rule finds none.
struct FileCase {
    const char* name;
    std::int32_t (*rule)(std::int32_t, std::int32_t);
    std::int32_t set, value, file;
};
// Sums are left unfolded to show how a file is reached. Costume 289 adds its own number, but 290
// adds 580, so in set 1 the files jump from 2072 to 2363. Set 0 lies 290 files further on for the
// same costume. Lingerie breaks its run between 119 and 120 instead, with the two sets 120 files
// apart on both sides of the break.
const FileCase kFileCases[] = {
    {"baseSet0", &BaseFile, 0, 5, 997},
    {"baseSet1", &BaseFile, 1, 5, 647},
    {"baseOfAnExtraCharaSet0", &BaseFile, 0, 97, 1343},
    {"baseOfAnExtraCharaSet1", &BaseFile, 1, 101, 1346},
    {"costume290IsTheSecondBlockSet1", &BodyFile, 1, 290, 642 + 1141 + 580},
    {"costume290IsTheSecondBlockSet0", &BodyFile, 0, 290, 642 + 1431 + 580},
    {"costume289", &BodyFile, 1, 289, 642 + 1141 + 289},
    {"noCostume", &BodyFile, 1, -1, -1},
    {"lingerie119Set0", &LingerieFile, 0, 119, 5122},
    {"lingerie120Set0", &LingerieFile, 0, 120, 15435},
    {"lingerie0Set1", &LingerieFile, 1, 0, 4883},
    {"lingerie120Set1", &LingerieFile, 1, 120, 15315},
    {"noLingerie", &LingerieFile, 0, -1, -1},
    {"weaponSet0", &WeaponFile, 0, 3, 642 + 772 + 3},
    {"weaponSet1", &WeaponFile, 1, 3, 642 + 702 + 3},
};
class RoleFileTest : public testing::TestWithParam<FileCase> {};
TEST_P(RoleFileTest, followsTheFixedArithmetic) {
    EXPECT_EQ(GetParam().rule(GetParam().set, GetParam().value), GetParam().file);
}
// The row name becomes part of the test's name, so it must be unique here and hold only characters
// googletest accepts, which rules out spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Rows, RoleFileTest, testing::ValuesIn(kFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RoleNames, bodiesPrefixesWeaponsAndFaces) {
    EXPECT_STREQ(BodyModelName(39), "unicos00_00");
    EXPECT_STREQ(BodyModelName(40), "ninjacos00_00");
    // The name repeats 290 costumes later, although BodyFile gives the two blocks different files.
    EXPECT_STREQ(BodyModelName(290 + 39), "unicos00_00");
    // One buffer serves all the calls below, so each must write its own terminator: "npc02" is
    // longer than "pl07", and "pl03_hair" is shorter than "npc04_face".
    char out[32];
    Prefix(out, 7);
    EXPECT_STREQ(out, "pl07");
    Prefix(out, 99);
    EXPECT_STREQ(out, "npc02");
    WeaponModelName(out, 0, 6);
    EXPECT_STREQ(out, "pl00_weapon06");
    WeaponPackName(out, 0, 1, "A");
    EXPECT_STREQ(out, "pl00_weapon01A_EE");
    WeaponPackName(out, 12, 0, "");
    EXPECT_STREQ(out, "pl12_weapon00_EE");
    FaceModelName(out, 101);
    EXPECT_STREQ(out, "npc04_face");
    HairModelName(out, 3);
    EXPECT_STREQ(out, "pl03_hair");
    // The two accessories sit at different distances from their files, 5123 for 605 and 11715 for
    // 4000, so no single offset covers both. Number 4500 has no file.
    EXPECT_EQ(AccessoryFile(605), 5728);
    EXPECT_EQ(AccessoryFile(4000), 15715);
    EXPECT_EQ(AccessoryFile(4500), -1);
}

struct MotionCase {
    const char* name;
    std::int32_t kind, mode, form;
    bool faceChange, thirdHair;
    std::int32_t part;
};
// The hair rows turn on thirdHair: form 1 moves from part 6 to part 7 only when there is no third
// hairstyle, and a face change with a third one gives 25. Mode 2 moves the face and the weapon to
// other parts but leaves the body at 0 and the effect joint at 16. Kind 11 still has a part, while
// 12 is past the end.
const MotionCase kMotionCases[] = {
    {"bodyForm0Mode0", 0, 0, 0, false, false, 0},
    {"bodyForm1Mode1", 0, 1, 1, false, false, 18},
    {"mode2BodyStaysInSet0", 0, 2, 0, false, false, 0},
    {"mode2FaceIsPart22", 1, 2, 0, false, false, 22},
    {"mode2WeaponIsInSet1", 4, 2, 0, false, false, 26},
    {"mode2EffectJointStaysInSet0", 11, 2, 0, false, false, 16},
    {"hairAInForm0", 2, 0, 0, false, false, 6},
    {"hairBInForm1WithoutAThirdHairstyle", 2, 0, 1, false, false, 7},
    {"hairAInForm1WithAThirdHairstyle", 2, 0, 1, false, true, 6},
    {"hairCWithFaceChangeAndAThirdHairstyle", 2, 1, 0, true, true, 25},
    {"lingerieForm1", 3, 0, 1, false, false, 4},
    {"outsideTheKinds", 12, 0, 0, false, false, -1},
};
class RoleMotionPartTest : public testing::TestWithParam<MotionCase> {};
TEST_P(RoleMotionPartTest, mapsKindModeAndForm) {
    const MotionCase& row = GetParam();
    EXPECT_EQ(MotionPart(row.kind, row.mode, row.form, row.faceChange, row.thirdHair), row.part);
}
INSTANTIATE_TEST_SUITE_P(Rows, RoleMotionPartTest, testing::ValuesIn(kMotionCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The kinds returned here are the ones MotionPart takes in kMotionCases: 0 body, 1 face, 2 hair, 3
// lingerie and 11 effect joint. Numbered or lettered variants share one kind.
TEST(RoleAttach, kindsAndAccessoryJoints) {
    EXPECT_EQ(AttachKind(kRoleBody0), 0);
    EXPECT_EQ(AttachKind(kRoleLingerie1), 3);
    EXPECT_EQ(AttachKind(kRoleFace), 1);
    EXPECT_EQ(AttachKind(kRoleHairC), 2);
    EXPECT_EQ(AttachKind(kRoleEffectJoint), 11);
    EXPECT_STREQ(AccessoryJoint(0), "head");
    EXPECT_STREQ(AccessoryJoint(17), "ankle_L");
    // Joints 0 to 17 are valid, so both neighbours of that range must give null and not a stray
    // entry.
    EXPECT_EQ(AccessoryJoint(-1), nullptr);
    EXPECT_EQ(AccessoryJoint(18), nullptr);
}

class WeaponTableTest : public testing::Test {
protected:
    // The lookups take no table argument and read whatever was bound last. Unbinding here keeps
    // one test's table, whose bytes die with the test, from answering in the next.
    void TearDown() override { BindRoleTable(nullptr, 0); }
    // The table holds 70 characters of 8 slots, 560 records per block: 16-byte joint names from 0,
    // 4-byte show flags from 8960 and lists of eight 16-bit meshes from 11200, which end at 20160.
    std::vector<std::uint8_t> Table() {
        // The zero fill also ends the joint name, since only the six letters of "hand_R" are
        // copied in.
        std::vector<std::uint8_t> bytes(kWeaponTableSize, 0);
        // Character 69, slot 7: the last record of each block.
        std::memcpy(bytes.data() + (69 * 8 + 7) * 16, "hand_R", 6);
        const std::int32_t show = 1;
        std::memcpy(bytes.data() + 8960 + (69 * 8 + 7) * 4, &show, 4);
        const std::int16_t meshes[8] = {2, 5, -1, -1, -1, -1, -1, -1};
        // Record 69 * 8 + 7 = 559 starts at 11200 + 559 * 16 = 20144 and fills the table's last 16
        // bytes.
        std::memcpy(bytes.data() + 11200 + (69 * 8 + 7) * 16, meshes, 16);
        return bytes;
    }
};

TEST_F(WeaponTableTest, readsTheLastRecordOfEachBlock) {
    std::vector<std::uint8_t> bytes = Table();
    BindRoleTable(bytes.data(), bytes.size());
    // The stored name has 16 bytes, and the extra one leaves room for a terminator.
    char joint[17];
    ASSERT_TRUE(WeaponJoint(69, 7, joint));
    EXPECT_STREQ(joint, "hand_R");
    std::int32_t show = 0;
    ASSERT_TRUE(WeaponShowFlag(69, 7, &show));
    EXPECT_EQ(show, 1);
    std::int16_t meshes[8];
    ASSERT_TRUE(WeaponMeshes(69, 7, meshes));
    EXPECT_EQ(meshes[1], 5);
    EXPECT_EQ(meshes[2], -1);
    EXPECT_FALSE(WeaponJoint(70, 0, joint));
    // Slot 8 has to be checked by itself: 0 * 8 + 8 is record 8, which is inside the table but
    // belongs to character 1, slot 0.
    EXPECT_FALSE(WeaponJoint(0, 8, joint));
}

TEST_F(WeaponTableTest, aShortTableGivesALineAndNothing) {
    std::vector<std::uint8_t> bytes = Table();
    // Losing one byte cuts only the last mesh record, which needs bytes 20144 to 20159. The last
    // joint record ends at 8959, so bounds are checked per record and not once for the whole
    // table.
    BindRoleTable(bytes.data(), kWeaponTableSize - 1);
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    std::int16_t meshes[8];
    EXPECT_FALSE(WeaponMeshes(69, 7, meshes));
    char joint[17];
    EXPECT_TRUE(WeaponJoint(69, 7, joint)); // its block still lies inside
    // Exactly one line also shows that the successful joint lookup logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "role_rules: table 10547 of 20159 bytes has no record 69/7 at 20144\n");
    BindRoleTable(nullptr, 0);
    EXPECT_FALSE(WeaponJoint(0, 0, joint));
    // The buffer still held "hand_R" from the lookup above, so an empty string proves that a
    // failed call clears it.
    EXPECT_STREQ(joint, "");
}

TEST_F(WeaponTableTest, theSampleTableHangsCharacterZerosFirstWeaponOnTheRightHand) {
    const std::vector<std::uint8_t> bytes = sampledata::SampleRoleTable();
    ASSERT_EQ(bytes.size(), kWeaponTableSize);
    BindRoleTable(bytes.data(), bytes.size());
    char joint[17];
    ASSERT_TRUE(WeaponJoint(0, 0, joint));
    EXPECT_STREQ(joint, "hand_R");
    // Success means that the record lies in the table, not that it names a joint: slot 2 is read
    // and comes back empty.
    ASSERT_TRUE(WeaponJoint(0, 2, joint));
    EXPECT_STREQ(joint, "");
    std::int16_t meshes[8];
    ASSERT_TRUE(WeaponMeshes(69, 7, meshes));
    EXPECT_EQ(meshes[0], -1);
}

TEST(RoleCensor, bakuOnlyForTheFlaggedCharactersAndForms) {
    EXPECT_TRUE(UsesHinTag(0, 0));
    EXPECT_FALSE(UsesHinTag(8, 1));
    EXPECT_FALSE(UsesHinTag(18, 0));
    // Character 18 gives opposite answers for forms 0 and 1, so the form has to take part in the
    // lookup.
    EXPECT_TRUE(UsesHinTag(18, 1));
    EXPECT_FALSE(UsesHinTag(40, 0));
}

TEST(RoleEuler, isRyTimesRxTimesRz) {
    // All three angles are non-zero and differ, because a wrong order of rotations would go
    // unnoticed if one of them were zero.
    const float x = 0.3f, y = -1.1f, z = 2.0f;
    const Matrix44 m = CalcEulerMatrix(x, y, z);
    // Each single rotation on its own, then composed by hand.
    const Matrix44 rx = CalcEulerMatrix(x, 0, 0);
    const Matrix44 ry = CalcEulerMatrix(0, y, 0);
    const Matrix44 rz = CalcEulerMatrix(0, 0, z);
    // These signs fix the direction of each turn. The product below could not: it is built from
    // the same function and would still agree if every angle were negated.
    EXPECT_NEAR(rx.m[1][2], std::sin(x), 1e-6f);
    EXPECT_NEAR(ry.m[0][2], -std::sin(y), 1e-6f);
    EXPECT_NEAR(rz.m[0][1], std::sin(z), 1e-6f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float yx[3];
            for (int k = 0; k < 3; ++k) {
                // Row r of Ry * Rx, which the next step multiplies by Rz to get row r of the full
                // product.
                yx[k] = ry.m[r][0] * rx.m[0][k] + ry.m[r][1] * rx.m[1][k] + ry.m[r][2] * rx.m[2][k];
            }
            const float want = yx[0] * rz.m[0][c] + yx[1] * rz.m[1][c] + yx[2] * rz.m[2][c];
            EXPECT_NEAR(m.m[r][c], want, 1e-5f) << r << "," << c;
        }
    }
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[3][0], 0.0f);
}

TEST(RoleZako, filesAndTextureNames) {
    EXPECT_EQ(ZakoFile(70, 0), 9150);
    EXPECT_EQ(ZakoFile(70, 1), 9123);
    EXPECT_EQ(ZakoFile(70, 2), -1);
    EXPECT_EQ(ZakoFile(83, 2), 9176);
    EXPECT_EQ(ZakoFile(82, 3), 9148);
    // The index runs ahead of the number in the name because some numbers have an a and a b
    // texture: 13 gives zako12b, and by 26 the lead is two. The variant names count from kind 70
    // instead, so 94 gives zako24.
    EXPECT_STREQ(ZakoBaseTexture(13), "zako12b_00_EE");
    EXPECT_STREQ(ZakoBaseTexture(26), "zako24_00_EE");
    EXPECT_EQ(ZakoBaseTexture(27), nullptr);
    EXPECT_STREQ(ZakoVariantTexture(70, 1), "zako00_01_EE");
    EXPECT_STREQ(ZakoVariantTexture(83, 1), "zako13a_01_EE");
    EXPECT_STREQ(ZakoVariantTexture(89, 3), "zako19_03_EE");
    EXPECT_STREQ(ZakoVariantTexture(94, 1), "zako24_01_EE");
    EXPECT_STREQ(ZakoPairTexture(83), "zako13b_01_EE");
    EXPECT_EQ(ZakoHighlight(78), 3);
    EXPECT_EQ(ZakoHighlight(89), 5);
    EXPECT_EQ(ZakoHighlight(70), 2);
}

TEST(RoleZako, aSizeEntryOfHundredAndTenGivesScalesFromPointNineToBelowOnePointOne) {
    // One 8-byte record per kind, starting at kind 70. The first stays zero for the zero-entry
    // check below.
    std::vector<std::uint8_t> records(8 * 2, 0);
    const std::int32_t entry[2] = {100, 10};
    std::memcpy(records.data() + 8, entry, 8); // kind 71
    std::vector<std::uint8_t> table = datakit::BuildSmallTable(2, records);
    CGameCom::BindStaticTable(14469, table.data(), table.size());
    // A fixed seed repeats the same 2000 draws on every run, so the checks near the ends cannot
    // fail by chance.
    Vyxlib::SeedRand(7);
    // Both start outside the expected range on the wrong side, so the first draw replaces them.
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float s = ZakoScale(71, Vyxlib::Rand());
        low = std::fmin(low, s);
        high = std::fmax(high, s);
    }
    EXPECT_GE(low, 0.9f);
    EXPECT_LT(high, 1.1f);
    // The bounds above would pass for a constant 1.0. These two need draws within 0.01 of each
    // end.
    EXPECT_LT(low, 0.91f);
    EXPECT_GT(high, 1.09f);
    EXPECT_EQ(ZakoScale(70, 999), 0.0f + 0.0f); // a zero entry: base 0
    EXPECT_EQ(ZakoScale(72, 999), 1.0f);        // past the table
    CGameCom::ResetStaticTables();
    // With no table bound, kind 71 falls back to 1.0, as a kind past the table does.
    EXPECT_EQ(ZakoScale(71, 999), 1.0f);
}

TEST(RoleBoss, drawPassFromTheNameEnd) {
    EXPECT_EQ(BossDrawPass("body_a"), 2);
    EXPECT_EQ(BossDrawPass("cloth_o"), 1);
    EXPECT_EQ(BossDrawPass("armor"), 0);
    // The underscore is part of the ending, so a bare "a" gets pass 0.
    EXPECT_EQ(BossDrawPass("a"), 0);
    EXPECT_EQ(BossDrawPass(nullptr), 0);
}

} // namespace
