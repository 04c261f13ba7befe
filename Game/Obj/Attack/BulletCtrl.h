#pragma once
// The stage's pool of 270 bullets and 30 ninja bombs, with the 100 sub-shot records bullets fire as
// they end. Shots come from the registry's jobs, from bullets' own updates and from breakables at
// once: every firing call holds the pool's recursive lock (and takes the attack-hit pool's inside it).

#include "Game/Obj/Attack/Bullet.h"
#include "Game/Obj/Attack/ShinobiDama.h"
#include "Game/Obj/BulletSink.h"
#include "Source_Dx11/System/Mutex.h"

#include <array>
#include <cstdint>

class CActCastThreadCtrl;

class CBulletCtrl : public IBulletSink {
public:
    static constexpr std::int32_t kBulletNum = 270;
    static constexpr std::int32_t kBombNum = 30;
    static constexpr std::int32_t kSubShotNum = 100;
    static constexpr std::uint16_t kNoRun = 65535;

    CBulletCtrl() = default;
    ~CBulletCtrl() override;
    CBulletCtrl(const CBulletCtrl&) = delete;
    CBulletCtrl& operator=(const CBulletCtrl&) = delete;

    // Update worker. Init publishes the pool (GetBulletSink, GetActive); the registry (null in tests
    // that drive the bullets themselves) gets the live ones each Update.
    void Init(CActCastThreadCtrl* registry);
    void Exit();
    // Once a frame, before the attack hits' update and the registry's round.
    void Update();

    // Any thread. With 8 or more bullets in the call the caller's speed is slowed before each one.
    void Shoot(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast);
    // As Shoot, each bullet carrying a copy of the records to fire as it ends; nothing while all
    // bullets fly.
    void ShootAt(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast,
                 const BulletSubShot* records, std::int32_t count);
    void ThrowShinobiDama(BulletShotParam& shot, CActCast* caster);
    void KillAll();

    // IBulletSink: the characters' shot and impact blocks.
    std::int32_t CountLive() override;
    void Shoot(const BulletParam& shot, CActCast* owner, const BulletImpactParam* impact) override;
    void ShootAt(const BulletParam* shots, std::int32_t count, CActCast* owner,
                 const BulletImpactParam* impact) override;

    // Main thread or update worker: a bullet going inactive gives its records back.
    void ReleaseRun(const CBullet* bullet);

    CBullet* GetBullet(std::int32_t i) { return &m_Bullets[static_cast<std::size_t>(i)]; }
    CShinobiDama* GetBomb(std::int32_t i) { return &m_Bombs[static_cast<std::size_t>(i)]; }
    std::int32_t GetBulletCount();
    std::int32_t GetBombCount();
    // Records held by bullets.
    std::int32_t CountUsedSubShots();

    static CBulletCtrl* GetActive();

private:
    void Fire(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast, const BulletSubShot* records,
              std::int32_t count);
    // The first run of `count` free records, -1 when none.
    std::int32_t FindRun(std::int32_t count) const;
    void ReleaseRunLocked(std::int32_t bullet);

    std::array<CBullet, kBulletNum> m_Bullets;
    std::array<CShinobiDama, kBombNum> m_Bombs;
    Vyxlib::CMutex m_Lock;
    std::array<BulletSubShot, kSubShotNum> m_SubShots;
    std::uint16_t m_RunFirst[kBulletNum] = {};
    std::uint16_t m_RunEnd[kBulletNum] = {};
    std::int32_t m_BulletCount = 0;
    std::int32_t m_BombCount = 0;
    CActCastThreadCtrl* m_pRegistry = nullptr;
};

// The characters' blocks as the pool's: the shot record's fields by their roles, the impact words by
// their places in the blast description.
BulletShotParam ShotFromCharaBlock(const BulletParam& shot);
BulletBlastParam BlastFromImpact(const BulletImpactParam& impact);
