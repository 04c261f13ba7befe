// A fight at the pad through the running program (the real frame loop, sample data, the smallest screen,
// 15 frames a second): the leader walks to the nearest placed enemy and strikes it with X. Its three-hit
// combo makes the enemy flinch, the third blow launches it, it bounces, lands and rises; the leader's
// combo count and heat climb and the hit stop slows the followed leader; a lethal blow defeats the enemy
// and it leaves play. Then the leader holds its guard against the other enemy's blows until the guard
// breaks into a stun, which fells it once it has stood its 70 frames.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "tests/Game/Obj/Chara/ActionTrail.h"
#include "tests/app/PadStageProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using charatest::Action;
using charatest::Describe;
using charatest::Passes;
using CombatProgram = PadStageProgram;

float Distance(const CActCharacter& a, const CActCharacter& b) {
    Vector4 p;
    Vector4 q;
    a.GetPos(&p);
    b.GetPos(&q);
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z));
}

// The placed enemy nearest to `chara` (null without one or without `chara`).
CActCharacter* NearestEnemyOf(const CActCharacter* chara) {
    if (chara == nullptr) {
        return nullptr;
    }
    Vector4 at;
    chara->GetPos(&at);
    return valkor::test::NearestEnemy(at);
}

// What one character passed through, read between frames while both workers wait.
struct Trail {
    void Take(const CActCharacter& chara) {
        const Action now{chara.GetActKind(), chara.GetActNo()};
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
        comboBest = std::max(comboBest, chara.GetComboCount());
        stunned = stunned || chara.IsState(5);
    }
    std::vector<Action> seen;
    std::int32_t comboBest = 0;
    bool stunned = false;
};

// The play camera's state from the leader's camera work, read between frames.
struct CameraWorkSeen {
    void Take() {
        const CCameraCtrl* control = CCameraCtrl::GetActive();
        if (control == nullptr || control->m_pRequestCamera != &control->m_BackCamera) {
            return;
        }
        const CBackCamera& camera = control->m_BackCamera;
        const bool held = (camera.m_uBlendFlags & kCameraImpactHeld) != 0;
        pulled = pulled || camera.m_fParamTo > 0.0f;
        braked = braked || held;
        released = released || (braked && !held);
        raised = raised || camera.m_vViewTo[0].y > 0.0f;
        looked = looked || camera.IsLookAt();
    }
    bool pulled = false;
    bool braked = false;
    bool released = false;
    bool raised = false;
    bool looked = false;
};

// The pad's fighter: walks up to within reach, then presses X every other frame without touching the
// stick (a move would cancel the attack) while the target stays near.
class PadFighter {
public:
    explicit PadFighter(valkor::test::RoadPad& pad) : m_pad(pad) {}
    void Step(const CActCharacter& leader, const CActCharacter& target, int frame) {
        const float d = Distance(leader, target);
        m_close = d <= (m_close ? 2.5f : valkor::test::RoadPad::kReach);
        Vector4 at;
        Vector4 to;
        leader.GetPos(&at);
        target.GetPos(&to);
        if (m_close || m_pad.WalkTo(at, to, valkor::test::RoadPad::kReach)) {
            m_pad.Attack(frame);
        }
    }

private:
    valkor::test::RoadPad& m_pad;
    bool m_close = false;
};

TEST_F(CombatProgram, thePadsComboLaunchesAnEnemyALethalBlowDefeatsItAndAHeldGuardBreaksIntoAStun) {
    ASSERT_TRUE(StartOnStage()) << Log();
    CActCharacter* leader = Leader();
    CActCharacter* target = NearestEnemyOf(leader);
    ASSERT_TRUE(leader != nullptr && target != nullptr);
    Vector4 at;
    const float life = target->GetVitality();
    const std::int32_t heatBefore = leader->GetHeat();
    // Read-backs of the reactions.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto grab = [&] { return readback::ReadBackBuffer(&width, &height); };
    std::vector<std::uint8_t> flinchFrame;
    std::vector<std::uint8_t> launchFrame;

    // The combo until the launched enemy is back on its feet.
    Trail own;
    Trail hit;
    PadFighter fighter(m_pad);
    float slowest = 1.0f;
    float peak = 0.0f;
    int landings = 0;
    bool aloft = false;
    bool launched = false;
    bool flinchShot = false;
    CameraWorkSeen work;
    int frame = 0;
    for (; frame < 900; ++frame) {
        own.Take(*leader);
        hit.Take(*target);
        if (const CHitStopCtrl* stop = CHitStopCtrl::GetRegistered(); stop != nullptr && stop->IsActive()) {
            slowest = std::min(slowest, stop->GetTimeScale());
        }
        work.Take();
        if (!flinchShot && target->IsAction(kActDamage, 0)) {
            flinchShot = true;
            Shot("combat_flinch");
            flinchFrame = grab();
        }
        launched = launched || target->IsAction(kActDamage, 20);
        if (launched && target->GetActKind() == kActDamage) {
            if (target->m_vPos.y > peak + 0.01f && target->m_vPos.y > 0.5f && peak <= 0.5f) {
                Shot("combat_launch");
                launchFrame = grab();
            }
            peak = std::max(peak, target->m_vPos.y);
            // Each time the body comes down to the floor after being up counts as a landing.
            if (target->m_vPos.y > 0.1f) {
                aloft = true;
            } else if (aloft) {
                aloft = false;
                ++landings;
            }
        }
        if (launched && target->GetActKind() != kActDamage && target->IsMoveState(kGroundStand)) {
            break;
        }
        fighter.Step(*leader, *target, frame);
        Frame();
    }
    ASSERT_LT(frame, 900) << "the launched enemy rose again\nleader " << Describe(own.seen) << "\nenemy "
                          << Describe(hit.seen);
    EXPECT_GE(own.comboBest, 3) << Describe(own.seen);
    EXPECT_GT(leader->GetHeat(), heatBefore) << "the blows' heat events fill the leader's heat";
    EXPECT_FLOAT_EQ(slowest, 0.1f) << "the followed leader's blows stop time at 0.1";
    // The second and third blows' camera work: the pull back, the braked follow, the raised eye and the
    // look at the launcher, each let go again.
    EXPECT_TRUE(work.pulled) << "the second blow draws the eye back";
    EXPECT_TRUE(work.braked) << "the launcher brakes the follow";
    EXPECT_TRUE(work.raised) << "the launcher raises the eye";
    EXPECT_TRUE(work.looked) << "the back camera looks at the launcher";
    EXPECT_TRUE(work.released) << "the brake is let go after the blow";
    // Flinched by the first blows, launched by the third, down with a bounce, up again.
    EXPECT_TRUE(Passes(hit.seen, {{kActDamage, 0}, {kActDamage, 20}, {kActDamage, 22}}))
        << Describe(hit.seen);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GE(landings, 2) << "it bounced once before it settled";
    EXPECT_LT(target->GetVitality(), life - 30.0f) << "three blows landed";
    EXPECT_GT(target->GetVitality(), 0.0f);
    Shot("combat_risen");
    const std::vector<std::uint8_t> risenFrame = grab();
    ASSERT_FALSE(flinchFrame.empty());
    ASSERT_FALSE(launchFrame.empty());
    const std::size_t flinchLaunch = readback::MovedMiddlePixels(flinchFrame, launchFrame, width, height);
    const std::size_t launchRisen = readback::MovedMiddlePixels(launchFrame, risenFrame, width, height);
    const std::size_t middle = std::size_t{width / 3} * (height * 3 / 4);
    std::printf("moved pixels of the middle's %zu: flinch/launch %zu, launch/risen %zu\n", middle, flinchLaunch,
                launchRisen);
    // A body thrown up or back on its feet changes more than a fiftieth of the middle.
    const std::size_t floor = middle / 50;
    EXPECT_GT(flinchLaunch, floor) << "the launched body reads back away from its flinch";
    EXPECT_GT(launchRisen, floor) << "the risen body reads back away from its launch";

    // On until a lethal blow: the defeat action, then the enemy leaves play.
    for (frame = 0; frame < 900 && target->GetVitality() > 0.0f; ++frame) {
        hit.Take(*target);
        fighter.Step(*leader, *target, frame);
        Frame();
    }
    ASSERT_LE(target->GetVitality(), 0.0f) << Describe(hit.seen);
    for (frame = 0; frame < 300 && InPlay(target); ++frame) {
        hit.Take(*target);
        Frame();
    }
    EXPECT_TRUE(Passes(hit.seen, {{kActDamage, 20}, {kActDead, 0}}) || Passes(hit.seen, {{kActDamage, 20}, {kActDead, 1}}))
        << Describe(hit.seen);
    EXPECT_FALSE(InPlay(target)) << "the defeated enemy is released";

    // The other enemy: the leader faces it with its guard held until the blows break it.
    leader->GetPos(&at);
    CActCharacter* striker = valkor::test::NearestEnemy(at);
    ASSERT_NE(striker, nullptr);
    Trail guard;
    int brokenAt = -1;
    for (frame = 0; frame < 2400 && (brokenAt < 0 || frame < brokenAt + 60); ++frame) {
        guard.Take(*leader);
        if (brokenAt < 0 && leader->IsAction(kActGuard, 3)) {
            brokenAt = frame;
            Shot("combat_guard_break");
        }
        if (brokenAt >= 0) {
            m_pad.WalkTo(at, at, 1.0f); // hands off: the stun holds the leader
        } else if (Distance(*leader, *striker) > 2.0f) {
            leader->GetPos(&at);
            Vector4 to;
            striker->GetPos(&to);
            m_pad.WalkTo(at, to, 1.5f);
        } else {
            m_pad.Press(platform::input::kXInputRightShoulder, 0);
        }
        Frame();
    }
    ASSERT_GE(brokenAt, 0) << "the guard broke\n" << Describe(guard.seen);
    EXPECT_TRUE(guard.stunned) << "a broken guard stuns";
    EXPECT_TRUE(Passes(guard.seen, {{kActGuard, 1}, {kActGuard, 3}, {kActDamage, 60}})) << Describe(guard.seen);
    Stop();
}

// The air attack's blow and shot carry a burn: jumping at an enemy and striking in the air sets it on
// fire, and the fire takes a hundredth of its maximum vitality at its first tick.
TEST_F(CombatProgram, thePadsAirAttackSetsTheEnemyItStrikesOnFire) {
    ASSERT_TRUE(StartOnStage()) << Log();
    CActCharacter* leader = Leader();
    CActCharacter* target = NearestEnemyOf(leader);
    ASSERT_TRUE(leader != nullptr && target != nullptr);
    Vector4 at;
    Trail own;
    // 0: tap B; 1: wait until aloft; 2..9: X on every other frame; 10: wait for the landing.
    int phase = 0;
    int waited = 0;
    int frame = 0;
    for (; frame < 300 && !target->IsState(0); ++frame) {
        own.Take(*leader);
        leader->GetPos(&at);
        Vector4 to;
        target->GetPos(&to);
        platform::input::XInputState state{};
        const bool grounded = leader->IsMoveState(kGroundStand);
        if (phase == 0 && Distance(*leader, *target) > 1.0f) {
            m_pad.WalkTo(at, to, 1.0f);
            Frame();
            continue;
        }
        if (phase == 0) {
            state.buttons = platform::input::kXInputB;
            phase = 1;
            waited = 0;
        } else if (phase == 1) {
            phase = !grounded ? 2 : (++waited > 20 ? 0 : 1);
        } else if (phase < 10) {
            if (phase % 2 == 0) {
                state.buttons = platform::input::kXInputX;
            }
            ++phase;
        } else if (grounded && leader->GetActKind() != kActAttack) {
            phase = 0;
        }
        m_pad.Steer(state);
        Frame();
    }
    ASSERT_TRUE(target->IsState(0)) << "the air attack set the enemy on fire (vitality " << target->GetVitality()
                                    << " of " << target->GetMaxVitality() << ")\nleader " << Describe(own.seen);
    const auto jumped = std::find(own.seen.begin(), own.seen.end(), Action{kActJump, 0});
    EXPECT_TRUE(std::any_of(jumped, own.seen.end(), [](const Action& a) { return a.first == kActAttack; }))
        << "an attack after the jump: " << Describe(own.seen);
    EXPECT_GT(target->GetStatusTime(0), 0.0f);
    Shot("combat_burning");
    // Hands off until the first tick: the burn's loss is the only one the enemy takes meanwhile.
    const float before = target->GetVitality();
    bool ticked = false;
    for (frame = 0; frame < 200 && !ticked; ++frame) {
        m_pad.Steer(platform::input::XInputState{});
        Frame();
        ticked = target->GetVitality() < before - 0.5f * 0.01f * target->GetMaxVitality();
    }
    EXPECT_TRUE(ticked) << "the fire burns";
    EXPECT_NEAR(target->GetVitality(), before - 0.01f * target->GetMaxVitality(), 1e-3f);
    Stop();
}

} // namespace
