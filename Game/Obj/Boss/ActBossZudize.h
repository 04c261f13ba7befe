#pragma once
// The serpent boss, the class of both bosses (95 and 96). Boss 95 fights behind its tentacles (kind 94):
// each phase makes the tentacles of its serpent rows appear, the boss is immune while any is left, and
// phases of end kind 3 and 4 end when they are gone. A killing hit forces the defeat action unless the
// pair table drives the defeat.
//
// Threads: the boss decides on its job; the tentacles appear, are linked and are released in its Sync
// (main thread, the sync walk), through the minion service, so no job touches the enemy control or
// another cast. The tentacles' losses arrive through the body inbox.

#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Zako/TentacleZako.h"

#include <cstdint>

inline constexpr std::int32_t kSerpentMinions = 10;

// What the serpent boss asks of the enemy control for its tentacles.
class IBossMinions {
public:
    virtual ~IBossMinions() = default;
    // Sync walk: a tentacle appears for `record`; null when none could.
    virtual CActCharacter* Appear(const EnemyAppearRecord& record, std::int32_t team) = 0;
    // Any job: whether the tentacle is still to be built, alive, or gone (freed, failed, inactive).
    enum State { kGone, kBuilding, kAlive };
    virtual State GetState(const CActCharacter* minion) const = 0;
    // Sync walk: the tentacle built and live is linked to its body.
    virtual void Link(CActCharacter* minion, CActCast* body) = 0;
    // Sync walk: the defeat clean-up of a tentacle still alive.
    virtual void Release(CActCharacter* minion) = 0;
};
// The service over the scene's enemy control (null without one).
IBossMinions* GetEnemyCtrlMinions();

class CActBossZudize : public CActBossBase, public ITentacleBody {
public:
    CActBossZudize();
    ~CActBossZudize() override;
    const char* GetClassName() const override { return "CActBossZudize"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void Damage(CActCast* other) override;
    void AddVitality(float v) override;
    bool IsHitImmune(const CAtkHitObj* hit) const override;
    // No target while its tentacles guard it or once it is down.
    bool IsTargetable() const override;
    void OnAppear() override { SpawnPhaseMinions(); }
    void UpdatePhase() override;
    // Every volume that reaches the cast's own test touches the boss.
    bool IsInCameraFront(const Vyxlib::CCamera* /*camera*/) const override { return true; }
    // Boss 95's first two cut-ins go with a stage swap; its phase cut-ins and boss 96's first hide the
    // HUD.
    void StartCutin(std::int32_t id, bool flag) override;
    void PostTentacleLoss(float loss) override { m_losses.Post(loss); }

    // Tests give their own service; the enemy control's otherwise.
    void SetMinionService(IBossMinions* service) { m_pMinionService = service; }
    bool IsMinionGuard() const { return m_bMinionGuard != 0; }
    std::int32_t CountMinions() const;
    std::int32_t GetPendingSpawns() const { return m_spawnCount; }
    const EnemyAppearRecord& GetPendingSpawn(std::int32_t i) const { return m_spawns[i]; }

protected:
    const BossPartDesc* GetPartList() const override;

private:
    // Boss 96: the side-view camera of the current phase's last serpent row (after every update).
    void UpdateSideCamera();
    void SpawnPhaseMinions();
    void PruneMinions();
    void ReleaseMinions();
    IBossMinions* MinionService() const;
    void ClearMinions();

    CActCharacter* m_pMinion[kSerpentMinions] = {};
    std::uint8_t m_bMinionGuard = 0;
    // Queued on the job, carried out in the next Sync.
    EnemyAppearRecord m_spawns[kSerpentMinions];
    std::int32_t m_spawnCount = 0;
    CActCharacter* m_release[kSerpentMinions] = {};
    std::int32_t m_releaseCount = 0;
    // The current phase's tentacles were asked for (a phase that ends by them ends only after that).
    std::uint8_t m_bPhaseSpawned = 0;
    IBossMinions* m_pMinionService = nullptr;
    CTentacleLossInbox m_losses;
};

// The stage music's boss phase: boss 95's phase while one lives, -1 otherwise (any thread).
std::int32_t GetStageBossPhase();

void RegisterBossPoolKind();
