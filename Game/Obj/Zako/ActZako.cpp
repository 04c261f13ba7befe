/*
 * Ties the common enemy character to its role, which handles the look, to its brain, and to the
 * attacker table shared between enemies. Most overrides run the base class step and add the
 * enemy's own rules before or after it. A costume tear is requested by a vitality loss or a motion
 * event and carried out by the role in Sync. SetAction finishes with CountDown, which may start a
 * get-up action. LeaveAction takes and returns the attacker entry, and Exit and Release return it
 * as well, so that no entry outlives its enemy.
 */
#include "Game/Obj/Zako/ActZako.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Zako/ZakoAttackerTable.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Not owned here, and null while no table is set, so users test it. The release store and acquire
// load let a thread that sees the pointer also see what was written to the table before it was
// set.
std::atomic<IZakoAttackerTable*> g_attackerTable{nullptr};

// Damage runs on several cast jobs at once; the production's list is shared.
Vyxlib::CMutex g_productionLock;

constexpr float kSlowMoveSpeed = 0.05f;
constexpr float kTearPercent = 25.0f;
constexpr std::int32_t kBrainCtrlEnemy = 2;
constexpr std::int32_t kBrainCtrlPlayer = 3;
constexpr std::int32_t kCutInStateFinishA = 38;
constexpr std::int32_t kCutInStateFinishB = 42;

// Consulted by BreakCostume only: a motion event can still tear the costume of these kinds.
bool KeepsCostumeOnVitality(std::int32_t id) {
    return id == 70 || id == 76 || id == 89 || id == 94;
}

// Depends on the object types from player to CHARA4 being consecutive in their enum.
bool IsCharaType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}


} // namespace

// Kind 70 gives 642 + 8438 + 70 = 9150, or 9123 for the alternative texture. Kinds 70..94 fill
// 9150..9174, and the extra pack of an untransformed kind 82 follows at 9175; the alternative row
// has it at 9148.
std::int32_t ZakoClothTextureFile(std::int32_t kind, bool alt, bool untransformedOwner) {
    constexpr std::int32_t kBase = 642;
    if (kind == 82 && untransformedOwner) {
        return kBase + (alt ? 8506 : 8533);
    }
    return kBase + (alt ? 8411 : 8438) + kind;
}

void SetZakoAttackerTable(IZakoAttackerTable* table) {
    g_attackerTable.store(table, std::memory_order_release);
}

IZakoAttackerTable* GetZakoAttackerTable() {
    return g_attackerTable.load(std::memory_order_acquire);
}

void RegisterZakoPoolKind() {
    RegisterZakoClassPool<CActZako>(kCastPoolZako);
}

// The number becomes the two-digit end of the effect name in StartKachidokiMode, so id 12 gives
// 02. Ids outside the listed ranges fall to 0.
std::int32_t ZakoKachidokiVariant(std::int32_t id) {
    if (id >= 5 && id <= 9) {
        return 1;
    }
    if ((id >= 10 && id <= 14) || id == 47 || id == 48) {
        return 2;
    }
    if ((id >= 15 && id <= 19) || id == 26) {
        return 3;
    }
    if (id == 20 || id == 27) {
        return 4;
    }
    if (id == 21) {
        return 5;
    }
    if (id >= 22 && id <= 24) {
        return 6;
    }
    if (id == 33 || id == 34) {
        return 7;
    }
    return 0;
}

CActZako::CActZako() {
    CActZako::ResetData();
}

CActZako::~CActZako() = default;

// Null when there is no brain or when it lacks the enemy interface, as with other brain types;
// callers must test the result.
IZakoBrain* CActZako::GetZakoBrain() const {
    return dynamic_cast<IZakoBrain*>(m_pBrain);
}

// Own operations.

void CActZako::TearCostume(float scale) {
    // Only the request is made here, while the fragments start at once. The meshes change when the
    // role next updates in Sync.
    m_role.RequestCostumeState(1);
    EffectRequest request;
    std::snprintf(request.name, sizeof request.name, "%s", kClothFragEffect);
    InitEffectParam(&request, 1);
    request.owner = this;
    request.part = GetBodyPart();
    request.follow = 2;
    request.keepOwner = 1;
    request.scale[0] = request.scale[1] = request.scale[2] = scale;
    CreateEffect(request);
}

// The request has to be tested as well as the state: the state stays 0 until Sync, and a second
// hit before then would start the fragments again.
void CActZako::BreakCostume() {
    if (m_role.GetCostumeState() != 0 || m_role.GetRequestedCostumeState() == 1 ||
        KeepsCostumeOnVitality(m_charaId)) {
        return;
    }
    TearCostume(5.0f);
}

// Goes through the current motion's event list and tears the costume at an event of type 2 whose
// frame has been reached.
void CActZako::UpdateMotionEvent() {
    if (m_pMotionAction == nullptr) {
        return;
    }
    const std::uint32_t count = CountMotionList(*m_pMotionAction, kMotListEvent);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionEvent event;
        // The current state moves in the sync walk: one tear per life, whatever this update crosses.
        if (m_role.GetCostumeState() != 0 || m_role.GetRequestedCostumeState() == 1) {
            return;
        }
        if (ReadMotionEvent(*m_pMotionAction, i, &event) && event.type == 2 && ReachedFrame(event.frame)) {
            TearCostume(1.0f);
        }
    }
}

// Style 8 gives taunt number (8 - 6) * 3 = 6. An action that is not enabled falls back to stand 0,
// which is not itself tested.
void CActZako::StartIdleAction(std::int32_t style) {
    std::int32_t kind = kActStand;
    std::int32_t number = 0;
    if (style == 1 || style == 5) {
        number = 3;
    } else if (style >= 6 && style <= 10) {
        kind = kActTaunt;
        number = (style - 6) * 3;
    }
    if ((kind != kActStand || number != 0) && !IsEnableAction(kind, number)) {
        kind = kActStand;
        number = 0;
    }
    SetAction(kind, number);
}

// The linked object may be missing or be no enemy brain; the cast then gives null and the call
// does nothing. The two forwards below work alike.
void CActZako::ForwardLinkA(std::int32_t pathId) {
    if (auto* brain = dynamic_cast<IZakoBrain*>(m_pLinkObject)) {
        brain->StartPath(pathId);
    }
}

void CActZako::ForwardLinkB(std::int32_t waitKind) {
    if (auto* brain = dynamic_cast<IZakoBrain*>(m_pLinkObject)) {
        brain->SetPathWaitKind(waitKind);
    }
}

void CActZako::ForwardLinkC() {
    if (auto* brain = dynamic_cast<IZakoBrain*>(m_pLinkObject)) {
        brain->StartAmbush();
    }
}

// Takes the first hit record whose condition holds and which has a hit on the current frame, and
// returns its shape's size times 0.01, so 150 gives 1.5. Zero also means that no hit is active.
float CActZako::GetActiveHitRadius() const {
    if (m_pAttack == nullptr) {
        return 0.0f;
    }
    const std::uint32_t records = CountAttackList(*m_pAttack, kAtkListHit);
    for (std::uint32_t r = 0; r < records; ++r) {
        sAtkHit hit;
        if (!ReadAtkHit(*m_pAttack, r, &hit) || hit.count <= 0 || !IsCondition(hit.cond) ||
            static_cast<float>(hit.first) > m_motFrame) {
            continue;
        }
        // A record repeats its hit: first 10, interval 5 and count 3 are tested at frames 10, 15
        // and 20.
        for (std::int32_t k = 0; k < hit.count; ++k) {
            if (!ReachedFrame(static_cast<float>(hit.first + k * hit.interval))) {
                continue;
            }
            // The shape index is clamped, not refused: a record past its shapes takes the last one.
            const auto shapes = static_cast<std::int32_t>(CountAttackList(*m_pAttack, kAtkListShape));
            // Shape 7 with limit 4 and three shapes gives index 2. With no shapes at all the
            // result is -1, which the test below catches.
            const std::int32_t index = std::min({std::max(hit.shape, 0), std::max(hit.shapeLimit, 0), shapes - 1});
            sAtkShape shape;
            if (index < 0 || !ReadAtkShape(*m_pAttack, static_cast<std::uint32_t>(index), &shape)) {
                return 0.0f;
            }
            return shape.sizeA * 0.01f;
        }
    }
    return 0.0f;
}

// Takes effect in the role's next update, but GetCostumeVariant reports the requested value at
// once, and so do the checks here that use it.
void CActZako::SetCostumeVariant(std::int32_t variant) {
    m_role.SetPendingVariant(variant);
}

// Used by SetAction for the damage of a transformed kind 83 in place of the base class path.
// LeaveAction comes first, while the members still name the old action, and a refusal by
// EnterAction ends the change before an attack is bound.
void CActZako::SetActionPlain(std::int32_t kind, std::int32_t number) {
    if (IsState(3)) {
        return;
    }
    if (!IsActionInTable(kind, number, "CActZako::SetActionPlain")) {
        return;
    }
    LeaveAction(m_actKind, m_actNo, kind, number);
    PlayActionMotion(kind, number, true);
    // A negative time is kept as it is; only a running one goes back to zero.
    if (m_hishouTime >= 0.0f) {
        m_hishouTime = 0.0f;
    }
    m_holdFrame = 90.0f;
    if (kind != kActStand && kind != kActDamage && kind != kActGuard && kind != kActAirGuard) {
        StartCategoryStep(kind, number);
    }
    if (!EnterAction(kind, number)) {
        return;
    }
    if (kind == kActStep || kind == kActAirStep || kind == kActScript) {
        // These categories bind no attack of their own. Script numbers 8..10 keep the attack that
        // was already bound, the others clear it.
        if (!(kind == kActScript && number >= 8 && number <= 10)) {
            m_pAttack = nullptr;
        }
        return;
    }
    ApplyAttackBinding(kind, number);
}

// Calls must be paired with RestoreMoveSpeed: slowing twice in a row would save 0.05 as the speed
// to return to.
void CActZako::SlowMoveSpeed() {
    if (IsMoveState(kGroundStand) || IsMoveState(kGroundAir)) {
        m_savedMoveSpeed = m_speedRate;
        m_speedRate = kSlowMoveSpeed;
    }
}

void CActZako::RestoreMoveSpeed() {
    if (IsMoveState(kGroundStand) || IsMoveState(kGroundAir)) {
        m_speedRate = m_savedMoveSpeed;
    }
}

// Overrides.

std::int32_t CActZako::ResetData() {
    CActCharacter::ResetData();
    m_role.Reset();
    m_role.SetCast(this);
    m_role.SetOwner(this);
    SetObjType(OBJ_TYPE_CHARA2);
    m_zakoFlags = 0;
    m_downCount = 0;
    m_pendingWalkLevel = 0;
    // Forgets the entry without telling the table, so LeaveAttackerEntry must have run before a
    // character in use is reset.
    m_attackerEntry = -1;
    m_savedMoveSpeed = 0.0f;
    m_isMarked = 0;
    m_pLinkObject = nullptr;
    return 0;
}

void CActZako::Exit() {
    // The entry goes back before the base class winds down, because the table is told the
    // character id with it.
    LeaveAttackerEntry();
    CActCharacter::Exit();
    m_attackerEntry = -1;
    m_pLinkObject = nullptr;
    m_role.Release();
}

void CActZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    m_isMarked = 0;
    // While a production runs, a step longer than 0.2 is replaced by the production's own factor.
    if (CharaProduction::IsActive() && dt > 0.2f) {
        dt = CharaProduction::GetFactorA();
    }
    CActCharacter::Update(flags, dt, camera);
    UpdateMotionEvent();
}

void CActZako::Sync() {
    // Main thread, in the sync walk: the torn costume rebuilds the role's parts and materials here.
    m_role.Update();
    CActCharacter::Sync();
}

bool CActZako::IsDrawable() const {
    return CActCharacter::IsDrawable() && (m_zakoFlags & kZakoInert) == 0;
}

// A character with a variant other than 0 has the forced flag set here; Release clears it again.
void CActZako::Activate() {
    CActCharacter::Activate();
    SetKachidokiForced(m_role.GetCostumeVariant() != 0);
}

void CActZako::InitHeadAct() {
    m_headTurn.Reset();
    InitHeadActValues(m_headAct, m_charaId, 1.0f / 90.0f);
}

void CActZako::UpdateAnim(float dt) {
    // The head turn advances once in this update, however many parts run the callback.
    m_headTurn.BeginUpdate();
    CActCharacter::UpdateAnim(dt);
}

void CActZako::UpdateHeadAct() {
    // The cast back to CActZako holds because the object passed in is this one.
    m_headTurn.Step(*this, m_headAct, GetBodyPart(), [](CActCharacter& self, float range) {
        return static_cast<CActZako&>(self).GetLookTarget(range);
    });
}

// InitHeadAct must have run before, since the look range is read from the values it fills in.
void CActZako::InitEyeLookAt() {
    SetupEyeLookAt(m_lookAt, *this, GetBodyPart(), GetBodyPart(), GetLookTarget(m_headAct[kHeadRange]));
}

void CActZako::UpdateEyeLookAt() {
    StepEyeLookAt(m_lookAt, GetLookTarget(m_headAct[kHeadRange]));
}

// A living lock-on target comes first. If the stage hides it the answer is null, not somebody
// else; the nearest character is searched for only when there is no target, its place cannot be
// read, or it has no vitality left.
const CActCharacter* CActZako::GetLookTarget(float range) const {
    Vector4 head;
    GetHeadJointPosition(*this, GetBodyPart(), &head);
    CastPlace place;
    if (const CActCharacter* target = m_pLockOnTarget;
        target != nullptr && ReadHandOverPlace(*target, &place) && place.vitality > 0.0f) {
        return IsLookHiddenByStage(head, place.pos) ? nullptr : target;
    }
    return FindNearestLookable(*this, head, range);
}

void CActZako::SetTransform(bool on) {
    CActCharacter::SetTransform(on);
    // Kind 83 in another costume trades its first form's attached effects for its second form's.
    if (m_charaId == 83 && m_role.GetCostumeVariant() != 0 && on) {
        StopAttachEffects(kAttachTriggerFirstForm);
        StartAttachEffects(kAttachTriggerSecondForm);
    }
}

bool CActZako::IsHitImmune(const CAtkHitObj* hit) const {
    return (m_zakoFlags & kZakoIgnoreHits) != 0 || CActCharacter::IsHitImmune(hit);
}

// During a production a hit cannot leave the enemy without vitality: it is raised to 1 and the
// enemy joins the production's list.
void CActZako::Damage(CActCast* other) {
    CActCharacter::Damage(other);
    if (!CharaProduction::IsActive()) {
        return;
    }
    if (GetVitality() <= 0.0f) {
        SetVitality(1.0f);
    }
    if (ProductionWork* work = CharaProduction::GetWork()) {
        Vyxlib::CMutexGuard guard(g_productionLock);
        CharaProduction::AddChara(*work, this);
    }
}

void CActZako::AddVitality(float v) {
    CActCharacter::AddVitality(v);
    // The limit is strict, so exactly 25 percent keeps the costume whole and 24 tears it.
    if (m_role.GetCostumeState() == 0 && !CharaProduction::IsActive() && GetVitalityPercent() < kTearPercent) {
        BreakCostume();
    }
}

void CActZako::Release() {
    LeaveAttackerEntry();
    CActCharacter::Release();
    SetKachidokiForced(false);
}

void CActZako::UpdateGravity() {
    if ((m_zakoFlags & kZakoInert) != 0) {
        return;
    }
    CActCharacter::UpdateGravity();
}

void CActZako::Create(std::int32_t id, void* work, std::uint64_t size) {
    // The role refuses to build without a cast, so it is bound again just before.
    m_role.SetCast(this);
    if (!m_role.Create(id, work, static_cast<std::int64_t>(size))) {
        return; // the role logged what it could not build
    }
}

void CActZako::SetAction(std::int32_t kind, std::int32_t number) {
    // The counter tells whether the change below really entered an action; CountDown needs this
    // because a refused change leaves the kind and number as they were.
    const std::int32_t changes = m_actCount;
    if (m_charaId == 83 && IsTransform() && kind == kActDamage) {
        SetActionPlain(kind, number);
    } else {
        CActCharacter::SetAction(kind, number);
    }
    CountDown(m_actCount != changes);
}

// Counts entries into number 1 of the two down categories. Any other category, and numbers 2 and
// 3, set the count back to zero, so it covers one unbroken stay on the ground.
void CActZako::CountDown(bool entered) {
    const bool downCategory = m_actKind == kActGuard || m_actKind == kActAirGuard;
    if (!downCategory) {
        m_downCount = 0;
        return;
    }
    // The get-up action requested further down arrives here through its own SetAction call, which
    // ends the recursion after one level.
    if (m_actNo == 2 || m_actNo == 3) {
        m_downCount = 0;
        return;
    }
    // Only an entry counts: a refused or repeated change (frozen, or no (16, 2) in the table) neither
    // counts nor asks again.
    if (m_actNo != 1 || !entered) {
        return;
    }
    ++m_downCount;
    IZakoBrain* brain = GetZakoBrain();
    if (brain == nullptr) {
        return;
    }
    const std::uint32_t ctrl = brain->GetCtrlKind();
    if (ctrl != kBrainCtrlEnemy && ctrl != kBrainCtrlPlayer) {
        return;
    }
    // The second entry in a row asks for the rule of count 2. A negative answer leaves the enemy
    // down and the count running.
    const std::int32_t rule = brain->FindWakeUpRule(static_cast<std::int32_t>(m_downCount));
    if (rule < 0) {
        return;
    }
    // Getting up with the counter-attack resets the count through the (16, 2) or (19, 2) entry, whose
    // category step already creates the blast hit: it is not created a second time here.
    SetAction(m_actKind, 2);
    brain->StartWakeUpRule(rule);
}

// The AI data, level and action data are handed over at this moment, so they must be set before
// the brain is. Null detaches the brain.
void CActZako::SetBrain(CBrainBase* brain) {
    m_pBrain = brain;
    if (brain != nullptr) {
        brain->SetAIData(m_pAIData, m_level, m_pActData);
    }
}

bool CActZako::IsReactCondition(std::uint32_t code, bool damaged, bool air) const {
    if (code == 0) {
        return true;
    }
    // Codes 16..20 stand for costume variants 0..4, so code 17 holds for variant 1 only.
    if (code >= 16 && code <= 20) {
        return static_cast<std::int32_t>(code - 16) == m_role.GetCostumeVariant();
    }
    return CActCharacter::IsReactCondition(code, damaged, air);
}

bool CActZako::CommandMoveStart() {
    return CommandMoveStart(0);
}

bool CActZako::CommandMoveStart(std::int32_t level) {
    if (m_charaId == 41 || (m_charaId >= 94 && m_charaId <= 96)) {
        return false;
    }
    // The command bit is set even when the action cannot start yet.
    m_cmdMask |= kCmdMoveStart;
    // Levels 0..2 are used as they are and anything else becomes 3. The enable test below asks
    // about number 0 whatever the level, and on refusal the number is kept as pending.
    const std::uint32_t number = level >= 0 && level <= 2 ? static_cast<std::uint32_t>(level) : 3u;
    if (IsEnableAction(kActMove, 0)) {
        SetAction(kActMove, static_cast<std::int32_t>(number));
        return true;
    }
    m_pendingWalkLevel = number;
    return false;
}

// The entry is -1 after the first call, so Exit, Release and LeaveAction can each call this
// without returning it twice. If the table is gone the entry is simply forgotten.
void CActZako::LeaveAttackerEntry() {
    if (m_attackerEntry < 0) {
        return;
    }
    if (IZakoAttackerTable* table = GetZakoAttackerTable()) {
        table->Leave(m_charaId, m_attackerEntry);
    }
    m_attackerEntry = -1;
}

void CActZako::LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                           std::int32_t newNumber) {
    CActCharacter::LeaveAction(oldKind, oldNumber, newKind, newNumber);
    IZakoBrain* brain = GetZakoBrain();
    if (brain == nullptr || brain->GetCtrlKind() != kBrainCtrlEnemy || IsState(3)) {
        return;
    }
    // Returning comes before joining, so going from one attack to another gives up the old entry
    // and asks for a new one.
    if (oldKind == kActAttack) {
        LeaveAttackerEntry();
    }
    if (newKind == kActAttack && m_attackerEntry < 0) {
        if (IZakoAttackerTable* table = GetZakoAttackerTable()) {
            const std::int32_t entry = table->Join(m_charaId, brain->GetTarget());
            // A full table answers outside 0..14: the zako attacks without an entry.
            m_attackerEntry = entry >= 0 && entry < kZakoAttackerEntries ? entry : -1;
        }
    }
}

// False means that the mode was already on or that there are no level parameters. Only a character
// with a pad brain gets the effect; for the others the mode starts without it.
bool CActZako::StartKachidokiMode() {
    if (m_bKachidoki != 0 || m_pLevelParam == nullptr) {
        return false;
    }
    if (IsPadBrain()) {
        EffectRequest request;
        std::snprintf(request.name, sizeof request.name, "com_2d_katidoki00_lp_%02d",
                      static_cast<int>(ZakoKachidokiVariant(m_charaId)));
        InitEffectParam(&request, 2);
        request.loop = 1;
        request.position[0] = 960.0f;
        request.position[1] = 540.0f;
        m_kachidokiEffect = CreateEffect(request);
    }
    m_bKachidoki = 1;
    return true;
}

float CActZako::GetTimeScale() const {
    return CharaProduction::IsActive() ? 0.2f : 1.0f;
}

// Cloth fragments are given the enemy's own cloth texture before the effect starts; other requests
// go through unchanged.
EffectHandle CActZako::CreateEffect(EffectRequest& request) {
    constexpr std::uint32_t kClothHash = CalcStrCrc(kClothFragEffect);
    // A request may name the effect by hash or by text, and the text counts only while the id is
    // 0.
    const bool cloth = request.id == kClothHash || (request.id == 0 && std::strcmp(request.name, kClothFragEffect) == 0);
    if (cloth) {
        bool untransformed = false;
        // The type is checked first because the static casts below check nothing. Without a
        // character as owner the effect counts as transformed.
        if (request.owner != nullptr && IsCharaType(request.owner->GetObjType())) {
            const auto* owner = static_cast<const CActCast*>(request.owner);
            untransformed = !static_cast<const CActCharacter*>(owner)->IsTransform();
        }
        const std::int32_t file = ZakoClothTextureFile(m_role.GetKind(), m_role.IsAltTexture(), untransformed);
        const char* entry = m_role.GetCostumeVariant() == 0 ? "cloth_fragment" : "cloth_fragment_01";
        ResNameHit hit{};
        if (CResManager::IsBuilt(file) && CResManager::FindName(&hit, file, entry)) {
            SetClothFragEffect(request, CResManager::GetTexture(file, hit.m_table), hit.m_entry);
        }
        // Without the pack the fragments keep the effect's own texture.
    }
    // Ids above 69 start no effect while they are not shown, unless state bit 16 is set; -1 is
    // then returned in place of a handle.
    if (m_charaId > 69 && !IsShown() && (m_stateBits & (1u << 16)) == 0) {
        return -1;
    }
    return StartCharaEffect(request, m_actKind, m_actNo);
}

// Called by the role in the middle of ApplyCostume. The flag must be set before FinishTransform,
// whose damage action then takes the plain path in SetAction.
void CActZako::StartTransform() {
    SetTransform(true);
}

// An enemy already in a damage action restarts it with the same number, otherwise number 0 is
// used; vitality is filled up after that.
void CActZako::FinishTransform() {
    if (m_actKind == kActDamage) {
        SetAction(kActDamage, m_actNo);
    } else {
        SetAction(kActDamage, 0);
    }
    SetVitality(GetMaxVitality());
}
