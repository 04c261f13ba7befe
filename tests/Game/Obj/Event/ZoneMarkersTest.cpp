// Zone mode and group markers: the blend into the zone look and back, the armed mode kept while the
// player steps out, and the markers of boss groups that vanish in zone mode and come back after.

#include "Game/Scene/ZoneMarkers.h"
#include "tests/Game/Obj/Event/EventFixture.h"

namespace {

using eventtest::Event;
using eventtest::EventFixture;

// A fake scene supplies the player, the living zone enemies and the cut-in state, and records the
// blends and marker effects the zone code asks for. Each step passes the same flag word back in,
// so the zone and armed bits carry over from one step to the next. The tests move the player or
// change the enemy list between steps, then compare flags, blends and effect handles.
struct FakeZoneStage : IZoneStage {
    bool idle = true;
    Vector4 player{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ZoneEnemy> enemies;
    std::vector<std::pair<bool, float>> blends;
    std::int32_t nextEffect = 0;
    std::vector<std::int32_t> stopped;

    bool IsCutinIdle() const override { return idle; }
    bool GetPlayerLockOnPos(Vector4* out) const override {
        *out = player;
        return true;
    }
    std::int32_t ListZoneEnemies(ZoneEnemy* out, std::int32_t max) const override {
        std::int32_t n = 0;
        for (const ZoneEnemy& e : enemies) {
            // The caller's buffer holds max entries; enemies beyond that are left out of both the
            // buffer and the count.
            if (n < max) {
                out[n++] = e;
            }
        }
        return n;
    }
    void BlendZoneLook(bool on, float frames) override { blends.emplace_back(on, frames); }
    // Handles count up from 0, so a marker that is started again can be told from its first
    // effect.
    std::int32_t StartMarker(const Vector4&, const Vector4&) override { return nextEffect++; }
    void StopEffect(std::int32_t h) override { stopped.push_back(h); }
};

class Zone : public EventFixture {
protected:
    void Build() {
        datakit::EventPlacement zone = Event(45, 0, 0.0f, 0.0f, 20.0f);
        // The third value, 5, is the zone id that the living enemies are matched against.
        zone.values = {0, 0, 5};
        m_stageFile.AddEvent(zone);
        datakit::EnemyPlacement captain;
        captain.head.kind = 75;
        captain.head.pos = {2.0f, 0.0f, 3.0f};
        captain.groupId = 4;
        captain.subKind = 2;
        m_writer.AddEnemy(0, 0, captain);
        datakit::EventPlacement boss = Event(44, 3, 50.0f, 50.0f);
        // The captain and the boss event share group 4; this pairing gives the group its marker.
        boss.groupId = 4;
        m_writer.AddEvent(3, 0, boss);
        SetUp();
    }
    void Step() { m_zone.Update(&m_ctrl, &m_placement, 0, m_scene, &m_flags); }
    FakeZoneStage m_scene;
    CZoneMarkers m_zone;
    std::uint32_t m_flags = 0;
};

TEST_F(Zone, leavingKeepsTheModeArmedAndComingBackBlendsFaster) {
    Build();
    m_scene.enemies = {{5}};
    Step();
    EXPECT_EQ(m_flags, kSceneZoneLook | kSceneZoneArmed);
    // At x 30 the player is outside the zone. The look goes but the armed bit stays, because enemy
    // 5 is still alive.
    m_scene.player.x = 30.0f;
    Step();
    EXPECT_EQ(m_flags, kSceneZoneArmed) << "out of the zone, its enemies alive";
    m_scene.player.x = 0.0f;
    Step();
    EXPECT_EQ(m_flags, kSceneZoneLook | kSceneZoneArmed);
    m_scene.enemies.clear();
    Step();
    EXPECT_EQ(m_flags, 0u) << "the last enemy down disarms";
    // The first entry and the final end blend over 60 frames, while stepping out and back in while
    // armed takes 10 each way.
    EXPECT_EQ(m_scene.blends, (std::vector<std::pair<bool, float>>{{true, 60.0f}, {false, 10.0f}, {true, 10.0f},
                                                                    {false, 60.0f}}));
}

TEST_F(Zone, anEnemyOfAnotherZoneStartsNothing) {
    Build();
    // The player stands inside the zone, but its id is 5, so an enemy of zone 6 does not count.
    m_scene.enemies = {{6}};
    Step();
    EXPECT_EQ(m_flags, 0u);
}

TEST_F(Zone, markersGoInZoneModeAndComeBackAfter) {
    Build();
    m_scene.player.x = 30.0f; // outside the zone
    Step();
    ASSERT_EQ(m_zone.Get(0).group, 4);
    EXPECT_FLOAT_EQ(m_zone.Get(0).pos.y, 0.5f);
    EXPECT_EQ(m_zone.Get(0).effect, 0);
    EXPECT_EQ(m_zone.Get(1).group, -1) << "one marker a group";
    m_scene.player.x = 0.0f;
    m_scene.enemies = {{5}};
    Step();
    EXPECT_EQ(m_scene.stopped, std::vector<std::int32_t>{0});
    // The slot gives up its effect when the marker is stopped, so the old handle 0 is not kept as
    // if it still ran.
    EXPECT_EQ(m_zone.Get(0).effect, -1);
    m_scene.enemies.clear();
    // Without enemies the zone mode ends, and by the second step the marker has been started
    // again.
    Step();
    Step();
    EXPECT_EQ(m_zone.Get(0).group, 4);
    EXPECT_EQ(m_zone.Get(0).effect, 1) << "back with a new effect";
    // The player is inside and a matching enemy lives, so only the cut-in keeps the mode from
    // starting.
    m_scene.idle = false;
    m_scene.enemies = {{5}};
    Step();
    EXPECT_EQ(m_flags, 0u) << "nothing while a cut-in runs";
}

} // namespace
