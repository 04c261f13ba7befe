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
            BrainGroupRequest add;
            add.anchor = m_pSelf;
            add.charaId = m_CharaId;
            add.rule = rule;
            add.time = kGatherTime;
            add.radius = kGatherRadius;
            add.value = 1;
            m_pCtrl->AddGroupRequest(add);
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
            BrainGroupRequest add;
            add.anchor = m_pSelf;
            add.charaId = m_CharaId;
            add.rule = rule;
            add.time = kGatherTime;
            add.radius = kGatherRadius;
            add.value = 1;
            add.slotMask = m_FormationMask;
            m_pCtrl->AddGroupRequest(add);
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
