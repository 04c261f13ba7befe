/*
 * Adds to the phased boss the tentacles of id 95 and the side camera of id 96. UpdatePhase queues
 * spawns and releases while the boss updates, and Sync carries them out through the minion
 * service. While tentacles are queued or held, m_bMinionGuard makes the boss immune to hits and
 * not targetable; PruneMinions lowers it once none is left, which also ends the phases that wait
 * for their minions. Each new phase releases the old tentacles before it queues its own.
 */
#include "Game/Obj/Boss/ActBossZudize.h"

#include "Game/Camera/CameraCtrl.h"

#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace {

constexpr std::int32_t kSerpentBoss = 95;
constexpr std::int32_t kSideViewBoss = 96;
constexpr std::int32_t kTentacle = 94;
constexpr std::int32_t kLastPhase = kBossPhaseCount - 1;

// Written only by the boss with id 95; -1 means that no phase is published.
std::atomic<std::int32_t> g_stageBossPhase{-1};

// Holds no state: the enemy control is fetched on each call, so one that has gone away simply
// gives null or kGone.
class CEnemyCtrlMinions final : public IBossMinions {
public:
    CActCharacter* Appear(const EnemyAppearRecord& record, std::int32_t team) override {
        CEnemyCtrl* enemies = GetEnemyCtrl();
        EnemySlot* slot = enemies != nullptr ? enemies->Appear(record, team, false) : nullptr;
        return slot != nullptr ? slot->pChara : nullptr;
    }
    State GetState(const CActCharacter* minion) const override {
        const CEnemyCtrl* enemies = GetEnemyCtrl();
        if (enemies == nullptr) {
            return kGone;
        }
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            const EnemySlot& slot = enemies->GetSlot(i);
            // The pointer is only compared until a slot matches, so a minion whose slot was given
            // up is reported gone without being dereferenced.
            if (slot.pChara == minion) {
                return slot.bSetupDone == 0 ? kBuilding : minion->IsActive() ? kAlive : kGone;
            }
        }
        return kGone;
    }
    void Link(CActCharacter* minion, CActCast* body) override {
        // Sync calls this again and again, so a body that is already set is left alone; a minion
        // of another class is ignored.
        if (auto* tentacle = dynamic_cast<CActTentacleZako*>(minion); tentacle != nullptr && tentacle->GetBody() != body) {
            tentacle->SetBody(body);
        }
    }
    void Release(CActCharacter* minion) override {
        if (minion->IsActive()) {
            minion->Release();
        }
    }
};

// The serpent's body: its trunk, an arm drawn in the alpha pass and a cloth in the outline pass, both
// hung on the trunk's hips; the other descriptors stay empty.
constexpr BossPartDesc Part(const char* name, std::int16_t parent, const char* joint) {
    BossPartDesc d{};
    // Copies at most one character less than the array holds; the zeroed descriptor supplies the
    // terminator.
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < sizeof d.name; ++i) {
        d.name[i] = name[i];
    }
    for (std::size_t i = 0; joint[i] != '\0' && i + 1 < sizeof d.parentJoint; ++i) {
        d.parentJoint[i] = joint[i];
    }
    d.parentPart = parent;
    return d;
}

constexpr std::array<BossPartDesc, CRoleBoss::kBossParts> MakeSerpentParts() {
    std::array<BossPartDesc, CRoleBoss::kBossParts> parts{};
    for (BossPartDesc& part : parts) {
        // A zeroed descriptor would name part 0 as its parent, so the empty ones are set to -1
        // here.
        part.parentPart = -1;
    }
    parts[0] = Part("body", -1, "");
    parts[1] = Part("arm_a", 0, "koshi");
    parts[2] = Part("cloth_o", 0, "koshi");
    return parts;
}

constexpr std::array<BossPartDesc, CRoleBoss::kBossParts> kSerpentParts = MakeSerpentParts();

bool IsCharacterCast(std::int32_t type) {
    return (type >= 1 && type <= 4) || type == 11;
}

bool IsCutinFieldBusy() {
    const CutinField* field = CutinField::GetActive();
    return field != nullptr && (field->IsCutin() || field->HasCutin());
}

} // namespace

IBossMinions* GetEnemyCtrlMinions() {
    static CEnemyCtrlMinions service;
    // Callers read null as having no service, and then drop their queues and the guard.
    return GetEnemyCtrl() != nullptr ? &service : nullptr;
}

std::int32_t GetStageBossPhase() {
    return g_stageBossPhase.load(std::memory_order_acquire);
}

CActBossZudize::CActBossZudize() = default;

const BossPartDesc* CActBossZudize::GetPartList() const {
    return kSerpentParts.data();
}

CActBossZudize::~CActBossZudize() = default;

void CActBossZudize::ClearMinions() {
    std::fill(std::begin(m_pMinion), std::end(m_pMinion), nullptr);
    std::fill(std::begin(m_release), std::end(m_release), nullptr);
    m_bMinionGuard = 0;
    m_spawnCount = m_releaseCount = 0;
    m_bPhaseSpawned = 0;
    // The result is dropped on purpose: losses gathered before the reset must not hit the boss in
    // its next life.
    m_losses.Take();
}

std::int32_t CActBossZudize::ResetData() {
    // The enemy control owns the tentacles: they are forgotten, not released.
    ClearMinions();
    // Only id 95 withdraws the published phase, so a reset of the boss with id 96 leaves it
    // standing.
    if (GetCharaId() == kSerpentBoss) {
        g_stageBossPhase.store(-1, std::memory_order_release);
    }
    return CActBossBase::ResetData();
}

void CActBossZudize::Exit() {
    if (GetCharaId() == kSerpentBoss) {
        g_stageBossPhase.store(-1, std::memory_order_release);
    }
    CActBossBase::Exit();
    ClearMinions();
}

IBossMinions* CActBossZudize::MinionService() const {
    // A service set on the boss takes precedence over the enemy control's.
    return m_pMinionService != nullptr ? m_pMinionService : GetEnemyCtrlMinions();
}

std::int32_t CActBossZudize::CountMinions() const {
    return static_cast<std::int32_t>(std::count_if(std::begin(m_pMinion), std::end(m_pMinion),
                                                   [](const CActCharacter* m) { return m != nullptr; }));
}

void CActBossZudize::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    // Gathered losses go in as one change before the base update, so a threshold they reach is
    // handled in this same update. They go straight to AddVitality and therefore count even while
    // the guard turns hits away.
    if (const float loss = m_losses.Take(); loss > 0.0f) {
        AddVitality(-loss);
    }
    CActBossBase::Update(flags, dt, camera);
    if (GetCharaId() == kSerpentBoss) {
        g_stageBossPhase.store(m_phase, std::memory_order_release);
    }
    UpdateSideCamera();
}

void CActBossZudize::UpdateSideCamera() {
    if (GetCharaId() != kSideViewBoss || !m_bossData.HasData() || CCameraCtrl::GetActive() == nullptr) {
        return;
    }
    const SerpentRow* chosen = nullptr;
    // The search does not stop at the first match: when several rows name the phase, the last one
    // is used.
    for (std::int32_t r = 0; r < m_bossData.SerpentRows(); ++r) {
        if (m_bossData.Serpent(r).Phase() == m_phase) {
            chosen = &m_bossData.Serpent(r);
        }
    }
    if (chosen == nullptr) {
        return;
    }
    // The camera is the stage's: it takes the set-up after the round.
    const auto hundredths = [chosen](std::int32_t w) { return static_cast<float>(chosen->word[w]) * 0.01f; };
    CharaOutboxEntry entry;
    entry.kind = CharaOutboxEntry::kSideCamera;
    entry.target = this;
    entry.at = {hundredths(1), hundredths(2), hundredths(3), 1.0f};
    entry.strength = hundredths(4);
    entry.time = hundredths(5);
    entry.range = hundredths(6);
    PostRequest(entry);
}

void CActBossZudize::Sync() {
    CActBossBase::Sync();
    IBossMinions* service = MinionService();
    if (service == nullptr) {
        // With nobody to carry them out, queued requests are dropped so that they do not pile up.
        m_spawnCount = m_releaseCount = 0;
        return;
    }
    // Releases go first, so the old phase's tentacles are handed back before new ones are asked
    // for.
    for (std::int32_t i = 0; i < m_releaseCount; ++i) {
        service->Release(m_release[i]);
        m_release[i] = nullptr;
    }
    m_releaseCount = 0;
    for (std::int32_t i = 0; i < m_spawnCount; ++i) {
        // If Appear gives null the place stays free and the next spawn takes it; when all places
        // are taken the remaining spawns are dropped.
        auto free = std::find(std::begin(m_pMinion), std::end(m_pMinion), nullptr);
        if (free == std::end(m_pMinion)) {
            break;
        }
        *free = service->Appear(m_spawns[i], GetTeam());
    }
    m_spawnCount = 0;
    for (CActCharacter* minion : m_pMinion) {
        // A minion still being built is skipped and gets its body in a later Sync.
        if (minion != nullptr && service->GetState(minion) == IBossMinions::kAlive) {
            service->Link(minion, this);
        }
    }
}

void CActBossZudize::SpawnPhaseMinions() {
    if (GetCharaId() != kSerpentBoss || !m_bossData.HasData()) {
        return;
    }
    // Set even when no row matches, so a phase that waits for its minions but has none can still
    // end.
    m_bPhaseSpawned = 1;
    const PlayWork& play = GetPlayWork();
    // A fixed difficulty reads the first level column whatever the game's setting is.
    const std::int32_t difficulty = play.difficultyFixed != 0 ? 0 : static_cast<std::int32_t>(GetGameWork().difficulty);
    // Queued and held tentacles together stay below kSerpentMinions, which also bounds the index
    // into m_spawns.
    for (std::int32_t r = 0; r < m_bossData.SerpentRows() && m_spawnCount + CountMinions() < kSerpentMinions; ++r) {
        const SerpentRow& row = m_bossData.Serpent(r);
        if (row.Phase() != m_phase) {
            continue;
        }
        EnemyAppearRecord& record = m_spawns[m_spawnCount++];
        record = EnemyAppearRecord{};
        record.CharaId = kTentacle;
        record.Pos = {static_cast<float>(row.word[4]) * 0.01f, static_cast<float>(row.word[5]) * 0.01f,
                      static_cast<float>(row.word[6]) * 0.01f, 1.0f};
        // The row's angle is in whole degrees: 180 becomes about 3.142 radians.
        record.Dir = {0.0f, static_cast<float>(row.word[7]) * 3.14159265f / 180.0f, 0.0f, 1.0f};
        // The row's levels count from 1; a level below that (bad data) is the first.
        const std::int32_t level = difficulty >= 0 && difficulty <= 2 ? row.word[1 + difficulty] : 1;
        // A row level of 5 is stored as 4; 0 or less is stored as 0.
        record.Level = level > 0 ? level - 1 : 0;
        record.AppearMode = 6;
        record.DropItem = -1;
        record.DropValue = -1;
        record.PlacementIndex = -1;
        record.PlacementAux = -1;
        record.StartParam = -1;
    }
    if (m_spawnCount > 0) {
        // The guard goes up with the queue, before Sync creates anything, so the boss is not open
        // to hits in between.
        m_bMinionGuard = 1;
    }
}

void CActBossZudize::PruneMinions() {
    if (m_bMinionGuard == 0) {
        return;
    }
    if (IBossMinions* service = MinionService()) {
        for (CActCharacter*& minion : m_pMinion) {
            // A minion still being built is not gone, so it keeps its place and the guard stays
            // up.
            if (minion != nullptr && service->GetState(minion) == IBossMinions::kGone) {
                minion = nullptr;
            }
        }
    } else {
        // Without a service nothing can appear or be checked, so everything is forgotten and the
        // guard drops below instead of closing the boss for good.
        std::fill(std::begin(m_pMinion), std::end(m_pMinion), nullptr);
        m_spawnCount = 0;
    }
    // With none left and none coming (all gone, or none could appear) the boss is open again.
    if (CountMinions() == 0 && m_spawnCount == 0) {
        m_bMinionGuard = 0;
    }
}

void CActBossZudize::ReleaseMinions() {
    if (m_bMinionGuard == 0) {
        return;
    }
    // The places are emptied now, which makes room for the next phase's spawns, while the release
    // itself waits for Sync.
    for (CActCharacter*& minion : m_pMinion) {
        if (minion != nullptr && m_releaseCount < kSerpentMinions) {
            m_release[m_releaseCount++] = minion;
        }
        minion = nullptr;
    }
    // Spawns that Sync has not reached yet are cancelled with the phase they belonged to.
    m_spawnCount = 0;
    m_bMinionGuard = 0;
}

void CActBossZudize::StartCutin(std::int32_t id, bool flag) {
    CutinField* field = PrepareCutin(id);
    if (field == nullptr) {
        return;
    }
    const std::int32_t chara = GetCharaId();
    // For id 95, cut-ins 0 and 1 are tied to a background change, so they are handed to the field
    // as requests instead of being started here.
    if (chara == 95 && id == 0) {
        (void)field->RequestCutinAfterChangeBg(0, this);
        return;
    }
    if (chara == 95 && id == 1) {
        (void)field->RequestChangeBgAfterCutin(1, this);
        return;
    }
    const bool hideHud =
        (chara == 95 && ((id >= 2 && id <= 16) || (id >= 20 && id <= 22))) || (chara == 96 && id == 0);
    field->StartCutin(id, this, nullptr, 0, nullptr, false, flag, hideHud, 2);
}

void CActBossZudize::UpdatePhase() {
    // A phase change waits while a cut-in runs or is queued. m_phase and m_prevPhase then stay
    // different, and the base AddVitality keeps the vitality still.
    if (IsCutinFieldBusy()) {
        return;
    }
    const BossPhaseRecord* phase = CurrentPhase();
    if (phase != nullptr && m_phase == m_prevPhase && m_phase < kLastPhase &&
        (phase->endKind == 3 || phase->endKind == 4) && m_bPhaseSpawned != 0) {
        PruneMinions();
        if (m_bMinionGuard == 0) {
            const float value = static_cast<float>(phase->endValue);
            // Kind 3 gives the vitality itself, kind 4 a percentage: with a maximum of 5000 and a
            // value of 40 the boss goes on with 2000.
            SetVitality(phase->endKind == 3 ? value : GetMaxVitality() * value * 0.01f);
            // The step makes the test below fail, so the next phase's tentacles are queued in this
            // same call.
            ++m_phase;
        }
    }
    if (m_phase == m_prevPhase) {
        PruneMinions();
    } else {
        // Must come before the spawn: it clears the spawn queue and frees the places that
        // SpawnPhaseMinions counts.
        ReleaseMinions();
        m_bPhaseSpawned = 0;
        SpawnPhaseMinions();
        // Lowers the guard again at once when there is no service to make the queued tentacles
        // appear.
        PruneMinions();
    }
    // Last, because the base sets m_prevPhase equal to m_phase and so ends the difference that the
    // steps above depend on.
    CActBossBase::UpdatePhase();
}

void CActBossZudize::Damage(CActCast* other) {
    // Read before the base applies the hit, so that only the hit that takes the vitality to zero
    // goes on below, not later hits on a defeated boss.
    const bool alive = GetVitality() > 0.0f;
    CActBossBase::Damage(other);
    if (other == nullptr || other->GetObjType() != OBJ_TYPE_ATKHIT || !alive || GetVitality() > 0.0f) {
        return;
    }
    const CActCast* owner = static_cast<const CAtkHitObj*>(other)->GetParam().m_pOwner;
    const auto* attacker = owner != nullptr && IsCharacterCast(owner->GetObjType())
                               ? dynamic_cast<const CActCharacter*>(owner)
                               : nullptr;
    // A pair the table knows drives its own defeat.
    if (attacker != nullptr && CGameCom::GetCharaPairInfo(attacker->GetCharaId(), GetCharaId()) == nullptr) {
        SetAction(kActDead, 1);
    }
}

void CActBossZudize::AddVitality(float v) {
    CActBossBase::AddVitality(v);
    // Follows the vitality after each change, including when the base has lifted it back to a
    // phase threshold.
    m_lifeRegenMax = GetVitality();
}

bool CActBossZudize::IsHitImmune(const CAtkHitObj* hit) const {
    return m_bMinionGuard != 0 || CActBossBase::IsHitImmune(hit);
}

bool CActBossZudize::IsTargetable() const {
    return m_bMinionGuard == 0 && CActBossBase::IsTargetable();
}

void RegisterBossPoolKind() {
    RegisterZakoClassPool<CActBossZudize>(kCastPoolZudize);
}
