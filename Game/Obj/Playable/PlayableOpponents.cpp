// What the player character does to the opponents around it: the group finishing cut-in (the
// performer, the one its flying special holds and the fighters knocked into the air around it play
// one table cut-in together) and the taunt that pulls the enemies' AI onto it.
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Obj/Playable/PlayerPairList.h"

namespace {

// Both reaches are squares, so DistanceSq can be compared with them without a square root. At a
// distance of 20 the square is 400, too far for a partner (225) but near enough for an enemy
// (625).
constexpr float kPartnerReachSq = 15.0f * 15.0f;
constexpr float kEnemyReachSq = 25.0f * 25.0f;
constexpr std::int32_t kAirborne = 1;
constexpr std::int32_t kTauntSkill = 7;
constexpr float kTauntTime = 300.0f;

// The range test counts on the enumerators from OBJ_TYPE_PLAYER to OBJ_TYPE_CHARA4 being
// consecutive: a type inserted between them would also feel the taunt.
bool IsCharaType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

float DistanceSq(const Vector4& a, const Vector4& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// A character of the table thrown into the air by a hit (in the air, in a damage action).
const CActCharacter* AirborneHurt(CActCast* cast) {
    // dynamic_cast turns both a null cast and a cast that is no character into null, so neither
    // reaches the state tests.
    const auto* chara = dynamic_cast<const CActCharacter*>(cast);
    return chara != nullptr && chara->IsMoveState(kAirborne) && chara->IsAction(kActDamage, -1) ? chara : nullptr;
}

} // namespace

// Fills the list in an order StartGroupCutin relies on: `first` at index 0, then one player-type
// partner if there is any, then enemies up to kGroupCutinCasts. The return value is the number of
// entries used.
std::int32_t CActPlayable::CollectGroupCutinCasts(CActCast* first, CActCast* list[kGroupCutinCasts]) const {
    std::int32_t count = 0;
    list[count++] = first;
    CActCast* held = m_pHishouTarget;
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    // Without a registry or a matching team slot the size stays 0, so neither scan below runs and
    // the null registry is not touched.
    const std::int32_t slot = registry != nullptr ? registry->SearchNonObjTeam(GetTeam()) : -1;
    const std::uint32_t size = slot >= 0 ? registry->GetSearchNum(slot) : 0;
    if (held != nullptr && held->GetObjType() == OBJ_TYPE_PLAYER) {
        list[count++] = held;
    } else {
        // Takes the first match in registry order, not the nearest, and stops there so that at
        // most one partner is added.
        for (std::uint32_t i = 0; i < size; ++i) {
            CActCast* cast = registry->GetSearchCast(slot, i);
            if (cast != nullptr && cast->GetObjType() == OBJ_TYPE_PLAYER && AirborneHurt(cast) != nullptr &&
                DistanceSq(cast->m_vPos, m_vPos) < kPartnerReachSq) {
                list[count++] = cast;
                break;
            }
        }
    }
    for (std::uint32_t i = 0; i < size && count < kGroupCutinCasts; ++i) {
        CActCast* cast = registry->GetSearchCast(slot, i);
        const std::int32_t type = cast != nullptr ? cast->GetObjType() : OBJ_TYPE_NONE;
        if ((type == OBJ_TYPE_CHARA2 || type == OBJ_TYPE_CHARA3) && AirborneHurt(cast) != nullptr &&
            DistanceSq(cast->m_vPos, m_vPos) < kEnemyReachSq) {
            list[count++] = cast;
        }
    }
    // Nobody else qualified, so the held cast fills index 1 whatever its type or state.
    // StartGroupCutin has already refused a null one.
    if (count == 1) {
        list[count++] = held;
    }
    return count;
}

// Every refusal comes before the first change, so a false return leaves the position, the cut-in
// field and the pair list untouched.
bool CActPlayable::StartGroupCutin(CActCast* first, std::int32_t kind) {
    IPlayerCutinField* field = GetPlayerCutinField();
    const CActCast* held = m_pHishouTarget;
    if (GetVitality() <= 0.0f || IsEventCamera() || held == nullptr || !held->IsActive() || field == nullptr ||
        !field->IsIdle() || first == nullptr) {
        return false;
    }
    CActCast* list[kGroupCutinCasts] = {};
    const std::int32_t count = CollectGroupCutinCasts(first, list);
    CActCast* second = list[1];
    if (second == nullptr) {
        return false;
    }
    // The caster is moved onto the cast at index 1 before the cut-in starts, so StartCutin already
    // sees it there.
    SetPos(second->m_vPos);
    field->StartCutin(kind, this, GetLocalPlayer(), list, count, false, false, true);
    // Only a cut-in with a player-type partner is entered in the pair list. The second add checks
    // the entries again, so the caster stays listed only while it is active, alive and in
    // (kActScript, 33).
    if (second->GetObjType() == OBJ_TYPE_PLAYER) {
        if (CastSubList* pairs = CActCastManager::GetSubList()) {
            (void)AddPairCast(*pairs, this, 0, 0);
            if (auto* chara = dynamic_cast<CActCharacter*>(first)) {
                (void)AddPairCast(*pairs, chara, 0, 0);
            }
        }
    }
    return true;
}

void CActPlayable::TauntEnemies() {
    if (!IsPadBrain() || !CGameCom::IsSkillUnlocked(kTauntSkill) || CActCastThreadCtrl::GetInstance() == nullptr) {
        return;
    }
    // The opponents are other characters: they take the pull after the round.
    CharaOutboxEntry taunt;
    taunt.kind = CharaOutboxEntry::kForcedTarget;
    taunt.time = kTauntTime;
    PostRequest(taunt);
}

// Applies the posted requests this class knows, then lets the base class flush its own. The taunt
// reaches the other characters here, not in TauntEnemies.
void CActPlayable::FlushOutbox() {
    for (std::int32_t i = 0; i < GetOutboxCount(); ++i) {
        const CharaOutboxEntry& entry = GetOutboxEntry(i);
        if (entry.kind == CharaOutboxEntry::kForcedTarget) {
            PullOpponents(entry.time);
        } else if (entry.kind == CharaOutboxEntry::kCameraStepOut) {
            FlushCameraStepOut(entry);
        }
    }
    CActCharacter::FlushOutbox();
}

void CActPlayable::PullOpponents(float time) {
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    const std::int32_t slot = registry != nullptr ? registry->SearchNonObjTeam(GetTeam()) : -1;
    if (slot < 0) {
        return;
    }
    for (std::uint32_t i = 0; i < registry->GetSearchNum(slot); ++i) {
        CActCast* cast = registry->GetSearchCast(slot, i);
        if (cast == nullptr || !IsCharaType(cast->GetObjType())) {
            continue;
        }
        auto* other = dynamic_cast<CActCharacter*>(cast);
        if (other != nullptr && other->GetVitality() > 0.0f && !IsSpecialBodyId(other->GetCharaId())) {
            // Writes straight into another character, which is why the taunt goes through the
            // outbox. A new taunt replaces the target and restarts the time; times do not add up.
            other->m_pForcedTarget = this;
            other->m_forcedTargetTime = time;
        }
    }
}
