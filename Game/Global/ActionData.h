#pragma once
// The typed records of a fighting character's action data: combo cells, the attack sub-records the
// character reads, motion records and the motion-action windows, the action-parameter records and the
// parameter sets and level rows of the characters' parameter tables. The binder's lists stay as
// counted spans over the loaded files; the readers below copy one element out of a span into its
// struct after checking the index against the span, so no caller touches a byte offset.

#include "Game/Global/AnimInfo.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kActionKindCount = 21;
inline constexpr int kComboColumns = 20;
inline constexpr int kMotionPartCount = 11;
inline constexpr int kMotionNameSize = 32;

// Action categories.
enum eActionKind : std::int32_t {
    kActStand = 0,
    kActMove = 1,
    kActAction2 = 2,
    kActWall = 3,
    kActAttack = 4,
    kActKind5 = 5,
    kActJump = 6,
    kActStep = 7,
    kActAirStep = 8,
    kActKind9 = 9,
    kActHishou = 10,
    kActKind11 = 11,
    kActRecover = 12,
    kActDamage = 13,
    kActDead = 14,
    kActScript = 15,
    kActGuard = 16,
    kActKind17 = 17,
    kActTaunt = 18,
    kActAirGuard = 19,
    kActKachidoki = 20,
};

// Element lists of an attack record (CountedArray index in sAttackData).
enum eAttackList : int {
    kAtkListMotion = 0,
    kAtkListTiming = 1,
    kAtkListShape = 2,
    kAtkListShotHit = 3,
    kAtkListShotMove = 4,
    kAtkListHit = 5,
    kAtkListShot = 6,
    kAtkListImpulse = 7,
    kAtkListHold = 8,
    kAtkListAttr = 9,
    kAtkListCommand = 10,
    kAtkListVelStop = 11,
    kAtkListHeat = 12,
};

// Element lists of a motion-action record (CountedArray index in sAnimVarRecord).
enum eMotionActionList : int {
    kMotListEvent = 0,
    kMotListScreenEffect = 2,
    kMotListAttachEffect = 3,
    kMotListSound = 4,
    kMotListVoiceId = 5,
    kMotListVoiceKind = 6,
    kMotListVelStop = 7,
    kMotListHide = 8,
    kMotListShake = 10,
    kMotListCameraWork = 12,
    kMotListCostume = 13,
    kMotListRange = 14,
    kMotListLookAtCamera = 16,
    kMotListTransform = 18,
    kMotListRemoteShake = 19,
};

// The 14 values of an action table.
enum eActValue : int {
    kActValueQuickStep = 0,
    kActValueAirStep = 1,
    kActValueSelected = 2,
    kActValueScript38 = 3,
    kActValueAirSpecial = 4,
    kActValueQuickStepSkill = 5,
    kActValueRank = 6,
    kActValueKachidoki = 7,
    kActValueRankTransformed = 8,
    kActValueKachidokiTransformed = 9,
    kActValueSelectedTransformed = 10,
    kActValueAirSpecialTransformed = 11,
    kActValueQuickStepSkillTransformed = 12,
    kActValueScript42 = 13,
};

struct sComboCell {
    std::uint32_t kind = 0; // 0 empty; 3 the alternate number; 4 and 5 keep the number; 23 dodge attack
    std::int32_t attackIndex = -1;
    std::uint32_t word2 = 0;
    std::uint32_t special = 0; // 13, 14, 15, 21, 22, 23
    std::uint32_t word4 = 0;
};

// The condition codes every attack sub-record starts with.
struct sCondCodes {
    std::uint32_t style = 0;
    std::uint32_t flag1 = 0;
    std::uint32_t flag2 = 0;
};

struct sAtkMotionVariant {
    sCondCodes cond;
    std::int32_t motion = -1;
    std::uint32_t loop = 0;
    // Below -1.99: the motion record's value.
    float speed = -2.0f;
    float start = -2.0f;
    float loopEnd = -2.0f;
    float blend = -2.0f;
    std::uint32_t spare = 0;
};

// Timing and cancel window.
struct sAtkTiming {
    sCondCodes cond;
    float start = 0.0f;
    float end = -1.0f;        // below 0: open to the end of the motion
    float comboFrame = -1.0f; // below 0: the end of the motion
    float turnStart = 0.0f;
    float turnEnd = -1.0f; // below 0: the end of the motion
    float turnRate = 0.0f; // degrees per frame, x 12 when read
};

inline constexpr int kAttrParamSize = 40;
struct sAtkAttrWindow {
    sCondCodes cond;
    std::int32_t bit = 0; // 0..15
    float start = 0.0f;   // below 0: the end of the motion
    float end = 0.0f;     // below 0: the end of the motion
    float param[kAttrParamSize / 4] = {};
};

struct sAtkVelStop {
    sCondCodes cond;
    std::uint32_t spare = 0;
    float start = 0.0f;
    float end = -1.0f; // below 0: never
};

// A hit record: `count` hits `interval` frames apart from `first`, each through shape `shape`.
struct sAtkHit {
    sCondCodes cond;
    std::int32_t first = 0;
    std::int32_t last = 0; // 0 or less: the end of the body motion
    std::int32_t count = 0;
    std::int32_t interval = 0;
    std::int32_t damage = 0;
    std::int32_t guardCrush = 0;
    std::int32_t stun = 0;
    std::uint32_t reaction = 0;
    std::int32_t ownerDir = 0;
    float knockBack[3] = {}; // hundredths
    float decay = 0.0f;
    std::uint32_t bounce = 0;
    char se[32] = {};
    std::uint32_t effect = 0;
    std::int32_t timeA = 0;
    std::int32_t timeB = 0;
    float shake = 0.0f;
    float hitStop = 0.0f;
    std::int32_t blow = 0;
    float blowVelocity[3] = {}; // hundredths
    float blowGravity = 0.0f;
    std::int32_t shape = 0;
    std::int32_t shapeLimit = 0;
};

// The volume of a hit and where it sits on the body (attach -1 centre, 0 a body joint, 1..8 a part).
struct sAtkShape {
    std::int32_t kind = -1; // 0/5 sphere, 1/6 cylinder, 2/7 capsule
    std::int32_t attachA = -1;
    std::int32_t jointA = 0;
    float pointA[3] = {}; // hundredths
    float sizeA = 0.0f;   // hundredths
    float sizeB = 0.0f;   // hundredths
    std::int32_t angle = 0;
    std::int32_t attachB = -1;
    std::int32_t jointB = 0;
    float pointB[3] = {}; // hundredths
};

// A window in which holding a button holds or stretches the body motion.
struct sAtkHold {
    sCondCodes cond;
    float start = 0.0f;
    float end = 0.0f; // negative: the current body frame
    float length = 0.0f;
    std::uint32_t input = 0;
    std::uint32_t release = 0;
    std::int32_t value = 0;
};

// A push of the character at a motion frame, in its own space.
struct sAtkPush {
    sCondCodes cond;
    float frame = 0.0f;
    float push[3] = {}; // x 0.005
    float damping = 0.0f;
};

// A shot the attack fires at a motion frame; a record whose flag condition is 17 follows the one
// before it in its volley.
struct sAtkShot {
    sCondCodes cond;
    float frame = 0.0f;
    std::uint32_t life = 0;
    std::uint32_t word20 = 0;
    std::int32_t launchPart = 0;
    char launchJoint[16] = {};
    float launchOffset[3] = {}; // hundredths
    std::int32_t jointTurned = 0;
    float direction[3] = {}; // hundredths; its length is the speed
    std::uint32_t word72 = 0;
    std::uint32_t word76 = 0;
    std::int32_t damage = 0;
    std::int32_t flag84 = 0;
    std::int32_t flag88 = 0;
    std::int32_t flag92 = 0;
    std::uint32_t word96 = 0;
    std::int32_t flag100 = 0;
    float vector104[3] = {}; // hundredths
    std::uint32_t word116 = 0;
    std::uint32_t word120 = 0;
    std::uint32_t words124[8] = {};
    std::uint32_t word156 = 0;
    std::int32_t flag160 = 0;
    std::uint32_t word168 = 0;
    float sizes[3] = {};
    std::int32_t angle184 = 0;
    std::int32_t hitFirst = -1;
    std::int32_t hitLast = -1;
    std::int32_t impactFirst = -1;
    std::int32_t impactLast = -1;
    std::uint32_t word208 = 0;
    float angles[3] = {}; // degrees
    float angle224 = 0.0f;
};

struct sAtkShotHit {
    sCondCodes cond;
    std::int32_t scale = 100; // x 0.01
    std::int32_t flagC = 0;
    std::int32_t flagA = 0;
    std::int32_t flagB = 0;
};

// A shot's impact: the words its block takes (see the shot code for their places).
struct sAtkShotMove {
    sCondCodes cond;
    std::uint8_t bytes[148] = {}; // the record as stored
};

// At a motion frame, the three heat gains every later hit carries.
struct sAtkHeatEvent {
    sCondCodes cond;
    float frame = 0.0f;
    std::uint32_t gain[3] = {};
};

struct sAtkCommandKey {
    std::uint32_t kind = 0; // 1 transformed only; 2 the motion number + 150
    std::uint32_t motion = 0;
};

struct sMotionPartName {
    char motion[kMotionNameSize] = {};
    char visAnim[kMotionNameSize] = {};
};

// A motion record and a scripted-action (category 15) record, reduced to what both give a motion start.
struct sMotionRecord {
    sMotionPartName part[kMotionPartCount];
    float start = 0.0f;
    float loopEnd = -1.0f;
    float speed = 1.0f;
    float blend = 0.0f;
};

// The camera of a category-15 record: the camera motion's name in the motion archive's camera names
// and the two frame windows it plays in (a negative end: the camera motion's length).
struct sEventCamera {
    char camera[kMotionNameSize] = {};
    float windowA[2] = {0.0f, 0.0f};
    float windowB[2] = {0.0f, 0.0f};
};

// A motion-action record's velocity-stop and hide windows.
struct sMotionVelStop {
    std::uint32_t cond = 0;
    float start = 0.0f;
    float end = -1.0f; // below 0: never
};
struct sMotionHide {
    std::uint32_t cond = 0;
    float start = 0.0f; // below 0: 0
    float end = -1.0f;  // below 0: the end of the motion
    std::uint32_t kind = 0;
};
// A numbered event of a motion-action record at a frame (type 2: the common enemy's costume tears).
struct sMotionEvent {
    std::uint32_t cond = 0;
    std::int32_t type = 0;
    float frame = 0.0f;
    std::int32_t value = 0;
};

// A camera shake of the pad's character at a motion frame.
struct sMotionShake {
    std::uint32_t cond = 0;
    float frame = -1.0f; // below 0: never
    std::int32_t strength = 0; // x 0.1
    std::int32_t padOnly = 0;
};

// Camera work of the pad's character over a window of motion frames: kind 0 an impact, 1 a view
// offset blend, 2 a parameter blend, 3 a turn of the back camera.
struct sMotionCameraWork {
    std::uint32_t cond = 0;
    float start = 0.0f; // below 0: 0
    float end = -1.0f;  // below 0: the end of the motion
    std::int32_t kind = 0;
    float blend = 0.0f; // frames; 0 or less: 1
    float hold = 0.0f;  // 0 or less: 1
    std::uint32_t mode = 0;
    std::int32_t switchA = 0;
    std::int32_t switchB = 0;
    float value[3] = {};
};

// A look from joint A's point to joint B's point for the back camera, at a motion frame.
struct sMotionLookAtCamera {
    std::uint32_t cond = 0;
    float frame = 0.0f;
    float inFrames = 0.0f;
    float hold = 0.0f;
    float outFrames = 0.0f;
    std::int32_t partA = 0;
    char jointA[16] = {};
    float offsetA[3] = {}; // x 0.01
    std::int32_t partB = 0;
    char jointB[16] = {};
    float offsetB[3] = {};
    std::int32_t noFieldTest = 0;
};

// A shake another character's motion gives the player's camera, weaker with the distance.
struct sMotionRemoteShake {
    std::uint32_t cond = 0;
    float frame = -1.0f; // below 0: never
    float time = 0.0f;
    std::int32_t strength = 0; // x 0.01
    std::int32_t range = 0;    // x 0.01 metres
    std::int32_t hitPart = -1;
};

// Starts (kind not 0) or ends (0) the transformation at a motion frame.
struct sMotionTransformEvent {
    std::uint32_t cond = 0;
    float frame = 0.0f;
    std::int32_t kind = 0;
};

// A sound event of a motion: a cue at a frame (-3: controls the voice a motion outlives). End code -2
// plays once, -3 plays the character's voice, 0 or more stops at that frame, other negatives at the
// action's end. Part -1 sounds at the character, others at that hit part.
inline constexpr std::uint32_t kMotionCueNameSize = 32;
struct sMotionSound {
    std::uint32_t style = 0;
    float frame = 0.0f;
    char cue[kMotionCueNameSize] = {};
    std::uint32_t flag = 0;
    float end = -2.0f;
    std::int32_t part = -1;
};
// Effects of a motion: end code -2 once, 0 or more looping up to that frame, others looping to the
// action's end; an attached effect's -3 sustains past its action (and a frame of -3 controls those).
inline constexpr std::uint32_t kMotionEffectNameSize = 64;
struct sMotionScreenEffect {
    std::uint32_t style = 0;
    float frame = 0.0f;
    float end = -2.0f;
    char name[kMotionEffectNameSize] = {};
    float offset[3] = {};
    float rotation[3] = {}; // degrees
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::uint32_t flag = 0;
    float colour[3] = {1.0f, 1.0f, 1.0f};
};
struct sMotionAttachEffect {
    std::uint32_t style = 0;
    float frame = 0.0f;
    float end = -2.0f;
    char name[kMotionEffectNameSize] = {};
    std::int32_t part = -1; // -1 unattached, 1..8 an attached part, others the body
    char joint[16] = {};
    std::int32_t followRotation = 0;
    float offset[3] = {}; // hundredths
    float rotation[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::uint32_t flag = 0;
    std::int32_t groundSnap = 0;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    std::int32_t request = 0;
    std::int32_t notForPad = 0;
    std::int32_t enemyValue = -1;
};

// A voice event by cue ids (-1 empty) or by voice kind, one of which is drawn by weight.
inline constexpr int kMotionVoiceIds = 8;
struct sMotionVoiceId {
    std::uint32_t style = 0;
    float frame = 0.0f;
    std::uint32_t flag = 0;
    std::uint32_t argument = 0;
    std::int32_t ids[kMotionVoiceIds] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
struct sMotionVoiceKind {
    std::uint32_t style = 0;
    float frame = 0.0f;
    std::uint32_t flag = 0;
    std::uint32_t argument = 0;
    std::int32_t kind = 0;
};

// One action's parameters: gravity and turning on the action time, and the enable window of each
// target category.
inline constexpr std::uint32_t kActionParamSize = 188;
struct sActionParam {
    float gravity = 0.011f;
    float turnRate = 0.0f;
    std::uint8_t keepFacing = 0;
    float turnStart = 0.0f;
    float turnEnd = -1.0f;
    float windowStart[kActionKindCount] = {};
    float windowEnd[kActionKindCount] = {};
};

// A character's parameter set (normal or transformed) of its parameter record.
struct sCharaParamSub {
    std::int16_t word[10] = {};
    float factor[11] = {}; // factor[n] is float n + 5 of the set
    std::uint16_t Flags() const { return static_cast<std::uint16_t>(word[2]); }
    float Float(int n) const { return n >= 5 && n <= 15 ? factor[n - 5] : 0.0f; }
};
inline constexpr std::uint32_t kCharaParamSubSize = 64;

// A level row (24 bytes in the common table, 28 with the player word).
struct sLevelRow {
    std::int16_t word[12] = {};
    std::uint32_t playerWord = 0;
};

// Reads of the bound data; each answers false (with a log line naming `what` when given) for an index
// outside its list, and leaves `out` alone then.
bool ReadComboCell(const sActionTable& table, std::int32_t kind, std::int32_t row, std::int32_t column,
                   sComboCell* out);
// -1 for an index outside the 14 values or without a table.
std::int32_t GetActValue(const sActionTable* table, std::int32_t value);
// Null (with a log line) for an index outside the attack records.
const sAttackData* GetAttackRecord(const sActionTable* table, std::int32_t index);
std::uint32_t CountAttackList(const sAttackData& attack, eAttackList list);
bool ReadMotionVariant(const sAttackData& attack, std::uint32_t i, sAtkMotionVariant* out);
bool ReadTiming(const sAttackData& attack, std::uint32_t i, sAtkTiming* out);
bool ReadAttrWindow(const sAttackData& attack, std::uint32_t i, sAtkAttrWindow* out);
bool ReadVelStop(const sAttackData& attack, std::uint32_t i, sAtkVelStop* out);
bool ReadAtkHit(const sAttackData& attack, std::uint32_t i, sAtkHit* out);
bool ReadAtkShape(const sAttackData& attack, std::uint32_t i, sAtkShape* out);
bool ReadAtkHold(const sAttackData& attack, std::uint32_t i, sAtkHold* out);
bool ReadAtkPush(const sAttackData& attack, std::uint32_t i, sAtkPush* out);
bool ReadAtkHeatEvent(const sAttackData& attack, std::uint32_t i, sAtkHeatEvent* out);
bool ReadAtkShot(const sAttackData& attack, std::uint32_t i, sAtkShot* out);
bool ReadAtkShotHit(const sAttackData& attack, std::uint32_t i, sAtkShotHit* out);
bool ReadAtkShotMove(const sAttackData& attack, std::uint32_t i, sAtkShotMove* out);
// False when the record has no command key.
bool ReadCommandKey(const sAttackData& attack, sAtkCommandKey* out);
// The first frame of the record's last hit record; false without.
bool ReadLastHitFrame(const sAttackData& attack, float* out);

// Motion records by motion slot; false when the set has none. Names are cut at their field's end.
bool HasMotionRecord(const CAnimInfo& set, std::int32_t slot, bool scripted);
bool ReadMotionRecord(const CAnimInfo& set, std::int32_t slot, bool scripted, sMotionRecord* out);
// The camera part of the category-15 record of a slot; false when the set has none.
bool ReadEventCamera(const CAnimInfo& set, std::int32_t slot, sEventCamera* out);
const sAnimVarRecord* GetMotionAction(const CAnimInfo& set, std::int32_t slot);
std::uint32_t CountMotionList(const sAnimVarRecord& record, eMotionActionList list);
bool ReadMotionVelStop(const sAnimVarRecord& record, std::uint32_t i, sMotionVelStop* out);
bool ReadMotionHide(const sAnimVarRecord& record, std::uint32_t i, sMotionHide* out);
bool ReadMotionShake(const sAnimVarRecord& record, std::uint32_t i, sMotionShake* out);
bool ReadMotionRemoteShake(const sAnimVarRecord& record, std::uint32_t i, sMotionRemoteShake* out);
bool ReadMotionCameraWork(const sAnimVarRecord& record, std::uint32_t i, sMotionCameraWork* out);
// Joint names are cut at their 16 bytes.
bool ReadMotionLookAtCamera(const sAnimVarRecord& record, std::uint32_t i, sMotionLookAtCamera* out);
bool ReadMotionTransformEvent(const sAnimVarRecord& record, std::uint32_t i, sMotionTransformEvent* out);
bool ReadMotionEvent(const sAnimVarRecord& record, std::uint32_t i, sMotionEvent* out);
// A cue name without its end is cut (with a line).
bool ReadMotionSound(const sAnimVarRecord& record, std::uint32_t i, sMotionSound* out);
bool ReadMotionVoiceId(const sAnimVarRecord& record, std::uint32_t i, sMotionVoiceId* out);
// Names without their end are cut (with a line).
bool ReadMotionScreenEffect(const sAnimVarRecord& record, std::uint32_t i, sMotionScreenEffect* out);
bool ReadMotionAttachEffect(const sAnimVarRecord& record, std::uint32_t i, sMotionAttachEffect* out);
bool ReadMotionVoiceKind(const sAnimVarRecord& record, std::uint32_t i, sMotionVoiceKind* out);

// The bytes of a parameter set or a level row as they lie in a parameter file.
void DecodeCharaParamSub(const std::uint8_t* bytes, sCharaParamSub* out);
void DecodeLevelRow(const std::uint8_t* bytes, bool player, sLevelRow* out);

// The resident action-parameter table: per category 0..20 a u32 count and that many records of 188
// bytes. Binding decodes it into the table's own block; a short or overlong file is refused (nothing
// bound, a log line).
inline constexpr std::int32_t kActionParamFile = 10597;
bool BindActionParamTable(const void* data, std::uint64_t size);
void ClearActionParamTable();
// A per-category view of action-parameter records (a category without records has a null list).
struct sActionParamTable {
    const sActionParam* list[kActionKindCount] = {};
    std::uint32_t count[kActionKindCount] = {};
    const sActionParam* Find(std::int32_t kind, std::int32_t number) const {
        if (kind < 0 || kind >= kActionKindCount || number < 0 || list[kind] == nullptr ||
            static_cast<std::uint32_t>(number) >= count[kind]) {
            return nullptr;
        }
        return &list[kind][number];
    }
};
// The bound resident table (every list null while unbound).
const sActionParamTable* GetCommonActionParamTable();
// Record `number` of category `kind`; null outside the table.
const sActionParam* GetActionParam(std::int32_t kind, std::int32_t number);
std::uint32_t GetActionParamCount(std::int32_t kind);
