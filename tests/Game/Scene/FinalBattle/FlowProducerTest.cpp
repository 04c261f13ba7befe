// The boss's scripted attack over a stage the test keeps: the cut-in watch, the countdown and its
// lines, the sun's rain of blows and the chain from the art to the boss's return.
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Scene/FinalBattle/FlowProducer.h"
#include "tests/Game/Scene/FinalBattle/FighterBodies.h"

#include <string>
#include <vector>

namespace {

using namespace final_battle;
using finalbattletest::Fighter;

// Runs the flow producer frame by frame against a stage that records what it is told and answers
// from plain public fields. A test sets those fields, calls Update, then reads the step name and
// the recorded voices, texts, effects and hits. The expiry tests enter the chain through Expire,
// which leaves the producer at ninpo_wait. The finish test lowers the first form's vitality
// instead and follows wait_production, wait_ui and change_chara. The factor field is the length of
// a frame, so one update can pass a single frame or thousands.
class KeptStage : public IFlowStage {
public:
    struct Effect {
        std::string name;
        Vector4 pos;
        bool live = true;
    };

    float FrameFactor() const override { return factor; }
    // The result is true at every call, so the absence of a cut-in is told by the id -1. The tests
    // change the id alone and leave cutinRunning false.
    bool GetCutin(bool* running, std::int32_t* id) const override {
        *running = cutinRunning;
        *id = cutinId;
        return true;
    }
    std::int32_t ListFighters(CActPlayable* out[kFighterMax]) override {
        std::int32_t n = 0;
        for (Fighter* f : fighters) {
            out[n++] = f;
        }
        return n;
    }
    bool IsVoicePlaying() const override { return voicePlaying; }
    void PlayVoice(const char* cue) override { voices.emplace_back(cue); }
    BalloonState GetBalloon() const override { return balloon; }
    // Stops at Closing, not Closed, so a test can tell a balloon the producer closed from one that
    // was never open.
    void CloseBalloon() override { balloon = BalloonState::Closing; }
    // Shares its list with ShowInfoText: a test sees the ids in the order they came, but not which
    // of the two calls brought them.
    void ReplaceBalloonText(std::int32_t id) override { texts.push_back(id); }
    void ShowInfoText(std::int32_t id) override { texts.push_back(id); }
    // The handle is the index in the effects list. Entries are never erased, so a handle keeps
    // pointing at its effect after the effect has stopped, and tests can still read its last
    // position and live flag.
    EffectHandle CreateEffect(const char* name, const Vector4& pos, const Vector4&, const Vector4&) override {
        effects.push_back({name, pos, true});
        return static_cast<EffectHandle>(effects.size() - 1);
    }
    bool IsEffectLive(EffectHandle h) override { return Valid(h) && effects[h].live; }
    bool GetEffectPos(EffectHandle h, Vector4* pos) override {
        if (!Valid(h)) {
            return false;
        }
        *pos = effects[h].pos;
        return true;
    }
    void SetEffectPos(EffectHandle h, const Vector4& pos) override { effects[h].pos = pos; }
    // The name is noted here and nowhere else, so an effect whose live flag a test clears by hand
    // does not appear among the stopped ones.
    void StopEffect(EffectHandle h) override {
        if (Valid(h)) {
            stopped.push_back(effects[h].name);
            effects[h].live = false;
        }
    }
    void CreateHit(const AtkHitParam& p) override { hits.push_back(p); }
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void SetPlayerControl(bool on) override { control = on; }
    bool IsInFoughtParty(std::int32_t id) const override { return id == 0; }
    void SwitchPlayer(std::int32_t id) override { switchedTo = id; }

    // Gives the first effect created under the name, live or not, and -1 when none was ever
    // created. A test can therefore use -1 as proof that a step made no such effect.
    EffectHandle Find(const std::string& name) const {
        for (std::size_t i = 0; i < effects.size(); ++i) {
            if (effects[i].name == name) {
                return static_cast<EffectHandle>(i);
            }
        }
        return -1;
    }

    float factor = 1.0f;
    bool cutinRunning = false;
    std::int32_t cutinId = -1;
    bool voicePlaying = false;
    BalloonState balloon = BalloonState::Closed;
    // Starts away from 1 so that the normal speed the finish test expects can come only from a
    // SetGameSpeed call.
    float gameSpeed = 0.5f;
    bool control = true;
    std::int32_t switchedTo = -1;
    std::vector<Fighter*> fighters;
    std::vector<Effect> effects;
    std::vector<std::string> stopped;
    std::vector<std::string> voices;
    std::vector<std::int32_t> texts;
    std::vector<AtkHitParam> hits;

private:
    // Turns away -1, which Find gives for an unknown name, as well as indices past the list.
    bool Valid(EffectHandle h) const { return h >= 0 && static_cast<std::size_t>(h) < effects.size(); }
};

class Producer : public finalbattletest::FighterBodies {
protected:
    void SetUp() override {
        FighterBodies::SetUp();
        // The order matters: Boss() and Second() pick their bodies by index, 1 for the first form
        // and 2 for the second, with character 0 at index 0.
        for (const int id : {0, CFlowProducer::kFirstForm, CFlowProducer::kSecondForm}) {
            stage.fighters.push_back(&AddFighter(id));
        }
        // The first form fights and the second waits inactive, the state that the finish later
        // turns round.
        Boss().SetActive(1);
        Second().SetActive(0);
        producer.SetStage(&stage);
        producer.Bind(&Boss(), &Second(), nullptr);
    }
    Fighter& Boss() { return *bodies[1]; }
    Fighter& Second() { return *bodies[2]; }
    // Frames until the step changes from `name` (at most `cap`).
    int RunWhile(const char* name, int cap = 2000) {
        int frames = 0;
        // The null check comes first, since a std::string must not be built from a null name, and
        // a chain that has ended has none. The names are compared as text, not as pointers. The
        // cap ends the loop when a step never changes, and the caller's next check on the step
        // name then fails instead of the test hanging.
        while (producer.GetStepName() != nullptr && std::string(producer.GetStepName()) == name && frames < cap) {
            producer.Update();
            ++frames;
        }
        return frames;
    }
    // The countdown run out in one frame: the chain starts.
    void Expire() {
        producer.SetEnabled(true);
        producer.SetCounting(true);
        // The factor is what one update takes off the countdown, and 4000 is more than kLimit
        // holds. It goes back to 1 afterwards so that the steps of the chain run at one frame per
        // update.
        stage.factor = 4000.0f;
        producer.Update();
        stage.factor = 1.0f;
    }

    KeptStage stage;
    CFlowProducer producer;
};

TEST_F(Producer, disabledItOnlyWatchesTheCutinsAndFreesTheFightersAfterOne) {
    // Counting is switched on but SetEnabled is not called, so an unchanged time shows that
    // counting alone does not run the clock.
    producer.SetCounting(true);
    stage.cutinId = 46;
    producer.Update();
    EXPECT_TRUE(producer.IsCutinSeen());
    EXPECT_FLOAT_EQ(producer.GetTime(), CFlowProducer::kLimit) << "no countdown while disabled";
    // A second accepted id follows the first without a gap, and the watch has to stay on across
    // the change.
    stage.cutinId = 17;
    producer.Update();
    EXPECT_TRUE(producer.IsCutinSeen());

    // Both bodies are left in a damage action, and the special flag is the difference between
    // them: character 0 is put back to standing, while the boss keeps its action.
    bodies[0]->Enter(kActDamage, 8);
    Boss().Enter(kActDamage, 9);
    Boss().special = true;
    // The release happens on the update that finds the cut-in gone, not while it is still shown.
    stage.cutinId = -1;
    producer.Update();
    EXPECT_FALSE(producer.IsCutinSeen());
    EXPECT_TRUE(bodies[0]->IsAction(kActStand, 0)) << "back to standing after the cut-in";
    EXPECT_TRUE(Boss().IsAction(kActDamage, 9)) << "a production of its own goes on";
    EXPECT_EQ(producer.GetStepName(), nullptr);

    stage.cutinId = 16;
    producer.Update();
    EXPECT_FALSE(producer.IsCutinSeen()) << "cut-in 16 is not the boss's";
}

TEST_F(Producer, theCountdownPausesWhileTheFirstFormIsDownOrDead) {
    producer.SetEnabled(true);
    producer.SetCounting(true);
    producer.Update();
    EXPECT_FLOAT_EQ(producer.GetTime(), CFlowProducer::kLimit - 1.0f);
    // Zero vitality and the dead action are tried one at a time, the second with vitality back at
    // 100, so each is shown to stop the clock by itself.
    Boss().SetVitality(0.0f);
    producer.Update();
    EXPECT_FLOAT_EQ(producer.GetTime(), CFlowProducer::kLimit - 1.0f);
    Boss().SetVitality(100.0f);
    Boss().Enter(kActDead, 0);
    producer.Update();
    EXPECT_FLOAT_EQ(producer.GetTime(), CFlowProducer::kLimit - 1.0f);
    Boss().Enter(kActStand, 0);
    producer.Update();
    // The clock was held and not reset: it goes on from kLimit - 1 to kLimit - 2.
    EXPECT_FLOAT_EQ(producer.GetTime(), CFlowProducer::kLimit - 2.0f);
}

TEST_F(Producer, theHalfTimeLineComesOnItsCrossingFrameOnlyAndNeverOverAVoice) {
    producer.SetEnabled(true);
    producer.SetCounting(true);
    // One long update brings the clock to a single frame before the half, so the next update at
    // factor 1 is the crossing frame.
    stage.factor = 1799.0f;
    producer.Update();
    EXPECT_EQ(producer.GetLastLine(), -1);
    stage.factor = 1.0f;
    stage.voicePlaying = true;
    producer.Update(); // crosses 1800 under a voice
    EXPECT_EQ(producer.GetLastLine(), -1);
    stage.voicePlaying = false;
    // The voice is over now, but a line missed on its crossing frame is dropped and not made up
    // later.
    producer.Update();
    EXPECT_EQ(producer.GetLastLine(), -1) << "the crossing frame has passed";

    // Puts the full time back but leaves the producer enabled and counting: neither is set again
    // here, and the same 1799 + 1 frames reach the crossing a second time.
    producer.Reset();
    stage.factor = 1799.0f;
    producer.Update();
    stage.factor = 1.0f;
    stage.balloon = BalloonState::Waiting;
    producer.Update();
    EXPECT_EQ(producer.GetLastLine(), 0);
    EXPECT_EQ(stage.balloon, BalloonState::Closing) << "a waiting balloon closes for the countdown";
}

TEST_F(Producer, aSunAlreadyGoneEndsTheChainWithoutBlows) {
    Expire();
    EXPECT_TRUE(producer.IsExpired());
    ASSERT_STREQ(producer.GetStepName(), "ninpo_wait");
    // One update is enough to leave ninpo_wait. The steps whose length is not fixed by the test
    // are passed with RunWhile instead.
    producer.Update();
    ASSERT_STREQ(producer.GetStepName(), "invisible_chara");
    RunWhile("invisible_chara");
    ASSERT_STREQ(producer.GetStepName(), "speak_chara");
    EXPECT_EQ(stage.voices, (std::vector<std::string>{"pl27_sys_10019"}));
    EXPECT_EQ(stage.texts, (std::vector<std::int32_t>{38}));
    producer.Update();
    ASSERT_STREQ(producer.GetStepName(), "fall_sunrise");
    // Clears the flag directly, as if the effect had run out by itself. The falling step asks
    // whether its sun is live, finds it gone and goes straight to wait_flow_check, so
    // sunrise_vorne with its break effect and last blow is skipped.
    stage.effects[stage.Find("pl27_art03_sun_fall")].live = false;
    producer.Update();
    EXPECT_STREQ(producer.GetStepName(), "wait_flow_check");
    EXPECT_TRUE(stage.hits.empty());
    EXPECT_EQ(stage.Find("pl27_art03_sun_break"), -1);
    RunWhile("wait_flow_check");
    EXPECT_EQ(producer.GetStepName(), nullptr);
    EXPECT_FALSE(producer.IsRunning());
}

TEST_F(Producer, aFrameThatPassesSeveralBlowsStrikesOnlyTheFirst) {
    Expire();
    producer.Update();
    RunWhile("invisible_chara");
    producer.Update();
    ASSERT_STREQ(producer.GetStepName(), "fall_sunrise");
    // 25 frames in one update cover several entries of the blow timeline. One hit comes out, the
    // earliest, with damage 20 and reaction 4.
    stage.factor = 25.0f;
    producer.Update();
    ASSERT_EQ(stage.hits.size(), 1u);
    EXPECT_FLOAT_EQ(stage.hits[0].m_damage, 20.0f);
    EXPECT_EQ(stage.hits[0].m_reaction, 4);
}

TEST_F(Producer, theSunFallsRainsBlowsAndBreaksThenTheBossReturns) {
    Expire();
    producer.Update();
    RunWhile("invisible_chara");
    EXPECT_FALSE(Boss().IsDrawEnable()) << "the boss vanishes";
    producer.Update();
    // The handles are taken while the falling step runs, to check at the end that the breaking
    // step stops these same effects and not new ones.
    const EffectHandle ground = stage.Find("pl27_art03_groundwave");
    const EffectHandle sun = stage.Find("pl27_art03_sun_fall");
    ASSERT_GE(ground, 0);
    ASSERT_GE(sun, 0);
    const int falling = RunWhile("fall_sunrise");
    EXPECT_GT(falling, 100);
    ASSERT_STREQ(producer.GetStepName(), "sunrise_vorne");
    // The falling step ends by the sun's height, so its effect must have been moved down by the
    // time the step changes.
    EXPECT_LT(stage.effects[sun].pos.y, 6.875f);
    // The count so far separates the two sources of blows: the falling step's timeline, which
    // closes with 130, and the single blow of 150 that the breaking step adds as hit rain + 1.
    const std::size_t rain = stage.hits.size();
    EXPECT_GE(rain, 10u);
    EXPECT_FLOAT_EQ(stage.hits.back().m_damage, 130.0f) << "the timeline's last blow on the sun's landing";

    RunWhile("sunrise_vorne");
    EXPECT_STREQ(producer.GetStepName(), "wait_flow_check");
    ASSERT_EQ(stage.hits.size(), rain + 1);
    EXPECT_FLOAT_EQ(stage.hits.back().m_damage, 150.0f);
    EXPECT_EQ(stage.hits.back().m_reaction, 15);
    // The effects the falling step made are the ones the breaking step stops.
    EXPECT_FALSE(stage.effects[ground].live);
    EXPECT_FALSE(stage.effects[sun].live);
    // The boss vanished in invisible_chara, so drawing, updating and leaving stand-by must all be
    // undone before the chain ends, or it would stay out of the fight.
    EXPECT_TRUE(Boss().IsDrawEnable());
    EXPECT_TRUE(Boss().IsUpdateEnable());
    EXPECT_FALSE(Boss().IsStandBy());
    RunWhile("wait_flow_check");
    EXPECT_EQ(producer.GetStepName(), nullptr);
    // Enabled and counting are still on and the time is still used up, so this extra update would
    // start the chain again if expiry were not remembered.
    producer.Update();
    EXPECT_EQ(producer.GetStepName(), nullptr) << "an expired countdown does not start again";
}

TEST_F(Producer, theFinishSpeaksItsLinesAndChangesTheBossIntoItsSecondForm) {
    producer.SetEnabled(true);
    producer.SetFinishing(true);
    producer.Update();
    EXPECT_EQ(producer.GetStepName(), nullptr) << "no finish while the first form has vitality";
    // A remainder of 2 is low enough: the finish does not wait for vitality to reach 0.
    Boss().SetVitality(2.0f);
    producer.Update();
    ASSERT_STREQ(producer.GetStepName(), "wait_production");
    EXPECT_TRUE(Boss().IsFinalFinished());
    EXPECT_FALSE(stage.control);
    EXPECT_EQ(stage.texts, (std::vector<std::int32_t>{39}));
    // Once wait_production has begun the request is no longer needed, and the chain runs on to the
    // change without it.
    producer.SetFinishing(false);
    stage.voicePlaying = true;
    producer.Update();
    EXPECT_EQ(producer.GetLastLine(), 4);
    stage.voicePlaying = false;
    RunWhile("wait_production");
    EXPECT_EQ(producer.GetLastLine(), 5);
    EXPECT_FLOAT_EQ(stage.gameSpeed, 1.0f);
    RunWhile("wait_ui");
    ASSERT_STREQ(producer.GetStepName(), "change_chara");
    EXPECT_FALSE(Boss().IsActive());
    EXPECT_TRUE(Second().IsActive());
    // The second form comes in with vitality of its own; the 2 left to the first form is not
    // carried over.
    EXPECT_FLOAT_EQ(Second().GetVitality(), 300.0f);
    EXPECT_FLOAT_EQ(Second().GetSpecialTimer(), 10.0f);
    RunWhile("change_chara");
    EXPECT_TRUE(stage.control);
    // The producer now treats the second form as its boss, so later calls on Current() no longer
    // reach the first.
    EXPECT_EQ(producer.Current(), &Second());
}

} // namespace
