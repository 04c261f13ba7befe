// The sample enemies dressed by their roles after the program boots on the whole sample data: kind 70
// with its chosen meshes and its own motions, kind 83 with both pairs, and boss 95's parts by name.
#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RoleBoss.h"
#include "Game/Obj/Role/RoleZako.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/SampleBoot.h"
#include "tools/sampledata/SampleEnemies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct AlignedFree {
    void operator()(void* p) const { std::free(p); }
};

class SampleEnemies : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
    }
};

using Block = std::unique_ptr<void, AlignedFree>;
Block Aligned(std::int64_t size) {
    return Block(std::aligned_alloc(16, static_cast<std::size_t>((size + 15) / 16 * 16)));
}

// Meshes of a part that draw.
int ShownMeshes(const CCast& cast, std::int32_t part, std::int32_t first, std::int32_t last) {
    int shown = 0;
    for (std::int32_t mesh = first; mesh <= last; ++mesh) {
        shown += cast.IsMeshVisible(part, mesh) ? 1 : 0;
    }
    return shown;
}

// A common enemy of `kind` dressed on a cast of its own; `check` looks at it before the cast goes.
template <class Check> void DressEnemy(std::int32_t kind, Check check) {
    CCast cast;
    cast.ResetData();
    CRoleZako role;
    role.Reset();
    role.SetCast(&cast);
    const std::int64_t size = role.CalcBufferSize(kind);
    const Block buffer = Aligned(size);
    ASSERT_TRUE(role.Create(kind, buffer.get(), size));
    // The common motions and the kind's own "idle", "wave" and "sway".
    EXPECT_EQ(role.GetMotionCount(kind), CResManager::GetRuvNum(sampledata::kSampleCommonMotionFile) + 3);
    check(role, cast);
    cast.Exit();
}

void DressTheEnemies() {
    DressEnemy(70, [](CRoleZako& role, CCast& cast) {
        EXPECT_TRUE(role.IsPartBuilt(0));
        EXPECT_TRUE(role.IsPartBuilt(1));
        EXPECT_TRUE(cast.IsMeshVisible(0, 0));
        EXPECT_EQ(ShownMeshes(cast, 0, 1, 3), 1);
        EXPECT_EQ(ShownMeshes(cast, 0, 4, 5), 1);
    });
    DressEnemy(83, [](CRoleZako& role, CCast&) {
        for (std::int32_t part = 0; part < CRoleZako::kZakoParts; ++part) {
            EXPECT_TRUE(role.IsPartBuilt(part)) << part;
        }
        EXPECT_EQ(role.GetMotionPart(0), 0);
    });
    {
        CCast boss;
        boss.ResetData();
        BossPartDesc parts[CRoleBoss::kBossParts] = {};
        for (int i = 0; i < 3; ++i) {
            std::strncpy(parts[i].name, sampledata::kSampleBossParts[i], sizeof parts[i].name);
            parts[i].parentPart = static_cast<std::int16_t>(i == 0 ? -1 : 0);
            std::strncpy(parts[i].parentJoint, i == 0 ? "" : "koshi", sizeof parts[i].parentJoint);
        }
        CRoleBoss role;
        role.Reset();
        role.SetOwner(&boss, parts);
        const std::int64_t size = role.CalcPartsSize(sampledata::kSampleBoss);
        const Block buffer = Aligned(size);
        ASSERT_TRUE(role.CreateParts(sampledata::kSampleBoss, buffer.get(), size));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(boss.IsPartsCreated(i)) << i;
        }
        EXPECT_EQ(boss.GetPartsRecord(1)->drawPass, 2);
        EXPECT_EQ(boss.GetPartsRecord(2)->drawPass, 1);
        EXPECT_EQ(boss.GetPartsRecord(1)->parentPart, 0);
        EXPECT_EQ(CResManager::GetRuvNum(sampledata::kSampleBossMotionFile), 3) << "its idle, swing and sway";
        boss.Exit();
    }
}

TEST_F(SampleEnemies, areDressedFromTheBootedSampleData) {
    std::vector<FileId> files{sampledata::kSampleCommonMotionFile};
    for (const sampledata::SampleFileBytes& file : sampledata::SampleEnemyFiles()) {
        files.push_back(file.id);
    }
    valkor::test::RunOnBootedSampleData(files, DressTheEnemies);
}

} // namespace
