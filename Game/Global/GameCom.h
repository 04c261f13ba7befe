#pragma once
// CGameCom: the operations on the game, system and play work: accessors and clamps, new game, the
// content set, the save image and the fix-ups after a load, dresses and the static character, costume
// and item tables, options and the input mode. All of it runs on the update worker unless said.

#include "Engine/File/FileNameInfo.h"
#include "Game/Global/GameWork.h"

#include <cstddef>
#include <cstdint>

struct CharaSetServices;

// The data version of a save made by the first release; its dresses are stored in place.
inline constexpr std::uint32_t kFirstDataVersion = 0x10000;

inline constexpr std::uint32_t kMoneyMax = 99999999;
inline constexpr std::uint32_t kExperienceMax = 99999999;
inline constexpr std::uint32_t kOptionFlagsNewGame = 0x120D8;

// The option reset (new game and the option defaults): bits 0, 1, 2, 5, 8, 9 and 10..12 cleared,
// 3, 4, 6, 7, 13 and 16 set.
constexpr std::uint32_t ResetOptionFlags(std::uint32_t flags) {
    constexpr std::uint32_t kClear = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 5 | 1u << 8 | 1u << 9 | 7u << 10;
    constexpr std::uint32_t kSet = 1u << 3 | 1u << 4 | 1u << 6 | 1u << 7 | 1u << 13 | 1u << 16;
    return (flags & ~kClear) | kSet;
}

// The camera's option bits (off after the reset above).
inline constexpr std::uint32_t kOptionCameraInvertY = 1u << 0;
inline constexpr std::uint32_t kOptionCameraInvertX = 1u << 1;
inline constexpr std::uint32_t kOptionCameraStickReset = 1u << 2;

// What this layer asks of the sound layer. Unset hooks do nothing (and a default volume reads 1.0):
// the sound layer binds them when it starts.
struct GameSoundHooks {
    // The start-up default volume of a sound category, and a category's volume.
    float (*getCategoryVolume)(std::int32_t category) = nullptr;
    void (*setCategoryVolume)(std::int32_t category, float volume) = nullptr;
    // Plays a voice cue by name as the given character's voice.
    void (*playVoiceByName)(const char* cueName, std::int32_t chara) = nullptr;
};

// One item record of resource 14382.
struct ItemInfo {
    std::uint8_t bytes0[24];
    std::uint16_t joint;
    std::int16_t link;
    std::uint8_t attrA;
    std::uint8_t byte29;
    std::int8_t attrB;
    std::int8_t attrC;
    std::uint8_t bytes32[16];
};
static_assert(sizeof(ItemInfo) == 48);

// The 88 resource ids of a dressed character; -1 where unset.
struct CharaResID {
    std::int32_t id[88];
};

namespace CGameCom {

void SetSoundHooks(const GameSoundHooks& hooks);
// Binds both directions between this layer and the sound layer: the hooks above to CDefSound, and the
// sound layer's game-work hooks (system-voice character, volume scales) to the game work.
void BindSoundLayer();
const GameSoundHooks& GetSoundHooks();

// --- blocks and accessors ---
std::uint32_t GetDataVersion();
float GetPlayTime();
std::uint32_t GetMoney();
void SetMoney(std::uint32_t value);
std::uint32_t GetCollectCount();
void SetCollectCount(std::uint32_t value);
std::uint32_t GetCollectTotal();
void SetCollectTotal(std::uint32_t value);
std::int32_t GetMenuEntry();
void SetMenuEntry(std::int32_t value);

// c is a character id 0..101; others are ignored (getters answer 0).
void SetExperience(std::int32_t c, std::uint32_t value);
void AddExperience(std::int32_t c, std::uint32_t points);
std::uint32_t GetExperience(std::int32_t c);
void SetLevel(std::int32_t c, std::uint32_t value);
std::uint32_t GetLevel(std::int32_t c);
std::uint32_t GetStatusA(std::int32_t c);
std::uint32_t GetStatisticB(std::int32_t c);
std::uint32_t GetStatisticC(std::int32_t c);
// kind 0, 1: costumes; 2, 3: hairstyles of forms 0, 1; 4, 5: lingerie of forms 0, 1.
void SetCharaParam(std::int32_t c, std::int32_t kind, std::int32_t value);
std::int32_t GetCharaParam(std::int32_t c, std::int32_t kind);
void SetCharaDress(std::int32_t c, const CharaDressData& dress);
bool GetDressSlot(std::int32_t c, std::int32_t slot, AccessorySlot* out);
void SetDressSlot(std::int32_t c, std::int32_t slot, const AccessorySlot& value);

void SetPlayMode(std::int32_t c, std::uint32_t mode);
void SetPlayCostumeState(std::int32_t c, std::int16_t state);
void SetPlayDamage(std::int32_t c, float damage);
PlayCharaRecord* GetPlayRecord(std::int32_t c);

float GetVolumeScale(std::int32_t k);
void SetVolumeScale(std::int32_t k, float scale);
void SetSysVoiceChara(std::int32_t c);
std::int32_t GetSysVoiceChara();
void SetOptionBit(std::int32_t bit);
void ClearOptionBit(std::int32_t bit);
bool TestOptionBit(std::int32_t bit);

std::uint32_t GetLanguage();
// Also given to the font layer.
void SetLanguage(std::uint32_t language);
std::uint32_t GetGraphicsA();
void SetGraphicsA(std::uint32_t value);
std::uint32_t GetGraphicsB();
void SetGraphicsB(std::uint32_t value);
std::uint32_t GetFrameRate();
void SetFrameRate(std::uint32_t value);
std::uint8_t GetOptionByte();
void SetOptionByte(std::uint8_t value);
bool GetAnisotropic();
void SetAnisotropic(bool on);
std::uint8_t GetSwitchC();
void SetSwitchC(std::uint8_t value);
std::uint8_t GetSwitchD();
void SetSwitchD(std::uint8_t value);
std::uint32_t GetGraphicsPreset();

// Bits outside 0..24255 test clear and are never written.
bool IsUnlock(std::int32_t bit);
void SetUnlock(std::int32_t bit, bool on);
bool IsOptionUnlock(std::int32_t k);
bool IsMysetUsed(std::int32_t k);
// The per-character style byte (alternate form and name) of characters 11, 13, 17 and 21; the other ids
// have none: they read 0 and take no write.
bool HasCharaStyleByte(std::int32_t c);
std::uint8_t GetCharaStyleByte(std::int32_t c);
void SetCharaStyleByte(std::int32_t c, std::uint8_t value);

std::uint32_t GetProfileRecord(std::int32_t kind, std::int32_t entry);
void SetProfileWord(std::int32_t entry, std::int32_t word, std::uint32_t value);
void SetProfileTotals(std::uint32_t totalA, std::uint32_t totalB);

constexpr std::uint32_t GetGameSaveSize() {
    return 0x100000;
}
constexpr std::uint32_t GetSystemSaveSize() {
    return 4096;
}
// The two further constants of the save layer.
constexpr std::uint32_t GetSaveConstantA() {
    return 128;
}
constexpr std::uint32_t GetSaveConstantB() {
    return 2;
}

// Event flags of the play work (0..135).
bool IsPlayEvent(std::int32_t n);
void SetPlayEvent(std::int32_t n, bool on);

// --- lifecycle ---
void InitSystemWork();
void InitGameWork();
void ApplyContentSet();
// Stores index 0..2 when it differs from the stored one; with `copy` also its values.
void ApplyGraphicsPreset(std::int32_t index, bool copy);
// The preset equal to the current values, or -1.
std::int32_t FindGraphicsPreset();
// Preset 0..2's six values in the option rows' order (quality, extra draw, filtering, post effect,
// vertical sync, frame rate); false outside.
bool GetGraphicsPresetValues(std::int32_t index, std::int32_t out[6]);
// The save image of the live game work (which stays unchanged); the buffer of GetSaveImageBuffer.
GameWork* MakeSaveImage();
// save: working runs into the reserve block (working bits cleared); load: back (reserve bits stay).
void RelocateSaveBits(GameWork& work, bool save);
inline constexpr int kRelocatedRunCount = 123;
struct RelocatedRun {
    std::int32_t working;
    std::int32_t reserve;
    std::int32_t length;
};
const RelocatedRun* GetRelocatedRuns();
void AfterLoadGameData(const void* image);
void FixupAfterLoad();
void MigrateGameData(std::uint32_t loaded, std::uint32_t current);
void AfterLoadSystemData(const void* image);
// Each update: the shell's play-time count advances and the game work takes its values.
void AddPlayTime(float frameFactor);

// The collection rewards (0..199; other values none) of category-0 mission m into out[0..2]; bound by
// the mission control. Without it the reward counts of an old image stay as loaded.
using MissionRewardsFn = void (*)(std::int32_t mission, std::int32_t out[3]);
void SetMissionRewardSource(MissionRewardsFn source);
// Through the source; false (out untouched) without one.
bool GetMissionRewards(std::int32_t mission, std::int32_t out[3]);

// --- dresses and static tables ---
// One resident table by its file id (14060, 14205, 14382, 14383, 14384, 16422); a malformed one stays
// unbound, with a debug-log line. The data must outlive its use (resident files do).
void BindStaticTable(FileId id, const void* data, std::uint64_t size);
void ResetStaticTables();
// Records of the small tables; null (or -1, false) outside them.
const std::uint8_t* GetEnemyKindRecord(std::int32_t c);
const std::uint8_t* GetTrainingEntry(std::int32_t n);
// The training table's three header words (the third its entry count); false while it is not bound.
bool GetTrainingHeader(std::int32_t out[3]);
const std::uint8_t* GetTripleEntry(std::int32_t n);
// The stage resource of a stage id (3866 + the table's value).
std::int32_t GetStageResID(std::int32_t stage);
// The boss-gauge record (character id, key, segment count, four sizes) of a character and key.
bool FindStaticPairEntry(std::int32_t c, std::int32_t key, std::uint32_t out[7]);
bool GetCatalogueRecord(std::int32_t r, std::uint32_t* value, std::uint8_t* flag);
// The menus' free-mission set-up (ten words; word 5 the stage, 40 or more meaning stage - 40).
void SetFreeMissionSetup(const std::uint32_t words[10]);
const std::uint32_t* GetFreeMissionSetup();
// Binds the resident tables (a missing or malformed table leaves its pointers empty) and sets up the
// default dresses, presets, rooms and catalogue bits.
void SetupStaticData();
// Forgets the bound resident tables: their files go with the program's exit.
void ClearStaticTables();
inline constexpr FileId kStaticTableIds[] = {14382, 14383, 14384, 14060, 14205, 16422,
                                             14408, 14469, 14571, 14572, 14411, 14573};
// The set-up over the tables bound now (SetupStaticData's second half).
void SetupStaticDefaults();
bool GetDefaultDress(CharaDressData* out, std::int32_t c);
void EmptyDress(CharaDressData* out);
bool GetItemInfo(ItemInfo* out, std::int32_t item);
bool IsItemObtained(std::int32_t item);
std::int32_t GetItemObtainedBit(std::int32_t item);
std::int32_t GetCostumeBaseID(std::int32_t id, std::int32_t c);
std::int32_t GetCostumeSlotNo(std::int32_t id);
void SetStaticObtainedItems();
// Fields whose content is not obtained take the fallback's; true when something changed.
bool ValidateDress(CharaDressData* dress, const CharaDressData& fallback);
void ValidateAllDresses();
// Fields outside their ranges take the fallback's, one debug-log line each; true when something changed.
bool ClampDressRanges(CharaDressData* dress, const CharaDressData& fallback, const char* what);

std::int32_t GetCharaCostumeID(std::int32_t c, std::int32_t id);
bool IsCostumeSelectable(std::int32_t id, std::int32_t c);
bool IsCostumeForChara(std::int32_t slot, std::int32_t c);
std::int32_t GetCostumeModelNo(std::int32_t c, std::int32_t id, std::int32_t colour);
std::int32_t GetLingerieResID(std::int32_t h, bool firstSet);
std::int32_t GetLingerieTexResID(std::int32_t costume, std::int32_t h, std::int32_t set);
bool IsExtraItem(std::int32_t item);
// Small item tests: record index 605 of the first range (ids 0..3999); false for ids 205..209; 1 for
// ids 205..209 and 5 otherwise.
bool IsItemIndex605(std::int32_t item);
bool IsOutsideItems205To209(std::int32_t item);
std::int32_t GetItemValue205To209(std::int32_t item);
std::int32_t GetItemTexResID(std::int32_t item);
// Item record fields by item id; false, -1 or 0 for an id without a record.
bool HasItemAttrA(std::int32_t item);             // byte 28 nonzero: listed, not obtained from the start
bool HasItemAttrB(std::int32_t item);             // byte 30 positive: the item has variants
std::int32_t GetItemAttrB(std::int32_t item);     // byte 30: the variant count
std::int32_t GetItemAttrC(std::int32_t item);     // byte 31: the part class
std::int32_t GetItemSubID(std::int32_t item);     // the partner item (byte 26), -1 for none
bool IsItemValid(std::int32_t item);              // takes two slots: an extra item or one with a partner
bool IsNormalItem(std::int32_t item);             // false for a category's special item (index 207)
std::int32_t GetItemCategory(std::int32_t item);  // 0..4 in either range
bool IsSameItem(std::int32_t a, std::int32_t b);  // the same record, whatever the category
std::int32_t GetItemModelResID(std::int32_t item);
std::int32_t GetItemTexResIDA(std::int32_t item);
std::int32_t GetItemTexResIDB(std::int32_t item);
// The costume record's attribute A (the costume does not break) and B (no lingerie shows).
bool HasCostumeParam(std::int32_t costume);
bool HasCostumeParamB(std::int32_t costume);

// Accessory joints 0..17 ("head" .. "ankle_L") in the picker's six groups (head, body, arms, legs).
inline constexpr std::int32_t kAttachJointCount = 18;
inline constexpr std::int32_t kAttachJointGroupCount = 6;
const char* GetAttachJointName(std::int32_t joint);
// A joint as its group and index in the group; false for a joint outside 0..17.
bool SplitAttachJoint(std::int32_t joint, std::int32_t* group, std::int32_t* index);
// The joint of a group's index; -1 for a group or index outside.
std::int32_t JoinAttachJoint(std::int32_t group, std::int32_t index);

// Dressing-room settings of the game work: presets k 0..4; false (nothing written) outside.
inline constexpr std::int32_t kDressPresetCount = 5;
bool GetDressLightPreset(std::int32_t k, float out[10]);
bool SetDressLightPreset(std::int32_t k, const float values[10]);
bool GetDressCameraPreset(std::int32_t k, std::uint32_t out[8]);
bool SetDressCameraPreset(std::int32_t k, const std::uint32_t values[8]);
void GetDressCamera(std::uint32_t out[8]);
void SetDressCamera(const std::uint32_t values[8]);
std::int32_t GetDressPreset();
bool SetDressPreset(std::int32_t k);
bool GetDressPresetSwitch(std::int32_t k);
bool SetDressPresetSwitch(std::int32_t k, bool on);
// The light direction of a light kind 1..4; zero for any other kind.
void GetDressLightDirection(std::int32_t kind, float out[3]);

// The 88 resource ids of character c in a dress (playable 0..69, enemy kinds 70..94, 97..101).
void SetupCharaResID(CharaResID* out, const CharaDressData& dress, std::int32_t c);
void SetupCharaResIDFromSave(CharaResID* out, std::int32_t c);
void SetupCharaResIDFromPlay(CharaResID* out, std::int32_t c);
// Sets hairstyle k (0..2); the third follows the default's while the first two are the default's.
void SetCharaDressPart(std::int32_t c, std::int32_t k, std::int32_t value);

void SetupPlayDress();
void ResetPlayDress(bool keep);
// The play work's party (the stage's characters) from the game work's player character and its two
// partners, as the mission's set-up left them; an id outside the character records is no member.
void SetupPlayParty();
// The story mode's play dresses of characters 0..69 from their defaults: the costume state (0), the
// costumes and lingerie, and the hairstyles, colours and slots, each as asked.
void SetupAdvDress(bool state, bool costume, bool hairstyles);
// A play record's costume of form 0 or 1 (as the character's own version) and its lingerie.
void SetPlayCostume(std::int32_t c, std::int32_t form, std::int32_t id);
void SetPlayLingerie(std::int32_t c, std::int32_t form, std::int32_t h);
void SaveFinalBattleDress();
void RestoreFinalBattleDress();

// Dressing-room scenes k 0..14 (408 bytes each); k = -1 reads a default scene (kind 0). False outside.
bool GetRoomRecord(std::int32_t k, std::uint8_t out[408]);
bool StoreRoomRecord(std::int32_t k, const std::uint8_t scene[408]);
void ClearRoomRecord(std::int32_t k);
// A fresh scene: cleared, kind 1038, its 224-byte companion record cleared.
void MakeFreshRoomRecord(std::uint8_t scene[408], std::uint8_t companion[224]);

void SetMyset(std::int32_t k, const CharaDressData& dress);
bool GetMysetDress(CharaDressData* out, std::int32_t k);
void ResetMyset(std::int32_t k);
bool GetMysetDressFor(CharaDressData* out, std::int32_t k, std::int32_t c);

// Plays a system voice of the system-voice character; false (nothing played) when it has none.
bool GetSysVoiceName(char* out, std::size_t size);
// A value of weighted record n (Rand() mod 100 against the weights), -1 when there is none.
std::int32_t PickWeighted(std::int32_t n);
bool GetPoint(float position[4], float rotation[4], std::int32_t n, std::int32_t k);
bool FindNearestPoint(float positionOut[4], float rotationOut[4], const float position[3], std::int32_t n);
// Growth record n (0..48) of character c, null outside the table.
const std::uint8_t* GetLevelRecord(std::int32_t c, std::int32_t n);
std::int32_t GetLevelFromExp(std::int32_t c, std::uint32_t experience);
// The picture index of character c's face in texture pack 627, from its level table; -1 without one.
std::int32_t GetFacePictureIndex(std::int32_t c);
bool IsExCutinObj(std::int32_t object);

// The game-data services of the character-set layer (dress and party).
void FillCharaSetServices(CharaSetServices& services);

// --- options and input ---
void SetupSoundDefaults();
void SetSoundVolume(std::int32_t k, float scale);
void ApplySoundVolume();
void ResetInputOptions();
void BuildKeyboardMap();
void BuildPadMap();
// Sync walk: the button texts' copy of the assignments takes what the maps built since the last walk.
void SyncButtonAssignments();
void ApplyMouseAssign();
void MirrorOptionBit16();
void ResetSoundOptions();
// 0 clears bits 10..12; 1 and 2 are stored alone; other values change nothing.
void SetControlType(std::int32_t type);
std::int32_t GetControlType();
bool IsControlTypeOne();
// button 0..23, device 0 keyboard or 1 pad, set 0 or 1; other arguments do nothing (or read 0).
void SetKeyAssign(std::int32_t button, std::uint32_t value, std::int32_t device, std::int32_t set);
std::uint32_t GetKeyAssign(std::int32_t button, std::int32_t device, std::int32_t set);
bool IsKeyAssigned(std::uint32_t code, std::int32_t device);
// The logical button a code is assigned to (either set), -1; pad code 24 is never assigned.
std::int32_t FindAssignedButton(std::uint32_t code, std::int32_t device);
void SetMouseAssign(std::int32_t k, std::uint32_t button);
std::uint32_t GetMouseAssign(std::int32_t k);
std::int32_t FindMouseButtonOf(std::uint32_t logical);
// The primary-table slot (0..23) that holds a keyboard key or a pad code, -1 for none (the key capture
// asks these: a key only the secondary table holds is taken without a swap).
std::int32_t FindKeyboardSlot(std::uint32_t key);
std::int32_t FindPadSlot(std::uint32_t code);
// Update worker, right after the input update (also while inactive): which device the player uses.
void UpdateInputMode();
// The key-configuration page's two lookups the input-mode switch asks (the pressed pad key's code and
// the mouse button released this frame, -1 for none); the program registers the option screen's.
// Unset, both read as none.
struct InputModeProbes {
    std::int32_t (*pressedPadKey)() = nullptr;
    std::int32_t (*pressedMouseButton)() = nullptr;
};
void SetInputModeProbes(const InputModeProbes& probes);
// After a system load and from the option screen: display mode and size, filtering, the shader quality,
// post effects, vertical sync and the frame rate.
void ApplyScreenSettings();
// The shader quality, post effects and vertical sync alone, for a system work that no load brought (the
// renderer's own start values would otherwise stand against what the option screen shows).
void ApplyRendererOptions();
// The renderer's quality level of graphics value A (0 -> 1, 1 -> 2, 2 -> 0).
std::int32_t GetQualityLevel();
// The option values a new system work and a reset both start from (the language is set apart).
void SetSystemOptionDefaults(SystemWork& system);
void ResetSystemOptions(bool detectLanguage);
bool IsInterfaceLanguageNotJapanese();

} // namespace CGameCom
