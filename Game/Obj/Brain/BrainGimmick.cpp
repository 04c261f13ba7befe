// The gimmick push: common enemy 81 walks behind a gimmick carrier of its team, on the far side from
// the cast the carrier is pushed toward, and strikes it on its way; the carrier itself waits in the
// state while it is pushed. Everything of other casts is read from the scene copy.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <cmath>

using namespace actvec;

namespace {

constexpr std::int32_t kGimmickPusher = 81;
constexpr std::int32_t kGimmickCarrier = 78;
constexpr std::int32_t kObjTypeGimmick = 3;
// The push point lies this far behind the carrier; the pusher strikes within this much of it.
constexpr float kPushBehind = 3.0f;
constexpr float kPushReach = 3.0f;
constexpr float kPushAngle = 0.6981317f; // 40 degrees
// Another carrier is looked for this near when the chosen one is in use.
constexpr float kOtherCarrierRange = 10.0f;
constexpr float kPushTimeMax = 720.0f;

float HorizontalDistSq(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void CBrainAI::StartGimmick() {
    if (m_State == AI_STATE_GIMMICK || m_pSelf == nullptr) {
        return;
    }
    m_StateTime = 0.0f;
    m_StateCount = 0;
    const BrainCastView* best = nullptr;
    float bestDist = 0.0f;
    const Vector4 self = SelfPos();
    const std::int32_t team = m_pSelf->GetTeam();
    for (std::int32_t i = 0; m_pScene != nullptr && i < m_pScene->GetCount(); ++i) {
        const BrainCastView& v = m_pScene->Get(i);
        if (v.objType != kObjTypeGimmick || v.chara == nullptr || v.active == 0 || v.gimmickBusy != 0 ||
            v.team != team) {
            continue;
        }
        // Only a strictly nearer one replaces the best: among equals the first wins.
        const float d = LengthSq3(Sub3(v.pos, self));
        if (best == nullptr || d < bestDist) {
            best = &v;
            bestDist = d;
        }
    }
    if (best == nullptr) {
        return;
    }
    m_pTargetChara = best->chara;
    m_State = AI_STATE_GIMMICK;
    if (!m_pSelf->IsAction(kActAttack, -1)) {
        m_pSelf->SetAction(0, 0);
    }
}

bool CBrainAI::UpdateGimmick() {
    CActCharacter& self = *m_pSelf;
    m_DecideTimer = 0.0f;
    m_StepTime += m_FrameTime;
    if (m_CharaId != kGimmickPusher) {
        return false;
    }
    const BrainCastView* gimmick = m_pScene != nullptr ? m_pScene->Find(m_pTargetChara) : nullptr;
    if (gimmick == nullptr || gimmick->active == 0 || gimmick->team != self.GetTeam()) {
        return true;
    }
    if (self.IsAction(kActDamage, -1)) {
        SelectTarget();
        return true;
    }
    if (m_StateCount == 1) {
        if (!self.IsAction(kActAttack, -1) || m_StepTime >= kPushTimeMax) {
            SelectTarget();
            return true;
        }
        return false;
    }
    // The carrier's heading: toward its partner, else its own forward.
    Vector4 heading{std::sin(gimmick->rot.y), 0.0f, std::cos(gimmick->rot.y), 0.0f};
    if (const BrainCastView* partner = m_pScene->Find(gimmick->gimmickPartner)) {
        const Vector4 d{partner->pos.x - gimmick->pos.x, 0.0f, partner->pos.z - gimmick->pos.z, 0.0f};
        if (LengthSq3(d) > 1e-12f) {
            heading = Unit3(d);
        }
    }
    const Vector4 pushAt = AddScaled(gimmick->pos, heading, -kPushBehind);
    if (gimmick->gimmickBusy != 0) {
        // Another pusher has it: the nearest other carrier within reach becomes the goal, if any.
        const BrainCastView* other = nullptr;
        float otherDist = kOtherCarrierRange * kOtherCarrierRange;
        const Vector4 self3 = SelfPos();
        for (std::int32_t i = 0; i < m_pScene->GetCount(); ++i) {
            const BrainCastView& v = m_pScene->Get(i);
            if (v.charaId != kGimmickCarrier || v.active == 0 || v.chara == gimmick->chara) {
                continue;
            }
            const float d = LengthSq3(Sub3(v.pos, self3));
            if (d <= otherDist) {
                other = &v;
                otherDist = d;
            }
        }
        if (other == nullptr) {
            return true;
        }
        m_pTarget = other->cast;
        m_pTargetChara = other->chara;
        m_StateTime = 0.0f;
        m_StateCount = 0;
        m_StepTime = 0.0f;
        return false;
    }
    const Vector4 self3 = SelfPos();
    const Vector4 toGimmick{gimmick->pos.x - self3.x, 0.0f, gimmick->pos.z - self3.z, 0.0f};
    const float along = LengthSq3(toGimmick) > 1e-12f ? Dot3(Unit3(toGimmick), heading) : 1.0f;
    if (HorizontalDistSq(self3, pushAt) <= kPushReach * kPushReach &&
        std::acos(std::fmax(-1.0f, std::fmin(1.0f, along))) <= kPushAngle) {
        Vector4 rot;
        self.GetRot(&rot);
        rot.y = std::atan2(toGimmick.x, toGimmick.z);
        self.SetRotation(rot);
        self.SetAction(0, 0);
        self.CommandAttack(0);
        m_StepTime = 0.0f;
        // The carrier learns it is pushed once the update worker applies the request.
        CharaOutboxEntry entry;
        entry.kind = CharaOutboxEntry::kGimmickRequest;
        entry.target = gimmick->chara;
        self.PostRequest(entry);
        m_StateCount = 1;
        return false;
    }
    const Vector4 toPush{pushAt.x - self3.x, 0.0f, pushAt.z - self3.z, 0.0f};
    self.CommandMove(LengthSq3(toPush) > 1e-12f ? Unit3(toPush) : m_MoveVec);
    if (!self.IsAction(kActAttack, -1) && !JumpToGoal()) {
        self.CommandAction2();
    }
    return false;
}
