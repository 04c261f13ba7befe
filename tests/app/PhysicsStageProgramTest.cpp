// Character 0 of the sample data as an action character on the program, through the real frame loop:
// its role builds the body from the sample files, its physics the skirt from the static data the boot
// loaded (and the hair tail from hair 0's files) and its anim info from the sample motions; the cast
// registry updates it on its jobs (the physics step runs in the cast update), the sync walk flips the
// cast and puts the published chains onto the draw matrices, and the render worker reads only those.
// The body sways from side to side and is hit: the skirt and the tail leave the motion pose (without
// physics they keep it), a stream of the force pool bends the skirt along it, and the hit sways the
// upper back while the hit reaction lasts.
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Game/Physics/PhysicsAttach.h"
#include "Game/Physics/PhysicsForce.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/StrCrc.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"
#include "tests/Game/Physics/StrandData.h"
#include "tests/app/SampleProgram.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SamplePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kSwayFrames = 60;
constexpr int kHitAt = 70;
constexpr int kFrames = 100;
constexpr std::uint64_t kWorkBytes = 768u * 1024u;

// What the render worker drew of a joint: its draw matrix.
struct Drawn {
    Matrix44 tip;
    Matrix44 back;
    Matrix44 hair;
};

class FighterScene : public Vyxlib::CTask {
public:
    FighterScene() {
        s_scene = this;
        m_sync = 1;
    }
    ~FighterScene() override {
        ExitPhysicsAttach();
        m_hit.Exit();
        m_stage.Exit();
        s_scene = nullptr;
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ClearPhysicsForce();
        InitPhysicsAttach();
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            CLoadManager::RequestLoad(file.id, 7);
        }
        // Hair 0's and costume 0's bust chain files, which the boot does not load.
        for (const FileId id : {sampledata::kSampleHairShakeFile, sampledata::kSampleHairCollisionFile,
                                sampledata::kSampleBustShakeFile, sampledata::kSampleBustCollisionFile}) {
            CLoadManager::RequestLoad(id, 7);
        }
        return Vyxlib::kTaskRun;
    }

    // Update worker.
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        if (m_updates == 0 && !m_built) {
            if (!CLoadManager::IsLoadEnd()) {
                return Vyxlib::kTaskRun;
            }
            Build();
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        const float x = m_updates < kSwayFrames ? 0.4f * std::sin(static_cast<float>(m_updates) * 0.25f) : 0.0f;
        if (m_updates >= kFrames) {
            return Vyxlib::kTaskRun;
        }
        player.SetPos({x, 0.0f, 0.0f, 1.0f});
        if (m_updates == kHitAt) {
            // The enemy's hit lands on the player's right.
            AtkHitParam param;
            param.m_pOwner = &enemy;
            param.m_team = 1;
            param.m_pos = {x + 0.5f, 1.0f, 0.0f, 1.0f};
            param.m_damage = 5.0f;
            param.m_knockBack = {0.0f, 0.1f, 0.3f, 0.0f};
            param.m_decay = 0.95f;
            param.m_life = 4.0f;
            param.m_shape.kind = HIT_SHAPE_SPHERE;
            param.m_shape.d[0] = 1.5f;
            m_hit.Start(param);
        }
        m_stage.UpdateCastsAndHit(m_hit, player, enemy);
        // The stage's object update: the pools advance once no job runs.
        UpdatePhysicsForce(step);
        UpdatePhysicsAttach(step);
        hitReaction = hitReaction || player.IsAction(kActDamage, -1);
        if (const PhysChain& skirt = player.GetPhysics()->GetChain(0); skirt.m_iParticleUsed > 3) {
            skirtX[static_cast<std::size_t>(m_updates)] = skirt.m_pParticle[3].m_vPos.x - x;
        }
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    // Main thread, both workers waiting.
    void Sync() override {
        m_stage.SyncCasts();
        // Until the registry's sync has flipped the body's matrices once (the walk after its first
        // update), its draw side is the buffer its update writes.
        const bool handed = m_built && m_updates > 0;
        m_drawBody = handed ? player.GetPartsInstance(player.GetBodyPart()) : nullptr;
        m_drawHair = handed && hairPart >= 0 ? player.GetPartsInstance(hairPart) : nullptr;
        // How far the drawn upper back turned off the pose the motion alone gives it.
        const CastParts* parts = handed ? player.GetPartsRecord(player.GetBodyPart()) : nullptr;
        if (m_drawBody != nullptr && m_drawBody->GetDrawMatrices() != nullptr && parts != nullptr &&
            parts->model != nullptr && back >= 0 && m_syncs < kFrames) {
            Matrix44 motion;
            m_drawBody->GetJointAnimWorld(&motion, back);
            Matrix44 skin;
            MatrixMultiply(&skin, parts->model->GetInverseBinds()[back], motion);
            sway[static_cast<std::size_t>(m_syncs++)] = Apart(m_drawBody->GetDrawMatrices()[back], skin);
        }
    }
    static float Apart(const Matrix44& a, const Matrix44& b) {
        float most = 0.0f;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                most = std::max(most, std::fabs(a.m[r][c] - b.m[r][c]));
            }
        }
        return most;
    }

    // Render worker: the draw matrices the sync walk filled.
    void Draw() override {
        if (m_drawBody == nullptr || m_drawBody->GetDrawMatrices() == nullptr || m_drawCount >= kFrames ||
            tip < 0 || back < 0) {
            return;
        }
        const Matrix44* m = m_drawBody->GetDrawMatrices();
        const Matrix44* h = m_drawHair != nullptr ? m_drawHair->GetDrawMatrices() : nullptr;
        drawn[static_cast<std::size_t>(m_drawCount++)] = {m[tip], m[back], h != nullptr ? h[hairTip] : Matrix44{}};
    }

    static inline FighterScene* s_scene = nullptr;
    static inline bool s_physics = true;
    static inline bool s_wind = false;
    std::array<Drawn, kFrames> drawn{};
    std::array<float, kFrames> sway{}; // by sync walk after the body was built
    std::array<float, kFrames> skirtX{}; // by update: the front strand's tip across the body
    std::int32_t tip = -1;  // written before the first sync that hands the body over
    std::int32_t back = -1;
    std::int32_t hairPart = -1;
    std::int32_t hairTip = -1;
    bool hitReaction = false;
    std::uint8_t animInfo = 0;
    std::int32_t particles = 0;
    std::int32_t hairParticles = 0;
    std::int32_t heldTracks = 0; // the most tracks of a body motion
    std::uint32_t bustBone = 0;

private:
    void Build() {
        m_built = true;
        player.ResetData();
        if (s_physics) {
            player.BindPhysics();
        }
        m_work.reset(static_cast<std::uint8_t*>(std::aligned_alloc(16, kWorkBytes)));
        player.Create(0, m_work.get(), kWorkBytes);
        player.m_iObjType = OBJ_TYPE_PLAYER;
        player.SetTeam(0);
        player.SetHeightValue(1.6f);
        player.SetTouchData(&m_stage.field.GetData(0), &m_stage.field.GetData(1), nullptr);
        player.SetActionTables(GetCommonActionTable(), &m_data.view);
        player.SetActionData(m_data.own0.info.get(), m_data.common.info.get(), &m_data.actions.table, nullptr);
        player.SetCharaParam(&m_data.sub[0], &m_data.row[0]);
        player.SetMaxVitality(300.0f);
        player.SetVitality(300.0f);
        player.SetActive(1);
        player.Activate();
        player.SetAction(kActStand, 0);
        animInfo = player.CreatePhysicsAnimInfo(sampledata::kSampleOwnMotionFile, sampledata::kSampleCommonMotionFile, 1);
        particles = player.GetPhysics()->GetChain(0).m_iParticleUsed;
        hairParticles = player.GetPhysics()->GetChain(2).m_iParticleUsed;
        bustBone = player.GetPhysics()->GetBust(0, 0).m_uJointHashB;
        for (std::int32_t e = 0; e < player.GetPhysics()->GetAnimInfoNum(0); ++e) {
            heldTracks = std::max(heldTracks, player.GetPhysics()->GetAnimInfo(0)[e].m_iTrackNum);
        }
        const CastParts* parts = player.GetPartsRecord(player.GetBodyPart());
        if (parts != nullptr && parts->model != nullptr) {
            tip = parts->model->FindJointByName("skirt0_3");
            back = parts->model->FindJointByName("uback");
        }
        for (std::int32_t part = 0; part < player.GetPartsNum() && hairPart < 0; ++part) {
            const CastParts* p = player.GetPartsRecord(part);
            const std::int32_t joint = p != nullptr && p->model != nullptr ? p->model->FindJointByName("hair_tail4") : -1;
            if (joint >= 0) {
                hairPart = part;
                hairTip = joint;
            }
        }
        if (s_wind) {
            // A stream across the stage along +x, as the stage's wind sources add.
            AddPhysicsForce(phystest::Stream());
        }
        enemy.ResetData();
        charatest::PlaceFighter(enemy, m_data, m_stage.field, false, {3.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    }

    struct AlignedFree {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    CAtkHitObj m_hit;
    std::unique_ptr<std::uint8_t, AlignedFree> m_work;
    const CPhyGex2Instance* m_drawBody = nullptr; // main thread writes, render worker reads
    const CPhyGex2Instance* m_drawHair = nullptr;
    bool m_ready = false;
    bool m_built = false;
    int m_updates = 0;
    int m_drawCount = 0; // render worker
    int m_syncs = 0;

public:
    // Last, so they leave before the work block, the data and the stage they stand on.
    playertest::LentPlayer player;
    charatest::StageChara enemy;
};

class FighterPhysicsProgram : public SampleProgram {
protected:
    FighterPhysicsProgram() : SampleProgram([]() -> Vyxlib::CTask* { return new FighterScene; }) {}

    struct Run {
        std::array<Drawn, kFrames> drawn{};
        std::array<float, kFrames> sway{};
        std::array<float, kFrames> skirtX{};
        bool hitReaction = false;
        std::uint8_t animInfo = 0;
        std::int32_t particles = 0;
        std::int32_t hairParticles = 0;
        std::int32_t heldTracks = 0;
        std::uint32_t bustBone = 0;
        std::int32_t tip = -1;
    };
    Run Play(bool physics, bool wind = false) {
        FighterScene::s_physics = physics;
        FighterScene::s_wind = wind;
        Run run;
        EXPECT_EQ(AppInit(), 0);
        for (int frame = 0; frame < 3000 && (FighterScene::s_scene == nullptr || !Done()); ++frame) {
            RunFrame(false);
        }
        EXPECT_NE(FighterScene::s_scene, nullptr);
        if (FighterScene::s_scene != nullptr) {
            const FighterScene& scene = *FighterScene::s_scene;
            EXPECT_TRUE(Done()) << "the scene drew " << kFrames << " frames";
            run = {scene.drawn,      scene.sway,          scene.skirtX,     scene.hitReaction, scene.animInfo,
                   scene.particles, scene.hairParticles, scene.heldTracks, scene.bustBone,    scene.tip};
        }
        AppExit();
        return run;
    }
    // Both workers wait between frames: the scene's counters read safely.
    static bool Done() {
        return FighterScene::s_scene != nullptr && FighterScene::s_scene->drawn[kFrames - 1].tip.m[3][3] != 0.0f;
    }
    static float Apart(const Matrix44& a, const Matrix44& b) { return FighterScene::Apart(a, b); }
};

TEST_F(FighterPhysicsProgram, theSkirtAndHairTailSwingOnlyWithPhysicsTheWindBendsThemAndAHitSwaysTheUpperBack) {
    const Run off = Play(false);
    const Run on = Play(true);
    EXPECT_EQ(on.animInfo, 1);
    EXPECT_EQ(on.heldTracks, 5) << "the wave holds the front skirt strand and the right bust";
    EXPECT_EQ(on.particles, 24) << "six four-joint skirt strands";
    EXPECT_EQ(on.hairParticles, sampledata::kSampleHairTailJoints) << "hair 0's tail";
    EXPECT_EQ(on.bustBone, StrCrc("bust_R00").Value()) << "costume 0's right bust point";
    EXPECT_EQ(off.particles, 0);
    ASSERT_GE(on.tip, 0);
    EXPECT_TRUE(on.hitReaction) << "the hit reached the player through the registry's pair step";
    float skirt = 0.0f;
    float tail = 0.0f;
    for (int f = 0; f < kSwayFrames; ++f) {
        const Drawn& a = on.drawn[static_cast<std::size_t>(f)];
        const Drawn& b = off.drawn[static_cast<std::size_t>(f)];
        skirt = std::max(skirt, Apart(a.tip, b.tip));
        tail = std::max(tail, Apart(a.hair, b.hair));
    }
    EXPECT_GT(skirt, 0.01f) << "the skirt's drawn joint leaves the motion pose";
    EXPECT_GT(tail, 0.01f) << "so does the hair tail's";
    // By sync walk from the one that handed the body over; the hit lands in the update of its start, the
    // sway shows from the next.
    float before = 0.0f;
    float after = 0.0f;
    for (int f = 1; f < kFrames; ++f) {
        float& into = f < kHitAt ? before : after;
        into = std::max(into, on.sway[static_cast<std::size_t>(f)]);
    }
    EXPECT_LT(before, 1e-4f) << "the upper back is the motion's until the hit";
    EXPECT_GT(after, 1e-3f) << "the hit sways the upper back";

    // A stream along +x bends the skirt that way once the body stands (before the hit).
    const Run windy = Play(true, true);
    float calm = 0.0f;
    float blown = 0.0f;
    for (int f = kSwayFrames; f < kHitAt; ++f) {
        calm += on.skirtX[static_cast<std::size_t>(f)];
        blown += windy.skirtX[static_cast<std::size_t>(f)];
    }
    EXPECT_GT((blown - calm) / static_cast<float>(kHitAt - kSwayFrames), 0.01f) << calm << " " << blown;
}

} // namespace
