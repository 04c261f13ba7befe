// The story characters and their set over a script, stage points and a face lookup built in code (no
// model files: the characters are casts without parts): the set builds the appearing characters hidden,
// the appear command shows and places them; walks, moves and turns ease and land; timed faces queue;
// blinks, talk and the costume-break levels follow their rules.
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Script/AdvOpcodeTable.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Game/Obj/Role/RoleAdvChara.h"
#include "tools/datakit/AdvScriptWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using datakit::AdvCommandSpec;

// Copies the value in the machine's own byte order to byte offset at; nothing checks the range, so
// the buffer must already reach at + 2 bytes. Going through memcpy also keeps offsets that are not
// aligned legal.
void Put16(datakit::Bytes& b, std::size_t at, std::int16_t v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}
void Put32(datakit::Bytes& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

// One expression for characters 0 to 2: first table entry 0 (no blink), second entry 0 (open 0-0, blink
// 10-20), mouth entry 0 (silent 0, talking 5).
datakit::Bytes Lookup() {
    datakit::Bytes x(32, 0);
    // Three offsets name where the tables start: 12 is right behind the offsets themselves, 20 is
    // 12 plus one entry of four 16-bit values, 28 is 20 plus another. The mouth entry takes two
    // values, so the data ends at 32, the buffer's size.
    Put32(x, 0, 12);
    Put32(x, 4, 20);
    Put32(x, 8, 28);
    Put16(x, 12, 0);
    Put16(x, 14, 0);
    // The -1 pair stands where the second table's entry holds its blink range 10-20, and so marks
    // an expression that does not blink.
    Put16(x, 16, -1);
    Put16(x, 18, -1);
    Put16(x, 20, 0);
    Put16(x, 22, 0);
    Put16(x, 24, 10);
    Put16(x, 26, 20);
    Put16(x, 28, 0);
    Put16(x, 30, 5);
    // 44 bytes are 8 for the head, three rows of 8 and 12 for one expression. The expression's
    // bytes stay zero, which picks entry 0 of each of the three tables.
    datakit::Bytes y(44, 0);
    Put32(y, 0, 3);
    Put32(y, 4, 0);
    for (std::size_t row = 0; row < 3; ++row) {
        Put32(y, 8 + 8 * row, 1);
        // Each row gives one expression at byte 32, just behind the last row (8 + 3 * 8), so the
        // three characters share the same one. A further row would move that offset and the
        // buffer's size with it.
        Put32(y, 12 + 8 * row, 32);
    }
    return datakit::AdvDirectoryBytes({x, y});
}

// Owns everything a story part needs and leaves the characters built and hidden. The setup is
// given the address of the player member and pointers into the byte members, so a scene must stay
// where it was constructed; code that needs a list of scenes holds them by pointer.
struct Scene {
    CAdvPlayer player;
    CAdvScriptCtrl script;
    // Members and not locals of the constructor, because the setup takes bare pointers and sizes:
    // the bytes stay alive as long as the script and the player do.
    datakit::Bytes scriptBytes, stage, lookup;

    explicit Scene(std::vector<AdvCommandSpec> commands) {
        datakit::AdvPartSpec part;
        part.key = {0, 0, 0, 0, 0};
        part.commands = std::move(commands);
        scriptBytes = datakit::AdvScriptBytes({part});
        datakit::AdvStageSpec s;
        // Each point is x, y, z and an id. Commands and MoveToPoint name a point by its place in
        // this list, while the depth bias goes by the id: point 1 stands at x = 1 and has id 3.
        s.points = {{-1.0f, 0.0f, 0.0f, 0}, {1.0f, 0.0f, 0.0f, 3}, {0.0f, 0.0f, 8.0f, 9}};
        stage = datakit::AdvStageDataBytes(s);
        lookup = Lookup();
        AdvScriptSetup setup;
        setup.script = scriptBytes.data();
        setup.scriptSize = scriptBytes.size();
        setup.stageData = stage.data();
        setup.stageSize = stage.size();
        setup.lookupData = lookup.data();
        setup.lookupSize = lookup.size();
        setup.player = &player;
        setup.bank = 2;
        script.Setup(setup);
        // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used
        // in a constructor. The part has to be selected before the player's Setup, which builds
        // the characters from its appear commands.
        EXPECT_TRUE(script.SelectPartBy(0, 0, 0));
        player.Init();
        player.Setup(&script, nullptr, 0);
    }
    // Runs before the members are destroyed, so the player lets go of its characters while the
    // script and its bytes still exist.
    ~Scene() { player.Exit(); }
    // Takes the place in the set, in the order of first appearance, not the character's id: with
    // appears for 0, 5 and 7, Chara(1) is character 5. The index must be below GetCount(), as the
    // pointer is not checked.
    CAdvChara& Chara(std::int32_t i) { return *player.GetChara(i); }
};

float X(const CAdvChara& c) {
    Vector4 p{};
    c.GetPos(&p);
    return p.x;
}

void Frames(CAdvChara& c, int n) {
    for (int i = 0; i < n; ++i) {
        // Every update passes a time step of 1.0, so n calls use up n frames of a timer or delay.
        // No camera is given.
        c.Update(0, 1.0f, nullptr);
    }
}

TEST(AdvCharaSet, buildsTheAppearingCharactersHiddenAndSetsUpOnePhysicsACall) {
    Scene scene({{kAdvAppear, {0, 0}}, {kAdvAppear, {5, 1}}, {kAdvAppear, {5, 1}}, {kAdvAppear, {7, 1}}});
    ASSERT_EQ(scene.player.GetCount(), 3) << "character 5 once";
    EXPECT_EQ(scene.Chara(1).GetCharaId(), 5);
    for (std::int32_t cast : {0, 5, 7}) {
        EXPECT_FALSE(scene.player.IsShown(cast)) << "created hidden";
    }
    EXPECT_FALSE(scene.Chara(0).IsDrawable()) << "the cast follows at the first sync";
    EXPECT_EQ(scene.player.FindChara(9), nullptr);
    // One character is set up per call, and true comes only from a call that finds none left:
    // three characters give three times false, then true.
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(scene.player.SetupPhysics()) << "call " << call;
    }
    EXPECT_TRUE(scene.player.SetupPhysics());

    // The appear command shows the character on its point with that point's depth bias.
    scene.script.Start();
    for (int f = 0; f < 3; ++f) {
        scene.script.Update();
    }
    EXPECT_TRUE(scene.player.IsShown(5));
    // Script commands address characters by id and points by place: {5, 1} puts character 5 on the
    // second point, x = 1.
    EXPECT_FLOAT_EQ(X(scene.Chara(1)), 1.0f);
    // Id 3 gives -0.025; looking up the point's place, 1, would give -0.035, so the value tells
    // the two apart.
    EXPECT_FLOAT_EQ(scene.Chara(1).GetDepthBias(), -0.025f) << "point id 3";
    // IsShown changes with the command, but the drawable state follows only in Sync, so a
    // character shown in an update is not drawn before the next sync.
    scene.Chara(1).Sync();
    EXPECT_TRUE(scene.Chara(1).IsDrawable());

    // The speaker flaps its mouth, every other character stops.
    scene.player.SetSpeaker(5, -1);
    EXPECT_NE(scene.Chara(1).GetFlags() & CAdvChara::kTalking, 0u);
    EXPECT_EQ(scene.Chara(0).GetFlags() & CAdvChara::kTalking, 0u);

    scene.player.Reset();
    EXPECT_EQ(scene.player.GetCount(), 0);
    EXPECT_EQ(scene.player.FindChara(5), nullptr);
}

TEST(AdvCharaSet, aPartWithoutAppearsBuildsNoCharacter) {
    Scene scene(std::vector<AdvCommandSpec>{{kAdvWait, {1}}});
    EXPECT_EQ(scene.player.GetCount(), 0);
    // With no character to set up, the very first call already reports that the work is done.
    EXPECT_TRUE(scene.player.SetupPhysics());
}

TEST(AdvChara, walksEaseAndLandWithoutPassingTheirPoint) {
    struct Case {
        float frames;
        // An upper bound, not the exact length. The frames of a walk set how it eases, not how
        // long it lasts: the 400 frame walk must land within 200 updates, while the 10 frame one
        // may take up to 40.
        int maxUpdates;
    };
    // Below 1 it stands there at once; 1.2 would swing past on its third step without the landing rule.
    for (const Case& c : {Case{0.5f, 0}, Case{1.2f, 3}, Case{10.0f, 40}, Case{400.0f, 200}}) {
        SCOPED_TRACE(c.frames);
        Scene scene(std::vector<AdvCommandSpec>{{kAdvAppear, {0, 0}}});
        CAdvChara& chara = scene.Chara(0);
        chara.SetShow(true);
        // Zero frames place the character at once, so each walk starts from x = -1 and has 2 units
        // to go.
        chara.MoveToPoint(0, 0, 0.0f);
        chara.MoveToPoint(0, 1, c.frames);
        int updates = 0;
        float last = X(chara);
        // The flag drops when the walk lands. The limit of 1000 turns a walk that never lands into
        // a failed check instead of an endless loop. For 0.5 frames the flag is never set and the
        // body does not run.
        while ((chara.GetFlags() & CAdvChara::kWalking) != 0 && updates < 1000) {
            chara.Update(0, 1.0f, nullptr);
            ++updates;
            EXPECT_LE(X(chara), 1.0f + 1e-5f);
            // Checked on each step together with the upper limit: x may only grow and may not pass
            // 1, which rules out a swing past the point and back that the final position alone
            // would hide.
            EXPECT_GE(X(chara), last);
            last = X(chara);
        }
        EXPECT_LE(updates, c.maxUpdates);
        EXPECT_FLOAT_EQ(X(chara), 1.0f);
        EXPECT_EQ(chara.GetCurrentPoint(), 1);
    }
}

TEST(AdvChara, aWalkToAPointTheStageLacksStaysAndACoordinateMoveLands) {
    Scene scene(std::vector<AdvCommandSpec>{{kAdvAppear, {0, 0}}});
    CAdvChara& chara = scene.Chara(0);
    chara.SetShow(true);
    chara.MoveToPoint(0, 0, 0.0f);
    // The stage has points 0 to 2 only. Asking for 17 starts no walk and leaves the character at
    // -1, the point it was placed on.
    chara.MoveToPoint(0, 17, 10.0f);
    EXPECT_EQ(chara.GetFlags() & CAdvChara::kWalking, 0u);
    EXPECT_FLOAT_EQ(X(chara), -1.0f);

    chara.MoveToPos(4.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(X(chara), 4.0f) << "frames below 1 place at once";
    chara.MoveToPos(-4.0f, 0.0f, 0.0f, 30.0f);
    // Twice the 30 frames asked for, because the test pins where the move ends and not the frame
    // it ends on. Coordinate moves have their own flag, kMoving, apart from the walk's kWalking.
    Frames(chara, 60);
    EXPECT_EQ(chara.GetFlags() & CAdvChara::kMoving, 0u);
    EXPECT_FLOAT_EQ(X(chara), -4.0f);
}

TEST(AdvChara, turnsWaitTheirDelayThenEaseOntoTheYaw) {
    Scene scene(std::vector<AdvCommandSpec>{{kAdvAppear, {0, 0}}});
    CAdvChara& chara = scene.Chara(0);
    chara.SetShow(true);
    Vector4 rot{};
    chara.Turn(-1.5707964f, 0.0f, 0.0f);
    chara.GetRot(&rot);
    EXPECT_FLOAT_EQ(rot.y, -1.5707964f) << "no frames, no delay: at once";

    // The arguments are yaw, frames and delay. The first three updates only use up the delay, so
    // the yaw is still the old one after them; the easing starts after that.
    chara.Turn(1.0f, 10.0f, 3.0f);
    Frames(chara, 3);
    chara.GetRot(&rot);
    EXPECT_FLOAT_EQ(rot.y, -1.5707964f) << "still waiting";
    Frames(chara, 40);
    chara.GetRot(&rot);
    EXPECT_FLOAT_EQ(rot.y, 1.0f);
    EXPECT_EQ(chara.GetFlags() & CAdvChara::kTurning, 0u);
}

TEST(AdvChara, timedFacesQueueFiveAndAClearDropsThem) {
    Scene scene(std::vector<AdvCommandSpec>{{kAdvAppear, {0, 0}}});
    CAdvChara& chara = scene.Chara(0);
    chara.SetShow(true);
    for (std::int32_t i = 0; i < CAdvChara::kQueueSize; ++i) {
        // The result is the slot taken. The times run from 10 to 14, so that after ten frames one
        // face is due and four still wait.
        EXPECT_EQ(chara.SetFace(0, 10.0f + static_cast<float>(i)), i);
    }
    // A full queue refuses the new face even though it would be due before the others; nothing
    // already waiting is pushed out.
    EXPECT_EQ(chara.SetFace(0, 4.0f), -1) << "a sixth";
    EXPECT_EQ(chara.SetMotion(1, 5.0f, 0), 0) << "the motion list is its own";
    EXPECT_EQ(chara.GetExpression(), -1);
    Frames(chara, 10);
    EXPECT_EQ(chara.GetExpression(), 0) << "the first came due";
    chara.ClearPending();
    // Slot 0 again shows an empty queue: had the faces for frames 11 to 14 stayed, this one would
    // have gone behind them.
    EXPECT_EQ(chara.SetFace(0, 20.0f), 0) << "the waiting ones were dropped";
    // 19 of the 20 frames leave the face pending and the next update applies it, so a face comes
    // due on exactly the frame asked for.
    Frames(chara, 19);
    EXPECT_NE(chara.GetFlags() & CAdvChara::kFacePending, 0u);
    Frames(chara, 1);
    EXPECT_EQ(chara.GetFlags() & CAdvChara::kFacePending, 0u);
}

TEST(AdvChara, blinksAfterItsDrawnTimeAndTalksForThirtyOrOneHundredFiftyFrames) {
    Scene scene({{kAdvAppear, {0, 0}}, {kAdvAppear, {70, 1}}});
    CAdvChara& chara = scene.Chara(0);
    CAdvChara& enemy = scene.Chara(1);
    ASSERT_TRUE(enemy.IsEnemy());
    chara.SetShow(true);
    enemy.SetShow(true);
    chara.SetFace(0, 0.0f);
    enemy.SetFace(0, 0.0f);
    const float timer = chara.GetBlinkTimer();
    EXPECT_GE(timer, 300.0f);
    EXPECT_LT(timer, 600.0f);
    bool enemyBlinked = false;
    int closedAt = -1;
    // The drawn time is below 600, so 600 updates are enough to see the first blink. If none
    // comes, closedAt stays -1 and the comparison with the timer fails.
    for (int f = 0; f < 600 && closedAt < 0; ++f) {
        chara.Update(0, 1.0f, nullptr);
        enemy.Update(0, 1.0f, nullptr);
        // Gathered over all frames, since a look at the end of the loop would miss a blink that
        // had already passed.
        enemyBlinked |= (enemy.GetFlags() & CAdvChara::kEyesClosed) != 0;
        if ((chara.GetFlags() & CAdvChara::kEyesClosed) != 0) {
            closedAt = f;
        }
    }
    // f counts from 0: a timer of 450.5 runs out on the 451st update, where f is 450. The
    // tolerance of 1 takes up that rounding.
    EXPECT_NEAR(static_cast<float>(closedAt), timer, 1.0f);
    EXPECT_FALSE(enemyBlinked) << "enemies never blink";
    chara.Update(0, 1.0f, nullptr);
    EXPECT_GE(chara.GetBlinkTimer(), 300.0f) << "drawn again after the blink";

    chara.SetTalk(false, 7);
    EXPECT_FLOAT_EQ(chara.GetTalkTimer(), 30.0f);
    // A new talk replaces the time left and does not add to it: 150, not 180.
    chara.SetTalk(false, -1);
    EXPECT_FLOAT_EQ(chara.GetTalkTimer(), 150.0f);
    Frames(chara, 149);
    EXPECT_NE(chara.GetFlags() & CAdvChara::kTalking, 0u);
    Frames(chara, 1);
    EXPECT_EQ(chara.GetFlags() & CAdvChara::kTalking, 0u) << "no voice: the flap ends with its time";
}

TEST(AdvChara, eachCharacterBlinksOnItsOwnStreamWhateverThreadOrOrderUpdatesIt) {
    const std::vector<AdvCommandSpec> appears = {{kAdvAppear, {0, 0}}, {kAdvAppear, {1, 1}}, {kAdvAppear, {2, 0}}};
    Scene onWorkers(appears);
    // Both scenes hold the same three characters. One is updated on the controller's workers in
    // whatever order they take them, the other from last to first on this thread; a random stream
    // shared between characters would make the two differ.
    Scene inReverse(appears);
    CAdvShadowCtrl ctrl;
    ctrl.Init();
    for (Scene* scene : {&onWorkers, &inReverse}) {
        for (std::int32_t i = 0; i < 3; ++i) {
            scene->Chara(i).SetShow(true);
            scene->Chara(i).SetFace(0, 0.0f);
        }
    }
    std::vector<int> blinks[2][3];
    // 2000 frames leave room for three draws of the longest time, 3 * 600 = 1800, plus the blinks
    // themselves.
    for (int f = 0; f < 2000; ++f) {
        onWorkers.player.RegistCasters();
        ctrl.UpdateCasts(1.0f);
        // The list is emptied each frame, so the characters have to be registered again before the
        // next round.
        ctrl.ClearList();
        for (std::int32_t i = 2; i >= 0; --i) {
            inReverse.Chara(i).Update(0, 1.0f, nullptr);
        }
        for (std::int32_t i = 0; i < 3; ++i) {
            for (int s = 0; s < 2; ++s) {
                const CAdvChara& c = (s == 0 ? onWorkers : inReverse).Chara(i);
                if ((c.GetFlags() & CAdvChara::kEyesClosed) != 0) {
                    // Notes every frame with closed eyes, so equal lists mean blinks at the same
                    // frames and of the same length.
                    blinks[s][i].push_back(f);
                }
            }
        }
    }
    ctrl.Exit();
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_GE(blinks[0][i].size(), 3u) << "character " << i << " blinks every 300 to 600 frames";
        EXPECT_EQ(blinks[0][i], blinks[1][i]) << "character " << i;
    }
    EXPECT_NE(blinks[0][0], blinks[0][1]) << "each its own stream";
}

// The scene's full list: 32 characters walking, blinking and talking with a voice (the sound layer's
// playback query) in one round a frame on the controller's workers, handed over as the sync walk does,
// keep the blinks and flaps they have updated one by one on this thread.
TEST(AdvChara, thirtyTwoCharactersOnTheWorkersActAsOneByOne) {
    const std::vector<AdvCommandSpec> appears = {{kAdvAppear, {0, 0}}, {kAdvAppear, {1, 1}},
                                                 {kAdvAppear, {2, 2}}, {kAdvAppear, {3, 0}},
                                                 {kAdvAppear, {4, 1}}};
    // Each scene gives 5 characters: six would give 30, so a seventh supplies the last two. 32 is
    // as many casts as the controller takes.
    constexpr int kScenes = 7;
    constexpr int kCasts = 32;
    std::vector<std::unique_ptr<Scene>> sides[2];
    std::vector<CAdvChara*> charas[2];
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < kScenes; ++k) {
            // Held by pointer, so that a growing vector does not move a scene whose address its
            // own script was given.
            sides[s].push_back(std::make_unique<Scene>(appears));
            for (std::int32_t i = 0; i < 5 && static_cast<int>(charas[s].size()) < kCasts; ++i) {
                CAdvChara& c = sides[s].back()->Chara(i);
                c.SetShow(true);
                c.SetFace(0, 0.0f);
                charas[s].push_back(&c);
            }
        }
    }
    ASSERT_EQ(charas[0].size(), static_cast<std::size_t>(kCasts));
    CAdvShadowCtrl ctrl;
    ctrl.Init();
    int closed = 0;
    for (int f = 0; f < 900; ++f) {
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < kCasts; ++i) {
                CAdvChara& c = *charas[s][static_cast<std::size_t>(i)];
                // Starts are spread over the first seven frames of every 200. Voice 3 needs f to
                // be a multiple of 400, which only characters with i % 7 == 0 meet, at frames 0,
                // 400 and 800; the other starts pass -1.
                if (f % 200 == i % 7) {
                    c.SetTalk(false, f % 400 == 0 ? 3 : -1);
                }
                if ((c.GetFlags() & CAdvChara::kWalking) == 0) {
                    // The target switches every 100 frames and neighbours go opposite ways: at
                    // frame 0 character 0 heads for point 0 and character 1 for point 1. Both
                    // sides get the same orders before either is updated.
                    c.MoveToPoint(0, (f / 100 + i) % 2, 30.0f);
                }
            }
        }
        for (CAdvChara* c : charas[0]) {
            EXPECT_GE(ctrl.RegistCaster(c), 0);
        }
        ctrl.UpdateCasts(1.0f);
        ctrl.SwapList();
        for (CAdvChara* c : charas[1]) {
            // This side gets no Sync, so the flags compared below must come from Update alone.
            c->Update(0, 1.0f, nullptr);
        }
        for (int i = 0; i < kCasts; ++i) {
            const std::uint32_t mask = CAdvChara::kEyesClosed | CAdvChara::kTalking | CAdvChara::kWalking;
            const std::uint32_t a = charas[0][static_cast<std::size_t>(i)]->GetFlags() & mask;
            const std::uint32_t b = charas[1][static_cast<std::size_t>(i)]->GetFlags() & mask;
            // ASSERT stops at the first difference; later frames would only repeat it.
            ASSERT_EQ(a, b) << "character " << i << " at frame " << f;
            closed += (a & CAdvChara::kEyesClosed) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(ctrl.GetDrawCount(), kCasts);
    ctrl.Exit();
    EXPECT_GT(closed, kCasts) << "they blink";
}

TEST(AdvChara, costumeBreaksTakeAFifthOfTheValue) {
    Scene scene({{kAdvAppear, {0, 0}}, {kAdvAppear, {29, 1}}});
    struct Case {
        // The place in the scene, not the id: 1 is character 29.
        std::int32_t chara;
        std::int32_t value;
        std::int32_t level;
    };
    // The division drops the rest: 4 / 5 = 0, 19 / 5 = 3, 20 / 5 = 4. Character 29 has no fourth
    // level, and 20 takes it back to 0 instead of holding it at 3.
    for (const Case& c : {Case{0, 4, 0}, Case{0, 19, 3}, Case{0, 20, 4}, Case{1, 20, 0}, Case{1, 15, 3}}) {
        SCOPED_TRACE(c.value);
        scene.Chara(c.chara).SetCosBreak(c.value);
        EXPECT_EQ(scene.Chara(c.chara).GetBreakLevel(), c.level);
    }
}

TEST(AdvChara, pointBiasAndTheMosaicOffsetTable) {
    const float bias[6] = {-0.04f, -0.035f, -0.03f, -0.025f, -0.02f, 0.0f};
    for (std::int32_t id = 0; id < 6; ++id) {
        EXPECT_FLOAT_EQ(CAdvChara::PointBias(id, 0.5f), bias[id]);
    }
    // Ids outside 0 to 5, negative ones included, give back the second argument, the caller's own
    // bias.
    EXPECT_FLOAT_EQ(CAdvChara::PointBias(6, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CAdvChara::PointBias(-1, 0.5f), 0.5f);

    struct Case {
        std::int32_t chara, form;
        bool centred;
    };
    // Character 18 answers differently for form 0 and form 1, so neither the character nor the
    // form decides alone.
    for (const Case& c : {Case{0, 0, true}, Case{8, 1, false}, Case{40, 0, false}, Case{18, 0, false},
                          Case{18, 1, true}, Case{69, 1, true}, Case{70, 0, false}}) {
        EXPECT_EQ(CRoleAdvChara::HasCentredBustMosaic(c.chara, c.form), c.centred) << c.chara << " " << c.form;
    }
}

} // namespace
