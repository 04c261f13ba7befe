/*
 * Holds the game, system, play and profile data in one heap block and gives the rest of the
 * program checked access to it by character, slot or bit number. New data starts from
 * InitSystemWork, which also runs InitGameWork. For a save, MakeSaveImage builds a rearranged copy
 * and leaves the live data alone; after a load, AfterLoadGameData copies the image over the live
 * work, undoes the rearrangement, and has FixupAfterLoad bring old or out-of-range content into
 * shape. The order of those load steps matters, because later ones test unlock bits and indices
 * that earlier ones restore or limit.
 */
#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"

#include "Engine/File/CharaResourceSet.h"
#include "Engine/File/FileNameInfo.h"
#include "Game/Global/IniFile.h"
#include "Game/Global/PlayTime.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using platform::os::DebugPrint;

// The shared state behind the accessors here. InitGameWork resets game, play and profile, and
// InitSystemWork also resets system; the sound hooks and the mission reward source are left as
// registered, so they need not be set again for a new game.
struct Blocks {
    GameWork game{};
    GameWork saveImage{};
    SystemWork system{};
    PlayWork play{};
    ProfileWork profile{};
    GameSoundHooks sound{};
    CGameCom::MissionRewardsFn missionRewards = nullptr;
};

// Heap-held so the 2 MiB of game work do not sit in the image's zero pages twice over.
Blocks& G() {
    // Built on the first call, with members value-initialised. The block is not replaced
    // afterwards, so references from GetGameWork and its siblings stay valid across resets and
    // loads, which write into it in place.
    static const std::unique_ptr<Blocks> blocks = std::make_unique<Blocks>();
    return *blocks;
}

// Both ends are inclusive, so a single bit is written with the same number twice, as in {730,
// 730}.
struct BitRun {
    std::int32_t first;
    std::int32_t last;
};

// Sets or clears whole runs of bits in an array of 32-bit words. Run {720, 722} touches word 22
// (720 / 32), bits 16 to 18. There is no bounds check, so the runs must lie inside the array.
void SetRuns(std::uint32_t* words, std::initializer_list<BitRun> runs, bool on) {
    for (const BitRun& run : runs) {
        for (std::int32_t bit = run.first; bit <= run.last; ++bit) {
            if (on) {
                words[bit / 32] |= 1u << (bit % 32);
            } else {
                words[bit / 32] &= ~(1u << (bit % 32));
            }
        }
    }
}

// Expects a bit number already checked by the caller, as IsUnlock and IsPlayEvent do; a negative
// or too large number would read outside the array.
bool TestBit(const std::uint32_t* words, std::int32_t bit) {
    return (words[bit / 32] >> (bit % 32) & 1u) != 0;
}

void PutBit(std::uint32_t* words, std::int32_t bit, bool on) {
    if (on) {
        words[bit / 32] |= 1u << (bit % 32);
    } else {
        words[bit / 32] &= ~(1u << (bit % 32));
    }
}

// The guard for the per-character accessors: with a bad id the setters do nothing and the value
// getters return 0.
bool IsChara(std::int32_t c) {
    return c >= 0 && c < kCharaRecordCount;
}

// Each entry pairs a run of working unlock bits with a run of reserve bits and gives their length.
// The first one maps 13709..13715 to 15319..15325. RelocateSaveBits reads the table in both
// directions, so existing saves depend on these numbers.
constexpr CGameCom::RelocatedRun kRelocatedRuns[CGameCom::kRelocatedRunCount] = {
    {13709, 15319, 7}, {7351, 15326, 2},  {7420, 15328, 1},  {7425, 15329, 5},  {8170, 15334, 1},
    {8174, 15335, 1},  {14091, 15336, 8}, {14099, 15405, 2}, {846, 15344, 3},   {852, 15347, 2},
    {729, 15349, 1},   {781, 15350, 1},   {875, 15351, 1},   {1615, 15352, 1},  {5316, 15353, 1},
    {10047, 15354, 1}, {8515, 15355, 1},  {13551, 15356, 1}, {731, 15357, 1},   {783, 15358, 1},
    {785, 15359, 1},   {787, 15360, 1},   {789, 15361, 1},   {1616, 15362, 4},  {3500, 15366, 1},
    {3616, 15367, 1},  {4108, 15407, 1},  {876, 15368, 4},   {5754, 15372, 1},  {5774, 15373, 1},
    {5794, 15374, 1},  {5814, 15375, 1},  {5834, 15376, 1},  {5854, 15377, 1},  {5755, 15378, 1},
    {5775, 15379, 1},  {5795, 15380, 1},  {5815, 15381, 1},  {5835, 15382, 1},  {5855, 15383, 1},
    {5752, 15384, 1},  {5772, 15385, 1},  {5792, 15386, 1},  {5812, 15387, 1},  {5832, 15388, 1},
    {5852, 15389, 1},  {10048, 15390, 4}, {8516, 15394, 4},  {5317, 15398, 4},  {3538, 15402, 1},
    {3555, 15404, 2},  {13545, 15408, 2}, {7421, 15410, 4},  {14082, 15414, 9}, {10043, 15423, 4},
    {8511, 15427, 4},  {8535, 15431, 1},  {5311, 15432, 5},  {1611, 15437, 4},  {5751, 15441, 1},
    {5753, 15442, 1},  {5771, 15443, 1},  {5773, 15444, 1},  {5791, 15445, 1},  {5793, 15446, 1},
    {5811, 15447, 1},  {5813, 15448, 1},  {5831, 15449, 1},  {5833, 15450, 1},  {5851, 15451, 1},
    {5853, 15452, 1},  {774, 15453, 1},   {776, 15454, 1},   {778, 15455, 1},   {780, 15456, 1},
    {871, 15457, 4},   {4007, 15461, 1},  {4002, 15462, 1},  {3614, 15463, 1},  {4114, 15464, 1},
    {3552, 15465, 1},  {3553, 15469, 1},  {3554, 15466, 1},  {3557, 15467, 1},  {3558, 15468, 1},
    {7430, 15470, 3},  {8167, 15473, 3},  {14105, 15476, 6}, {10053, 15482, 1}, {10065, 15483, 2},
    {8521, 15485, 1},  {8533, 15486, 2},  {5324, 15488, 1},  {5334, 15489, 2},  {1621, 15491, 1},
    {1685, 15492, 2},  {5757, 15494, 1},  {5777, 15495, 1},  {5797, 15496, 1},  {5817, 15497, 1},
    {5837, 15498, 1},  {5857, 15499, 1},  {6222, 15500, 1},  {6242, 15501, 1},  {6262, 15502, 1},
    {6282, 15503, 1},  {6302, 15504, 1},  {6322, 15505, 1},  {6223, 15506, 1},  {6243, 15507, 1},
    {6263, 15508, 1},  {6283, 15509, 1},  {6303, 15510, 1},  {6323, 15511, 1},  {735, 15512, 1},
    {744, 15513, 3},   {791, 15516, 1},   {900, 15517, 4},   {3511, 15521, 1},  {4006, 15522, 1},
    {3510, 15523, 1},  {3706, 15524, 1},  {3707, 15525, 1},
};

// Indexed by logical button, in the same order as the pad table below. Buttons 19 to 21 have 0
// here and kNoPadButton there, so by default they have neither a key nor a pad button.
constexpr std::uint32_t kDefaultKeys[kLogicalButtons] = {17, 31, 30, 32, 72, 76, 75, 77, 200, 208, 203, 205,
                                                         23, 24, 38, 37, 16, 19, 15, 0,  0,   0,   2,   5};
constexpr std::uint32_t kDefaultPad[kLogicalButtons] = {14, 15, 16, 17, 18, 19, 20, 21, 2,  4,  5,  3,
                                                        13, 10, 11, 12, 6,  7,  1,  24, 24, 24, 22, 23};
constexpr std::uint32_t kDefaultMouse[3] = {15, 12, 6};
// Marks a logical button without a pad button. The pad table needs this value where the key and
// mouse tables use 0.
constexpr std::uint32_t kNoPadButton = 24;

struct GraphicsPreset {
    std::uint32_t a, b;
    std::uint8_t anisotropic, c, d;
    std::uint32_t frameRate;
};
// The three selectable presets, in the field order of GraphicsPreset. Presets 1 and 2 differ only
// in the anisotropic and d fields.
constexpr GraphicsPreset kGraphicsPresets[3] = {{2, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 1}};

constexpr std::uint32_t kVersionWithCollectionCounts = 0x10001;
constexpr std::uint32_t kVersionWithCharacter27 = 0x10004;
constexpr std::int32_t kCharaLevelClampCount = 34;
// The highest level FixupAfterLoad lets through; a loaded level of 60 becomes 49.
constexpr std::uint32_t kLevelIndexMax = 49;

} // namespace

GameWork& GetGameWork() {
    return G().game;
}
PlayWork& GetPlayWork() {
    return G().play;
}
SystemWork& GetSystemWork() {
    return G().system;
}
ProfileWork& GetProfileWork() {
    return G().profile;
}
GameWork& GetSaveImageBuffer() {
    return G().saveImage;
}

namespace CGameCom {

void SetSoundHooks(const GameSoundHooks& hooks) {
    G().sound = hooks;
}
const GameSoundHooks& GetSoundHooks() {
    return G().sound;
}
void SetMissionRewardSource(MissionRewardsFn source) {
    G().missionRewards = source;
}
// Returns false and leaves out untouched while no source is registered, so a caller must test the
// result before reading the three values.
bool GetMissionRewards(std::int32_t mission, std::int32_t out[3]) {
    if (G().missionRewards == nullptr) {
        return false;
    }
    G().missionRewards(mission, out);
    return true;
}

std::uint32_t GetDataVersion() {
    return G().game.version;
}
float GetPlayTime() {
    return G().game.playFrames;
}
std::uint32_t GetMoney() {
    return G().game.money;
}
// Limits the amount to kMoneyMax, so the caller may pass a sum that exceeds it, provided the sum
// itself has not wrapped.
void SetMoney(std::uint32_t value) {
    G().game.money = std::min(value, kMoneyMax);
}
std::uint32_t GetCollectCount() {
    return G().game.collectCount;
}
void SetCollectCount(std::uint32_t value) {
    G().game.collectCount = value;
}
std::uint32_t GetCollectTotal() {
    return G().game.collectTotal;
}
void SetCollectTotal(std::uint32_t value) {
    G().game.collectTotal = value;
}
std::int32_t GetMenuEntry() {
    return G().game.menuEntry;
}
void SetMenuEntry(std::int32_t value) {
    G().game.menuEntry = value;
}

void SetExperience(std::int32_t c, std::uint32_t value) {
    if (IsChara(c)) {
        G().game.chara[c].experience = value;
    }
}
void AddExperience(std::int32_t c, std::uint32_t points) {
    if (IsChara(c)) {
        std::uint32_t& exp = G().game.chara[c].experience;
        // The sum is formed in 64 bits so it cannot wrap before the cap is applied. In 32 bits,
        // 0xFFFFFFF0 plus 0x20 would give 0x10 and the character would lose nearly all experience.
        exp = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(exp) + points, kExperienceMax));
    }
}
std::uint32_t GetExperience(std::int32_t c) {
    return IsChara(c) ? G().game.chara[c].experience : 0;
}
void SetLevel(std::int32_t c, std::uint32_t value) {
    if (IsChara(c)) {
        G().game.chara[c].level = value;
    }
}
std::uint32_t GetLevel(std::int32_t c) {
    return IsChara(c) ? G().game.chara[c].level : 0;
}
std::uint32_t GetStatusA(std::int32_t c) {
    return IsChara(c) ? G().game.chara[c].statusA : 0;
}
std::uint32_t GetStatisticB(std::int32_t c) {
    return IsChara(c) ? G().game.chara[c].statisticB : 0;
}
std::uint32_t GetStatisticC(std::int32_t c) {
    return IsChara(c) ? G().game.chara[c].statisticC : 0;
}

void SetCharaDress(std::int32_t c, const CharaDressData& dress) {
    if (IsChara(c)) {
        G().game.chara[c].dress = dress;
    }
}
// Copies the slot out, so changes reach the game work only through SetDressSlot. On a bad
// character or slot it returns false and does not write to out.
bool GetDressSlot(std::int32_t c, std::int32_t slot, AccessorySlot* out) {
    if (!IsChara(c) || slot < 0 || slot >= kAccessorySlotCount) {
        return false;
    }
    *out = G().game.chara[c].dress.slot[slot];
    return true;
}
void SetDressSlot(std::int32_t c, std::int32_t slot, const AccessorySlot& value) {
    if (IsChara(c) && slot >= 0 && slot < kAccessorySlotCount) {
        G().game.chara[c].dress.slot[slot] = value;
    }
}

void SetPlayMode(std::int32_t c, std::uint32_t mode) {
    if (IsChara(c)) {
        G().play.chara[c].mode = mode;
    }
}
void SetPlayCostumeState(std::int32_t c, std::int16_t state) {
    if (IsChara(c)) {
        // Widened through a signed 32-bit value, so a negative state keeps its sign bits: -1 is
        // stored as 0xFFFFFFFF, not 0x0000FFFF.
        G().play.chara[c].costumeState = static_cast<std::uint32_t>(static_cast<std::int32_t>(state));
    }
}
void SetPlayDamage(std::int32_t c, float damage) {
    if (IsChara(c)) {
        G().play.chara[c].damage = damage;
    }
}
// Returns the live record, not a copy, and null for a bad id. InitGameWork resets the contents in
// place, so a kept pointer then sees the cleared values.
PlayCharaRecord* GetPlayRecord(std::int32_t c) {
    return IsChara(c) ? &G().play.chara[c] : nullptr;
}

float GetVolumeScale(std::int32_t k) {
    return k >= 0 && k < 3 ? G().game.volume[k] : 0.0f;
}
void SetVolumeScale(std::int32_t k, float scale) {
    if (k >= 0 && k < 3) {
        G().game.volume[k] = scale;
    }
}
void SetSysVoiceChara(std::int32_t c) {
    G().game.sysVoiceChara = static_cast<std::int16_t>(c);
}
std::int32_t GetSysVoiceChara() {
    return G().game.sysVoiceChara;
}
void SetOptionBit(std::int32_t bit) {
    if (bit >= 0 && bit < 32) {
        G().game.optionFlags |= 1u << bit;
    }
}
void ClearOptionBit(std::int32_t bit) {
    if (bit >= 0 && bit < 32) {
        G().game.optionFlags &= ~(1u << bit);
    }
}
bool TestOptionBit(std::int32_t bit) {
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    return bit >= 0 && bit < 32 && (G().game.optionFlags >> bit & 1u) != 0;
}

std::uint32_t GetLanguage() {
    return G().system.language;
}
// The language is kept in the system work and also handed to CFileNameInfo. Writing the field
// directly would leave the two disagreeing.
void SetLanguage(std::uint32_t language) {
    G().system.language = language;
    CFileNameInfo::SetLanguage(static_cast<std::int32_t>(language));
}
std::uint32_t GetGraphicsA() {
    return G().system.graphicsA;
}
void SetGraphicsA(std::uint32_t value) {
    G().system.graphicsA = value;
}
std::uint32_t GetGraphicsB() {
    return G().system.graphicsB;
}
void SetGraphicsB(std::uint32_t value) {
    G().system.graphicsB = value;
}
std::uint32_t GetFrameRate() {
    return G().system.frameRate;
}
void SetFrameRate(std::uint32_t value) {
    G().system.frameRate = value;
}
std::uint8_t GetOptionByte() {
    return G().system.optionByte;
}
void SetOptionByte(std::uint8_t value) {
    G().system.optionByte = value;
}
bool GetAnisotropic() {
    return G().system.anisotropic != 0;
}
void SetAnisotropic(bool on) {
    G().system.anisotropic = on ? 1 : 0;
}
std::uint8_t GetSwitchC() {
    return G().system.switchC;
}
void SetSwitchC(std::uint8_t value) {
    G().system.switchC = value;
}
std::uint8_t GetSwitchD() {
    return G().system.switchD;
}
void SetSwitchD(std::uint8_t value) {
    G().system.switchD = value;
}
std::uint32_t GetGraphicsPreset() {
    return G().system.preset;
}

// A number outside the array reads as locked. Callers use this to pass computed bit numbers
// without checking them first.
bool IsUnlock(std::int32_t bit) {
    return bit >= 0 && bit < kUnlockBitCount && TestBit(G().game.unlock, bit);
}
void SetUnlock(std::int32_t bit, bool on) {
    if (bit >= 0 && bit < kUnlockBitCount) {
        PutBit(G().game.unlock, bit, on);
    }
}
bool HasCharaStyleByte(std::int32_t c) {
    return c == 11 || c == 13 || c == 17 || c == 21;
}

// Characters without a style byte read as 0, whatever their charaFlags entry holds, and
// SetCharaStyleByte leaves that entry alone.
std::uint8_t GetCharaStyleByte(std::int32_t c) {
    return HasCharaStyleByte(c) ? G().game.charaFlags[c] : std::uint8_t{0};
}

void SetCharaStyleByte(std::int32_t c, std::uint8_t value) {
    if (HasCharaStyleByte(c)) {
        G().game.charaFlags[c] = value;
    }
}

// Maps k 0..3 to unlock bits 13836..13839. FixupAfterLoad clears the first two and ApplyContentSet
// sets the last two, so these options do not simply follow what the save carried.
bool IsOptionUnlock(std::int32_t k) {
    return k >= 0 && k < 4 && IsUnlock(13836 + k);
}
bool IsMysetUsed(std::int32_t k) {
    return k >= 0 && k < kMysetCount && G().game.myset[k].used != 0;
}

// The kind numbers have gaps, so they are shifted onto the word array: 0..2 read words 0..2, 4 and
// 5 read words 3 and 4, and 9..12 read words 6..9. Kinds 3 and 6 are totals and ignore entry.
// Other kinds, or a bad entry for a per-entry kind, give 0.
std::uint32_t GetProfileRecord(std::int32_t kind, std::int32_t entry) {
    const ProfileWork& profile = G().profile;
    const bool inside = entry >= 0 && entry < static_cast<std::int32_t>(std::size(profile.entry));
    switch (kind) {
    case 0:
    case 1:
    case 2:
        return inside ? profile.entry[entry].word[kind] : 0;
    case 3:
        return profile.totalA;
    case 4:
    case 5:
        return inside ? profile.entry[entry].word[kind - 1] : 0;
    case 6:
        return profile.totalB;
    case 9:
    case 10:
    case 11:
    case 12:
        return inside ? profile.entry[entry].word[kind - 3] : 0;
    default:
        return 0;
    }
}
// Takes the word index, not the kind number of GetProfileRecord: word 3 written here is read back
// there as kind 4. Words outside 0..3 are ignored.
void SetProfileWord(std::int32_t entry, std::int32_t word, std::uint32_t value) {
    ProfileWork& profile = G().profile;
    if (entry >= 0 && entry < static_cast<std::int32_t>(std::size(profile.entry)) && word >= 0 && word < 4) {
        profile.entry[entry].word[word] = value;
    }
}
void SetProfileTotals(std::uint32_t totalA, std::uint32_t totalB) {
    G().profile.totalA = totalA;
    G().profile.totalB = totalB;
}

bool IsPlayEvent(std::int32_t n) {
    return n >= 0 && n < kPlayEventFlagCount && TestBit(G().play.eventFlags, n);
}
void SetPlayEvent(std::int32_t n, bool on) {
    if (n >= 0 && n < kPlayEventFlagCount) {
        PutBit(G().play.eventFlags, n, on);
    }
}

// Sets up everything from scratch. The system work is cleared first, since clearing it later would
// wipe the language and option defaults stored below. It also starts a new game through
// InitGameWork, so calling it during play discards the current progress.
void InitSystemWork() {
    G().system = SystemWork{};
    BindSoundLayer();
    // The character sets read dresses and the party from here.
    CharaSetServices services;
    FillCharaSetServices(services);
    CharaResourceSet::SetServices(services);
    SetupSoundDefaults();
    InitGameWork();
    SetLanguage(static_cast<std::uint32_t>(IniFile::GetLanguage()));
    SetSystemOptionDefaults(G().system);
    ApplyRendererOptions();
}

void InitGameWork() {
    GameWork& game = G().game;
    // Zeroes the whole record, so only fields with another starting value need setting below. This
    // and the copy in AfterLoadGameData require GameWork to stay a plain, trivially copyable type.
    std::memset(&game, 0, sizeof(game));
    G().play = PlayWork{};
    G().profile = ProfileWork{};
    // The running play-time total is kept outside the game work. Without this reset the next
    // AddPlayTime would copy the previous game's total into the new one.
    SetTotalPlayFrames(0.0f);

    for (CharaRecord& record : game.chara) {
        std::fill(std::begin(record.best0), std::end(record.best0), -1);
    }
    std::fill(std::begin(game.best0), std::end(game.best0), -1);

    std::uint32_t* bits = game.unlock;
    SetRuns(bits,
            {{0, 9},         {5740, 5749},   {5760, 5769},   {5780, 5789},   {5800, 5809},   {5820, 5829},
             {5840, 5849},   {720, 722},     {730, 730},     {732, 732},     {760, 765},     {805, 805},
             {767, 768},     {770, 771},     {4000, 4000},   {4003, 4004},   {1600, 1609},   {10243, 10284},
             {8060, 8088},   {13623, 13661}, {13540, 13544}, {13547, 13550}, {13554, 13555}, {13557, 13558},
             {13561, 13561}, {13563, 13563}, {13566, 13567}, {13569, 13596}, {13609, 13613}, {13616, 13617},
             {13673, 13689}, {13702, 13706}, {13709, 13710}, {8500, 8509},   {81, 84},       {86, 139},
             {10612, 10612}, {13247, 13247}},
            true);

    for (std::uint8_t& marks : game.awardMarks) {
        marks &= 0xC0;
    }

    std::fill(std::begin(game.volume), std::end(game.volume), 1.0f);
    game.optionFlags = ResetOptionFlags(game.optionFlags);
    game.player = 0;
    // -1 stands for no partner, which is why ClampLoadedFields accepts it as well as the playable
    // ids.
    game.partner[0] = game.partner[1] = -1;
    game.school = -1;
    game.menuEntry = -1;
    game.sysVoiceChara = 0;

    // Must come after the clearing above, because the assignment tables live in the game work. It
    // also rebuilds the maps derived from them.
    ResetInputOptions();
    MirrorOptionBit16();
    game.difficulty = 1;
}

// Forces fixed groups of unlock bits off and on, whatever a loaded image had in them. The two
// lists interleave but share no bit (20 is cleared while 19 and 21 are set), so their order does
// not matter. Keep it that way when adding runs, or the second list wins.
void ApplyContentSet() {
    std::uint32_t* bits = G().game.unlock;
    SetRuns(bits, {{20, 20},     {22, 24},     {27, 32},       {800, 804},    {849, 851},   {962, 962},
                   {966, 966},   {968, 971},   {982, 1009},    {1675, 1683},  {1687, 1689}, {3529, 3530},
                   {3621, 3624}, {3627, 3629}, {3708, 3719},   {3811, 3819},  {3902, 3919}, {4008, 4008},
                   {4015, 4019}, {4213, 4229}, {10287, 10313}, {15050, 15117}},
            false);
    SetRuns(bits,
            {{10, 19},       {21, 21},       {33, 34},       {728, 729},     {731, 731},     {735, 735},
             {744, 746},     {750, 751},     {772, 772},     {774, 774},     {776, 776},     {778, 778},
             {780, 781},     {783, 783},     {785, 785},     {787, 787},     {789, 789},     {791, 791},
             {824, 829},     {831, 831},     {833, 843},     {846, 848},     {852, 853},     {870, 889},
             {900, 908},     {923, 934},     {960, 961},     {963, 965},     {967, 967},     {972, 981},
             {1610, 1619},   {1621, 1621},   {1642, 1646},   {1685, 1686},   {1690, 1694},   {3500, 3500},
             {3506, 3508},   {3510, 3511},   {3517, 3517},   {3519, 3519},   {3525, 3528},   {3532, 3541},
             {3552, 3558},   {3605, 3606},   {3608, 3609},   {3614, 3614},   {3616, 3616},   {3619, 3620},
             {3625, 3626},   {3702, 3703},   {3705, 3707},   {3800, 3800},   {3805, 3806},   {3810, 3810},
             {3825, 3825},   {3900, 3901},   {4001, 4002},   {4006, 4007},   {4009, 4014},   {4105, 4106},
             {4108, 4108},   {4114, 4114},   {4200, 4212},   {5310, 5320},   {5324, 5324},   {5334, 5335},
             {5750, 5755},   {5757, 5757},   {5770, 5775},   {5777, 5777},   {5790, 5795},   {5797, 5797},
             {5810, 5815},   {5817, 5817},   {5830, 5835},   {5837, 5837},   {5850, 5855},   {5857, 5857},
             {6222, 6223},   {6242, 6243},   {6262, 6263},   {6282, 6283},   {6302, 6303},   {6322, 6323},
             {7420, 7432},   {8167, 8170},   {8174, 8174},   {8510, 8519},   {8521, 8521},   {8533, 8535},
             {10042, 10051}, {10053, 10053}, {10065, 10066}, {10285, 10286}, {13456, 13456}, {13545, 13546},
             {13551, 13551}, {13618, 13619}, {13711, 13712}, {13838, 13839}, {14080, 14100}, {14105, 14110},
             {15018, 15049}, {15318, 15318}},
            true);
    // Event flags belong to the play work, which is not part of the loaded game image, so they
    // have to be set here again and not restored from the save.
    SetRuns(G().play.eventFlags,
            {{46, 71}, {100, 100}, {102, 121}, {123, 123}, {127, 128}, {132, 132}, {134, 135}}, true);
}

// Stores the preset number and, with copy, its six values. Without copy only the number changes.
// Choosing the number already stored does nothing even with copy, so values changed through the
// single setters stay as they are.
void ApplyGraphicsPreset(std::int32_t index, bool copy) {
    SystemWork& system = G().system;
    if (index < 0 || index > 2 || static_cast<std::uint32_t>(index) == system.preset) {
        return;
    }
    system.preset = static_cast<std::uint32_t>(index);
    if (copy) {
        const GraphicsPreset& preset = kGraphicsPresets[index];
        system.graphicsA = preset.a;
        system.graphicsB = preset.b;
        system.anisotropic = preset.anisotropic;
        system.switchC = preset.c;
        system.switchD = preset.d;
        system.frameRate = preset.frameRate;
    }
}

// Compares the current values, not the stored preset number. All six must match: preset 1 with
// anisotropic switched on equals no entry and gives -1.
std::int32_t FindGraphicsPreset() {
    const SystemWork& system = G().system;
    for (std::int32_t k = 0; k < 3; ++k) {
        const GraphicsPreset& preset = kGraphicsPresets[k];
        if (system.graphicsA == preset.a && system.graphicsB == preset.b &&
            system.anisotropic == preset.anisotropic && system.switchC == preset.c &&
            system.switchD == preset.d && system.frameRate == preset.frameRate) {
            return k;
        }
    }
    return -1;
}

// Fills out in the order a, b, anisotropic, c, d, frame rate. On a bad index it returns false and
// writes nothing.
bool GetGraphicsPresetValues(std::int32_t index, std::int32_t out[6]) {
    if (index < 0 || index > 2) {
        return false;
    }
    const GraphicsPreset& preset = kGraphicsPresets[index];
    const std::uint32_t values[6] = {preset.a, preset.b, preset.anisotropic, preset.c, preset.d, preset.frameRate};
    for (int k = 0; k < 6; ++k) {
        out[k] = static_cast<std::int32_t>(values[k]);
    }
    return true;
}

// Builds the image to write from a copy, so the running game keeps its dresses and unlock bits.
// Real dresses move to the saved arrays and defaults take their place; FixupAfterLoad moves them
// back. The result points at the one shared buffer, so the next call overwrites it.
GameWork* MakeSaveImage() {
    GameWork& image = G().saveImage;
    image = G().game;
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        image.savedDress[c] = image.chara[c].dress;
        GetDefaultDress(&image.chara[c].dress, c);
    }
    for (std::int32_t k = 0; k < kMysetCount; ++k) {
        // Unused presets are skipped here and in FixupAfterLoad alike, so their records pass
        // through unchanged.
        if (image.myset[k].used != 0) {
            image.savedMysetDress[k] = image.myset[k].dress;
            GetDefaultDress(&image.myset[k].dress, 0);
        }
    }
    // Works on the image only. Applied to the live work, the save direction would clear unlock
    // bits the game is still using.
    RelocateSaveBits(image, true);
    return &image;
}

// Saving moves each working bit to its reserve place and clears the original: bit 13711 goes to
// 15321 and then reads as locked in the image. Loading copies the reserve bit back and overwrites
// the working bit even when the reserve bit is clear; the reserve itself is left as it was.
void RelocateSaveBits(GameWork& work, bool save) {
    std::uint32_t* bits = work.unlock;
    for (const RelocatedRun& run : kRelocatedRuns) {
        for (std::int32_t i = 0; i < run.length; ++i) {
            if (save) {
                PutBit(bits, run.reserve + i, TestBit(bits, run.working + i));
                PutBit(bits, run.working + i, false);
            } else {
                PutBit(bits, run.working + i, TestBit(bits, run.reserve + i));
            }
        }
    }
}

// The result has kRelocatedRunCount entries and no end marker.
const RelocatedRun* GetRelocatedRuns() {
    return kRelocatedRuns;
}

// Makes a loaded image the current game. The image must hold at least sizeof(GameWork) bytes,
// since that much is copied without a check.
void AfterLoadGameData(const void* image) {
    GameWork& game = G().game;
    std::memcpy(&game, image, sizeof(game));
    // The loaded total goes into the play-time counter first and both fields are then read back
    // from it, so frames and seconds agree and AddPlayTime continues from the loaded time.
    SetTotalPlayFrames(game.playFrames);
    game.playFrames = GetTotalPlayFrames();
    game.playSeconds = GetPlaySeconds();
    ApplySoundVolume();
    BuildKeyboardMap();
    BuildPadMap();
    ApplyMouseAssign();
    MirrorOptionBit16();
    // Has to run before FixupAfterLoad. Bit 731, for example, is both relocated and set by
    // ApplyContentSet; in the other order the reserve bit would overwrite the content set's value.
    RelocateSaveBits(game, false);
    FixupAfterLoad();
    // Stamped last, because FixupAfterLoad reads the image's own version from this field to choose
    // its conversions. Afterwards the work counts as current, so a later save and load does not
    // convert it again.
    game.version = CFileNameInfo::GetDataVersion();
}

namespace {

// The character and preset dresses of a loaded image, each field inside its range.
void ClampLoadedDresses(GameWork& game) {
    char what[32];
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        CharaDressData fallback;
        GetDefaultDress(&fallback, c);
        std::snprintf(what, sizeof(what), "character %d", c);
        ClampDressRanges(&game.chara[c].dress, fallback, what);
    }
    CharaDressData fallback;
    // Presets belong to no character, so they fall back to the default dress of character 0, the
    // same one MakeSaveImage puts in their place.
    GetDefaultDress(&fallback, 0);
    for (std::int32_t k = 0; k < kMysetCount; ++k) {
        if (game.myset[k].used != 0) {
            std::snprintf(what, sizeof(what), "preset %d", k);
            ClampDressRanges(&game.myset[k].dress, fallback, what);
        }
    }
}

// The other loaded fields later used as indices or unlock bits.
void ClampLoadedFields(GameWork& game) {
    // The field is unsigned, so a negative value in the image shows up as a huge number and this
    // one comparison catches it too.
    if (game.player >= static_cast<std::uint32_t>(kPlayableCount)) {
        DebugPrint("CGameCom::FixupAfterLoad: player character %u out of range\n", game.player);
        game.player = 0;
    }
    for (std::int32_t& partner : game.partner) {
        if (partner < -1 || partner >= kPlayableCount) {
            DebugPrint("CGameCom::FixupAfterLoad: partner character %d out of range\n", partner);
            partner = -1;
        }
    }
    if (game.sysVoiceChara < 0 || game.sysVoiceChara >= kPlayableCount) {
        DebugPrint("CGameCom::FixupAfterLoad: system-voice character %d out of range\n", game.sysVoiceChara);
        game.sysVoiceChara = 0;
    }
    // Preset names are printed: each ends inside its record.
    for (MysetRecord& myset : game.myset) {
        // Ends the name even if the image filled the whole array; a shorter name already has its
        // own terminator and is not changed.
        myset.name[sizeof(myset.name) - 1] = '\0';
    }
    DressRoomSettings& room = game.dressRoom;
    if (room.currentPreset < 0 || room.currentPreset > 4) {
        DebugPrint("CGameCom::FixupAfterLoad: dressing-room preset %d out of range\n", room.currentPreset);
        room.currentPreset = 0;
    }
    for (std::uint32_t& kind : room.lightKind) {
        if (kind > 4) {
            DebugPrint("CGameCom::FixupAfterLoad: light kind %u out of range\n", kind);
            kind = 0;
        }
    }
}

// Copies the bytes because room entries sit in a byte array, where a direct 16-bit access could be
// misaligned.
std::int16_t ReadI16(const std::uint8_t* bytes) {
    std::int16_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

void WriteI16(std::uint8_t* bytes, std::int16_t value) {
    std::memcpy(bytes, &value, sizeof(value));
}

// Folds the old range 0..100 into five codes: 90 becomes 2, 100 becomes 4, and anything outside
// 1..100 becomes 0. It must run only once per entry, since a second pass would take the new code 2
// for an old value and turn it into 1.
std::int16_t RecodeRoomEntry(std::int16_t value) {
    if (value >= 1 && value <= 86) {
        return 1;
    }
    if (value >= 87 && value <= 93) {
        return 2;
    }
    if (value >= 94 && value <= 99) {
        return 3;
    }
    return value == 100 ? 4 : 0;
}

// Puts all three axes back to 100 for items that have a valid record index but are not normal
// items. Empty slots hold -1, for which ItemIndex returns -1, so they are skipped.
void ResetSpecialItemScale(CharaDressData& dress, bool* changed) {
    for (AccessorySlot& slot : dress.slot) {
        if (ItemIndex(slot.item) >= 0 && !IsNormalItem(slot.item)) {
            for (std::int16_t& axis : slot.scale) {
                *changed = *changed || axis != 100;
                axis = 100;
            }
        }
    }
}

} // namespace

// Expects the image already copied in and its bits moved back by RelocateSaveBits. It restores the
// dresses, limits ranges, settles the unlock bits, and only then runs the version conversions that
// depend on them.
void FixupAfterLoad() {
    GameWork& game = G().game;
    const std::uint32_t loaded = game.version;
    const std::uint32_t current = CFileNameInfo::GetDataVersion();

    SetUnlock(13457, false);
    SetUnlock(13836, false);
    SetUnlock(13837, false);

    // A first-release image keeps its dresses in place; every other one carries them beside the records,
    // a newer one too (else its dresses would be lost on the next save).
    if (loaded != kFirstDataVersion) {
        for (std::int32_t c = 0; c < kPlayableCount; ++c) {
            game.chara[c].dress = game.savedDress[c];
        }
        for (std::int32_t k = 0; k < kMysetCount; ++k) {
            if (game.myset[k].used != 0) {
                game.myset[k].dress = game.savedMysetDress[k];
            }
        }
    }
    // Limits come after the dresses are moved back, since the saved arrays are what the image
    // really carried, and before the steps below that use these fields as indices or bit numbers.
    ClampLoadedDresses(game);
    ClampLoadedFields(game);

    SetRuns(game.unlock, {{13458, 13538}}, false);
    SetStaticObtainedItems();
    ApplyContentSet();
    ValidateAllDresses();
    // Runs after ApplyContentSet because it tests unlock bits 10 and 15 as fallback characters,
    // and the content set is what turns those on.
    MigrateGameData(loaded, current);

    for (std::int32_t c = 0; c < kCharaLevelClampCount; ++c) {
        game.chara[c].level = std::min(game.chara[c].level, kLevelIndexMax);
    }

    for (RoomRecord& room : game.room) {
        // Values 0..100 are kept; from 101 up the byte is zeroed and the room is marked used.
        if (room.scene[6] > 100) {
            room.scene[6] = 0;
            room.used = 1;
        }
    }

    for (std::int32_t c = 0; c <= 34; ++c) {
        bool changed = false;
        ResetSpecialItemScale(game.chara[c].dress, &changed);
    }
    for (MysetRecord& myset : game.myset) {
        if (myset.used != 0) {
            bool changed = false;
            ResetSpecialItemScale(myset.dress, &changed);
        }
    }

    // One-time conversion for first-release images. Repeating it would damage converted data, as
    // RecodeRoomEntry cannot tell new codes from old values. Without a reward source the counts
    // stay as loaded, but the steps after it still run.
    if (loaded <= kFirstDataVersion && current >= kVersionWithCollectionCounts) {
        if (G().missionRewards != nullptr) {
            for (std::int32_t m = 0; m < kCategory0Missions; ++m) {
                // Starts at -1 so an entry the source does not fill in counts as no reward.
                std::int32_t rewards[3] = {-1, -1, -1};
                G().missionRewards(m, rewards);
                game.rewardCount[m] = 0;
                for (const std::int32_t v : rewards) {
                    // Counts the mission's rewards already owned, where reward v is unlock bit
                    // 14041 + v. With rewards {3, -1, 250} only 3 passes the range test, so the
                    // count is 1 if bit 14044 is set and 0 otherwise.
                    game.rewardCount[m] += v >= 0 && v < 200 && IsUnlock(14041 + v) ? 1 : 0;
                }
            }
        }
        for (const std::int32_t c : {11, 15, 17, 21}) {
            game.charaFlags[c] = 0;
        }
        for (RoomRecord& room : game.room) {
            for (std::int32_t e = 0; e < kRoomEntryCount; ++e) {
                std::uint8_t* entry = room.scene + kRoomEntryOffset + e * kRoomEntrySize;
                WriteI16(entry, RecodeRoomEntry(ReadI16(entry)));
            }
        }
    }

    G().play.loadedVersion = loaded;
    // Set only when the image is older than the running data version; an equal or newer image
    // gives 0.
    G().play.upgraded = loaded < current ? 1 : 0;
}

// Needs the image's own version, so the caller passes it before game.version is overwritten. The
// part from the fallback choice onward runs for every load, whatever the versions.
void MigrateGameData(std::uint32_t loaded, std::uint32_t current) {
    GameWork& game = G().game;
    if (loaded < kVersionWithCharacter27 || current < kVersionWithCharacter27) {
        SetUnlock(27, false);
    }
    if (loaded < kVersionWithCollectionCounts && current >= kVersionWithCollectionCounts) {
        // These nine characters lose the dress from the image and get their default one when the
        // image predates the version with collection counts.
        for (const std::int32_t c : {12, 15, 17, 18, 19, 33, 34, 47, 48}) {
            GetDefaultDress(&game.chara[c].dress, c);
        }
    }

    // Picks a replacement for a locked character from the menu entry: 1, 2 and 3 give 5, 10 and
    // 15, and the rest give 0. With menu entry 2 and a locked player character, the player becomes
    // 10 if bit 10 is set and 0 if not. Here the unlock bit number is the character id.
    std::int32_t fallback = 0;
    switch (game.menuEntry) {
    case 1:
        fallback = 5;
        break;
    case 2:
        fallback = 10;
        break;
    case 3:
        fallback = 15;
        break;
    default:
        break;
    }
    if (!IsUnlock(fallback)) {
        fallback = 0;
    }
    if (!IsUnlock(static_cast<std::int32_t>(game.player))) {
        game.player = static_cast<std::uint32_t>(fallback);
    }
    if (!IsUnlock(game.sysVoiceChara)) {
        game.sysVoiceChara = static_cast<std::int16_t>(fallback);
    }

    // Empties a slot whose previous slot is empty, unless its item has a non-zero attrA; an item
    // without readable info is dropped too. Going upward makes this cascade: with slot 0 empty and
    // such items in 1 and 2, clearing 1 causes 2 to be cleared as well. Slot 0 itself is not
    // tested.
    const auto dropDetached = [](CharaDressData& dress) {
        for (std::int32_t s = 1; s < kAccessorySlotCount; ++s) {
            if (dress.slot[s].item == -1 || dress.slot[s - 1].item != -1) {
                continue;
            }
            ItemInfo info{};
            if (GetItemInfo(&info, dress.slot[s].item) && info.attrA != 0) {
                continue;
            }
            AccessorySlot& slot = dress.slot[s];
            slot = AccessorySlot{-1, 2, 0, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}};
        }
    };
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        dropDetached(game.chara[c].dress);
    }
    for (MysetRecord& myset : game.myset) {
        if (myset.used != 0) {
            dropDetached(myset.dress);
        }
    }
}

// Replaces the whole system work with the image, which must hold sizeof(SystemWork) bytes.
void AfterLoadSystemData(const void* image) {
    std::memcpy(&G().system, image, sizeof(SystemWork));
    G().system.version = CFileNameInfo::GetDataVersion();
    // The language from the ini file wins over the one in the save. It has to be set after the
    // copy, which would otherwise put the saved one back.
    SetLanguage(static_cast<std::uint32_t>(IniFile::GetLanguage()));
    ApplyScreenSettings();
}

// Advances the counter first and then mirrors it into the game work, because a save copies the
// game work and would otherwise miss the latest time.
void AddPlayTime(float frameFactor) {
    AdvancePlayTime(frameFactor);
    G().game.playFrames = GetTotalPlayFrames();
    G().game.playSeconds = GetPlaySeconds();
}

} // namespace CGameCom

namespace CGameCom {

// Row 0 of each table gets the defaults and row 1, the second assignment, is emptied. Other
// options in the game work are not touched.
void ResetInputOptions() {
    GameWork& game = G().game;
    std::copy(std::begin(kDefaultKeys), std::end(kDefaultKeys), game.keyAssign[0]);
    std::fill(std::begin(game.keyAssign[1]), std::end(game.keyAssign[1]), 0u);
    std::copy(std::begin(kDefaultPad), std::end(kDefaultPad), game.padAssign[0]);
    std::fill(std::begin(game.padAssign[1]), std::end(game.padAssign[1]), kNoPadButton);
    std::copy(std::begin(kDefaultMouse), std::end(kDefaultMouse), game.mouseAssign[0]);
    std::fill(std::begin(game.mouseAssign[1]), std::end(game.mouseAssign[1]), 0u);
    // The maps are built from the tables above, so they are refreshed only once all rows are
    // written; without this the old assignments would stay in effect.
    BuildKeyboardMap();
    BuildPadMap();
    ApplyMouseAssign();
}

} // namespace CGameCom
