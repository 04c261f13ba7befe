// Common enemies of kinds 70 and 83 on the sample stage through the real frame loop: a stage stand-in
// on the update worker registers them with the cast registry, which updates them on its workers and
// moves them on its touch jobs; the sync walk syncs them (and steps their costumes). Scripted brains
// guard through three hits, answer the third with the wake-up counter and its attack; kind 83 is
// brought under a quarter of its vitality first, kind 70 tears only on its attack's motion event.
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Brain/AIData.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/FlyZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Obj/Zako/ZakoDanceSpots.h"
#include "tests/Game/Obj/Chara/ActionTrail.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tests/Game/Obj/Zako/PoolSink.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"
#include "tests/support/StageFrames.h"
#include "tools/datakit/AIFileWriter.h"
#include "tools/sampledata/SampleAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vyxlib::CTask;
using charatest::Action;

// Keeps every action it enters (several can follow in one update).
class StageZako : public CActZako {
public:
    StageZako() { ResetData(); }
    ~StageZako() override { Exit(); }
    // The base class handles the change first, then the new action is noted. A repeat of the last
    // entry is dropped: guard 0, guard 1, guard 0 gives three entries, while entering guard 0
    // twice in a row gives one.
    void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t kind,
                     std::int32_t number) override {
        CActZako::LeaveAction(oldKind, oldNumber, kind, number);
        const Action next{kind, number};
        if (seen.empty() || seen.back() != next) {
            seen.push_back(next);
        }
    }
    std::vector<Action> seen;
};

// Update numbers of the brain, counted from 0. They lie inside the guarding span of 10 to 129 and
// 30 updates apart, which leaves the enemy time to return from one guard hit to plain guarding
// before the next.
constexpr int kGuardHits[] = {40, 70, 100};

// Think plays the script, while the enemy's own code calls back into FindWakeUpRule and
// StartWakeUpRule. The link between them is wokeAt: once it is set, Think stops guarding and turns
// to the attack.
class WakeScriptBrain : public zakotest::QuietZakoBrain {
public:
    void Think(CActCharacter& chara, float) override {
        auto& zako = static_cast<CActZako&>(chara);
        const int f = m_updates++;
        // From full vitality this leaves 0.2 of the maximum, under the quarter at which the
        // costume tears. It happens before the guarding starts at update 10, so the tear cannot be
        // mistaken for an effect of the attack.
        if (f == 5 && zako.GetCharaId() == 83) {
            zako.AddVitality(-0.8f * zako.GetMaxVitality());
        }
        if (f >= 10 && f < 130 && wokeAt < 0) {
            zako.CommandGuard();
        }
        // The hit is given just when the enemy is in plain guard. If it were still in another
        // action at one of these updates, that hit would be left out and the brain would not be
        // asked for a count of 3.
        if (std::find(std::begin(kGuardHits), std::end(kGuardHits), f) != std::end(kGuardHits) &&
            zako.IsAction(kActGuard, 0)) {
            zako.SetAction(kActGuard, 1); // what a blocked hit does to it
        }
        // CommandAttack may refuse while the wake-up action is still running, so it is tried again
        // each update until it accepts. The costume is read right at that moment, before the
        // attack's motion has reached its event: kind 70 must still show 0 here.
        if (wokeAt >= 0 && !attacked) {
            attacked = zako.CommandAttack(1);
            if (attacked) {
                costumeAtAttack = zako.GetCostumeState();
            }
        }
        costume = zako.GetCostumeState();
    }

    // Counts 1 and 2 get -1, meaning no rule, and 3 gets rule 0. Keeping each count asked for lets
    // the test see that the enemy asked once per guard hit and in order.
    std::int32_t FindWakeUpRule(std::int32_t count) override {
        asked.push_back(count);
        return count >= 3 ? 0 : -1;
    }
    // Think has already raised m_updates when it gives the hit, so a wake-up caused by the hit of
    // update 100 is stored as 101 or later. That is why the test expects more than 100.
    void StartWakeUpRule(std::int32_t) override { wokeAt = m_updates; }

    int m_updates = 0;
    int wokeAt = -1;
    bool attacked = false;
    std::int32_t costume = -1;
    std::int32_t costumeAtAttack = -1;
    std::vector<std::int32_t> asked;
};

class ZakoStage : public CTask {
public:
    // Both vectors get their full size here and never change it, because the enemies keep pointers
    // to the brains, and the registry works with pointers to the enemies.
    explicit ZakoStage(int count)
        : m_brains(static_cast<std::size_t>(count)), m_zakos(static_cast<std::size_t>(count)) {
        m_sync = 1;
    }
    // A destructor's body runs before the members are destroyed, so the stage services shut down
    // while the enemies and brains still exist.
    ~ZakoStage() override { m_stage.Exit(); }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own70.ok && m_data.actions.ok;
        for (std::size_t i = 0; i < m_zakos.size(); ++i) {
            StageZako& z = m_zakos[i];
            // The enemies stand in rows of ten. Index 13, for example, is column 3 of row 1, which
            // puts it at x = -14 + 3.6 = -10.4 and z = -12 + 2.4 = -9.6.
            const auto column = static_cast<float>(i % 10);
            const auto row = static_cast<float>(i / 10);
            charatest::PlaceFighter(z, m_data, m_stage.field, false,
                                    Vector4{-14.0f + column * 1.2f, 0.0f, -12.0f + row * 2.4f, 1.0f}, nullptr);
            const std::int32_t id = i % 2 == 0 ? 70 : 83;
            z.SetCharaId(id);
            z.Create(id, nullptr, 0); // no models in this test: the role keeps the costume only
            z.SetBrain(&m_brains[i]);
            z.StartIdleAction(0);
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        // Without its services the stage does nothing and m_updates stays at 0, so the test fails
        // on its update count instead of running on a half-built stage.
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        m_stage.UpdateCasts(m_zakos);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.SyncCasts();
    }

    // The brains outlive their enemies, whose exit lets go of them.
    std::vector<WakeScriptBrain> m_brains;
    std::vector<StageZako> m_zakos;
    std::atomic<int> m_updates{0};
    bool m_ready = false;
    bool ok = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class ZakoStageFrames : public StageFrames<testing::TestWithParam<int>> {
protected:
    ZakoStageFrames() : m_stage(Start(new ZakoStage(GetParam()))) {}
    ZakoStage* m_stage;
};

using charatest::Describe;
using charatest::Passes;

TEST_P(ZakoStageFrames, enemiesStrikeBackOnTheirThirdGuardHitAndTearTheirCostumes) {
    // The script needs a little over 100 updates up to the third hit; the rest is for the wake-up,
    // the attack and the return to standing. The check for more than 250 updates leaves room for
    // frames spent on starting up.
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the enemies before they are read here
    ZakoStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 250);
    for (std::size_t i = 0; i < s.m_zakos.size(); ++i) {
        SCOPED_TRACE(i);
        const WakeScriptBrain& brain = s.m_brains[i];
        const StageZako& z = s.m_zakos[i];
        ASSERT_FALSE(z.seen.empty());
        EXPECT_EQ(brain.asked, (std::vector<std::int32_t>{1, 2, 3})) << Describe(z.seen);
        EXPECT_GT(brain.wokeAt, 100);
        EXPECT_TRUE(brain.attacked) << Describe(z.seen);
        // One pair of 0 and 1 for each entry of kGuardHits, with 2 following the third pair.
        EXPECT_TRUE(Passes(z.seen, {{16, 0}, {16, 1}, {16, 0}, {16, 1}, {16, 0}, {16, 1}, {16, 2}}))
            << Describe(z.seen);
        // The counter-attack follows the wake-up and ends standing.
        const auto woke = std::find(z.seen.begin(), z.seen.end(), Action{kActGuard, 2});
        // The search starts at the wake-up, so an earlier attack would not count. If the wake-up
        // never came, the range is empty, any_of gives false and the check fails.
        EXPECT_TRUE(std::any_of(woke, z.seen.end(), [](const Action& a) { return a.first == kActAttack; }))
            << Describe(z.seen);
        EXPECT_EQ(z.seen.back(), Action(kActStand, 0)) << Describe(z.seen);
        EXPECT_EQ(z.GetDownCount(), 0u);
        // Kind 83 tore under a quarter of its vitality before it attacked; kind 70 on its attack.
        EXPECT_EQ(brain.costumeAtAttack, z.GetCharaId() == 83 ? 1 : 0);
        EXPECT_EQ(brain.costume, 1);
        EXPECT_EQ(z.GetCostumeState(), 1);
        EXPECT_TRUE(z.IsMoveState(kGroundStand));
    }
}

// Two enemies are one of each kind; forty fill four rows, twenty of each kind, and so put many of
// them on the workers at once.
INSTANTIATE_TEST_SUITE_P(Counts, ZakoStageFrames, testing::Values(2, 40));

} // namespace

namespace {

// One of each class on the stage: zako 70, the flying enemy rising into its hover, a transformed group
// enemy carrying its tornado while its brain is in state 19, a tentacle whose losses its body takes, and three
// festival dancers at one spot until an attack-hit disturbs it.
class ClassScriptBrain : public zakotest::QuietZakoBrain {
public:
    // The seven enemies each have their own brain of this class, and the script picks its steps by
    // type or kind. State 19 is the exception: each brain reports it from update 60 to 199,
    // whatever its enemy is.
    void Think(CActCharacter& chara, float) override {
        const int f = m_updates++;
        m_state = f >= 60 && f < 200 ? 19u : 0u;
        auto& zako = static_cast<CActZako&>(chara);
        if (f == 20) {
            if (auto* fly = dynamic_cast<CActFlyZako*>(&zako)) {
                highJump = fly->StartHighJump();
            }
        }
        if (f == 50 && zako.GetCharaId() == 94) {
            zako.AddVitality(-20.0f);
        }
        if (auto* fly = dynamic_cast<CActFlyZako*>(&zako); fly != nullptr && fly->IsHovering()) {
            hovered = true;
            // The jump starts at update 20, so by now the flyer has had 180 updates to rise and
            // settle; the climb must not count into the band. The far-off start values of lowest
            // and highest give way to the first height measured.
            if (f > 200) {
                lowest = std::min(lowest, zako.m_vPos.y);
                highest = std::max(highest, zako.m_vPos.y);
            }
        }
    }
    std::uint32_t GetState() const override { return m_state; }

    int m_updates = 0;
    std::uint32_t m_state = 0;
    bool highJump = false;
    bool hovered = false;
    float lowest = 1.0e6f;
    float highest = -1.0e6f;
};

// The tentacle's body takes the posted losses in its own update.
class StageBody : public CActCast, public ITentacleBody {
public:
    void PostTentacleLoss(float loss) override { inbox.Post(loss); }
    // The tentacle may post from another job before or after this Take runs. A loss that comes too
    // late for it stays in the inbox and is taken in the next update, so none is lost, and the
    // body's vitality is changed by its own update alone.
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override {
        CActCast::Update(flags, dt, camera);
        AddVitality(-inbox.Take());
    }
    CTentacleLossInbox inbox;
};

// One spot of a ring; the leader's record is latched in the sync walk.
class StageSpots : public IZakoDanceSpots {
public:
    std::int32_t GetTemplateKind() const override { return 0; }
    Vector4 GetTemplatePosition() const override { return {}; }
    // Places lie on a circle of radius 2 round (6, -4), 2.1 radians apart, so three dancers get
    // well separated places. Slot 0 is at (6, -2), where the dancers are first put, and slot 1 is
    // near (7.7, -5.0).
    ZakoDanceGrant Reserve(const Vector4&) override {
        ZakoDanceGrant g;
        g.index = 0;
        g.centre = {6.0f, 0.0f, -4.0f, 1.0f};
        const float a = static_cast<float>(m_next) * 2.1f;
        g.position = {6.0f + 2.0f * std::sin(a), 0.0f, -4.0f + 2.0f * std::cos(a), 1.0f};
        g.slot = m_next++;
        g.kind = kDanceSpotDances;
        return g;
    }
    // Readers get the copy made by the last Latch and not the record being written, so the dancers
    // see the same leader frame no matter which of them updates first.
    bool Read(std::int32_t index, ZakoDanceSpot* out) const override {
        *out = m_last;
        return index == 0;
    }
    void WriteLeader(std::int32_t, float frame, std::int32_t kind, std::int32_t number) override {
        m_now.leaderFrame = frame;
        m_now.leaderKind = kind;
        m_now.leaderNumber = number;
    }
    // Interrupt and Release touch atomics alone, as different dancers may call them from their own
    // jobs. What they report reaches Read at the next Latch.
    void Interrupt(std::int32_t) override { m_interrupted.store(true); }
    void Release(std::int32_t) override { m_releases.fetch_add(1); }
    // Main thread, in the sync walk.
    void Latch() {
        // The flags are folded into the current record before it is copied, so one Latch publishes
        // the leader's action and the flags together. A single release is enough to make the spot
        // inactive, and it stays so, since the count never goes down.
        m_now.interrupted = m_interrupted.load() ? 1 : 0;
        m_now.active = m_releases.load() == 0 ? 1 : 0;
        m_last = m_now;
    }
    std::atomic<int> m_releases{0};

private:
    std::int32_t m_next = 0;
    ZakoDanceSpot m_now{1, 0, 0.0f, 0, 0, 2.0f, 0};
    // Starting as a copy of m_now gives Read a valid record even before the first Latch. This
    // needs m_now to be declared first.
    ZakoDanceSpot m_last = m_now;
    std::atomic<bool> m_interrupted{false};
};

class ClassStage : public CTask {
public:
    ClassStage() { m_sync = 1; }
    // The sink and the spots are members that the rest of the program reaches through global
    // pointers. The pointers are cleared before the members go, so nothing can follow them into a
    // destroyed object.
    ~ClassStage() override {
        SetAtkHitSink(nullptr);
        SetZakoDanceSpots(nullptr);
        m_stage.Exit();
    }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own70.ok && m_data.actions.ok;
        // Both are installed ahead of the loop that creates the enemies, so they are already there
        // for whatever an enemy does when it starts its first action.
        SetAtkHitSink(&sink);
        SetZakoDanceSpots(&spots);
        const struct {
            CActZako* z;
            std::int32_t id;
            Vector4 at;
        } places[] = {{&zako, 70, {-12.0f, 0.0f, -12.0f, 1.0f}}, {&fly, 77, {-8.0f, 0.0f, -12.0f, 1.0f}},
                      {&group, 82, {-12.0f, 0.0f, -6.0f, 1.0f}}, {&tentacle, 94, {-4.0f, 0.0f, -12.0f, 1.0f}},
                      {&dancers[0], 85, {6.0f, 0.0f, -2.0f, 1.0f}}, {&dancers[1], 85, {6.0f, 0.0f, -2.0f, 1.0f}},
                      {&dancers[2], 85, {6.0f, 0.0f, -2.0f, 1.0f}}};
        // The position in the table also picks the brain, and the test reads brains[1] as the
        // flyer's. A change to the order of the rows must be carried over there, and a new row
        // needs another brain.
        for (std::size_t i = 0; i < std::size(places); ++i) {
            CActZako& z = *places[i].z;
            m_all.push_back(&z);
            charatest::PlaceFighter(z, m_data, m_stage.field, false, places[i].at, nullptr);
            z.SetCharaId(places[i].id);
            z.Create(places[i].id, nullptr, 0);
            z.SetBrain(&brains[i]);
            z.StartIdleAction(places[i].id == 85 ? 5 : 0);
        }
        group.SetTransformReady(true); // transformed, its tornado starts with state 19 at once
        group.SetTransform(true);
        body.SetMaxVitality(500.0f);
        body.SetVitality(500.0f);
        body.SetActive(1);
        tentacle.SetBody(&body);
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        // Casts are registered anew in each update, before the registry runs. The body is
        // registered on its own because it is no CActZako and so has no place in m_all.
        for (CActZako* z : m_all) {
            m_stage.registry->RegistCast(z);
        }
        m_stage.registry->RegistCast(&body);
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        // The outboxes are flushed in a loop of their own, after the registry has updated and
        // moved the whole group, and on the thread that runs this task.
        for (CActZako* z : m_all) {
            z->FlushOutbox();
        }
        if (++m_updates == 400) {
            // What the pair step does when an attack-hit meets a dancer.
            zakotest::StartStrike(strike, &zako, 1.0f);
            // Just one of the three dancers is struck. The others can learn of it through the spot
            // they share, so their stopping shows that the interruption travels through Interrupt,
            // Latch and Read.
            dancers[1].Damage(&strike);
        }
        // Update 150 lies well inside the span from 60 to 199 in which the brain reports state 19.
        // A value of 0 or more is a tornado being held, and -1 at the end of the test means that
        // it was let go.
        if (m_updates == 150) {
            tornadoAt150 = group.GetTornadoHit() >= 0;
        }
        // Sampled 100 updates before the strike, so that the dancers' standing still at the end
        // cannot come from a dance that never began.
        if (m_updates == 300) {
            dancingAt300 = dancers[0].IsDancing() && dancers[1].IsDancing() && dancers[2].IsDancing();
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        m_stage.SyncCasts();
        spots.Latch();
    }

    ClassScriptBrain brains[7];
    zakotest::PoolSink sink;
    StageSpots spots;
    StageBody body;
    StageZako zako;
    CActFlyZako fly;
    CActGrpZako group;
    CActTentacleZako tentacle;
    CActFestivalZako dancers[3];
    CAtkHitObj strike;
    std::atomic<int> m_updates{0};
    bool tornadoAt150 = false;
    bool dancingAt300 = false;
    bool m_ready = false;
    bool ok = false;

private:
    std::vector<CActZako*> m_all;
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class ClassStageFrames : public StageFrames<> {
protected:
    ClassStageFrames() : m_stage(Start(new ClassStage)) {}
    ClassStage* m_stage;
};

TEST_F(ClassStageFrames, eachEnemyClassTakesItsRoadOnTheSampleStage) {
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    StopFrameWorkers();
    ClassStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 500);
    // The group enemy carried its tornado in state 19 and let it go after.
    EXPECT_TRUE(s.tornadoAt150);
    EXPECT_GE(s.sink.made.size(), 1u);
    EXPECT_EQ(s.group.GetTornadoHit(), -1);
    // The tentacle's 20 came off its body, in the body's own update.
    EXPECT_FLOAT_EQ(s.body.GetVitality(), 480.0f);
    // The dancers danced until the strike and all stopped after it.
    EXPECT_TRUE(s.dancingAt300);
    // The strike came at update 400 and the run goes on past 500, which leaves the interruption
    // time to pass through the sync walk to the dancers that were not hit.
    for (const CActFestivalZako& d : s.dancers) {
        EXPECT_FALSE(d.IsDancing());
    }
    EXPECT_GE(s.spots.m_releases.load(), 1);
    // The flyer jumped high into its hover and held the band over the floor.
    const ClassScriptBrain& flyBrain = s.brains[1];
    EXPECT_TRUE(flyBrain.highJump);
    EXPECT_TRUE(flyBrain.hovered);
    if (flyBrain.hovered) {
        EXPECT_GE(flyBrain.lowest, 2.5f);
        EXPECT_LE(flyBrain.highest, 5.5f);
    }
}

} // namespace

namespace {

// A watcher guards, locked on to a walker that steps round it on its own job (as a formation warp or
// a dance step places a character from its own update). The watcher turns to where the walker stood at
// the last hand-over, whichever job runs first.
class WalkerBrain : public zakotest::QuietZakoBrain {
public:
    // The walker goes 0.2 radians per update round a circle of radius 3, about 31 updates for a
    // full turn. At update 0 it is at z = kCentreZ + 3, the place where the stage has put it.
    void Think(CActCharacter& chara, float) override {
        const float a = 0.2f * static_cast<float>(m_updates++);
        chara.SetPos({kCentreX + 3.0f * std::sin(a), 0.0f, kCentreZ + 3.0f * std::cos(a), 1.0f});
    }
    static constexpr float kCentreX = -6.0f;
    static constexpr float kCentreZ = -8.0f;
    int m_updates = 0;
};

class WatcherBrain : public zakotest::QuietZakoBrain {
public:
    // The target and the guard are given again in each update, so the watcher keeps turning after
    // the walker. The counter is raised here so that Sync can tell how many watcher updates lie
    // between two of its records.
    void Think(CActCharacter& chara, float) override {
        ++m_updates;
        chara.SetLockOnTarget(target);
        chara.CommandGuard();
    }
    CActCharacter* target = nullptr;
    std::atomic<int> m_updates{0};
};

class LockOnStage : public CTask {
public:
    LockOnStage() : m_zakos(2) { m_sync = 1; }
    ~LockOnStage() override { m_stage.Exit(); }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own70.ok && m_data.actions.ok;
        // The walker, then the watcher at the walker's centre.
        const Vector4 places[2] = {{WalkerBrain::kCentreX, 0.0f, WalkerBrain::kCentreZ + 3.0f, 1.0f},
                                   {WalkerBrain::kCentreX, 0.0f, WalkerBrain::kCentreZ, 1.0f}};
        for (std::size_t i = 0; i < 2; ++i) {
            StageZako& z = m_zakos[i];
            charatest::PlaceFighter(z, m_data, m_stage.field, false, places[i], nullptr);
            z.SetCharaId(70);
            z.Create(70, nullptr, 0);
            z.StartIdleAction(0);
        }
        m_zakos[0].SetBrain(&walker);
        m_zakos[1].SetBrain(&watcher);
        // The pointer into the vector stays valid because the constructor gave it both elements
        // and it is never resized.
        watcher.target = &m_zakos[0];
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (m_ready) {
            m_stage.UpdateCasts(m_zakos);
        }
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        m_stage.SyncCasts();
        // Recorded after the casts were synced, so a record holds the positions as they stand at
        // the hand-over, which are the ones the next update has to work with.
        const StageZako& w = m_zakos[1];
        seen.push_back({watcher.m_updates.load(), w.IsAction(kActGuard, -1), w.GetCmdYaw().y, w.m_vPos,
                        m_zakos[0].m_vPos});
    }

    struct Seen {
        int updates;
        bool guarding;
        float yaw;
        Vector4 watcher;
        Vector4 walker;
    };
    WalkerBrain walker;
    WatcherBrain watcher;
    std::vector<StageZako> m_zakos;
    std::vector<Seen> seen;
    bool m_ready = false;
    bool ok = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class LockOnStageFrames : public StageFrames<> {
protected:
    LockOnStageFrames() : m_stage(Start(new LockOnStage)) {}
    LockOnStage* m_stage;
};

TEST_F(LockOnStageFrames, aGuardLockedOnTurnsToWhereItsTargetStoodAtTheHandOver) {
    for (int i = 0; i < 240; ++i) {
        Frame();
    }
    StopFrameWorkers();
    LockOnStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    int checked = 0;
    for (std::size_t i = 1; i < s.seen.size(); ++i) {
        const LockOnStage::Seen& now = s.seen[i];
        const LockOnStage::Seen& before = s.seen[i - 1];
        // A pair is usable just when the watcher updated exactly once in between. Counts 41 and 42
        // are compared; 41 and 41, or 41 and 43, are skipped, because there the earlier record is
        // not what the later yaw was made from.
        if (!now.guarding || now.updates != before.updates + 1) {
            continue;
        }
        SCOPED_TRACE(i);
        // With x as the first argument the angle is 0 along +z, so a walker straight ahead at z +
        // 3 gives 0. Seen from the centre the walker moves on by 0.2 radians per update, so a yaw
        // taken from its fresh position would miss the tolerance by far.
        const float expected = std::atan2(before.walker.x - before.watcher.x, before.walker.z - before.watcher.z);
        EXPECT_NEAR(now.yaw, expected, 1.0e-4f);
        ++checked;
    }
    // Guards against a run in which nearly all pairs were skipped and the loop had proved nothing.
    EXPECT_GT(checked, 150);
}

} // namespace

namespace {

// Real brains by their rule files: the flyer's only rule is its own start (kind 27), kind 81 chains a
// free attack to a charged one; both aim at a standing fighter.
class RuleBrain : public CBrainAI {
public:
    void Think(CActCharacter& chara, float frameTime) override {
        // Both values are read before the base class thinks, because that call can switch the rule
        // and start the next attack. Afterwards it could no longer be told whether the old attack
        // was cancelable when the chain was made.
        const bool cancelable = IsAttackCancelable();
        const std::int32_t before = GetCurRule();
        CBrainAI::Think(chara, frameTime);
        // These flags stay set once they were true, since the state, the hover and the attack may
        // all be over by the time the test looks.
        ownState = ownState || GetState() == AI_STATE_ZAKO_OWN;
        if (auto* fly = dynamic_cast<CActFlyZako*>(&chara); fly != nullptr && fly->IsHovering()) {
            hovered = true;
        }
        attacked = attacked || chara.IsAction(kActAttack, -1);
        // In the file for kind 81, rule 0 is the free attack and rule 1 the charged one, so a step
        // from 0 to 1 within one Think is a chain. The flyer's file has a single rule and cannot
        // count any.
        if (before == 0 && GetCurRule() == 1) {
            ++chains;
            chainedUncancelable = chainedUncancelable || !cancelable;
        }
    }
    bool ownState = false;
    bool hovered = false;
    bool attacked = false;
    int chains = 0;
    bool chainedUncancelable = false;
};

std::vector<std::uint8_t> RuleFile(std::int32_t charaId) {
    datakit::AIFileContent c = sampledata::SampleAIContent(charaId);
    if (charaId == 81) {
        sAIRule free = datakit::MakeAIRule(9, 10);
        // The chain flag is on the first rule alone, and the rules' order in the file gives the
        // indices that RuleBrain watches. Swapping the two would leave its count of chains without
        // meaning.
        free.m_bChain = 1;
        sAIRule charged = datakit::MakeAIRule(9, 0);
        charged.m_Param[0] = 1;
        c.rules = {free, charged};
    } else {
        sAIRule own = datakit::MakeAIRule(27, -1);
        own.m_Stock = 1;
        own.m_StockKey = 0;
        c.rules = {own};
    }
    return datakit::BuildAIFile(c);
}

class RuleStage : public CTask {
public:
    RuleStage() { m_sync = 1; }
    ~RuleStage() override { m_stage.Exit(); }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        charatest::PlaceFighter(target, m_data, m_stage.field, true, {-4.0f, 0.0f, -10.0f, 1.0f}, nullptr);
        // A vitality this large keeps the target standing as something to aim at through the whole
        // run of attacks.
        target.SetMaxVitality(100000.0f);
        target.SetVitality(100000.0f);
        CActZako* zakos[2] = {&fly, &zako81};
        const std::int32_t ids[2] = {77, 81};
        for (int i = 0; i < 2; ++i) {
            m_files[i] = RuleFile(ids[i]);
            // CreateAIData gets no size for this buffer, so it is made large enough for any file:
            // the rules lie inside the file, and no more of them fit than its bytes divided by the
            // size of one. The extra element covers the rounding down.
            m_rules[i].resize(m_files[i].size() / sizeof(sAIRule) + 1);
            ok = ok && CAIData::CreateAIData(m_files[i].data(), m_files[i].size(), &m_ai[i], m_rules[i].data());
            RuleBrain& brain = brains[i];
            brain.Init();
            brain.SetCtrl(&m_ctrl, kBrainCtrlEnemy);
            brain.SetScene(&m_scene);
            // The fixed seed makes the brains' choices repeatable, and the second number gives
            // each of the two its own sequence.
            brain.Seed(91u, static_cast<std::uint32_t>(i));
            // The factor i * 2 - 1 is -1 for the flyer and 1 for kind 81, so they start at x =
            // -6.5 and x = -1.5, on either side of the target and 1.5 away from it in z.
            charatest::PlaceFighter(*zakos[i], m_data, m_stage.field, false,
                                    {-4.0f + 2.5f * static_cast<float>(i * 2 - 1), 0.0f, -8.5f, 1.0f}, &brain);
            zakos[i]->SetCharaId(ids[i]);
            zakos[i]->Create(ids[i], nullptr, 0);
            zakos[i]->StartIdleAction(0);
            brain.SetZako(zakos[i]);
            brain.SetAIData(&m_ai[i], 49);
        }
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // The scene is rebuilt from the three characters before the registry runs the brains, so
        // they judge by one common snapshot of this update. Without the Clear the captures of
        // earlier updates would pile up.
        m_scene.Clear();
        // The casts are needed because a braced list in a range-for must have one element type,
        // and these are pointers to three different classes.
        for (CActCharacter* c : {static_cast<CActCharacter*>(&target), static_cast<CActCharacter*>(&fly),
                                 static_cast<CActCharacter*>(&zako81)}) {
            m_scene.Add(CBrainScene::Capture(c));
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        m_stage.registry->RegistCast(&target);
        m_stage.registry->RegistCast(&fly);
        m_stage.registry->RegistCast(&zako81);
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        target.FlushOutbox();
        fly.FlushOutbox();
        zako81.FlushOutbox();
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_stage.SyncCasts(); }

    // Declared ahead of the characters and so destroyed after them, as the enemies hold pointers
    // to these brains. Index 0 belongs to the flyer and index 1 to kind 81.
    RuleBrain brains[2];
    charatest::StageChara target;
    CActFlyZako fly;
    CActZako zako81;
    bool m_ready = false;
    bool ok = false;

private:
    std::vector<std::uint8_t> m_files[2];
    std::vector<sAIRule> m_rules[2];
    CAIData m_ai[2];
    IBrainCtrl m_ctrl;
    CBrainScene m_scene;
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class RuleStageFrames : public StageFrames<> {
protected:
    RuleStageFrames() : m_stage(Start(new RuleStage)) {}
    RuleStage* m_stage;
};

TEST_F(RuleStageFrames, theFlyersOwnRuleLiftsItIntoItsHoverAndKind81ChainsOnlyWhenItsAttackCancels) {
    for (int i = 0; i < 480; ++i) {
        Frame();
    }
    StopFrameWorkers();
    RuleStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    const RuleBrain& flyer = s.brains[0];
    EXPECT_TRUE(flyer.ownState) << "kind 27 puts the brain in state 33";
    EXPECT_TRUE(flyer.hovered) << "and the flyer's own start is its high jump";
    const RuleBrain& chainer = s.brains[1];
    EXPECT_TRUE(chainer.attacked);
    // At least one chain must have happened, or the next check would hold without having tested
    // anything.
    EXPECT_GT(chainer.chains, 0);
    EXPECT_FALSE(chainer.chainedUncancelable);
}

} // namespace
