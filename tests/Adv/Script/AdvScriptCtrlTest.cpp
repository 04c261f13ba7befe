// The story interpreter on fake story objects: group fetching and ending, skipping, delayed screen
// commands, the command table (each opcode to the call it makes), the data queries on the bound
// files, and the eased value tracks.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Adv/Script/CharaResourceTable.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tools/datakit/AdvScriptWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using datakit::AdvCommandSpec;
using datakit::AdvFloatArg;

// Records every call as "name args".
struct Log {
    // The order of the calls is kept, so a test can look at the last one alone.
    std::vector<std::string> calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

// Stands in for the story character and writes down what the interpreter asks of it. Frame counts
// and positions are cut to whole numbers to keep the expected strings short; the setters that
// return a value answer 0.
class FakeChara : public CAdvChara {
public:
    explicit FakeChara(Log& log) : m_log(log) {}
    void SetShow(bool show) override { m_log.Add("show " + std::to_string(show)); }
    void MoveToPoint(std::int32_t, std::int32_t point, float frames) override {
        m_log.Add("point " + std::to_string(point) + " " + std::to_string(static_cast<int>(frames)));
    }
    void MoveToPos(float x, float, float, float frames) override {
        m_log.Add("pos " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(frames)));
    }
    std::int32_t SetFace(std::int32_t e, float delay) override {
        m_log.Add("face " + std::to_string(e) + " " + std::to_string(static_cast<int>(delay)));
        return 0;
    }
    std::int32_t SetMotion(std::int32_t m, float delay, std::int32_t mode) override {
        m_log.Add("motion " + std::to_string(m) + " " + std::to_string(static_cast<int>(delay)) + " " +
                  std::to_string(mode));
        return 0;
    }
    void Turn(float yaw, float frames, float delay) override {
        // The yaw arrives in radians and is logged in degrees. It is rounded, not cut, because 120
        // degrees may come back from the conversion as 119.9999.
        m_log.Add("turn " + std::to_string(static_cast<int>(std::lround(yaw * 57.29578f))) + " " +
                  std::to_string(static_cast<int>(frames)) + " " + std::to_string(static_cast<int>(delay)));
    }
    void SetCosBreak(std::int32_t v) override { m_log.Add("break " + std::to_string(v)); }
    void SetForm(std::int32_t f) override { m_log.Add("form " + std::to_string(f)); }
    void ShowAccessory(std::int32_t slot, bool show) override {
        m_log.Add("accessory " + std::to_string(slot) + " " + std::to_string(show));
    }
    void SetChangeFace(bool on) override { m_log.Add("change_face " + std::to_string(on)); }
    std::uint32_t GetFlags() const override { return moving ? kMoving : 0u; }
    std::int32_t GetCastNo() const override { return 3; }
    bool moving = false;

private:
    Log& m_log;
};

class FakePlayer : public CAdvPlayer {
public:
    explicit FakePlayer(FakeChara& c) : m_chara(c) {}
    // Only cast number 3 exists, the one FakeChara reports. The tests use 9 for a character that
    // is absent.
    CAdvChara* FindChara(std::int32_t castNo) override { return castNo == 3 ? &m_chara : nullptr; }
    CAdvChara* GetChara(std::int32_t i) override { return i == 0 ? &m_chara : nullptr; }

private:
    FakeChara& m_chara;
};

// Overrides only the shake and stream calls. The rotation the camera track test reads still comes
// from CAdvCamera itself.
class FakeCamera : public CAdvCamera {
public:
    explicit FakeCamera(Log& log) : m_log(log) {}
    void Shake(float s) override { m_log.Add("shake " + std::to_string(static_cast<int>(s))); }
    void StopShake() override { m_log.Add("stop_shake"); }
    void StartCamStream(CCast*, const AdvCameraStream& s) override {
        m_log.Add("stream " + std::to_string(s.motion));
    }

private:
    Log& m_log;
};

class FakeModels : public AdvModelCtrl {
public:
    explicit FakeModels(Log& log) : m_log(log) {}
    void SetHolder(std::int32_t prop, CAdvChara* holder) override {
        // Logs whether a holder was given, not which one, since the rig has a single character.
        m_log.Add("holder " + std::to_string(prop) + " " + (holder != nullptr ? "chara" : "none"));
    }

private:
    Log& m_log;
};

// A whole interpreter with its fakes and its data. The order of the members matters: the fakes
// keep references to the log, and the player to the character, so those come first. The byte
// arrays live here because the set-up passes bare pointers into them, and the set-up is kept so
// that a test can change a field and call Setup again.
struct Rig {
    Log log;
    FakeChara chara{log};
    FakePlayer player{chara};
    FakeCamera camera{log};
    FakeModels models{log};
    CAdvTarget target;
    CAdvScriptCtrl script;
    datakit::Bytes scriptBytes, messages, stage;
    AdvScriptSetup setup;

    // `effects`: the stage data's effect records, created on `effect`.
    explicit Rig(std::vector<AdvCommandSpec> commands, std::vector<std::string> strings = {},
                 std::int32_t mode = 0, std::vector<datakit::AdvEffectRecord> effects = {},
                 CEffectCtrl* effect = nullptr) {
        datakit::AdvPartSpec part;
        part.key = {0, 0, mode, 0, 0};
        part.commands = std::move(commands);
        part.strings = std::move(strings);
        scriptBytes = datakit::AdvScriptBytes({part});
        // The messages are numbered 0 and 12, so a lookup that took the number for an index would
        // not find the second.
        messages = datakit::AdvMessageDataBytes({{{0, "Hello.", "v_none"}, {12, "Twelve.", "v_12"}}});
        datakit::AdvStageSpec s;
        // Each point is a position followed by the number GetPointPos returns, here 7 and 8. The
        // base is a position with a yaw of 90 degrees, which also shows in the expected turn of
        // 120.
        s.points = {{1, 0, 2, 7}, {3, 0, 4, 8}};
        s.cameras = {{5, 0, 0, 30}};
        s.bases = {{10, 0, 20, 90}};
        s.effects = std::move(effects);
        stage = datakit::AdvStageDataBytes(s);
        setup.script = scriptBytes.data();
        setup.scriptSize = scriptBytes.size();
        setup.messageData = messages.data();
        setup.messageSize = messages.size();
        setup.stageData = stage.data();
        setup.stageSize = stage.size();
        setup.camera = &camera;
        setup.player = &player;
        setup.models = &models;
        setup.target = &target;
        setup.effect = effect;
        setup.bank = 2; // no voice bank
        script.Setup(setup);
        // Drops whatever the set-up logged, so the tests see only calls made from the selection of
        // the part on.
        log.calls.clear();
        EXPECT_TRUE(script.SelectPartBy(0, 0, 0));
        script.Start();
    }
    // Frames until Update answers non-zero (or the limit).
    std::int32_t RunToEnd(std::int32_t limit, std::int32_t* result = nullptr) {
        // Frames count from 1, so an end on the very first update answers 1; -1 means the part was
        // still running at the limit.
        for (std::int32_t f = 1; f <= limit; ++f) {
            const std::int32_t r = script.Update();
            if (r != 0) {
                if (result != nullptr) {
                    *result = r;
                }
                return f;
            }
        }
        return -1;
    }
};

// The pad state is global. It is cleared on both sides of a test so that a Start press left over
// from one cannot skip the part of the next.
class AdvScript : public ::testing::Test {
protected:
    void SetUp() override { Vyxlib::ResetPadWork(); }
    void TearDown() override { Vyxlib::ResetPadWork(); }
};

TEST_F(AdvScript, eachOpcodeMakesItsCall) {
    struct Case {
        AdvCommandSpec command;
        const char* call;
    };
    // The table also fixes the conversions. Script times count two frames each, so a face delay of
    // 5 becomes 10. Motion 299 becomes 149 in mode 1, 300 becomes 0 in mode 2, and 450 stays 450
    // in mode 0. The turn of 30 is added to the base yaw of 90. Form 2 is passed on as 1, and a
    // last argument of 0 means shown for an accessory and held for a model.
    const Case cases[] = {
        {{kAdvAppear, {3, 1}}, "point 1 0"},
        {{kAdvHide, {3}}, "show 0"},
        {{kAdvFace, {3, 4, 5}}, "face 4 10"},
        {{kAdvMotion, {3, 299, 1}}, "motion 149 2 1"},
        {{kAdvMotion, {3, 300, 0}}, "motion 0 0 2"},
        {{kAdvMotion, {3, 450, 0}}, "motion 450 0 0"},
        {{kAdvMotionWait, {3, 0, 6}}, "point 0 12"},
        {{kAdvTurn, {3, 30, 1, 2}}, "turn 120 4 2"}, // plus the base yaw the set-up placed the target at
        {{kAdvMove, {3, AdvFloatArg(5.0f), AdvFloatArg(0.0f), AdvFloatArg(1.0f), 3}}, "pos 5 6"},
        {{kAdvCosBreak, {3, 2}}, "break 2"},
        {{kAdvForm, {3, 2}}, "form 1"},
        {{kAdvAccessory, {3, 4, 0}}, "accessory 4 1"},
        {{kAdvChangeFace, {3, 1}}, "change_face 1"},
        {{kAdvModel, {3, 1, 0}}, "holder 1 chara"},
        {{kAdvModel, {3, 1, 1}}, "holder 1 none"},
        {{kAdvModel, {9, 2, 0}}, "holder 2 none"},
        {{kAdvScreen, {0, 7}}, "shake 7"},
        {{kAdvScreen, {31, 0}}, "stop_shake"},
        {{kAdvCameraStream, {0}}, "stream 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Rig rig({c.command});
        // One update is enough, because a group's commands start in the frame that fetches them.
        rig.script.Update();
        ASSERT_FALSE(rig.log.calls.empty());
        // Only the last call is compared, so other calls made on the way to it do no harm.
        EXPECT_EQ(rig.log.calls.back(), c.call);
    }
}

TEST_F(AdvScript, characterCommandsOnAnAbsentCharacterAreDoneAtOnce) {
    Rig rig({{kAdvHide, {9}}, {kAdvMotionWait, {9, 0, 5}}, {kAdvMove, {9, 0, 0, 0, 5}}});
    std::int32_t result = 0;
    // The waits of 5 would take 10 frames on a present character. Here the group is done in frame
    // 1 and the fetch in frame 2 finds the end.
    EXPECT_EQ(rig.RunToEnd(10, &result), 2);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(rig.log.calls.empty());
}

TEST_F(AdvScript, aGroupEndsWithItsMessageTheNextStartsAFrameLaterAndTheEndAFrameAfterThat) {
    // wait 1 (2 frames), then a message whose label is missing (done at once), then wait 1 again.
    Rig rig({{kAdvWait, {1}}, {kAdvMessage, {3, 0}}, {kAdvWait, {1}}}, {"ms00text00099"});
    EXPECT_EQ(rig.script.Update(), 0); // frame 1: group 1 fetched, wait holds it up
    EXPECT_EQ(rig.script.GetSlotCount(), 2);
    EXPECT_EQ(rig.script.Update(), 0); // frame 2: wait done, message done: group done
    EXPECT_EQ(rig.script.GetProgramCounter(), 2);
    EXPECT_EQ(rig.script.Update(), 0); // frame 3: group 2 fetched
    EXPECT_EQ(rig.script.GetProgramCounter(), 3);
    EXPECT_EQ(rig.script.Update(), 0); // frame 4: its wait ends
    EXPECT_EQ(rig.script.Update(), 1); // frame 5: the fetch finds the end
}

TEST_F(AdvScript, aPartWithoutCommandsEndsOnItsFirstFrame) {
    Rig rig(std::vector<AdvCommandSpec>{});
    std::int32_t result = 0;
    EXPECT_EQ(rig.RunToEnd(5, &result), 1);
    EXPECT_EQ(result, 1);
}

// An update answers 2 for a skipped part and 1 for one that ran to its end. While a swap is under
// way kNoSkip is set and the same button leaves the answer at 0.
TEST_F(AdvScript, skipEndsThePartButNotDuringACharacterSwap) {
    {
        Rig rig(std::vector<AdvCommandSpec>{{kAdvWait, {100}}});
        rig.script.Update();
        Vyxlib::SetPadPressed(Vyxlib::kPadStart);
        EXPECT_EQ(rig.script.Update(), 2);
        // Letting go of the button does not take the skip back.
        Vyxlib::SetPadPressed(0);
        EXPECT_EQ(rig.script.Update(), 2); // every frame from then on
    }
    {
        Rig rig({{kAdvSwapList, {1, -1, -1, -1, -1}}, {kAdvSwap, {-1, -1, -1, -1, -1}}, {kAdvWait, {100}}});
        rig.script.Update(); // the swap starts: no skipping
        EXPECT_NE(rig.script.GetFlags() & CAdvScriptCtrl::kNoSkip, 0u);
        Vyxlib::SetPadPressed(Vyxlib::kPadStart);
        EXPECT_EQ(rig.script.Update(), 0);
    }
}

TEST_F(AdvScript, aDelayedScreenCommandRunsAfterItsDelayOrNeverWhenItsGroupEndsFirst) {
    // Sub 16 (effect part 0) after 2 x 2 frames; the group also waits 3 x 2 frames.
    Rig rig({{kAdvScreen, {16, 2}}, {kAdvWait, {3}}});
    rig.script.Update();
    EXPECT_EQ(rig.script.GetDelayedCount(), 1);
    // The first update was frame 1, so three more reach frame 4, where the delay of 2 x 2 runs
    // out. The wait of 6 frames keeps the group alive until then.
    for (int f = 0; f < 3; ++f) {
        rig.script.Update();
    }
    EXPECT_EQ(rig.script.GetDelayedCount(), 0); // it ran at frame 4

    // The delay of 10 would last 20 frames, far beyond this group: its message has a label the
    // data lacks and holds nothing up.
    Rig outlast({{kAdvScreen, {16, 10}}, {kAdvMessage, {3, 0}}, {kAdvWait, {1}}}, {"ms00text00099"});
    outlast.script.Update();
    EXPECT_EQ(outlast.script.GetDelayedCount(), 1);
    outlast.script.Update(); // the group is done; the next fetch drops the delayed entry
    EXPECT_EQ(outlast.script.GetDelayedCount(), 0);
}

TEST_F(AdvScript, anEffectFollowAfterAnEffectTakesNoSlotAndOneElsewhereIsDropped) {
    Rig rig({{kAdvEffect, {0, 0, 0, 3}}, {kAdvEffectFollow, {3, 0, 0, 0, 0, 0}}, {kAdvWait, {1}},
             {kAdvEffectFollow, {3, 0, 0, 0, 0, 0}}, {kAdvCostume, {3, 1, 1}}, {kAdvGlossary, {4}}});
    rig.script.Update();
    // Of the six commands only the effect and the wait take slots. The first follow is attached to
    // the effect's slot, and the second is dropped because the command before it is a wait.
    EXPECT_EQ(rig.script.GetSlotCount(), 2);
    EXPECT_NE(rig.script.GetSlot(0).follow, nullptr);
    EXPECT_EQ(rig.script.GetSlot(1).command->opcode, kAdvWait);
}

TEST_F(AdvScript, anEffectCommandCreatesOnItsCharacterOrTheScreenStopsByNameOrStopsAll) {
    // Shared by all the cases, so each one has to leave the controller empty for the next.
    fxgametest::ControllerRig effects;
    ASSERT_EQ(effects.Register({fxgametest::Named("puff"), fxgametest::Named("tint")}), 0);
    // Record 0 sits on a character's head and record 1 on the screen; index 2 is the first one
    // past the list.
    const std::vector<datakit::AdvEffectRecord> records = {{"puff", "head", false, true}, {"tint", "", true, true}};
    struct Case {
        const char* name;
        std::vector<AdvCommandSpec> commands;
        std::int32_t live;
    };
    // The arguments used are the record first, the mode second and the cast number last. Mode 0
    // creates, 1 stops by the record's name, 2 stops everything, and 3 has no meaning. The waits
    // of 1 put two frames between creating and stopping.
    const Case cases[] = {
        {"on the character", {{kAdvEffect, {0, 0, 0, 3}}}, 1},
        {"on the screen", {{kAdvEffect, {1, 0, 0, 0}}}, 1},
        {"an absent character keeps no owner", {{kAdvEffect, {0, 0, 0, 9}}}, 1},
        {"a record past the list", {{kAdvEffect, {2, 0, 0, 3}}}, 0},
        {"both, then one stopped by name", {{kAdvEffect, {0, 0, 0, 3}}, {kAdvEffect, {1, 0, 0, 0}}, {kAdvWait, {1}},
                                            {kAdvEffect, {0, 1, 0, 0}}}, 1},
        {"both, then all stopped", {{kAdvEffect, {0, 0, 0, 3}}, {kAdvEffect, {1, 0, 0, 0}}, {kAdvWait, {1}},
                                    {kAdvEffect, {0, 2, 0, 0}}}, 0},
        {"an unknown mode does nothing", {{kAdvEffect, {0, 3, 0, 3}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.commands, {}, 0, records, &effects.ctrl);
        // A stop by name lets the effect's particles run out (30 frames).
        for (int f = 0; f < 60; ++f) {
            rig.script.Update();
            effects.Frame();
        }
        EXPECT_EQ(effects.ctrl.GetLiveCount(), c.live);
        // The owner is checked only where one command created one effect, so there is no doubt
        // which effect is meant.
        if (c.live == 1 && c.commands.size() == 1) {
            const CCast* owner = nullptr;
            for (std::int32_t i = 0; i < CEffectCtrl::kMaxEffects; ++i) {
                const CEffect& e = effects.ctrl.PoolEffect(i);
                // Keeps the owner of the active effect and passes over the idle entries of the
                // pool.
                owner = e.IsActive() ? e.GetOwner() : owner;
            }
            // Cast 3 has to give the rig's character. Cast 9, which is absent, and the screen
            // effect both have to give no owner.
            EXPECT_EQ(owner, c.commands[0].args[3] == 3 ? static_cast<const CCast*>(&rig.chara) : nullptr);
        }
        // The character belongs to this turn's rig, which is destroyed at the end of the loop
        // body. Live effects are stopped first so that none keeps a pointer to it, and the next
        // case starts its count from zero.
        effects.ctrl.StopAllEffect(true);
        effects.Frame();
    }
}

// Sound cues are searched in banks 78, 79, 2 and 4 in that order; the name ends at "__".
class AdvScriptSound : public soundtest::SoundWrapperFixture {};

TEST_F(AdvScriptSound, aCueBothBank79AndBank2HoldPlaysFrom79) {
    // The same sheet goes into both banks, so only the order of the search can decide which one
    // plays.
    const std::vector<std::uint8_t> sheet = soundtest::ToneSheet("se_gate_", 2, 500);
    ASSERT_GE(Load(79, sheet), 0);
    ASSERT_GE(Load(2, sheet), 0);
    const std::int32_t cue = CriLib::CSound::GetCueIdInAcb(79, "se_gate_01") & 0x7FFF;
    ASSERT_GE(cue, 0);
    // The script's name has the suffix "__02", which is cut off before the lookup for se_gate_01.
    // The wait keeps the part running while the sound starts.
    Rig rig({{kAdvSound, {0, 0, 0}}, {kAdvWait, {10}}}, {"se_gate_01__02"});
    rig.script.Update();
    Frame();
    // A sound is named by its bank times 65536 plus its cue number, so the same cue in two banks
    // gives two different values.
    EXPECT_TRUE(CriLib::CSound::IsPlay(79 * 65536 + cue));
    EXPECT_FALSE(CriLib::CSound::IsPlay(2 * 65536 + cue));
}

// A message whose voice the bank lacks shows its text in the frame it starts; one whose voice is there
// waits until the voice is ready to play.
TEST_F(AdvScriptSound, aMessageWithoutItsVoiceShowsAtOnceAndOneWithItWaitsForTheVoice) {
    // Thirteen tones, so that the sheet holds v_12, the voice of message 12.
    const std::vector<std::uint8_t> voices = soundtest::ToneSheet("v_", 13, 500);
    // The case without a voice has to come first, since bank 80 stays loaded once it has been
    // filled.
    for (const bool voiced : {false, true}) {
        SCOPED_TRACE(voiced ? "voiced" : "no voice");
        if (voiced) {
            ASSERT_GE(Load(80, voices), 0);
        }
        Rig rig({{kAdvMessage, {3, 0}}, {kAdvWait, {10}}}, {datakit::AdvLabel(0, 12)});
        CAdvLayout layout;
        ASSERT_TRUE(layout.Init());
        AdvLayoutSetup layoutSetup;
        // The layout needs the script and the script needs the layout. The rig is therefore built
        // without one, and the script is then set up again with the finished layout, which also
        // calls for a new selection and start.
        layoutSetup.script = &rig.script;
        layout.SetUp(layoutSetup);
        rig.setup.layout = &layout;
        rig.setup.bank = 0; // voice bank 80
        rig.script.Setup(rig.setup);
        ASSERT_TRUE(rig.script.SelectPartBy(0, 0, 0));
        rig.script.Start();
        rig.script.Update();
        EXPECT_EQ(layout.IsTalkShown(false), !voiced);
        // Frame moves the sound system on so that the voice can become ready; the script shows the
        // text on a later update. The limit of 30 frames keeps a missing voice from hanging the
        // test.
        for (int f = 0; f < 30 && !layout.IsTalkShown(false); ++f) {
            Frame();
            rig.script.Update();
        }
        EXPECT_TRUE(layout.IsTalkShown(false));
        layout.Exit();
    }
}

TEST_F(AdvScript, aCostumeCommandSetsNumberedCostumesAndIgnoresNegativeOnes) {
    // This is the global play data, so the test saves it first and puts it back at the end.
    CharaDressData& dress = GetPlayWork().chara[3].dress;
    const CharaDressData saved = dress;
    const Rig keep({{kAdvCostume, {3, 0, 0}}, {kAdvWait, {1}}}); // the story's own dress set-up alone
    const CharaDressData before = dress;
    // Neither rig is updated: the costumes are already applied while the part is set up and
    // started. Set-up alone changes the dress too, so the ignored slot is compared with what the
    // first rig left, not with the saved data.
    const Rig rig({{kAdvCostume, {3, INT32_MIN, 2}}, {kAdvWait, {1}}});
    EXPECT_EQ(dress.costume[0], before.costume[0]);
    // Costume numbers in the script count from 1, so 2 asks for the character's costume 1.
    EXPECT_EQ(dress.costume[1], CGameCom::GetCharaCostumeID(3, 1));
    dress = saved;
}

TEST_F(AdvScript, aGroupOfMoreThan128CommandsRunsTheRestAsTheNextGroup) {
    // Two commands more than a group holds, of a kind that does not wait, so the first 128 are
    // done within one frame.
    std::vector<AdvCommandSpec> commands(130, AdvCommandSpec{kAdvPreloadOn, {}});
    Rig rig(commands);
    rig.script.Update();
    EXPECT_EQ(rig.script.GetProgramCounter(), 128);
    std::int32_t result = 0;
    EXPECT_EQ(rig.RunToEnd(5, &result), 2); // the rest, then the end
    EXPECT_EQ(result, 1);
}

TEST_F(AdvScript, lightingIndicesMapToSceneSets) {
    // Most of the cases are the index plus 78: 0 gives 78, 74 gives 152 and 78 gives 156. Index 47
    // is an exception and shares 152 with 74. Below 0 and from 79 on the answer is -1.
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(0), 78);
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(47), 152);
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(74), 152);
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(78), 156);
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(79), -1);
    EXPECT_EQ(CAdvScriptCtrl::LightingSet(-1), -1);
}

TEST_F(AdvScript, labelsPickTheirGroupAndNumber) {
    Rig rig(std::vector<AdvCommandSpec>{});
    AdvMessage m;
    EXPECT_TRUE(rig.script.FindLabel(datakit::AdvLabel(0, 12).c_str(), &m));
    // Characters 2 and 3 give the group and 8 to 12 the number. The others are not looked at, so
    // AB and CDEF do as well as the usual ms and text.
    EXPECT_TRUE(rig.script.FindLabel("AB00CDEF00012", &m));
    EXPECT_STREQ(m.text, "Twelve.");
    EXPECT_STREQ(m.key, "v_12");
    EXPECT_FALSE(rig.script.FindLabel("AB00CDEF00013", &m)); // no such number
    EXPECT_FALSE(rig.script.FindLabel("AB01CDEF00012", &m)); // group past the count
    EXPECT_FALSE(rig.script.FindLabel("AB00CDEF0001", &m));  // shorter than 13 characters
    EXPECT_EQ(datakit::AdvLabel(3, 12).substr(2, 2), "03");
    EXPECT_EQ(datakit::AdvLabel(3, 12).substr(8, 5), "00012");
}

TEST_F(AdvScript, messageDataThatPassesItsBytesFindsNothing) {
    datakit::Bytes bad = datakit::AdvMessageDataBytes({{{0, "Hello.", "k"}}});
    // Each case overwrites one 32-bit word, at the given byte offset, with a value that leads out
    // of the block. With a single group the header takes 16 bytes and the record follows, its text
    // offset 12 bytes in.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"group count", 4, 0x10000000u},
        {"record count", 8, 1000},
        {"record offset", 12, 0xFFFFFF00u},
        {"text offset", 16 + 12, 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy each time, so that only one field is wrong per case.
        datakit::Bytes bytes = bad;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        CAdvScriptCtrl script;
        AdvScriptSetup setup;
        setup.messageData = bytes.data();
        setup.messageSize = bytes.size();
        script.Setup(setup);
        // In the unchanged block this label finds "Hello.", so a null answer comes from the
        // damaged field and not from a missing message.
        EXPECT_EQ(script.GetMessageText("AB00CDEF00000"), nullptr);
    }
}

TEST_F(AdvScript, stagePointsTurnAboutTheCurrentBaseAndIndicesAreBounded) {
    Rig rig(std::vector<AdvCommandSpec>{{kAdvBase, {0}}});
    Vector4 p;
    // The return value is the point's own number, 7 for the first, and -1 stands for an index past
    // the two points. With true as the last argument the position is given as stored, without the
    // base.
    EXPECT_EQ(rig.script.GetPointPos(&p, 0, false), 7);
    EXPECT_FLOAT_EQ(p.x, 1.0f); // no base yet
    // The base command takes effect when its group runs, which is why the same query gives another
    // position from here on.
    rig.script.Update();
    EXPECT_EQ(rig.script.GetPointPos(&p, 0, false), 7);
    // (1, 0, 2) turned 90 degrees about y: (2, 0, -1), then + (10, 0, 20)
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 19.0f, 1e-4f);
    EXPECT_EQ(rig.script.GetPointPos(&p, 0, true), 7);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_EQ(rig.script.GetPointPos(&p, 2, false), -1);
    Vector4 rot;
    EXPECT_TRUE(rig.script.GetBasePoint(&p, &rot, 0));
    EXPECT_FALSE(rig.script.GetBasePoint(&p, &rot, 1)); // the count
    AdvCameraStream stream;
    EXPECT_FALSE(rig.script.GetCameraSetup(&stream, 1));
    EXPECT_EQ(rig.script.GetEffectRecord(0), nullptr);
}

// The stage's records are read in place: a block off a word boundary keeps none of its tables.
TEST_F(AdvScript, aStageBlockOffAWordBoundaryHoldsNoTables) {
    Rig rig(std::vector<AdvCommandSpec>{});
    Vector4 p;
    // The block is read properly at its own address first, so the failure below can only come from
    // the shift.
    ASSERT_EQ(rig.script.GetPointPos(&p, 0, true), 7);
    // Words give an aligned start, from which one byte further is certain to be off a boundary.
    // The two extra words make up for the rounded division and the shift.
    std::vector<std::uint32_t> words(rig.stage.size() / 4 + 2);
    auto* shifted = reinterpret_cast<std::uint8_t*>(words.data()) + 1;
    std::memcpy(shifted, rig.stage.data(), rig.stage.size());
    rig.setup.stageData = shifted;
    // The script is bound to the shifted copy, so the words have to stay alive for as long as it
    // is queried.
    rig.script.Setup(rig.setup);
    EXPECT_EQ(rig.script.GetPointPos(&p, 0, true), -1);
    Vector4 rot;
    EXPECT_FALSE(rig.script.GetBasePoint(&p, &rot, 0));
}

TEST(AdvTracks, easing) {
    // With a quarter of the time speeding up and a quarter slowing down, the top speed is 1 / (1 -
    // 0.125 - 0.125) = 4/3. The first quarter then covers half of 0.25 * 4/3, which is 1/6.
    EXPECT_NEAR(EaseRatio(0.25f, 0.25f, 0.25f), 1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(EaseRatio(0.5f, 0.25f, 0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseRatio(0.3f, 0.0f, 0.0f), 0.3f, 1e-6f);
    // 0.8 / 0.8 scale to 0.5 / 0.5: no constant-speed share.
    EXPECT_NEAR(EaseRatio(0.5f, 0.8f, 0.8f), EaseRatio(0.5f, 0.5f, 0.5f), 1e-6f);
    // With the shares scaled to 0.5 each the top speed is 2, and a quarter of the time covers half
    // of 0.25 * 1, which is 0.125.
    EXPECT_NEAR(EaseRatio(0.25f, 0.8f, 0.8f), 0.125f, 1e-6f);
    ValueTrack t{0, 0.0f, 1, 0.0f, 0.0f};
    // A track one frame long is finished by a single step and ends on a ratio of exactly 1.
    t.Step();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FLOAT_EQ(t.ratio, 1.0f);
}

TEST(AdvTracks, wrapAngles) {
    // The range excludes -pi and includes pi, so -pi turns into pi. At most one turn is taken off
    // or added: 10 becomes 3.7168, which is still above pi, and -10 below becomes -3.7168.
    const Vector4 w = WrapAngles(Vector4{-3.1415927f, 3.2f, 7.0f, 10.0f});
    EXPECT_FLOAT_EQ(w.x, 3.1415927f);
    EXPECT_NEAR(w.y, -3.0831854f, 1e-6f);
    EXPECT_NEAR(w.z, 0.7168145f, 1e-6f);
    EXPECT_NEAR(w.w, 3.7168145f, 1e-6f);
    // A NaN passes through unchanged and does not disturb the other components.
    const Vector4 n = WrapAngles(Vector4{std::nanf(""), 0.0f, -10.0f, 3.1415927f});
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_NEAR(n.z, -3.7168145f, 1e-6f);
    EXPECT_FLOAT_EQ(n.w, 3.1415927f);
}

TEST_F(AdvScript, aCameraTurnFrom170To190DegreesPassesThrough180) {
    // The first rotation has no ease before it and applies at once; the second uses the ease and
    // becomes a track. The wait for tracks keeps the part from ending during the turn.
    Rig rig({{kAdvCameraRot, {0, 170, 0}}, {kAdvEase, {10, AdvFloatArg(0.0f), AdvFloatArg(0.0f)}},
             {kAdvCameraRot, {0, -170, 0}}, {kAdvWaitTracks, {0}}});
    rig.script.Update(); // set at once, then the eased turn starts
    for (int f = 0; f < 4; ++f) {
        rig.script.Update();
    }
    // Halfway the yaw is at the half turn, not at 0.
    const float yaw = rig.camera.CurrentRotation().y * 57.29578f;
    // The absolute value is taken because the half turn may be given as 180 or as -180. A turn the
    // long way round would pass near 0 here.
    EXPECT_GT(std::fabs(yaw), 175.0f);
    for (int f = 0; f < 10; ++f) {
        rig.script.Update();
    }
    EXPECT_NEAR(rig.camera.CurrentRotation().y * 57.29578f, -170.0f, 1e-3f);
}

TEST_F(AdvScript, aBaseTrackStartedAgainStartsFromItsPreviousEnd) {
    // Both base commands aim at the same record, and the second comes after a wait of two frames,
    // while the first track of 10 is still running.
    Rig rig({{kAdvEase, {10, AdvFloatArg(0.0f), AdvFloatArg(0.0f)}}, {kAdvBase, {0}}, {kAdvWait, {1}},
             {kAdvBase, {0}}});
    rig.script.Update();
    rig.script.Update();
    EXPECT_TRUE(rig.script.GetTrack(kTrackBase).IsRunning());
    for (int f = 0; f < 20; ++f) {
        rig.script.Update();
    }
    // The second track starts from the first one's end, which is its own target as well, so the
    // result is exactly the base at x 10 with a yaw of 90 degrees.
    EXPECT_NEAR(rig.target.GetPos().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rig.target.GetYaw() * 57.29578f, 90.0f, 1e-3f);
}

} // namespace

namespace {

TEST(CharaResources, fileFormulas) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Each id gives two files. Ids 4150 and 800 fall into different formulas, and those outside
    // the table, here 4500 and -1, are reported by the return value.
    ASSERT_TRUE(CharaResourceTable::AccessoryFiles(4150, &a, &b));
    EXPECT_EQ(a, 16365);
    EXPECT_EQ(b, 16265);
    ASSERT_TRUE(CharaResourceTable::AccessoryFiles(800, &a, &b));
    EXPECT_EQ(a, 11334);
    EXPECT_EQ(b, 12590);
    EXPECT_FALSE(CharaResourceTable::AccessoryFiles(4500, &a, &b));
    EXPECT_FALSE(CharaResourceTable::AccessoryFiles(-1, &a, &b));
    CharaResourceTable::CostumeFiles(300, &a, &b);
    EXPECT_EQ(a, 11054);
    EXPECT_EQ(b, 12299);
    // Field numbers change their base at 40 and 83, as the touch files do: 39 and 40 are far
    // apart, and 83 lies 50 files after 40 instead of 43.
    EXPECT_EQ(CharaResourceTable::FieldFile(39), 9216);
    EXPECT_EQ(CharaResourceTable::FieldFile(40), 14579);
    EXPECT_EQ(CharaResourceTable::FieldFile(83), 14629);
}

TEST(CharaResources, aCharacterIsRecordedOncePerLayerAndBadIdsAreIgnored) {
    CharaResourceTable table;
    table.Add(5, 2, 0);
    // The arguments are the character, the set and the layer. The first entry stays, so this
    // second call for the same layer does not replace set 2.
    table.Add(5, 0, 0);
    EXPECT_EQ(table.GetSet(5, 0), 2);
    EXPECT_EQ(table.GetSet(5, 1), -1);
    table.Add(-1, 0, 0);
    // Character 102 and layer 3 are out of range. Adding them changes nothing, and asking about
    // them below answers false.
    table.Add(102, 0, 0);
    table.Add(5, 0, 3);
    EXPECT_FALSE(table.IsRecorded(102, 0));
    EXPECT_FALSE(table.IsRecorded(5, 3));
    table.Clear();
    EXPECT_FALSE(table.IsRecorded(5, 0));
}

} // namespace
