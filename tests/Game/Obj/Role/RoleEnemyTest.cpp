// The common-enemy and boss roles over small files loaded by id: kind 89's colour variant 3 (its mesh of
// the group and its texture redirect), kind 83's transformation (the second pair, once), the texture
// look-up in the current body's file, and a boss
// whose parts come from its descriptor list by name, with the draw passes of their names and a refused
// parent.
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RoleBoss.h"
#include "Game/Obj/Role/RoleZako.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using datakit::Bytes;

using roletest::ModelFile;

// An owner that reports itself transformed from the first StartTransform on, and counts both calls
// so that a repeated start or finish shows up in the test.
class TransformOwner : public IZakoRoleOwner {
public:
    bool IsTransformed() const override { return m_started > 0; }
    void StartTransform() override { ++m_started; }
    void FinishTransform() override { ++m_finished; }
    int m_started = 0;
    int m_finished = 0;
};

class RoleEnemyFiles : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        // The two bodies of a kind are the files 9080 + kind and 9053 + kind, so kind 83 has 9163
        // and 9136. The second pairs have ids of their own: 9175 and 9148 for kind 82, 9176 and
        // 9149 for kind 83. Kind 89 gets its first body only.
        Add(9080 + 89, ModelFile({"zako19"}, 8, {"zako19_00_EE", "zako19_03_EE"}));
        Add(9080 + 83, ModelFile({"zako13a"}, 3, {"zako13a_00_EE", "zako13a_01_EE"}));
        Add(9053 + 83, ModelFile({"zako13a"}, 3, {"zako13a_00_EE"}));
        Add(9176, ModelFile({"zako13b"}, 3, {"zako13b_00_EE", "zako13b_01_EE"}));
        Add(9080 + 82, ModelFile({"zako12a"}, 3, {"zako12a_00_EE", "zako12a_01_EE"}));
        Add(9053 + 82, ModelFile({"zako12a"}, 3, {"zako12a_00_EE"}));
        Add(9175, ModelFile({"zako12b"}, 3, {"zako12b_00_EE", "zako12b_01_EE"}));
        Add(9148, ModelFile({"zako12b"}, 3, {"zako12b_00_EE"}));
        Add(9149, ModelFile({"zako13b"}, 3, {"zako13b_00_EE"}));
        // One file holds all the boss's models. The test's list asks for the first three by name
        // and leaves "spare" unused.
        Add(CRoleBoss::GetBossFile(95), ModelFile({"body", "arm_a", "cloth_o", "spare"}, 2, {"boss_EE"}));
    }
};

TEST_F(RoleEnemyFiles, kind89WithColourVariant3ShowsMesh6AndRedirectsItsTexture) {
    CRoleZako role;
    role.Reset();
    role.SetCast(&m_Cast);
    // Set before both the size query and Create, so that the two work from the same variant.
    role.SetColorVariant(3);
    const std::int64_t size = role.CalcBufferSize(89);
    ASSERT_TRUE(role.Create(89, Buffer(size), size));
    ASSERT_TRUE(role.IsPartBuilt(0));
    EXPECT_FALSE(role.IsPartBuilt(1)); // no second body file
    // Of the group made of meshes 3 to 7, exactly one may be visible; the others have to be
    // hidden, not just mesh 6 shown.
    for (std::int32_t mesh = 3; mesh <= 7; ++mesh) {
        EXPECT_EQ(m_Cast.IsMeshVisible(0, mesh), mesh == 6) << mesh;
    }
    const CastParts* part = m_Cast.GetPartsRecord(0);
    // Stops the test here if there is no redirect, since the next lines read entry 0.
    ASSERT_GE(part->texSwapCount, 1);
    EXPECT_EQ(part->texSwaps[0].m_FileId, 9080 + 89); // "zako19_00_EE" redirected to "zako19_03_EE"
    // The slot is the texture's place in the file's list, where "zako19_03_EE" comes second.
    EXPECT_EQ(part->texSwaps[0].m_Slot, 1);
    EXPECT_EQ(part->hairColor, 89);
    EXPECT_EQ(part->colorVariant, 5);
}

TEST_F(RoleEnemyFiles, kind83TransformsOnceOntoItsSecondPair) {
    CRoleZako role;
    role.Reset();
    role.SetCast(&m_Cast);
    TransformOwner owner;
    role.SetOwner(&owner);
    const std::int64_t size = role.CalcBufferSize(83);
    ASSERT_TRUE(role.Create(83, Buffer(size), size));
    // Create builds both pairs at once: parts 0 and 1 are the first, parts 2 and 3 the second. The
    // transformation then only changes which of them is shown and moved.
    for (std::int32_t part = 0; part < 4; ++part) {
        EXPECT_TRUE(role.IsPartBuilt(part)) << part;
    }
    EXPECT_EQ(role.GetMotionPart(0), 0);
    EXPECT_TRUE(m_Cast.IsPartsVisible(0));
    role.SetPendingVariant(1);
    // The pending variant is taken up by Update. The second call is there to show that nothing
    // starts or finishes again, as both counters must still be 1.
    role.Update();
    role.Update();
    EXPECT_EQ(role.GetMotionPart(0), 2);
    EXPECT_EQ(role.GetMotionPart(1), -1);
    EXPECT_EQ(owner.m_started, 1);
    EXPECT_EQ(owner.m_finished, 1);
    EXPECT_TRUE(m_Cast.IsPartsVisible(2));
    EXPECT_FALSE(m_Cast.IsPartsVisible(0));
}

// FindTexture looks in the current body's file: the second body after a body switch, and for kind 82
// its second pair's file until it has transformed.
TEST_F(RoleEnemyFiles, aTextureIsFoundInTheCurrentBodysFile) {
    struct Row {
        std::int32_t kind;
        // Passed to SetMode: 0 for the first body, 1 for the second.
        std::int32_t body;
        bool transformed;
        const char* name;
        std::int32_t index; // -1: not found
    };
    // The names tell the files apart. Kind 82 starts on its "zako12b" pair and moves to "zako12a"
    // once transformed, while kind 83 starts on "zako13a". Only first bodies carry a "_01"
    // texture, so the same name that gives 1 for body 0 gives -1 for body 1.
    const Row rows[] = {
        {83, 0, false, "zako13a_01_EE", 1},
        {83, 1, false, "zako13a_01_EE", -1}, // the second body has no variant texture
        {83, 1, false, "zako13a_00_EE", 0},
        {82, 0, false, "zako12b_01_EE", 1},
        {82, 0, false, "zako12a_01_EE", -1},
        {82, 0, true, "zako12a_01_EE", 1},
        {82, 1, false, "zako12b_01_EE", -1},
        {82, 1, true, "zako12a_00_EE", 0},
        {83, 0, false, "zako99_00_EE", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " body " << row.body << " " << row.name);
        CRoleZako role;
        role.Reset();
        role.SetCast(&m_Cast);
        TransformOwner owner;
        // Setting the counter directly makes the owner count as transformed before Create runs,
        // without going through a transformation.
        owner.m_started = row.transformed ? 1 : 0;
        role.SetOwner(&owner);
        const std::int64_t size = role.CalcBufferSize(row.kind);
        ASSERT_TRUE(role.Create(row.kind, Buffer(size), size));
        // The look-up follows the body in use, so Update has to run after SetMode before the
        // texture is searched.
        role.SetMode(row.body);
        role.Update();
        // Both start at -1, which is also what they must hold after a miss.
        std::int32_t pack = -1;
        std::int32_t index = -1;
        EXPECT_EQ(role.FindTexture(row.name, &pack, &index), row.index >= 0);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(pack, row.index >= 0 ? 0 : -1);
        // The rows share the fixture's cast, so it is emptied before the next role builds its
        // parts in it.
        m_Cast.Exit();
        m_Cast.ResetData();
    }
}

BossPartDesc Desc(const char* name, std::int16_t parent, const char* joint) {
    // Zeroes the whole descriptor first, so fields not set below hold 0.
    BossPartDesc d{};
    std::strncpy(d.name, name, sizeof d.name);
    d.parentPart = parent;
    std::strncpy(d.parentJoint, joint, sizeof d.parentJoint);
    return d;
}

TEST_F(RoleEnemyFiles, aBossTakesItsPartsByNameWithTheirDrawPasses) {
    // The list always has kBossParts entries; those not filled in below stay zeroed, with an empty
    // name.
    BossPartDesc parts[CRoleBoss::kBossParts] = {};
    parts[0] = Desc("body", -1, "");
    parts[1] = Desc("arm_a", 0, "j0");
    parts[2] = Desc("cloth_o", 2, "j0"); // its own parent: refused, left unattached
    parts[3] = Desc("nothing", -1, "");
    CRoleBoss role;
    role.Reset();
    role.SetOwner(&m_Cast, parts);
    // Only the boss file of kind 95 was added, so kind 94 needs no space and cannot be built even
    // with a buffer at hand.
    EXPECT_EQ(role.CalcPartsSize(94), 0);
    EXPECT_FALSE(role.CreateParts(94, Buffer(64), 64));
    const std::int64_t size = role.CalcPartsSize(95);
    std::vector<std::string> lines;
    // Installed after the failed attempt with kind 94, so the single line expected below can only
    // come from building kind 95.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(role.CreateParts(95, Buffer(size), size));
    EXPECT_TRUE(m_Cast.IsPartsCreated(0));
    EXPECT_TRUE(m_Cast.IsPartsCreated(1));
    EXPECT_TRUE(m_Cast.IsPartsCreated(2));
    // No model is called "nothing", so the entry is passed over without failing CreateParts and
    // without a log line.
    EXPECT_FALSE(m_Cast.IsPartsCreated(3));
    // The end of the name picks the pass: "body" has no suffix and gets 0, "arm_a" gets 2 and
    // "cloth_o" gets 1.
    EXPECT_EQ(m_Cast.GetPartsRecord(0)->drawPass, 0);
    EXPECT_EQ(m_Cast.GetPartsRecord(1)->drawPass, 2);
    EXPECT_EQ(m_Cast.GetPartsRecord(2)->drawPass, 1);
    EXPECT_EQ(m_Cast.GetPartsRecord(1)->parentPart, 0);
    // A refused parent costs the part only its attachment: part 2 was still created above.
    EXPECT_EQ(m_Cast.GetPartsRecord(2)->parentPart, -1);
    EXPECT_EQ(m_Cast.GetObjType(), 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CRoleBoss::CreateParts part 2 parent 2 refused\n");
}

} // namespace
