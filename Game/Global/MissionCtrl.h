#pragma once
// The mission rules: the resident mission blocks, the current mission's clock, its clear and failure
// tests, the story position and the rewards a clear hands out. Update worker only.

#include "Game/Global/GameWork.h"

#include <cstddef>
#include <cstdint>

// Block layout: i16 mission count, 2 reserved bytes, then one index record per mission. Offsets are from
// the start of the block.
struct MissionIndexRecord {
    std::int32_t infoOffset;
    std::int32_t flowOffset;
    std::int32_t storyOffset;
    std::int32_t infoCount;
    std::int32_t flowCount;
    std::int32_t storyCount;
};
static_assert(sizeof(MissionIndexRecord) == 24);

// Negative i16 values mean "none".
struct MissionInfo {
    std::int16_t reserved0;
    std::int16_t chapter;
    std::int16_t reserved4[3];
    std::int16_t byDifficulty[3];
    std::int16_t stage;
    std::int16_t value18;
    std::uint16_t clearKind;
    std::int16_t clearParam[2];
    std::int16_t failKind;
    std::int16_t openKind;
    std::int16_t openValue;
    std::int16_t chara[3];
    std::int16_t rewardKind;
    std::int16_t rewardId;
    std::int16_t nextMission; // the mission a clear goes on to; below 2 none
    std::uint16_t switch44;
    std::uint16_t switch46;
    std::uint8_t reserved48[6];
    std::uint8_t switch54;
    std::uint8_t targetType;
    std::uint32_t count56;
    std::uint32_t count60;
    std::int16_t value64;
    std::uint16_t value66;
    float timeLimit;
    float secondTime;
    std::int16_t missionValue76;
    std::int16_t targetId;
    std::int16_t value80;
    std::int16_t costumeKind82;
    std::int16_t missionValue84;
    std::int16_t costumeKind86;
    std::int16_t value88;
    std::uint8_t switch90;
    std::uint8_t switch91;
    std::uint8_t reserved92[2];
    std::uint16_t rule;
    std::int16_t collection[2];
    std::int32_t collection3;
};
static_assert(sizeof(MissionInfo) == 104);
static_assert(offsetof(MissionInfo, chapter) == 2);
static_assert(offsetof(MissionInfo, byDifficulty) == 10);
static_assert(offsetof(MissionInfo, stage) == 16);
static_assert(offsetof(MissionInfo, clearKind) == 20);
static_assert(offsetof(MissionInfo, failKind) == 26);
static_assert(offsetof(MissionInfo, openKind) == 28);
static_assert(offsetof(MissionInfo, chara) == 32);
static_assert(offsetof(MissionInfo, rewardKind) == 38);
static_assert(offsetof(MissionInfo, switch44) == 44);
static_assert(offsetof(MissionInfo, switch54) == 54);
static_assert(offsetof(MissionInfo, count56) == 56);
static_assert(offsetof(MissionInfo, value64) == 64);
static_assert(offsetof(MissionInfo, timeLimit) == 68);
static_assert(offsetof(MissionInfo, missionValue76) == 76);
static_assert(offsetof(MissionInfo, costumeKind82) == 82);
static_assert(offsetof(MissionInfo, value88) == 88);
static_assert(offsetof(MissionInfo, rule) == 94);
static_assert(offsetof(MissionInfo, collection) == 96);
static_assert(offsetof(MissionInfo, collection3) == 100);

struct MissionFlowRecord {
    std::int16_t info;
    std::int16_t value;
};
static_assert(sizeof(MissionFlowRecord) == 4);

// Kinds 5 and 6 mark play steps, 7 an event whose parameter is the chapter value.
struct MissionStoryRecord {
    std::int16_t kind;
    std::int16_t value;
    std::int16_t chapter;
    std::uint16_t extra;
};
static_assert(sizeof(MissionStoryRecord) == 8);

// What the mission rules ask of the action stage (its placement data, enemy and event controllers,
// stage objects and player). The action stage implements it.
class IMissionStage {
public:
    virtual ~IMissionStage() = default;
    // Placement: groups, their entries, an entry's kind and its eight character bytes, done and armed.
    virtual std::int32_t GetGroupCount() const = 0;
    virtual std::int32_t GetEntryCount(std::int32_t group) const = 0;
    virtual std::uint8_t GetEntryKind(std::int32_t group, std::int32_t entry) const = 0;
    virtual std::uint8_t GetEntryChara(std::int32_t group, std::int32_t entry, std::int32_t slot) const = 0;
    virtual bool IsRecordDone(std::int32_t group, std::int32_t entry) const = 0;
    virtual void DisarmTransientEntries() = 0;
    // The bound stage object's goal flag (bit 0x4000 of its state word).
    virtual bool IsGoalReached() const = 0;
    virtual std::int32_t GetAliveEnemyNum() const = 0;
    virtual bool HasEventGroup(std::int32_t group) const = 0;
    // The first controller's count; the defeat count of a kind over both controllers.
    virtual std::int32_t GetControllerCount() const = 0;
    virtual std::int32_t GetDefeatCount(std::int32_t kind) const = 0;
    virtual bool HasActiveObjectOfKind(std::int32_t kind) const = 0;
    virtual float GetFrameStep() const = 0;
    // The play's target flag (clear kind 15).
    virtual bool IsTargetFlagSet() const = 0;
    // The player: none, vitality, its continue check, its motion ended or its partner able to take over.
    virtual bool HasPlayer() const = 0;
    virtual float GetPlayerVitality() const = 0;
    virtual bool CanContinue() const = 0;
    virtual bool CanTakeOver() const = 0;
};

inline constexpr std::int32_t kMissionBlockCount = 5;
inline constexpr std::int32_t kMissionTargetCount = 16;
inline constexpr std::int32_t kNewUnlockCapacity = 256;
inline constexpr std::uint32_t kMissionWarningSound = 0x10015;

enum MissionResult : std::int32_t {
    kMissionRunning = -1,
    kMissionClearPending = 0,
    kMissionCleared = 1,
    kMissionFailed = 2,
    kMissionPlayerDown = 3,
    kMissionPlayerLost = 5,
};

struct MissionTarget {
    std::int32_t group;
    std::int32_t entry;
};

struct MissionBlockView {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::int32_t count = 0;
};

struct MissionWork {
    std::uint8_t freeMission = 0;
    std::uint8_t reserved = 0;
    std::int32_t category = 0;
    std::int32_t firstValue[2]{};
    std::int32_t result = kMissionRunning;
    std::int32_t missionId[2]{};
    std::int32_t blockCount[kMissionBlockCount]{};
    std::int32_t infoCount = 0;
    std::int32_t flowCount = 0;
    std::int32_t storyCount = 0;
    std::int32_t currentInfo = 0;
    std::int32_t currentStory = 0;
    MissionTarget target[kMissionTargetCount]{};
    std::int32_t stateCapacity = 0;
    std::uint32_t keptCount[2]{};
    float timeLimit = -1.0f;
    float elapsed = 0.0f;
    float secondTimer = 0.0f;
    float secondTime = 0.0f;
    float clearHold = 0.0f;
    std::uint8_t warningGiven = 0;
    std::uint32_t* stateTable0 = nullptr;
    std::uint8_t* stateTable1 = nullptr;
    std::uint32_t* stateTable2 = nullptr;
    MissionBlockView block[kMissionBlockCount]{};
    const MissionInfo* info = nullptr;
    const MissionFlowRecord* flow = nullptr;
    const MissionStoryRecord* story = nullptr;
    IMissionStage* stage = nullptr;
    std::uint8_t compareByte = 0;
    std::uint8_t specialFlag = 0;
    // The dress mode of player-bodied enemies (0, 1 or 2); while gradualDrain is set the player's
    // vitality drain runs over frames instead of at once.
    std::int32_t enemyDressMode = 0;
    std::uint8_t gradualDrain = 0;
    // The special flags the mission hands to the player's and to player-bodied enemies' characters
    // 0, 5, 10 and 15.
    std::uint8_t playerSpecial = 0;
    std::uint8_t enemySpecial = 0;
    std::int32_t newUnlock[kNewUnlockCapacity]{};
    std::int32_t newUnlockCount = 0;
    float timeLimitOverride = 0.0f;
    // The mission's music override: the stage music when no music-number row matches.
    std::uint8_t musicOverride = 0;
    std::int32_t musicOverrideId = -1;
    // The walls the mission keeps up from the start: pairs of {stage index, switch id}.
    const std::int16_t* fieldSwitches = nullptr;
    std::int32_t fieldSwitchCount = 0;
};

extern MissionWork sMsnWrk;

// One instance registered while the action stage lives; the HUD shows and stops the messages.
struct MissionMessage {
    std::int32_t id = -1;
    std::uint8_t switchByte = 0;
    std::uint32_t value = 0;
    std::uint8_t shown = 0;
    std::uint8_t done = 1;

    void Reset();
    bool GetId(std::int32_t* out) const;
    void MarkShown();
};
void RegisterMissionMessage(MissionMessage* message);
void UnregisterMissionMessage();
MissionMessage* GetMissionMessage();

// What the mission messages ask of the battle HUD; the HUD binds itself while it lives.
class IMissionHud {
public:
    virtual ~IMissionHud() = default;
    virtual bool IsMessageIdle() const = 0;
    virtual void StartMessage(std::int32_t id) = 0;
    virtual void StopMessage() = 0;
    // The common pop-up widget is open.
    virtual bool IsPopupActive() const = 0;
};
void SetMissionHud(IMissionHud* hud);
IMissionHud* GetMissionHud();
// Message id 0..10, only while the registered record is free and the HUD idle; false otherwise.
bool StartMissionMessage(std::int32_t id);
void StopMissionMessage();
bool IsMissionPopupActive();

class CMissionCtrl {
public:
    static void Init();
    static void Exit();
    // Binds the resident blocks 14198..14202; a block whose counts or offsets pass its size stays unbound.
    static void BindMissionData();
    // Binds one block's bytes (category 0..4); false and unbound when it does not hold together.
    static bool BindBlock(std::int32_t category, const std::uint8_t* data, std::uint64_t size);

    static void SetMission(std::int32_t m);
    static void BindStage(IMissionStage* stage);
    static std::int32_t UpdateMission(float dt);
    static std::int32_t CheckClear();
    static std::int32_t CheckFail();
    static void ResetStory();
    // The game work's player and partners from the current record; true when any changed.
    static bool SetMissionChara();

    static void UpdateOpenBits();
    static void GiveRewards(std::int32_t grade);
    static void UnlockByClears();
    // The run flags of the profile work that are set: their content bits, set and listed when new.
    static void GiveRunContent();
    static std::int32_t GetNewUnlock(std::int32_t n);
    static std::int32_t GetNewUnlockCount();
    // The unlock bit of a reward id; -1 when no range holds it.
    static std::int32_t RewardBit(std::int32_t rewardId);

    // Queries.
    static std::int32_t GetMissionCount(std::int32_t category);
    static bool IsMissionClear(std::int32_t m);
    static bool IsMissionClearOf(std::int32_t category, std::int32_t m);
    static bool IsNormalRuleMission();
    static bool IsSpecialRuleMission();
    // The same for the first record of mission m of a category.
    static bool IsNormalRuleMissionOf(std::int32_t category, std::int32_t m);
    static bool IsSpecialRuleMissionOf(std::int32_t category, std::int32_t m);
    // A mission started from the play work's free set-up (SetMission clears it).
    static void SetFreeMission(bool on);
    static std::int32_t GetInfoValueByDifficulty();
    static std::int32_t GetFirstTargetID();
    static std::int32_t GetFirstTargetType();
    static std::int32_t GetInfoStageID(std::int32_t n);
    static bool HasFlaggedInfo();
    static bool HasSpecialTarget();
    // The story list of the current mission and the position in it; kinds read 5 outside the list.
    static std::int32_t GetStoryCount();
    static std::int32_t GetStoryKind(std::int32_t n);
    static std::int32_t GetCurrentStoryIndex();
    static void SetCurrentStoryIndex(std::int32_t n);
    static std::int32_t GetCurrentStoryKind();
    static std::int32_t GetPrevStoryKind();
    static std::int32_t GetNextStoryKind();
    // The current record's value, chapter value, and chapter value from the mission's group base (never
    // below 0) with its extra value.
    static std::int32_t GetCurrentStoryRecordValue();
    static std::int32_t GetCurrentStoryValue();
    static std::int32_t GetRelativeStoryValue(std::uint16_t* extra);
    static std::int32_t GetStoryEventParam(std::int32_t n);
    static bool IsLastStoryStep();
    // Moves to the next record of a kind (of kind 6; of kind 5 or 6); false, and no move, when none.
    static bool AdvanceStoryTo(std::int32_t kind);
    static bool AdvanceStoryToKind6();
    static bool AdvanceStoryToPlay();
    // From where the flow stands: a play record (kind 5 or 6) it stands on stays, else the next one.
    static bool MoveStoryToPlay();
    static void AdvanceStoryToLast();
    static bool HasFlow(std::int32_t value);
    static std::int32_t GetMissionChapter(std::int32_t m);
    // The first mission whose chapter is at least c (-1); open missions of chapter c; counted bits set.
    static std::int32_t FindChapterFirstMission(std::int32_t c);
    static std::int32_t CountOpenMissionsOfChapter(std::int32_t c);
    static std::int32_t CountChapterBits();
    // The costume conditions of mission m's first record (mission menu): character c in its dress.
    static bool IsCostumeConditionMet(std::int32_t m, std::int32_t c, const CharaDressData& dress);
    static std::int32_t GetMissionGroup(std::int32_t m);
    static std::int32_t GetMissionGroupBase(std::int32_t m);
    static float GetTimeLimit();
    static float GetElapsed();
    static float GetRemaining();

    // The info records of mission m of a category's block; none (and 0) when out of range or unbound.
    static const MissionInfo* GetInfo(std::int32_t category, std::int32_t m, std::int32_t* count);
};
