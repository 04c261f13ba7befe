// Cast creation in owner and own blocks, the sync hand-over, part matrices on the cast and on joints,
// joint writes, texture swaps and boxes.
#include "Game/Obj/Cast/Cast.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Cast/CastCamera.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using casttest::ChainModel;
using casttest::MakeCast;
using casttest::Model;
using casttest::OwnerBlock;
using casttest::PartOf;
using casttest::Translation;

// Compares all 16 cells within 1e-4 and names the cell that differs. The checks do not stop the
// test, so one call can report several cells.
void ExpectMatrixNear(const Matrix44& a, const Matrix44& b, const char* what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
        }
    }
}

// Fixture with a started device and one small model that many parts share. Parts borrow the model,
// so each test ends its casts before TearDown frees it.
class CastTest : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // Three joints in a chain, each one unit above the last, and two objects. Joint 2
        // therefore stands at height 2, a number many checks below rest on.
        m_Model = std::make_unique<Model>(ChainModel(3, {"CSB0", "CSB0"}));
    }
    void TearDown() override {
        m_Model.reset();
        EngineStart::TearDown();
    }
    Vyxlib::CGex2* ModelPtr() { return &m_Model->model; }

    std::unique_ptr<Model> m_Model;
};

// Packs a cast and three differently equipped parts into one caller-owned block, then checks that
// a part hanging on a scaled joint keeps its own size.
TEST_F(CastTest, ThirtySixPartsLiveInOneOwnerBlockAndHangOnAJointScaledPart) {
    CastCreate create;
    create.iPartsNum = 36;
    std::vector<stCreateParts> parts(3, PartOf(ModelPtr()));
    parts[0].bUseJointScale = 1;
    parts[0].bUseObjMask = 1;
    parts[1].sMotionNum = 3;
    parts[1].bUsePrevMatrix = 1;
    parts[2].sParentPart = 0;
    parts[2].sParentJoint = 2;
    OwnerBlock owner(create, parts);
    CCast cast;
    cast.ResetData();
    ASSERT_TRUE(cast.CreateCast(create, owner.At(0), static_cast<std::int64_t>(owner.bytes)));
    // The part blocks follow the cast's block. Each offset comes from the same size functions that
    // the creation code is measured by.
    std::uint64_t offset = static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create));
    // First, second and last slot of the 36, so gaps between created parts are covered too.
    const std::int32_t created[3] = {0, 1, 35};
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(cast.CreateParts(created[k], parts[k], owner.At(offset)));
        // The step differs per part, because masks, joint scales, extra motions and previous
        // matrices each add to the size.
        offset += static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts[k]));
    }
    // The sizes add up to the whole block, with no bytes left over or missing.
    EXPECT_EQ(offset, owner.bytes);
    // Memory came from the owner, so the cast took no block of its own.
    EXPECT_EQ(cast.m_pPartsBlock, nullptr);

    cast.SetPartsJointScale(0, 2, {2.0f, 2.0f, 2.0f, 0.0f});
    cast.GetPartsRecord(35)->attachOffset = {0.0f, 0.0f, 0.5f, 0.0f};
    cast.SetPos({10.0f, 0.0f, 0.0f, 0.0f});
    cast.Update(0, 1.0f, nullptr);

    // The first part (0) stands on the cast; its joint 2 (2 units up) is scaled by 2, which part 35 undoes.
    const Matrix44 castWorld = Translation(10.0f, 0.0f, 0.0f);
    ExpectMatrixNear(*cast.GetPartsMatrix(0), castWorld, "part 0");
    Matrix44 joint;
    cast.GetPartsInstance(0)->GetJointMatrix(&joint, 2);
    EXPECT_NEAR(joint.m[0][0], 2.0f, 1e-4f);
    // The scale changes the joint's axes but not its position: it still stands 2 units up.
    EXPECT_NEAR(joint.m[3][1], 2.0f, 1e-4f);
    // x 10 comes from the cast, y 2 from the joint and z 0.5 from the attach offset. The expected
    // axes have length 1, so the joint's scale of 2 must not reach this part.
    ExpectMatrixNear(*cast.GetPartsMatrix(35), Translation(10.0f, 2.0f, 0.5f), "part 35");
    for (const std::int32_t p : {2, 34}) {
        EXPECT_FALSE(cast.IsPartsCreated(p));
    }
    cast.Exit();
}

// Follows the two buffers through two syncs: what Update wrote becomes what is drawn, and the next
// update gets the other buffer.
TEST_F(CastTest, SyncTogglesEveryRecordAndFlipsTheInstances) {
    CCast cast;
    // Four slots, of which just slot 1 is created. The flag is still expected to toggle on all
    // four.
    ASSERT_TRUE(MakeCast(cast, 4, 1, PartOf(ModelPtr())));
    CPhyGex2Instance* instance = cast.GetPartsInstance(1);
    cast.Update(0, 1.0f, nullptr);
    // Taken before Sync, so the address can be recognised afterwards as the one being drawn.
    const Matrix44* written = instance->GetUpdateSkinMatrices(0, 0, 0);
    // Set after Update, so the previous position read below can only come from Sync copying the
    // current one.
    cast.SetPos({3.0f, 0.0f, 0.0f, 0.0f});
    cast.Sync();
    for (std::int32_t p = 0; p < 4; ++p) {
        EXPECT_NE(cast.GetPartsRecord(p)->flags & kCastPartBuffer, 0) << p;
    }
    EXPECT_EQ(instance->GetDrawMatrices(), written);
    EXPECT_NE(instance->GetUpdateSkinMatrices(0, 0, 0), written);
    Vector4 prev;
    EXPECT_EQ(cast.GetPrevPos(&prev)->x, 3.0f);
    // A second sync brings the flag back to 0, so it works as a toggle and not as a mark that is
    // set once.
    cast.Sync();
    for (std::int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(cast.GetPartsRecord(p)->flags & kCastPartBuffer, 0) << p;
    }
    cast.Exit();
    // After Exit the cast reports itself as neither active nor drawable and without parts.
    EXPECT_FALSE(cast.IsActive());
    EXPECT_FALSE(cast.IsDrawable());
    EXPECT_FALSE(cast.HasParts());
}

TEST_F(CastTest, CastsCreatedOneAfterTheOtherGetConsecutiveIds) {
    CCast a;
    CCast b;
    CastCreate create;
    a.ResetData();
    b.ResetData();
    ASSERT_TRUE(a.CreateCast(create, nullptr, 0));
    ASSERT_TRUE(b.CreateCast(create, nullptr, 0));
    // Ids are compared with each other and not with fixed numbers, since other casts may have been
    // created earlier in the process.
    EXPECT_EQ(b.GetCastId(), a.GetCastId() + 1);
    // No parts: no part block, and UpdateAnim still builds the world matrix.
    a.SetPos({1.0f, 2.0f, 3.0f, 0.0f});
    a.UpdateAnim(1.0f);
    EXPECT_EQ(a.m_mtxWorld.m[3][1], 2.0f);
    EXPECT_EQ(a.m_pPartsBlock, nullptr);
    a.Exit();
    b.Exit();
}

TEST_F(CastTest, CreationRefusesWhatItCannotBuild) {
    CastCreate create;
    create.iPartsNum = 2;
    // The size is in bytes and the vector counts 16-byte units, hence the division.
    std::vector<casttest::Block16> block(static_cast<std::size_t>(CCast::CalcCastBufferSize(create)) / 16);
    CCast owned;
    owned.ResetData();
    // The block holds the cast alone and has no room for parts. That makes the last row below fail
    // for want of memory.
    ASSERT_TRUE(owned.CreateCast(create, block.data(), 0));
    struct Row {
        const char* name;
        std::int32_t part;
        Vyxlib::CGex2* model;
    };
    // Slot 2 is one past the end of a two-part cast. The last row has a valid slot and model, so
    // only the missing buffer can refuse it.
    const Row rows[] = {
        {"null model", 0, nullptr},
        {"part past the end", 2, ModelPtr()},
        {"negative part", -1, ModelPtr()},
        {"no buffer and no block of its own", 0, ModelPtr()},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(owned.CreateParts(row.part, PartOf(row.model), nullptr)) << row.name;
    }
    EXPECT_FALSE(owned.IsPartsCreated(0));
    owned.Exit();

    // With every tracker record taken the cast's own block cannot be had.
    std::vector<void*> taken;
    // Takes 16-byte blocks until none is given. The pointers are kept so that all of them can be
    // returned.
    while (void* p = Vyxlib::MemoryAllocAlign(16, 16, "test", "fill", __LINE__)) {
        taken.push_back(p);
    }
    CCast starved;
    starved.ResetData();
    EXPECT_FALSE(starved.CreateCast(create, nullptr, 0));
    // A failed creation leaves the part count at 0, so later calls find no parts to walk.
    EXPECT_EQ(starved.m_iPartsNum, 0);
    EXPECT_FALSE(starved.HasParts());
    // Returned at once, since later allocations would fail as well while the records are taken.
    for (void* p : taken) {
        Vyxlib::MemoryFree(p);
    }
    starved.Exit();
}

// Parents may come later in the list than their children, so each matrix has to wait for its
// parent's whatever the index order.
TEST_F(CastTest, PartMatricesFollowTheirParentsInAnyOrder) {
    CastCreate create;
    create.iPartsNum = 5;
    CCast cast;
    cast.ResetData();
    ASSERT_TRUE(cast.CreateCast(create, nullptr, 0));
    // A chain listed in reverse: part 4 stands on the cast, part i on joint 1 of part i + 1.
    for (std::int32_t i = 0; i < 5; ++i) {
        stCreateParts p = PartOf(ModelPtr());
        // Part 4 gets -1, which means it stands on the cast itself; part 0 hangs on part 1, and so
        // on.
        p.sParentPart = static_cast<std::int16_t>(i == 4 ? -1 : i + 1);
        p.sParentJoint = 1;
        ASSERT_TRUE(cast.CreateParts(i, p, nullptr));
    }
    cast.Update(0, 1.0f, nullptr);
    for (std::int32_t i = 0; i < 5; ++i) {
        // Joint 1 is one unit up, so every link adds 1: part 4 is at 0, part 3 at 1 and part 0 at
        // 4.
        EXPECT_NEAR(cast.GetPartsMatrix(i)->m[3][1], float(4 - i), 1e-4f) << i;
    }

    // A cycle (0 on 1, 1 on 0) and a self-parent end, standing on the cast.
    cast.SetPartsAttach(0, 0, 1, 1);
    cast.SetPartsAttach(1, 0, 0, 1);
    cast.SetPartsAttach(2, 0, 2, 1);
    // At height 7 the outcomes differ: a part standing on the cast reads 7, one hanging on a joint
    // 1 above it would read 8.
    cast.SetPos({0.0f, 7.0f, 0.0f, 0.0f});
    cast.Update(0, 1.0f, nullptr);
    for (const std::int32_t i : {0, 1, 2}) {
        EXPECT_NEAR(cast.GetPartsMatrix(i)->m[3][1], 7.0f, 1e-4f) << i;
    }

    // An uncreated parent is the cast's matrix.
    cast.SetPartsAttach(3, 0, 9, 1);
    // Part 3 now names slot 9 as its parent in a cast of five.
    cast.Update(0, 1.0f, nullptr);
    EXPECT_NEAR(cast.GetPartsMatrix(3)->m[3][1], 7.0f, 1e-4f);

    // Without matrix updates the owner's matrices stay.
    cast.m_bUpdateMatrix = 0;
    // The position set above still says y 7. Finding z 5 after the update shows that the matrix
    // was not rebuilt from it.
    cast.SetWorldMatrix(Translation(0.0f, 0.0f, 5.0f));
    cast.SetPartsMatrix(4, Translation(1.0f, 2.0f, 3.0f), true);
    cast.Update(0, 1.0f, nullptr);
    EXPECT_EQ(cast.m_mtxWorld.m[3][2], 5.0f);
    ExpectMatrixNear(*cast.GetPartsMatrix(4), Translation(1.0f, 2.0f, 3.0f), "owner's matrix");
    cast.Exit();
}

// Compares each mode with a rotation built axis by axis in the listed order.
TEST_F(CastTest, RotationModesCombineTheAxesInTheirOrder) {
    // Three different angles, so that swapping two axes gives a different matrix.
    const Vector4 angles{0.3f, 0.5f, 0.7f, 0.0f};
    struct Row {
        std::uint32_t mode;
        matrix_detail::Axis first, second, third;
    };
    using matrix_detail::Axis;
    // Mode 7 expects the same order as mode 0, which is what a mode outside the known ones falls
    // back to.
    const Row rows[] = {
        {0, Axis::kZ, Axis::kY, Axis::kX}, {1, Axis::kZ, Axis::kX, Axis::kY},
        {2, Axis::kX, Axis::kY, Axis::kZ}, {3, Axis::kY, Axis::kX, Axis::kZ},
        {7, Axis::kZ, Axis::kY, Axis::kX},
    };
    for (const Row& row : rows) {
        CCast cast;
        cast.ResetData();
        // No CreateCast is needed: the world matrix comes from the cast's own position, rotation
        // and mode.
        cast.m_uRotMode = row.mode;
        cast.SetRot(angles);
        Matrix44 world;
        cast.GetWorldMatrix(&world, nullptr);
        const Matrix44 expected =
            matrix_detail::PostRotate(kIdentityMatrix, angles, row.first, row.second, row.third);
        ExpectMatrixNear(world, expected, ("mode " + std::to_string(row.mode)).c_str());
    }
}

// Moving a joint through the tree call has to move its descendants by the same amount.
TEST_F(CastTest, JointTreeWritesCarryTheChildren) {
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 1, 0, PartOf(ModelPtr())));
    cast.Update(0, 1.0f, nullptr);
    cast.SetJointMatrixTree(0, 0, Translation(5.0f, 0.0f, 0.0f));
    Matrix44 m;
    // Joint 2 takes the x of 5 from the root and keeps its own height of 2 above it.
    cast.GetJointModelMatrix(&m, 0, 2);
    EXPECT_NEAR(m.m[3][0], 5.0f, 1e-4f);
    EXPECT_NEAR(m.m[3][1], 2.0f, 1e-4f);
    // Out of range writes change nothing.
    cast.SetJointMatrixTree(0, -1, Translation(9.0f, 0.0f, 0.0f));
    // The cast has one part, so part 3 does not exist; the call before it used a negative joint.
    cast.SetJointMatrixTree(3, 0, Translation(9.0f, 0.0f, 0.0f));
    cast.GetJointModelMatrix(&m, 0, 0);
    EXPECT_NEAR(m.m[3][0], 5.0f, 1e-4f);
    CCast empty;
    empty.ResetData();
    // m still held x 5 from the read above, so identity here means the call wrote it and did not
    // just return.
    cast.GetJointMatrix(&m, 4, 0, false);
    ExpectMatrixNear(m, kIdentityMatrix, "part out of range");
    empty.GetJointMatrix(&m, 0, 0, false);
    ExpectMatrixNear(m, kIdentityMatrix, "no records");
    cast.Exit();
}

// Walks a swap entry through refusal, setting and reset, without any file loaded.
TEST_F(CastTest, TextureSwapsTakeIdsAndOnlyTexturesOfBuiltFiles) {
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 1, 0, PartOf(ModelPtr())));
    CastParts& p = *cast.GetPartsRecord(0);
    // A part without a texture pack has no swap entries: any entry is refused.
    EXPECT_EQ(p.texSwapCount, 0);
    cast.SetTexData(0, 0, 2073, 1, 3);
    // No entries were allocated, so the refused call must leave the pointer null.
    EXPECT_EQ(p.texSwaps, nullptr);
    cast.Exit();

    // Minimal texture that reports two images, which gives the part two swap entries. It lives on
    // the stack, so the cast must end before it does.
    struct Pack : Vyxlib::CTextureBase {
        std::int32_t GetImageCount() const override { return 2; }
    } pack;
    stCreateParts withPack = PartOf(ModelPtr());
    withPack.pTexture = &pack;
    // The same cast object is used again after Exit.
    ASSERT_TRUE(MakeCast(cast, 1, 0, withPack));
    CastParts& q = *cast.GetPartsRecord(0);
    ASSERT_EQ(q.texSwapCount, 2);
    EXPECT_EQ(q.texSwaps[1].m_FileId, -1);
    cast.SetTexData(0, 1, 2073, 1, 3);
    EXPECT_EQ(q.texSwaps[1].m_FileId, 2073);
    EXPECT_EQ(q.texSwaps[1].m_Index, 1);
    EXPECT_EQ(q.texSwaps[1].m_Slot, 3);
    // The ids are kept although file 2073 is not loaded; only the texture stays null.
    EXPECT_EQ(q.texSwaps[1].m_Texture, nullptr);
    // Entry 2 is one past the end of two and -1 lies before the start. Neither call may write
    // outside the array.
    cast.SetTexData(0, 2, 2073, 1, 3);
    cast.SetTexData(0, -1, 2073, 1, 3);
    cast.ResetTexDataEntry(0, 1);
    // Reset puts the slot back to -1.
    EXPECT_EQ(q.texSwaps[1].m_Slot, -1);
    cast.Exit();
}

// Checks the boxes of turned meshes first, then the limit that keeps an oversized mesh out of the
// cast's box.
TEST_F(CastTest, BoxesHoldTheRotatedPartAndLeaveOutHugeMeshes) {
    Model huge(ChainModel(1, {"CSB0", "WTR2"}));
    stCreateParts a = PartOf(ModelPtr());
    a.bShadow = 1;
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 2, 0, a));
    // 0.7853982 is a quarter of pi, which is 45 degrees.
    cast.SetRot({0.0f, 0.0f, 0.7853982f, 0.0f});
    cast.Update(0, 1.0f, nullptr);
    // Object 0 spans (0,0)..(1,1): turned 45 degrees about z its box spans x -0.707..0.707.
    Vector4 lo;
    Vector4 hi;
    ASSERT_TRUE(cast.CalcMeshBoundingBox(&lo, &hi, 0, 0));
    EXPECT_NEAR(lo.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(hi.x, 0.7071f, 1e-3f);
    // The corner (1,1) turns to (0, 1.4142). The corners (1,0) and (0,1) give the x limits of
    // 0.7071 and -0.7071.
    EXPECT_NEAR(hi.y, 1.4142f, 1e-3f);
    ASSERT_TRUE(cast.GetBoundingBox(&lo, &hi));
    // The whole box takes in object 1 too, which reaches x 2. Its corner (2,1) turns to the height
    // (2 + 1) x 0.7071 = 2.1213.
    EXPECT_NEAR(hi.y, 2.1213f, 1e-3f);

    // A part scaled to a thousand units is left out, and with nothing left the box stays at its start.
    stCreateParts b = PartOf(&huge.model);
    b.bShadow = 1;
    ASSERT_TRUE(cast.CreateParts(1, b, nullptr));
    // Hiding part 0 leaves the stretched part as the only candidate.
    cast.SetPartsVisible(0, false);
    cast.SetPartsScale({1000.0f, 1.0f, 1.0f, 0.0f}, 1);
    cast.SetRot({});
    cast.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(cast.GetBoundingBox(&lo, &hi));
    // The start is an inverted box, lower limit at the largest float and upper at the smallest, so
    // joining any real box replaces both.
    EXPECT_EQ(lo.x, FLT_MAX);
    EXPECT_EQ(hi.x, -FLT_MAX);
    cast.Exit();
}

} // namespace

namespace {

// Pins the byte count of each optional block. Owners lay out their memory from these numbers, so a
// change here shifts every block that follows a part.
TEST_F(CastTest, PartBuffersAddUpTheBlocksThePartAsksFor) {
    struct Row {
        const char* name;
        // Switches on one option over the default part, so each row's difference from 1296 is the
        // cost of that option.
        void (*edit)(stCreateParts&);
        // The plain part is 880 + 176 + 240 = 1296. Per joint, scales cost 192 / 3 = 64 bytes,
        // previous matrices 96 and sub buffers 160. Masks add 64 bytes for four arrays, 16 bytes
        // each.
        std::int32_t bytes;
    };
    // Three joints, two objects: instance 880, motion 176, fusion 240.
    const Row rows[] = {
        {"one motion", [](stCreateParts&) {}, 1296},
        {"three motions", [](stCreateParts& p) { p.sMotionNum = 3; }, 880 + 1168 + 240},
        {"root motion", [](stCreateParts& p) { p.sMovableJoint = 0; }, 1296 + 96},
        {"object masks (working, base, cull, draw)", [](stCreateParts& p) { p.bUseObjMask = 1; }, 1296 + 64},
        {"mesh depth", [](stCreateParts& p) { p.bUseMeshDepth = 1; }, 1296 + 16},
        {"joint scale", [](stCreateParts& p) { p.bUseJointScale = 1; }, 1296 + 192},
        {"previous matrices", [](stCreateParts& p) { p.bUsePrevMatrix = 1; }, 1296 + 288},
        {"joint sub buffers", [](stCreateParts& p) { p.bUseJointSub = 1; }, 1296 + 480},
        {"more motion joints", [](stCreateParts& p) { p.sJointNum = 5; }, 1472 + 288 + 400},
    };
    for (const Row& row : rows) {
        stCreateParts p = PartOf(ModelPtr());
        row.edit(p);
        EXPECT_EQ(CCast::CalcPartsBufferSize(p), row.bytes) << row.name;
    }
}

TEST_F(CastTest, TheSystemOptionDecidesTheExtraDraw) {
    struct Row {
        // 0 turns the extra draw on, 1 turns it off, and 2 leaves it as it was; the last two rows
        // show that from both starting values.
        std::uint32_t option;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Row rows[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {2, 0, 0}};
    // The option lives in global state, so it is saved here and put back after the loop for the
    // tests that follow.
    const std::uint32_t saved = GetSystemWork().graphicsB;
    for (const Row& row : rows) {
        CCast cast;
        cast.ResetData();
        cast.m_bExtraDraw = row.before;
        GetSystemWork().graphicsB = row.option;
        // Setting the type is the call that applies the option, so the option has to be in place
        // before it.
        cast.SetObjType(5);
        EXPECT_EQ(cast.GetObjType(), 5);
        EXPECT_EQ(cast.IsExtraDraw(), row.after != 0) << row.option;
    }
    GetSystemWork().graphicsB = saved;
}

TEST_F(CastTest, ViewCullingReachesTheMaskOnlyAtSync) {
    Vyxlib::CCamera camera;
    // A narrow view centred on (0.5, 0.5), the middle of object 0. Object 1 spans x 1 to 2 and
    // falls outside it.
    casttest::LookAt(camera, {0.5f, 0.5f, -5.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, 0.1f, 1.0f);
    struct Row {
        const char* name;
        std::uint32_t mode;
        bool secondShown;
    };
    // Mode 2 culls objects against the view and mode 1 does not, so object 1 stays shown in the
    // second row.
    const Row rows[] = {{"culling on", 2, false}, {"culling off", 1, true}};
    for (const Row& row : rows) {
        CastCreate create;
        create.uObjMaskMode = row.mode;
        stCreateParts p = PartOf(ModelPtr());
        p.bUseObjMask = 1;
        CCast cast;
        ASSERT_TRUE(MakeCast(cast, 1, 0, p, create));
        cast.Update(0, 1.0f, &camera);
        // The pass of this frame still reads what the last Sync published.
        EXPECT_TRUE(cast.IsMeshVisible(0, 1)) << row.name;
        // Publishes the culling result that Update worked out from the camera.
        cast.Sync();
        EXPECT_TRUE(cast.IsMeshVisible(0, 0)) << row.name;
        EXPECT_EQ(cast.IsMeshVisible(0, 1), row.secondShown) << row.name;
        // A hidden part keeps its bytes.
        cast.SetPartsVisible(0, false);
        // Moved far out of view, object 0 would be culled if the hidden part were still tested.
        // Its staying visible shows the test is skipped.
        cast.SetPos({50.0f, 0.0f, 0.0f, 0.0f});
        cast.Update(0, 1.0f, &camera);
        cast.Sync();
        EXPECT_TRUE(cast.IsMeshVisible(0, 0)) << row.name;
        cast.Exit();
    }
}

// The render worker draws while the update side changes the masks: it reads the copy Sync took.
TEST_F(CastTest, MeshVisibilityReachesTheDrawMaskOnlyAtSync) {
    stCreateParts p = PartOf(ModelPtr());
    p.bUseObjMask = 1;
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 1, 0, p));
    const CastParts& rec = *cast.GetPartsRecord(0);
    // The draw copy exists because the part was created with object masks.
    ASSERT_NE(rec.drawMask, nullptr);
    cast.SetMeshVisible(0, 1, false);
    EXPECT_FALSE(cast.IsMeshVisible(0, 1)) << "the update side sees its own change";
    // The mask is inverted: 1 means hidden and 0 means shown.
    EXPECT_EQ(rec.drawMask[1], 0) << "the frame being drawn keeps the last sync's mask";
    cast.Sync();
    EXPECT_EQ(rec.drawMask[0], 0);
    EXPECT_EQ(rec.drawMask[1], 1);
    cast.SetMeshVisible(0, 1, true);
    // Showing a mesh again waits for Sync in the same way as hiding it.
    EXPECT_EQ(rec.drawMask[1], 1);
    cast.Sync();
    EXPECT_EQ(rec.drawMask[1], 0);
    cast.Exit();
}

// The stored matrix is held back until it is marked valid. The rest checks the defaults that
// ResetData leaves.
TEST_F(CastTest, UserMatrixReadsBackOnlyOnceMarkedValid) {
    CCast cast;
    cast.ResetData();
    cast.SetUserMatrix(Translation(1.0f, 2.0f, 3.0f));
    Matrix44 m;
    ExpectMatrixNear(*cast.GetUserMatrix(&m), Matrix44{}, "not valid");
    cast.SetUserMatrixValid();
    ExpectMatrixNear(*cast.GetUserMatrix(&m), Translation(1.0f, 2.0f, 3.0f), "valid");
    Vector4 v;
    // Defaults after ResetData; nothing in this test has set the vector, the scale or the centre.
    EXPECT_EQ(cast.GetUserVector(&v)->y, 1.0f);
    EXPECT_EQ(cast.GetScale(&v)->w, 0.0f);
    EXPECT_EQ(cast.GetCenterPos(&v)->y, 0.5f);
    // Without object masks every mesh is shown.
    ASSERT_TRUE(MakeCast(cast, 1, 0, PartOf(ModelPtr())));
    EXPECT_TRUE(cast.IsMeshVisible(0, 1));
    // Without masks there is nowhere to store the change, so the call has no effect and the mesh
    // stays visible.
    cast.SetMeshVisible(0, 1, false);
    EXPECT_TRUE(cast.IsMeshVisible(0, 1));
    cast.Exit();
}

} // namespace

namespace {

// Casting depends on three things at once: the part's shadow flag, its visibility and the material
// of each mesh.
TEST_F(CastTest, APartsShadowBoxTakesOnlyTheShadowMeshesOfAVisibleCaster) {
    Model waterless(ChainModel(3, {"CSB0", "WTR2"}));
    CastCreate create;
    create.iPartsNum = 3;
    CCast cast;
    cast.ResetData();
    ASSERT_TRUE(cast.CreateCast(create, nullptr, 0));
    stCreateParts both = PartOf(ModelPtr());
    both.bShadow = 1;
    stCreateParts first = PartOf(&waterless.model);
    first.bShadow = 1;
    ASSERT_TRUE(cast.CreateParts(0, both, nullptr));
    ASSERT_TRUE(cast.CreateParts(1, first, nullptr));
    ASSERT_TRUE(cast.CreateParts(2, PartOf(&waterless.model), nullptr));
    // Lifted by 5 so that part 1 can be told from part 0 in the joined box.
    cast.SetPartsPos({0.0f, 5.0f, 0.0f, 0.0f}, 1);
    cast.Update(0, 1.0f, nullptr);

    struct Row {
        const char* name;
        std::int32_t part;
        bool any;
        // Two meshes side by side reach x 2, the first one alone reaches x 1. That shows whether
        // the second mesh was counted.
        float hiX;
        float loY;
    };
    const Row rows[] = {
        {"both meshes cast", 0, true, 2.0f, 0.0f},
        {"the second mesh is no shadow material", 1, true, 1.0f, 5.0f},
        {"not a caster", 2, false, -FLT_MAX, FLT_MAX},
        {"out of range", 3, false, -FLT_MAX, FLT_MAX},
    };
    for (const Row& row : rows) {
        Vector4 lo;
        Vector4 hi;
        // The corners are written even when the answer is false: they then hold the inverted start
        // box.
        EXPECT_EQ(cast.CalcPartsShadowBox(&lo, &hi, row.part), row.any) << row.name;
        EXPECT_NEAR(hi.x, row.hiX, 1e-4f) << row.name;
        EXPECT_NEAR(lo.y, row.loY, 1e-4f) << row.name;
    }
    // The cast's box joins the parts' boxes; a hidden caster leaves it.
    Vector4 lo;
    Vector4 hi;
    ASSERT_TRUE(cast.GetBoundingBox(&lo, &hi));
    EXPECT_NEAR(hi.x, 2.0f, 1e-4f);
    // Part 1 spans y 5 to 6 and sets the top, while x 2 above comes from part 0. With part 1
    // hidden the top falls back to 1.
    EXPECT_NEAR(hi.y, 6.0f, 1e-4f);
    cast.SetPartsVisible(1, false);
    EXPECT_FALSE(cast.CalcPartsShadowBox(&lo, &hi, 1));
    ASSERT_TRUE(cast.GetBoundingBox(&lo, &hi));
    EXPECT_NEAR(hi.y, 1.0f, 1e-4f);
    cast.Exit();
}

// The box carries its own matrix and distance, so it is tested against the camera without any cast
// being created.
TEST_F(CastTest, AKeptBoxIsCulledLikeAMesh) {
    Vyxlib::CCamera camera;
    casttest::LookAt(camera, {0.5f, 0.5f, -5.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, 0.1f, 1.0f);
    struct Row {
        const char* name;
        Matrix44 matrix;
        // The eye stands 5 units in front of the box, so a limit of 100 keeps it and a limit of 2
        // drops it.
        float farDistance;
        bool visible;
    };
    const Row rows[] = {
        {"in view", kIdentityMatrix, 100.0f, true},
        {"moved aside by its matrix", Translation(50.0f, 0.0f, 0.0f), 100.0f, false},
        {"behind the camera", Translation(0.0f, 0.0f, -10.0f), 100.0f, false},
        {"beyond its far distance", kIdentityMatrix, 2.0f, false},
    };
    for (const Row& row : rows) {
        const CastBoxRecord box{
            row.matrix, {0.5f, 0.5f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, 0.1f, row.farDistance};
        EXPECT_EQ(CCast::IsBoxVisible(box, camera), row.visible) << row.name;
    }
}

// A tracker with fixed answers, so each query shows which of them it asked.
class FixedMovable : public CEVRuvMovable {
public:
    // Each query answers with its own number in its own place, so a query that asked for the wrong
    // value would show.
    void GetPosition(Vector4* out) const override { *out = {1.0f, 0.0f, 0.0f, 1.0f}; }
    void GetHeading(Vector4* out) const override { *out = {0.0f, 2.0f, 0.0f, 1.0f}; }
    void GetPositionDelta(Vector4* out) const override { *out = {0.0f, 0.0f, 3.0f, 1.0f}; }
    void GetHeadingDelta(Vector4* out) const override { *out = {4.0f, 0.0f, 0.0f, 0.0f}; }
};

TEST_F(CastTest, RootMotionQueriesAskTheTrackerOnlyForAMovableJoint) {
    stCreateParts p = PartOf(ModelPtr());
    p.sMovableJoint = 0;
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 2, 0, p));
    FixedMovable fixed;
    // The cast's own tracker is set aside while the stack object takes its place.
    CEVRuvMovable* const own = cast.GetPartsRecord(0)->rootMotion;
    ASSERT_NE(own, nullptr);
    cast.GetPartsRecord(0)->rootMotion = &fixed;
    using Query = Vector4* (CCast::*)(Vector4*, std::int32_t) const;
    struct Row {
        const char* name;
        Query query;
        Vector4 answer;
    };
    const Row rows[] = {
        {"position", &CCast::GetRootMotionPos, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"heading", &CCast::GetRootMotionRot, {0.0f, 2.0f, 0.0f, 1.0f}},
        {"position change", &CCast::GetRootMotionPosDelta, {0.0f, 0.0f, 3.0f, 1.0f}},
        {"heading change", &CCast::GetRootMotionRotDelta, {4.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        // Filled with nines, so an output left untouched cannot pass for an answer.
        Vector4 v{9.0f, 9.0f, 9.0f, 9.0f};
        (cast.*row.query)(&v, 0);
        EXPECT_TRUE(v.x == row.answer.x && v.y == row.answer.y && v.z == row.answer.z && v.w == row.answer.w)
            << row.name;
        // Without a movable joint, and for a part out of range, the answer is zero.
        cast.GetPartsRecord(0)->movableJoint = -1;
        (cast.*row.query)(&v, 0);
        // The tracker is still in place here; the joint of -1 alone makes the answer zero.
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f) << row.name << " no joint";
        // Put back for the next check, so that only the part number can be the reason for its
        // zero.
        cast.GetPartsRecord(0)->movableJoint = 0;
        v = {9.0f, 9.0f, 9.0f, 9.0f};
        (cast.*row.query)(&v, 5);
        EXPECT_EQ(v.x + v.y + v.z + v.w, 0.0f) << row.name << " out of range";
    }
    // Must come before Exit, so that the cast ends with its own tracker and not with the one on
    // the stack.
    cast.GetPartsRecord(0)->rootMotion = own;
    cast.Exit();
}

TEST_F(CastTest, TheJointScaleByteDecidesWhetherTheScaleIsUsed) {
    stCreateParts p = PartOf(ModelPtr());
    p.bUseJointScale = 1;
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 2, 0, p));
    // Set once for both rows; from here on just the byte changes, and the stored scale stays.
    cast.SetPartsJointScale(0, 2, {2.0f, 2.0f, 2.0f, 0.0f});
    struct Row {
        const char* name;
        std::uint8_t flag;
        float rowLength;
    };
    const Row rows[] = {{"byte cleared", 0, 1.0f}, {"byte set", 1, 2.0f}};
    for (const Row& row : rows) {
        cast.SetPartsJointScaleFlag(0, 2, row.flag);
        cast.Update(0, 1.0f, nullptr);
        Matrix44 m;
        cast.GetJointModelMatrix(&m, 0, 2);
        // The length of the first axis is the scale in use: 1 when ignored, 2 when applied.
        EXPECT_NEAR(std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]),
                    row.rowLength, 1e-4f)
            << row.name;
    }
    // The published joints: one address per joint of the instance, none outside.
    cast.Sync();
    // The address belongs to the buffer that the Sync above published, so it holds until the next
    // one.
    const Matrix44* drawn = cast.GetPartsInstance(0)->GetDrawMatrices();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(cast.GetPartsDrawJoint(0, 2), drawn + 2);
    // The model has joints 0 to 2, so 3 is the first one outside. Part 1 below was not created and
    // has no instance to ask.
    EXPECT_EQ(cast.GetPartsDrawJoint(0, 3), nullptr);
    EXPECT_EQ(cast.GetPartsDrawJoint(0, -1), nullptr);
    EXPECT_EQ(cast.GetPartsDrawJoint(1, 0), nullptr);
    cast.Exit();
}

TEST_F(CastTest, ATransformRecordStartsAsIdentityWithZeroVectors) {
    CastTransform record;
    // Fills the record with a non-zero pattern first, so a field that InitTransform missed would
    // be noticed.
    std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
    CCast::InitTransform(&record);
    // Joining both words with OR gives 0 only if both are 0.
    EXPECT_EQ(record.m_Word[0] | record.m_Word[1], 0u);
    ExpectMatrixNear(record.m_Matrix, kIdentityMatrix, "matrix");
    for (const Vector4& v : {record.m_Vector, record.m_Extra[0], record.m_Extra[1]}) {
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f);
    }
    CCast cast;
    ASSERT_TRUE(MakeCast(cast, 1, 0, PartOf(ModelPtr())));
    EXPECT_EQ(cast.GetShadowShaderMode(), 4u);
    cast.Exit();
}

} // namespace
