// The group states of a leader of kind 82 and the enemies of its kind: the gather at a wall and the
// start of formation A.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"

#include <cmath>

using namespace actvec;

namespace {

constexpr std::int32_t kLeaderKind = 82;
constexpr float kGatherRadius = 32.0f;
constexpr float kGatherTime = 1000.0f;
constexpr std::int32_t kFormationAMembers = 25;

// The leader's charge for a gather rule's parameter, -1 for none.
std::int32_t GatherCharge(std::int32_t p) {
    if (p == 1) {
        return 0;
    }
    if (p == 2) {
        return 1;
    }
    if (p >= 3 && p <= 10) {
        return p + 5;
    }
    if (p >= 13 && p <= 16) {
        return p + 6;
    }
    if (p >= 17 && p <= 28) {
        return p + 7;
    }
    return -1;
}

// Members a gather waits for, by the formation that follows it.
std::int32_t MembersFor(std::int32_t kind) {
    switch (kind) {
    case 22: return 25;
    case 23: return 24;
    case 24: return 12;
    case 25: return 22;
    default: return 0;
    }
}

} // namespace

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
    const sAIRule* own = Rule(rule);
    const sAIRule* next = Rule(rule + 1);
    BrainGroupRequest request;
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        if (IsWallNear(0.1f) && !m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request)) {
            RegisterGroupRequest(rule, kGatherRadius, 0);
            m_State = AI_STATE_GROUP_GATHER;
            m_GroupValue = 1;
        }
        if (own != nullptr && next != nullptr && (next->m_Kind == 23 || next->m_Kind == 24)) {
            const std::int32_t charge = GatherCharge(own->m_Param[0]);
            if (charge >= 0) {
                if (self.GetAttack() != nullptr) {
                    self.SetAction(0, 0);
                }
                self.CommandAttack(charge);
            }
        }
    } else {
        const std::int32_t needed = next != nullptr ? MembersFor(next->m_Kind) : 0;
        if (m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request) && request.members < needed &&
            request.anchor != nullptr) {
            Vector4 leader;
            request.anchor->GetPos(&leader);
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

bool CBrainAI::UpdateGroupGather() {
    CActCharacter& self = *m_pSelf;
    BrainGroupRequest request;
    if (m_pCtrl == nullptr || !m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request)) {
        return true;
    }
    const Vector4 pos = SelfPos();
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        const BrainCastView* target = TargetView();
        if (target == nullptr) {
            return false;
        }
        self.CommandMove(Unit3(Sub3(target->pos, pos)));
        if (request.time > 880.0f) {
            return false;
        }
        if (self.GetVitality() <= 0.0f) {
            return true;
        }
        const sAIRule* old = Rule(m_CurRule);
        const std::int32_t oldRule = m_CurRule;
        m_pCtrl->RemoveGroupRequest(m_CharaId, oldRule);
        if (Rule(oldRule + 1) == nullptr) {
            return true;
        }
        StartRule(oldRule + 1, false);
        const sAIRule* now = Rule(oldRule + 1);
        if (old != nullptr && (now->m_Kind == 22 || now->m_Kind == 25)) {
            const std::int32_t charge = GatherCharge(old->m_Param[0]);
            if (charge >= 0) {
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
    const bool far = LengthSq3(m_ToGoal) > 36.0f;
    if (request.time <= 890.0f) {
        return far;
    }
    if (far) {
        m_MoveVec = Unit3(m_ToGoal);
        if (!JumpToGoal()) {
            self.CommandAction2();
        }
    }
    self.CommandMove(m_MoveVec);
    return false;
}

void CBrainAI::StartFormationA(std::int32_t rule) {
    if (m_State != AI_STATE_GROUP_GATHER || m_pSelf == nullptr || m_pCtrl == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    BrainGroupRequest request;
    if (m_pCtrl->GetGroupRequest(m_CharaId, kBrainFormationActFirst, nullptr, &request) && request.members > 0) {
        return;
    }
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        const std::int32_t near = m_pCtrl->CountKindNear(m_CharaId, pos, kGatherRadius, -1);
        if (near < 10 || self.IsAction(13, -1)) {
            // Too few for the block (exactly 9 only charge): the gather ends in the leader's charge.
            EndState();
            if (self.GetAttack() != nullptr || near == 9) {
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
            }
            return;
        }
        if (!m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request)) {
            RegisterGroupRequest(rule, kGatherRadius, m_FormationMask);
        }
        m_GroupValue = 1;
        m_State = AI_STATE_FORMATION_A;
        return;
    }
    if (!m_pCtrl->GetGroupRequest(m_CharaId, rule, &pos, &request) || request.anchor == nullptr ||
        request.members >= kFormationAMembers) {
        EndState();
        return;
    }
    const std::int32_t m = request.members;
    if ((request.slotMask >> m & 1u) == 0) {
        // No place for this member: it counts as arrived at once and leaves the gather.
        const float ruleTime = m_RuleTime;
        EndState();
        m_RuleTime = ruleTime;
        m_pCtrl->JoinGroupRequest(m_CharaId, rule);
        m_pCtrl->ArriveGroupRequest(m_CharaId, rule);
        return;
    }
    Vector4 leader;
    Vector4 rot;
    request.anchor->GetPos(&leader);
    request.anchor->GetRot(&rot);
    Vector4 offset;
    m_TargetPos = GetFormationPosA(m, leader, rot.y, &offset);
    m_StartPos = offset;
    m_ToGoal = Sub3(m_TargetPos, pos);
    m_MoveVec = Unit3(m_ToGoal);
    m_State = AI_STATE_FORMATION_A;
    m_StateTime = 0.0f;
    m_StateStep = 0;
    self.SetFlags(self.GetFlags() | 8u);
    m_pCtrl->JoinGroupRequest(m_CharaId, rule);
    m_StateCount = 0;
}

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
        self.SetPos({m_TargetPos.x, pos.y, m_TargetPos.z, 1.0f});
        self.SetAction(6, 7);
        BrainGroupRequest request;
        if (m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request) && request.anchor != nullptr) {
            Vector4 rot;
            request.anchor->GetRot(&rot);
            self.SetRotation(rot);
        }
        m_pCtrl->ArriveGroupRequest(m_CharaId, m_CurRule);
        m_StateCount = 3;
        return false;
    }
    default: return false;
    }
}

bool CBrainAI::UpdateFormationA() {
    CActCharacter& self = *m_pSelf;
    if (m_pCtrl == nullptr) {
        return true;
    }
    BrainGroupRequest request;
    const bool exists = m_pCtrl->GetGroupRequest(m_CharaId, m_CurRule, nullptr, &request);
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        if (self.IsAction(13, -1)) {
            return true;
        }
        const auto chargeAndEnd = [&] {
            if (self.GetAttack() != nullptr) {
                self.CommandAttack(static_cast<std::int32_t>(m_ChargeNo));
            }
            return true;
        };
        if (exists && request.members < 8) {
            return request.time <= 960.0f ? chargeAndEnd() : false;
        }
        if (!exists || request.time <= 640.0f || request.members <= request.arrived) {
            if (!exists || request.members >= 8) {
                self.m_speedRate = 1.0f;
                StartFormationActA();
                return false;
            }
            return chargeAndEnd();
        }
        return false;
    }
    bool leaderGone = !exists || request.anchor == nullptr || request.anchor->GetVitality() <= 0.0f;
    if (!leaderGone && request.anchor->GetObjType() >= 1 && request.anchor->GetObjType() <= 4) {
        leaderGone = static_cast<const CActCharacter*>(request.anchor)->IsAction(13, -1);
    }
    if (self.IsAction(13, -1) || leaderGone) {
        m_pCtrl->LeaveGroupRequest(m_CharaId, m_CurRule);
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

void CBrainAI::StartFormationActA() {
    if (m_State != AI_STATE_FORMATION_A && m_State != AI_STATE_GROUP_GATHER && m_State != AI_STATE_WAIT) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    BrainGroupRequest request;
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        m_State = AI_STATE_FORMATION_A_ACT;
        m_pCtrl->RemoveGroupRequest(m_CharaId, m_CurRule);
        if (!m_pCtrl->GetGroupRequest(m_CharaId, kBrainFormationActFirst, &pos, &request)) {
            RegisterGroupRequest(kBrainFormationActFirst, 3200.0f, 0);
            m_GroupValue = 1;
        }
        return;
    }
    if (m_pCtrl->GetGroupRequest(m_CharaId, kBrainFormationActFirst, &pos, &request) && request.anchor != nullptr) {
        m_State = AI_STATE_FORMATION_A_ACT;
        m_pCtrl->JoinGroupRequest(m_CharaId, kBrainFormationActFirst);
        Vector4 rot;
        request.anchor->GetRot(&rot);
        m_MoveVec = {std::sin(rot.y), 0.0f, std::cos(rot.y), 0.0f};
        m_StartPos2 = pos;
    }
}

bool CBrainAI::UpdateFormationActA() {
    CActCharacter& self = *m_pSelf;
    BrainGroupRequest request;
    if (m_pCtrl == nullptr || !m_pCtrl->GetGroupRequest(m_CharaId, kBrainFormationActFirst, nullptr, &request)) {
        return true;
    }
    const float t = request.time;
    const Vector4 pos = SelfPos();
    if (m_CharaId == kLeaderKind && self.IsTransform()) {
        if (request.members < 2) {
            m_pCtrl->RemoveGroupRequest(m_CharaId, kBrainFormationActFirst);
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
    if (request.anchor != nullptr) {
        Vector4 leader;
        request.anchor->GetPos(&leader);
        m_ToGoal = Sub3(leader, pos);
    }
    const bool still = LengthSq3(Sub3(pos, m_StartPos2)) <= 0.0001f;
    m_StartPos2 = pos;
    const bool keep = t > 910.0f && !self.IsAction(13, -1) && (t > 990.0f || request.members > 7) &&
                      !(t <= 940.0f && still);
    if (!keep) {
        m_pCtrl->LeaveGroupRequest(m_CharaId, kBrainFormationActFirst);
        return true;
    }
    return false;
}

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
        jump = LengthSq3(Sub3(pos, m_StartPos)) <= 0.01f;
    }
    if (jump) {
        self.CommandJump(false);
    }
    return jump;
}
