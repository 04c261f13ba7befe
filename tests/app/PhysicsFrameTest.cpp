// A character's chain through the real frame loop: the update worker steps the physics in the cast's
// update, the sync walk flips the cast and publishes the chain output onto its draw matrices, and the
// render worker reads only that copy. The strand leaves the still pose while the body swings, and
// settles within two seconds once it stops; without physics the drawn joint never moves.
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Game/Physics/PhysicsData.h"
#include "Game/Physics/PhysicsForce.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/StrCrc.h"
#include "app/AppMain.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Game/Physics/StrandData.h"
#include "tests/app/SceneZeroProgram.h"
#include "tools/datakit/PhysicsDataWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kSwingFrames = 60;
constexpr int kHoldFrames = 120; // two seconds
constexpr int kFrames = kSwingFrames + kHoldFrames;
constexpr std::int32_t kTipJoint = 5;

using phystest::Hash;
using phystest::Strand;

datakit::Gex2ModelDesc StrandBody() {
    datakit::Gex2ModelDesc model = casttest::ChainModel(1, {"SKN0"});
    model.joints = {{"root", {0.0f, 0.0f, 0.0f}, -1},    {"hips", {0.0f, 1.0f, 0.0f}, 0},
                    {"skirt0", {0.0f, 0.0f, 0.15f}, 1},  {"skirt1", {0.0f, -0.15f, 0.0f}, 2},
                    {"skirt2", {0.0f, -0.15f, 0.0f}, 3}, {"skirt3", {0.0f, -0.15f, 0.0f}, 4}};
    return model;
}

class StrandScene : public Vyxlib::CTask {
public:
    StrandScene() { s_scene = this; }
    ~StrandScene() override {
        m_Physics.Release();
        m_Cast.Exit();
        s_scene = nullptr;
    }

    std::uint32_t Init() override {
        ClearPhysicsForce();
        m_Model = std::make_unique<casttest::Model>(StrandBody());
        if (!casttest::MakeCast(m_Cast, kPhysCastParts, 0, casttest::PartOf(&m_Model->model))) {
            return Vyxlib::kTaskRun;
        }
        m_Cast.Update(0, 1.0f, nullptr);
        m_Role.Reset();
        m_Role.SetCast(&m_Cast);
        m_Physics.SetOwner(&m_Cast, &m_Role);
        CharaDressData dress = phystest::BareDress();
        m_Physics.Create(0, 1, &dress);
        // The strand's files are built here rather than loaded: the chain is what the frame loop carries.
        m_Shake = datakit::WriteShakeData(Strand());
        m_Collision = datakit::WritePhysicsCollision({});
        ShakeBlock shake;
        CollisionBlock collision;
        if (ParseShakeData(m_Shake.data(), m_Shake.size(), 10889, &shake) &&
            ParseCollisionData(m_Collision.data(), m_Collision.size(), 12134, &collision)) {
            m_Physics.CreateBinary(0, shake, 1, dress);
            m_Physics.CreateCollision(0, collision);
        }
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    // Update worker: the cast's update steps the physics on the update side.
    std::uint32_t Update() override {
        const float x =
            m_Updates < kSwingFrames ? 0.4f * std::sin(static_cast<float>(m_Updates) * 0.2f) : m_Held;
        if (m_Updates == kSwingFrames - 1) {
            m_Held = x;
        }
        ++m_Updates;
        m_Cast.SetPos({x, 0.0f, 0.0f, 1.0f});
        m_Cast.Update(0, 1.0f, nullptr);
        if (s_physics) {
            m_Physics.UpdateSpringPoints(1.0f, 1.0f);
            m_Physics.UpdateCollision();
            m_Physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
        }
        return Vyxlib::kTaskRun;
    }
    // Main thread, both workers waiting: the cast flips, then the chain output goes onto the draw side.
    void Sync() override {
        m_Cast.Sync();
        if (s_physics) {
            m_Physics.SwapBuffer();
            m_Physics.ApplyToModel(0);
        }
    }
    // Render worker: reads only the draw matrices the sync walk filled.
    void Draw() override {
        const CPhyGex2Instance* instance = m_Cast.GetPartsInstance(0);
        if (m_DrawCount < kFrames && instance != nullptr && instance->GetDrawMatrices() != nullptr) {
            const Matrix44& m = instance->GetDrawMatrices()[kTipJoint];
            m_Drawn[static_cast<std::size_t>(m_DrawCount++)] = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
        }
    }

    std::array<Vector4, kFrames> m_Drawn{}; // render worker; read once the frames are done
    int m_DrawCount = 0;
    static inline StrandScene* s_scene = nullptr;
    static inline bool s_physics = true;

private:
    std::unique_ptr<casttest::Model> m_Model;
    datakit::Bytes m_Shake;
    datakit::Bytes m_Collision;
    CCast m_Cast;
    CRolePlayable m_Role;
    CParticlePhysics m_Physics;
    int m_Updates = 0;
    float m_Held = 0.0f;
};

class PhysicsFrames : public SceneZeroProgram<StrandScene> {
protected:
    std::array<Vector4, kFrames> Run(bool physics) {
        StrandScene::s_physics = physics;
        EXPECT_EQ(AppInit(), 0);
        for (int i = 0; i < kFrames + 2; ++i) {
            RunFrame(false);
        }
        std::array<Vector4, kFrames> drawn{};
        EXPECT_NE(StrandScene::s_scene, nullptr);
        if (StrandScene::s_scene != nullptr) {
            EXPECT_EQ(StrandScene::s_scene->m_DrawCount, kFrames);
            drawn = StrandScene::s_scene->m_Drawn;
        }
        AppExit();
        return drawn;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    }
};

TEST_F(PhysicsFrames, theDrawnStrandSwingsOffTheStillPoseAndSettlesWithinTwoSeconds) {
    const std::array<Vector4, kFrames> still = Run(false);
    const std::array<Vector4, kFrames> swung = Run(true);
    float most = 0.0f;
    float leftStill = 0.0f;
    for (int f = 0; f < kSwingFrames; ++f) {
        most =
            std::max(most, Distance(swung[static_cast<std::size_t>(f)], still[static_cast<std::size_t>(f)]));
        leftStill = std::max(leftStill, Distance(still[static_cast<std::size_t>(f)], still[0]));
    }
    EXPECT_EQ(leftStill, 0.0f) << "without physics the joint keeps its motion pose";
    EXPECT_GT(most, 0.05f) << "the chain's drawn joint leaves the motion pose while the body swings";
    for (int f = kFrames - 10; f < kFrames; ++f) {
        EXPECT_LT(Distance(swung[static_cast<std::size_t>(f)], swung[static_cast<std::size_t>(f - 1)]), 1e-3f)
            << "draw " << f;
    }
}

} // namespace
