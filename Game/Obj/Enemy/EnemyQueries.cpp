// The enemy controller's counts and searches, the per-kind role counts and groups, the cooperative
// slots, the formations and the routes.
#include "Game/Obj/Enemy/EnemyCtrl.h"

#include "Engine/Effect/Effect.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/Ride.h"
#include "platform/os/DebugLog.h"
#include "Source_Dx11/System/Random.h"

#include <cmath>
#include <cstring>

using platform::os::DebugPrint;

namespace {

// Both ends are included. This is also the bounds check for the per-kind tables, which are indexed
// by id - kZakoKindFirst.
bool IsZakoKind(std::int32_t id) {
    return id >= kZakoKindFirst && id <= kZakoKindLast;
}
// Takes an empty slot's null pointer, so callers can use it as the one test before they
// dereference a slot's character.
bool IsActiveChara(const CActCharacter* chara) {
    return chara != nullptr && chara->IsActive();
}
// Needs a non-null character; callers test for null first.
Vector4 PosOf(const CActCharacter* chara) {
    Vector4 p;
    chara->GetPos(&p);
    return p;
}
// Squared distance over x, y and z, so callers compare it with a squared radius and save the root.
float Dist2(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
bool IsCharaType(std::int32_t type) {
    return type == OBJ_TYPE_CHARA2 || type == OBJ_TYPE_CHARA3;
}

} // namespace

// The living enemies not of the local player's team, of one count (bSeparate set or clear), and the
// pending ones that will join it: common enemies with a sub-kind count apart.
std::int32_t CEnemyCtrl::CountLiving(bool separate) const {
    // Both the link and the player it returns may be null; in that case no team is left out of the
    // count.
    CActCharacter* local = m_links.localPlayer != nullptr ? m_links.localPlayer() : nullptr;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        const EnemySlot& slot = m_Slots[i];
        const EnemyStateRecord& state = m_States[i];
        // A pending slot is judged by its appear record alone and never reaches the character
        // tests below. A common enemy with SubKind 2 therefore counts only for CountLiving(true),
        // one with SubKind 0 only for CountLiving(false).
        if (state.bPending != 0) {
            const bool apart = IsZakoKind(state.Record.CharaId) && state.Record.SubKind != 0;
            count += apart == separate ? 1 : 0;
            continue;
        }
        const CActCharacter* chara = slot.pChara;
        if (!IsActiveChara(chara) || (slot.bSeparate != 0) != separate || chara->GetVitality() <= 0.0f) {
            continue;
        }
        if (local != nullptr && chara->GetTeam() == local->GetTeam()) {
            continue;
        }
        ++count;
    }
    return count;
}

// Does not overlap with GetSeparateEnemyNum: a slot that counts at all counts in exactly one of
// the two.
std::int32_t CEnemyCtrl::GetAliveEnemyNum() const {
    return CountLiving(false);
}

std::int32_t CEnemyCtrl::GetSeparateEnemyNum() const {
    return CountLiving(true);
}

// Unlike CountLiving, this leaves out pending slots and ignores bSeparate, so it sees only
// characters already active.
std::int32_t CEnemyCtrl::CountOtherTeamAlive() const {
    CActCharacter* local = m_links.localPlayer != nullptr ? m_links.localPlayer() : nullptr;
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        const CActCharacter* chara = slot.pChara;
        if (IsActiveChara(chara) && chara->GetVitality() > 0.0f &&
            (local == nullptr || chara->GetTeam() != local->GetTeam())) {
            ++count;
        }
    }
    return count;
}

// Vitality is not tested, so an active, shown character at zero vitality still counts.
std::int32_t CEnemyCtrl::CountShown() const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && slot.bShow != 0) {
            ++count;
        }
    }
    return count;
}

// n counts from 0 over active slots only: with slots 0, 2 and 5 active, n = 1 gives slot 2. The
// number shifts as soon as an earlier slot changes its state, so it is good for one pass and not
// as a lasting handle.
EnemySlot* CEnemyCtrl::GetNthActive(std::int32_t n) {
    for (EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && n-- == 0) {
            return &slot;
        }
    }
    return nullptr;
}

// Tells how freely `chara` may attack `target`, from 1 (free) down to 0 (not at all). Others
// aiming at the same target add to a weight, and the result is its inverse held within 0.2..1.
// Four rivals of the same kind, two of them attacking, make 4 * 0.25 + 2 * 0.5 = 2, so the result
// is 0.5.
float CEnemyCtrl::GetAttackWeight(const CActCharacter* chara, std::int32_t charaId, const CActCast* target) const {
    float weight = 0.0f;
    std::int32_t attackers = 0;
    std::int32_t sameKind = 0;
    // With a null chara this is false, and rivals then count whether they are drawable or not.
    const bool selfDrawable = chara != nullptr && chara->IsDrawable();
    for (const EnemySlot& slot : m_Slots) {
        const CActCharacter* other = slot.pChara;
        if (!IsActiveChara(other) || other == chara || other->GetObjType() == OBJ_TYPE_PLAYER) {
            continue;
        }
        const bool attacking = other->GetActKind() == 4;
        // A drawable asker leaves out rivals that are not drawable.
        if (slot.Brain.GetTarget() == target && (!selfDrawable || other->IsDrawable())) {
            weight += other->GetCharaId() == charaId ? 0.25f : 0.1f;
            if (attacking) {
                weight += 0.5f;
            }
        }
        // Counts teammates in the attacking action whatever their target is, so the cap below
        // applies to the whole team and not to one target.
        if (chara != nullptr && IsCharaType(chara->GetObjType()) && IsCharaType(other->GetObjType()) &&
            chara->GetTeam() == other->GetTeam() && attacking) {
            ++attackers;
            if (other->GetCharaId() == charaId) {
                ++sameKind;
            }
        }
    }
    // With no rival the weight is 0; it becomes 1 here so the division below is defined.
    if (weight <= 0.0f) {
        weight = 1.0f;
    }
    float r = 1.0f / weight;
    // A weight under 1 would invert to more than 1: 0.25 + 0.1 = 0.35 would give about 2.86, and
    // is held at 1. The lower limit of 0.2 is reached from a weight of 5 upwards.
    if (weight < 1.0f) {
        r = 1.0f;
    } else if (r < 0.2f) {
        r = 0.2f;
    }
    // Comes last so that it overrides the 0.2 floor: the ninth attacking teammate, or the fifth of
    // the same kind, brings the result to 0.
    if (attackers > 8 || sameKind > 4) {
        r = 0.0f;
    }
    return r;
}

// The three outputs carry the answers, one for each role counter of the target: role[0] may stand
// at up to 7, role[1] at up to 35 and role[2] at up to 50. A null target, or one not in m_Targets,
// leaves all three true.
bool CEnemyCtrl::GetAttackPermission(const CActCast* target, bool* a, bool* b, bool* c) const {
    *a = *b = *c = true;
    if (target == nullptr) {
        return false;
    }
    for (std::int32_t e = 0; e < m_TargetNum; ++e) {
        if (m_Targets[e].target == target) {
            *a = m_Targets[e].role[0] <= 7;
            *b = m_Targets[e].role[1] < 36;
            *c = m_Targets[e].role[2] < 51;
            break;
        }
    }
    return false;
}

// False once 35 active characters stand within 8 units (64 is the square). If `chara` is itself
// active in a slot it counts too, at distance 0, so 34 others are then enough.
bool CEnemyCtrl::HasRoom(const CActCharacter* chara) const {
    if (chara == nullptr) {
        return true;
    }
    const Vector4 at = PosOf(chara);
    std::int32_t near = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && Dist2(PosOf(slot.pChara), at) <= 64.0f && ++near >= 35) {
            return false;
        }
    }
    return true;
}

// Only the first m_TargetNum entries are read; a target without an entry counts as 0.
std::int32_t CEnemyCtrl::GetTargetCount(const CActCast* target) const {
    for (std::int32_t e = 0; e < m_TargetNum; ++e) {
        if (m_Targets[e].target == target) {
            return m_Targets[e].total;
        }
    }
    return 0;
}

// Reads m_Attackers, a table apart from the m_Targets that GetTargetCount uses, with its own
// length.
std::int32_t CEnemyCtrl::CountAttackers(std::int32_t, const CActCast* target) const {
    for (std::int32_t e = 0; e < m_AttackerNum; ++e) {
        if (m_Attackers[e].target == target) {
            return m_Attackers[e].count;
        }
    }
    return 0;
}

// True for up to 20 slots whose countedKind equals the category; the 21st ends the scan with
// false. Slots are not tested for being active here.
bool CEnemyCtrl::IsActionBelowLimit(std::int32_t category) const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (slot.countedKind == category && ++count >= 21) {
            return false;
        }
    }
    return true;
}

// Goes up in steps with the number of active characters: 4 below 40, 5 from 40 to 59, 6 from 60,
// where the scan can stop.
float CEnemyCtrl::GetCrowdFactor() const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara)) {
            ++count;
            if (count >= 60) {
                return 6.0f;
            }
        }
    }
    return count >= 40 ? 5.0f : 4.0f;
}

// Gives the rank of `chara` by counting active characters of kind `id` in the slots before its
// own. With that kind in slots 3, 7 and 9, the one in slot 9 gets 2. A null character, or one in
// no slot, gives -1.
std::int32_t CEnemyCtrl::GetKindIndexOf(const CActCharacter* chara, std::int32_t id) const {
    std::int32_t before = 0;
    for (const EnemySlot& slot : m_Slots) {
        // Tested before the count goes up, so `chara` never counts itself.
        if (slot.pChara == chara && chara != nullptr) {
            return before;
        }
        if (IsActiveChara(slot.pChara) && slot.pChara->GetCharaId() == id) {
            ++before;
        }
    }
    return -1;
}

namespace {

// Whether `other` is an active character `id` (standing, when `living`) in action (category, number) as
// the stage's copy has it: the brains ask inside the update jobs while the others' own jobs change their
// actions. Without a copy (no stage) the casts themselves.
bool IsInKindAction(const CActCharacter* other, std::int32_t id, std::int32_t category, std::int32_t number,
                    bool living) {
    if (other == nullptr) {
        return false;
    }
    // When a scene exists its copy decides alone: a character the copy does not hold is no match,
    // and the live cast is not asked instead.
    if (const CBrainScene* scene = CBrainScene::GetStage()) {
        const BrainCastView* view = scene->Find(other);
        return view != nullptr && view->active != 0 && view->charaId == id && (!living || view->vitality > 0.0f) &&
               view->actKind == category && view->actNo == number;
    }
    return other->IsActive() && other->GetCharaId() == id && (!living || other->GetVitality() > 0.0f) &&
           other->GetActKind() == category && other->GetActNo() == number;
}

} // namespace

// The rank of GetKindIndexOf, narrowed to living characters in one given action. The first
// m_PlayableNum slots are skipped, so a character sitting in one of them gets -1.
std::int32_t CEnemyCtrl::GetKindActionIndexOf(const CActCharacter* chara, std::int32_t id, std::int32_t category,
                                              std::int32_t number) const {
    std::int32_t before = 0;
    // The max keeps a negative m_PlayableNum from giving an index below 0.
    for (std::int32_t i = std::max(m_PlayableNum, 0); i < kEnemySlotNum; ++i) {
        const CActCharacter* other = m_Slots[i].pChara;
        if (other == chara && chara != nullptr) {
            return before;
        }
        if (IsInKindAction(other, id, category, number, true)) {
            ++before;
        }
    }
    return -1;
}

// Passes false for `living`, so unlike GetKindActionIndexOf it also counts characters at zero
// vitality that are still in the action.
std::int32_t CEnemyCtrl::CountKindAction(std::int32_t id, std::int32_t category, std::int32_t number) const {
    std::int32_t count = 0;
    for (std::int32_t i = std::max(m_PlayableNum, 0); i < kEnemySlotNum; ++i) {
        const CActCharacter* other = m_Slots[i].pChara;
        if (IsInKindAction(other, id, category, number, false)) {
            ++count;
        }
    }
    return count;
}

// Counts active characters only; CountKindInRange and SearchInRangeY use the total to end their
// own scans early.
std::int32_t CEnemyCtrl::CountKind(std::int32_t id) const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && slot.pChara->GetCharaId() == id) {
            ++count;
        }
    }
    return count;
}

// No size is passed in, so `out` must have room for every match, at most kEnemySlotNum entries.
// Slots whose setup is not done are left out even when bActiveOnly is false.
std::int32_t CEnemyCtrl::ListPlayableEnemies(CActPlayable** out, bool bActiveOnly) const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (slot.pPlayable != nullptr && slot.bSetupDone != 0 && (!bActiveOnly || slot.pPlayable->IsActive())) {
            out[count++] = slot.pPlayable;
        }
    }
    return count;
}

// Has three answers: 1 within 2000 units, 0 beyond, and -1 for a bad index or an inactive slot.
// Compare with 1, as -1 would also pass a plain truth test.
std::int32_t CEnemyCtrl::IsSlotNear(std::int32_t slot, const Vector4& pos) const {
    if (slot < 0 || slot >= kEnemySlotNum || !IsActiveChara(m_Slots[slot].pChara)) {
        return -1;
    }
    return Dist2(PosOf(m_Slots[slot].pChara), pos) <= 2000.0f * 2000.0f ? 1 : 0;
}

// A negative group accepts every group. The distance is inclusive and is measured in all three
// axes.
std::int32_t CEnemyCtrl::CountKindInRange(const Vector4& pos, std::int32_t id, std::int32_t group,
                                          float distance) const {
    const std::int32_t total = CountKind(id);
    std::int32_t seen = 0;
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (seen >= total) {
            break;
        }
        const CActCharacter* chara = slot.pChara;
        if (!IsActiveChara(chara) || chara->GetCharaId() != id) {
            continue;
        }
        // Raised before the group and distance tests because `total` counts the whole kind; raised
        // after them, it would not reach `total` and the early stop would be lost.
        ++seen;
        if (group >= 0 && slot.Brain.GetGroupValue() != group) {
            continue;
        }
        if (Dist2(PosOf(chara), pos) <= distance * distance) {
            ++count;
        }
    }
    return count;
}

// A negative state accepts every state; it is tested first, so the cast to unsigned only sees
// values from 0 up.
std::int32_t CEnemyCtrl::CountKindNear(std::int32_t charaId, const Vector4& pos, float radius,
                                       std::int32_t state) const {
    std::int32_t count = 0;
    for (const EnemySlot& slot : m_Slots) {
        const CActCharacter* chara = slot.pChara;
        if (IsActiveChara(chara) && chara->GetCharaId() == charaId &&
            (state < 0 || slot.Brain.GetState() == static_cast<std::uint32_t>(state)) &&
            Dist2(PosOf(chara), pos) <= radius * radius) {
            ++count;
        }
    }
    return count;
}

// Returns the count in either mode; with bStore it also leaves the matches in m_SearchResult and
// m_SearchCount until the next storing search. A search without bStore keeps the earlier list.
std::int32_t CEnemyCtrl::SearchInRangeY(const Vector4& pos, std::int32_t id, std::int32_t group, float distance,
                                        float height, bool bStore) {
    if (bStore) {
        std::memset(m_SearchResult, 0, sizeof(m_SearchResult));
        m_SearchCount = 0;
    }
    const std::int32_t total = CountKind(id);
    std::int32_t seen = 0;
    std::int32_t count = 0;
    for (EnemySlot& slot : m_Slots) {
        if (seen >= total) {
            break;
        }
        CActCharacter* chara = slot.pChara;
        if (!IsActiveChara(chara) || chara->GetCharaId() != id) {
            continue;
        }
        ++seen;
        if (group >= 0 && slot.Brain.GetGroupValue() != group) {
            continue;
        }
        const Vector4 at = PosOf(chara);
        // The height limit comes on top of the sphere. With distance 10 and height 2, a character
        // 6 away sideways and 3 up is about 6.7 away, inside the sphere, but fails on height.
        if (Dist2(at, pos) <= distance * distance && std::fabs(at.y - pos.y) <= height) {
            if (bStore) {
                m_SearchResult[m_SearchCount++] = chara;
            }
            ++count;
        }
    }
    return count;
}

// Returns the closest active character of the kind other than `chara` itself, or null if none lies
// within `distance`. On a tie the earlier slot stays, as a later one must be strictly closer.
CActCharacter* CEnemyCtrl::SearchNearestKind(std::int32_t id, const CActCharacter* chara, float distance) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    const Vector4 at = chara != nullptr ? PosOf(chara) : Vector4{};
    // Also an upper bound of its own: a character 99999 or more away is not found, however large
    // `distance` is.
    float best = 99999.0f;
    CActCharacter* found = nullptr;
    for (const EnemySlot& slot : m_Slots) {
        CActCharacter* other = slot.pChara;
        if (!IsActiveChara(other) || other == chara || other->GetCharaId() != id) {
            continue;
        }
        const float d = std::sqrt(Dist2(PosOf(other), at));
        if (d <= distance && d < best) {
            best = d;
            found = other;
        }
    }
    return found;
}

// Returns a slot index, not a character: the first slot whose active character matches kind and
// team and is transformed, else -1.
std::int32_t CEnemyCtrl::FindTransformed(std::int32_t id, std::int32_t team) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        const CActCharacter* chara = m_Slots[i].pChara;
        if (IsActiveChara(chara) && chara->GetCharaId() == id && chara->GetTeam() == team && chara->IsTransform()) {
            return i;
        }
    }
    return -1;
}

// Returns the first matching slot index, else -1. Slot 0 is a valid answer, so test for a negative
// value.
std::int32_t CEnemyCtrl::FindKind(std::int32_t id) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        if (IsActiveChara(m_Slots[i].pChara) && m_Slots[i].pChara->GetCharaId() == id) {
            return i;
        }
    }
    return -1;
}

// Role counters of a kind, kept as roles 3, 1, 2.
void CEnemyCtrl::GetRoleCounts(std::int32_t id, std::int32_t* r2, std::int32_t* r3, std::int32_t* r1) const {
    *r1 = *r2 = *r3 = 0;
    // The outputs are already zero here, so any other kind reads as having no roles taken.
    if (!IsZakoKind(id)) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    // Mind the order when calling: the parameters run r2, r3, r1, which is neither the stored
    // order nor numeric order.
    const std::int32_t* counts = m_RoleCounts[id - kZakoKindFirst];
    *r3 = counts[0];
    *r1 = counts[1];
    *r2 = counts[2];
}

// Ignores a role outside 1..3 and a kind that has no row in the table. Nothing is taken away here;
// the counter only grows.
void CEnemyCtrl::AddRoleCount(std::int32_t id, std::int32_t role) {
    if (!IsZakoKind(id) || role < 1 || role > 3) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    std::int32_t* counts = m_RoleCounts[id - kZakoKindFirst];
    // Follows the stored order: role 3 goes to index 0, while roles 1 and 2 use their own number.
    counts[role == 3 ? 0 : role] += 1;
}

// Picks the role taken least often so far, at random among equals. With counts of 2 for role 1 and
// 1 each for roles 2 and 3, the tie is between 2 and 3. It only reads the counters, so the choice
// weighs on later calls only once AddRoleCount is called. A kind without a table row has all zeros
// and draws from all three.
std::int32_t CEnemyCtrl::ChooseRole(std::int32_t id) {
    std::int32_t r1 = 0;
    std::int32_t r2 = 0;
    std::int32_t r3 = 0;
    GetRoleCounts(id, &r2, &r3, &r1);
    const std::int32_t roles[3] = {2, 1, 3};
    const std::int32_t counts[3] = {r2, r1, r3};
    std::int32_t least = counts[0];
    for (std::int32_t c : counts) {
        least = std::min(least, c);
    }
    std::int32_t tied[3];
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < 3; ++k) {
        if (counts[k] == least) {
            tied[n++] = roles[k];
        }
    }
    // n is at least 1, since `least` is one of the counts, so the remainder is defined. A random
    // number is drawn only on a tie.
    return n == 1 ? tied[0] : tied[Vyxlib::StageRand() % n];
}

// A null `from` changes nothing; without that test every enemy that has no target would be given
// `to`.
void CEnemyCtrl::Retarget(const CActCast* from, CActCast* to) {
    for (EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && slot.Brain.GetTarget() == from && from != nullptr) {
            slot.Brain.SetTarget(to);
        }
    }
}

// Matches the PlacementAux of each slot's appear record, with m_States and m_Slots sharing one
// index. A negative value belongs to no group, and FillPlacedEnemyRecord writes -1, so enemies
// placed that way are not counted here.
std::int32_t CEnemyCtrl::CountInGroup(std::int32_t value) const {
    if (value < 0) {
        return 0;
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        if (IsActiveChara(m_Slots[i].pChara) && m_States[i].Record.PlacementAux == value) {
            ++count;
        }
    }
    return count;
}

// Looks for the closest ride within 5.5 units that is waiting, has no rider and is not destroyed;
// null if there is none.
CActRide* CEnemyCtrl::FindRideNear(const CActCharacter* chara) const {
    if (chara == nullptr) {
        return nullptr;
    }
    const Vector4 foot = PosOf(chara);
    CActRide* best = nullptr;
    float bestDist = 5.5f * 5.5f;
    for (const EnemySlot& slot : m_Slots) {
        CActRide* ride = slot.pRide;
        if (ride == nullptr || !IsActiveChara(slot.pChara) || !ride->IsWaiting() || ride->IsRidden() ||
            ride->IsDestroyed()) {
            continue;
        }
        const float d = Dist2(PosOf(slot.pChara), foot);
        // The first candidate may lie exactly on the limit; after that only a strictly closer one
        // replaces it, so a tie keeps the earlier slot.
        if (d <= bestDist && (best == nullptr || d < bestDist)) {
            best = ride;
            bestDist = d;
        }
    }
    return best;
}

// Returns the index of the group with this key, raising its member count, or opens a new one. The
// results differ by cause: -1 for a kind without groups or a zero key, kEnemyGroupsPerKind when
// the kind's table is full. Key 0 is refused because it marks a free entry.
std::int32_t CEnemyCtrl::JoinGroup(std::int32_t id, std::uint64_t key) {
    if (!IsZakoKind(id) || key == 0) {
        return -1;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyGroup* groups = m_Groups[id - kZakoKindFirst];
    // All entries are searched for the key before a free one is taken. LeaveGroup can open a gap
    // in front of a live group, and taking the gap at once would split one key over two entries.
    for (std::int32_t g = 0; g < kEnemyGroupsPerKind; ++g) {
        if (groups[g].key == key) {
            ++groups[g].count;
            return g;
        }
    }
    for (std::int32_t g = 0; g < kEnemyGroupsPerKind; ++g) {
        if (groups[g].key == 0) {
            groups[g] = EnemyGroup{key, 1};
            return g;
        }
    }
    return kEnemyGroupsPerKind;
}

// Uses the target's address as the group key, so a null target joins nothing. A full table also
// becomes -1 here, and LeaveGroup ignores that value, so the result can be handed back to it
// unchecked.
std::int32_t CEnemyCtrl::Join(std::int32_t charaId, const CActCast* target) {
    const std::int32_t group = JoinGroup(charaId, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)));
    return group >= kEnemyGroupsPerKind ? -1 : group;
}

// Call once for each successful join. The last member to leave clears the entry, and the same
// index may then be given to another key, so an index must not be used after leaving.
void CEnemyCtrl::LeaveGroup(std::int32_t id, std::int32_t index) {
    if (!IsZakoKind(id) || index < 0 || index >= kEnemyGroupsPerKind) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyGroup& group = m_Groups[id - kZakoKindFirst][index];
    --group.count;
    if (group.count < 1 || group.key == 0) {
        group = EnemyGroup{};
    }
}

// Common kinds read the groups that JoinGroup keeps. For ids below kZakoKindFirst, and 95 and 96,
// the key is taken as a target address and the attacker table answers. Other ids get 0.
std::int32_t CEnemyCtrl::GetGroupCount(std::int32_t id, std::uint64_t key) const {
    if (IsZakoKind(id)) {
        Vyxlib::CMutexGuard guard(m_mutex);
        for (const EnemyGroup& group : m_Groups[id - kZakoKindFirst]) {
            if (group.key == key && key != 0) {
                return group.count;
            }
        }
        return 0;
    }
    if ((id >= 0 && id < kZakoKindFirst) || id == 95 || id == 96) {
        for (std::int32_t e = 0; e < m_AttackerNum; ++e) {
            if (reinterpret_cast<std::uint64_t>(m_Attackers[e].target) == key) {
                return m_Attackers[e].count;
            }
        }
    }
    return 0;
}

// Cooperative slots: every operation takes the lock, as the brains of several jobs call them at once.
namespace {
// Takes no lock itself, so the caller must hold m_mutex, also while it uses the returned pointer.
// An entry whose timer has reached 0 is not found, even if its owner is still set.
EnemyCoopRecord* FindCoop(EnemyCoopRecord* coops, std::uint32_t keyA, std::uint32_t keyB) {
    for (std::int32_t k = 0; k < kEnemyCoopSlots; ++k) {
        if (coops[k].timer > 0.0f && coops[k].keyA == keyA && coops[k].keyB == keyB) {
            return &coops[k];
        }
    }
    return nullptr;
}
} // namespace

// The caller chooses the slot, counted from 1. The slot is taken while its owner is set, whatever
// its timer says, and a second registration is then refused.
bool CEnemyCtrl::CoopRegister(const EnemyCoopRecord& record) {
    if (record.slot < 1 || record.slot > static_cast<std::uint32_t>(kEnemyCoopSlots)) {
        DebugPrint("CEnemyCtrl::CoopRegister: slot number %u is not 1..3\n", record.slot);
        return false;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyCoopRecord& entry = m_Coop[record.slot - 1];
    if (entry.owner != nullptr) {
        return false;
    }
    entry = record;
    // Both counters start from zero whatever the passed record holds.
    entry.joined = 0;
    entry.done = 0;
    ++m_CoopInUse;
    return true;
}

// Returns keyB of the first live entry with this keyA whose owner stands within the entry's radius
// of `pos`, or -1. Slot 0 searches all entries, another number only that one.
std::int32_t CEnemyCtrl::CoopFind(std::uint32_t keyA, const Vector4& pos, std::uint32_t slot) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (std::int32_t k = 0; k < kEnemyCoopSlots; ++k) {
        if (slot != 0 && static_cast<std::uint32_t>(k + 1) != slot) {
            continue;
        }
        const EnemyCoopRecord& entry = m_Coop[k];
        if (entry.timer > 0.0f && entry.keyA == keyA && entry.owner != nullptr &&
            Dist2(PosOf(entry.owner), pos) <= entry.radius * entry.radius) {
            return static_cast<std::int32_t>(entry.keyB);
        }
    }
    return -1;
}

// -1 means there is no live entry, while 0 means that nobody has joined yet.
std::int32_t CEnemyCtrl::CoopGetJoined(std::uint32_t keyA, std::uint32_t keyB) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    const EnemyCoopRecord* entry = FindCoop(const_cast<EnemyCoopRecord*>(m_Coop), keyA, keyB);
    return entry != nullptr ? static_cast<std::int32_t>(entry->joined) : -1;
}

// Raises only the count; who joined is not kept, so each member must balance its join with one
// CoopLeave.
bool CEnemyCtrl::CoopJoin(std::uint32_t keyA, std::uint32_t keyB) {
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyCoopRecord* entry = FindCoop(m_Coop, keyA, keyB);
    if (entry == nullptr) {
        return false;
    }
    ++entry->joined;
    return true;
}

bool CEnemyCtrl::CoopLeave(std::uint32_t keyA, std::uint32_t keyB) {
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyCoopRecord* entry = FindCoop(m_Coop, keyA, keyB);
    if (entry == nullptr) {
        return false;
    }
    // Stops at zero, so a surplus leave cannot push the count below it.
    if (entry->joined > 0) {
        --entry->joined;
    }
    return true;
}

// Uses the owner's position at the time of the call, so the answer can change as either side
// moves. The radius is inclusive.
CActCharacter* CEnemyCtrl::CoopFindOwner(std::uint32_t keyA, std::uint32_t keyB, const Vector4& pos) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    const EnemyCoopRecord* entry = FindCoop(const_cast<EnemyCoopRecord*>(m_Coop), keyA, keyB);
    if (entry == nullptr || entry->owner == nullptr ||
        Dist2(PosOf(entry->owner), pos) > entry->radius * entry->radius) {
        return nullptr;
    }
    return entry->owner;
}

// Resets the whole entry, and clearing the owner is what lets CoopRegister use the slot again.
bool CEnemyCtrl::CoopRemove(std::uint32_t keyA, std::uint32_t keyB) {
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyCoopRecord* entry = FindCoop(m_Coop, keyA, keyB);
    if (entry == nullptr) {
        return false;
    }
    *entry = EnemyCoopRecord{};
    if (m_CoopInUse > 0) {
        --m_CoopInUse;
    }
    return true;
}

// Adds one report to the entry; CoopIsDone compares the sum with the number joined.
bool CEnemyCtrl::CoopMarkDone(std::uint32_t keyA, std::uint32_t keyB) {
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyCoopRecord* entry = FindCoop(m_Coop, keyA, keyB);
    if (entry == nullptr) {
        return false;
    }
    ++entry->done;
    return true;
}

bool CEnemyCtrl::CoopIsDone(std::uint32_t keyA, std::uint32_t keyB) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    const EnemyCoopRecord* entry = FindCoop(const_cast<EnemyCoopRecord*>(m_Coop), keyA, keyB);
    // With 2 joined and 1 done the answer is false, and a second report makes it true. A member
    // leaving lowers the bar in the same way, and an entry nobody joined is done at once, as 0 <=
    // 0. A missing entry is not done.
    return entry != nullptr && entry->joined <= entry->done;
}

// Searches by keyB alone. Slots count from 1, so 0 can mean none; do not pass that 0 on to
// CoopFind, where it selects every slot.
std::uint32_t CEnemyCtrl::CoopGetSlot(std::uint32_t keyB) const {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (const EnemyCoopRecord& entry : m_Coop) {
        if (entry.timer > 0.0f && entry.keyB == keyB) {
            return entry.slot;
        }
    }
    return 0;
}

std::int32_t CEnemyCtrl::CoopInUse() const {
    Vyxlib::CMutexGuard guard(m_mutex);
    return m_CoopInUse;
}

// Playables come first, then bosses, each in slot order. `out` needs room for kPlayersAndBossesMax
// entries; the limit covers both passes, so bosses are the ones left out when it is reached.
void CEnemyCtrl::ListPlayersAndBosses(CharaBodyEntry* out, std::int32_t* count) const {
    std::int32_t n = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (slot.pPlayable != nullptr && slot.bSetupDone != 0 && slot.pPlayable->HasParts() &&
            n < kPlayersAndBossesMax) {
            out[n].chara = slot.pChara;
            out[n].playable = slot.pPlayable;
            ++n;
        }
    }
    for (const EnemySlot& slot : m_Slots) {
        if (slot.kind == kEnemyClassBoss && slot.pChara != nullptr && slot.bSetupDone != 0 &&
            slot.pChara->HasParts() && n < kPlayersAndBossesMax) {
            out[n].chara = slot.pChara;
            // A null playable is how a reader tells a boss entry from a player entry.
            out[n].playable = nullptr;
            ++n;
        }
    }
    *count = n;
}

// Walks the playable pool instead of the slots, and touches only bodies that are active.
void CEnemyCtrl::ReleaseEffects() const {
    for (std::int32_t i = 0; i < m_PoolCount[kCastPoolPlayable]; ++i) {
        if (const CActPlayable* body = PoolPlayable(i); body != nullptr && body->IsActive()) {
            body->ReleaseLoopEffects();
        }
    }
}

// Asks for parts and not for activity, so an inactive body that still has its parts is stored too.
void CEnemyCtrl::StoreCharaState() const {
    for (std::int32_t i = 0; i < m_PoolCount[kCastPoolPlayable]; ++i) {
        const CActPlayable* body = PoolPlayable(i);
        if (body != nullptr && body->HasParts()) {
            StorePlayDress(*body);
        }
    }
}
