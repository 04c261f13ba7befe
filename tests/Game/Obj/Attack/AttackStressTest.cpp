// Eight creators on the cast registry's eight jobs, frame after frame, take attack hits, fire shots and
// volleys with sub-shots, throw bombs and drop items while the bullets already in flight fire their own
// sub-shots and explode on the same jobs. No object or item is handed out twice in a frame, the pools'
// counts match their active objects after each update, and no sub-shot record outlives its bullet.
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Source_Dx11/System/Random.h"
#include "tests/support/AttackPools.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int kCreators = 8;
constexpr int kFrames = 500;

// A character only for its held item: the cast's own steps, none of the character's.
class Creator : public CActCharacter {
public:
    int id = 0;
    std::vector<std::int32_t> taken;
    std::int32_t item = -1;

    void HoldBombs() { m_hitReactId = id % 2 == 0 ? 9 : 21; }
    void UpdateMove() override { CActCast::UpdateMove(); }
    void Sync() override { CActCast::Sync(); }
    void Damage(CActCast* other) override { CActCast::Damage(other); }

    void Update(std::uint32_t, float dt, const Vyxlib::CCamera*) override {
        taken.clear();
        item = -1;
        if (dt <= 0.0f) {
            return;
        }
        const int f = m_frame++;
        AtkHitParam a;
        InitAtkHitParam(&a);
        a.m_pOwner = this;
        a.m_team = 0;
        a.m_pos = m_vPos;
        a.m_life = static_cast<float>((f + id) % 4);
        a.m_shape.kind = HIT_SHAPE_SPHERE;
        a.m_shape.d[0] = 0.5f;
        CAtkHitCtrl* hits = CAtkHitCtrl::GetActive();
        for (int k = 0; k < 16; ++k) {
            const std::int32_t i = hits->Create(a);
            if (i >= 0) {
                taken.push_back(i);
            }
        }
        CBulletCtrl* bullets = CBulletCtrl::GetActive();
        BulletShotParam shot;
        InitBulletParam(&shot);
        shot.m_pos = m_vPos;
        shot.m_dir = {static_cast<float>(id - 4), 0.2f, 1.0f, 0.0f};
        shot.m_life = static_cast<float>(3 + (f + id) % 6);
        shot.m_bExplodes = static_cast<std::uint8_t>(f % 2);
        BulletBlastParam blast;
        blast.m_life = 2.0f;
        blast.m_radius = 0.5f;
        bullets->Shoot(shot, this, &blast);
        BulletSubShot records[3];
        for (BulletSubShot& r : records) {
            InitBulletParam(&r.shot);
            r.shot.m_life = 2.0f;
            r.shot.m_dir = {0.0f, 0.0f, 1.0f, 0.0f};
            r.hasBlast = 1;
            r.shot.m_bExplodes = 1;
            r.blast = blast;
        }
        bullets->ShootAt(shot, this, nullptr, records, 3);
        BulletShotParam toss;
        InitThrowBulletParam(&toss);
        bullets->ThrowShinobiDama(toss, this);
        ItemAppearRecord drop;
        drop.position = m_vPos;
        drop.kind = 5;
        drop.mode = 4;
        item = CItemCtrl::GetInstance()->Appear(drop, 0, -1, 1);
    }

private:
    int m_frame = 0;
};

std::int32_t CountActiveHits(CAtkHitCtrl& hits) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        n += hits.GetObj(i)->IsActive() ? 1 : 0;
    }
    return n;
}

std::int32_t CountActiveBullets(CBulletCtrl& pool) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < CBulletCtrl::kBulletNum; ++i) {
        n += pool.GetBullet(i)->IsActive() ? 1 : 0;
    }
    return n;
}

std::int32_t CountActiveBombs(CBulletCtrl& pool) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < CBulletCtrl::kBombNum; ++i) {
        n += pool.GetBomb(i)->IsActive() ? 1 : 0;
    }
    return n;
}

TEST(AttackStress, eightJobsOfCreatorsKeepThePoolsWhole) {
    Vyxlib::SeedStageRand(5);
    AttackPools stage;
    CAtkHitCtrl& hits = stage.hits;
    CBulletCtrl& pool = stage.bullets;
    CItemCtrl items;
    items.Init();
    Creator creators[kCreators];
    int itemsDropped = 0;
    for (int c = 0; c < kCreators; ++c) {
        creators[c].ResetData();
        creators[c].CreateCast(CastCreate{}, nullptr, 0);
        creators[c].id = c;
        creators[c].HoldBombs();
        creators[c].SetTeam(0);
        creators[c].SetPos({static_cast<float>(c) * 4.0f - 14.0f, 1.0f, 0.0f, 1.0f});
        creators[c].SetFlags(kActFlagGhost);
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        pool.Update();
        ASSERT_EQ(pool.GetBulletCount(), CountActiveBullets(pool)) << frame;
        ASSERT_EQ(pool.GetBombCount(), CountActiveBombs(pool)) << frame;
        hits.Update();
        items.Update();
        std::int32_t activeItems = 0;
        for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
            activeItems += items.GetItem(i).IsActive() ? 1 : 0;
        }
        ASSERT_EQ(items.GetLiveCount(), activeItems) << frame;
        // Every 50 frames the items go: they end on the jobs while the creators drop more.
        if (frame % 50 == 49) {
            items.VanishAll();
        }
        for (Creator& c : creators) {
            stage.registry.RegistCast(&c);
        }
        stage.registry.Update(1.0f, nullptr);
        std::set<std::int32_t> seen;
        std::set<std::int32_t> dropped;
        for (const Creator& c : creators) {
            for (std::int32_t i : c.taken) {
                ASSERT_TRUE(seen.insert(i).second) << "hit " << i << " given twice in frame " << frame;
            }
            ASSERT_TRUE(c.item < 0 || dropped.insert(c.item).second)
                << "item " << c.item << " given twice in frame " << frame;
        }
        itemsDropped += static_cast<int>(dropped.size());
        stage.registry.HitAsideMove();
        stage.registry.MainSync();
        stage.registry.ResetRegist();
        hits.Sync();
        // The ended hits are cleared in the sync walk; then every active one is counted.
        ASSERT_EQ(hits.GetLiveCount(), CountActiveHits(hits)) << frame;
    }
    // Everything lands or dies; the records all come back.
    for (int frame = 0; frame < 40; ++frame) {
        pool.KillAll();
        pool.Update();
        hits.Update();
        stage.Round();
    }
    EXPECT_EQ(CountActiveBullets(pool), 0);
    EXPECT_EQ(pool.CountUsedSubShots(), 0);
    EXPECT_GT(itemsDropped, CItemCtrl::kItemCount * 5) << "the item pool emptied and filled again";
    items.Exit();
}

} // namespace
