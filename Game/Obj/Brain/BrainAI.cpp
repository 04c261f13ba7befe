/*
 * Drives one AI character: it measures the target, condenses what it finds into situation bits,
 * picks a rule at intervals and runs the current state. The think loop looks its targets up by
 * pointer in the scene's BrainCastView copies, while it reads and commands its own character
 * directly. Order matters within an update: UpdateTargetInfo gives the distance, UpdateSituation
 * turns it into bits and a distance class, Decide acts on those, and ThinkState runs the state
 * last. A character should be bound before SetAIData, which reads its id and object type.
 */
#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/CastCamera.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Placement/Path.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace actvec;

namespace {

// The path lane counter the path walk hands out; Init starts it over.
std::atomic<std::int32_t> g_pathLane{1};

// Capture and SetTarget static_cast to CActCharacter on this answer alone, so a type listed here
// must really be one.
bool IsCharaObjType(std::int32_t type) {
    return (type >= 1 && type <= 4) || type == 11;
}

// The cast's own rate value per target distance class.
constexpr float kClassRate[5] = {1.0f, 1.0f, 1.25f, 1.8f, 2.1f};

} // namespace

// --- the scene copy ---

bool CBrainScene::Add(const BrainCastView& view) {
    if (m_count >= kBrainSceneMax) {
        // Logged once per scene object, or a crowded stage would repeat the line for every cast
        // left out.
        if (m_bFullLogged == 0) {
            platform::os::DebugPrint("CBrainScene::Add: more than %d casts, the rest are left out\n",
                                     kBrainSceneMax);
            m_bFullLogged = 1;
        }
        return false;
    }
    m_views[m_count++] = view;
    return true;
}

BrainCastView CBrainScene::Capture(CActCast* cast) {
    BrainCastView v;
    // A null cast gives the default view, and a cast that is no character keeps the defaults in
    // the character fields below.
    if (cast == nullptr) {
        return v;
    }
    v.cast = cast;
    cast->GetPos(&v.pos);
    cast->GetRot(&v.rot);
    v.vitality = cast->GetVitality();
    v.maxVitality = cast->GetMaxVitality();
    v.radius = cast->GetHitRadius(0);
    v.objType = cast->GetObjType();
    v.team = cast->GetTeam();
    v.active = cast->IsActive() ? 1 : 0;
    if (IsCharaObjType(v.objType)) {
        auto* chara = static_cast<CActCharacter*>(cast);
        v.chara = chara;
        v.charaId = chara->GetCharaId();
        v.actKind = chara->GetActKind();
        v.actNo = chara->GetActNo();
        v.actTime = chara->GetActTime();
        v.holdTime[0] = chara->GetHoldTime(0);
        v.holdTime[1] = chara->GetHoldTime(1);
        v.style = chara->GetStyle();
        v.transformed = chara->IsTransform() ? 1 : 0;
        v.bodySize = chara->GetHeightValue();
        v.smoke = chara->IsState(9) ? 1 : 0;
        v.kachidoki = chara->IsKachidokiMode() ? 1 : 0;
        v.riding = chara->m_pRide != nullptr ? 1 : 0;
        v.targetable = chara->GetVitality() > 0.0f ? 1 : 0;
        v.gimmickBusy = chara->IsGimmickBusy() || chara->IsGimmickRequest() ? 1 : 0;
        v.gimmickPartner = chara->GetGimmickPartner();
    }
    return v;
}

BrainCameraView CBrainScene::CaptureCamera() {
    BrainCameraView v;
    if (const ICastCamera* camera = GetCastCamera()) {
        v.followed = camera->GetFollowedCast();
        v.valid = camera->GetCurrentView(&v.eye, &v.target) ? 1 : 0;
    }
    return v;
}

namespace {
std::atomic<const CBrainScene*> g_stageScene{nullptr};
}

const CBrainScene* CBrainScene::GetStage() {
    // Pairs with the release store in SetStage: a thread that sees the pointer also sees what was
    // written to the scene before it was published. It does not keep the scene alive.
    return g_stageScene.load(std::memory_order_acquire);
}

void CBrainScene::SetStage(const CBrainScene* scene) {
    g_stageScene.store(scene, std::memory_order_release);
}

const BrainCastView* CBrainScene::Find(const CActCast* cast) const {
    if (cast == nullptr) {
        return nullptr;
    }
    // Compares addresses only and never reads through `cast`, so a pointer to a cast that has left
    // the scene simply finds nothing.
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_views[i].cast == cast) {
            return &m_views[i];
        }
    }
    return nullptr;
}

// --- binding and data ---

CBrainAI::CBrainAI() : CBrainBase(kBrainKindAI) {}

void CBrainAI::Init() {
    m_CtrlKind = kBrainCtrlEnemy;
    m_pChara = m_pSelf = m_pPlayable = m_pZako = nullptr;
    // Assigning through the base reference replaces the CBrainAIWork part in one go and leaves the
    // rest of the brain alone.
    static_cast<CBrainAIWork&>(*this) = CBrainAIWork{};
    // The counter is shared by all brains, so one Init restarts the lanes for everyone. It must
    // start at 1 or 2: StartPath flips it with xor 3, and 1 xor 3 = 2, 2 xor 3 = 1, while a start
    // of 0 would give 0 and 3.
    g_pathLane.store(1);
}

void CBrainAI::ClearWork() {
    static_cast<CBrainAIWork&>(*this) = CBrainAIWork{};
    m_bActive = 1;
}

// Restarts decisions, target and state but keeps the bound character and its AI data. The rule
// stocks go to zero here; SetAIData is what fills them from the rules.
void CBrainAI::Reset() {
    m_DecideMode = 0;
    m_DecideTimer = m_DecideInterval = m_RuleTime = 0.0f;
    std::memset(m_RuleStock, 0, sizeof(m_RuleStock));
    m_pCurRule = nullptr;
    m_CurRule = 0;
    m_CurKind = -1;
    m_bRuleOpenEnd = 0;
    m_pTarget = nullptr;
    m_pTargetChara = nullptr;
    m_pSubTarget = nullptr;
    // Both are set together so that ThinkState sees no state change on its next run.
    m_State = m_PrevState = AI_STATE_WAIT;
    m_Situation = m_PrevSituation = 0;
    m_DistClass = 0;
    m_WaitTime = m_StateTime = m_ClassTime = m_TargetTime = m_StateParam = m_LostSightTime = 0.0f;
    m_StateStep = 0;
    m_LastRule = -1;
    m_AreaId = -1;
    m_ExtValue = 0;
    m_bActive = 1;
}

// The three binders differ in which of m_pZako and m_pPlayable they set. StartPath and StartAmbush
// do nothing without m_pZako, so they have no effect on a boss or a playable character.
void CBrainAI::SetZako(CActCharacter* chara) {
    m_pChara = m_pSelf = chara;
    m_pZako = chara;
    m_pPlayable = nullptr;
    m_CharaId = chara != nullptr ? chara->GetCharaId() : -1;
    // Needs m_pSelf, set above. Home is wherever the character stands when it is bound, so place
    // it first.
    m_HomePos = SelfPos();
}

void CBrainAI::SetPlayable(CActCharacter* chara) {
    m_pChara = m_pSelf = chara;
    m_pPlayable = chara;
    m_pZako = nullptr;
    m_CharaId = chara != nullptr ? chara->GetCharaId() : -1;
    m_HomePos = SelfPos();
}

void CBrainAI::SetBoss(CActCharacter* chara) {
    m_pChara = m_pSelf = chara;
    m_pPlayable = m_pZako = nullptr;
    m_CharaId = chara != nullptr ? chara->GetCharaId() : -1;
    m_HomePos = SelfPos();
}

void CBrainAI::SetAIData(const CAIData* ai, std::int32_t level, const sActionTable* /*actions*/) {
    m_pAIData = ai;
    // LevelRecord indexes with this unchecked, hence the clamp to 0..99: level 150 becomes 99.
    m_Level = level < 0 ? 0 : (level >= kAILevelCount ? kAILevelCount - 1 : level);
    if (m_pSelf != nullptr) {
        m_CharaId = m_pSelf->GetCharaId();
    }
    if (ai == nullptr) {
        return;
    }
    std::memset(m_RuleStock, 0, sizeof(m_RuleStock));
    if (ai->m_RuleNum > kBrainRuleStockMax) {
        // The stock has room for 1,024 rules; a bigger file is refused and the brain takes the
        // fallbacks of a file without rules.
        platform::os::DebugPrint("CBrainAI::SetAIData: character %d has %d rules, more than %d; none used\n",
                                 m_CharaId, ai->m_RuleNum, kBrainRuleStockMax);
    }
    // RuleCount is 0 for a file over the limit, so this loop cannot run past the stock array.
    const std::int32_t count = RuleCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // Only the low 16 bits are kept: a stock of -1 becomes 65535.
        m_RuleStock[i] = static_cast<std::uint16_t>(ai->m_pRule[i].m_Stock & 0xFFFF);
    }
    for (int i = 0; i < 8; ++i) {
        // The file holds hundredths: 250 becomes 2.5.
        m_Dist[i] = static_cast<float>(ai->m_Dist[i]) * 0.01f;
    }
    // Kept undivided: class 4 reaches practically any distance.
    m_DistFar = m_DistFar2 = static_cast<float>(ai->m_Dist[3]) + 1000.0f;
    m_DecideTimer = 0.0f;
    m_DecideInterval = GetDecideInterval();
    // Object type 1 locks on only within the third distance; other types, or no character, get the
    // far limit.
    m_LockOnRange = (m_pSelf != nullptr && m_pSelf->GetObjType() == 1) ? m_Dist[2] : m_DistFar;
    // Worked out once here because Update would otherwise have to search the rules every frame. It
    // has to follow the binding of the new data.
    m_bHasTimedRules = (HasRuleUsingCondition(30) || HasRuleUsingCondition(31)) ? 1 : 0;
    m_ExtValue = 0;
    m_AreaId = -1;
}

void CBrainAI::Seed(std::uint32_t stageSeed, std::uint32_t slot) {
    // The same stage seed and slot give the same draws again, while the slot gives each brain its
    // own sequence.
    std::seed_seq seq{stageSeed, slot, 0x6272u};
    m_rand.seed(seq);
}

std::uint32_t CBrainAI::Draw() {
    return static_cast<std::uint32_t>(m_rand());
}

std::uint16_t CBrainAI::GetRuleStock(std::int32_t rule) const {
    return rule >= 0 && rule < kBrainRuleStockMax ? m_RuleStock[rule] : 0;
}

// The one gate to the rules: missing data, no array, or more than the stock can hold all read as
// 0, and Rule then returns null for any index.
std::int32_t CBrainAI::RuleCount() const {
    if (m_pAIData == nullptr || m_pAIData->m_pRule == nullptr || m_pAIData->m_RuleNum <= 0 ||
        m_pAIData->m_RuleNum > kBrainRuleStockMax) {
        return 0;
    }
    return m_pAIData->m_RuleNum;
}

const sAIRule* CBrainAI::Rule(std::int32_t index) const {
    return index >= 0 && index < RuleCount() ? &m_pAIData->m_pRule[index] : nullptr;
}

const sAILevel* CBrainAI::LevelRecord() const {
    return m_pAIData != nullptr ? &m_pAIData->m_Level[m_Level] : nullptr;
}

Vector4 CBrainAI::SelfPos() const {
    Vector4 p;
    if (m_pSelf != nullptr) {
        m_pSelf->GetPos(&p);
    }
    return p;
}

const BrainCastView* CBrainAI::TargetView() const {
    return m_pScene != nullptr ? m_pScene->Find(m_pTargetCast) : nullptr;
}

const BrainCastView* CBrainAI::TargetCharaView() const {
    return m_pScene != nullptr ? m_pScene->Find(m_pTargetChara) : nullptr;
}

// --- the think loop ---

void CBrainAI::Think(CActCharacter& chara, float frameTime) {
    if (m_pSelf == nullptr) {
        SetChara(&chara);
    }
    Think(frameTime);
}

void CBrainAI::Think(float frameTime) {
    if (m_pSelf == nullptr) {
        return;
    }
    // Only these two control kinds wait for the controller to run; other kinds, or a brain without
    // a controller, go on.
    if ((m_CtrlKind == kBrainCtrlEnemy || m_CtrlKind == kBrainCtrlPlayer) && m_pCtrl != nullptr &&
        !m_pCtrl->IsRunning()) {
        return;
    }
    if (m_pSelf->GetVitality() <= 0.0f || frameTime <= 0.000001f) {
        return;
    }
    const bool control = m_pCtrl == nullptr || m_pCtrl->IsControlEnabled();
    if (m_bEnable != 0 && control) {
        Update(frameTime);
        return;
    }
    // With control switched off, cut-in phases 8 to 10 still let the current state run on, but no
    // decision is made and the decision timers stand still.
    if (m_bEnable == 1 && !control && m_pCtrl != nullptr && m_bActive != 0) {
        const std::int32_t phase = m_pCtrl->GetCutInPhase();
        if (phase >= 8 && phase <= 10) {
            UpdateTargetInfo(frameTime);
            ThinkState();
        }
    }
}

void CBrainAI::Update(float frameTime) {
    if (m_bActive == 0 || m_pSelf == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    UpdateSight(frameTime);
    UpdateTargetInfo(frameTime);
    if (m_pTarget == nullptr) {
        SelectTarget();
    } else {
        const BrainCastView* view = m_pScene != nullptr ? m_pScene->Find(m_pTarget) : nullptr;
        // A target missing from the scene copy counts as lost, and so does a missing scene. The
        // state is ended too, since it was working on the old target.
        if (view == nullptr || view->active == 0) {
            SelectTarget();
            EndState();
        }
    }
    // True only when the action has changed since the last update, so the speed rate is touched at
    // the change and not every frame. The reset to 1 comes second and wins when both cases apply.
    if (!self.IsAction(m_LastActCategory, m_LastActNo)) {
        if (self.IsAction(1, -1) && m_State == AI_STATE_STROLL) {
            self.m_speedRate = self.GetActNo() == 2 ? 0.3f : 0.25f;
        }
        if (m_LastActCategory == 1 && m_LastActNo >= 1 && m_LastActNo <= 3) {
            self.m_speedRate = 1.0f;
        }
    }
    if (m_pSubTarget != nullptr) {
        const BrainCastView* view = m_pScene != nullptr ? m_pScene->Find(m_pSubTarget) : nullptr;
        if (view == nullptr || view->active == 0) {
            m_pSubTarget = nullptr;
            UpdateTargetInfo(frameTime);
        }
    }
    const sAILevel* level = LevelRecord();
    // For ids from 70 up, too few attackers on the target speed up thinking. The half is an
    // integer: a limit of 5 gives 2, so 0 or 1 attackers qualify. Only this local frame time is
    // scaled, hence the decision, rule and air timers below; the character's own frame step is
    // not.
    if (m_CharaId >= 70 && level != nullptr && level->m_GroupLimit > 0 && m_pCtrl != nullptr &&
        m_pCtrl->CountAttackers(m_CharaId, m_pTarget) < level->m_GroupLimit / 2) {
        frameTime *= 1.55f;
    }
    m_LastActCategory = self.GetActKind();
    m_LastActNo = self.GetActNo();
    // A gimmick request overrides whatever state is running, and the cleared decision timer holds
    // back the next rule.
    if (self.IsGimmickRequest() && m_State != AI_STATE_GIMMICK) {
        m_State = AI_STATE_GIMMICK;
        m_DecideTimer = 0.0f;
        m_StateTime = 0.0f;
    }
    if (self.IsAction(13, -1) && m_State <= 9) {
        m_RuleTime = 0.0f;
    }
    if (m_pAIData != nullptr) {
        m_FrameTime = frameTime;
        m_DecideTimer += frameTime;
        m_RuleTime -= frameTime;
        m_AirActionTimer += frameTime;
        // A chained rule fills the timer, so the next decision falls in this same update.
        if (m_pCurRule != nullptr && m_pCurRule->m_bChain != 0) {
            m_DecideTimer = m_DecideInterval;
        }
        // Timed conditions likewise cut the wait short, but only in states 0 and 1, so a busier
        // state is not interrupted by them.
        if (m_State <= 1 && m_bHasTimedRules != 0 && (CheckCondition(30) || CheckCondition(31))) {
            m_DecideTimer = m_DecideInterval;
        }
    }
    bool groupStarted = false;
    if (m_CharaId >= 70 && m_State != AI_STATE_GIMMICK && m_pCtrl != nullptr && m_pCtrl->HasGroupRequests()) {
        std::int32_t value = m_GroupValue;
        const std::int32_t rule = m_pCtrl->FindGroupRequestNear(m_CharaId, SelfPos(), &value);
        // The request's rule index comes from another brain's data: checked against this one's (the
        // formation acts have numbers of their own).
        if ((rule >= 0 && rule < RuleCount()) || (rule >= kBrainFormationActFirst && rule < kBrainFormationActFirst + 4)) {
            StartRule(rule, true);
            m_StateStep = 0;
            groupStarted = true;
        }
    }
    // A rule just taken from the group must not be replaced by the brain's own choice. Subtracting
    // the interval keeps the overshoot: with an interval of 30, a timer at 32 restarts at 2.
    if (m_pAIData != nullptr && !groupStarted && m_DecideTimer >= m_DecideInterval) {
        m_DecideTimer -= m_DecideInterval;
        if (m_DecideInterval <= 0.0f) {
            // An interval of 0 or less decides once per update.
            m_DecideTimer = 0.0f;
        }
        // Refreshed before Decide, which would otherwise judge the situation of the previous
        // decision.
        UpdateSituation();
        m_DecideInterval = GetDecideInterval();
        const BrainCastView* view = m_pScene != nullptr ? m_pScene->Find(m_pTarget) : nullptr;
        // Against a target of type 8 in this mode no rule is picked: the brain closes in for one
        // interval. Dropping the current rule keeps an old chained one from forcing a decision on
        // the next update.
        if (GetPlayWork().reducedEnemy != 0 && view != nullptr && view->objType == 8) {
            m_RuleTime = m_DecideInterval;
            StartMove(AI_STATE_MOVE_CLOSE);
            m_pCurRule = nullptr;
        } else {
            Decide();
        }
    }
    UpdateTimer();
    // Runs after the decision, so a newly chosen state takes its first step in the same update.
    ThinkState();
}

// Decides at once, without asking the enable flag, the controller or the decision interval. The
// interval timer is left as it was, so the regular decision still comes when due.
void CBrainAI::ThinkNow(float frameTime) {
    if (m_bActive == 0 || m_pSelf == nullptr || m_pSelf->GetVitality() <= 0.0f) {
        return;
    }
    UpdateTargetInfo(frameTime);
    UpdateSituation();
    Decide();
    ThinkState();
}

void CBrainAI::Decide() {
    UpdateTimer();
    // Bit 19 is set by UpdateSituation during actions 11/3, 11/8 and 11/11; while it stands, no
    // new rule is chosen.
    m_DecideMode = (m_Situation >> 19 & 1u) != 0 ? 1 : 0;
    if (CanDecide() && m_DecideMode == 0) {
        DecideRule();
    }
}

void CBrainAI::UpdateTimer() {
    // Uses the character's own step rather than the frame time that Update may have scaled.
    const float step = m_pSelf != nullptr ? m_pSelf->GetFrameStep() : m_FrameTime;
    m_ClassTime += step;
    if (m_StateParam > 0.0f) {
        m_StateParam -= step;
    }
}

void CBrainAI::UpdateTargetInfo(float frameTime) {
    const BrainCastView* target = m_pScene != nullptr ? m_pScene->Find(m_pTarget) : nullptr;
    // Stays 0 only while the target has been held for less than 720, is of a type below 9 and
    // active in the scene, and no forced target time is running on the character.
    m_bRetarget = (m_pTarget != nullptr && m_TargetTime < 720.0f && target != nullptr && target->objType < 9 &&
                   target->active != 0 && !(m_pSelf != nullptr && m_pSelf->GetForcedTargetTime() > 0.0f))
                      ? 0
                      : 1;
    m_TargetTime += frameTime;
    // These states and move modes keep the goal vector and distance they already have. The
    // retarget flag and target time above are still brought up to date.
    if (m_pTarget == nullptr || m_pSelf == nullptr || (m_State >= 11 && m_State <= 19) ||
        m_State == AI_STATE_GIMMICK || m_MoveMode > 17) {
        return;
    }
    const BrainCastView* goal = TargetView();
    // While the target's smoke flag is set, its last known position stays the goal.
    if (goal != nullptr && goal->smoke == 0) {
        m_TargetPos = goal->pos;
    }
    m_ToGoal = Sub3(m_TargetPos, SelfPos());
    m_MoveVec = Unit3(m_ToGoal);
    // Measured to the edge of the target: 5.0 away with a radius of 1.5 gives 3.5. It goes
    // negative when the character stands inside that radius.
    m_TargetDist = Length3(m_ToGoal) - (goal != nullptr ? goal->radius : 0.0f);
}

void CBrainAI::UpdateSituation() {
    m_PrevSituation = m_Situation;
    std::uint32_t bits = 0;
    if (m_pSelf == nullptr) {
        m_Situation = 0;
        return;
    }
    CActCharacter& self = *m_pSelf;
    const float d = m_TargetDist;
    if (self.IsDrawable()) {
        bits |= 1u << 0;
    }
    if (d < m_DistFar2) {
        bits |= 1u << 1;
    }
    // The first bound above the distance wins. With bounds 2, 5, 10 and 20, a distance of 6 is
    // class 2 and sets bit 4. Past the last bound no class bit is set and the old class stays.
    const float bounds[5] = {m_Dist[0], m_Dist[1], m_Dist[2], m_Dist[3], m_DistFar};
    const std::int32_t oldClass = m_DistClass;
    for (std::int32_t c = 0; c < 5; ++c) {
        if (d < bounds[c]) {
            bits |= 1u << (2 + c);
            m_DistClass = c;
            break;
        }
    }
    const float size = self.GetHeightValue();
    const float dy = m_ToGoal.y;
    if (m_CharaId == 75 || m_CharaId == 84) {
        bits |= dy > size * 0.5f ? 1u << 7 : 0u;
        bits |= dy < -size * 0.5f ? 1u << 8 : 0u;
    } else if (m_CharaId != 41 && !(m_CharaId >= 94 && m_CharaId <= 96)) {
        // Two steps of height, scaled by the character's size. At size 2, a target 1.5 higher sets
        // bit 7, and one 5 higher sets bits 22 and 7. Ids 75 and 84 have just the lower step, and
        // ids 41 and 94 to 96 get no height bits.
        if (dy > size * 2.0f) {
            bits |= (1u << 22) | (1u << 7);
        } else if (dy < -size * 2.0f) {
            bits |= (1u << 23) | (1u << 8);
        } else {
            bits |= dy > size * 0.5f ? 1u << 7 : 0u;
            bits |= dy < -size * 0.5f ? 1u << 8 : 0u;
        }
    }
    if (self.IsMoveState(1)) {
        bits |= 1u << 9;
    }
    if (self.IsAction(13, -1)) {
        bits |= 1u << 10;
        if (self.IsEnableAction(12, 0)) {
            bits |= 1u << 20;
        }
    }
    if (self.IsAction(13, 55) || self.IsAction(13, 58)) {
        bits |= 1u << 12;
    }
    if (self.IsAction(13, 11) || self.IsAction(13, 56) || self.IsAction(13, 59)) {
        bits |= 1u << 13;
    }
    // Without a character target in the scene copy, bits 14 and 15 stay clear.
    if (const BrainCastView* t = TargetCharaView(); t != nullptr) {
        if (t->actKind == 13 && (t->actNo == 55 || t->actNo == 58)) {
            bits |= 1u << 14;
        }
        if (t->vitality <= 0.0f) {
            bits |= 1u << 15;
        }
    }
    if (self.IsAction(6, 1)) {
        bits |= 1u << 16;
    }
    if (self.IsAction(6, 3)) {
        bits |= 1u << 17;
    }
    if (self.IsEnableAction(10, 0) || (m_CharaId != 4 && self.IsEnableAction(11, 0))) {
        bits |= 1u << 18;
    }
    if (self.IsAction(11, 3) || self.IsAction(11, 8) || self.IsAction(11, 11)) {
        bits |= 1u << 19;
    }
    // The last four distances form two extra bands, ends included. They are independent of the
    // classes above and may overlap, so both bits can be set.
    if (d >= m_Dist[4] && d <= m_Dist[5]) {
        bits |= 1u << 24;
    }
    if (d >= m_Dist[6] && d <= m_Dist[7]) {
        bits |= 1u << 25;
    }
    m_Situation = bits;
    // The class time measures how long one class has lasted, so it restarts only on a change,
    // after bits and class are settled.
    if (m_DistClass != oldClass) {
        m_ClassTime = 0.0f;
        m_ClassRate = kClassRate[m_DistClass];
    }
}

void CBrainAI::ThinkState() {
    if (m_pSelf == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const BrainCastView* target = m_pScene != nullptr ? m_pScene->Find(m_pTarget) : nullptr;
    // Lock-on follows the target only within range and outside the surround state. A lock on
    // another cast is released first and the new one taken on a later call, so a change of target
    // needs two passes.
    if (m_LockOnRange > m_TargetDist && m_State != AI_STATE_SURROUND && target != nullptr &&
        (target->objType < 9 || target->objType == 11)) {
        if (m_pTargetChara != nullptr && !self.HasLockOnTarget()) {
            self.SetLockOnTarget(m_pTargetChara);
        } else if (self.GetLockOnTarget() != nullptr && self.GetLockOnTarget() != m_pTargetChara) {
            self.SetLockOnTarget(nullptr);
        }
    } else if (self.HasLockOnTarget()) {
        self.SetLockOnTarget(nullptr);
    }
    // States are assigned in many places; comparing with the previous one here restarts the clock
    // for all of them. Entering the same state again does not restart it.
    if (m_State != m_PrevState) {
        m_StateTime = 0.0f;
        m_PrevState = m_State;
    }
    bool over = false;
    switch (m_State) {
    case AI_STATE_WAIT: over = UpdateWait(); break;
    case AI_STATE_STROLL: over = UpdateStroll(); break;
    case AI_STATE_SURROUND: over = UpdateSurround(); break;
    case AI_STATE_GROUP_GATHER: over = UpdateGroupGather(); break;
    case AI_STATE_FORMATION_A:
    case AI_STATE_FORMATION_B:
    case AI_STATE_FORMATION_C:
    case AI_STATE_FORMATION_D: over = UpdateFormation(); break;
    case AI_STATE_FORMATION_A_ACT:
    case AI_STATE_FORMATION_B_ACT:
    case AI_STATE_FORMATION_C_ACT:
    case AI_STATE_FORMATION_D_ACT: over = UpdateFormationAct(); break;
    case AI_STATE_ATTACK: over = UpdateAttack(); break;
    case AI_STATE_RECOVER: over = UpdateRecover(); break;
    case AI_STATE_PATH: over = UpdatePath(); break;
    case AI_STATE_AMBUSH: over = UpdateAmbush(); break;
    case AI_STATE_HISHOU_NOWAIT:
    case AI_STATE_MARKER_END: over = true; break;
    case AI_STATE_SECRET_ART: over = self.IsAction(0, -1); break;
    case AI_STATE_POSE: over = !self.IsAction(0, 3); break;
    case AI_STATE_CHARGE_CHOICE: over = !self.IsAction(4, -1); break;
    case AI_STATE_SEQUENCE: over = !self.IsAction(18, -1); break;
    case AI_STATE_MARKER: break;
    case AI_STATE_GIMMICK: over = UpdateGimmick(); break;
    case AI_STATE_ZAKO_OWN: {
        // The bound character may be of another class; the cast then gives null and the state ends
        // at once.
        const auto* zako = dynamic_cast<const CActZako*>(m_pZako);
        over = zako == nullptr || !zako->IsHighJump();
        break;
    }
    case AI_STATE_CHARGE_SEQUENCE: over = UpdateChargeSequence(); break;
    case AI_STATE_GUARD:
    case AI_STATE_HISHOU:
    case AI_STATE_DODGE:
    case AI_STATE_JUMP_DIR:
    case AI_STATE_AIR_ACTION:
    case AI_STATE_AIR_ACTION_B:
    case AI_STATE_SEQUENCE_NEXT:
    case AI_STATE_RETURN_HOME: over = UpdateActionState(); break;
    default:
        if (m_State >= AI_STATE_MOVE_CLOSE && m_State <= AI_STATE_MOVE_BAND_B) {
            over = UpdateMove();
        } else if (!UpdatePlayerState(&over) && m_State < static_cast<std::uint32_t>(kBrainStateCount)) {
            // States whose handlers this brain does not run yet end at once instead of hanging.
            over = true;
        }
        break;
    }
    if (over) {
        // Tests the number of the state that has just finished, so it has to come before EndState.
        // The speed rate goes back to 1 here, so that one of these states cannot leave the
        // character slowed or hurried.
        if (m_State >= 12 && m_State <= 19) {
            self.SetFlags(33);
            self.m_speedRate = 1.0f;
            m_StateTime = 0.0f;
            m_StateStep = 0;
        }
        EndState();
    }
    // Capped so that one long frame cannot skip much of a state: a step of 10 counts as 6.
    m_StateTime += std::min(self.GetFrameStep(), 6.0f);
}

bool CBrainAI::IsAttackCancelable() const {
    // With no attack running there is nothing to wait for, so the answer is yes.
    if (m_pSelf == nullptr || m_pSelf->GetAttack() == nullptr) {
        return true;
    }
    return m_pSelf->IsInCancelWindow();
}

// --- operations for the controllers ---

void CBrainAI::SetTarget(CActCast* cast) {
    m_pTargetChara = nullptr;
    // The sub target starts out as the same cast, and null clears all of them. The type is read
    // from the cast itself, which must therefore still exist.
    m_pTarget = m_pTargetCast = m_pSubTarget = cast;
    if (cast != nullptr && IsCharaObjType(cast->GetObjType())) {
        m_pTargetChara = static_cast<CActCharacter*>(cast);
    }
}

bool CBrainAI::CheckNear() {
    // Not a pure query: it adds 1 to the target time and replaces the situation bits along with
    // the previous ones. The answer is yes for distance classes 0 and 1.
    UpdateTargetInfo(1.0f);
    UpdateSituation();
    return (m_Situation & ((1u << 2) | (1u << 3))) != 0;
}

void CBrainAI::StartPath(std::int32_t id) {
    const CPath* path = CPath::GetCurrent();
    if (m_pZako == nullptr) {
        return;
    }
    // Cleared on every start, and SetPathWaitKind is ignored outside the path state, so a wait
    // kind has to be set after StartPath.
    m_PathWaitKind = -1;
    // An unknown path or one without points ends the current state instead of entering the path
    // state.
    if (path == nullptr || path->GetPointCount(id) <= 0) {
        EndState();
        return;
    }
    m_PathId = id;
    m_PathPoint = 0;
    // The lanes of the enemies that take paths alternate 1, 2, 1, 2, ...
    m_PathLane = g_pathLane.fetch_xor(3);
    m_State = AI_STATE_PATH;
    m_StateStep = 0;
    m_pSelf->CommandMoveStart();
}

void CBrainAI::SetPathWaitKind(std::int32_t kind) {
    if (m_State == AI_STATE_PATH) {
        m_PathWaitKind = kind;
    }
}

void CBrainAI::StartAmbush() {
    if (m_pZako != nullptr) {
        m_State = AI_STATE_AMBUSH;
    }
}

std::int32_t CBrainAI::JoinGroup(std::int32_t key) {
    if (m_pCtrl == nullptr) {
        return -1;
    }
    // Kept because Update passes it to FindGroupRequestNear when it looks for a group's request.
    // Without a controller the old value stays and the caller gets -1.
    m_GroupValue = m_pCtrl->JoinGroup(m_CharaId, key);
    return m_GroupValue;
}
