#pragma once
// The 128-byte placement record as it lies in placement and stage files: a common head (where, which way,
// how big, which kind) and one layout per kind. Records are read in place; the offsets are the file's.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kPlacementRecordSize = 128;
inline constexpr std::uint32_t kPlacementGroupKind = 255;
// The run-time done byte every kind keeps at the same place.
inline constexpr std::uint32_t kPlacementDoneOffset = 80;

struct stPlacementHead {
    float pos[3];
    float rot[3]; // radians; y is the yaw
    float scale[3];
    std::uint32_t excluded; // nonzero: no done bookkeeping
    std::uint32_t kind;     // category 0: the character id, 255 a group
    std::uint32_t reserved;
};

struct stEnemyData {
    stPlacementHead head;
    std::int16_t Enemy;
    std::int16_t AppearFlg;
    std::int16_t AppearPat;
    std::int16_t DropItem;
    std::uint16_t SubKind; // kinds 70..94: 0 the mission's, else value - 1
    std::int16_t GroupID;
    std::int16_t Level; // kinds 70..94, when SubKind >= 2
    std::uint8_t pad62[6];
    std::int16_t OptionA;
    std::uint8_t pad70[10];
    std::uint8_t Done;
    std::uint8_t pad81[47];
};

struct stGroupMember {
    std::int8_t kind; // negative: empty entry
    std::uint8_t count;
};

struct stGroupData {
    stPlacementHead head;
    std::int16_t AppearFlg;
    std::int16_t AppearPat;
    std::int16_t GroupID;
    std::int16_t pad54;
    std::uint16_t AreaType; // 0 circle, else rectangle
    std::int16_t DropItem;
    std::int16_t AreaSize[2]; // radius, or width and depth
    std::int16_t Value;
    std::int16_t OptionA;
    stGroupMember Member[8]; // the done byte at 80 falls on member 6's kind
    std::uint8_t pad84[44];
};

struct stEventData {
    stPlacementHead head;
    std::int16_t EventType;
    std::int16_t EventRelease; // negative: released from the start
    std::int16_t GroupID;
    std::int16_t LinkEvent;
    std::int16_t BarrierID[4];
    std::int16_t Value[3];
    std::int16_t EventCount;
    std::int16_t Key;
    std::int16_t pad74;
    std::uint8_t HasHeight;
    std::uint8_t ReleaseAtOnce;
    std::uint8_t BarrierSlot;
    std::uint8_t pad79;
    float Width;
    float Depth;
    std::uint8_t pad88[40];
};

struct stItemData {
    stPlacementHead head;
    std::int16_t Item;
    std::uint8_t rest[78];
};

struct stObjectData {
    stPlacementHead head;
    std::int16_t Object;
    std::int16_t Item;
    std::int16_t Enemy;
    std::uint8_t rest[74];
};

struct stEffectCastData {
    stPlacementHead head;
    std::uint32_t EffectKind; // 0..5
    std::uint8_t rest[76];
};

union PlacementRecord {
    stPlacementHead head;
    stEventData event;
    stGroupData group;
    stEnemyData enemy;
    stItemData item;
    stObjectData object;
    stEffectCastData effect;
    std::uint8_t bytes[kPlacementRecordSize];
};

static_assert(sizeof(stPlacementHead) == 48);
static_assert(offsetof(stPlacementHead, excluded) == 36 && offsetof(stPlacementHead, kind) == 40);
static_assert(sizeof(stEnemyData) == 128 && offsetof(stEnemyData, Enemy) == 48);
static_assert(offsetof(stEnemyData, SubKind) == 56 && offsetof(stEnemyData, GroupID) == 58);
static_assert(offsetof(stEnemyData, Level) == 60 && offsetof(stEnemyData, OptionA) == 68);
static_assert(offsetof(stEnemyData, Done) == kPlacementDoneOffset);
static_assert(sizeof(stGroupData) == 128 && offsetof(stGroupData, AreaType) == 56);
static_assert(offsetof(stGroupData, AreaSize) == 60 && offsetof(stGroupData, OptionA) == 66);
static_assert(offsetof(stGroupData, Member) == 68);
static_assert(sizeof(stEventData) == 128 && offsetof(stEventData, BarrierID) == 56);
static_assert(offsetof(stEventData, Value) == 64 && offsetof(stEventData, EventCount) == 70);
static_assert(offsetof(stEventData, Key) == 72 && offsetof(stEventData, HasHeight) == 76);
static_assert(offsetof(stEventData, BarrierSlot) == 78 && offsetof(stEventData, Width) == 80);
static_assert(offsetof(stEventData, Depth) == 84);
static_assert(sizeof(stItemData) == 128 && offsetof(stItemData, Item) == 48);
static_assert(sizeof(stObjectData) == 128 && offsetof(stObjectData, Enemy) == 52);
static_assert(sizeof(stEffectCastData) == 128 && offsetof(stEffectCastData, EffectKind) == 48);
static_assert(sizeof(PlacementRecord) == kPlacementRecordSize);
