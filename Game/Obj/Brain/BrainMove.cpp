// The waiting, strolling and moving states, and the walk round obstacles on the route graph.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"

#include <algorithm>
#include <cmath>

using namespace actvec;

namespace {

// Route nodes the follower may pass in one think before it gives up (drop nodes under route kind 2
// would otherwise find themselves again for ever).
constexpr std::int32_t kRouteChoiceMax = 8;

// The way test runs at chest height, and looks for ground at most this far below the way.
constexpr float kPathProbeHeight = 0.5f;
constexpr float kPathProbeDrop = 1.5f;
// Limits the floor test to the first 8 metres, so a clear result says nothing about the ground
// further along.
constexpr std::int32_t kPathProbeCount = 8;

float HorizontalLength(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

} // namespace

// Falls back to waiting and draws a wait of 0 to 99. The state fields are set before the null
// test, so the state ends even without a character.
void CBrainAI::EndState() {
    m_State = AI_STATE_WAIT;
    m_WaitTime = static_cast<float>(Draw() % 100u);
    m_MoveMode = 0;
    if (m_pSelf == nullptr) {
        return;
    }
    if (m_pSelf->IsMoveState(0) && m_pSelf->IsAction(2, -1)) {
        m_pSelf->SetAction(0, 0);
    }
    if (m_pSelf->IsAction(1, -1)) {
        m_pSelf->SetAction(0, 0);
    }
}

bool CBrainAI::UpdateWait() {
    CActCharacter& self = *m_pSelf;
    if (m_DistClass <= 3 && m_StateTime > m_WaitTime) {
        // Turns off the camera line test in UpdateStroll for the stroll that may start below.
        m_bWaited = 1;
        const sAILevel* level = LevelRecord();
        bool strolled = false;
        if (m_CharaId >= 70 && level != nullptr) {
            const std::int32_t side =
                ChooseStrollSide(m_pCtrl != nullptr ? m_pCtrl->GetStrollSide(m_CharaId) : 2);
            // A level record with both limits at 0 or below means no stroll.
            const bool range = level->m_WaitMin > 0 || level->m_WaitMax > 0;
            if (self.HasActionMotion(1, side) && range && self.GetObjType() != 11) {
                StartStroll(side);
                strolled = true;
            }
        }
        if (!strolled) {
            // Starts the wait over; otherwise the time test above would pass again at the next
            // update.
            m_StateTime = 0.0f;
        }
    }
    self.CommandMove(m_MoveVec);
    return false;
}

void CBrainAI::StartStroll(std::int32_t direction) {
    m_State = AI_STATE_STROLL;
    // In a stroll this field holds the side, which UpdateStroll reads back. In the moving states
    // it says whether to approach, back away or sidestep.
    m_MoveMode = static_cast<std::uint32_t>(direction);
    m_WaitTime = static_cast<float>(Draw() % 100u + 90u);
    const sAILevel* level = LevelRecord();
    if (m_CharaId < 70) {
        // Gives 0 to 2.99 decide intervals: an interval of 20 and a draw of 150 make 30.
        m_RuleTime = GetDecideInterval() * static_cast<float>(Draw() % 300u) / 100.0f;
    } else if (level != nullptr) {
        const float lo = static_cast<float>(level->m_WaitMin);
        const float hi = static_cast<float>(level->m_WaitMax);
        // This draw is the character's own stream's, as the C library's was.
        const float v = lo + static_cast<float>(m_pSelf->Rand() % 1000u) * 0.001f * (hi - lo);
        // A longer rule time already running is kept. The wait then takes the same value in place
        // of the 90 to 189 drawn above, so both run equally long.
        m_RuleTime = std::max(v, m_RuleTime);
        m_WaitTime = m_RuleTime;
    }
    m_pSelf->CommandMove(m_StrollDir);
}

bool CBrainAI::UpdateStroll() {
    if (m_StateTime > m_WaitTime || m_pTarget == nullptr) {
        EndState();
        return false;
    }
    // A stroll the wait did not turn away from the camera stops once it would cross the camera's line.
    if (m_bWaited == 0 && IsOnCameraLine(StrollSidePoint(static_cast<std::int32_t>(m_MoveMode)))) {
        EndState();
        return false;
    }
    m_pSelf->CommandMove(m_MoveVec);
    m_pSelf->CommandMoveStart();
    return false;
}

// Draws a goal distance at random between the two edges of a band, so that characters in one band
// do not all stop at the same distance. A band outside 3 to 9 gives 1.
void CBrainAI::DrawGoalDist(std::uint32_t band) {
    float a = 1.0f;
    float c = 1.0f;
    switch (band) {
    case 3: a = m_Dist[0]; c = m_Dist[0] * (2.0f / 3.0f); break;
    case 4: a = m_Dist[1]; c = m_Dist[0]; break;
    case 5: a = m_Dist[2]; c = m_Dist[1]; break;
    case 6: a = m_Dist[3]; c = m_Dist[2]; break;
    case 7: a = m_DistFar; c = m_Dist[3]; break;
    case 8: a = m_Dist[5]; c = m_Dist[4]; break;
    case 9: a = m_Dist[7]; c = m_Dist[6]; break;
    default: break;
    }
    const float u = static_cast<float>(Draw() & 0xFFFFu) / 65536.0f;
    // u runs from 0 to just below 1. In band 3 with m_Dist[0] at 6 the edges are 6 and 4, and a u
    // of 0.5 gives 5.
    m_GoalDist = a + u * (c - a);
}

// Moves a character outward when the ring it wants round the target has no room. It does not move
// one inward, and kinds below 70 keep their band.
std::uint32_t CBrainAI::RingBand(std::uint32_t state) const {
    std::uint32_t band = state;
    if (m_CharaId < 70 || m_pCtrl == nullptr) {
        return band;
    }
    bool close = true;
    bool middle = true;
    bool outer = true;
    m_pCtrl->GetRingRoom(m_pTargetCast, &close, &middle, &outer);
    // The three tests run in sequence on purpose of the cascade: band 2 with the close and middle
    // rings full becomes 4 and then 5, and 6 if the outer ring is full too.
    if ((band == 2 || band == 3) && !close) {
        band = 4;
    }
    if (band == 4 && !middle) {
        band = 5;
    }
    if (band == 5 && !outer) {
        band = 6;
    }
    return band;
}

// The state number doubles as the distance band, which is why 2 to 9 are the values let through.
void CBrainAI::StartMove(std::uint32_t state) {
    if (state < 2 || state > 9 || m_pTarget == nullptr || m_pSelf == nullptr) {
        return;
    }
    DrawGoalDist(RingBand(state));
    // Mode 2 backs away from a target already inside the goal distance, and mode 0 approaches.
    m_MoveMode = m_TargetDist <= m_GoalDist ? 2 : 0;
    // 225 is squared, so from 15 units on the character sidesteps toward a point beside the
    // target, provided its yaw is off by at least 0.1 degrees.
    if (LengthSq3(m_ToGoal) >= 225.0f) {
        Vector4 rot;
        m_pSelf->GetRot(&rot);
        const float targetYaw = std::atan2(m_ToGoal.x, m_ToGoal.z);
        const float diff = (targetYaw - rot.y) * 57.29578f;
        if (diff >= 0.1f) {
            m_MoveMode = 16;
        } else if (diff <= -0.1f) {
            m_MoveMode = 15;
        }
    }
    // Starting the same state again keeps the old start positions, so the stuck test in UpdateMove
    // still measures from the first start.
    if (state != m_State) {
        m_StartPos = m_StartPos2 = SelfPos();
    }
    m_State = state;
    m_StateTime = 0.0f;
    m_BlockTime = 0.0f;
    if (m_pSelf->IsMoveState(0) && m_pSelf->IsAction(2, -1)) {
        m_pSelf->SetAction(0, 0);
    }
    if (m_pSelf->IsAction(1, -1)) {
        m_pSelf->SetAction(0, 0);
    }
}

// Returns true when the goal distance is reached or the move is given up. Otherwise it walks
// straight at the target, or along the route graph once the straight way has been blocked for a
// while.
bool CBrainAI::UpdateMove() {
    CActCharacter& self = *m_pSelf;
    if (m_ClassTime >= 400.0f && m_pTargetChara != nullptr) {
        SelectTarget();
        if (m_pTargetChara == nullptr) {
            m_ClassTime = 0.0f;
        }
    }
    if (self.IsAction(4, -1)) {
        m_StateTime = 0.0f;
        m_bRuleOpenEnd = 0;
        return false;
    }
    if (m_CharaId >= 70) {
        // The result is written back to m_State, so a character pushed outward keeps its new band
        // for the rest of this move.
        const std::uint32_t band = RingBand(m_State);
        if (band != m_State) {
            DrawGoalDist(band);
            m_State = band;
        }
    }
    auto done = [&] {
        m_MoveMode = 0;
        m_RuleTime = 0.0f;
        m_bRuleOpenEnd = 0;
        m_BlockTime = 0.0f;
        m_bRoute = 0;
        return true;
    };
    // Both distance tests use m_TargetDist as the last update left it; it is measured again
    // further down.
    if ((m_MoveMode == 0 || m_MoveMode == 15 || m_MoveMode == 16) && m_GoalDist > m_TargetDist) {
        return done();
    }
    if (m_MoveMode == 2 && m_TargetDist > m_GoalDist) {
        return done();
    }
    const Vector4 pos = SelfPos();
    const float step = self.GetFrameStep();
    if (m_bRoute != 0) {
        // The way straight to the goal is clear again (or, backing away, the way ahead): walk straight.
        // The floor probes see the holes the field's own line test passes over.
        Vector4 forward;
        self.GetRot(&forward);
        const Vector4 ahead{std::sin(forward.y), 0.0f, std::cos(forward.y), 0.0f};
        if (IsPathClear(pos, m_TargetPos) || (m_MoveMode == 2 && IsPathClear(pos, AddScaled(pos, ahead, 10.0f)))) {
            // Step 4 makes FollowRoute report the end, which clears m_bRoute below.
            m_RouteStep = 4;
        } else if (m_pRouteGraph != nullptr) {
            // The target may have moved, so the goal node is looked up again at each update on the
            // route.
            m_RouteGoal = m_pRouteGraph->FindNode(0, m_TargetPos);
        }
        Vector4 d;
        const bool over = FollowRoute(&d);
        m_ToGoal = Sub3(m_TargetPos, pos);
        m_MoveVec = Unit3(m_ToGoal);
        m_TargetDist = HorizontalLength(m_ToGoal);
        // A zero direction is passed on as it is, because it has no unit vector.
        self.CommandMove(LengthSq3(d) > 0.0f ? Unit3(d) : d);
        if (over) {
            m_BlockTime = 0.0f;
            m_bRoute = 0;
        }
    } else {
        Vector4 d = m_MoveVec;
        if (m_pTarget != nullptr) {
            Vector4 aim = m_TargetPos;
            if (m_MoveMode == 15 || m_MoveMode == 16) {
                const BrainCastView* view = TargetView();
                const float yaw = view != nullptr ? view->rot.y : 0.0f;
                // Modes 15 and 16 aim 1.5 units to either side of the target, across its own
                // facing. At yaw 0 mode 15 adds 1.5 to x.
                const float side = m_MoveMode == 15 ? 1.5f : -1.5f;
                aim.x += std::cos(yaw) * side;
                aim.z -= std::sin(yaw) * side;
            }
            const Vector4 to = Sub3(aim, pos);
            d = Unit3(to);
            // In the side modes this is the distance to the shifted point, not to the target
            // itself.
            m_TargetDist = HorizontalLength(to);
        }
        std::int32_t walk = m_MoveMode == 2 ? 2 : 0;
        if (m_DistClass >= 3) {
            if (m_MoveMode == 2) {
                // d points at the target, so backing away turns it round.
                d = Scale3(d, -1.0f);
            }
            self.CommandMove(d);
            self.CommandAction2();
        } else {
            if (self.HasActionMotion(1, 2) && walk == 2) {
                d = Scale3(d, -1.0f);
                walk = 0;
            }
            self.CommandMove(d);
            self.CommandMoveStart();
        }
        if (m_pRouteGraph != nullptr && m_pRouteGraph->IsValid(0)) {
            const float limit = std::min(18.0f, m_DecideInterval);
            const bool clear = IsPathClear(pos, m_TargetPos) &&
                               (m_MoveMode != 2 || IsPathClear(pos, AddScaled(pos, d, 10.0f)));
            // One clear test sets the time back to 0, so a route starts only after the way was
            // blocked without a break for longer than the limit.
            m_BlockTime = clear ? 0.0f : m_BlockTime + step;
            if (m_BlockTime > limit) {
                m_bRoute = 1;
                m_RouteGoal = m_pRouteGraph->FindNode(0, m_TargetPos);
                m_RouteStep = 0;
                m_BlockTime = 0.0f;
            }
        }
        const bool jumping = self.IsAction(6, -1);
        // A jump already under way may go on even when no new one is allowed.
        if (m_pCtrl == nullptr || m_pCtrl->CanStartAction(6) || jumping) {
            // The value is used as a hundredth of a squared distance: 50 gives 0.5, or about 0.71
            // units, and 15 gives 0.15, or about 0.39 units.
            const float stuckDist = (m_MoveMode == 2 && self.IsAction(1, -1)) ? 15.0f : 50.0f;
            const float stuckTime = std::min(30.0f, m_DecideInterval);
            const bool highJump = self.IsAction(6, 3) || self.IsAction(6, 6);
            if ((m_Situation >> 7 & 1u) != 0 && (self.IsAction(6, 3) || self.IsAction(6, 2) || self.IsAction(6, 6))) {
                self.CommandJump(false);
            }
            // The draw passes for 0 and 1, so the chance is 2 in 900 at each update while either
            // bit is set.
            if ((m_Situation & ((1u << 22) | (1u << 23))) != 0 && Draw() % 900u <= 1u) {
                self.CommandJump(false);
                m_JumpStart = pos;
            }
            if ((m_Situation >> 8 & 1u) != 0 && (self.IsAction(6, 2) || self.IsAction(6, 3))) {
                self.CommandJump(false);
            } else if (highJump) {
                // Still within half a unit of the take-off point, so it commands another jump to
                // get over.
                if (std::fabs(pos.x - m_JumpStart.x) + std::fabs(pos.z - m_JumpStart.z) < 0.5f) {
                    self.CommandJump(false);
                }
            } else if (m_StateTime >= stuckTime &&
                       (LengthSq3(Sub3(pos, m_StartPos)) <= stuckDist * 0.01f ||
                        (self.GetWallTouch() && m_MoveMode == 0 && self.IsMoveState(0)))) {
                if (!jumping) {
                    self.CommandJump(false);
                    m_JumpStart = pos;
                }
            } else if ((m_StateTime >= 60.0f && self.GetWallTouch() && m_MoveMode == 0 &&
                        LengthSq3(Sub3(pos, m_StartPos2)) <= 0.25f) ||
                       m_StateTime >= 600.0f) {
                m_MoveMode = 0;
                m_bRuleOpenEnd = 0;
                return true;
            }
        }
    }
    const bool walking = self.IsMoveState(0) && (self.IsAction(1, -1) || (self.IsAction(2, -1) && !self.IsAction(2, 2)));
    if (walking) {
        m_StartPos2 = pos;
    } else {
        // The time is thus one of unbroken walking: a jump or another action starts the stuck and
        // give-up limits over.
        m_StateTime = 0.0f;
    }
    return false;
}

// Tells whether a straight way has neither a wall across it nor a gap in the floor near its start.
// Without a field there is nothing to block it, so it counts as clear.
bool CBrainAI::IsPathClear(const Vector4& from, const Vector4& to) const {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr || field->GetCurrent() == nullptr) {
        return true;
    }
    TouchHit hit;
    const Vector4 raisedFrom{from.x, from.y + kPathProbeHeight, from.z, 1.0f};
    const Vector4 raisedTo{to.x, to.y + kPathProbeHeight, to.z, 1.0f};
    if (field->HitWallLine(raisedFrom, raisedTo, &hit)) {
        return false;
    }
    // Floor edges: the ground must stay under the way, probed every metre over its first stretch.
    const Vector4 way = Sub3(to, from);
    const float length = HorizontalLength(way);
    // The length is cut to whole metres: 3.7 gives probes at 1, 2 and 3, and 20 gives the first 8.
    // Below one metre there are none, which also keeps a zero length out of the division.
    const std::int32_t probes = std::min(static_cast<std::int32_t>(length), kPathProbeCount);
    for (std::int32_t i = 1; i <= probes; ++i) {
        // way is scaled in height as well, so the probes follow a slope between the two ends.
        const Vector4 p = AddScaled(from, way, static_cast<float>(i) / length);
        const Vector4 top{p.x, p.y + 1.0f, p.z, 1.0f};
        const Vector4 bottom{p.x, p.y - kPathProbeDrop, p.z, 1.0f};
        if (!field->HitFloorLine(top, bottom, &hit)) {
            return false;
        }
    }
    return true;
}

// Returns true when the route is over or cannot go on. m_RouteStep leads through it: 0 chooses a
// node, 1 walks to it, 2 takes off at a jump node, 3 is the jump itself and 4 the end.
bool CBrainAI::FollowRoute(Vector4* direction) {
    *direction = {};
    if (m_pRouteGraph == nullptr || !m_pRouteGraph->IsValid(0) || m_pSelf == nullptr) {
        return true;
    }
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    const bool air = self.IsMoveState(1);
    auto drawOffset = [&](std::int32_t node, Vector4 p) {
        const float r = m_pRouteGraph->GetNodeFreeRadius(0, node);
        if (r > 0.0f) {
            // Maps the 16-bit draw to -1 up to just below 1, so the point lies in a square of
            // half-width r round the node.
            const float s1 = (static_cast<float>(Draw() & 0xFFFFu) - 32768.0f) / 32768.0f;
            const float s2 = (static_cast<float>(Draw() & 0xFFFFu) - 32768.0f) / 32768.0f;
            p.x += s1 * r;
            p.z += s2 * r;
        }
        return p;
    };
    if (m_RouteStep == 0 && !air) {
        std::int32_t passes = 0;
        while (m_RouteStep == 0) {
            // After 8 choices without a usable node, step 4 leaves the loop and the switch below
            // reports the end.
            if (++passes > kRouteChoiceMax) {
                m_RouteStep = 4;
                break;
            }
            m_RouteNext = m_pRouteGraph->GetNextNodeFromPos(0, pos, m_RouteGoal, static_cast<std::int32_t>(m_RouteKind));
            Vector4 node;
            if (m_RouteNext < 0 || !m_pRouteGraph->GetNodePos(0, m_RouteNext, &node)) {
                return true;
            }
            m_Waypoint = drawOffset(m_RouteNext, node);
            const std::uint8_t kind = m_pRouteGraph->GetNodeKind(0, m_RouteNext);
            if (kind == 'J') {
                m_RouteStep = 2;
                m_BlockTime = 0.0f;
            } else if (kind != 'F' || m_Waypoint.y <= pos.y) {
                m_RouteStep = 1;
                m_BlockTime = 0.0f;
                self.CommandMoveStart();
            } else if (m_RouteNext == m_RouteGoal) {
                return true;
            } else {
                // The F node above cannot be used, so the loop searches again with route kind 2.
                m_RouteKind = 2;
            }
        }
    }
    switch (m_RouteStep) {
    case 1: {
        const float limit = std::min(18.0f, m_DecideInterval);
        // Reaching the node, leaving the ground or being blocked too long all lead to a new choice
        // at the next update; this one still heads for the old waypoint.
        if (m_pRouteGraph->FindWalkNode(0, pos) == m_RouteNext || air || m_BlockTime >= limit) {
            m_RouteStep = 0;
        }
        *direction = Sub3(m_Waypoint, pos);
        self.CommandMoveStart();
        m_BlockTime = IsPathClear(pos, m_Waypoint) ? 0.0f : m_BlockTime + self.GetFrameStep();
        return false;
    }
    case 2:
    case 3: {
        // m_RouteNext is the take-off node here, and next is the node to land on.
        const std::int32_t next = m_pRouteGraph->GetNextNode(0, m_RouteNext, m_RouteGoal, static_cast<std::int32_t>(m_RouteKind));
        Vector4 node;
        if (next < 0 || !m_pRouteGraph->GetNodePos(0, next, &node)) {
            return true;
        }
        if (m_RouteStep == 2) {
            m_Waypoint = drawOffset(m_RouteNext, node);
            *direction = Sub3(m_Waypoint, pos);
            if (!self.IsAction(6, -1) && self.IsMoveState(0)) {
                const bool accepted = self.CommandJump(false);
                m_JumpStart = pos;
                if (accepted) {
                    // Only an accepted jump moves on; a refused one is tried again at the next
                    // update with a newly drawn waypoint.
                    m_RouteStep = 3;
                }
            }
            if (self.IsMoveState(1)) {
                m_RouteStep = 3;
            }
            return false;
        }
        *direction = Sub3(m_Waypoint, pos);
        // Out of the jump and back in move state 0, so the next node is chosen from here.
        if (!self.IsAction(6, -1) && self.IsMoveState(0)) {
            m_RouteStep = 0;
        } else if (m_Waypoint.y > pos.y - 1.5f && m_pRouteGraph->FindNode(0, pos) != next &&
                   (self.IsAction(6, 2) || self.IsAction(6, 3) || self.IsAction(6, 5) || self.IsAction(6, 6))) {
            self.CommandJump(false);
        }
        return false;
    }
    case 4: return true;
    default: return false;
    }
}
