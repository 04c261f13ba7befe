#pragma once
// The global game blocks: the game work (the body of a game save), the system work (the body of the
// system save), the play work of the current run and the profile work. The game and system work are
// a file format: their layouts are fixed byte for byte and checked below; the gaps are reserve.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One accessory slot of a dress.
struct AccessorySlot {
    std::int32_t item;   // -1 empty
    std::int32_t attach; // 0 shown in form 0, 1 in form 1, 2 in both
    std::int16_t joint;  // into the attach joint names; -1 none
    std::int16_t position[3];
    std::int16_t rotation[3];
    std::int16_t scale[3];
};
static_assert(sizeof(AccessorySlot) == 28);

inline constexpr int kAccessorySlotCount = 10;

struct CharaDressData {
    std::int32_t costume[2];   // forms 0 and 1
    std::int32_t lingerie[2];  // 0..239, -1 none
    std::int32_t hairstyle[3]; // -1 none
    std::int32_t hairColour[3];
    std::int32_t skin;
    AccessorySlot slot[kAccessorySlotCount];
};
static_assert(sizeof(CharaDressData) == 324);
static_assert(offsetof(CharaDressData, slot) == 44);

inline constexpr int kCategory0Missions = 131;
inline constexpr int kCategory1Missions = 350;
inline constexpr int kCategory23Missions = 16;
inline constexpr int kDifficulties = 3;

// Best values are indexed mission x 3 + difficulty; -1 is none.
struct CharaRecord {
    std::uint32_t experience;
    std::uint32_t level;
    std::uint32_t statusA;
    std::uint32_t statisticB;
    std::uint32_t statisticC;
    CharaDressData dress;
    std::int32_t best0[kCategory0Missions * kDifficulties];
    std::uint8_t mark0[kCategory0Missions * kDifficulties];
    std::uint8_t reserve0[3];
    std::int32_t best1[kCategory1Missions * kDifficulties];
    std::uint8_t reserve1[0x1D8C - 0x1970];
    std::int32_t best2[kCategory23Missions * kDifficulties];
    std::uint8_t reserve2[48];
    std::int32_t best3[kCategory23Missions * kDifficulties];
    std::uint8_t reserve3[48];
    std::uint32_t playCount;
};
static_assert(sizeof(CharaRecord) == 8048);
static_assert(offsetof(CharaRecord, dress) == 0x14);
static_assert(offsetof(CharaRecord, best0) == 0x158);
static_assert(offsetof(CharaRecord, mark0) == 0x77C);
static_assert(offsetof(CharaRecord, best1) == 0x908);
static_assert(offsetof(CharaRecord, best2) == 0x1D8C);
static_assert(offsetof(CharaRecord, best3) == 0x1E7C);
static_assert(offsetof(CharaRecord, playCount) == 0x1F6C);

struct MysetRecord {
    CharaDressData dress; // hairstyles stored as slots, word 6 -1
    char name[64];
    std::uint32_t used;
    std::uint8_t reserve[12];
};
static_assert(sizeof(MysetRecord) == 404);
static_assert(offsetof(MysetRecord, used) == 388);

// One dressing-room scene: a kind, five entries led by an i16 value from byte 60, light presets.
struct RoomRecord {
    std::uint8_t scene[408];
    std::uint8_t used;
    std::uint8_t reserve[3];
};
static_assert(sizeof(RoomRecord) == 412);
inline constexpr int kRoomEntryOffset = 60;
inline constexpr int kRoomEntryCount = 5;
inline constexpr int kRoomEntrySize = 32;

struct DressRoomSettings {
    std::int32_t currentPreset;
    std::uint32_t lightKind[5];
    float light[5][10];
    std::uint32_t camera[8];
    std::uint32_t cameraPreset[5][8];
    std::uint8_t presetSwitch[5];
    std::uint8_t reserve[7];
};
static_assert(sizeof(DressRoomSettings) == 428);

inline constexpr int kCharaRecordCount = 102;
inline constexpr int kPlayableCount = 70;
inline constexpr int kMysetCount = 30;
inline constexpr int kRoomCount = 15;
inline constexpr int kLogicalButtons = 24;
inline constexpr int kUnlockBitCount = 24256;
inline constexpr int kUnlockWordCount = kUnlockBitCount / 32;

struct GameWork {
    std::uint32_t version;
    float playFrames;
    std::uint32_t money;
    std::uint32_t collectCount;
    std::uint32_t collectTotal;
    std::uint32_t player;
    std::int32_t partner[2];
    CharaRecord chara[kCharaRecordCount];
    float volume[3];
    std::int16_t sysVoiceChara;
    std::uint8_t reserve0[2];
    std::uint32_t optionFlags;
    DressRoomSettings dressRoom;
    MysetRecord myset[kMysetCount];
    RoomRecord room[kRoomCount];
    std::int32_t school;       // the current school, -1 before one is chosen
    std::int32_t currentChara; // the current character of the school's story
    std::uint32_t progress;    // progress bits of the story routes
    std::uint8_t reserve1[0xCD194 - 0xCD008];
    std::int32_t best0[kCategory0Missions * kDifficulties];
    std::uint8_t reserve2[0xCE9A0 - 0xCD7B8];
    std::uint8_t statistics[88];
    std::uint8_t reserve3[8];
    std::int32_t menuEntry;
    std::int8_t charaVariant[36]; // the portrait variant of characters 0..35
    std::uint8_t awardMarks[36];
    std::uint8_t reserve5[0xCEB28 - 0xCEA4C];
    float playSeconds;
    std::uint8_t reserve6[12];
    std::uint8_t levelBytes[40];
    std::uint8_t reserve7[8];
    std::uint32_t keyAssign[2][kLogicalButtons];
    std::uint32_t padAssign[2][kLogicalButtons];
    std::uint32_t mouseAssign[2][3];
    std::uint8_t reserve8[0xCEF68 - 0xCED00];
    std::uint32_t difficulty;
    std::uint8_t rewardCount[kCategory0Missions];
    std::uint8_t reserve9[0xCF178 - 0xCEFEF];
    CharaDressData savedDress[kPlayableCount];
    CharaDressData savedMysetDress[kMysetCount];
    std::uint8_t charaFlags[kPlayableCount];
    std::uint8_t reserve10[0xEEB28 - 0xD704E];
    std::uint32_t unlock[kUnlockWordCount];
    std::uint8_t reserve11[0x100000 - 0xEF700];
};
static_assert(sizeof(GameWork) == 0x100000);
static_assert(offsetof(GameWork, player) == 0x14);
static_assert(offsetof(GameWork, partner) == 0x18);
static_assert(offsetof(GameWork, chara) == 0x20);
static_assert(offsetof(GameWork, volume) == 0xC86C0);
static_assert(offsetof(GameWork, sysVoiceChara) == 0xC86CC);
static_assert(offsetof(GameWork, optionFlags) == 0xC86D0);
static_assert(offsetof(GameWork, dressRoom) == 0xC86D4);
static_assert(offsetof(GameWork, myset) == 0xC8880);
static_assert(offsetof(GameWork, room) == 0xCB7D8);
static_assert(offsetof(GameWork, school) == 0xCCFFC);
static_assert(offsetof(GameWork, currentChara) == 0xCD000);
static_assert(offsetof(GameWork, progress) == 0xCD004);
static_assert(offsetof(GameWork, best0) == 0xCD194);
static_assert(offsetof(GameWork, statistics) == 0xCE9A0);
static_assert(offsetof(GameWork, menuEntry) == 0xCEA00);
static_assert(offsetof(GameWork, charaVariant) == 0xCEA04);
static_assert(offsetof(GameWork, awardMarks) == 0xCEA28);
static_assert(offsetof(GameWork, playSeconds) == 0xCEB28);
static_assert(offsetof(GameWork, levelBytes) == 0xCEB38);
static_assert(offsetof(GameWork, keyAssign) == 0xCEB68);
static_assert(offsetof(GameWork, padAssign) == 0xCEC28);
static_assert(offsetof(GameWork, mouseAssign) == 0xCECE8);
static_assert(offsetof(GameWork, difficulty) == 0xCEF68);
static_assert(offsetof(GameWork, rewardCount) == 0xCEF6C);
static_assert(offsetof(GameWork, savedDress) == 0xCF178);
static_assert(offsetof(GameWork, savedMysetDress) == 0xD4A10);
static_assert(offsetof(GameWork, charaFlags) == 0xD7008);
static_assert(offsetof(GameWork, unlock) == 0xEEB28);

struct SystemWork {
    std::uint32_t version;
    std::uint32_t reserve0;
    std::uint32_t language;
    std::uint32_t graphicsA;  // 0..2
    std::uint32_t graphicsB;  // 0 the extra draw of casts on, 1 off
    std::uint32_t frameRate;  // 0 = 30, 1 = 60
    std::uint8_t optionByte;  // 1 at reset
    std::uint8_t anisotropic; // 1 = anisotropic (level 4), 0 = linear
    std::uint8_t switchC;
    std::uint8_t switchD;
    std::uint32_t preset; // 0..2
    std::uint8_t reserve1[4096 - 0x20];
};
static_assert(sizeof(SystemWork) == 4096);
static_assert(offsetof(SystemWork, language) == 0x08);
static_assert(offsetof(SystemWork, graphicsA) == 0x0C);
static_assert(offsetof(SystemWork, frameRate) == 0x14);
static_assert(offsetof(SystemWork, optionByte) == 0x18);
static_assert(offsetof(SystemWork, anisotropic) == 0x19);
static_assert(offsetof(SystemWork, switchD) == 0x1B);
static_assert(offsetof(SystemWork, preset) == 0x1C);

#pragma pack(pop)

// Of the play work only what this layer and its direct users keep; not saved, so plain.
struct PlayCharaRecord {
    std::uint32_t mode;
    std::uint32_t costumeState;
    float damage;
    std::uint32_t flags;
    CharaDressData dress;
};

struct StaticTableRef {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint32_t count = 0;
    const std::uint8_t* records = nullptr;
};

inline constexpr int kPlayEventFlagCount = 136;
// The first word of the event flags is also the result's flag word: a best rank raises flag 3, a collect
// total of 300 flag 26.
inline constexpr int kPlayEventBestRank = 3;

struct PlayWork {
    std::int32_t gameMode = 0; // 1: no play statistics are counted; -1 after static set-up
    std::int32_t mission = 0;
    std::int32_t stage = 0;
    PlayCharaRecord chara[kCharaRecordCount]{};
    std::uint32_t freeMission[10]{};
    std::uint8_t netPlay = 0;
    std::uint8_t netPlayByte = 0;
    std::uint32_t lastSysVoice = 0;
    std::uint8_t upgraded = 0;
    std::uint32_t loadedVersion = 0;
    std::uint32_t statusBackup[kPlayableCount][4]{};
    std::uint32_t eventFlags[(kPlayEventFlagCount + 31) / 32]{};
    std::uint8_t presetCheck = 0;
    std::uint32_t unlockBackup[kUnlockWordCount]{};
    CharaDressData finalBattleDress[kPlayableCount]{};
    // Mission menu: the difficulty-fixed switch (the mission values read difficulty 0 while set).
    std::uint8_t difficultyFixed = 0;
    // The collection rewards found in this run (0..199; -1 none).
    std::int32_t runReward[3]{-1, -1, -1};
    std::int32_t selected16422 = -1;
    std::uint8_t collisionSwitch = 0;
    // The school a story exit of the hub starts (the school select and a load write it); -1 none.
    std::int32_t storySchool = -1;
    // Set by a mission start asked to skip the story; the hub clears it.
    std::uint8_t skipStory = 0;
    // The action stage: the stage id (placement and field) and stage number (model pack, stage files,
    // presets) the mission plays on.
    std::int32_t stageId = 0;
    std::int32_t stageNumber = 0;
    std::int32_t entryMode = 0; // 1: entered as a retry
    std::uint32_t flagBits = 0; // 0x200: the mission's result is decided
    std::int32_t party[3]{0, -1, -1};
    std::int32_t playMode = 0; // 3: a finished special run goes to the promotion video
    std::int32_t musicRequest = -1;
    std::int32_t musicNumber = 0;
    std::int32_t trainingStageRequest = -1;
    std::uint8_t missionAlreadyCleared = 0;
    std::uint8_t missionCleared = 0; // raised where the clear production ends
    std::uint8_t retire = 0;
    std::uint8_t sceneEnded = 0;
    std::uint8_t continueStory = 0;
    std::uint8_t pauseRequest = 0;
    std::uint8_t charaProductionRequest = 0;
    std::uint8_t slowMotion = 0;
    std::uint8_t trainingActive = 0;
    // Gauges over the fighting characters; off unless something turns them on.
    std::uint8_t enemyGauges = 0;
    // The result: the current character's sen, yang and yin before it, the money lines (clear, kill, combo,
    // damage, time and rank bonus, total money), a clear that raises no cleared-missions counter, the mark
    // earned during the mission and this result's.
    std::uint32_t pointsBeforeResult[3]{};
    std::uint32_t bonus[7]{};
    std::uint8_t countExempt = 0;
    std::uint8_t markEarned = 0;
    std::uint8_t resultMark = 0;
    // The time-slow mode: the local player runs at the player factor, slowed characters at the other.
    std::uint8_t timeSlow = 0;
    float timeSlowOthers = 0.2f;
    float timeSlowPlayer = 1.5f;
    std::uint8_t finalBattle = 0;
    std::uint8_t reducedEnemy = 0;
    // Common-enemy kinds hit this run (`CActCharacter::MarkZakoKindHit`), from 0x10 up.
    std::uint32_t zakoKindHits = 0;
    // OnlineMode: marks online play; nothing in the present flows sets it.
    std::uint8_t onlineMode = 0;
};

struct ProfileEntry {
    std::uint32_t word[10];
};

struct ProfileWork {
    std::uint32_t totalA = 0;
    std::uint32_t totalB = 0;
    ProfileEntry entry[70]{};
    // Content found in this run; a clear gives what is set.
    std::uint8_t runFlag[50]{};
    // Raised by the won battle; the result books a clear only with it.
    std::uint8_t cleared = 0;
};

// The blocks live for the whole process. Written by the update worker (and the sync walk); readers on
// the render worker see values as they stand.
GameWork& GetGameWork();
PlayWork& GetPlayWork();
SystemWork& GetSystemWork();
ProfileWork& GetProfileWork();
// The copy a save writes (MakeSaveImage).
GameWork& GetSaveImageBuffer();
