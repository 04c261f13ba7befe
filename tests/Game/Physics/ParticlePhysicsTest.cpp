// A character's physics on a real cast and role: the chain built from the static data, stepped under a
// swinging body, published at the buffer swap and put onto the model's draw matrices.
#include "Game/Physics/ParticlePhysics.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/PhysicsForce.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Source_Dx11/System/StrCrc.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Game/Physics/ActionNames.h"
#include "tests/Game/Physics/OwnerFrame.h"
#include "tests/Game/Physics/StrandData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/LogText.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Index of "skirt0" in BodyModel's joint list. Adding a particle's number gives its joint, so
// kStrandRoot + 3 is joint 9, "skirt3"; inserting a joint before the skirt breaks the tests that
// read draw matrices.
constexpr int kStrandRoot = 6;
constexpr std::int32_t kOwnArchive = 10065;
constexpr std::int32_t kCommonArchive = 10064;
using phystest::ActionNames;
using phystest::NamedActions;
// In model units. The collision spec takes the radius a hundred times larger, so Thigh() writes 20
// for 0.2.
constexpr float kCapsuleRadius = 0.2f;

using phystest::Hash;
using phystest::Strand;

// A body with a hanging four-joint strand that starts inside a thigh capsule.
datakit::Gex2ModelDesc BodyModel() {
    datakit::Gex2ModelDesc model = casttest::ChainModel(1, {"SKN0"});
    // Each offset is relative to the parent joint named by the last number. The skirt joints stand
    // at y 1.0, 0.85, 0.7 and 0.55 with z 0.15, and the thigh's axis runs from y 0.95 to 0.55 at z
    // 0. The strand is thus 0.15 from an axis whose capsule has radius 0.2.
    model.joints = {{"root", {0.0f, 0.0f, 0.0f}, -1},    {"hips", {0.0f, 1.0f, 0.0f}, 0},
                    {"thorax", {0.0f, 0.4f, 0.0f}, 1},   {"bust_R00", {-0.1f, 0.0f, 0.1f}, 2},
                    {"bust_L00", {0.1f, 0.0f, 0.1f}, 2}, {"hips_AS01", {0.0f, 0.0f, 0.0f}, 1},
                    {"skirt0", {0.0f, 0.0f, 0.15f}, 1},  {"skirt1", {0.0f, -0.15f, 0.0f}, 6},
                    {"skirt2", {0.0f, -0.15f, 0.0f}, 7}, {"skirt3", {0.0f, -0.15f, 0.0f}, 8},
                    {"thigh", {0.0f, -0.05f, 0.0f}, 1},  {"knee", {0.0f, -0.4f, 0.0f}, 10}};
    return model;
}

using valkor::test::LogText;

// Owns the whole setup of one character: loaded archives, model, cast, role and physics. A test
// first sets m_CharaId or m_BustRecord if it needs other values, then calls Build, then either
// runs whole frames through Frame or calls the stages by hand to look between them.
class ParticlePhysicsTest : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_Resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_Resources->Ready());
        m_Folder = std::make_unique<restest::DataFolder>();
        // The forces are global state, so they are cleared before and after a test; otherwise a
        // stream added by one test would bend the strand of the next.
        ClearPhysicsForce();
    }
    // The order matters: the physics goes before the cast it was given as its owner, and the cast
    // and the static data go before the archives and the model they were built from.
    void TearDown() override {
        m_Physics.Release();
        m_Cast.Exit();
        CStaticPhysicsData::Exit();
        ClearPhysicsForce();
        m_Folder.reset();
        m_Resources.reset();
        m_Model.reset();
        EngineStart::TearDown();
    }

    // Writes the data files into the test folder, loads them, poses the cast and creates the
    // physics from the result. Collision, body, shake and bust data can be replaced one by one;
    // without a bust argument the bust file holds a chain with no strands. A second Build in one
    // test needs the physics, cast, static data and folder taken down first.
    void Build(const std::vector<datakit::PhysCollisionSpec>& collision, std::uint8_t actionMode = 1,
               const datakit::Gex2ModelDesc& body = BodyModel(), const datakit::ShakeSpec& shake = Strand(),
               const datakit::ShakeSpec& bust = {}) {
        m_Folder->AddFile(CStaticPhysicsData::kListFile, "phys/list.bin",
                          datakit::RawBlock(datakit::WritePhysicsCategoryList(0, {{0, {{0, 0}}}})));
        m_Folder->AddFile(CStaticPhysicsData::kParamFile, "phys/param.bin",
                          datakit::RawBlock(datakit::WriteCostumeParamFile(0, 1, 0, {m_BustRecord})));
        // The file ids are fixed by the lookup in the physics, not chosen here: the first test
        // reads 10889 back as the shake file of chain 0.
        m_Folder->AddFile(10889, "phys/shk0.bin", datakit::RawBlock(datakit::WriteShakeData(shake)));
        m_Folder->AddFile(12134, "phys/col0.bin",
                          datakit::RawBlock(datakit::WritePhysicsCollision(collision)));
        // Costume 0's bust chain (no strands: its spring points) and the motions the story lends.
        m_Folder->AddFile(11044, "phys/bust0.bin", datakit::RawBlock(datakit::WriteShakeData(bust)));
        m_Folder->AddFile(12289, "phys/bustcol0.bin", datakit::RawBlock(datakit::WritePhysicsCollision({})));
        for (const std::int32_t archive :
             {CStaticPhysicsData::kStoryMotionArchive, CStaticPhysicsData::kDressMotionArchive}) {
            m_Folder->AddFile(archive, "phys/motions" + std::to_string(archive),
                              datakit::TypedBlock(Vyxlib::kBinRuv, {"hold"},
                                                  {datakit::RuvBytes(phystest::HoldingMotion(
                                                      {"root", "skirt1", "bust_R00"}))}));
        }
        // An action character's own motions and the common ones.
        m_Folder->AddFile(kOwnArchive, "phys/own",
                          datakit::TypedBlock(Vyxlib::kBinRuv, {"own_run"},
                                              {datakit::RuvBytes(phystest::HoldingMotion(
                                                  {"root", "skirt1", "bust_R00"}))}));
        m_Folder->AddFile(kCommonArchive, "phys/common",
                          datakit::TypedBlock(Vyxlib::kBinRuv, {"cmn_hit", "cmn_hair"},
                                              {datakit::RuvBytes(phystest::HoldingMotion({"skirt2"})),
                                               datakit::RuvBytes(phystest::HoldingMotion({"atama"}))}));
        ASSERT_TRUE(m_Folder->InstallTable());
        // The costume's shake and collision files, 10889 and 12134, are not in this list; their
        // loading is left to CStaticPhysicsData.
        for (const std::int32_t id : {11044, 12289, CStaticPhysicsData::kStoryMotionArchive,
                                      CStaticPhysicsData::kDressMotionArchive, kOwnArchive, kCommonArchive}) {
            CLoadManager::RequestLoad(id, 0);
        }
        CStaticPhysicsData::Clear();
        CStaticPhysicsData::RequestList();
        ASSERT_TRUE(restest::WaitLoadEnd());
        // The list has to be in before RequestData is called, which is why there are two rounds of
        // waiting.
        ASSERT_TRUE(CStaticPhysicsData::WaitListLoad());
        CStaticPhysicsData::RequestData();
        ASSERT_TRUE(restest::WaitLoadEnd());

        m_Model = std::make_unique<casttest::Model>(body);
        ASSERT_TRUE(casttest::MakeCast(m_Cast, kPhysCastParts, 0, casttest::PartOf(&m_Model->model)));
        // The cast is posed once before Create, because the particles start on the joints' current
        // places: the first test reads their positions without running a frame.
        m_Cast.Update(0, 1.0f, nullptr);
        m_Role.Reset();
        m_Role.SetCast(&m_Cast);
        m_Physics.SetOwner(&m_Cast, &m_Role);
        CharaDressData dress = phystest::BareDress();
        dress.costume[1] = 45;
        m_Physics.Create(m_CharaId, actionMode, &dress);
        ASSERT_TRUE(m_Physics.IsActive());
    }
    // A capsule between two bones, the upright segment from "thigh" to "knee". Tests copy it and
    // change a bone to get a broken one.
    static datakit::PhysCollisionSpec Thigh() {
        return {0, 0, Hash("thigh"), Hash("knee"), kCapsuleRadius * 100.0f, {}, {}, 0};
    }

    // One frame as the owner runs it: its cast update steps the physics, the sync walk flips and applies.
    void Frame(float x) {
        // The forces advance by the same step of 1 as the physics, ahead of it.
        UpdatePhysicsForce(1.0f);
        phystest::OwnerFrame(m_Cast, m_Physics, x);
    }
    // Reads chain 0, the costume chain of form 0. The reference is to the live particle, so a test
    // that compares before and after a step has to copy the value first. The index is not checked
    // against the number of particles.
    const PhysParticle& Particle(int i) const { return m_Physics.GetChain(0).m_pParticle[i]; }
    // Distance covered between the previous and the current position, so the unit is length per
    // step and a strand at rest gives a value near 0.
    float Speed(int i) const {
        const PhysParticle& p = Particle(i);
        return std::hypot(p.m_vPos.x - p.m_vPrevPos.x, p.m_vPos.y - p.m_vPrevPos.y,
                          p.m_vPos.z - p.m_vPrevPos.z);
    }
    // The particle's distance from the thigh capsule's axis (the capsule stands at the cast's x).
    float AxisDistance(int i, float castX) const {
        const PhysParticle& p = Particle(i);
        // Height is left out because "thigh" and "knee" share x and z, which makes the axis
        // vertical. In the starting pose every skirt particle gives 0.15.
        return std::hypot(p.m_vPos.x - castX, p.m_vPos.z);
    }

    std::unique_ptr<restest::ResourceEnvironment> m_Resources;
    std::unique_ptr<restest::DataFolder> m_Folder;
    std::unique_ptr<casttest::Model> m_Model;
    CCast m_Cast;
    CRolePlayable m_Role;
    CParticlePhysics m_Physics;
    // Handed to Create by Build, so a change made after Build has no effect on the physics already
    // made.
    std::int32_t m_CharaId = 0;
    // Written into the costume parameter file by Build. It has 15 values for each side of the bust
    // and is zero unless a test fills it before building.
    datakit::CostumeParamRecord m_BustRecord{};
};

TEST_F(ParticlePhysicsTest, createBuildsTheCostumeChainFromTheStaticData) {
    Build({Thigh()});
    const PhysChain& chain = m_Physics.GetChain(0);
    ASSERT_EQ(chain.m_bValid, 1);
    EXPECT_EQ(chain.m_iParticleUsed, 4);
    EXPECT_EQ(chain.m_iLinkUsed, 3);
    EXPECT_EQ(m_Physics.GetDataFileId(0).m_iShkFileID, 10889);
    EXPECT_EQ(m_Physics.GetCollSet(0).m_iCapsuleNum, 1);
    EXPECT_EQ(m_Physics.GetGroupChain(0, 0), &chain);
    // Form 1's costume 45 has no files here: its slot stays empty.
    EXPECT_EQ(m_Physics.GetChain(1).m_bValid, 0);
    EXPECT_EQ(Particle(0).m_iParent, -1);
    // Weight 0 marks the strand's root as kinematic: it follows its joint and is not swung by the
    // step.
    EXPECT_EQ(Particle(0).m_fWeight, 0.0f);
    EXPECT_EQ(Particle(3).m_iParent, 2);
    // The hips are at y 1 and three joints hang 0.15 below one another, giving 1 - 0.45 = 0.55.
    // The z offset comes from "skirt0" alone.
    EXPECT_NEAR(Particle(3).m_vPos.y, 1.0f - 0.45f, 1e-5f);
    EXPECT_NEAR(Particle(3).m_vPos.z, 0.15f, 1e-5f);
}

// A record whose bone the model lacks makes no particle and no link, and the next particle's parent
// is the one made just before it; each particle's variant follows its record's flags; the collision
// primitives keep their record numbers.
TEST_F(ParticlePhysicsTest, aMissingBoneLeavesAHoleTheVariantsFollowTheFlagsAndPrimitivesKeepTheirRecords) {
    datakit::ShakeSpec shake = Strand();
    shake.strands = {{{Hash("skirt0"), 1, 0, 0, 0, 0},
                      {Hash("skirt1"), 0, 0, 0, 0, 0},
                      {Hash("no_such_bone"), 0, 0, 0, 0, 0},
                      {Hash("skirt2"), 0, 1, 0, 0, 0},
                      {Hash("skirt3"), 0, 1, 1, 0, 0}}};
    // Links name records, not particles. Record 2 is the missing bone, so links 1-2 and 2-3 fall
    // away, while 0-1 and 3-4 stay and give the two links expected below.
    shake.links = {{0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 2, 0, 0, 0}, {0, 2, 0, 3, 0, 0, 0}, {0, 3, 0, 4, 0, 0, 0}};
    // The second number of each spec selects the kind: 1 is a sphere, 0 a capsule and 2 a plane.
    // Three different kinds in one list show whether the record numbers survive the split into one
    // array per kind.
    Build({{0, 1, Hash("thigh"), 0, 5.0f, {}, {}, 0},
           Thigh(),
           {0, 2, Hash("hips"), 0, 0.0f, {}, {0.0f, 1.0f, 0.0f}, 0}},
          1, BodyModel(), shake);
    const PhysChain& chain = m_Physics.GetChain(0);
    ASSERT_EQ(chain.m_iParticleUsed, 4);
    EXPECT_EQ(chain.m_iLinkUsed, 2) << "the two links to the missing bone are not made";
    // Particle 2 is made from record 3, "skirt2". Its neighbour in the list has no particle, so it
    // hangs on particle 1, "skirt1".
    const int parents[4] = {-1, 0, 1, 2};
    // The second and third flag after the bone hash pick the variant: 0 and 0 give variant 0, 1
    // and 0 give 2, 1 and 1 give 3. The first flag marks the root and leaves the variant at 0.
    const int variants[4] = {0, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Particle(i).m_iParent, parents[i]) << i;
        EXPECT_EQ(Particle(i).m_pParam, &chain.m_aParam[0][variants[i]]) << i;
    }
    EXPECT_EQ(chain.m_bHasVariant3, 1);
    const PhysCollSet& set = m_Physics.GetCollSet(0);
    ASSERT_EQ(set.m_iSphereNum, 1);
    ASSERT_EQ(set.m_iCapsuleNum, 1);
    ASSERT_EQ(set.m_iPlaneNum, 1);
    EXPECT_EQ(set.m_pSphere[0].m_uIndex, 0);
    // The capsule is element 0 of its own array but was record 1 of the mixed list, and it is the
    // record number that is kept.
    EXPECT_EQ(set.m_pCapsule[0].m_uIndex, 1);
    EXPECT_EQ(set.m_pPlane[0].m_uIndex, 2);
}

TEST_F(ParticlePhysicsTest, aStrandUnderASwingingBodySwingsStaysOutOfTheCapsuleAndSettles) {
    Build({Thigh()});
    float lag = 0.0f;
    float nearest = 1.0f;
    for (int f = 0; f < 60; ++f) {
        // The body swings 0.4 to each side, turning 0.2 radians per frame, so 60 frames cover
        // almost two full swings.
        const float x = 0.4f * std::sin(static_cast<float>(f) * 0.2f);
        Frame(x);
        lag = std::max(lag, std::fabs(Particle(3).m_vPos.x - x));
        // Starts at 1 because particle 0 is bound to its joint, 0.15 from the axis and so inside
        // the capsule for good.
        for (int i = 1; i < 4; ++i) {
            nearest = std::min(nearest, AxisDistance(i, x));
        }
    }
    // Without this the distance check could pass on a strand that is merely carried along with the
    // body.
    EXPECT_GT(lag, 0.02f);
    // The closing link pass after the collision pass may draw a particle back by a little.
    EXPECT_GE(nearest, kCapsuleRadius - 0.01f);
    // The x of the last swinging frame, f = 59, so the body stops where it is instead of jumping
    // to a new place.
    const float stopAt = 0.4f * std::sin(59.0f * 0.2f);
    for (int f = 0; f < 120; ++f) {
        Frame(stopAt);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_LT(Speed(i), 1e-3f) << i;
        // At rest the bound is ten times tighter than in the swing, because the links no longer
        // pull a particle inwards.
        EXPECT_GE(AxisDistance(i, stopAt), kCapsuleRadius - 1e-3f) << i;
    }
}

TEST_F(ParticlePhysicsTest, aStreamBendsTheStrandAlongItsDirection) {
    Build({});
    for (int f = 0; f < 60; ++f) {
        Frame(0.0f);
    }
    // Taken after 60 quiet frames, so that the comparison below measures the stream and not the
    // strand's own settling.
    const float still = Particle(3).m_vPos.x;
    AddPhysicsForce(phystest::Stream());
    for (int f = 0; f < 60; ++f) {
        Frame(0.0f);
    }
    EXPECT_GT(Particle(3).m_vPos.x, still + 0.01f);
}

TEST_F(ParticlePhysicsTest, theStepWritesTheOtherHalfAndTheSyncPutsThePublishedOneOnTheModel) {
    Build({});
    for (int f = 0; f < 5; ++f) {
        Frame(0.1f * static_cast<float>(f));
    }
    // Each particle keeps two output matrices. The buffer index names the published half, and a
    // step writes the half at index ^ 1, which SwapBuffer then publishes.
    const std::uint16_t drawn = m_Physics.GetBufferIndex();
    // A copy, since the array itself is compared with it after the next step.
    const Matrix44 published = Particle(3).m_amOut[drawn];
    m_Cast.SetPos({1.0f, 0.0f, 0.0f, 1.0f});
    m_Cast.Update(0, 1.0f, nullptr);
    m_Physics.UpdateCollision();
    m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(std::memcmp(&Particle(3).m_amOut[drawn], &published, sizeof(Matrix44)), 0);
    // The body has moved from x 0.4 to x 1.0, so a step that wrote its half must have produced a
    // different matrix there.
    EXPECT_NE(std::memcmp(&Particle(3).m_amOut[drawn ^ 1], &published, sizeof(Matrix44)), 0);
    m_Cast.Sync();
    m_Physics.SwapBuffer();
    m_Physics.ApplyToModel(0);
    // The index is read again after the swap, so this is the half written by the Simulate call
    // above.
    const Matrix44& out = Particle(3).m_amOut[m_Physics.GetBufferIndex()];
    const Matrix44& drawnJoint = m_Cast.GetPartsInstance(0)->GetDrawMatrices()[kStrandRoot + 3];
    Matrix44 expected;
    // The model draws with the inverse bind matrix times the joint's matrix. The physics output is
    // the joint's matrix alone, so the product has to be formed here before comparing.
    MatrixMultiply(&expected, m_Model->model.GetInverseBinds()[kStrandRoot + 3], out);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(drawnJoint.m[r][c], expected.m[r][c], 1e-5f) << r << c;
        }
    }
}

TEST_F(ParticlePhysicsTest, settlingEveryFrameReplaysTheOwnersLastStepWithoutCompounding) {
    Build({});
    m_Physics.Simulate(1.0f, 1.5f, 1, 0, 0, 0);
    for (int f = 0; f < 5; ++f) {
        m_Physics.Update(false);
        // Twice the 1.5 that the owner passed. If a replay started from the value left by the
        // replay before it, the second round would give 6 instead of 3.
        EXPECT_EQ(m_Physics.GetSimParamB(), 3.0f) << f;
    }
    EXPECT_EQ(m_Physics.GetStepCount(), 1);
    EXPECT_EQ(m_Physics.GetSimFlags(), 1u);
}

TEST_F(ParticlePhysicsTest, aResetRequestCountsDownByTheFrameStepAndStopsAtZero) {
    Build({});
    m_Physics.Update(true);
    ASSERT_EQ(m_Physics.GetResetRequest(), 1);
    // The request stands at 1 and the step is 2, so a plain subtraction would leave -1; the count
    // is held at 0.
    m_Physics.Simulate(2.0f, 2.0f, 0, 0, 0, 0);
    EXPECT_EQ(m_Physics.GetResetRequest(), 0);
}

TEST_F(ParticlePhysicsTest, aPrimitiveOnABoneTheModelLacksIsSkippedWithOneLine) {
    // Created before Build so that a line logged while the physics is being made is captured too.
    LogText log;
    datakit::PhysCollisionSpec missing = Thigh();
    missing.boneHashB = Hash("no_such_bone");
    // Two broken capsules over three frames give six chances to log, yet one line is expected.
    Build({missing, missing});
    for (int f = 0; f < 3; ++f) {
        Frame(0.0f);
    }
    // An effective radius of 0 is how a primitive without its bone drops out of the collision.
    EXPECT_EQ(m_Physics.GetCollSet(0).m_pCapsule[0].m_fRadiusEff, 0.0f);
    const std::string text = log.Text();
    const std::size_t first = text.find("lacks bone");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("lacks bone", first + 1), std::string::npos) << text;
}

TEST_F(ParticlePhysicsTest, aFormOutsideZeroAndOneLeavesTheBustAndCostumeToTheMotion) {
    Build({Thigh()});
    for (int f = 0; f < 3; ++f) {
        Frame(0.0f);
    }
    // A copy taken in form 0. The body then moves to x 0.6 in form 2, and the particle must keep
    // this x exactly, which it could not do if the chain were stepped or reset to its pose.
    const Vector4 before = Particle(3).m_vPos;
    m_Role.SetForm(2);
    m_Role.Update();
    for (int f = 0; f < 3; ++f) {
        Frame(0.3f * static_cast<float>(f));
    }
    EXPECT_EQ(Particle(3).m_vPos.x, before.x);
    m_Physics.AddBustImpulse(0, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
    // The impulse is dropped on entry, so form 0's stored bust impulse stays at 0.
    EXPECT_EQ(m_Physics.GetBust(0, 0).m_vImpulse.x, 0.0f);
}

TEST_F(ParticlePhysicsTest, aTouchTakesTheNearestParticleTheLowerOfATieAndHandsBackItsPosition) {
    CParticlePhysics unowned;
    Vector4 at{0.0f, 1.0f, 0.15f, 1.0f};
    // Without an owner there is no chain to search, and the answer is the same -1 that stands for
    // no particle.
    EXPECT_EQ(unowned.TouchAt(&at, {}, 1.0f, -1), -1);
    Build({});
    at = {0.0f, 0.925f, 0.15f, 1.0f}; // halfway between the first two
    EXPECT_EQ(m_Physics.TouchAt(&at, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, -1), 0);
    // The point passed in was at y 0.925; the call overwrites it with the position of the particle
    // it took.
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    EXPECT_EQ(Particle(0).m_bImpulse, 2);
    // Particle 3 at y 0.55 is 0.05 away and particle 2 at y 0.7 is 0.1 away.
    at = {0.0f, 0.6f, 0.15f, 1.0f};
    EXPECT_EQ(m_Physics.TouchAt(&at, {}, 1.0f, -1), 3);
    m_Physics.ReleaseTouch(-1, 1);
    EXPECT_EQ(Particle(3).m_bImpulse, 0);
    EXPECT_EQ(Particle(3).m_vImpulse.z, 0.0f);
}

TEST_F(ParticlePhysicsTest, aTouchPassesFadingImpulsesToTheNearestTenAncestors) {
    datakit::Gex2ModelDesc body = BodyModel();
    datakit::ShakeSpec shake = Strand();
    shake.strands[0].clear();
    // No links are needed here: the impulse travels along the parent numbers, which follow from
    // the order of the strand's records.
    shake.links.clear();
    std::int32_t parent = 1;
    for (int j = 0; j < 13; ++j) {
        const std::string name = "tail" + std::to_string(j);
        // Only the first joint has the z offset and hangs on the hips; each further one hangs 0.05
        // below the joint just added.
        body.joints.push_back({name, {0.0f, j == 0 ? 0.0f : -0.05f, j == 0 ? 0.15f : 0.0f}, parent});
        parent = static_cast<std::int32_t>(body.joints.size()) - 1;
        shake.strands[0].push_back(
            {Hash(name.c_str()), static_cast<std::uint8_t>(j == 0 ? 1 : 0), 0, 0, 0, 0});
    }
    Build({}, 1, body, shake);
    ASSERT_EQ(m_Physics.GetChain(0).m_iParticleUsed, 13);
    Vector4 at{};
    EXPECT_EQ(m_Physics.TouchAt(&at, {}, 1.0f, 12), 12);
    // The drag passed in is zero, so 0.0035 in z is what a touch adds by itself.
    EXPECT_NEAR(Particle(12).m_vImpulse.z, 0.0035f, 1e-7f);
    EXPECT_NEAR(Particle(11).m_vImpulse.z, 0.0035f, 1e-7f);
    // The ten ancestors are particles 11 down to 2. The share falls from the full 0.0035 at 11 to
    // a tenth of it at 2, and particle 1, the eleventh, gets neither impulse nor flag.
    EXPECT_NEAR(Particle(2).m_vImpulse.z, 0.00035f, 1e-7f);
    EXPECT_EQ(Particle(2).m_bImpulse, 2);
    EXPECT_EQ(Particle(1).m_bImpulse, 0);
    EXPECT_EQ(Particle(1).m_vImpulse.z, 0.0f);
}

TEST_F(ParticlePhysicsTest, lendBuildsOneSharedTableOfTheMotionsHeldSpans) {
    Build({});
    const std::int32_t list[2] = {0, 5};
    std::int32_t count = -1;
    {
        LogText capture;
        // Before SetBuffer there is nowhere to build the table: the call answers null, sets the
        // count to 0 and logs a line. It does not count as a loan, as the count of 2 further down
        // shows.
        EXPECT_EQ(CStaticPhysicsData::Lend(list, 2, 0, &count, nullptr), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_NE(capture.Text().find("Please Call SetBuffer"), std::string::npos);
    }
    CStaticPhysicsData::SetBuffer();
    const PhysAnimInfo* table = CStaticPhysicsData::Lend(list, 2, 0, &count, nullptr);
    ASSERT_NE(table, nullptr);
    // The count includes the entry for index 5, which has no motion, so positions in the table
    // match positions in the list.
    EXPECT_EQ(count, 2);
    ASSERT_NE(table[0].m_pMotion, nullptr);
    EXPECT_EQ(table[1].m_pMotion, nullptr); // index 5 lies outside the archive
    EXPECT_EQ(table[1].m_iTrackNum, 0);
    // All three bones of the motion get a track here, "root" included. CreateAnimInfo is stricter
    // and keeps the chains' bones only, so track numbers differ between the two tables.
    ASSERT_EQ(table[0].m_iTrackNum, 3);
    const PhysAnimTrack& track = table[0].m_pTrack[1];
    EXPECT_EQ(track.m_uBoneHash, phystest::Hash("skirt1"));
    EXPECT_EQ(track.m_iFirstFrame, 10);
    EXPECT_EQ(track.m_iLastFrame, 40);
    ASSERT_EQ(track.m_iKeyNum[0], 1);
    ASSERT_EQ(track.m_iKeyNum[1], 1);
    // The second key set holds the spans in which the bone keeps still: row 0 has the first frame
    // of each span and row 1 the last, here 15 to 20.
    EXPECT_EQ(track.m_pKey1[0][0], 15);
    EXPECT_EQ(track.m_pKey1[1][0], 20);
    EXPECT_EQ(track.m_pKey0[0][0], 15);
    // Another borrower gets the same table whatever it asks for.
    const std::int32_t other[1] = {0};
    std::int32_t second = -1;
    EXPECT_EQ(CStaticPhysicsData::Lend(other, 1, 1, &second, nullptr), table);
    // One entry was asked for, but the count reported is that of the shared table.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(CStaticPhysicsData::GetLendCount(), 2);
    // Return answers with the loans still open, 2 - 1 = 1.
    EXPECT_EQ(CStaticPhysicsData::Return(), 1);
    // A new buffer builds anew; the dressing room's variant keeps no spans and runs to the motion's end.
    CStaticPhysicsData::DeleteBuffer();
    CStaticPhysicsData::SetBuffer();
    table = CStaticPhysicsData::Lend(other, 1, 1, &second, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(second, 1);
    // The third argument, 1 here and 0 above, selects the variant: the track now ends at 60, where
    // the other one ended at 40.
    EXPECT_EQ(table[0].m_pTrack[1].m_iLastFrame, 60);
    EXPECT_EQ(table[0].m_pTrack[1].m_iKeyNum[1], 0);
    CStaticPhysicsData::DeleteBuffer();
}

TEST_F(ParticlePhysicsTest, theCurrentMotionDrivesTheBustAndTheStrandWhereItDoesNotHoldStill) {
    Build({});
    CStaticPhysicsData::SetBuffer();
    const std::int32_t list[1] = {0};
    ASSERT_TRUE(m_Physics.Setup(list, 1, 0));
    const Vyxlib::CRuv* motion = CResManager::GetRuv(CStaticPhysicsData::kStoryMotionArchive, 0);
    ASSERT_NE(motion, nullptr);
    CastAnimPlay play;
    play.pMotion = motion;
    m_Cast.PlayAnim(0, play);
    // The cast needs the motion for its current frame and the physics needs it to find the table
    // entry. The entry is bound by the next Simulate, not by this call.
    m_Physics.SetOverrideAnim(0, motion);
    m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    ASSERT_NE(m_Physics.GetCurAnim(0), nullptr);
    EXPECT_EQ(m_Physics.GetBustTrack(0), 2);
    EXPECT_EQ(m_Physics.GetBustTrack(1), -1); // the motion has no left bust channel
    // Track 1 of the motion is "skirt1", which is particle 1. "skirt2" has no track, so particle 2
    // stays with the physics.
    EXPECT_EQ(Particle(1).m_iAnimTrack, 1);
    EXPECT_EQ(Particle(2).m_iAnimTrack, -1);
    struct Row {
        float frame;
        std::uint8_t spring; // the right side's next flag: 0 while the motion drives it
        std::uint8_t masked;
    };
    // The tracks run from frame 10 to 40 with a still span from 15 to 20. Frame 12 is inside the
    // track and moving, so the motion drives; 17 is in the still span and 41 is past the end, so
    // the spring and the strand take over.
    for (const Row row : {Row{12.0f, 0, 1}, Row{17.0f, 1, 0}, Row{41.0f, 1, 0}}) {
        m_Cast.SetAnimFrame(0, row.frame);
        m_Physics.UpdateSpringPoints(1.0f, 1.0f);
        m_Physics.UpdateCollision();
        m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
        EXPECT_EQ(m_Physics.GetBustOnNext(0), row.spring) << row.frame;
        // The left side has no channel in the motion, so its spring stays on at each of the three
        // frames.
        EXPECT_EQ(m_Physics.GetBustOnNext(1), 1) << row.frame;
        EXPECT_EQ(Particle(1).m_bMasked, row.masked) << row.frame;
        // The flag the draw side reads goes out with the pose: the published half keeps the last one.
        const std::uint16_t published = m_Physics.GetBufferIndex();
        EXPECT_EQ(Particle(1).m_bMaskedOut[published ^ 1], row.masked) << row.frame;
        // Saved before the swap because afterwards this half is the unpublished one, and the swap
        // must not have altered it.
        const std::uint8_t before = Particle(1).m_bMaskedOut[published];
        m_Physics.SwapBuffer();
        EXPECT_EQ(Particle(1).m_bMaskedOut[m_Physics.GetBufferIndex()], row.masked) << row.frame;
        EXPECT_EQ(Particle(1).m_bMaskedOut[m_Physics.GetBufferIndex() ^ 1], before) << row.frame;
    }
    // Gives back the loan taken by Setup, so it comes before the buffer is deleted.
    m_Physics.FreeAnimInfoMemory();
    EXPECT_EQ(CStaticPhysicsData::GetLendCount(), 0);
    CStaticPhysicsData::DeleteBuffer();
}

// Own names win over common ones, a name the archive lacks gives an entry without a motion, actions past
// 441 read the second records, and only the chains' listed bones get tracks.
TEST_F(ParticlePhysicsTest, theAnimInfoListsEveryNamedMotionAndTheTracksOfTheChainsBones) {
    Build({});
    // Action 1 has an empty own name and falls back to the common "cmn_hit". Action 2 has an own
    // name that is not in the archive; it still wins over the common one, so its entry has no
    // motion. Actions 0, 1, 2 and 450 make four body entries, and the common hair name of 450
    // makes the one hair entry.
    const auto own = std::make_unique<NamedActions>(std::vector<ActionNames>{
        {0, "own_run", ""}, {1, "", ""}, {2, "missing", ""}, {450, "own_run", ""}});
    const auto common = std::make_unique<NamedActions>(std::vector<ActionNames>{
        {1, "cmn_hit", ""}, {2, "cmn_hit", ""}, {450, "", "cmn_hair"}});
    const Vyxlib::CRuv* run = CResManager::GetRuv(kOwnArchive, 0);
    const Vyxlib::CRuv* hit = CResManager::GetRuv(kCommonArchive, 0);
    const Vyxlib::CRuv* hair = CResManager::GetRuv(kCommonArchive, 1);
    ASSERT_NE(run, nullptr);
    LogText capture;
    // The last argument, 1, runs the whole build in this one call.
    ASSERT_EQ(m_Physics.CreateAnimInfo(kOwnArchive, kCommonArchive, &own->table, &common->table, nullptr, 1), 1);
    EXPECT_EQ(capture.Text().find("BufferSize"), std::string::npos) << capture.Text();
    ASSERT_EQ(m_Physics.GetAnimInfoNum(0), 4);
    ASSERT_EQ(m_Physics.GetAnimInfoNum(1), 1);
    const PhysAnimInfo* body = m_Physics.GetAnimInfo(0);
    EXPECT_EQ(body[0].m_pMotion, run);
    EXPECT_EQ(body[1].m_pMotion, hit);
    EXPECT_EQ(body[2].m_pMotion, nullptr);
    EXPECT_EQ(body[2].m_iTrackNum, 0);
    EXPECT_EQ(body[3].m_pMotion, run);
    EXPECT_EQ(m_Physics.GetAnimInfo(1)[0].m_pMotion, hair);
    // "root" is no chain's bone; the skirt and the bust are.
    ASSERT_EQ(body[0].m_iTrackNum, 2);
    EXPECT_EQ(m_Physics.FindAnimTrack(true, &body[0], Hash("skirt1")), 0);
    EXPECT_EQ(m_Physics.FindAnimTrack(true, &body[0], Hash("bust_R00")), 1);
    EXPECT_EQ(m_Physics.FindAnimTrack(true, &body[0], Hash("root")), -1);
    const PhysAnimTrack& track = body[0].m_pTrack[0];
    EXPECT_EQ(track.m_iFirstFrame, 10);
    // The same span data as in the lent table: the two ways of building have to agree on it.
    EXPECT_EQ(track.m_iLastFrame, 40);
    ASSERT_EQ(track.m_iKeyNum[1], 1);
    EXPECT_EQ(track.m_pKey1[0][0], 15);
    EXPECT_EQ(track.m_pKey1[1][0], 20);
    EXPECT_EQ(m_Physics.FindAnimTrack(true, &body[1], Hash("skirt2")), 0);
    // The hair table's bones are the hair chains': this character has none.
    EXPECT_EQ(m_Physics.GetAnimInfo(1)[0].m_iTrackNum, 0);

    // A body and a hair motion given together are both bound by the next step.
    CastAnimPlay play;
    play.pMotion = run;
    m_Cast.PlayAnim(0, play);
    m_Physics.SetOverrideAnim(0, run);
    m_Physics.SetOverrideAnim(1, hair);
    m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    // The motion is listed twice, for actions 0 and 450, as body[0] and body[3]; the first match
    // is the one bound.
    EXPECT_EQ(m_Physics.GetCurAnim(0), &body[0]);
    EXPECT_EQ(m_Physics.GetCurAnim(1), &m_Physics.GetAnimInfo(1)[0]);
    // Track 0, where the lent table had 1, because "root" was left out.
    EXPECT_EQ(Particle(1).m_iAnimTrack, 0);
    EXPECT_EQ(Particle(2).m_iAnimTrack, -1);
    EXPECT_EQ(m_Physics.GetBustTrack(0), 1);
    // A hair motion given alone after that is dropped.
    m_Physics.SetOverrideAnim(1, run);
    m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(m_Physics.GetCurAnim(1), &m_Physics.GetAnimInfo(1)[0]);
    // Built once: a further call answers at once and unbinds nothing.
    EXPECT_EQ(m_Physics.CreateAnimInfo(kOwnArchive, kCommonArchive, &own->table, &common->table, nullptr, 0), 1);
    EXPECT_EQ(m_Physics.GetCurAnim(0), &body[0]);
}

// Spread over frames the build gives the same tables as at once, answering 0 until its last stage.
TEST_F(ParticlePhysicsTest, theSpreadBuildMatchesTheBuildAtOnce) {
    Build({});
    // Named actions all through the table, so the action stages take several calls.
    std::vector<ActionNames> rows;
    // Every seventh action from 0 to 602 makes 87 rows, on both sides of the border at 442. Even
    // actions name a motion that exists and odd ones a name that does not, so entries with and
    // without tracks alternate.
    for (std::int32_t a = 0; a < 603; a += 7) {
        rows.push_back({a, a % 2 == 0 ? "own_run" : "missing", ""});
    }
    const auto own = std::make_unique<NamedActions>(rows);
    const auto common = std::make_unique<NamedActions>(std::vector<ActionNames>{{5, "cmn_hit", "cmn_hair"}});
    struct Shape {
        std::int32_t entries[2];
        std::int32_t tracks;
        std::int32_t size;
    };
    // Reduces the finished tables to numbers, since the memory of the first build is freed before
    // the second one is made and pointers could not be compared.
    const auto shape = [this] {
        Shape s{{m_Physics.GetAnimInfoNum(0), m_Physics.GetAnimInfoNum(1)}, 0, m_Physics.GetAnimBlockSize()};
        for (std::int32_t e = 0; e < s.entries[0]; ++e) {
            s.tracks += m_Physics.GetAnimInfo(0)[e].m_iTrackNum;
        }
        return s;
    };
    ASSERT_EQ(m_Physics.CreateAnimInfo(kOwnArchive, kCommonArchive, &own->table, &common->table, nullptr, 1), 1);
    const Shape whole = shape();
    m_Physics.FreeAnimInfoMemory();
    EXPECT_FALSE(m_Physics.IsAnimInfoReady());
    // Half way, a release leaves nothing behind and the next build starts from its sizing.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m_Physics.CreateAnimInfo(kOwnArchive, kCommonArchive, &own->table, &common->table, nullptr, 0), 0);
    }
    m_Physics.FreeAnimInfoMemory();
    EXPECT_EQ(m_Physics.GetAnimStage(), 0);
    // Starts at 1 to count the last call, which answers 1 and ends the loop without running its
    // body. The limit of 200 keeps a build that never finishes from hanging the test.
    int calls = 1;
    std::int32_t stages = 0;
    std::int32_t stage = m_Physics.GetAnimStage();
    while (m_Physics.CreateAnimInfo(kOwnArchive, kCommonArchive, &own->table, &common->table, nullptr, 0) == 0 &&
           calls < 200) {
        ++calls;
        stages += m_Physics.GetAnimStage() != stage ? 1 : 0;
        stage = m_Physics.GetAnimStage();
    }
    EXPECT_EQ(stages, 10) << "stages 1 to 10 after the sizing";
    // One call for the sizing and one for each of ten stages would be 11; more than that shows
    // that at least one stage was spread over several calls.
    EXPECT_GT(calls, 11);
    const Shape spread = shape();
    EXPECT_EQ(spread.entries[0], whole.entries[0]);
    EXPECT_EQ(spread.entries[1], whole.entries[1]);
    EXPECT_EQ(spread.tracks, whole.tracks);
    EXPECT_EQ(spread.size, whole.size);
    // The 87 own rows plus the common action 5, which is not a multiple of 7 and so adds an entry
    // of its own: 88.
    EXPECT_EQ(whole.entries[0], static_cast<std::int32_t>(rows.size()) + 1);
    EXPECT_EQ(whole.entries[1], 1);
}

TEST_F(ParticlePhysicsTest, theLayerMapListsEachStrandsLastParticleAndTheBustImpulseFollowsTheForm) {
    Build({});
    m_Physics.UpdateLayerMotion();
    const std::int32_t tip = m_Cast.GetJointIndex(0, Hash("skirt3"));
    ASSERT_GE(tip, 0);
    // One strand, though the hash of "skirt1" (the parent of "skirt2") has its top bit set.
    ASSERT_GT(Hash("skirt1"), 0x80000000u);
    ASSERT_EQ(m_Physics.GetLayerMap(0).m_iCount, 1);
    // The map leads from a joint to the number of its particle: the strand's tip is particle 3.
    // The joint before it belongs to the same strand but is not its last, so it has no entry.
    EXPECT_EQ(m_Physics.FindLayerValue(tip), 3);
    EXPECT_EQ(m_Physics.FindLayerValue(tip - 1), -1);
    const PhysLayerMap& map = m_Physics.GetLayerMap(0);
    PhysLayerMap again;
    EXPECT_EQ(m_Physics.BuildLayerMap(m_Physics.GetChain(0), &again, 0), 0);
    EXPECT_EQ(again.m_aiJoint[0], map.m_aiJoint[0]);
    // The list is closed with -1 after its single joint.
    EXPECT_EQ(again.m_aiJoint[1], -1);

    m_Physics.SetBustImpulse(0, {0.5f, 0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(m_Physics.GetBustImpulse(0).x, 0.5f);
    EXPECT_FLOAT_EQ(m_Physics.GetBust(0, 0).m_vImpulse.x, 0.5f);
    m_Physics.AddBustImpulse(1, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
    // Adding scales the vector, 1.0 becoming 0.0125, whereas SetBustImpulse above stored 0.5 as
    // given.
    EXPECT_FLOAT_EQ(m_Physics.GetBustImpulse(1).x, 0.0125f);
    m_Role.SetForm(2);
    m_Role.Update();
    EXPECT_FLOAT_EQ(m_Physics.GetBustImpulse(0).x, 0.0f) << "no bust outside forms 0 and 1";
    m_Physics.SetBustImpulse(0, {9.0f, 0.0f, 0.0f, 0.0f});
    // The 9.0 was dropped while form 2 was active. The value stored for form 0 is still there;
    // GetBustImpulse answered 0 because of the active form, not because the store was cleared.
    EXPECT_FLOAT_EQ(m_Physics.GetBust(0, 0).m_vImpulse.x, 0.5f);
}

// The bust table by character and form: both springs on, or both off and the motion has the bust.
TEST_F(ParticlePhysicsTest, theBustTableSwitchesTheSpringsByCharacterAndForm) {
    struct Row {
        std::int32_t chara;
        std::int32_t form;
        std::uint8_t bust;
    };
    // Character 18 has its springs off in form 0 and on in form 1, so neither the character nor
    // the form decides alone.
    for (const Row row : {Row{0, 0, 1}, Row{0, 1, 1}, Row{8, 0, 0}, Row{8, 1, 0}, Row{18, 0, 0}, Row{18, 1, 1},
                          Row{40, 1, 0}, Row{69, 0, 1}, Row{70, 0, 0}}) {
        // Set before Build, which passes it to Create.
        m_CharaId = row.chara;
        Build({});
        m_Role.SetForm(row.form);
        m_Role.Update();
        // Form 1's body part is not built here: the table holds without a thorax.
        for (int f = 0; f < 2; ++f) {
            Frame(0.0f);
        }
        EXPECT_EQ(m_Physics.GetBustOnNext(0), row.bust) << row.chara << " form " << row.form;
        EXPECT_EQ(m_Physics.GetBustOnNext(1), row.bust) << row.chara << " form " << row.form;
        // Build runs once per row, so all it made is taken down here, in TearDown's order. The
        // cast has to let go of the model before the next Build replaces it.
        m_Physics.Release();
        m_Cast.Exit();
        CStaticPhysicsData::Exit();
        m_Folder = std::make_unique<restest::DataFolder>();
    }
}

// How a step after the body jumps along x treats the strand: the teleport check (a squared jump of
// 0.75 b or more), a pending reset request and b = 0.
struct JumpRow {
    const char* name;
    float jump;
    std::uint8_t teleportCheck;
    float a, b;
    bool resetRequest;
    float farthest; // the farthest particle's distance from its pose after the step: at most
    float nearest;  // and at least (the jump when nothing moved)
};
using valkor::test::PrintTo;
class StepJump : public ParticlePhysicsTest, public ::testing::WithParamInterface<JumpRow> {};

TEST_P(StepJump, leavesTheStrandWhereTheRowSays) {
    const JumpRow& row = GetParam();
    Build({});
    for (int f = 0; f < 5; ++f) {
        Frame(0.0f);
    }
    if (row.resetRequest) {
        m_Physics.Update(true);
    }
    // The stages are called by hand because Frame fixes both step values at 1 and leaves the
    // teleport check off. There is no sync or swap, since the positions read below are those the
    // step itself writes.
    m_Cast.SetPos({row.jump, 0.0f, 0.0f, 1.0f});
    m_Cast.Update(0, 1.0f, nullptr);
    m_Physics.UpdateSpringPoints(row.a, row.b);
    m_Physics.UpdateCollision();
    m_Physics.Simulate(row.a, row.b, 0, row.teleportCheck, 0, 0);
    float farthest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Row 3 of the pose matrix is the joint's place after the jump, so the distance is 0 for a
        // particle put back on its pose.
        const Vector4& pos = Particle(i).m_vPos;
        const Matrix44& pose = Particle(i).m_mJointA;
        farthest = std::max(farthest, std::hypot(pos.x - pose.m[3][0], pos.y - pose.m[3][1], pos.z - pose.m[3][2]));
    }
    EXPECT_LE(farthest, row.farthest) << row.name;
    EXPECT_GE(farthest, row.nearest) << row.name;
}

// With b at 1 the bound is 0.75: a jump of 1.0 squares to 1.0 and resets, 0.8 squares to 0.64 and
// lags. With b at 0.5 the bound is 0.375, so the same 0.8 resets. In "bZeroStillSteps" a strand
// left behind would be 0.5 away, so the limit of 0.495 demands that it moved.
INSTANTIATE_TEST_SUITE_P(
    Rows, StepJump,
    ::testing::Values(JumpRow{"noCheckLags", 1.0f, 0, 1.0f, 1.0f, false, 1.0f, 0.1f},
                      JumpRow{"aJumpOfOneResets", 1.0f, 1, 1.0f, 1.0f, false, 1e-3f, 0.0f},
                      JumpRow{"aJumpBelowTheRootOf075Lags", 0.8f, 1, 1.0f, 1.0f, false, 1.0f, 0.1f},
                      JumpRow{"theBoundScalesWithB", 0.8f, 1, 1.0f, 0.5f, false, 1e-3f, 0.0f},
                      JumpRow{"bZeroStillSteps", 0.5f, 0, 1.0f, 0.0f, false, 0.495f, 0.05f},
                      JumpRow{"bZeroAfterAResetDoesNot", 0.5f, 0, 1.0f, 0.0f, true, 0.0f, 0.0f}));

// A NaN (here from a force) puts every particle back on its pose: none is left NaN to reset the
// character again at every later step.
TEST_F(ParticlePhysicsTest, aNanPutsTheWholeStrandBackOnItsPoseOnce) {
    Build({});
    for (int f = 0; f < 5; ++f) {
        Frame(0.0f);
    }
    PhysicsForceParam bad = phystest::Stream();
    bad.m_strength = std::nanf("");
    AddPhysicsForce(bad);
    bool poisoned = false;
    for (int f = 0; f < 3; ++f) {
        Frame(0.0f);
        // Looked at after each frame, because a step that meets the NaN puts the particle back and
        // the last frame alone might show a normal number.
        poisoned = poisoned || std::isnan(Particle(3).m_vPos.x);
    }
    ASSERT_TRUE(poisoned);
    ClearPhysicsForce();
    for (int f = 0; f < 3; ++f) {
        Frame(0.0f);
    }
    for (int i = 0; i < 4; ++i) {
        const Vector4& pos = Particle(i).m_vPos;
        const Matrix44& pose = Particle(i).m_mJointA;
        // A particle that is still NaN fails here as well, since a comparison with NaN is false.
        EXPECT_LT(std::hypot(pos.x - pose.m[3][0], pos.y - pose.m[3][1], pos.z - pose.m[3][2]), 0.01f) << i;
    }
}

} // namespace
namespace {
// In wind the particles follow their bones by 0.7 of their share: a push too far away to move the
// strand still counts as wind, and the strand comes back to the moved body more slowly.
TEST_F(ParticlePhysicsTest, windLoosensHowCloselyTheStrandFollowsItsBones) {
    Build({});
    // Sixty frames at x 0 bring the strand to rest, also from the earlier run's place at 0.3. The
    // body then jumps to 0.3, and what the tip still lacks after eight frames is the lag.
    const auto lagAfterAMove = [this] {
        for (int f = 0; f < 60; ++f) {
            Frame(0.0f);
        }
        for (int f = 0; f < 8; ++f) {
            Frame(0.3f);
        }
        return std::fabs(Particle(3).m_vPos.x - 0.3f);
    };
    const float calm = lagAfterAMove();
    PhysicsForceParam push = phystest::Stream();
    push.m_kind = kForcePush;
    // The push sits at x 50 with a radius of 1, far from a strand that stays near x 0 to 0.3. Only
    // its presence can make the difference between the two runs.
    push.m_start = {50.0f, 0.0f, 0.0f, 1.0f};
    push.m_radius = 1.0f;
    AddPhysicsForce(push);
    const float windy = lagAfterAMove();
    EXPECT_GT(windy, calm + 1e-3f);
}

// A hair-kind particle that sits on its parent has no direction to turn by: it keeps its parent
// joint's rotation and draws finite.
TEST_F(ParticlePhysicsTest, aParticleOnItsParentKeepsTheParentsRotation) {
    datakit::Gex2ModelDesc body = BodyModel();
    const auto first = static_cast<std::int32_t>(body.joints.size());
    body.joints.push_back({"tuft0", {0.0f, 0.0f, -0.15f}, 1});
    // A zero offset puts "tuft1" exactly on "tuft0", so the direction from parent to particle has
    // no length.
    body.joints.push_back({"tuft1", {0.0f, 0.0f, 0.0f}, first});
    body.joints.push_back({"tuft2", {0.0f, -0.15f, 0.0f}, first + 1});
    datakit::ShakeSpec shake = Strand();
    shake.types[0].kind = 1;
    for (datakit::ShakeParamSetSpec& set : shake.types[0].sets) {
        // Without gravity nothing pulls "tuft1" off its parent, which the exact comparison below
        // relies on.
        set.gravity = 0.0f;
    }
    shake.strands = {{{Hash("tuft0"), 1, 0, 0, 0, 0}, {Hash("tuft1"), 0, 0, 0, 0, 0}, {Hash("tuft2"), 0, 0, 0, 0, 0}}};
    shake.links = {{0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 2, 0, 0, 0}};
    Build({}, 1, body, shake);
    ASSERT_EQ(m_Physics.GetChain(0).m_iParticleUsed, 3);
    for (int f = 0; f < 3; ++f) {
        Frame(0.0f);
    }
    ASSERT_EQ(std::memcmp(&Particle(1).m_vPos, &Particle(0).m_vPos, sizeof(Vector4)), 0) << "still on its parent";
    // Joint first + 1 is "tuft1". Neither the cast nor a motion turns the body, so the parent's
    // rotation in draw space is the identity; a NaN would fail the check too.
    const Matrix44& drawn = m_Cast.GetPartsInstance(0)->GetDrawMatrices()[first + 1];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(drawn.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f) << r << c;
        }
    }
}

// The strand's kinematic root is never put on the model: under a motion that turns the body's root
// joint it keeps the turn, as "hips" does, while the particle under it leaves it.
TEST_F(ParticlePhysicsTest, theRootKeepsTheMotionsTurnWhileTheParticleUnderItSwings) {
    Build({});
    const Vyxlib::CRuv* run = CResManager::GetRuv(kOwnArchive, 0);
    ASSERT_NE(run, nullptr);
    CastAnimPlay play;
    play.pMotion = run;
    // The motion goes to the cast alone and no motion table is built, so the strand below the root
    // is left to the physics.
    m_Cast.PlayAnim(0, play);
    m_Cast.SetAnimFrame(0, 12.0f);
    for (int f = 0; f < 6; ++f) {
        Frame(0.3f * std::sin(static_cast<float>(f) * 0.5f));
    }
    const Matrix44* drawn = m_Cast.GetPartsInstance(0)->GetDrawMatrices();
    ASSERT_NE(drawn, nullptr);
    // Largest difference between the rotation parts of two draw matrices. The inverse bind is
    // already in them, so joints that turned alike give 0 even though they stand in different
    // places.
    const auto apart = [drawn](int a, int b) {
        float most = 0.0f;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                most = std::max(most, std::fabs(drawn[a].m[r][c] - drawn[b].m[r][c]));
            }
        }
        return most;
    };
    constexpr int kHips = 1;
    EXPECT_LT(apart(kStrandRoot, kHips), 1e-4f);
    EXPECT_GT(apart(kStrandRoot + 3, kHips), 1e-3f);
}

// An accessory worn on a bust bone moves with that side's spring; one worn elsewhere does not.
TEST_F(ParticlePhysicsTest, anAccessoryOnTheBustFollowsItsSpring) {
    for (int side = 0; side < 2; ++side) {
        // Both halves are filled alike, ahead of Build, which writes the record to the parameter
        // file. The fifteenth value of each half stays 0.
        float* half = m_BustRecord.data() + 15 * side;
        const float limits[10] = {-3.0f, 3.0f, -3.0f, 3.0f, -3.0f, 3.0f, -3.0f, 3.0f, -3.0f, 3.0f};
        std::copy(std::begin(limits), std::end(limits), half);
        half[10] = half[12] = 0.8f;
        half[11] = half[13] = 0.1f;
    }
    Build({});
    const std::int32_t bust = m_Cast.GetJointIndex(0, Hash("bust_L00"));
    const std::int32_t thorax = m_Cast.GetJointIndex(0, Hash("thorax"));
    ASSERT_GE(bust, 0);
    stCreateParts worn = casttest::PartOf(&m_Model->model);
    worn.sParentPart = 0;
    worn.sParentJoint = static_cast<std::int16_t>(bust);
    ASSERT_TRUE(m_Cast.CreateParts(kCastAttachPartFirst, worn, nullptr));
    worn.sParentJoint = static_cast<std::int16_t>(thorax);
    ASSERT_TRUE(m_Cast.CreateParts(kCastAttachPartFirst + 1, worn, nullptr));
    float moved = 0.0f;
    for (int f = 0; f < 20; ++f) {
        const float x = 0.3f * std::sin(static_cast<float>(f) * 0.5f);
        // The frame is spelled out because the offsets have to be read between the spring update
        // and the swap.
        m_Cast.SetPos({x, 0.0f, 0.0f, 1.0f});
        m_Cast.Update(0, 1.0f, nullptr);
        m_Physics.UpdateSpringPoints(1.0f, 1.0f);
        const PhysSpringPoint& left = m_Physics.GetBust(0, 1);
        // The half the spring update has just written, not the published one; the accessory is
        // given its offset in that same update.
        const Vector4& spring = left.m_vOffset[(left.m_iBuf ^ 1) & 1];
        const Vector4& onBust = m_Cast.GetPartsRecord(kCastAttachPartFirst)->attachOffset;
        EXPECT_EQ(std::memcmp(&onBust, &spring, sizeof(Vector4)), 0) << f;
        const Vector4& onThorax = m_Cast.GetPartsRecord(kCastAttachPartFirst + 1)->attachOffset;
        EXPECT_EQ(onThorax.x, 0.0f) << f;
        EXPECT_EQ(onThorax.y, 0.0f) << f;
        EXPECT_EQ(onThorax.z, 0.0f) << f;
        moved = std::max(moved, std::fabs(spring.x));
        m_Physics.UpdateCollision();
        m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
        m_Cast.Sync();
        m_Physics.SwapBuffer();
        m_Physics.ApplyToModel(0);
    }
    // If the spring had stood still, the comparisons above would have passed with zeros on both
    // sides.
    EXPECT_GT(moved, 1e-4f) << "the spring moved";
}

// A bust chain that replaces the costume takes group 0's place: the costume strand is neither anchored
// nor stepped while the bust chain swings.
TEST_F(ParticlePhysicsTest, aBustChainThatReplacesTheCostumeLeavesGroupZeroAlone) {
    datakit::ShakeSpec bust = Strand();
    // This flag makes the bust chain take the costume's place; without it both would be separate
    // chains. The bust chain is kept in slot 5.
    bust.chainFlag = 1;
    Build({}, 1, BodyModel(), Strand(), bust);
    ASSERT_EQ(m_Physics.GetChain(5).m_iParticleUsed, 4);
    const Vector4 costume = Particle(3).m_vPos;
    const PhysChain& replacing = m_Physics.GetChain(5);
    float swing = 0.0f;
    for (int f = 0; f < 20; ++f) {
        const float x = 0.3f * std::sin(static_cast<float>(f) * 0.3f);
        Frame(x);
        swing = std::max(swing, std::fabs(replacing.m_pParticle[3].m_vPos.x - x));
        // Compared bit for bit: the costume's tip is not even carried along with the body.
        EXPECT_EQ(std::memcmp(&Particle(3).m_vPos, &costume, sizeof(Vector4)), 0) << f;
    }
    EXPECT_GT(swing, 0.02f);
}

// A touch's impulse pushes its particle while it changes; held unchanged for ten frames it stops
// acting and the particle stays put until the impulse changes again.
TEST_F(ParticlePhysicsTest, anImpulseHeldTenFramesFreezesItsParticleUntilItChanges) {
    Build({});
    for (int f = 0; f < 5; ++f) {
        Frame(0.0f);
    }
    Vector4 at{};
    // The particle is named directly, as 3, so the call takes it without a search and returns the
    // same number.
    ASSERT_EQ(m_Physics.TouchAt(&at, {0.0f, 0.0f, 0.5f, 0.0f}, 1.0f, 3), 3);
    std::vector<float> moves;
    for (int f = 0; f < 14; ++f) {
        const Vector4 before = Particle(3).m_vPos;
        Frame(0.0f);
        const Vector4& after = Particle(3).m_vPos;
        moves.push_back(std::hypot(after.x - before.x, after.y - before.y, after.z - before.z));
    }
    // Frame 10 is checked by neither loop: it is the border between the ten frames that must move
    // and the three that must stand still.
    for (int f = 0; f < 10; ++f) {
        EXPECT_GT(moves[static_cast<std::size_t>(f)], 1e-3f) << f;
    }
    for (int f = 11; f < 14; ++f) {
        EXPECT_LT(moves[static_cast<std::size_t>(f)], 1e-5f) << f;
    }
    EXPECT_GE(Particle(3).m_fImpulseTime, 10.0f);
    // A new drag restarts the timer in the step that sees it, and moves the particle from the next.
    m_Physics.TouchAt(&at, {0.0f, 0.0f, -0.5f, 0.0f}, 1.0f, 3);
    // The touch itself does not move the particle, so this is still the frozen position.
    const Vector4 frozen = Particle(3).m_vPos;
    Frame(0.0f);
    EXPECT_EQ(Particle(3).m_fImpulseTime, 0.0f);
    Frame(0.0f);
    EXPECT_GT(std::fabs(Particle(3).m_vPos.z - frozen.z), 1e-3f);
}
} // namespace
