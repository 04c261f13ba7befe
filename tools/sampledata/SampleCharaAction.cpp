#include "tools/sampledata/SampleCharaAction.h"

#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleCombat.h"
#include "tools/sampledata/SamplePlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace sampledata {

sMotionRecord SampleMotionRecord(const char* motion, float start, float loopEnd, float speed, float blend) {
    sMotionRecord record;
    std::strncpy(record.part[0].motion, motion, kMotionNameSize - 1);
    record.start = start;
    record.loopEnd = loopEnd;
    record.speed = speed;
    record.blend = blend;
    return record;
}

namespace {


struct Slot {
    std::int32_t slot;
    sMotionRecord record;
};

void Add(datakit::AnimInfoFile& file, const std::vector<Slot>& slots) {
    for (const Slot& s : slots) {
        file.motionSlots.push_back(s.slot);
        file.motions.push_back(s.record);
    }
}

// The heavy attack's swing; the common enemies' own copy tears their costume halfway through it.
sMotionCameraWork CameraWork(std::int32_t kind, float start, float end, float blend, float hold,
                             std::uint32_t mode, std::initializer_list<float> values) {
    sMotionCameraWork work;
    work.kind = kind;
    work.start = start;
    work.end = end;
    work.blend = blend;
    work.hold = hold;
    work.mode = mode;
    std::copy(values.begin(), values.end(), work.value);
    return work;
}

// The second blow draws the camera back a little while it swings.
datakit::AnimInfoFile::MotionActionContent SampleSecondAttackCamera() {
    datakit::AnimInfoFile::MotionActionContent content;
    content.cameraWorks = {CameraWork(2, 0.0f, 18.0f, 6.0f, 10.0f, 0, {kSampleSecondAttackPull})};
    return content;
}

// The launcher: the follow brakes through the blow, the eye rises and closes in, and the back camera
// looks at the hips from in front of the head before it returns.
datakit::AnimInfoFile::MotionActionContent SampleLauncherCamera() {
    datakit::AnimInfoFile::MotionActionContent content;
    content.cameraWorks = {CameraWork(0, 6.0f, 20.0f, 0.0f, 0.0f, 0, {0.5f}),
                           CameraWork(1, 4.0f, 30.0f, 8.0f, 10.0f, 1, {0.0f, 40.0f, 80.0f})};
    sMotionLookAtCamera look;
    look.frame = 2.0f;
    look.inFrames = 8.0f;
    look.hold = 10.0f;
    look.outFrames = 12.0f;
    std::snprintf(look.jointA, sizeof(look.jointA), "head");
    look.offsetA[1] = 40.0f;
    look.offsetA[2] = 250.0f;
    std::snprintf(look.jointB, sizeof(look.jointB), "hips");
    content.lookAtCameras = {look};
    return content;
}

sMotionRecord HeavyAttackRecord() {
    return SampleMotionRecord("wave", 0.0f, 36.0f, 0.8f);
}

constexpr float kOpen = 1.0e6f;

// Opens the windows from `from` into each of `targets` after `after` frames.
void Open(sActionParam& p, std::initializer_list<std::int32_t> targets, float after = 0.0f) {
    for (const std::int32_t t : targets) {
        p.windowStart[t] = after;
        p.windowEnd[t] = kOpen;
    }
}

sActionParam Closed() {
    sActionParam p;
    for (int t = 0; t < kActionKindCount; ++t) {
        p.windowStart[t] = 1.0f;
        p.windowEnd[t] = 0.0f;
    }
    return p;
}

// A one-shot at the character's position.
sMotionSound FootstepEvent(float frame, const char* cue) {
    sMotionSound e;
    e.frame = frame;
    std::snprintf(e.cue, sizeof(e.cue), "%s", cue);
    e.end = -2.0f;
    return e;
}

} // namespace

datakit::AnimInfoFile SampleCommonMotionSet() {
    datakit::AnimInfoFile file;
    Add(file, {
                  {0, SampleMotionRecord("idle", 0.0f, 90.0f)},   // idle
                  {1, SampleMotionRecord("wave", 0.0f, 40.0f)},   // idle variation
                  {2, SampleMotionRecord("walk", 0.0f, 60.0f)},   // walk
                  {4, SampleMotionRecord("walk", 0.0f, 60.0f, 1.5f)}, // run
                  {9, SampleMotionRecord("wave", 0.0f, 6.0f)},    // jump start
                  {10, SampleMotionRecord("idle", 0.0f, 90.0f)},  // rising
                  {11, SampleMotionRecord("wave", 6.0f, 14.0f)},  // top
                  {12, SampleMotionRecord("idle", 0.0f, 90.0f)},  // falling
                  {13, SampleMotionRecord("wave", 14.0f, 22.0f)}, // landing
                  {14, SampleMotionRecord("wave", 0.0f, 8.0f)},   // air jump
                  {15, SampleMotionRecord("idle", 0.0f, 90.0f)},
                  {16, SampleMotionRecord("wave", 14.0f, 22.0f)},
                  {20, SampleMotionRecord("wave", 0.0f, 12.0f)},  // guard hit
                  {21, SampleMotionRecord("idle", 0.0f, 90.0f)},  // guard
                  {22, SampleMotionRecord("wave", 0.0f, 30.0f)},  // guard break
                  {23, SampleMotionRecord("wave", 0.0f, 20.0f)},  // just guard
                  {158, SampleMotionRecord("wave", 0.0f, 20.0f)}, // light reactions, every direction and height
                  {159, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {160, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {161, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {162, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {163, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {164, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {165, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {229, SampleMotionRecord("idle", 0.0f, 90.0f)}, // stunned
                  {173, SampleMotionRecord("wave", 0.0f, 40.0f)}, // defeat
                  {179, SampleMotionRecord("wave", 0.0f, 10.0f)}, // blown away, down and up
                  {180, SampleMotionRecord("idle", 0.0f, 90.0f)},
                  {181, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {182, SampleMotionRecord("wave", 20.0f, 40.0f)},
                  {178, SampleMotionRecord("wave", 20.0f, 40.0f)}, // getting up
                  {176, SampleMotionRecord("down", 0.0f, 60.0f, 1.0f, 1.0f)}, // lying down, then lying
                  {177, SampleMotionRecord("down", 0.0f, 60.0f, 1.0f, 1.0f)},
                  {191, SampleMotionRecord("wave", 0.0f, 8.0f)},  // launched: rising, falling, bounce, down, up
                  {192, SampleMotionRecord("idle", 0.0f, 90.0f)},
                  {193, SampleMotionRecord("wave", 0.0f, 10.0f)},
                  {194, SampleMotionRecord("idle", 0.0f, 90.0f)},
                  {195, SampleMotionRecord("wave", 0.0f, 20.0f)},
                  {230, SampleMotionRecord("wave", 0.0f, 16.0f)}, // recoveries
                  {231, SampleMotionRecord("wave", 0.0f, 16.0f)},
                  {391, SampleMotionRecord("walk", 0.0f, 18.0f, 2.0f)}, // steps
                  {392, SampleMotionRecord("walk", 0.0f, 18.0f, 2.0f)},
                  {kSampleAttackMotions[0], SampleMotionRecord("wave", 0.0f, 30.0f)},
                  {kSampleAttackMotions[1], SampleMotionRecord("wave", 0.0f, 24.0f, 1.2f)},
                  {kSampleAttackMotions[2], HeavyAttackRecord()},
              });
    // Motion actions, in slot order: the walk and the run step twice a loop, the landing and the steps
    // once, each with the footstep of the ground (the landing also raises dust); the first attack hides
    // the attached effects over its middle frames; the second and third work the pad's camera.
    file.varSlots = {
        2, 4, 13, kSampleAttackMotions[0], 391, 392, kSampleAttackMotions[1], kSampleAttackMotions[2]};
    file.varCounts = {{}, {}, {}, {}, {}, {}, {}, {}};
    datakit::AnimInfoFile::MotionActionContent content;
    content.hides = {{0, 10.0f, 16.0f, 0}};
    datakit::AnimInfoFile::MotionActionContent walk;
    walk.sounds = {FootstepEvent(15.0f, "idou_01"), FootstepEvent(45.0f, "idou_01")};
    datakit::AnimInfoFile::MotionActionContent landing;
    landing.sounds = {FootstepEvent(15.0f, "landing_01")};
    // The landing raises dust where the feet meet the ground.
    sMotionAttachEffect dust;
    dust.frame = 15.0f;
    std::snprintf(dust.name, sizeof(dust.name), "com_smoke01");
    dust.groundSnap = 1;
    landing.attachEffects = {dust};
    datakit::AnimInfoFile::MotionActionContent step;
    step.sounds = {FootstepEvent(4.0f, "step_1")};
    file.varContent = {
        walk, walk, landing, content, step, step, SampleSecondAttackCamera(), SampleLauncherCamera()};
    AddSampleCommonEventRecords(file);
    return file;
}

datakit::AnimInfoFile SampleOwnMotionSet(std::int32_t chara) {
    // A character's own set: its idle is its own (kind 70 idles slower).
    datakit::AnimInfoFile file;
    Add(file, {{0, SampleMotionRecord("idle", 0.0f, 90.0f, chara >= 70 ? 0.8f : 1.0f)}});
    if (chara >= 70) {
        // A motion event of type 2 at frame 18 tears the costume (the only tear kinds 70 and 76 have).
        Add(file, {{kSampleAttackMotions[2], HeavyAttackRecord()}});
        file.varSlots = {kSampleAttackMotions[2]};
        file.varCounts = {{}};
        datakit::AnimInfoFile::MotionActionContent content;
        content.events = {{0, 2, 18.0f, 0}};
        file.varContent = {content};
    }
    if (chara < 70) {
        AddSamplePlayerMotions(file);
    }
    if (chara == kSampleFormChara) {
        // Only the second-form character clings to walls: (3, 0), (3, 1) and (3, 2).
        Add(file, {{29, SampleMotionRecord("idle", 0.0f, 90.0f)},
                   {30, SampleMotionRecord("idle", 0.0f, 90.0f)},
                   {28, SampleMotionRecord("idle", 0.0f, 90.0f)}});
    }
    return file;
}

datakit::ActionTableFile SampleFighterActions(bool stepIn) {
    datakit::ActionTableFile file;
    // Attack kind 0 is the three-hit chain, kind 1 a single heavy hit; the step attack is record 1.
    std::array<sComboCell, kComboColumns> chain{};
    for (std::int32_t c = 0; c < 3; ++c) {
        chain[static_cast<std::size_t>(c)].kind = 1;
        chain[static_cast<std::size_t>(c)].attackIndex = c;
    }
    std::array<sComboCell, kComboColumns> heavy{};
    heavy[0].kind = 1;
    heavy[0].attackIndex = 2;
    file.comboRows[0] = {chain};
    file.comboRows[1] = {heavy};
    file.values.fill(0xFFFFFFFFu);
    file.values[kActValueQuickStep] = 1;
    for (std::int32_t a = 0; a < 3; ++a) {
        datakit::ActionTableFile::AttackContent attack;
        sAtkMotionVariant variant;
        variant.motion = kSampleAttackMotions[a];
        attack.variants = {variant};
        sAtkTiming timing;
        timing.start = 12.0f;
        timing.end = -1.0f;
        timing.comboFrame = 14.0f;
        timing.turnStart = 0.0f;
        timing.turnEnd = 6.0f;
        timing.turnRate = 1.0f;
        attack.timings = {timing};
        sAtkVelStop stop;
        stop.start = 8.0f;
        stop.end = 12.0f;
        attack.velStops = {stop};
        file.attacks.push_back(attack);
    }
    AddSampleCombat(file, true, stepIn);
    return file;
}

datakit::ActionTableFile SamplePlayerFighterActions() {
    datakit::ActionTableFile file = SampleFighterActions();
    // In kachidoki mode the ground combos come from a list of their own (situation 11): a player
    // fighter's is its ordinary chain. Nothing forces the common enemies' mode onto these lists.
    file.comboRows[11] = file.comboRows[0];
    return file;
}

datakit::CharaParamContent SampleFighterParams(bool player, float vitalityRate, float attackRate) {
    datakit::CharaParamContent content;
    content.player = player;
    content.head = 1.0f;
    sCharaParamSub& set = content.normal;
    set.word[2] = 100;              // stun maximum
    set.word[3] = kSampleWalkSpeed; // walk
    set.word[4] = kSampleRunSpeed;  // run
    set.word[5] = 16;               // step, and the cling reach
    set.word[6] = 20;               // launch
    set.word[7] = 1;                // air actions
    set.factor[0] = 1.0f;           // gravity scale (float 5)
    set.factor[1] = attackRate;     // attack, defence and third factors
    set.factor[2] = 1.0f;
    set.factor[3] = 1.0f;
    set.factor[4] = 2.5f;           // guard rate and fourth speed
    set.factor[5] = vitalityRate;   // float 10
    content.transformed = set;
    for (std::int16_t level = 0; level < 99; ++level) {
        sLevelRow row;
        row.word[0] = static_cast<std::int16_t>(300 + 10 * level); // base vitality
        row.word[1] = static_cast<std::int16_t>(10 + level);       // attack
        row.word[2] = static_cast<std::int16_t>(10 + level);       // defence
        row.word[3] = static_cast<std::int16_t>(30 + level);        // guard gauge
        row.word[4] = player ? 3 : 1;                               // heat stocks
        row.word[5] = 60;                                           // stun threshold
        row.word[6] = 200;                                          // stun frames and struggle
        row.word[7] = 120;                                          // kachidoki attack rate
        row.word[8] = 10000;                                        // heat maximum
        row.word[9] = 10000;                                        // kachidoki threshold
        row.word[10] = 10;                                          // heat drain
        row.playerWord = static_cast<std::uint32_t>(100 * level);   // experience
        content.rows.push_back(row);
    }
    return content;
}

datakit::CharaParamContent SampleCommonEnemyParams(float vitalityRate, float attackRate) {
    datakit::CharaParamContent content = SampleFighterParams(false, vitalityRate, attackRate);
    for (sLevelRow& row : content.rows) {
        row.word[3] = 0;
    }
    return content;
}

std::array<std::vector<sActionParam>, kActionKindCount> SampleActionParams() {
    std::array<std::vector<sActionParam>, kActionKindCount> lists;
    sActionParam idle = Closed();
    Open(idle, {kActStand, kActMove, kActAction2, kActAttack, kActJump, kActStep, kActRecover, kActGuard,
                kActTaunt});
    idle.turnRate = 12.0f;
    idle.turnEnd = kOpen;
    sActionParam move = idle;
    sActionParam jump = Closed();
    // The wall cling opens from a jump for the characters that have its motions.
    Open(jump, {kActAttack, kActAirStep, kActRecover, kActAirGuard, kActWall});
    Open(jump, {kActJump}, 8.0f);
    jump.turnRate = 4.0f;
    jump.turnEnd = kOpen;
    sActionParam landing = idle;
    sActionParam step = Closed();
    Open(step, {kActStand, kActMove, kActAttack, kActJump, kActGuard}, 10.0f);
    sActionParam guard = Closed();
    Open(guard, {kActStand, kActAttack, kActJump, kActStep});
    lists[kActStand].assign(25, idle);
    lists[kActMove].assign(4, move);
    lists[kActAction2].assign(6, idle);
    lists[kActJump].assign(11, jump);
    lists[kActJump][4] = landing;
    lists[kActJump][7] = landing;
    lists[kActStep].assign(1, step);
    lists[kActAirStep].assign(1, jump);
    lists[kActRecover].assign(2, step);
    lists[kActDamage].assign(67, Closed());
    lists[kActDead].assign(5, Closed());
    lists[kActGuard].assign(4, guard);
    lists[kActAirGuard].assign(4, guard);
    lists[kActAttack].assign(16, Closed());
    return lists;
}

} // namespace sampledata
