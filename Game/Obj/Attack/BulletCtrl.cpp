/*
 * Runs fixed pools of bullets, bombs and sub-shot records, so firing means claiming an idle slot
 * rather than allocating. Init readies the slots and then publishes the controller for GetActive
 * and as the bullet sink; Exit withdraws it before shutting the slots down. Shots arrive as ready
 * parameters or as character blocks that the two converters at the end translate, and the bullet
 * paths all meet in Fire. Update hands the live objects to the registry and brings the counts and
 * record reservations back in line with what has ended since. m_Lock guards the pools, the counts
 * and the reservations.
 */
#include "Game/Obj/Attack/BulletCtrl.h"

#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace {

// The release store in Init pairs with the acquire load in GetActive, so a thread that gets the
// pointer also sees the pools Init has set up.
std::atomic<CBulletCtrl*> g_active{nullptr};

constexpr std::int32_t kManyShots = 8;

// Reinterprets the bits and does no numeric conversion: 0x3F800000 becomes 1.0.
float FloatOf(std::uint32_t word) {
    return std::bit_cast<float>(word);
}

} // namespace

CBulletCtrl::~CBulletCtrl() {
    CBulletCtrl* self = this;
    // Clears the pointer only if it still names this controller, so destroying an old one leaves a
    // newer active one in place. A failed exchange overwrites its expected value, hence the local
    // copy of this.
    g_active.compare_exchange_strong(self, nullptr);
    if (GetBulletSink() == this) {
        SetBulletSink(nullptr);
    }
}

CBulletCtrl* CBulletCtrl::GetActive() {
    return g_active.load(std::memory_order_acquire);
}

void CBulletCtrl::Init(CActCastThreadCtrl* registry) {
    Vyxlib::CMutexGuard lock(m_Lock);
    for (std::int32_t i = 0; i < kBulletNum; ++i) {
        m_Bullets[static_cast<std::size_t>(i)].ResetData();
        m_Bullets[static_cast<std::size_t>(i)].BindPool(this);
        m_RunFirst[i] = m_RunEnd[i] = kNoRun;
    }
    for (CShinobiDama& bomb : m_Bombs) {
        bomb.ResetData();
        bomb.BindPool(this);
    }
    m_SubShots.fill(BulletSubShot{});
    m_BulletCount = m_BombCount = 0;
    m_pRegistry = registry;
    // Published last, once the slots are reset and bound to this pool.
    g_active.store(this, std::memory_order_release);
    SetBulletSink(this);
}

void CBulletCtrl::Exit() {
    CBulletCtrl* self = this;
    g_active.compare_exchange_strong(self, nullptr);
    if (GetBulletSink() == this) {
        SetBulletSink(nullptr);
    }
    Vyxlib::CMutexGuard lock(m_Lock);
    for (CShinobiDama& bomb : m_Bombs) {
        bomb.Exit();
    }
    for (std::int32_t i = 0; i < kBulletNum; ++i) {
        m_Bullets[static_cast<std::size_t>(i)].Exit();
        ReleaseRunLocked(i);
    }
    m_BulletCount = m_BombCount = 0;
    m_pRegistry = nullptr;
}

// n counts down the live bullets still to be found. If a counted bullet has ended, n never reaches
// zero, so the scan covers the whole pool and frees that bullet's records; otherwise it stops at
// the last live one.
void CBulletCtrl::Update() {
    Vyxlib::CMutexGuard lock(m_Lock);
    std::int32_t n = m_BulletCount;
    for (std::int32_t i = 0; i < kBulletNum && n >= 1; ++i) {
        CBullet& bullet = m_Bullets[static_cast<std::size_t>(i)];
        if (bullet.IsActive()) {
            if (m_pRegistry != nullptr) {
                m_pRegistry->RegistCast(&bullet);
            }
            --n;
        } else {
            ReleaseRunLocked(i);
        }
    }
    // What is left of n is the number that ended: with a count of 5 and 3 found active, n is 2 and
    // the count drops to 3. A slot that ended and was refilled between two updates was counted
    // twice and is corrected here too.
    m_BulletCount -= std::max(n, 0);
    n = m_BombCount;
    for (std::int32_t i = 0; i < kBombNum && n >= 1; ++i) {
        CShinobiDama& bomb = m_Bombs[static_cast<std::size_t>(i)];
        if (bomb.IsActive()) {
            if (m_pRegistry != nullptr) {
                m_pRegistry->RegistCast(&bomb);
            }
            --n;
        }
    }
    m_BombCount -= std::max(n, 0);
}

// First fit for count neighbouring free records, or -1. A used record moves the start past itself:
// with records 0 and 2 used and count 2, record 1 alone is too short, start becomes 3, and 3 is
// returned once 4 proves free. The caller holds m_Lock.
std::int32_t CBulletCtrl::FindRun(std::int32_t count) const {
    std::int32_t start = 0;
    for (std::int32_t i = 0; i < kSubShotNum; ++i) {
        if (m_SubShots[static_cast<std::size_t>(i)].used != 0) {
            start = i + 1;
        } else if (i - start + 1 >= count) {
            return start;
        }
    }
    return -1;
}

// The caller holds m_Lock. The run is half-open, first to end - 1, and resetting it to kNoRun
// makes a second release harmless to records that another bullet has claimed since.
void CBulletCtrl::ReleaseRunLocked(std::int32_t bullet) {
    if (m_RunFirst[bullet] == kNoRun) {
        return;
    }
    for (std::int32_t k = m_RunFirst[bullet]; k < m_RunEnd[bullet] && k < kSubShotNum; ++k) {
        m_SubShots[static_cast<std::size_t>(k)].used = 0;
    }
    m_RunFirst[bullet] = m_RunEnd[bullet] = kNoRun;
}

void CBulletCtrl::ReleaseRun(const CBullet* bullet) {
    const std::ptrdiff_t i = bullet - m_Bullets.data();
    if (i < 0 || i >= kBulletNum) {
        return;
    }
    Vyxlib::CMutexGuard lock(m_Lock);
    ReleaseRunLocked(static_cast<std::int32_t>(i));
}

// Starts m_count bullets, each in the first inactive slot; shots that find the pool full are
// dropped.
void CBulletCtrl::Fire(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast,
                       const BulletSubShot* records, std::int32_t count) {
    Vyxlib::CMutexGuard lock(m_Lock);
    const std::int32_t n = shot.m_count;
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t free = -1;
        for (std::int32_t i = 0; i < kBulletNum; ++i) {
            if (!m_Bullets[static_cast<std::size_t>(i)].IsActive()) {
                free = i;
                break;
            }
        }
        if (free < 0) {
            continue;
        }
        if (n >= kManyShots) {
            // A remainder of 25 gives a factor of 0.975. It is applied to the shot itself, so the
            // next bullet starts from the reduced speed and the caller's shot is changed.
            shot.m_speed *= 0.95f + static_cast<float>(Vyxlib::StageRand() % 50) / 1000.0f;
        }
        CBullet& bullet = m_Bullets[static_cast<std::size_t>(free)];
        // A bullet that went inactive in this very frame may still hold its records.
        ReleaseRunLocked(free);
        // Each bullet needs its own run of records. When no run is long enough, it still flies,
        // but without sub-shots.
        const std::int32_t run = records != nullptr && count >= 1 ? FindRun(count) : -1;
        if (run >= 0) {
            for (std::int32_t r = 0; r < count; ++r) {
                BulletSubShot& slot = m_SubShots[static_cast<std::size_t>(run + r)];
                slot = records[r];
                // Must follow the copy, which overwrites the flag with the source record's value.
                slot.used = 1;
            }
            m_RunFirst[free] = static_cast<std::uint16_t>(run);
            m_RunEnd[free] = static_cast<std::uint16_t>(run + count);
            // The bullet is given a pointer into the pool, not the caller's array, so its run has
            // to stay reserved while it may still fire from it.
            bullet.StartWithSubShots(shot, caster, blast, &m_SubShots[static_cast<std::size_t>(run)], count);
        } else {
            bullet.Start(shot, caster, blast);
        }
        ++m_BulletCount;
    }
}

void CBulletCtrl::Shoot(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast) {
    Fire(shot, caster, blast, nullptr, 0);
}

void CBulletCtrl::ShootAt(BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast,
                          const BulletSubShot* records, std::int32_t count) {
    // The count may include bullets that ended since the last Update, so this can refuse a shot
    // although a slot is already idle.
    if (CountLive() >= kBulletNum) {
        return;
    }
    Fire(shot, caster, blast, records, std::clamp(count, 0, kSubShotNum));
}

void CBulletCtrl::ThrowShinobiDama(BulletShotParam& shot, CActCast* caster) {
    Vyxlib::CMutexGuard lock(m_Lock);
    for (std::int32_t k = 0; k < shot.m_count; ++k) {
        for (CShinobiDama& bomb : m_Bombs) {
            if (!bomb.IsActive()) {
                bomb.Start(shot, caster, nullptr);
                // A bomb counts only if Start left it active, whereas Fire counts its bullets
                // unconditionally.
                if (bomb.IsActive()) {
                    ++m_BombCount;
                }
                break;
            }
        }
    }
}

// Only marks the bullets dead; slots, counts and records are settled later by Update. Bombs are
// not affected.
void CBulletCtrl::KillAll() {
    Vyxlib::CMutexGuard lock(m_Lock);
    for (CBullet& bullet : m_Bullets) {
        if (bullet.IsActive()) {
            bullet.SetDead();
        }
    }
}

std::int32_t CBulletCtrl::CountLive() {
    Vyxlib::CMutexGuard lock(m_Lock);
    return m_BulletCount;
}

std::int32_t CBulletCtrl::GetBulletCount() {
    return CountLive();
}

std::int32_t CBulletCtrl::GetBombCount() {
    Vyxlib::CMutexGuard lock(m_Lock);
    return m_BombCount;
}

std::int32_t CBulletCtrl::CountUsedSubShots() {
    Vyxlib::CMutexGuard lock(m_Lock);
    std::int32_t n = 0;
    for (const BulletSubShot& record : m_SubShots) {
        n += record.used != 0 ? 1 : 0;
    }
    return n;
}

void CBulletCtrl::Shoot(const BulletParam& shot, CActCast* owner, const BulletImpactParam* impact) {
    // Works on a copy because Fire may change the speed, and the caller's block is const.
    BulletShotParam own = ShotFromCharaBlock(shot);
    if (impact != nullptr) {
        const BulletBlastParam blast = BlastFromImpact(*impact);
        Shoot(own, owner, &blast);
    } else {
        Shoot(own, owner, nullptr);
    }
}

void CBulletCtrl::ShootAt(const BulletParam* shots, std::int32_t count, CActCast* owner,
                          const BulletImpactParam* impact) {
    if (shots == nullptr || count < 1) {
        return;
    }
    // The first block flies; the follow-ups are its sub-shots, offsets from where it ends.
    constexpr std::int32_t kFollowUps = 10;
    BulletSubShot records[kFollowUps];
    // One block gives no follow-ups; 15 blocks give 10, and the last 4 are ignored. The local
    // array may go out of scope after the call since Fire copies the records into the pool.
    const std::int32_t n = std::min(count - 1, kFollowUps);
    for (std::int32_t i = 0; i < n; ++i) {
        records[i].shot = ShotFromCharaBlock(shots[i + 1]);
    }
    BulletShotParam first = ShotFromCharaBlock(shots[0]);
    if (impact != nullptr) {
        const BulletBlastParam blast = BlastFromImpact(*impact);
        ShootAt(first, owner, &blast, records, n);
    } else {
        ShootAt(first, owner, nullptr, records, n);
    }
}

BulletShotParam ShotFromCharaBlock(const BulletParam& b) {
    BulletShotParam s;
    // Fields the block does not supply keep these defaults.
    InitBulletParam(&s);
    s.m_effect = b.m_shotA;
    s.m_effectScale = b.m_shotScale;
    s.m_effectRoll = b.m_shotAngle2;
    std::copy(std::begin(b.m_shotAngle), std::end(b.m_shotAngle), std::begin(s.m_effectSpin));
    s.m_life = static_cast<float>(b.m_life);
    s.m_dir = b.m_dir;
    s.m_pos = b.m_pos;
    s.m_speed = b.m_speed;
    // A size of zero or less keeps the default radius.
    if (b.m_shotSize > 0.0f) {
        s.m_radius = b.m_shotSize;
    }
    s.m_bEndsOnField = b.m_bShotA;
    s.m_bEndsOnCast = b.m_bShotB;
    s.m_bGravity = b.m_bShotC;
    // Whether the bullet explodes follows the block's own flag, not whether an impact was passed
    // along.
    s.m_bExplodes = b.m_bHasImpact;
    s.m_bLevelFlight = b.m_bShotD;
    s.m_damage = b.m_damage;
    s.m_stagger = b.m_baseDamage;
    std::copy(std::begin(b.m_attr), std::end(b.m_attr), std::begin(s.m_attr));
    s.m_homingCone = b.m_shotAngle3;
    s.m_attribute = static_cast<std::uint32_t>(b.m_reactClass);
    for (int i = 0; i < 3; ++i) {
        s.m_heat[i] = static_cast<std::int32_t>(b.m_heatGain[i]);
    }
    // A count of zero or below still fires one bullet.
    s.m_count = std::max(b.m_count, 1);
    return s;
}

// The impact block stores raw 32-bit words: floats go through FloatOf, while ids, counts and
// indices are taken as integers. Mixing the two up would compile but give meaningless values.
BulletBlastParam BlastFromImpact(const BulletImpactParam& w) {
    BulletBlastParam b;
    b.m_effect = w.m_word[0];
    b.m_shake = FloatOf(w.m_word[1]);
    b.m_life = FloatOf(w.m_word[2]);
    b.m_damage = FloatOf(w.m_word[3]);
    b.m_stagger = FloatOf(w.m_word[4]);
    b.m_hitCount = static_cast<std::int32_t>(w.m_word[5]);
    b.m_value0 = FloatOf(w.m_word[6]);
    b.m_bFullArmour = w.m_flag[0];
    b.m_bFullGuard = w.m_flag[1];
    b.m_bAlignToSurface = w.m_flag[2];
    b.m_flag = w.m_flag[3];
    b.m_reaction = static_cast<std::int32_t>(w.m_word[8]);
    b.m_knockBack = {FloatOf(w.m_word[9]), FloatOf(w.m_word[10]), FloatOf(w.m_word[11]), 0.0f};
    b.m_decay = FloatOf(w.m_word[16]);
    b.m_value1 = static_cast<std::int32_t>(w.m_word[17]);
    b.m_statusIndex = static_cast<std::int32_t>(w.m_word[18]);
    b.m_hitStop = FloatOf(w.m_word[19]);
    b.m_radius = FloatOf(w.m_word[20]);
    b.m_hitEffect = w.m_word[21];
    std::memcpy(b.m_seName, w.m_name, sizeof(b.m_seName));
    // The copy fills the whole 32-byte buffer, so the last byte is forced to zero and a name keeps
    // at most 31 characters.
    b.m_seName[sizeof(b.m_seName) - 1] = '\0';
    for (int i = 0; i < 3; ++i) {
        b.m_heat[i] = static_cast<std::int32_t>(w.m_heatGain[i]);
    }
    return b;
}
