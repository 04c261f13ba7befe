// Boss 95 on the sample stage through the running program (the real frame loop, sample data, the
// smallest screen, 15 frames a second): the leader walks at the pad into the boss's lair, whose group
// event brings the boss in with its body, its boss data and its hit part; fought at the pad, it falls back
// to each phase's threshold in turn and falls; in its second phase its two tentacles guard it, and the pad
// fights them first.
#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "tests/app/PadStageProgram.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleEnemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

using valkor::test::BossFoe;
using valkor::test::NearestEnemy;
using valkor::test::TentaclesOf;

using BossLairProgram = PadStageProgram;

TEST_F(BossLairProgram, theSerpentComesInAtItsLairAndFallsPhaseByPhaseToThePad) {
    ASSERT_TRUE(StartOnStage()) << Log();
    int frame = 0;
    const CActBossBase* boss = nullptr;
    std::vector<std::int32_t> phases;
    // The life each phase ended with: the phase's end sets it, so it is the last seen before the next
    // phase showed (a blow ended the phase after the boss's update) or the first seen in it (the loss
    // came in the boss's own update, as a tentacle's does).
    std::vector<std::pair<float, float>> ends;
    float life = 0.0f;
    float maxLife = 0.0f;
    bool built = false;
    int shotPending = 0;
    std::set<const CActTentacleZako*> tentacles;
    std::set<std::int32_t> guardedIn;
    // Between frames both workers wait: the stage's state reads safely here.
    for (frame = 0; frame < 2000; ++frame) {
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        ASSERT_NE(leader, nullptr);
        Vector4 at;
        leader->GetPos(&at);
        if (const CActCharacter* found = NearestEnemy(at, sampledata::kSampleBoss); found != nullptr) {
            boss = dynamic_cast<const CActBossBase*>(found);
            ASSERT_NE(boss, nullptr) << "boss 95 is the serpent boss's class";
            const CastParts* body = boss->GetPartsRecord(0);
            built = built || (body != nullptr && body->model != nullptr);
            const std::int32_t phase = boss->GetPublishedPhase();
            if (phases.empty() || phases.back() != phase) {
                if (!phases.empty()) {
                    ends.emplace_back(life, boss->GetVitality());
                }
                phases.push_back(phase);
                shotPending = 20; // the phase's motions a little after it starts
            }
            if (shotPending > 0 && --shotPending == 0) {
                const std::string name = "boss_lair_phase" + std::to_string(phase);
                Shot(name.c_str());
            }
            life = boss->GetVitality();
            maxLife = boss->GetMaxVitality();
            const std::vector<const CActTentacleZako*> guards = TentaclesOf(*found);
            if (!guards.empty() && tentacles.empty()) {
                Shot("boss_lair_tentacles");
            }
            for (const CActTentacleZako* tentacle : guards) {
                tentacles.insert(tentacle);
                guardedIn.insert(phase);
            }
            m_pad.Fight(at, BossFoe(at, *found), frame);
        } else if (boss != nullptr) {
            break;
        } else {
            m_pad.WalkTo(at, Vector4{sampledata::kBossLairX, 0.0f, sampledata::kBossLairZ, 1.0f}, 0.5f);
        }
        Frame();
    }
    ASSERT_NE(boss, nullptr) << "the lair brings the boss in\n" << Log();
    EXPECT_TRUE(built) << "its body is built from its part list";
    EXPECT_LT(frame, 2000) << "it fell to the pad";
    RecordProperty("frames", frame);
    EXPECT_TRUE(boss->GetBossData().HasData()) << "its boss data is resident";
    ASSERT_EQ(phases, (std::vector<std::int32_t>{0, 1, 2})) << Log();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_GT(maxLife, 90.0f);
    const auto endedAt = [](const std::pair<float, float>& end, float value) {
        const float tolerance = 1e-5f * value;
        return std::fabs(end.first - value) <= tolerance || std::fabs(end.second - value) <= tolerance;
    };
    EXPECT_TRUE(endedAt(ends[0], maxLife * 0.6f)) << "phase 0 ends at 60 %: " << ends[0].first << " " << ends[0].second;
    EXPECT_TRUE(endedAt(ends[1], 90.0f)) << "phase 1 ends at 90 points: " << ends[1].first << " " << ends[1].second;
    EXPECT_EQ(tentacles.size(), static_cast<std::size_t>(sampledata::kSampleTentacles))
        << "its second phase brings in its tentacles, linked to it";
    EXPECT_EQ(guardedIn, (std::set<std::int32_t>{sampledata::kSampleTentaclePhase})) << "they stand in that phase only";
    EXPECT_FALSE(Logged("CRoleBoss::CreateParts")) << Log();
    const std::string log = Log();
    const std::size_t start = log.find("CutinField: start 2\n");
    EXPECT_NE(start, std::string::npos) << "phase 2 opens with the boss's cut-in through the stage's field";
    EXPECT_NE(log.find("CutinField: end 2\n", start), std::string::npos) << "and it ends";
    Stop();
}

} // namespace
