// The tentacle passes its losses to its body through the body's inbox, gains nothing, and dies into
// (14, 1); tentacles losing on several threads at once lose nothing of their sum.
#include "Game/Obj/Zako/TentacleZako.h"

#include "Game/Obj/ActCast/AtkHitObj.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Posting leaves the vitality alone and just fills the inbox; TakeLosses then applies the sum. The
// two steps are apart so that a test can look at the body before and after the hand-over.
class FakeBody : public CActCast, public ITentacleBody {
public:
    void PostTentacleLoss(float loss) override { inbox.Post(loss); }
    // What the body's update does with its inbox.
    void TakeLosses() { AddVitality(-inbox.Take()); }
    CTentacleLossInbox inbox;
};

class TestTentacle : public CActTentacleZako {
public:
    TestTentacle() { SetCharaId(94); }
    ~TestTentacle() override { Exit(); }
};

TEST(Tentacle, aLossOf20TakesAsMuchFromItsBodyAtTheBodysNextUpdate) {
    FakeBody body;
    body.SetMaxVitality(500.0f);
    body.SetVitality(500.0f);
    TestTentacle tentacle;
    tentacle.SetMaxVitality(100.0f);
    tentacle.SetVitality(30.0f);
    tentacle.SetBody(&body);
    tentacle.AddVitality(-20.0f);
    EXPECT_FLOAT_EQ(tentacle.GetVitality(), 10.0f);
    EXPECT_FLOAT_EQ(body.GetVitality(), 500.0f); // not from the tentacle's job
    body.TakeLosses();
    EXPECT_FLOAT_EQ(body.GetVitality(), 480.0f);
    // A gain changes nothing, and a loss below 0 counts only down to 0.
    tentacle.AddVitality(15.0f);
    EXPECT_FLOAT_EQ(tentacle.GetVitality(), 10.0f);
    // The tentacle has 10 left, so a loss of 25 counts as 10 and the body goes from 480 to 470.
    // The 20 taken earlier is not taken again, since Take empties the inbox.
    tentacle.AddVitality(-25.0f);
    body.TakeLosses();
    EXPECT_FLOAT_EQ(body.GetVitality(), 470.0f);
    EXPECT_EQ(tentacle.GetCostumeState(), -1); // kind 94 keeps its costume
}

TEST(Tentacle, aTentacleWithoutABodyWithAnInboxPassesNothingOn) {
    CActCast plain;
    plain.SetVitality(50.0f);
    TestTentacle tentacle;
    tentacle.SetVitality(30.0f);
    tentacle.SetBody(&plain);
    tentacle.AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(plain.GetVitality(), 50.0f);
    tentacle.SetBody(nullptr);
    tentacle.AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(tentacle.GetVitality(), 10.0f);
}

TEST(Tentacle, aStrikeToZeroEndsInItsDefeatAndLaterStrikesDoNothing) {
    CActCast attacker;
    attacker.SetTeam(0);
    TestTentacle tentacle;
    tentacle.SetTeam(1);
    tentacle.SetVitality(5.0f);
    CAtkHitObj hits[2];
    for (CAtkHitObj& hit : hits) {
        zakotest::StartStrike(hit, &attacker, 50.0f);
    }
    tentacle.Damage(&hits[0]);
    EXPECT_LE(tentacle.GetVitality(), 0.0f);
    EXPECT_TRUE(tentacle.IsAction(kActDead, 1));
    // Leaving the dead action by hand makes a second defeat visible: if the next strike were still
    // handled, the tentacle would go back to kActDead and the last check would fail.
    tentacle.SetAction(kActStand, 0);
    tentacle.Damage(&hits[1]);
    EXPECT_TRUE(tentacle.IsAction(kActStand, 0));
}

TEST(Tentacle, eightTentaclesLosingAtOnceLoseTheirWholeSumFromTheBody) {
    FakeBody body;
    body.SetMaxVitality(100000.0f);
    body.SetVitality(100000.0f);
    std::vector<TestTentacle> tentacles(8);
    for (TestTentacle& t : tentacles) {
        t.SetMaxVitality(1000.0f);
        // 500 losses of 1 stay well inside 1000, so no loss is cut off at 0 and each tentacle owes
        // the body exactly 500.
        t.SetVitality(1000.0f);
        t.SetBody(&body);
    }
    std::vector<std::thread> jobs;
    for (TestTentacle& t : tentacles) {
        // Capturing t by reference binds to the vector's element, not to the loop variable, so it
        // stays valid after the iteration ends. The vector must not grow while the threads run.
        jobs.emplace_back([&t] {
            for (int n = 0; n < 500; ++n) {
                t.AddVitality(-1.0f);
            }
        });
    }
    for (std::thread& job : jobs) {
        job.join();
    }
    // The joins come first so that each post is in the inbox before this one Take. The expected
    // rest is 100000 - 4000 = 96000, and whole numbers of this size add up exactly in a float,
    // whatever the order.
    body.TakeLosses();
    EXPECT_FLOAT_EQ(body.GetVitality(), 100000.0f - 8 * 500.0f);
}

} // namespace
