// The bosses' phases: ends by vitality, blast staggers, phase motions, the serpent boss's tentacles and
// forced defeat, and the boss data reader's refusals.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/datakit/HitPartFileWriter.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two ends of a range may come in either order: {5, 2} and {2, 0} are read as 2..5 and 0..2,
// which meet in the single point 2, and a shared end point already counts as an overlap with the
// result {2, 2}.
TEST(RangeOverlap, closedIntervalsInEitherOrder) {
    struct Row {
        float a[2], b[2];
        bool overlaps;
        float out[2];
    } rows[] = {
        {{5, 2}, {2, 0}, true, {2, 2}},
        {{0, 1}, {1.5f, 3}, false, {-7, -7}},
        {{0, 10}, {3, 4}, true, {3, 4}},
        {{4, -1}, {2, 8}, true, {2, 4}},
    };
    for (const Row& row : rows) {
        // The -7 pair is a marker. Row two, 0..1 against 1.5..3, expects it back unchanged, so a
        // miss must leave the caller's output unwritten.
        float out[2] = {-7, -7};
        EXPECT_EQ(GetRangeOverlap(row.a, row.b, out), row.overlaps);
        EXPECT_FLOAT_EQ(out[0], row.out[0]);
        EXPECT_FLOAT_EQ(out[1], row.out[1]);
    }
    // The output pointer is optional. A caller that wants just the yes or no passes null and still
    // gets the answer.
    EXPECT_TRUE(GetRangeOverlap(rows[0].a, rows[0].b, nullptr));
}

// The number goes in as two digits, 3 becoming 03, and the second phase00 of a name stays as it
// was. A name without the mark is copied through and still counts as a success, so true does not
// mean that something was replaced.
TEST(PhaseName, thePhaseNumberTakesThePlaceOfTheFirstPhase00) {
    char out[32];
    ASSERT_TRUE(MakePhaseName("atk_phase00_a", 3, out, sizeof(out)));
    EXPECT_STREQ(out, "atk_phase03_a");
    ASSERT_TRUE(MakePhaseName("phase00phase00", 12, out, sizeof(out)));
    EXPECT_STREQ(out, "phase12phase00");
    ASSERT_TRUE(MakePhaseName("idle", 4, out, sizeof(out)));
    EXPECT_STREQ(out, "idle");
    // The name has 31 characters and the size passed is 16, although the buffer really holds 32.
    // The refusal therefore comes from the size argument and not from the memory behind it.
    EXPECT_FALSE(MakePhaseName("a_very_long_motion_name_phase00", 1, out, 16));
}

// Bind works from the size it is given: a file built with three serpent rows reports three, while
// the default build reports the full table. Phase returns null for an index outside the table at
// either end, so callers have to check it before reading a record.
TEST(BossDataFile, aShortFileBindsNothingAndShortRowsAreCut) {
    CBossData data;
    const auto whole = datakit::BuildBossData({{1, 60}}, {});
    EXPECT_TRUE(data.Bind(whole.data(), whole.size(), 14567));
    EXPECT_EQ(data.SerpentRows(), kSerpentRowCount);
    ASSERT_NE(data.Phase(0), nullptr);
    EXPECT_EQ(data.Phase(0)->endValue, 60);
    EXPECT_EQ(data.Phase(20), nullptr);
    EXPECT_EQ(data.Phase(-1), nullptr);
    const auto three = datakit::BuildBossData({}, {}, 3);
    EXPECT_TRUE(data.Bind(three.data(), three.size(), 14567));
    EXPECT_EQ(data.SerpentRows(), 3);
    // The size ends one byte before the serpent table starts, which is too short to bind. The
    // object still held the three-row file at this point, and the failed Bind drops that too:
    // HasData turns false and phase 0 is gone, so no stale data outlives a refusal.
    EXPECT_FALSE(data.Bind(whole.data(), kBossDataHeaderSize + kSerpentTableOffset - 1, 14567));
    EXPECT_FALSE(data.HasData());
    EXPECT_EQ(data.Phase(0), nullptr);
    EXPECT_FALSE(data.Bind(nullptr, 0, 14567));
}

// The bounds are tested on both sides: 63 is kept, while 64 and -7 are turned into -1. Readers of
// a phase record can then treat -1 as the one mark for no part instead of checking the range
// again.
TEST(BossDataFile, hitPartsOutsideTheCastsAreNone) {
    BossPhaseRecord phase{1, 50};
    phase.hitParts[0] = 64;
    phase.hitParts[1] = -7;
    phase.hitParts[2] = 63;
    const auto file = datakit::BuildBossData({phase}, {});
    CBossData data;
    ASSERT_TRUE(data.Bind(file.data(), file.size(), 14567));
    EXPECT_EQ(data.Phase(0)->hitParts[0], -1);
    EXPECT_EQ(data.Phase(0)->hitParts[1], -1);
    EXPECT_EQ(data.Phase(0)->hitParts[2], 63);
}

// A tentacle service that makes stand-in characters and lets the test end them.
class FakeMinions : public IBossMinions {
public:
    CActCharacter* Appear(const EnemyAppearRecord& record, std::int32_t) override {
        // The record is stored before the failure check, so an appearance that is refused still
        // shows up in records. Tests can tell a request that failed from one that was not made.
        records.push_back(record);
        if (failing) {
            return nullptr;
        }
        made.push_back(std::make_unique<CActCharacter>());
        state[made.back().get()] = kAlive;
        return made.back().get();
    }
    State GetState(const CActCharacter* minion) const override {
        const auto it = state.find(minion);
        // A pointer this service did not make counts as gone instead of alive, so a boss asking
        // about an unknown tentacle would not wait for it.
        return it == state.end() ? kGone : it->second;
    }
    void Link(CActCharacter* minion, CActCast* body) override { links[minion] = body; }
    void Release(CActCharacter* minion) override { released.push_back(minion); }
    // Marks the tentacles as gone without destroying them. The characters stay owned by made, so
    // pointers the boss still holds remain valid while it finds out through GetState.
    void KillAll() {
        for (auto& [m, s] : state) {
            s = kGone;
        }
    }

    // When set, Appear returns null from then on, which lets a test play a spawn that fails.
    bool failing = false;
    std::vector<EnemyAppearRecord> records;
    // Owns the characters handed out. The fixture declares its minions before the boss, so at the
    // end of a test the boss is destroyed first and does not outlive the tentacles it was given.
    std::vector<std::unique_ptr<CActCharacter>> made;
    std::map<const CActCharacter*, State> state;
    std::map<const CActCharacter*, CActCast*> links;
    std::vector<CActCharacter*> released;
};

class Attacker : public CActCharacter {
public:
    // The object type is written after ResetData, so that a reset of the fields cannot take it
    // away again.
    Attacker() {
        ResetData();
        m_iObjType = OBJ_TYPE_PLAYER;
    }
    ~Attacker() override { Exit(); }
};

// A boss with two hooks opened to the test. One notes the cut-ins a phase asks for and answers
// from a flag, the other decides whether event motions exist; the rest runs the real class. Exit
// is called in the destructor, while the overrides of this class are still in place.
class TestBoss : public CActBossZudize {
public:
    TestBoss() { ResetData(); }
    ~TestBoss() override { Exit(); }
    bool StartPhaseCutin(std::int32_t id) override {
        cutins.push_back(id);
        // With realCutin off, the answer is cutinStarts and no cut-in field is involved. With it
        // on, the request goes on to the real class, after its id has been noted either way.
        return realCutin ? CActBossZudize::StartPhaseCutin(id) : cutinStarts;
    }
    bool HasActionMotion(std::int32_t kind, std::int32_t number) const override {
        // The flag answers for the event category alone. Questions about stand, attack or death
        // motions still go to the real tables.
        return kind == kActScript ? eventMotions : CActBossZudize::HasActionMotion(kind, number);
    }
    bool cutinStarts = false;
    bool realCutin = false;
    bool eventMotions = true;
    std::vector<std::int32_t> cutins;
};

class Boss : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, not in the order of this list.
    // view is made from params, so params has to stay declared above it.
    Boss() : motions(charatest::CommonMotions()), actions(charatest::CommonActionTableFile()),
             params(charatest::OpenParams()), view(charatest::ViewOf(params)) {}
    void SetUp() override {
        effects.Init();
        // Both difficulty words are global and outlive a test. The tentacle level test leaves them
        // at 2 and 1, so they are put back here before the next boss is made.
        GetGameWork().difficulty = 0;
        GetPlayWork().difficultyFixed = 0;
        attacker.SetActionTables(GetCommonActionTable(), &view);
        attacker.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        attacker.SetCharaId(0);
        attacker.SetTeam(0);
        attacker.SetMaxVitality(100.0f);
        attacker.Activate();
    }
    void TearDown() override { effects.Exit(); }
    // Boss `id` on `phases` and `rows`, alive at `life`.
    void Make(std::int32_t id, const std::vector<BossPhaseRecord>& phases, const std::vector<SerpentRow>& rows = {},
              float life = 1000.0f) {
        // The assignment destroys the boss of an earlier call before file is rebuilt below, so an
        // old boss does not see its bytes replaced. The minions are not reset: records and
        // released go on growing when a test calls Make again.
        boss = std::make_unique<TestBoss>();
        file = datakit::BuildBossData(phases, rows);
        boss->SetActionTables(GetCommonActionTable(), &view);
        boss->SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        boss->SetCharaId(id);
        boss->SetTeam(1);
        boss->SetMaxVitality(life);
        // An ASSERT in a helper leaves the helper, not the test. When the data does not bind, the
        // test goes on with a boss that has neither a minion service nor been activated, and the
        // failures that follow stem from here.
        ASSERT_TRUE(boss->BindBossData(file.data(), file.size(), kBossDataFileBase + id));
        boss->SetMinionService(&minions);
        boss->Activate();
        boss->m_drawEffect = 1;
    }
    // Three phases whose second opens with the boss's event at half its vitality.
    static std::vector<BossPhaseRecord> OpeningPhases() {
        std::vector<BossPhaseRecord> phases(3, BossPhaseRecord{1, 90});
        // Phase 0 ends at 90 percent and phase 1 at 50, so a boss of 1000 vitality changes at 900
        // and again at 500. The opening flag belongs to phase 1, the one being entered, not to the
        // one that ends.
        phases[1].endValue = 50;
        phases[1].opening = 1;
        return phases;
    }
    // Boss 96 on `phases`, brought past its first phase into the second's opening.
    void EnterOpening(const std::vector<BossPhaseRecord>& phases, bool eventMotions = true) {
        Make(96, phases);
        boss->cutinStarts = true;
        boss->eventMotions = eventMotions;
        // The loss of 200 would give 800, but phase 0 stops the vitality at 900 and asks for the
        // change. UpdatePhase then applies it and opens phase 1. The two flags are set after Make
        // because Make creates a new boss.
        boss->AddVitality(-200.0f);
        boss->UpdatePhase();
    }
    void Hit(float damage, std::int32_t reactClass = 0) {
        AtkHitParam a;
        a.m_pOwner = &attacker;
        a.m_team = 0;
        a.m_pos = {0.0f, 0.0f, -1.0f, 1.0f};
        a.m_damage = damage;
        a.m_baseDamage = damage;
        a.m_reactClass = reactClass;
        // The hit object stays in hits after the call. The blast test gives the first one to the
        // boss again, and since the vector holds pointers, its growth does not move the objects.
        // Damage is called directly, so no collision test takes part.
        hits.emplace_back(std::make_unique<CAtkHitObj>());
        hits.back()->Start(a);
        boss->Damage(hits.back().get());
    }

    charatest::MotionSet motions;
    charatest::ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    CEffectCtrl effects;
    Attacker attacker;
    FakeMinions minions;
    std::unique_ptr<TestBoss> boss;
    std::vector<std::uint8_t> file;
    std::vector<std::unique_ptr<CAtkHitObj>> hits;
};

// Two kinds of end value are traced here from 1000. Kind 1 is a percentage: 700 less 150 would be
// 550, but the phase stops it at 600. Kind 2 is an absolute value: 600 less 350 would be 250 and
// is stopped at 300. The mode moves at once, while the previous phase catches up in UpdatePhase.
TEST_F(Boss, aRatePhaseEndsAtExactlyItsThresholdAndChangesAtTheNextUpdate) {
    Make(96, {{1, 60}, {2, 300}});
    boss->AddVitality(-300.0f);
    EXPECT_EQ(boss->GetBossMode(), 0);
    boss->AddVitality(-150.0f);
    EXPECT_FLOAT_EQ(boss->GetVitality(), 600.0f);
    EXPECT_EQ(boss->GetBossMode(), 1);
    EXPECT_EQ(boss->GetPrevPhase(), 0);
    // Until the change is applied, the vitality stands still.
    boss->AddVitality(-100.0f);
    EXPECT_FLOAT_EQ(boss->GetVitality(), 600.0f);
    boss->UpdatePhase();
    EXPECT_EQ(boss->GetPrevPhase(), 1);
    boss->AddVitality(-350.0f);
    EXPECT_FLOAT_EQ(boss->GetVitality(), 300.0f);
    EXPECT_EQ(boss->GetBossMode(), 2);
}

TEST_F(Boss, thePhaseStopsAtTheLastOne) {
    std::vector<BossPhaseRecord> phases(kBossPhaseCount, BossPhaseRecord{2, 0});
    for (std::int32_t i = 0; i < kBossPhaseCount; ++i) {
        // The ends are 990, 980 and so on, so one loss of 10 lands exactly on the end of the
        // current phase and one UpdatePhase moves it on by one. The loop then keeps asking, and
        // the mode has to rest on the last index.
        phases[static_cast<std::size_t>(i)].endValue = 1000 - 10 * (i + 1);
    }
    Make(96, phases);
    for (int i = 0; i < 40; ++i) {
        boss->AddVitality(-10.0f);
        boss->UpdatePhase();
    }
    EXPECT_EQ(boss->GetBossMode(), kBossPhaseCount - 1);
}

// Class 14 is the blast that counts. Of the first four hits, the one of class 7 and the repeated
// object do not, which leaves 2. The next blast makes 3, staggers the boss and sets the counter
// back to 0.
TEST_F(Boss, blastHitsStaggerOnTheThirdCountedOne) {
    BossPhaseRecord phase{0, 0};
    phase.blastsPerStagger = 3;
    Make(96, {phase});
    Hit(1.0f, 14);
    Hit(1.0f, 7); // another class
    boss->Damage(hits.front().get()); // a hit already taken
    Hit(1.0f, 14);
    EXPECT_EQ(boss->GetBlastCount(), 2);
    EXPECT_FALSE(boss->IsStaggered());
    Hit(1.0f, 14);
    EXPECT_TRUE(boss->IsStaggered());
    EXPECT_EQ(boss->GetBlastCount(), 0);
    // A stagger once a life: no more counting.
    Hit(1.0f, 14);
    EXPECT_EQ(boss->GetBlastCount(), 0);
}

TEST_F(Boss, aKillingBlastIsNoBlast) {
    BossPhaseRecord phase{0, 0};
    // With one blast per stagger, a counted blast would stagger at once. The hit of 50 against a
    // vitality of 5 kills, so it must not reach the counter.
    phase.blastsPerStagger = 1;
    Make(96, {phase}, {}, 5.0f);
    Hit(50.0f, 14);
    EXPECT_FALSE(boss->IsStaggered());
}

TEST_F(Boss, anOpeningThatStartsNoEventSwitchesThePhaseMotionsOnAtOnce) {
    std::vector<BossPhaseRecord> phases(5, BossPhaseRecord{1, 90});
    for (std::int32_t i = 0; i < 5; ++i) {
        // The ends are 90, 80, 70, 60 and 50 percent, so four losses of 100 land on 900, 800, 700
        // and 600 and bring the boss to phase 4, the one with the opening flag. The three changes
        // before it ask for no cut-in, which is why the noted list holds just 4.
        phases[static_cast<std::size_t>(i)].endValue = 90 - 10 * i;
    }
    phases[4].opening = 1;
    for (const bool starts : {false, true}) {
        Make(96, phases);
        boss->cutinStarts = starts;
        for (int i = 0; i < 4; ++i) {
            boss->AddVitality(-100.0f);
            boss->UpdatePhase();
        }
        ASSERT_EQ(boss->GetBossMode(), 4);
        EXPECT_EQ(boss->cutins, std::vector<std::int32_t>{4});
        if (starts) {
            // The event holds the phase's own motions back and suspends the vitality.
            EXPECT_EQ(boss->GetPhaseAction(), 4);
            EXPECT_EQ(boss->GetPhaseMotionNumber(), 3);
            const float life = boss->GetVitality();
            boss->AddVitality(-100.0f);
            EXPECT_FLOAT_EQ(boss->GetVitality(), life);
        } else {
            // No event started, so nothing would ever report its end. The phase action is cleared
            // to -1 right away and the motions move to 4; if they waited, the boss would keep the
            // motions of phase 3 and a vitality that does not move.
            EXPECT_EQ(boss->GetPhaseAction(), -1);
            EXPECT_EQ(boss->GetPhaseMotionNumber(), 4);
        }
    }
}

TEST_F(Boss, theOpeningsEventEndsBackInTheIdleAndLetsThePhaseRunOn) {
    EnterOpening(OpeningPhases());
    ASSERT_EQ(boss->GetPhaseAction(), 1);
    // The cut-in field's call: the event plays in category 15.
    boss->StartEventAction(1);
    EXPECT_TRUE(boss->IsAction(kActScript, 1));
    EXPECT_EQ(boss->GetEventActionNumber(), 1);
    std::int32_t trigger = 0, kind = -1, number = -1;
    // The action table is asked what follows the event motion. The answer is the idle, and it is
    // the switch to the idle that ends the opening, so this link is what brings the boss out of
    // its event.
    ASSERT_TRUE(boss->GetNextAction(kActScript, 1, &trigger, &kind, &number, true));
    EXPECT_EQ(trigger, 1) << "at the motion's end";
    EXPECT_EQ(kind, kActStand);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(boss->GetPhaseMotionNumber(), 0) << "the phase before's motions while the event runs";
    // Its end: back to the idle, the phase's motions on, the vitality moves again.
    boss->SetAction(kActStand, 0);
    // Leaving the event category is the signal by itself: SetAction clears the event number and
    // the phase action in the same call, with no UpdatePhase between.
    EXPECT_EQ(boss->GetEventActionNumber(), -1);
    EXPECT_EQ(boss->GetPhaseAction(), -1);
    EXPECT_EQ(boss->GetPhaseMotionNumber(), 1);
    const float life = boss->GetVitality();
    boss->AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(boss->GetVitality(), life - 10.0f);
}

// The player source is given as a lambda without captures, so it reaches the test's player through
// this pointer. The player lives on the test's stack, and the pointer is cleared before the test
// returns.
CActPlayable* g_localPlayer = nullptr;

// The opening's end turns the back camera toward the phase's point and places the local player, both
// after the round (through the boss's outbox).
TEST_F(Boss, theOpeningsEndTurnsTheBackCameraAndPlacesThePlayer) {
    CCameraCtrl cameras;
    cameras.Init();
    CActPlayable player;
    player.ResetData();
    g_localPlayer = &player;
    SetPlayerSource([](std::int32_t i) { return i == 0 ? g_localPlayer : nullptr; });
    // The player starts in a jump, so that finding it in the idle later shows that the placement
    // also changed its action.
    player.SetAction(kActJump, 0);
    std::vector<BossPhaseRecord> phases = OpeningPhases();
    phases[1].cameraSetup = 1;
    phases[1].cameraPoint[0] = 3.0f;
    phases[1].cameraPoint[2] = 4.0f;
    phases[1].cameraTime = 30;
    phases[1].placePlayer = 1;
    phases[1].playerPos[0] = 1.0f;
    phases[1].playerPos[2] = 2.0f;
    phases[1].playerYaw = 90.0f;
    EnterOpening(phases);
    boss->StartEventAction(1);
    boss->SetAction(kActStand, 0);
    EXPECT_FALSE(cameras.m_BackCamera.IsAutoTurn()) << "not from the boss's job";
    // Ending the event only queued the camera turn and the placement. The boss's job may not write
    // to the camera or to another character, so both happen when the outbox is flushed. The yaw of
    // 90 degrees arrives as 1.5707964 radians.
    boss->FlushOutbox();
    EXPECT_TRUE(cameras.m_BackCamera.IsAutoTurn());
    EXPECT_FLOAT_EQ(player.m_vPos.x, 1.0f);
    EXPECT_FLOAT_EQ(player.m_vPos.z, 2.0f);
    EXPECT_NEAR(player.m_vRot.y, 1.5707964f, 1e-5f);
    EXPECT_TRUE(player.IsAction(kActStand, 0));
    EXPECT_EQ(cameras.m_pTarget, &player) << "the camera follows the local player again";
    // The source is taken away before the player exits, so nobody can ask for a local player that
    // is being torn down.
    SetPlayerSource(nullptr);
    g_localPlayer = nullptr;
    player.Exit();
    cameras.Exit();
}

// The final battle's cut-in watch leaves a boss be while its event plays under the stream camera.
TEST_F(Boss, itsEventUnderTheStreamCameraIsASpecialProduction) {
    // Two things must hold together: the boss plays its event, and a camera control exists whose
    // kind is the stream camera. The test adds them one at a time and then takes the event away
    // again, with the camera still on stream.
    EnterOpening(OpeningPhases());
    boss->StartEventAction(1);
    ASSERT_TRUE(boss->IsAction(kActScript, 1));
    EXPECT_FALSE(boss->IsInSpecialProduction()) << "no camera control";
    CCameraCtrl cameras;
    cameras.Init();
    EXPECT_FALSE(boss->IsInSpecialProduction()) << "the back camera";
    cameras.m_eKind = CAMERA_KIND_STREAM;
    EXPECT_TRUE(boss->IsInSpecialProduction());
    boss->SetAction(kActStand, 0);
    EXPECT_FALSE(boss->IsInSpecialProduction()) << "out of its event";
    cameras.Exit();
}

// An opening whose event the boss has no motion for ends when the field asks for the event: the
// vitality is no longer held.
TEST_F(Boss, anOpeningWithoutItsEventMotionEndsWhenTheEventIsAskedFor) {
    EnterOpening(OpeningPhases(), false);
    ASSERT_EQ(boss->GetPhaseAction(), 1);
    // The cut-in did start, so the phase action is 1 until now. The request finds no motion to
    // play, and with no motion there would be no end to wait for, so the request itself closes the
    // opening.
    boss->StartEventAction(1);
    EXPECT_FALSE(boss->IsAction(kActScript, 1));
    EXPECT_EQ(boss->GetEventActionNumber(), -1);
    EXPECT_EQ(boss->GetPhaseAction(), -1);
    EXPECT_EQ(boss->GetPhaseMotionNumber(), 1);
    const float life = boss->GetVitality();
    boss->AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(boss->GetVitality(), life - 10.0f);
    // Another event it has no motion for leaves the phase alone.
    boss->StartEventAction(7);
    EXPECT_EQ(boss->GetPhaseMotionNumber(), 1);
}

// The phase opening through the stage's cut-in field: the boss casts the cut-in, the field's
// performance starts the boss's event, and the event's end lets the phase's motions start and ends the
// cut-in. Without a field the phase's motions start at once.
TEST_F(Boss, theOpeningPlaysAsTheBossesCutinThroughTheField) {
    const std::vector<BossPhaseRecord> phases = OpeningPhases();
    for (const bool withField : {true, false}) {
        SCOPED_TRACE(withField ? "a field" : "no field");
        ScreenFade::Init();
        CutinField field;
        if (withField) {
            // The field object exists in both passes, but only Init makes it the one the boss
            // finds. In the pass without it, the real StartPhaseCutin has nothing to start and the
            // phase goes on at once.
            field.Init();
        }
        Make(96, phases);
        boss->SetObjType(OBJ_TYPE_CHARA4); // as its role's parts make it
        boss->realCutin = true;
        boss->AddVitality(-200.0f);
        boss->UpdatePhase();
        ASSERT_EQ(boss->GetBossMode(), 1);
        if (!withField) {
            EXPECT_EQ(boss->GetPhaseAction(), -1);
            EXPECT_EQ(boss->GetPhaseMotionNumber(), 1);
            ScreenFade::Exit();
            continue;
        }
        EXPECT_EQ(boss->GetPhaseAction(), 1);
        EXPECT_TRUE(field.IsCutinCast(boss.get(), 1));
        // Six frames are enough for the field to reach the step in which it runs the cut-in. The
        // bound turns a cut-in that hangs into a failed assertion instead of an endless loop.
        for (int frame = 0; frame < 6 && field.GetStep() != 4; ++frame) {
            field.Update();
        }
        ASSERT_EQ(field.GetRunningId(), 1);
        EXPECT_TRUE(boss->IsAction(kActScript, 1)) << "the field started the boss's event";
        EXPECT_EQ(boss->GetEventActionNumber(), 1);
        EXPECT_EQ(boss->GetPhaseMotionNumber(), 0) << "the phase before's motions while the event runs";
        // A second request while it casts that cut-in is dropped.
        const std::int32_t queued = field.GetQueuedCount();
        boss->StartCutin(1, false);
        EXPECT_EQ(field.GetQueuedCount(), queued);
        // The event's motion ends: back to the idle, and the field ends the cut-in.
        boss->SetAction(kActStand, 0);
        EXPECT_EQ(boss->GetPhaseAction(), -1);
        EXPECT_EQ(boss->GetPhaseMotionNumber(), 1);
        // The boss changes its motions as soon as the idle is set, but the field notices the end
        // in its own Update, so the cut-in is over one call later. The field exits before the
        // screen fade, the reverse of how they were set up.
        field.Update();
        EXPECT_FALSE(field.IsCutin());
        field.Exit();
        ScreenFade::Exit();
    }
}

// Which cut-ins of the serpent bosses hide the HUD, and boss 95's two that go with a stage swap.
TEST_F(Boss, theSerpentBossesCutinsByCharacterAndId) {
    // For the two rows tied to a stage swap, cut-ins 0 and 1 of boss 95, hidesHud is not looked
    // at: they are held for the swap, and the test checks just the flag that says on which side of
    // it they play.
    struct Row {
        std::int32_t chara, id;
        bool hidesHud;
        bool afterSwap, beforeSwap;
    } rows[] = {
        {95, 0, false, true, false}, {95, 1, false, false, true}, {95, 2, true, false, false},
        {95, 16, true, false, false}, {95, 17, false, false, false}, {95, 19, false, false, false},
        {95, 20, true, false, false}, {95, 22, true, false, false}, {95, 23, false, false, false},
        {96, 0, true, false, false},  {96, 1, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.chara) + " cut-in " + std::to_string(row.id));
        ScreenFade::Init();
        CutinField field;
        field.Init();
        Make(row.chara, {{1, 50}, {0, 0}});
        boss->SetObjType(OBJ_TYPE_CHARA4);
        boss->StartCutin(row.id, false);
        EXPECT_EQ(field.HasCutinAfterChangeBg(), row.afterSwap);
        EXPECT_EQ(field.HasChangeBgAfterCutin(), row.beforeSwap);
        if (!row.afterSwap && !row.beforeSwap) {
            for (int frame = 0; frame < 2 && field.GetRunningId() < 0; ++frame) {
                field.Update();
            }
            ASSERT_EQ(field.GetRunningId(), row.id);
            EXPECT_EQ(field.IsHideHud(), row.hidesHud);
        }
        field.Exit();
        ScreenFade::Exit();
    }
}

TEST_F(Boss, anEventWithoutAMotionDoesNothingAndACancelReturnsToTheIdle) {
    Make(96, {{1, 50}, {0, 0}});
    boss->eventMotions = false;
    // Without a motion the request leaves no event number behind. Had the number been set, the
    // boss would count as being in an event that nothing ends. The same request with the motion
    // present is then accepted and taken back by the cancel.
    boss->StartEventAction(30);
    EXPECT_EQ(boss->GetEventActionNumber(), -1);
    EXPECT_FALSE(boss->IsAction(kActScript, 30));
    boss->eventMotions = true;
    boss->StartEventAction(30);
    ASSERT_EQ(boss->GetEventActionNumber(), 30);
    boss->CancelEventAction();
    EXPECT_EQ(boss->GetEventActionNumber(), -1);
    EXPECT_TRUE(boss->IsAction(kActStand, 0));
}

TEST_F(Boss, thePhasesHitPartsAreTheTargets) {
    BossPhaseRecord first{1, 50};
    first.hitParts[0] = 2;
    first.hitParts[1] = 5;
    BossPhaseRecord second{0, 0};
    second.hitParts[0] = 7;
    Make(96, {first, second});
    ActHitPart* parts = boss->GetHitParts();
    // Eight records give the parts 0 to 7. They are all set up from the file, and the phase then
    // decides which can be aimed at: 2 and 5 at first, just 7 after the change. The current part
    // has to move along, or it would point at one that is no longer selectable.
    const std::vector<std::uint8_t> partFile = datakit::BuildHitPartFile(0, std::vector<HitPartRecord>(8));
    CHitPartFile hitParts;
    ASSERT_TRUE(hitParts.Bind(partFile.data(), partFile.size(), kHitPartFileBase + 96));
    boss->SetupHitPartsFrom(hitParts);
    EXPECT_EQ(parts[7].inUse, 1);
    EXPECT_EQ(parts[0].selectable, 0) << "the file's main part is no target outside the phase";
    EXPECT_EQ(parts[2].selectable, 1);
    EXPECT_EQ(parts[5].selectable, 1);
    EXPECT_EQ(parts[7].selectable, 0);
    EXPECT_EQ(boss->GetCurHitPart(), 2);
    boss->AddVitality(-600.0f);
    boss->UpdatePhase();
    EXPECT_EQ(parts[2].selectable, 0);
    EXPECT_EQ(parts[7].selectable, 1);
    EXPECT_EQ(boss->GetCurHitPart(), 7);
}

// Positions are in hundredths and the last value is a yaw in degrees, so an x of 200 appears at
// 2.0, 250 at a z of 2.5, and 90 as about 1.5708 radians. d0 to d2 are the levels for the three
// difficulties, counted from 1.
SerpentRow Row(std::int32_t phase, std::int32_t x, std::int32_t d0 = 1, std::int32_t d1 = 1, std::int32_t d2 = 1) {
    return SerpentRow{{phase, d0, d1, d2, x, 0, 250, 90}};
}

TEST_F(Boss, threeTentaclesGuardTheSerpentUntilTheyAreGone) {
    Make(95, {{4, 50}, {0, 0}}, {Row(0, 100), Row(0, 200), Row(1, 300), Row(0, 400)});
    boss->OnAppear();
    EXPECT_TRUE(boss->IsMinionGuard());
    // OnAppear raises the guard and counts the rows of phase 0, three of the four. The service is
    // first asked in Sync, so the guard already stands while the tentacles are still pending.
    EXPECT_EQ(boss->GetPendingSpawns(), 3);
    boss->Sync();
    ASSERT_EQ(minions.records.size(), 3u);
    EXPECT_EQ(minions.records[1].CharaId, 94);
    EXPECT_FLOAT_EQ(minions.records[1].Pos.x, 2.0f);
    EXPECT_FLOAT_EQ(minions.records[1].Pos.z, 2.5f);
    EXPECT_NEAR(minions.records[1].Dir.y, 1.5707963f, 1e-5f);
    EXPECT_EQ(boss->CountMinions(), 3);
    EXPECT_EQ(minions.links.size(), 3u);
    EXPECT_TRUE(boss->IsHitImmune(nullptr));
    EXPECT_FALSE(boss->IsTargetable());
    boss->UpdatePhase();
    EXPECT_EQ(boss->GetBossMode(), 0);
    // Phase kind 4 ends by the tentacles and not by damage. When they are gone, the next
    // UpdatePhase changes the phase and sets the vitality to its end value, 50 percent of 1000,
    // although no hit has landed.
    minions.KillAll();
    boss->UpdatePhase();
    EXPECT_EQ(boss->GetBossMode(), 1);
    EXPECT_FLOAT_EQ(boss->GetVitality(), 500.0f);
    // Phase 1's one row: the boss guarded again.
    EXPECT_EQ(boss->GetPendingSpawns(), 1);
    EXPECT_TRUE(boss->IsMinionGuard());
}

TEST_F(Boss, theTentaclesLevelFollowsTheDifficulty) {
    GetGameWork().difficulty = 2;
    Make(95, {{0, 0}}, {Row(0, 0, 1, 2, 3)});
    boss->OnAppear();
    boss->Sync();
    ASSERT_EQ(minions.records.size(), 1u);
    // Difficulty 2 picks the third level of the row, 3, and the record takes it counted from zero,
    // as 2.
    EXPECT_EQ(minions.records[0].Level, 2);
    // The fixed difficulty wins over the 2 that is still set, and the first level, 1, becomes 0.
    // It stays on for the last boss below, which is why the extreme value given as the first level
    // is the one that gets read.
    GetPlayWork().difficultyFixed = 1;
    Make(95, {{0, 0}}, {Row(0, 0, 1, 2, 3)});
    boss->OnAppear();
    boss->Sync();
    EXPECT_EQ(minions.records[1].Level, 0);
    // A level below 1 in the data (the fuzzer's INT32_MIN) is the first, without overflowing.
    Make(95, {{0, 0}}, {Row(0, 0, std::numeric_limits<std::int32_t>::min())});
    boss->OnAppear();
    boss->Sync();
    EXPECT_EQ(minions.records[2].Level, 0);
}

TEST_F(Boss, theGuardDropsOnceTheTentaclesOfAVitalityPhaseAreGone) {
    // Phase kind 1 ends by vitality, so losing the tentacles takes away the guard and leaves the
    // phase running. The boss can then be aimed at and hit.
    Make(95, {{1, 50}}, {Row(0, 0), Row(0, 1)});
    boss->OnAppear();
    boss->Sync();
    boss->UpdatePhase();
    EXPECT_TRUE(boss->IsMinionGuard());
    minions.KillAll();
    boss->UpdatePhase();
    EXPECT_FALSE(boss->IsMinionGuard());
    EXPECT_TRUE(boss->IsTargetable());
}

TEST_F(Boss, aTentaclePhaseWhoseTentaclesAllFailedToAppearEnds) {
    // A refused appearance gives no tentacle to watch. The phase must take that as gone, or it
    // would wait for a loss that cannot come. Kind 3 gives its end as an absolute value, hence 700
    // and not a percentage.
    minions.failing = true;
    Make(95, {{3, 700}, {0, 0}}, {Row(0, 0), Row(0, 1)});
    boss->OnAppear();
    boss->Sync();
    boss->UpdatePhase();
    EXPECT_EQ(boss->GetBossMode(), 1);
    EXPECT_FLOAT_EQ(boss->GetVitality(), 700.0f);
}

TEST_F(Boss, aPhaseChangeReleasesTheTentaclesLeft) {
    Make(95, {{1, 50}, {0, 0}}, {Row(0, 0), Row(1, 1)});
    boss->OnAppear();
    boss->Sync();
    // Guarded: the boss takes no hit, but a tentacle's loss reaches it.
    boss->PostTentacleLoss(600.0f);
    // The posted loss is applied inside Update. 1000 less 600 falls below the end at 500, and the
    // same Update also applies the change, so the previous phase already reads 1.
    boss->Update(0, 1.0f, nullptr);
    EXPECT_EQ(boss->GetBossMode(), 1);
    EXPECT_EQ(boss->GetPrevPhase(), 1);
    // Sync lets go of the tentacle left from phase 0 and asks for the one of phase 1. That makes
    // two requests in all, one release and one tentacle still counted.
    boss->Sync();
    EXPECT_EQ(minions.released.size(), 1u);
    EXPECT_EQ(minions.records.size(), 2u);
    EXPECT_EQ(boss->CountMinions(), 1);
    EXPECT_EQ(GetStageBossPhase(), 1);
}

TEST_F(Boss, aKillingHitForcesTheDefeatUnlessThePairDrivesIt) {
    std::int32_t paired = -1, unpaired = -1;
    for (std::int32_t id = 0; id < 70; ++id) {
        // The reference picks the slot to fill, and the next line writes it just when it is still
        // -1, so the scan ends with the lowest id that has a pair entry with character 95 and the
        // lowest that has none.
        std::int32_t& pick = CGameCom::GetCharaPairInfo(id, 95) != nullptr ? paired : unpaired;
        pick = pick < 0 ? id : pick;
    }
    ASSERT_GE(paired, 0);
    ASSERT_GE(unpaired, 0);
    for (const std::int32_t id : {paired, unpaired}) {
        attacker.SetCharaId(id);
        Make(95, {{0, 0}}, {}, 5.0f);
        Hit(50.0f);
        // An attacker with a pair entry leaves the death to the paired performance. For the other,
        // the hit itself must put the boss into its death action, or nothing would.
        EXPECT_EQ(boss->IsAction(kActDead, 1), id == unpaired) << id;
        EXPECT_FLOAT_EQ(boss->m_lifeRegenMax, boss->GetVitality());
    }
}

// Boss 96 sets the side-view camera from its phase's last serpent row, through its outbox.
TEST_F(Boss, theSideViewBossSetsTheSideCameraOfItsPhase) {
    CCameraCtrl cameras;
    cameras.Init();
    Make(96, {{1, 60}, {2, 30}},
         {SerpentRow{{0, 100, 200, 300, 150, 50, 250}}, SerpentRow{{0, 400, 500, 600, 175, 60, 260}},
          SerpentRow{{1, 700, 800, 900, 1, 2, 3}}});
    boss->Update(0, 1.0f, nullptr);
    EXPECT_EQ(cameras.m_HorizontalCamera.GetPartner(), nullptr) << "not from the boss's job";
    // Update only queued the camera values. The flush writes them from the second row, the last
    // one of phase 0, in hundredths: 400, 500, 600 become the offset, 175 the width of 1.75, and
    // 60 and 260 the scales 0.6 and 2.6.
    boss->FlushOutbox();
    const CHorizontalCamera& side = cameras.m_HorizontalCamera;
    EXPECT_EQ(side.GetPartner(), boss.get());
    EXPECT_FLOAT_EQ(side.GetSideOffset().x, 4.0f) << "the last row of the phase wins";
    EXPECT_FLOAT_EQ(side.GetSideOffset().z, 6.0f);
    EXPECT_FLOAT_EQ(side.GetSideOffset().w, 1.0f);
    EXPECT_FLOAT_EQ(side.GetWidth(), 1.75f);
    EXPECT_FLOAT_EQ(side.GetMinScale(), 0.6f);
    EXPECT_FLOAT_EQ(side.GetMaxScale(), 2.6f);

    // Boss 95 and a phase without a row leave the camera as it was.
    cameras.m_HorizontalCamera.SetPartner(nullptr);
    // Make destroys the boss the side camera had as its partner, so the partner was cleared before
    // this call. The null checked below then also shows that neither of the next two bosses set
    // the camera.
    Make(95, {{1, 60}}, {SerpentRow{{3, 1, 1, 1, 0, 0, 250, 90}}});
    boss->Update(0, 1.0f, nullptr);
    boss->FlushOutbox();
    EXPECT_EQ(cameras.m_HorizontalCamera.GetPartner(), nullptr);
    Make(96, {{1, 60}}, {SerpentRow{{3, 1, 1, 1, 1, 1, 1}}});
    boss->Update(0, 1.0f, nullptr);
    boss->FlushOutbox();
    EXPECT_EQ(cameras.m_HorizontalCamera.GetPartner(), nullptr);
    EXPECT_TRUE(boss->IsInCameraFront(nullptr)) << "every volume touches the serpent bosses";
    cameras.Exit();
}

} // namespace
