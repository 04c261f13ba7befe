// Character 0 of the sample data, built by its role as the action stage builds it, gets its skirt from
// the sample physics files: six strands of four round the hips and the two thigh capsules bound to
// the body's joints, and the strands swing when the body moves.
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tests/Game/Physics/OwnerFrame.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SamplePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class SampleCharacterPhysics : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            Add(file.id, file.bytes);
        }
        for (const FileId id : {10886, 10888}) {
            Add(id, datakit::RawBlock(*sampledata::SamplePhysicsFile(id)));
        }
        for (std::int32_t c = 0; c < sampledata::kSamplePhysicsCategories; ++c) {
            Add(CStaticPhysicsData::kShakeFileBase + c,
                datakit::RawBlock(*sampledata::SamplePhysicsFile(CStaticPhysicsData::kShakeFileBase + c)));
            Add(CStaticPhysicsData::kCollFileBase + c,
                datakit::RawBlock(*sampledata::SamplePhysicsFile(CStaticPhysicsData::kCollFileBase + c)));
        }
    }
    void SetUp() override {
        roletest::RoleFiles::SetUp();
        CStaticPhysicsData::Clear();
        CStaticPhysicsData::RequestList();
        ASSERT_TRUE(CStaticPhysicsData::WaitListLoad());
        m_Role.Reset();
        m_Role.SetCast(&m_Cast);
        m_Role.SetPhysics(&m_Physics);
    }
    void TearDown() override {
        m_Physics.Release();
        CStaticPhysicsData::FreeCategories();
        CStaticPhysicsData::Clear();
        roletest::RoleFiles::TearDown();
    }

    CRolePlayable m_Role;
    CParticlePhysics m_Physics;
};

TEST_F(SampleCharacterPhysics, theSkirtIsBuiltOnTheRolesBodyAndSwingsWithIt) {
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 1, &dress, 0, false));
    m_Cast.Update(0, 1.0f, nullptr);
    m_Physics.SetOwner(&m_Cast, &m_Role);
    m_Physics.Create(0, 1, &dress);
    const PhysChain& skirt = m_Physics.GetChain(0);
    ASSERT_EQ(skirt.m_bValid, 1);
    EXPECT_EQ(skirt.m_iParticleUsed, 24);
    EXPECT_EQ(skirt.m_iLinkUsed, 36);
    ASSERT_EQ(m_Physics.GetCollSet(0).m_iCapsuleNum, 2);
    // Form 1 wears costume 0 as well: its chain comes from the same category file.
    EXPECT_EQ(m_Physics.GetChain(1).m_iParticleUsed, 24);

    float swing = 0.0f;
    for (int f = 0; f < 40; ++f) {
        const float x = 0.5f * std::sin(static_cast<float>(f) * 0.25f);
        phystest::OwnerFrame(m_Cast, m_Physics, x);
        swing = std::max(swing, std::fabs(skirt.m_pParticle[3].m_vPos.x - x));
    }
    EXPECT_GE(m_Physics.GetCollSet(0).m_pCapsule[0].m_iJointA, 0);
    EXPECT_GE(m_Physics.GetCollSet(0).m_pCapsule[0].m_iJointB, 0);
    EXPECT_GT(swing, 0.02f);
    EXPECT_EQ(m_Physics.GetStepCount(), 40);
    // Standing still, the skirt settles back where its mesh was built: the drawn strand joints skin
    // the panels as modelled.
    for (int f = 0; f < 120; ++f) {
        phystest::OwnerFrame(m_Cast, m_Physics, 0.0f);
    }
    const CastParts* body = m_Cast.GetPartsRecord(m_Cast.GetBodyPart());
    ASSERT_NE(body, nullptr);
    const Matrix44* drawn = m_Cast.GetPartsInstance(m_Cast.GetBodyPart())->GetDrawMatrices();
    ASSERT_NE(drawn, nullptr);
    for (std::int32_t i = 0; i < skirt.m_iParticleUsed; ++i) {
        const std::int32_t joint = body->model->FindJointByName(
            ("skirt" + std::to_string(i / 4) + "_" + std::to_string(i % 4)).c_str());
        ASSERT_GE(joint, 0) << i;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(drawn[joint].m[r][c], r == c ? 1.0f : 0.0f, 2e-3f) << i << " " << r << c;
            }
        }
    }
}

} // namespace
