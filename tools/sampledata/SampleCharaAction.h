#pragma once
// The action data of the sample fighters, character 0 and enemy kind 70: motion sets whose records name
// the sample motions, action tables with three attacks, parameter records and the action-parameter
// table whose windows let idle, move, jump, landing, step and guard lead into each other.

#include "tools/datakit/ActionDataWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sampledata {

// Attack motion slots of the sample attacks (their records play "wave").
inline constexpr std::int32_t kSampleAttackMotions[3] = {250, 251, 252};
// How far (x 0.01) the second blow's camera work draws the play camera's eye back.
inline constexpr float kSampleSecondAttackPull = 40.0f;
// Speeds of the sample parameter sets (x 0.01 per frame): walk, run, step.
inline constexpr std::int16_t kSampleWalkSpeed = 5;
inline constexpr std::int16_t kSampleRunSpeed = 10;

// The body part's motion of a record; the sample motion files hold "idle", "walk" and "wave".
sMotionRecord SampleMotionRecord(const char* motion, float start, float loopEnd, float speed = 1.0f,
                                 float blend = 4.0f);
datakit::AnimInfoFile SampleCommonMotionSet();
datakit::AnimInfoFile SampleOwnMotionSet(std::int32_t chara);
// `stepIn`: the ground chain steps in after the target it pushes away; without it every attack stays
// where it stands (the brains' route tests walk an enemy round a ledge).
datakit::ActionTableFile SampleFighterActions(bool stepIn = true);
// The player characters' (bodies lent to the enemies too): the fighters' with the ground chain also
// in the kachidoki mode's combo list.
datakit::ActionTableFile SamplePlayerFighterActions();
datakit::CharaParamContent SampleFighterParams(bool player, float vitalityRate, float attackRate = 1.0f);
// A common enemy's: no guard gauge, so every blow that lands makes it flinch (while the gauge is above
// zero a blow only scratches it).
datakit::CharaParamContent SampleCommonEnemyParams(float vitalityRate, float attackRate);
std::array<std::vector<sActionParam>, kActionKindCount> SampleActionParams();

} // namespace sampledata
