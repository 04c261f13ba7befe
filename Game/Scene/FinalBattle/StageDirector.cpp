/*
 * Runs the final battle from stage to stage over one fixed set of bodies: they are created once,
 * then moved between a waiting ring, the party and the opponents. The stage counter names the
 * stage to be set up next, so during a fight the current one is the counter minus 1. Between
 * fights the change flags must be worked out first, then the sound banks requested, then the
 * advance polled until it succeeds. The advance reads those flags to decide who keeps a place and
 * who is parked, and moves the counter last. Control passes to a leader by exchanging brains
 * through the shared links.
 */
#include "Game/Scene/FinalBattle/StageDirector.h"

#include "Engine/File/LoadManager.h"
#include "Game/Global/ActionData.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/CObj/GimmickParameter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/ObjUtil.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Sound/DefSound.h"

#include <cmath>
#include <numbers>

namespace final_battle {

namespace {

constexpr float kRingRadius = 18.0f;
constexpr float kRingHeight = -0.4f;
// Scales on the ring radius: 18 * 0.5555 gives a circle of about 10, and 18 * 0.111111 one of
// about 2.
constexpr float kInnerScale = 0.5555f;
constexpr float kNearScale = 0.111111f;
// Squared distance, so 7 from the centre; comparing squares spares the root.
constexpr float kFarSq = 49.0f;
constexpr float kLowLife = 0.65f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Radians around a base direction: slot 0 in the middle, slots 1 and 2 at -30 and -15 degrees,
// slots 3 and 4 at +15 and +30.
constexpr float kSlotOffsets[5] = {0.0f, -0.5235988f, -0.2617994f, 0.2617994f, 0.5235988f};
constexpr std::int32_t kBankOffset = 9;
constexpr std::int32_t kBankLimit = 132;
constexpr std::int32_t kBankFileBase = 10426;
constexpr std::int32_t kBankCategory = 7;
// Opponents keep this team while they fight as well; party members are moved to team 0.
constexpr std::int32_t kParkedTeam = 11;
constexpr std::uint32_t kParkedFlags = 18;
constexpr std::uint32_t kFightFlags = 1;
// The second form waits inactive while the first fights.
constexpr std::int32_t kSecondForm = 20;

Vector4 PosOf(const CActCharacter* body) {
    Vector4 p;
    body->GetPos(&p);
    return p;
}

// Angle 0 lies on +z and grows towards +x, matching atan2(x, z), so a bearing taken from a
// position can be passed straight in. The height scales too: the 10 circle lies at about -0.22.
Vector4 RingPoint(float angle, float scale) {
    return {kRingRadius * std::sin(angle) * scale, kRingHeight * scale, kRingRadius * std::cos(angle) * scale, 0.0f};
}

// Whether the fighter has come to rest: standing, waiting or lying dead.
bool IsSettled(const CActCharacter* body) {
    return body->IsAction(kActStand, 0) || body->IsAction(kActStand, 1) || body->IsAction(kActDead, 2);
}

} // namespace

Formation ChooseFormation(const CActCharacter* local) {
    if (local == nullptr) {
        return Formation::B;
    }
    const Vector4 p = PosOf(local);
    if (p.x * p.x + p.y * p.y + p.z * p.z > kFarSq) {
        return Formation::A;
    }
    const std::int32_t r = CGimmickParameter::RandomInt(0, 99);
    // With low vitality the 50 odd draws give C, and the 50 even ones split into 25 for A and 25
    // for B. An odd draw at higher vitality falls through to the split at 50.
    if ((r & 1) != 0 && GetLifeRate(local) < kLowLife) {
        return Formation::C;
    }
    return r < 50 ? Formation::A : Formation::B;
}

bool FormationPoint(Formation formation, std::int32_t k, std::int32_t opponents, const Vector4& localPos,
                    Vector4* pos, float* angle) {
    // Adding pi puts the fan across the centre from the local body: with that body at (0, 0, 9),
    // slot 0 lands near (0, -0.22, -10).
    if (formation == Formation::A) {
        *angle = std::atan2(localPos.x, localPos.z) + std::numbers::pi_v<float> + kSlotOffsets[k];
        *pos = RingPoint(*angle, kInnerScale);
        return true;
    }
    // A ring shares its turn among the opponents: none, no ring.
    if (opponents <= 0) {
        return false;
    }
    *angle = static_cast<float>(k) * kTwoPi / static_cast<float>(opponents);
    // With four opponents slot 1 gets a quarter turn, about (10, -0.22, 0). B circles the field's
    // centre, while C below uses the same angles on the 2 circle around the local body.
    if (formation == Formation::B) {
        *pos = RingPoint(*angle, kInnerScale);
        return true;
    }
    const Vector4 offset = RingPoint(*angle, kNearScale);
    *pos = {localPos.x + offset.x, localPos.y + offset.y, localPos.z + offset.z, 0.0f};
    return true;
}

std::int32_t StageSoundBank(const FinalBattleTable& table, std::int32_t id) {
    // The range tests must come before the state lookup, which they keep inside the table. Id 20,
    // unless its state is 2, gives bank 29.
    if (id < 0 || id >= kCharaCount || table.state[id] == 2 || id + kBankOffset >= kBankLimit) {
        return -1;
    }
    return id + kBankOffset;
}

// Keeps the three pointers without owning them, so they must outlive their use here. It also sets
// the stage to 0, so a saved stage has to be restored after this call.
void CStageDirector::Bind(CEnemyCtrl* enemies, ControlLinks* links, const FinalBattleTable* table) {
    m_enemies = enemies;
    m_links = links;
    m_table = table;
    m_appeared = 0;
    m_stage = 0;
    for (std::uint8_t& c : m_changed) {
        c = 0;
    }
    m_opponents = 0;
}

// The id getters all go through this check, which lets callers ask for the stage before the first
// or after the last and read -1 from each slot.
const FinalBattleStage* CStageDirector::StageAt(std::int32_t s) const {
    if (m_table == nullptr || s < 0 || s >= m_table->count || s >= kStageMax) {
        return nullptr;
    }
    return &m_table->stages[s];
}

std::int32_t CStageDirector::GetLeader(std::int32_t s) const { return GetPartyId(s, 0); }

std::int32_t CStageDirector::GetPartyId(std::int32_t s, std::int32_t k) const {
    const FinalBattleStage* stage = StageAt(s);
    return stage != nullptr && k >= 0 && k < 5 ? stage->party[k] : -1;
}

std::int32_t CStageDirector::GetOpponentId(std::int32_t s, std::int32_t k) const {
    const FinalBattleStage* stage = StageAt(s);
    return stage != nullptr && k >= 0 && k < 5 ? stage->opponents[k] : -1;
}

std::int32_t CStageDirector::CountOpponents(std::int32_t s) const {
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < 5; ++k) {
        n += GetOpponentId(s, k) >= 0 ? 1 : 0;
    }
    return n;
}

bool CStageDirector::IsInFoughtStage(std::int32_t id) const {
    for (std::int32_t k = 0; k < 5; ++k) {
        if (GetPartyId(m_stage - 1, k) == id || GetOpponentId(m_stage - 1, k) == id) {
            // Empty slots hold -1, so a search for -1 can match one; that match must not count as
            // a fighter.
            return id >= 0;
        }
    }
    return false;
}

std::int32_t CStageDirector::ListFighters(CActPlayable* out[kFighterMax]) {
    if (m_enemies == nullptr) {
        return 0;
    }
    // The controller fills an array sized for its slots; the copy is then cut to what the caller's
    // array can take.
    CActPlayable* all[kEnemySlotNum] = {};
    const std::int32_t n = m_enemies->ListPlayableEnemies(all, false);
    const std::int32_t kept = n < kFighterMax ? n : kFighterMax;
    for (std::int32_t i = 0; i < kept; ++i) {
        out[i] = all[i];
    }
    return kept;
}

void CStageDirector::Appear(const EnemyAppearRecord& record) {
    if (m_enemies != nullptr) {
        m_enemies->Appear(record, kParkedTeam, false);
    }
}

bool CStageDirector::IsLoaderBusy() const { return CLoadManager::IsBusy(); }
void CStageDirector::RegisterBanks() { CDefSound::RegisterBank(); }
void CStageDirector::RequestBank(std::int32_t bank) {
    // Bank 29 is file 10426 + 29 = 10455.
    CLoadManager::RequestLoad(static_cast<FileId>(kBankFileBase + bank), kBankCategory);
    CDefSound::MarkBankRequested(bank);
}
void CStageDirector::ReleaseBank(std::int32_t bank) {
    if (CDefSound::IsBankRegistered(bank)) {
        CDefSound::ReleaseBank(bank);
    }
}
bool CStageDirector::IsBankHeld(std::int32_t bank) const { return CDefSound::IsBankHeld(bank); }

CActCharacter* CStageDirector::LocalBody() const {
    return m_links != nullptr && m_links->player != nullptr ? m_links->player->GetPlayable(0) : nullptr;
}

CActPlayable* CStageDirector::FindChara(std::int32_t id) {
    CActPlayable* fighters[kFighterMax] = {};
    const std::int32_t n = ListFighters(fighters);
    for (std::int32_t i = 0; i < n; ++i) {
        if (fighters[i]->GetCharaId() == id) {
            return fighters[i];
        }
    }
    return nullptr;
}

void CStageDirector::AppearAll(std::int32_t level, CPlacementData* placement) {
    m_appeared = 0;
    if (m_table == nullptr) {
        return;
    }
    for (std::int32_t id = 0; id < kCharaCount; ++id) {
        if (m_table->state[id] == 0) {
            continue;
        }
        EnemyAppearRecord record;
        record.CharaId = id;
        record.Level = level;
        record.pPlacement = placement;
        // The index counts the characters made, not the ids: with only ids 0 and 2 flagged they
        // get 0 and 1, and the count ends at 2.
        record.PlacementIndex = m_appeared;
        Appear(record);
        ++m_appeared;
    }
}

void CStageDirector::Place(CActCharacter* body, const Vector4& pos, float angle) const {
    // Subtracting pi turns the body back along its own bearing, towards the middle of the circle
    // it stands on. In formation C that middle is the local body.
    body->SetPos(pos);
    body->SetRotation({0.0f, angle - std::numbers::pi_v<float>, 0.0f, 0.0f});
}

void CStageDirector::Park(std::int32_t id) {
    // The ring shares its turn among those made: none made, no ring.
    if (m_appeared == 0) {
        return;
    }
    const float step = kTwoPi / static_cast<float>(m_appeared);
    CActPlayable* fighters[kFighterMax] = {};
    const std::int32_t n = ListFighters(fighters);
    for (std::int32_t k = 0; k < n; ++k) {
        CActPlayable* body = fighters[k];
        if (id != -1 && body->GetCharaId() != id) {
            continue;
        }
        // The place follows the index in the full list, skipped fighters included, so parking one
        // fighter gives it the same spot as parking them all while the list keeps its order.
        const float a = static_cast<float>(k) * step;
        // The smoke has to be played before the move, as it marks the spot the body leaves.
        PlaySmokeScaled(PosOf(body), {2.0f, 2.0f, 2.0f, 0.0f});
        Place(body, RingPoint(a, 1.0f), a);
        body->SetActive(body->GetCharaId() == kSecondForm ? 0 : 1);
        body->SetStandBy(true);
        body->SetTeam(kParkedTeam);
        body->SetFlags(kParkedFlags);
    }
}

void CStageDirector::PlaceOpponents() {
    // The count must be stored before the loop, since the ring formations divide the circle by it.
    m_opponents = static_cast<std::uint8_t>(CountOpponents(m_stage));
    const CActCharacter* local = LocalBody();
    m_formation = ChooseFormation(local);
    // The zero fallback never shapes a formation: without a local body the choice is B, which
    // ignores this position.
    const Vector4 localPos = local != nullptr ? PosOf(local) : Vector4{};
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::int32_t id = GetOpponentId(m_stage, k);
        CActPlayable* body = id >= 0 ? FindChara(id) : nullptr;
        Vector4 pos;
        float angle = 0.0f;
        if (body == nullptr || !FormationPoint(m_formation, k, m_opponents, localPos, &pos, &angle)) {
            continue;
        }
        Place(body, pos, angle);
        body->SetStandBy(false);
        PlayEffectAtPos("com_doron00", pos);
        body->SetTeam(kParkedTeam);
        body->SetVitality(body->GetMaxVitality());
        body->SetFlags(kFightFlags);
        body->SetAction(kActStand, 0);
        body->SetBrainEnable(true);
    }
}

void CStageDirector::PlaceParty() {
    // Before the first stage's opponents are counted the party is not placed yet.
    const bool counted = m_opponents != 0;
    if (m_stage == 0 && counted) {
        return;
    }
    CActCharacter* local = LocalBody();
    const Vector4 localPos = local != nullptr ? PosOf(local) : Vector4{};
    const float base = counted ? std::atan2(localPos.x, localPos.z) : 0.0f;
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::int32_t id = GetPartyId(m_stage, k);
        CActPlayable* body = id >= 0 ? FindChara(id) : nullptr;
        if (body == nullptr) {
            continue;
        }
        const float angle = base + kSlotOffsets[k];
        Vector4 pos = RingPoint(angle, kInnerScale);
        Vector4 rot{0.0f, angle - std::numbers::pi_v<float>, 0.0f, 0.0f};
        // From the second stage on, the new leader takes over the local body's exact position and
        // rotation, and members whose slot did not change stay where they are. Only newcomers go
        // to the fan, for example slot 2 at 15 degrees below the player's bearing.
        if (m_stage > 0 && counted) {
            if (k == 0 && local != nullptr) {
                local->GetPos(&pos);
                local->GetRot(&rot);
            } else if (m_changed[k] == 0) {
                body->GetPos(&pos);
                body->GetRot(&rot);
            }
        }
        body->SetPos(pos);
        body->SetRotation(rot);
        body->SetTeam(0);
        body->SetStandBy(false);
        body->SetLockOnTarget(nullptr);
        body->SetFlags(kFightFlags);
        body->SetBrainEnable(true);
    }
    // SwitchPlayer must follow the loop, which enables each placed member's brain; it disables the
    // leader's again. While the player drives the second form, control is left alone.
    if (local == nullptr || local->GetCharaId() != kSecondForm) {
        SwitchPlayer(GetLeader(m_stage));
    }
}

void CStageDirector::SwitchPlayer(std::int32_t id) {
    if (m_links == nullptr || m_links->player == nullptr) {
        return;
    }
    CActCharacter* old = LocalBody();
    // The old body gets its own brain back before the new one is read. When both are the same
    // body, the brain saved below would otherwise be the pad.
    if (old != nullptr && m_links->savedBrain != nullptr) {
        old->SetBrain(m_links->savedBrain);
    }
    CActPlayable* body = FindChara(id);
    m_links->player->SetFirstPlayer(body);
    if (body == nullptr) {
        return;
    }
    m_links->savedBrain = body->GetBrain();
    body->SetBrainEnable(false);
    if (m_links->pad != nullptr) {
        m_links->pad->AttachPlayable(body);
        body->SetBrain(m_links->pad);
    }
    // A leader who stays on keeps heat and level parameters; they are set only when the body
    // really changes.
    if (body != old) {
        GameWork& game = GetGameWork();
        game.player = static_cast<std::uint32_t>(id);
        body->SetLevelParam(static_cast<std::int32_t>(game.chara[id].level), true);
        // The new local body starts with its heat empty.
        body->SetHeatStock(0);
        body->SetHeatGauge(0.0f);
    }
}

void CStageDirector::PrepareNextStage() {
    for (std::uint8_t& c : m_changed) {
        c = 0;
    }
    if (m_stage == 0 || m_table == nullptr) {
        return;
    }
    for (std::int32_t k = 0; k < 5; ++k) {
        // Slots are compared one by one, 0 to 4 for the party and 5 to 9 for the opponents, so a
        // fighter who merely moves from slot 1 to slot 2 marks both as changed.
        m_changed[k] = GetPartyId(m_stage - 1, k) != GetPartyId(m_stage, k) ? 1 : 0;
        m_changed[5 + k] = GetOpponentId(m_stage - 1, k) != GetOpponentId(m_stage, k) ? 1 : 0;
    }
    // The banks of all ten old slots are released, even for fighters who stay; LoadNextBanks then
    // requests those of the coming stage that are not held.
    for (std::int32_t k = 0; k < 10; ++k) {
        const std::int32_t id = k < 5 ? GetPartyId(m_stage - 1, k) : GetOpponentId(m_stage - 1, k - 5);
        const std::int32_t bank = StageSoundBank(*m_table, id);
        if (bank >= 0) {
            ReleaseBank(bank);
        }
    }
    CActPlayable* fighters[kFighterMax] = {};
    const std::int32_t n = ListFighters(fighters);
    for (std::int32_t i = 0; i < n; ++i) {
        fighters[i]->SetBrainEnable(false);
    }
}

void CStageDirector::LoadNextBanks() {
    if (m_table == nullptr) {
        return;
    }
    for (std::int32_t k = 0; k < 10; ++k) {
        const std::int32_t id = k < 5 ? GetPartyId(m_stage, k) : GetOpponentId(m_stage, k - 5);
        const std::int32_t bank = StageSoundBank(*m_table, id);
        if (bank >= 0 && !IsBankHeld(bank)) {
            RequestBank(bank);
        }
    }
}

bool CStageDirector::TryAdvance() {
    // Both tests come before anything is altered, so a false return leaves the stage as it was and
    // the call can be repeated.
    if (IsLoaderBusy()) {
        return false;
    }
    CActPlayable* fighters[kFighterMax] = {};
    const std::int32_t n = ListFighters(fighters);
    for (std::int32_t i = 0; i < n; ++i) {
        if (!IsSettled(fighters[i])) {
            return false;
        }
    }
    RegisterBanks();
    // Opponents go first because they are arranged around the position of the body the player
    // still drives; PlaceParty may then hand control to another.
    PlaceOpponents();
    PlaceParty();
    if (m_stage > 0) {
        for (std::int32_t k = 0; k < 10; ++k) {
            if (m_changed[k] == 0) {
                continue;
            }
            const std::int32_t id = k < 5 ? GetPartyId(m_stage - 1, k) : GetOpponentId(m_stage - 1, k - 5);
            if (id >= 0) {
                Park(id);
            }
        }
    }
    // Must come last: the placement reads the counter as the new stage and the parking reads
    // counter minus 1 as the old one.
    ++m_stage;
    return true;
}

bool CStageDirector::IsStageDown() {
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::int32_t id = GetOpponentId(m_stage - 1, k);
        const CActPlayable* body = id >= 0 ? FindChara(id) : nullptr;
        // Empty slots and ids without a body do not hold the stage up. Before the first advance
        // there is no fought stage, so the answer is true.
        if (body != nullptr && !body->IsAction(kActDead, 2)) {
            return false;
        }
    }
    return true;
}

} // namespace final_battle
