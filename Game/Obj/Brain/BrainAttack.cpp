// The attack, action and scripted states, and the surround of a crowd of one kind.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/ChargeTable.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Placement/Path.h"

#include <algorithm>
#include <cmath>

using namespace actvec;

namespace {

constexpr float kBrainPi = 3.14159265358979f;

bool HasCombo(const CActCharacter& self, std::int32_t kind) {
    return self.SearchComboAttack(kind, nullptr);
}

} // namespace

// Opens the attack state. Side 0 lets ChooseFreeAttack pick the kind, any other side is resolved
// by ChargeOfRuleParam. If neither finds a kind the state is still entered without a command, and
// UpdateAttack ends it once no attack is running or pending.
void CBrainAI::StartAttack(std::int32_t side, const sAILevel* level) {
    if (m_pSelf == nullptr || level == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const bool busy = self.IsAction(6, -1) || self.IsAction(12, -1) || self.IsAction(4, -1) || self.IsAction(10, -1);
    const bool transformed = (m_CharaId == 80 || m_CharaId == 75 || m_CharaId == 84) && self.IsTransform();
    // Either situation bit turns the attack into a short move, unless one of the listed actions is
    // running or one of the three listed characters is transformed.
    if (!busy && !transformed && (m_Situation & ((1u << 7) | (1u << 8))) != 0) {
        StartMove(AI_STATE_MOVE_SHORT);
        return;
    }
    // Must be set before the choice below, because ChooseFreeAttack reads its rates from this
    // record.
    m_pLevelRec = level;
    m_State = AI_STATE_ATTACK;
    m_AttackSide = static_cast<std::uint32_t>(side);
    std::int32_t kind = -1;
    if (side == 0) {
        kind = ChooseFreeAttack(false);
    } else {
        kind = ChargeOfRuleParam(side, 12);
    }
    if (kind >= 0) {
        self.CommandAttack(kind);
    }
    // The draw is 0 to 99, so rate 0 never passes and rate 100 always does.
    m_bCombo = static_cast<std::int32_t>(Draw() % 100u) < level->m_ComboRate ? 1 : 0;
    // A distance class outside 0 to 4 uses the last entry, which keeps the index inside the rate
    // array.
    const std::int32_t c = m_DistClass >= 0 && m_DistClass < 5 ? m_DistClass : 4;
    m_bHold = static_cast<std::int32_t>(Draw() % 100u) < level->m_GroupCRate[c] ? 1 : 0;
}

// Returns an attack kind, or -1 when the character has none that fits. Each of three groups gets
// its own roll, and one of those that pass is drawn evenly; kinds 0 and 1 are the fallback. Needs
// m_pSelf and m_pLevelRec set.
std::int32_t CBrainAI::ChooseFreeAttack(bool chain) {
    const CActCharacter& self = *m_pSelf;
    const sAILevel* level = m_pLevelRec;
    const std::int32_t groupRate[3] = {level->m_GroupARate, level->m_GroupBRate,
                                       level->m_GroupCRate[m_DistClass >= 0 && m_DistClass < 5 ? m_DistClass : 4]};
    std::int32_t candidates[3];
    std::int32_t count = 0;
    for (std::int32_t g = 0; g < 3; ++g) {
        if (static_cast<std::int32_t>(Draw() % 100u) < groupRate[g]) {
            // Group g owns a pair of kinds: 12 and 13, 14 and 15, 16 and 17. A group counts as a
            // candidate if the character has at least one of its pair.
            const std::int32_t first = 12 + 2 * g;
            if (HasCombo(self, first) || HasCombo(self, first + 1)) {
                candidates[count++] = first;
            }
        }
    }
    if (count > 0) {
        const std::int32_t first = candidates[Draw() % static_cast<std::uint32_t>(count)];
        const bool a = HasCombo(self, first);
        const bool b = HasCombo(self, first + 1);
        if (a && b) {
            return (Draw() % 2u) == 0 ? first + 1 : first;
        }
        return a ? first : first + 1;
    }
    const bool k0 = HasCombo(self, 0);
    const bool k1 = HasCombo(self, 1);
    if (k0 && k1) {
        const bool air = self.IsMoveState(1);
        const std::int32_t rate = chain ? (air ? level->m_AltAtkRateChainAir : level->m_AltAtkRateChain)
                                        : (air ? level->m_AltAtkRateAir : level->m_AltAtkRate);
        // The rate itself is included here, unlike in the group rolls: rate 30 gives kind 1 on
        // draws 0 to 30.
        return static_cast<std::int32_t>(Draw() % 100u) <= rate ? 1 : 0;
    }
    return k0 ? 0 : (k1 ? 1 : -1);
}

// Returns true when the attack state is over. Otherwise it keeps the lock-on and movement current,
// issues a pending attack, and extends the combo from the cancel window.
bool CBrainAI::UpdateAttack() {
    CActCharacter& self = *m_pSelf;
    const BrainCastView* view = TargetView();
    if (view != nullptr && view->chara != nullptr) {
        // A target view with smoke set clears the lock-on; without a view the old lock-on stays.
        self.SetLockOnTarget(view->smoke != 0 ? nullptr : view->chara);
    }
    self.CommandMove(m_MoveVec);
    const bool attacking = self.IsAction(4, -1);
    const std::int32_t pending = self.GetAtkPhase();
    if (!attacking && pending < 0) {
        return true;
    }
    // The attack action has ended but its attack object remains with a follow-up pending. The
    // character is put back to action 0 first, then the pending value is issued as the attack
    // kind.
    if (self.GetAttack() != nullptr && !attacking && self.IsInCancelWindow() && pending >= 0) {
        self.SetAction(0, 0);
        self.CommandAttack(pending);
    }
    if (self.GetAttack() == nullptr) {
        return true;
    }
    // Chains only while nothing is pending, so a queued attack is not replaced by a new choice.
    if (self.GetAtkPhase() < 0 && m_bCombo != 0 && m_pLevelRec != nullptr && self.IsInCancelWindow()) {
        const std::int32_t kind = ChooseFreeAttack(true);
        if (kind >= 0) {
            self.CommandAttack(kind);
        }
        // Nothing became pending, so the combo stops. Otherwise the next link is rolled again: at
        // a rate of 50 a second link follows the first half of the time.
        if (self.GetAtkPhase() < 0) {
            m_bCombo = 0;
        } else {
            const bool missed = self.m_bHitConfirm == 0 && self.m_atkHitCount2 != 0;
            const std::int32_t rate = missed ? m_pLevelRec->m_ComboRateMissed : m_pLevelRec->m_ComboRate;
            m_bCombo = static_cast<std::int32_t>(Draw() % 100u) < rate ? 1 : 0;
        }
        const std::int32_t c = m_DistClass >= 0 && m_DistClass < 5 ? m_DistClass : 4;
        m_bHold = static_cast<std::int32_t>(Draw() % 100u) < m_pLevelRec->m_GroupCRate[c] ? 1 : 0;
    }
    // Asked for only while neither hold flag is set, so a hold already under way is not commanded
    // again.
    if (m_bHold != 0 && self.m_bHoldCharge[0] == 0 && self.m_bHoldCharge[1] == 0) {
        self.CommandHold(0);
        self.CommandHold(1);
    }
    return false;
}

// Enters the surround only when more than five of the kind are present, the same limit at which
// UpdateSurround gives up. The start time may be set even when the state is not entered.
void CBrainAI::StartSurround() {
    if (m_State == AI_STATE_SURROUND || m_pSelf == nullptr) {
        return;
    }
    const std::int32_t word4 = m_pSelf->GetParamWord4();
    if (m_CharaId == 82 && m_pSelf->IsTransform() && word4 > 0 && m_pTarget != nullptr) {
        const float step = (m_Dist[1] * 0.5f * kBrainPi) / static_cast<float>(word4);
        const Vector4 from = Sub3(SelfPos(), m_TargetPos);
        float a = std::atan2(from.x, from.z);
        // atan2 gives negative angles for half the circle; they are moved into 0 to 2 pi, so -pi/2
        // becomes 3 pi/2.
        if (a < 0.0f) {
            a += 2.0f * kBrainPi;
        }
        // Turns the place on the circle into a start time: with a step of 2, an angle of pi gives
        // 0.5 * 2 + 1 + 1 = 3.
        m_StateTime = a / (2.0f * kBrainPi) * step + step * 0.5f + 1.0f;
    }
    if (m_pCtrl != nullptr && m_pCtrl->GetKindNum(m_CharaId) > 5) {
        m_State = AI_STATE_SURROUND;
        m_StartPos2 = SelfPos();
        m_pSelf->CommandAction2B();
    }
}

// Returns true when the surround ends. Members of one kind spread over two rings around the
// target, and the phase shared through m_pCtrl keeps them turning together.
bool CBrainAI::UpdateSurround() {
    if (m_CharaId < 0 || m_pCtrl == nullptr) {
        return false;
    }
    CActCharacter& self = *m_pSelf;
    const std::int32_t i = m_pCtrl->GetKindIndex(m_CharaId, m_pSelf);
    std::int32_t n = m_pCtrl->GetKindNum(m_CharaId);
    if (n <= 5) {
        return true;
    }
    // The two rings hold 20 and 50 members, so an index of 70 or more has no place.
    if (self.IsAction(13, -1) || i >= 70 || i < 0 || m_pTarget == nullptr) {
        self.m_speedRate = 1.0f;
        return true;
    }
    if (!self.IsAction(2, -1)) {
        self.CommandAction2B();
        return false;
    }
    // A zero pace word would divide the ring step by zero: the surround ends instead.
    const std::int32_t word4 = self.GetParamWord4();
    if (word4 <= 0) {
        return true;
    }
    const float shared = m_pCtrl->GetRingPhase(m_CharaId);
    // Index 0 leads: it publishes its own time and takes the shared one only when they are more
    // than 10 apart. The others copy the shared time whenever it differs from the whole number
    // they last stored.
    if (i == 0) {
        if (std::fabs(shared - m_StateTime) > 10.0f) {
            m_StateTime = shared;
        }
        m_pCtrl->SetRingPhase(m_CharaId, m_StateTime);
    } else if (std::fabs(shared - static_cast<float>(m_StateStep)) > 0.01f) {
        m_StateTime = shared;
        m_StateStep = static_cast<std::uint32_t>(shared);
    }
    std::int32_t ring = 20;
    float radius = m_Dist[1];
    // Members from index 20 on form the outer ring, so the first 20 are taken off the number that
    // divides the circle.
    if (i >= 20) {
        n -= 20;
        ring = 50;
        radius = m_Dist[2];
    }
    n = std::min(n, ring);
    // The outer ring keeps its full index, which turns the ring as a whole but not its spacing:
    // with 8 members, index 20 lies 2.5 turns round and each neighbour is 45 degrees further.
    const float place = 2.0f * kBrainPi / static_cast<float>(n) * static_cast<float>(i);
    // The time for one full turn. It grows with the radius, so the goals on both rings travel at
    // the same speed; radius 3 and word 100 give 3 pi / 0.75, about 12.6.
    const float step = (radius * kBrainPi) / (static_cast<float>(word4) * 0.75f * 0.01f);
    const float phase = (m_StateTime - std::trunc(m_StateTime / step) * step) * 2.0f * kBrainPi / step + place;
    const Vector4 goal{m_TargetPos.x - std::sin(phase) * radius, m_TargetPos.y, m_TargetPos.z - std::cos(phase) * radius,
                       1.0f};
    self.CommandMove(Unit3(Sub3(goal, SelfPos())));
    self.CommandAction2B();
    return false;
}

// Walks from point to point and returns true, with the character set to action 0, when there is no
// path or no further point.
bool CBrainAI::UpdatePath() {
    m_DecideTimer = 0.0f;
    CActCharacter& self = *m_pSelf;
    // No field-object control reaches the brain: the objects it would wait for count as settled.
    m_PathWaitKind = -1;
    const CPath* path = CPath::GetCurrent();
    Vector4 point;
    if (path == nullptr || !path->GetPointPos(m_PathId, m_PathPoint, &point)) {
        self.SetAction(0, 0);
        return true;
    }
    const Vector4 pos = SelfPos();
    const float dx = point.x - pos.x;
    const float dz = point.z - pos.z;
    // Arrival is measured on the ground plane only: within 2 while a lane is still to be taken,
    // within 0.5 afterwards.
    const float radiusSq = m_PathLane != 0 ? 4.0f : 0.25f;
    if (dx * dx + dz * dz < radiusSq) {
        // The first arrival moves onto the enemy's lane; the lanes interleave in threes after it.
        m_PathPoint += m_PathLane != 0 ? m_PathLane : 3;
        m_PathLane = 0;
        // Read again at once, so this think already heads for the new point. With lane 2, a start
        // at point 0 goes on to 2, 5 and 8.
        if (!path->GetPointPos(m_PathId, m_PathPoint, &point)) {
            self.SetAction(0, 0);
            return true;
        }
        if (CPath::GetPointAttribute(m_PathId, m_PathPoint) > 0) {
            self.CommandJump(false);
        } else {
            self.CommandAction2();
        }
    }
    const Vector4 d = Unit3({point.x - pos.x, 0.0f, point.z - pos.z, 0.0f});
    self.SetRotation({0.0f, GetDirAngle(d) * 0.017453293f, 0.0f, 0.0f});
    self.CommandMove(d);
    // Action 6 is left to finish, so a jump begun at a point is not overridden by the walking
    // command.
    if (!self.IsAction(6, -1)) {
        self.CommandAction2();
    }
    return false;
}

bool CBrainAI::UpdateAmbush() {
    m_DecideTimer = 0.0f;
    CActCharacter& self = *m_pSelf;
    bool near = false;
    if (const BrainCastView* t = TargetCharaView(); t != nullptr) {
        near = Length3(Sub3(t->pos, SelfPos())) < m_Dist[1];
    }
    // Damage or a target closer than m_Dist[1] ends the ambush; without a target view only damage
    // can.
    if (self.GetVitality() < self.GetMaxVitality() || near) {
        m_DecideTimer = 100000.0f;
        return true;
    }
    return false;
}

// Waits while action 16 number 2 runs. After that, actions 0 and 6 are kept and anything else is
// forced to action 0.
bool CBrainAI::UpdateRecover() {
    CActCharacter& self = *m_pSelf;
    if (self.IsAction(16, 2)) {
        return false;
    }
    if (self.IsAction(0, -1) || self.IsAction(6, -1)) {
        return true;
    }
    self.SetAction(0, 0);
    return true;
}

namespace {

// The charge sets a charge sequence draws from, bit b standing for charge 19 + b.
constexpr std::uint8_t kChargeSets[15] = {0x2, 0x8, 0x1, 0x4, 0x3, 0xA, 0x6, 0xC, 0x9, 0x5, 0xE, 0xB, 0x7, 0xD, 0xF};

} // namespace

// Issues the first charge at once and returns false if nothing was started. The table index is
// kept in m_MoveMode, where UpdateChargeSequence reads it for the later charges.
bool CBrainAI::StartChargeSequence(std::int32_t table, std::int32_t low, std::int32_t high) {
    if (m_State == AI_STATE_CHARGE_SEQUENCE || m_pSelf == nullptr) {
        return false;
    }
    // A table index past the table or a range that runs backwards comes from a bad rule: nothing starts.
    if (table < 0 || table >= 15 || high < low) {
        return false;
    }
    m_MoveMode = static_cast<std::uint32_t>(table);
    // The upper bound is left out when the range is open: 2 to 5 gives 2, 3 or 4, while 3 to 3
    // gives 3.
    m_StateCount = high == low ? static_cast<std::uint32_t>(high)
                               : static_cast<std::uint32_t>(low) + Draw() % static_cast<std::uint32_t>(high - low);
    if (!ChargeFromSet(kChargeSets[table])) {
        return false;
    }
    m_State = AI_STATE_CHARGE_SEQUENCE;
    // The charge just issued counts as one, so a count of 3 leaves two; a count of 0 still issues
    // this one.
    if (m_StateCount > 0) {
        --m_StateCount;
    }
    return true;
}

// Draws evenly among the set bits: 0x5 has bits 0 and 2, so charge 19 or 21 follows.
bool CBrainAI::ChargeFromSet(std::uint32_t set) {
    std::int32_t bits[18];
    std::int32_t count = 0;
    for (std::int32_t b = 0; b < 18; ++b) {
        if ((set >> b & 1u) != 0) {
            bits[count++] = b;
        }
    }
    // An empty set must return here, or the draw below would take a remainder by zero.
    if (count == 0) {
        return false;
    }
    const std::int32_t pick = bits[Draw() % static_cast<std::uint32_t>(count)];
    if (m_pSelf->GetAttack() != nullptr) {
        m_pSelf->SetAction(0, 0);
    }
    m_pSelf->CommandAttack(19 + pick);
    return true;
}

bool CBrainAI::UpdateChargeSequence() {
    CActCharacter& self = *m_pSelf;
    if (!self.IsAction(4, -1)) {
        return true;
    }
    if (!self.IsInCancelWindow()) {
        return false;
    }
    // Each cancel window uses up one charge. When none is left, a chaining rule drops the attack
    // and decides anew; without one the attack plays out and the sequence ends with action 4.
    if (m_StateCount > 0 && m_MoveMode < 15) {
        ChargeFromSet(kChargeSets[m_MoveMode]);
        --m_StateCount;
    } else if (m_pCurRule != nullptr && m_pCurRule->m_bChain != 0) {
        m_DecideTimer = 0.0f;
        if (self.GetAttack() != nullptr) {
            self.SetAction(0, 0);
        }
        DecideNow();
    }
    return false;
}

// Shared step of the short action states; true means the state is over, as it is at once for a
// state not listed.
bool CBrainAI::UpdateActionState() {
    CActCharacter& self = *m_pSelf;
    switch (m_State) {
    case AI_STATE_GUARD:
        if (self.IsAction(13, -1)) {
            return true;
        }
        self.CommandGuard();
        return false;
    case AI_STATE_DODGE:
        if (!self.IsAction(7, -1) && !self.IsAction(8, -1) && !self.IsAction(4, 13)) {
            return true;
        }
        // While the dodge still runs, attribute bit 3 ends the state early, but not under a
        // chaining rule.
        return (m_pCurRule == nullptr || m_pCurRule->m_bChain == 0) && (self.GetAttrFlags() >> 3 & 1u) != 0;
    case AI_STATE_JUMP_DIR:
        if (!self.IsAction(6, -1) || m_pTarget == nullptr) {
            return true;
        }
        // Steers along the stored direction only while the target is at least 4 away; closer in,
        // no move is commanded.
        if (m_TargetDist >= 4.0f) {
            self.CommandMove(m_StrollDir);
        }
        return false;
    case AI_STATE_AIR_ACTION:
        if (!self.IsAction(12, -1) || (m_pCurRule != nullptr && m_pCurRule->m_bChain != 0)) {
            return true;
        }
        self.CommandMove(m_MoveVec);
        return false;
    case AI_STATE_HISHOU:
        if (m_pTarget != nullptr && m_DistClass < 2) {
            return true;
        }
        return !self.IsAction(10, -1);
    case AI_STATE_AIR_ACTION_B:
        // Stays in the state for the first 10 units of action 12; leaving it sets the decide timer
        // to its full interval.
        if (self.IsAction(12, -1) && self.GetActTime() < 10.0f) {
            return false;
        }
        m_DecideTimer = m_DecideInterval;
        return true;
    case AI_STATE_SEQUENCE_NEXT:
        if (!self.IsAction(18, -1)) {
            return true;
        }
        // The taunt's closing numbers (2, 5, 8, 11, 14) keep the state; the others leave it to the
        // category test above.
        return false;
    case AI_STATE_RETURN_HOME: {
        const Vector4 to = Sub3(m_HomePos, SelfPos());
        // Home counts as reached within 0.5, the squared distance being 0.25.
        if (LengthSq3(to) <= 0.25f) {
            m_RuleTime = 0.0f;
            m_StateTime = 0.0f;
            m_bRoute = 0;
            m_BlockTime = 0.0f;
            return true;
        }
        self.CommandMove(Unit3(to));
        self.CommandMoveStart();
        return false;
    }
    default: return true;
    }
}

// Stores the direction that UpdateActionState steers along. Parameters 1 to 3 add quarter turns to
// the facing, 14 draws any whole degree regardless of it, 17 stores a zero vector, and others go
// straight ahead. At yaw 0, parameter 1 points along +x.
void CBrainAI::StartJumpDir(std::int32_t param) {
    Vector4 rot;
    m_pSelf->GetRot(&rot);
    float a = rot.y;
    switch (param) {
    case 1: a += 0.5f * kBrainPi; break;
    case 2: a += kBrainPi; break;
    case 3: a += 1.5f * kBrainPi; break;
    case 14: a = static_cast<float>(Draw() % 360u) * kBrainPi / 180.0f; break;
    default: break;
    }
    m_StrollDir = param == 17 ? Vector4{} : Vector4{std::sin(a), 0.0f, std::cos(a), 0.0f};
    m_pSelf->CommandJump(false);
    m_State = AI_STATE_JUMP_DIR;
}

void CBrainAI::StartSequenceNext() {
    // The taunt in progress names the level that follows it.
    std::int32_t level = -1;
    // Numbers 1, 4, 7, 10 and 13 map to levels 0 to 4. Any other number commands no taunt but
    // still enters the state, which ends once action 18 is not running.
    switch (m_pSelf->GetActNo()) {
    case 1: level = 0; break;
    case 4: level = 1; break;
    case 7: level = 2; break;
    case 10: level = 3; break;
    case 13: level = 4; break;
    default: break;
    }
    if (level >= 0) {
        m_pSelf->CommandTaunt(level);
    }
    m_State = AI_STATE_SEQUENCE_NEXT;
}
