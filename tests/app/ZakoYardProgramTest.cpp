// The other common enemies on the sample stage through the running program (the real frame loop, sample
// data, the smallest screen, 15 frames a second): the leader walks at the pad into the yard, whose group
// event brings in six group enemies, three dancers, a gimmick carrier, a tentacle and two rides, each of
// its own class and dressed from its own body file. Each dancer came from a dancer's record of its own
// and dances at a spot of its own; the waiting ride is nobody's enemy while the hostile one is; fought at
// the pad, a group enemy tears its costume before it falls, while the group enemies turn their heads
// toward the leader, push the carrier by their own rule and their brains see the follow camera. Mounting
// a ride puts the back camera behind it at once; getting off hands the cameras back to the rider.
// Mission 112, started as the select starts it, brings a ring of three dancers on one spot in beside the
// yard's enemies, two rides and boss 95; the pad mounts the waiting ride and fires.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/CastCamera.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/GimicZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Global/GameCom.h"
#include "tests/app/PadStageProgram.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

class ZakoYardProgram : public PadStageProgram {
protected:
    // Walks the leader into the yard until its enemies are in, both rides last, and dressed.
    bool BringInTheYard();
};

// The live enemies of a kind.
std::vector<CActCharacter*> EnemiesOf(std::int32_t kind) {
    std::vector<CActCharacter*> found;
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (std::int32_t i = 0; enemies != nullptr && i < kEnemySlotNum; ++i) {
        CActCharacter* chara = enemies->GetActor(i);
        if (chara != nullptr && chara->IsActive() && chara->GetCharaId() == kind) {
            found.push_back(chara);
        }
    }
    return found;
}

// The ride that waits for a rider.
CActRide* WaitingRide() {
    CActRide* ride = nullptr;
    for (CActCharacter* chara : EnemiesOf(89)) {
        auto* r = dynamic_cast<CActRide*>(chara);
        ride = r != nullptr && r->IsWaiting() ? r : ride;
    }
    return ride;
}

// How far the back camera's look-at trails the point it would take behind its target now.
float BackCameraLag() {
    CCameraCtrl* control = CCameraCtrl::GetActive();
    if (control == nullptr) {
        return 1000.0f;
    }
    CBackCamera& back = control->GetBackCamera();
    Vector4 eye;
    Vector4 target;
    Vector4 up;
    Vector4 angles;
    back.CalcCamera(false, &eye, &target, &up, &angles);
    const Vector4& now = back.m_vTargetState;
    return std::hypot(now.x - target.x, now.y - target.y, now.z - target.z);
}

bool Dressed(const CActCharacter& chara) {
    const CastParts* body = chara.GetPartsRecord(0);
    return body != nullptr && body->model != nullptr;
}

bool ZakoYardProgram::BringInTheYard() {
    const Vector4 yard{sampledata::kZakoYardX, 0.0f, sampledata::kZakoYardZ, 1.0f};
    // Between frames both workers wait: the stage's state reads safely here.
    for (int frame = 0; frame < 1500 && EnemiesOf(82).empty(); ++frame) {
        CActCharacter* leader = Leader();
        if (leader == nullptr) {
            return false;
        }
        Vector4 at;
        leader->GetPos(&at);
        m_pad.WalkTo(at, yard, 0.5f);
        Frame();
    }
    // They come one a frame, the rides last; their bodies build in the sync walk of the frames after.
    for (int f = 0; f < 60 && EnemiesOf(89).size() < 2; ++f) {
        Frame();
    }
    for (int f = 0; f < 4; ++f) {
        Frame();
    }
    return !EnemiesOf(82).empty() && EnemiesOf(89).size() == 2;
}

TEST_F(ZakoYardProgram, theYardBringsInEachClassAndAGroupEnemyTearsBeforeItFalls) {
    ASSERT_TRUE(StartOnStage()) << Log();
    ASSERT_TRUE(BringInTheYard()) << "the yard brings its enemies in\n" << Log();
    int frame = 0;
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);
    Shot("zako_yard_arrival");

    const std::vector<CActCharacter*> group = EnemiesOf(82);
    EXPECT_EQ(group.size(), static_cast<std::size_t>(sampledata::kZakoYardGroupEnemies));
    for (CActCharacter* chara : group) {
        EXPECT_NE(dynamic_cast<CActGrpZako*>(chara), nullptr);
        EXPECT_TRUE(Dressed(*chara));
    }
    const std::vector<CActCharacter*> dancers = EnemiesOf(85);
    EXPECT_EQ(dancers.size(), 3u);
    std::vector<std::int32_t> spots;
    for (CActCharacter* chara : dancers) {
        const auto* dancer = dynamic_cast<CActFestivalZako*>(chara);
        ASSERT_NE(dancer, nullptr);
        EXPECT_TRUE(Dressed(*chara));
        EXPECT_TRUE(dancer->IsDancing()) << "a dancer's record of its own: a spot of its own";
        EXPECT_EQ(dancer->GetRingSlot(), 0);
        spots.push_back(dancer->GetSpotIndex());
    }
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(spots, (std::vector<std::int32_t>{0, 1, 2})) << "three records, three spots";
    const std::vector<CActCharacter*> carriers = EnemiesOf(78);
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_NE(dynamic_cast<CActGimicZako*>(carriers[0]), nullptr);
    EXPECT_EQ(carriers[0]->GetObjType(), OBJ_TYPE_CHARA3);
    EXPECT_TRUE(Dressed(*carriers[0]));
    const std::vector<CActCharacter*> tentacles = EnemiesOf(94);
    ASSERT_EQ(tentacles.size(), 1u);
    EXPECT_NE(dynamic_cast<CActTentacleZako*>(tentacles[0]), nullptr);
    EXPECT_TRUE(Dressed(*tentacles[0]));
    std::map<std::int32_t, const CActRide*> rides;
    for (CActCharacter* chara : EnemiesOf(89)) {
        const auto* ride = dynamic_cast<const CActRide*>(chara);
        ASSERT_NE(ride, nullptr);
        EXPECT_TRUE(Dressed(*chara));
        rides[ride->GetRideState()] = ride;
    }
    ASSERT_EQ(rides.size(), 2u) << "one ride waits, one is hostile\n" << Log();
    ASSERT_EQ(rides.count(kRideWaiting), 1u);
    EXPECT_FALSE(rides[kRideWaiting]->IsEnemy(leader));
    ASSERT_EQ(rides.count(kRideHostile), 1u);
    EXPECT_TRUE(rides[kRideHostile]->IsEnemy(leader));

    // One group enemy fought at the pad to its fall: under a quarter of its life it tears once.
    auto* target = dynamic_cast<CActZako*>(group.front());
    ASSERT_NE(target, nullptr);
    bool tornAlive = false;
    bool fragments = false;
    bool headTurned = false;
    bool headInLimits = true;
    bool cameraOnLeader = false;
    std::int32_t inView = 0;
    bool pushed = false;
    for (frame = 0; frame < 3000 && InPlay(target) && target->GetVitality() > 0.0f; ++frame) {
        Vector4 at;
        leader->GetPos(&at);
        if (!tornAlive && target->GetCostumeState() == 1) {
            tornAlive = true;
            Shot("zako_yard_torn");
        }
        fragments = fragments || CEffectCtrl::GetActive()->IsOwnerEffect(target, kClothFragEffect);
        for (const CActCharacter* chara : group) {
            if (!InPlay(chara)) {
                continue;
            }
            headTurned = headTurned || std::fabs(chara->m_headAct[kHeadCurX]) > 0.01f ||
                         std::fabs(chara->m_headAct[kHeadCurY]) > 0.01f;
            // The resident head-act table's row in degrees, over 90; the turn stays inside it.
            const float* h = chara->m_headAct;
            headInLimits = headInLimits && std::fabs(h[kHeadMinX] + 30.0f / 90.0f) < 1e-5f &&
                           std::fabs(h[kHeadMaxX] - 30.0f / 90.0f) < 1e-5f &&
                           std::fabs(h[kHeadMaxY] - 20.0f / 90.0f) < 1e-5f &&
                           std::fabs(h[kHeadMinY] + 20.0f / 90.0f) < 1e-5f && h[kHeadCurX] >= h[kHeadMinX] &&
                           h[kHeadCurX] <= h[kHeadMaxX] && h[kHeadCurY] >= h[kHeadMinY] &&
                           h[kHeadCurY] <= h[kHeadMaxY] && std::fabs(h[kHeadFollow] - 1.0f / 8.0f) < 1e-6f;
        }
        // The brains see the follow camera through the frame's copy.
        CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        const BrainCameraView& camera = enemies->GetBrainScene().GetCamera();
        cameraOnLeader = cameraOnLeader || (camera.valid != 0 && camera.followed == leader);
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            const EnemySlot& slot = enemies->GetSlot(i);
            if (slot.pChara != nullptr && slot.pChara->IsActive() && slot.Brain.IsInCameraView()) {
                ++inView;
            }
            // The group enemies' own rule: the gimmick push.
            if (slot.pChara != nullptr && slot.pChara->IsActive() && slot.pChara->GetCharaId() == 82) {
                pushed = pushed || slot.Brain.GetState() == AI_STATE_GIMMICK;
            }
        }
        m_pad.Fight(at, *target, frame);
        Frame();
    }
    // The push is one rule of several: the yard plays on until a group enemy has drawn it.
    const int fought = frame;
    for (int more = 0; more < 1800 && !pushed; ++more) {
        CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            const EnemySlot& slot = enemies->GetSlot(i);
            if (slot.pChara != nullptr && slot.pChara->IsActive() && slot.pChara->GetCharaId() == 82) {
                pushed = pushed || slot.Brain.GetState() == AI_STATE_GIMMICK;
            }
        }
        m_pad.Press(0, more);
        Frame();
    }
    frame = fought;
    EXPECT_TRUE(tornAlive) << "its costume tore before it fell";
    EXPECT_TRUE(fragments) << "the tear threw its cloth fragments";
    EXPECT_EQ(Log().find("swap texture"), std::string::npos) << "the fragments wear the costume's cloth\n" << Log();
    EXPECT_TRUE(headTurned) << "the group enemies turn their heads toward the leader";
    EXPECT_TRUE(headInLimits) << "within the limits of their row of the resident head-act table";
    EXPECT_TRUE(cameraOnLeader) << "the brains' camera copy follows the leader";
    EXPECT_GT(inView, 0) << "the fought enemies stand in the camera's view";
    EXPECT_TRUE(pushed) << "a group enemy's rule sends it to push the carrier";
    EXPECT_LT(frame, 3000) << "it fell to the pad";
    RecordProperty("frames", frame);
    Stop();
}

// The leader walks to the waiting ride and mounts it with the d-pad's down: the ride takes the leader's
// pad and team and seats the leader on it; the stick then moves the ride with its rider, and X makes it
// attack.
TEST_F(ZakoYardProgram, theLeaderMountsTheWaitingRideAtThePadAndDrivesIt) {
    ASSERT_TRUE(StartOnStage()) << Log();
    ASSERT_TRUE(BringInTheYard()) << Log();
    CActRide* ride = WaitingRide();
    ASSERT_NE(ride, nullptr);
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);
    const auto at = [](const CActCharacter* chara) {
        Vector4 p;
        chara->GetPos(&p);
        return p;
    };
    int frame = 0;
    for (; frame < 900 && !m_pad.WalkTo(at(leader), at(ride), 1.5f); ++frame) {
        Frame();
    }
    ASSERT_LT(frame, 900) << "the leader reaches the ride";
    const std::int32_t waitingTeam = ride->GetTeam();
    for (frame = 0; frame < 60 && !ride->IsRidden(); ++frame) {
        m_pad.Press(platform::input::kXInputDpadDown, frame);
        Frame();
    }
    ASSERT_TRUE(ride->IsRidden()) << "the d-pad's down mounts the ride in reach\n" << Log();
    EXPECT_EQ(ride->GetRider(), leader);
    EXPECT_EQ(leader->m_pRide, ride);
    EXPECT_EQ(ride->GetTeam(), leader->GetTeam());
    EXPECT_EQ(leader->GetBrain(), nullptr);
    EXPECT_TRUE(ride->IsPadBrain()) << "the leader's pad drives the ride";
    Frame();
    ASSERT_NE(GetCastCamera(), nullptr);
    EXPECT_EQ(GetCastCamera()->GetFollowedCast(), ride) << "the play cameras follow the ride";
    EXPECT_LT(BackCameraLag(), 0.25f) << "the back camera was put behind the ride at once, not eased there";
    Matrix44 riderWorld;
    leader->GetWorldMatrix(&riderWorld, nullptr);
    const Matrix44 seatNow = ride->GetSeatMatrix();
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(riderWorld.m[3][c], seatNow.m[3][c], 1e-4f) << "the rider's matrix is the seat's";
        EXPECT_NEAR(riderWorld.m[2][c], seatNow.m[2][c], 1e-4f);
    }
    Shot("zako_yard_mounted");

    // The stick drives the ride, its rider on it.
    const Vector4 start = at(ride);
    const Vector4 away{start.x, 0.0f, start.z - 8.0f, 1.0f};
    for (frame = 0; frame < 90; ++frame) {
        m_pad.WalkTo(at(ride), away, 0.5f);
        Frame();
    }
    const Vector4 moved = at(ride);
    const float dx = moved.x - start.x;
    const float dz = moved.z - start.z;
    EXPECT_GT(dx * dx + dz * dz, 1.0f) << "the ride moves under the stick";
    EXPECT_EQ(ride->GetRider(), leader);
    const Vector4 rider = at(leader);
    EXPECT_LT(std::fabs(rider.x - moved.x) + std::fabs(rider.z - moved.z), 1.0f)
        << "the rider goes with it: rider " << rider.x << "," << rider.y << "," << rider.z << " ride " << moved.x << ","
        << moved.y << "," << moved.z << " start " << start.x << "," << start.z << " ride action " << ride->GetActKind()
        << "," << ride->GetActNo();

    // A dashes it, its rider in a dash pose; B takes off, the rider in a jump pose.
    const auto riderPose = [leader](std::int32_t low, std::int32_t high) {
        return leader->GetActKind() == kActStand && leader->GetActNo() >= low && leader->GetActNo() <= high;
    };
    bool dashed = false;
    bool dashPose = false;
    for (frame = 0; frame < 40 && !dashPose; ++frame) {
        m_pad.Press(dashed ? 0 : platform::input::kXInputA, frame);
        Frame();
        dashed = dashed || ride->IsDashing();
        dashPose = dashPose || riderPose(7, 10);
    }
    EXPECT_TRUE(dashed) << "A dashes the mounted ride";
    EXPECT_TRUE(dashPose) << "the rider takes a dash pose, now " << leader->GetActKind() << "," << leader->GetActNo();
    for (frame = 0; frame < 180 && ride->IsDashing(); ++frame) {
        m_pad.Press(0, frame);
        Frame();
    }
    EXPECT_FALSE(ride->IsDashing()) << "the dash ends";
    bool jumped = false;
    bool jumpPose = false;
    for (frame = 0; frame < 40 && !jumpPose; ++frame) {
        m_pad.Press(jumped ? 0 : platform::input::kXInputB, frame);
        Frame();
        jumped = jumped || ride->GetActKind() == kActJump;
        jumpPose = jumpPose || riderPose(11, 15);
    }
    EXPECT_TRUE(jumped) << "B makes the mounted ride jump";
    EXPECT_TRUE(jumpPose) << "the rider takes a jump pose, now " << leader->GetActKind() << "," << leader->GetActNo();
    for (frame = 0; frame < 240 && ride->GetActKind() == kActJump; ++frame) {
        m_pad.Press(0, frame);
        Frame();
    }

    bool attacked = false;
    for (frame = 0; frame < 60 && !attacked; ++frame) {
        m_pad.Attack(frame);
        Frame();
        attacked = ride->GetActKind() == kActAttack;
    }
    EXPECT_TRUE(attacked) << "X makes the mounted ride attack";
    for (frame = 0; frame < 300 && ride->GetActKind() == kActAttack; ++frame) {
        m_pad.Press(0, frame);
        Frame();
    }
    ASSERT_NE(ride->GetActKind(), kActAttack) << "the attack ends";

    // The weapon plays on the upper body's layer while the body motion runs on under it; the weapon's
    // record makes its hits on the layer's frames, and the layer ends with its motion.
    const std::int32_t bodyMotion = ride->GetMotionIndex();
    ASSERT_TRUE(ride->CommandAttack(kRideWeaponAttack));
    EXPECT_TRUE(ride->IsSubLayerRunning());
    EXPECT_FALSE(ride->CommandAttack(kRideWeaponAttack)) << "the cool-down holds";
    EXPECT_EQ(ride->GetSubAttack(), GetAttackRecord(ride->GetActData(), 2 + ride->GetRideKind()));
    EXPECT_EQ(ride->GetMotionIndex(), bodyMotion) << "the body motion runs on";
    bool layerFramesAdvance = false;
    bool weaponSmoke = false;
    bool weaponSound = false;
    bool hits = false;
    bool riderHits = false;
    float lastLayerFrame = ride->GetSubAttackFrame();
    for (frame = 0; frame < 240 && ride->IsSubLayerRunning(); ++frame) {
        m_pad.Press(0, frame);
        Frame();
        layerFramesAdvance = layerFramesAdvance || ride->GetSubAttackFrame() > lastLayerFrame;
        lastLayerFrame = ride->GetSubAttackFrame();
        hits = hits || ride->GetLiveHitCount() > 0;
        // The weapon motion's own smoke and shot run on the layer's frames, in the layer's slots.
        weaponSmoke = weaponSmoke || ride->GetWeaponEffectCount() > 0;
        weaponSound = weaponSound || ride->GetWeaponSoundCount() > 0;
        // The rider owns the weapon's hits, which sit round the ride's centre.
        if (CAtkHitCtrl* pool = CAtkHitCtrl::GetActive(); pool != nullptr && ride->GetLiveHitCount() > 0) {
            Vector4 centre;
            ride->GetCenterPos(&centre);
            for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
                CAtkHitObj* hit = pool->GetObj(i);
                if (hit->GetLife() <= 0.0f || hit->GetParam().m_pOwner != leader) {
                    continue;
                }
                riderHits = true;
                Vector4 p;
                hit->GetPos(&p);
                const float hx = p.x - centre.x;
                const float hz = p.z - centre.z;
                EXPECT_LT(hx * hx + hz * hz, 25.0f) << "a weapon hit far from the ride";
            }
        }
        if (ride->IsSubLayerRunning()) {
            EXPECT_NE(ride->GetActKind(), kActAttack) << "the weapon is no body action";
        }
    }
    EXPECT_TRUE(layerFramesAdvance);
    EXPECT_TRUE(hits) << "the weapon's record makes its hits";
    EXPECT_TRUE(riderHits) << "the rider owns them";
    EXPECT_FALSE(ride->IsSubLayerRunning()) << "the layer ends with its motion";
    EXPECT_TRUE(weaponSmoke) << "the weapon motion's attached effect plays";
    EXPECT_TRUE(weaponSound) << "the weapon motion's sound plays";
    EXPECT_EQ(ride->GetWeaponEffectCount(), 0) << "and both end with the layer";
    EXPECT_EQ(ride->GetWeaponSoundCount(), 0);

    // Off again: the rider takes back its pad and team, and the play cameras follow it once more.
    ride->Dismount();
    for (frame = 0; frame < 3; ++frame) {
        m_pad.Press(0, frame);
        Frame();
    }
    EXPECT_FALSE(ride->IsRidden());
    EXPECT_EQ(leader->m_pRide, nullptr);
    EXPECT_NE(leader->GetBrain(), nullptr) << "the rider's pad brain is its own again";
    EXPECT_EQ(ride->GetTeam(), waitingTeam);
    EXPECT_EQ(GetCastCamera()->GetFollowedCast(), leader) << "the cameras went back to the rider";
    RecordProperty("frames", frame);
    Stop();
}

constexpr std::int32_t kYardMission = 112;

// Mission 112 as the select starts it once it is chosen: the mission from the sample's catalogue, the
// stage its record names, the party it gives; then the hub's exit rule.
class YardMissionSelect : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        GameWork& work = GetGameWork();
        work.school = 2;
        work.currentChara = 10;
        CMissionCtrl::SetMission(kYardMission);
        GetPlayWork().stageId = CMissionCtrl::GetInfoStageID(0);
        CMissionCtrl::SetMissionChara();
        CGameCom::SetupPlayParty();
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        SetNextScene(DecideMenuExitScene(MENU_EXIT_MISSION, -1));
        return Vyxlib::kTaskEnd;
    }
};

class YardMissionProgram : public PadStageProgram {
protected:
    YardMissionProgram() : PadStageProgram([]() -> Vyxlib::CTask* { return new YardMissionSelect; }) {}
};

TEST_F(YardMissionProgram, itsRingDancesBesideTheBossAndThePadMountsTheWaitingRideAndFires) {
    ASSERT_TRUE(StartOnStage()) << Log();
    EXPECT_EQ(GetPlayWork().stageId, sampledata::kYardStage) << "the stage comes from the mission's record";
    // Everything comes in one a frame as play begins, the boss last (its tentacles come with its phases
    // as it is fought).
    const auto allIn = [] {
        return EnemiesOf(82).size() == static_cast<std::size_t>(sampledata::kZakoYardGroupEnemies) &&
               EnemiesOf(85).size() == static_cast<std::size_t>(sampledata::kYardRingDancers) &&
               EnemiesOf(78).size() == 1u && EnemiesOf(89).size() == 2u &&
               EnemiesOf(sampledata::kSampleBoss).size() == 1u;
    };
    int frame = 0;
    for (; frame < 150 && !allIn(); ++frame) {
        m_pad.Press(0, frame);
        Frame();
    }
    ASSERT_TRUE(allIn()) << "group " << EnemiesOf(82).size() << ", dancers " << EnemiesOf(85).size() << ", carrier "
                         << EnemiesOf(78).size() << ", rides " << EnemiesOf(89).size() << ", boss "
                         << EnemiesOf(sampledata::kSampleBoss).size() << "\n"
                         << Log();

    // The ring: three dancers on the one spot round the group record's point, the first its leader, whose
    // frame the spot keeps while they dance in step for eight seconds.
    std::vector<const CActFestivalZako*> ring;
    for (CActCharacter* chara : EnemiesOf(85)) {
        ring.push_back(dynamic_cast<const CActFestivalZako*>(chara));
        ASSERT_NE(ring.back(), nullptr);
    }
    const std::int32_t spot = ring.front()->GetSpotIndex();
    ASSERT_GE(spot, 0);
    std::vector<std::int32_t> places;
    for (const CActFestivalZako* dancer : ring) {
        EXPECT_TRUE(dancer->IsDancing());
        EXPECT_EQ(dancer->GetSpotIndex(), spot);
        places.push_back(dancer->GetRingSlot());
        Vector4 at;
        dancer->GetPos(&at);
        EXPECT_LT(std::hypot(at.x - sampledata::kYardRingX, at.z - sampledata::kYardRingZ),
                  static_cast<float>(sampledata::kYardRingRadius) + 1.0f)
            << "on the ring";
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::int32_t>{0, 1, 2}));
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ZakoDanceSpot seen;
    ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
    EXPECT_EQ(seen.active, 1);
    EXPECT_FLOAT_EQ(seen.ringRadius, static_cast<float>(sampledata::kYardRingRadius));
    std::vector<Vector4> startedAt;
    for (const CActFestivalZako* dancer : ring) {
        startedAt.emplace_back();
        dancer->GetPos(&startedAt.back());
    }
    const float leaderFrame = seen.leaderFrame;
    bool frameMoved = false;
    for (int f = 0; f < 120; ++f) {
        m_pad.Press(0, f);
        Frame();
        ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
        frameMoved = frameMoved || seen.leaderFrame != leaderFrame;
    }
    EXPECT_TRUE(frameMoved) << "the leader writes its frame into the spot";
    // Each steps round the ring, on it, turned a quarter turn past its centre (the dancer's own jitter of
    // the radius moves that by a few degrees at most).
    const Vector4 ringCentre{sampledata::kYardRingX, 0.0f, sampledata::kYardRingZ, 1.0f};
    const float radius = static_cast<float>(sampledata::kYardRingRadius);
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const CActFestivalZako* dancer = ring[k];
        Vector4 at;
        dancer->GetPos(&at);
        EXPECT_GT(std::hypot(at.x - startedAt[k].x, at.z - startedAt[k].z), 1.0f) << "it dances round";
        EXPECT_NEAR(std::hypot(at.x - ringCentre.x, at.z - ringCentre.z), radius, 0.6f) << "on the ring";
        const float want = CActFestivalZako::RingYaw(at, ringCentre, radius);
        const float off = std::remainder(dancer->m_vRot.y - want, 6.2831853f);
        EXPECT_LT(std::fabs(off), 0.07f) << "ring place " << dancer->GetRingSlot() << " faces " << dancer->m_vRot.y;
    }
    Shot("yard_mission_ring");

    // The pad walks the leader to the waiting ride a few steps behind the start and mounts it with the d-pad's down.
    CActRide* ride = WaitingRide();
    ASSERT_NE(ride, nullptr);
    CActCharacter* leader = Leader();
    ASSERT_NE(leader, nullptr);
    for (frame = 0; frame < 400 && !ride->IsRidden(); ++frame) {
        Vector4 from;
        leader->GetPos(&from);
        Vector4 to;
        ride->GetPos(&to);
        if (m_pad.WalkTo(from, to, 2.0f)) {
            m_pad.Press(platform::input::kXInputDpadDown, frame);
        }
        Frame();
    }
    Vector4 leaderAt;
    leader->GetPos(&leaderAt);
    Vector4 rideAt;
    ride->GetPos(&rideAt);
    ASSERT_TRUE(ride->IsRidden()) << "the pad mounts the ride: the leader at " << leaderAt.x << ", " << leaderAt.z
                                  << ", the ride at " << rideAt.x << ", " << rideAt.z << "\n"
                                  << Log();
    EXPECT_EQ(ride->GetRider(), leader);
    EXPECT_TRUE(ride->IsPadBrain());
    Frame();
    EXPECT_EQ(GetCastCamera()->GetFollowedCast(), ride);
    Shot("yard_mission_mounted");

    // X fires: the mounted ride attacks, and its hits are its rider's.
    bool attacked = false;
    bool riderHits = false;
    for (frame = 0; frame < 300 && !(attacked && riderHits); ++frame) {
        m_pad.Attack(frame);
        Frame();
        attacked = attacked || ride->GetActKind() == kActAttack;
        if (CAtkHitCtrl* pool = CAtkHitCtrl::GetActive(); pool != nullptr) {
            for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
                const CAtkHitObj* hit = pool->GetObj(i);
                riderHits = riderHits || (hit->GetLife() > 0.0f && hit->GetParam().m_pOwner == leader);
            }
        }
    }
    EXPECT_TRUE(attacked) << "X makes the mounted ride attack";
    EXPECT_TRUE(riderHits) << "the ride's hits are the rider's";
    EXPECT_EQ(ride->GetRider(), leader) << "still mounted";
    RecordProperty("frames", frame);
    Stop();
}

} // namespace
