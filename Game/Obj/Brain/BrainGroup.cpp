// The group states of a leader of kind 82 and the enemies of its kind: the gather at a wall, the four
// formations the members jump into, and their acts.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/ChargeTable.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"

#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <cmath>

using namespace actvec;

namespace {

// Runs an enemy group through three phases linked by requests that m_pCtrl holds: a gather round a
// leader at a wall, a formation with a place for each member, and an act in which the group moves.
// The leader registers each request with itself as anchor; members look it up, join it, and use
// its time and counts to decide when to go on or drop out. The formation and act starts check
// m_State for the phase before, so the order must be kept. The update methods return true when the
// state is over for that character.
constexpr std::int32_t kLeaderKind = 82;
constexpr float kGatherRadius = 32.0f;
// Start value of a request's time. The limits further down are written for a falling value on this
// same scale, so 880 means 120 units after registration; a change here shifts the length of the
// phases.
constexpr float kGatherTime = 1000.0f;

// Members a gather waits for, by the formation that follows it.
std::int32_t MembersFor(std::int32_t kind) {
    // These counts must agree with maxMembers in kFormations, or a gather would take in members
    // that StartFormation then turns away. The 0 for other kinds lets nobody join, because the
    // caller asks for members < needed.
    switch (kind) {
    case 22: return 25;
    case 23: return 24;
    case 24: return 12;
    case 25: return 22;
    default: return 0;
    }
}

} // namespace

// The character itself becomes the anchor, from which members later read the position and
// rotation. m_pSelf and m_pCtrl are used without a test here, so the callers check both first.
void CBrainAI::RegisterGroupRequest(std::int32_t rule, float radius, std::uint32_t slotMask) {
    BrainGroupRequest add;
    add.anchor = m_pSelf;
    add.charaId = m_CharaId;
    add.rule = rule;
    add.time = kGatherTime;
    add.radius = radius;
    add.value = 1; // the requests of the group states all live in entry 0
    add.slotMask = slotMask;
    m_pCtrl->AddGroupRequest(add);
}

// The leader registers the request and a member joins it. A leader away from a wall may still
// attack but changes no state, and a member that finds no fitting request also stays in its old
// state.
void CBrainAI::StartGroupGather(std::int32_t rule) {
    if (m_State == AI_STATE_GROUP_GATHER || m_pSelf == nullptr || m_pCtrl == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    if (m_pCtrl->CountKindNear(m_CharaId, pos, kGatherRadius, -1) < 10) {
        EndState();
        return;
    }
    // The gather and its formation are neighbouring rules: rule is the gather and rule + 1 is what
    // follows it. Either pointer may be null, so each use below tests it.
    const sAIRule* own = Rule(rule);
    const sAIRule* next = Rule(rule + 1);
    BrainGroupRequest request;
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        // The wall test comes first, so the request is looked up only at a wall. If one exists
        // already, no second one is registered and the state stays as it was.
        if (IsWallNear(0.1f) && !m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request)) {
            RegisterGroupRequest(rule, kGatherRadius, 0);
            m_State = AI_STATE_GROUP_GATHER;
            m_GroupValue = 1;
        }
        // Kinds 23 and 24 get their charge here, at the start of the gather. Kinds 22 and 25 get
        // it in UpdateGroupGather, once the gather is over.
        if (own != nullptr && next != nullptr && (next->m_Kind == 23 || next->m_Kind == 24)) {
            const std::int32_t charge = ChargeOfRuleParam(own->m_Param[0], 10);
            if (charge >= 0) {
                if (self.GetAttack() != nullptr) {
                    self.SetAction(0, 0);
                }
                self.CommandAttack(charge);
            }
        }
    } else {
        const std::int32_t needed = next != nullptr ? MembersFor(next->m_Kind) : 0;
        // request.members is the count before this member joins. With 12 needed, a count of 11
        // still lets it in and a count of 12 does not.
        if (m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request) && request.members < needed &&
            request.anchor != nullptr) {
            Vector4 leader;
            request.anchor->GetPos(&leader);
            // Keeps out members on another level: the height difference may be at most the
            // leader's own height value.
            if (std::fabs(leader.y - pos.y) <= request.anchor->GetHeightValue()) {
                m_pCtrl->JoinGroupRequest(m_CharaId, rule);
                m_State = AI_STATE_GROUP_GATHER;
                m_ToGoal = Sub3(leader, pos);
                m_MoveVec = Unit3(m_ToGoal);
            }
        }
    }
    if (self.IsMoveState(0) && !self.IsAction(4, -1)) {
        self.SetAction(0, 0);
    }
}

// Members settle at time 890 and the leader at 880, which gives those too far away the chance to
// drop out before the leader opens the formation.
bool CBrainAI::UpdateGroupGather() {
    CActCharacter& self = *m_pSelf;
    BrainGroupRequest request;
    // The leader removes the request when it moves on, so a member still in this state finds none
    // at its next update and ends too.
    if (m_pCtrl == nullptr || !m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request)) {
        return true;
    }
    const Vector4 pos = SelfPos();
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        const BrainCastView* target = TargetView();
        if (target == nullptr) {
            // Without a target the leader goes on waiting, even past the time limit below.
            return false;
        }
        self.CommandMove(Unit3(Sub3(target->pos, pos)));
        if (request.time > 880.0f) {
            return false;
        }
        if (self.GetVitality() <= 0.0f) {
            return true;
        }
        // The rule and its index are read before StartRule: the charge parameter belongs to the
        // gather rule, and m_CurRule need not point to that rule afterwards.
        const sAIRule* old = Rule(m_CurRule);
        const std::int32_t oldRule = m_CurRule;
        m_pCtrl->RemoveGroupRequest(m_CharaId, oldRule);
        // Tested before the rule is started, which is why now can be used below without a null
        // test.
        if (Rule(oldRule + 1) == nullptr) {
            return true;
        }
        StartRule(oldRule + 1, false);
        const sAIRule* now = Rule(oldRule + 1);
        if (old != nullptr && (now->m_Kind == 22 || now->m_Kind == 25)) {
            const std::int32_t charge = ChargeOfRuleParam(old->m_Param[0], 10);
            if (charge >= 0) {
                // Kept so that the formation states can command the same charge again when they
                // break up.
                m_ChargeNo = static_cast<std::uint32_t>(charge);
                self.CommandAttack(charge);
            }
        }
        return false;
    }
    if (request.anchor == nullptr) {
        return true;
    }
    Vector4 leader;
    request.anchor->GetPos(&leader);
    m_ToGoal = Sub3(leader, pos);
    // The limit is a squared distance, so far means more than 6 units from the leader.
    const bool far = LengthSq3(m_ToGoal) > 36.0f;
    // At 5 units the squared distance is 25, so the result is false and the member stays for the
    // formation. At 7 units it is 49 and the gather ends for this member.
    if (request.time <= 890.0f) {
        return far;
    }
    if (far) {
        // The direction is renewed only while the member is far. Once near, it keeps walking along
        // the last one.
        m_MoveVec = Unit3(m_ToGoal);
        if (!JumpToGoal()) {
            self.CommandAction2();
        }
    }
    self.CommandMove(m_MoveVec);
    return false;
}

namespace {

// The four formations: states, what the leader needs, radii, sizes and times.
struct FormationDesc {
    // Each gather state is followed directly by its act state; FormationOfState depends on these
    // pairs.
    std::uint32_t gatherState;
    std::uint32_t actState;
    std::int32_t leaderNeeds; // of its kind within the gather radius
    // Reach given to the gather request. The head count for leaderNeeds uses kGatherRadius
    // instead.
    float gatherRadius;
    // A member that finds this count reached is turned away. It must not exceed 32, because the
    // count serves as a bit index into the 32-bit slot mask.
    std::int32_t maxMembers;
    float actRadius;
    float endTime; // the leader ends the gather when the request's time reaches it
};
// Indexed by which, 0 to 3 for A to D. With a start at 1000, A may gather for 360 units and B for
// 240.
constexpr FormationDesc kFormations[4] = {
    {AI_STATE_FORMATION_A, AI_STATE_FORMATION_A_ACT, 10, 32.0f, 25, 3200.0f, 640.0f},
    {AI_STATE_FORMATION_B, AI_STATE_FORMATION_B_ACT, 8, 1000.0f, 24, 80.0f, 760.0f},
    {AI_STATE_FORMATION_C, AI_STATE_FORMATION_C_ACT, 7, 16.0f, 12, 40.0f, 700.0f},
    {AI_STATE_FORMATION_D, AI_STATE_FORMATION_D_ACT, 15, 1600.0f, 22, 40.0f, 620.0f},
};

// The formation of a gather or act state, -1 for none.
std::int32_t FormationOfState(std::uint32_t state) {
    // Halving the distance from the first state folds each pair into one index: C's gather lies 4
    // states on and its act 5, and both give 2.
    return state >= AI_STATE_FORMATION_A && state <= AI_STATE_FORMATION_D_ACT
               ? static_cast<std::int32_t>((state - AI_STATE_FORMATION_A) / 2)
               : -1;
}

// Place `m` of formation `which` round the leader.
// An offset in the leader's frame turned by its yaw.
Vector4 TurnOffset(const Vector4& offset, float yaw) {
    // Yaw 0 points along +z and a quarter turn along +x, so (0, 0, 1) at 90 degrees becomes (1, 0,
    // 0). The height is dropped, so adding the result to the leader's position gives a place at
    // the leader's height.
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return {offset.x * c + offset.z * s, 0.0f, -offset.x * s + offset.z * c, 0.0f};
}

// A missing or dead anchor counts as damaged too, so callers can end on this one test.
bool IsDamaged(const CActCast* cast) {
    if (cast == nullptr || cast->GetVitality() <= 0.0f) {
        return true;
    }
    const std::int32_t type = cast->GetObjType();
    // The type test has to come first, since it guards the cast to CActCharacter.
    return type >= 1 && type <= 4 && static_cast<const CActCharacter*>(cast)->IsAction(13, -1);
}

} // namespace

bool CBrainAI::IsGroupLeader() const {
    return m_CharaId == kLeaderKind && m_pSelf != nullptr && m_pSelf->IsTransform();
}

// Takes a character from the gather into formation which. The leader opens a request for it, and a
// member takes the next place or goes back to waiting.
void CBrainAI::StartFormation(std::int32_t which, std::int32_t rule) {
    if (m_State != AI_STATE_GROUP_GATHER || m_pSelf == nullptr || m_pCtrl == nullptr || which < 0 || which > 3) {
        return;
    }
    const FormationDesc& f = kFormations[which];
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    const std::int32_t actRule = kBrainFormationActFirst + which;
    BrainGroupRequest request;
    // An act that still has members blocks a new start. A returns with its state unchanged, while
    // members of the other formations end their state further down.
    const bool actRunning = m_pCtrl->GetGroupRequest(m_CharaId, actRule, nullptr, &request) && request.members > 0;
    if (which == 0 && actRunning) {
        return;
    }
    if (IsGroupLeader()) {
        const std::int32_t near =
            m_pCtrl->CountKindNear(m_CharaId, pos, kGatherRadius, which == 3 ? static_cast<std::int32_t>(AI_STATE_GROUP_GATHER) : -1);
        if (near < f.leaderNeeds || self.IsAction(13, -1)) {
            if (which == 3) {
                return; // formation D's leader waits on in its gather
            }
            // Too few for the formation (A: exactly 9 still charge): the gather ends.
            EndState();
            if (which == 0 && (self.GetAttack() != nullptr || near == 9)) {
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
            }
            return;
        }
        // The mask tells members which places are open; each one tests the bit of its own place.
        if (!m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request)) {
            RegisterGroupRequest(rule, f.gatherRadius, m_FormationMask);
        }
        m_GroupValue = 1;
        if (which == 2) {
            self.SetFlags(self.GetFlags() ^ 8u);
        } else if (which != 0) {
            self.SetFlags(self.GetFlags() | 8u);
        }
        m_State = f.gatherState;
        return;
    }
    if (!m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request) || request.anchor == nullptr ||
        request.members >= f.maxMembers || (which != 0 && actRunning)) {
        EndState();
        return;
    }
    // The count before joining is this member's place: with 5 in the request it takes place 5 and
    // tests bit 5. Joining must therefore come after this read.
    const std::int32_t m = request.members;
    if ((request.slotMask >> m & 1u) == 0) {
        // No place for this member: it counts as arrived at once and leaves the gather.
        const float ruleTime = m_RuleTime;
        EndState();
        m_RuleTime = ruleTime;
        // Joining moves the count past the closed place, or the next member would read the same
        // number and be refused as well. Arriving keeps arrived in step with members, which the
        // leader's test in UpdateFormation compares.
        m_pCtrl->JoinGroupRequest(m_CharaId, rule);
        m_pCtrl->ArriveGroupRequest(m_CharaId, rule);
        return;
    }
    Vector4 leader;
    Vector4 rot;
    request.anchor->GetPos(&leader);
    request.anchor->GetRot(&rot);
    Vector4 offset;
    m_TargetPos = GetFormationPos(which, m, leader, rot.y, &offset);
    // From here on m_StartPos holds an offset in the leader's frame, not a position. The warp
    // reads the member's side from it, and the acts turn it by the leader's yaw.
    m_StartPos = offset;
    m_ToGoal = Sub3(m_TargetPos, pos);
    m_MoveVec = Unit3(m_ToGoal);
    m_State = f.gatherState;
    m_StateTime = 0.0f;
    m_StateStep = 0;
    self.SetFlags(self.GetFlags() | 8u);
    m_pCtrl->JoinGroupRequest(m_CharaId, rule);
    m_StateCount = 0;
}

// Carries a member to its place in steps kept in m_StateCount: 0 begins the jump, 1 hides it after
// 5 time units, 2 waits 40 more and sets it down, 3 is the end. The result is false at each step,
// so the caller looks at m_StateCount instead.
bool CBrainAI::UpdateFormationWarp() {
    CActCharacter& self = *m_pSelf;
    const float step = self.GetFrameStep();
    switch (m_StateCount) {
    case 0:
        if (!self.IsMoveState(1)) {
            self.SetAction(6, 1);
            m_StateCount = 1;
            m_StepTime = 5.0f;
        }
        return false;
    case 1:
        m_StepTime -= step;
        if (m_StepTime <= 0.0f) {
            // Out of sight for the jump to the place.
            self.SetDrawEnable(false);
            self.SetAction(6, 3);
            m_StateCount = 2;
            m_StepTime = 40.0f;
        }
        return false;
    case 2: {
        m_StepTime -= step;
        if (m_StepTime > 0.0f) {
            return false;
        }
        self.SetDrawEnable(true);
        const Vector4 pos = SelfPos();
        // Only x and z come from the place; the height is the one the member has at this moment.
        self.SetPos({m_TargetPos.x, pos.y, m_TargetPos.z, 1.0f});
        self.SetAction(6, 7);
        BrainGroupRequest request;
        if (m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request) && request.anchor != nullptr) {
            Vector4 rot;
            request.anchor->GetRot(&rot);
            // On the lines, the members right of the leader face the other way.
            if (FormationOfState(m_State) >= 2 && m_StartPos.x >= 0.0f) {
                // Half a turn in radians. A place at +x moves toward -z when TurnOffset adds yaw,
                // so this member already faces the way the act will carry it.
                rot.y += 3.14159265f;
            }
            self.SetRotation(rot);
        }
        // Reported once, since step 3 does not come back here. A second report would let arrived
        // catch up with members too early.
        m_pCtrl->ArriveGroupRequest(m_CharaId, m_CurRule);
        m_StateCount = 3;
        return false;
    }
    default: return false;
    }
}

// The leader decides here when to act or give up; a member warps to its place and then holds it
// until the request ends or the leader is hurt.
bool CBrainAI::UpdateFormation() {
    CActCharacter& self = *m_pSelf;
    const std::int32_t which = FormationOfState(m_State);
    if (m_pCtrl == nullptr || which < 0) {
        return true;
    }
    const FormationDesc& f = kFormations[which];
    BrainGroupRequest request;
    const bool exists = m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request);
    if (IsGroupLeader()) {
        if (self.IsAction(13, -1)) {
            return true;
        }
        const auto endGather = [&] {
            if (which == 0 && self.GetAttack() != nullptr) {
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
            }
            return true;
        };
        // Eight members are due by time 960, which is 40 units after the start. Until then a
        // smaller group waits; after that the leader gives up.
        if (exists && request.members < 8) {
            return request.time <= 960.0f ? endGather() : false;
        }
        // The act begins on the first of three events: the request is gone, its time has run out,
        // or the members have arrived. With 12 members and 12 arrivals at time 900 there is no
        // further wait.
        if (!exists || request.time <= f.endTime || request.members <= request.arrived) {
            if (!exists || request.members >= 8) {
                // B to D hold the act back while action 4 runs and try again at the next update.
                if (which == 0 || !self.IsAction(4, -1)) {
                    self.m_speedRate = 1.0f;
                    StartFormationAct(which);
                }
                return false;
            }
            return endGather();
        }
        return false;
    }
    if (self.IsAction(13, -1) || !exists || IsDamaged(request.anchor)) {
        m_pCtrl->LeaveGroupRequest(m_CharaId, m_CurRule);
        // The count was read before leaving, so 1 means this was the last member.
        if (exists && request.members <= 1) {
            m_pCtrl->RemoveGroupRequest(m_CharaId, m_CurRule);
        }
        return true;
    }
    if (m_StateCount < 3) {
        UpdateFormationWarp();
    }
    return false;
}

// The leader swaps the gather request for the act request, and a member can enter only once that
// exists. One that comes earlier returns with its state unchanged.
void CBrainAI::StartFormationAct(std::int32_t which) {
    if (which < 0 || which > 3 || m_pSelf == nullptr || m_pCtrl == nullptr) {
        return;
    }
    const FormationDesc& f = kFormations[which];
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    const std::int32_t actRule = kBrainFormationActFirst + which;
    BrainGroupRequest request;
    if (m_State != f.gatherState) {
        return;
    }
    if (IsGroupLeader()) {
        m_State = f.actState;
        m_pCtrl->RemoveGroupRequest(m_CharaId, m_CurRule);
        if (!m_pCtrl->GetGroupRequest(m_CharaId, actRule, &pos, &request)) {
            // No places are handed out in an act, so the mask is 0; members keep the offset from
            // StartFormation.
            RegisterGroupRequest(actRule, f.actRadius, 0);
            m_GroupValue = 1;
        }
        if (which != 0) {
            Vector4 rot;
            self.GetRot(&rot);
            m_MoveVec = {std::sin(rot.y), 0.0f, std::cos(rot.y), 0.0f};
            self.m_speedRate = 1.0f;
            if (which == 1 || which == 3) {
                m_StateTime = 0.0f;
                m_StateStep = 0;
            }
        }
        return;
    }
    if (!m_pCtrl->GetGroupRequest(m_CharaId, actRule, &pos, &request) || request.anchor == nullptr) {
        return;
    }
    m_State = f.actState;
    m_pCtrl->JoinGroupRequest(m_CharaId, actRule);
    Vector4 leader;
    Vector4 rot;
    request.anchor->GetPos(&leader);
    request.anchor->GetRot(&rot);
    if (which == 0) {
        // Members of A copy the leader's facing once and hold it, so they run on parallel lines.
        // m_StartPos2 is the last position here, for the standstill test.
        m_MoveVec = {std::sin(rot.y), 0.0f, std::cos(rot.y), 0.0f};
        m_StartPos2 = pos;
    } else if (which == 1) {
        self.m_speedRate = 1.0f;
    } else {
        // In C and D m_StartPos2 is the offset turned into world axes, and UpdateFormationAct goes
        // on turning it from there.
        m_StartPos2 = TurnOffset(m_StartPos, rot.y);
        m_TargetPos = Add3(leader, m_StartPos2);
        if (which == 3) {
            m_StateTime = 0.0f;
            m_StateStep = 0;
            self.m_speedRate = 1.0f;
        }
    }
}

bool CBrainAI::UpdateFormationAct() {
    CActCharacter& self = *m_pSelf;
    const std::int32_t which = FormationOfState(m_State);
    const std::int32_t actRule = kBrainFormationActFirst + which;
    BrainGroupRequest request;
    if (m_pCtrl == nullptr || which < 0 || !m_pCtrl->GetGroupRequest(m_CharaId, actRule, nullptr, &request)) {
        return true;
    }
    const float t = request.time;
    const Vector4 pos = SelfPos();
    const bool leader = IsGroupLeader();
    const auto leave = [&] {
        m_pCtrl->LeaveGroupRequest(m_CharaId, actRule);
        if (request.members <= 1) {
            m_pCtrl->RemoveGroupRequest(m_CharaId, actRule);
        }
        return true;
    };
    Vector4 leaderPos;
    Vector4 leaderRot;
    if (request.anchor != nullptr) {
        request.anchor->GetPos(&leaderPos);
        request.anchor->GetRot(&leaderRot);
    }
    switch (which) {
    case 0: {
        if (leader) {
            if (request.members < 2) {
                m_pCtrl->RemoveGroupRequest(m_CharaId, actRule);
                if (self.GetAttack() != nullptr) {
                    self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
                }
                return true;
            }
            return false;
        }
        self.m_speedRate = 1.0f;
        self.CommandMove(m_MoveVec);
        self.CommandAction2();
        m_ToGoal = Sub3(leaderPos, pos);
        // The limit is squared: a move of at most 0.01 units since the last update counts as
        // standing still.
        const bool still = LengthSq3(Sub3(pos, m_StartPos2)) <= 0.0001f;
        m_StartPos2 = pos;
        // The first 10 units ask for no head count, which leaves time to join. Then 8 members are
        // needed, from 940 a member that stands still drops out, and at 910 the run ends.
        const bool keep = t > 910.0f && !self.IsAction(13, -1) && (t > 990.0f || request.members > 7) &&
                          !(t <= 940.0f && still);
        if (!keep) {
            // Unlike leave, this does not remove the request; the leader does that when fewer than
            // 2 members are left.
            m_pCtrl->LeaveGroupRequest(m_CharaId, actRule);
            return true;
        }
        return false;
    }
    case 1: {
        // The act lasts 180 units at most, and breaks up from 940 on if fewer than 8 members are
        // left.
        if (t <= 820.0f || (t <= 940.0f && request.members < 8)) {
            return leave();
        }
        if (leader) {
            const BrainCastView* target = TargetView();
            if (target == nullptr || target->vitality <= 0.0f || self.IsAction(13, -1)) {
                return true;
            }
            // Adding a twentieth of the target direction bends the course gradually: with the
            // target straight to the side, one update turns it by about 2.9 degrees.
            m_MoveVec = Unit3(AddScaled(m_MoveVec, Unit3(Sub3(target->pos, pos)), 0.05f));
        } else {
            if (self.IsAction(13, -1) || IsDamaged(request.anchor)) {
                return leave();
            }
            // Worked out afresh from the leader's present yaw, so the formation wheels with the
            // leader.
            m_TargetPos = Add3(leaderPos, TurnOffset(m_StartPos, leaderRot.y));
            m_ToGoal = Sub3(m_TargetPos, pos);
            m_MoveVec = Unit3(m_ToGoal);
            self.m_speedRate = 1.0f;
        }
        self.CommandMove(m_MoveVec);
        self.CommandAction2();
        return false;
    }
    default: {
        const bool d = which == 3;
        // D needs 14 members from time 960 on and C needs 6 from 980 on; before that the count is
        // not looked at.
        const bool fewer = request.members < (d ? 14 : 6) && t <= (d ? 960.0f : 980.0f);
        if (fewer || t <= 760.0f || request.anchor == nullptr || IsDamaged(request.anchor) || self.IsAction(13, -1)) {
            if (leader && d && self.GetAttack() != nullptr) {
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
            }
            return leave();
        }
        if (leader) {
            if (d && TargetView() == nullptr) {
                m_pCtrl->RemoveGroupRequest(m_CharaId, actRule);
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
                return true;
            }
            // D's leader keeps its speed for a time that grows with the group: with 20 members the
            // limit is 1000 - 42 = 958. C's leader stops at once.
            if (!d || t <= 1000.0f - static_cast<float>(request.members * 2 + 2)) {
                self.m_speedRate = 0.0f;
            }
            return false;
        }
        // A zero pace word would divide the spin's speed by zero: the act ends instead.
        const std::int32_t word4 = self.GetParamWord4();
        if (word4 <= 0) {
            return leave();
        }
        // Counts the x offset in steps of 0.6, less one. An offset of 1.8 gives rank 2, so the
        // member starts at time 994 in C and 992 in D.
        const float rank = std::fabs(m_StartPos.x / 0.6f) - 1.0f;
        if (t > 1000.0f - rank * (d ? 4.0f : 3.0f)) {
            self.m_speedRate = 0.0f; // the outer members start later
            return false;
        }
        const float s = self.GetFrameStep() * Vyxlib::GetGameTime().gameSpeed;
        // C turns at a steady 9 degrees per unit of s. D begins at 5 and gains one degree in 48
        // time units, so at time 904 it turns by 7.
        const float degrees = d ? ((1000.0f - t) / 48.0f + 5.0f) * s : 9.0f * s;
        // The angle adds up in m_StartPos2 from update to update; starting again from m_StartPos
        // would lose the spin so far.
        m_StartPos2 = TurnOffset(m_StartPos2, degrees * 0.017453293f);
        m_TargetPos = Add3(leaderPos, m_StartPos2);
        m_ToGoal = Sub3(m_TargetPos, pos);
        m_MoveVec = Unit3(m_ToGoal);
        const float pace = static_cast<float>(word4) / (d ? 10.0f : 100.0f);
        // A member speeds up as it falls behind. With word4 at 20, D's pace is 2, so 3 units
        // behind gives a rate of 1.5, and 8 units would give 4, which is cut to 2.75.
        self.m_speedRate = std::min(std::sqrt(m_ToGoal.x * m_ToGoal.x + m_ToGoal.z * m_ToGoal.z) / pace, 2.75f);
        self.SetRotation({0.0f, std::atan2(m_MoveVec.x, m_MoveVec.z), 0.0f, 0.0f});
        self.CommandAction2();
        return false;
    }
    }
}

// Casts four lines from the middle of the body, a quarter turn apart and starting at its yaw.
// Without a field there is no wall to hit, so the answer is false.
bool CBrainAI::IsWallNear(float length) const {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr || field->GetCurrent() == nullptr || m_pSelf == nullptr) {
        return false;
    }
    Vector4 pos = SelfPos();
    pos.y += m_pSelf->GetHeightValue() * 0.5f;
    Vector4 rot;
    m_pSelf->GetRot(&rot);
    TouchHit hit;
    for (int side = 0; side < 4; ++side) {
        const float yaw = rot.y + static_cast<float>(side) * 1.5707963f;
        const Vector4 end{pos.x + std::sin(yaw) * length, pos.y, pos.z + std::cos(yaw) * length, 1.0f};
        if (field->HitWallLine(pos, end, &hit)) {
            return true;
        }
    }
    return false;
}

// Commands a jump when the character makes no headway and returns whether it did, so that the
// gather can fall back on CommandAction2.
bool CBrainAI::JumpToGoal() {
    CActCharacter& self = *m_pSelf;
    if (m_pCtrl != nullptr && !m_pCtrl->CanStartAction(6)) {
        return false;
    }
    bool jump = false;
    const Vector4 pos = SelfPos();
    if ((m_Situation & ((1u << 7) | (1u << 8))) != 0) {
        jump = true;
    } else if (self.IsAction(6, 3) || self.IsAction(6, 6)) {
        jump = std::fabs(pos.x - m_StartPos2.x) + std::fabs(pos.z - m_StartPos2.z) < 0.03f;
    } else if (m_StateTime >= 5.0f) {
        // Squared again: still within 0.1 units of m_StartPos after 5 time units.
        jump = LengthSq3(Sub3(pos, m_StartPos)) <= 0.01f;
    }
    if (jump) {
        self.CommandJump(false);
    }
    return jump;
}
