/*
 * Maps characters, costumes, hairstyles, lingerie and items to resource ids, and moves dress data
 * between the saved game, the running play state and the presets. Saved dresses live in the game
 * work and the ones in use in the play work; the setup functions copy from the first to the
 * second, and SetupCharaResID turns either into a list of ids where -1 means no file. Ids are
 * mostly a base number plus an index, with special cases for certain characters. The later part
 * reads bounds-checked tables for weighted picks, points and level records, and hands some of
 * these functions to the character-set layer.
 */
#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"

#include "Game/Global/ActionCtrl.h"

#include "Engine/File/CharaResourceSet.h"
#include "Game/Placement/PlacementData.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// The level rows follow a 132-byte head, so a full section has at least 132 + 49 * 28 = 1504
// bytes.
constexpr std::int32_t kGrowthRecords = 49;
constexpr std::int32_t kGrowthFirstRecord = 132;
constexpr std::int32_t kGrowthRecordSize = 28;
// The character's face picture (texture pack 627) heads its section, before the level rows.
constexpr std::uint32_t kGrowthFacePicture = 0;

// Costume indices that exist twice: the owner's version, then everybody else's at index + 1.
struct CostumePair {
    std::int32_t index;
    std::int32_t owner;
};
// {13, 27} means that character 27 wears costume 13 and everyone else wears 14. The pairs must not
// overlap, because FindPair returns the first match.
constexpr CostumePair kCostumePairs[] = {{13, 27}, {15, 21}, {21, 25}, {46, 6},  {49, 8},
                                         {52, 10}, {54, 11}, {56, 12}, {58, 13}, {61, 15},
                                         {63, 16}, {65, 17}, {67, 18}, {71, 21}, {75, 24}};

// Accepts either half of a pair: 13 and 14 both find {13, 27}.
const CostumePair* FindPair(std::int32_t index) {
    for (const CostumePair& pair : kCostumePairs) {
        if (pair.index == index || pair.index + 1 == index) {
            return &pair;
        }
    }
    return nullptr;
}

// The owner of a hairstyle slot, -1 for no character slot.
std::int32_t SlotOwner(std::int32_t slot) {
    // Slots 0..32 belong to the character of the same number. Three further slots are mapped by
    // hand, which gives character 25 two slots, 25 and 84.
    if (slot >= 0 && slot <= 32) {
        return slot;
    }
    switch (slot) {
    case 84:
        return 25;
    case 85:
        return 33;
    case 86:
        return 34;
    default:
        return -1;
    }
}

// Slot 0 gives 47 and slot 32 gives 79. The default also catches slots without an owner, so
// callers test SlotOwner first.
std::int32_t AlternativeId(std::int32_t slot) {
    if (slot >= 0 && slot <= 32) {
        return slot + 47;
    }
    switch (slot) {
    case 85:
        return 87;
    case 86:
        return 88;
    default:
        return 89; // slot 84
    }
}

// The voice numbers of the system-voice characters 0..35 (zero ends a row).
constexpr std::int32_t kSysVoices[36][6] = {
    {9002, 9003, 9005},
    {9002, 9003, 9004},
    {9002, 9004, 9005},
    {9002, 9003, 9004, 9005, 9006, 9007},
    {9002, 9005, 9006},
    {9002, 9003, 9005},
    {9002, 9004, 9005, 9006},
    {9002, 9005, 9006},
    {9002, 9003, 9006},
    {9002, 9004, 9005, 9006},
    {9002, 9005, 9007},
    {9002, 9003, 9007},
    {9002, 9004, 9007},
    {9002, 9003, 9006},
    {9002, 9003, 9006},
    {9002, 9004, 9005},
    {9002, 9003, 9004, 9005, 9006, 9007},
    {9002, 9003, 9004},
    {9002, 9003, 9006},
    {9002, 9004, 9005, 9006},
    {},
    {9002, 9003, 9004, 9005},
    {},
    {},
    {},
    {9002, 9003, 9006},
    {9002},
    {},
    {},
    {},
    {},
    {},
    {},
    {9002},
    {9002},
    {9002, 9003, 9006},
};
// Bounds the search for a voice other than the last one. Without a limit, a row with a single
// number would loop forever on a repeat.
constexpr std::int32_t kVoiceDraws = 10;

// The second remainder brings a negative id into range: -1 gives the last index instead of a
// negative one.
std::int32_t CostumeIndex(std::int32_t id) {
    return ((id % kCostumeRecordCount) + kCostumeRecordCount) % kCostumeRecordCount;
}

// A costume number from a script or a save can be any value; one past the id range names no file.
std::int32_t CostumeWordId(std::int64_t base, std::int32_t costume) {
    // Each full group of costumes moves the id on by 580. Costume kCostumeRecordCount + 3 on base
    // 1783 gives 1783 + 580 + 3 = 2366. The sum is made in 64 bits so that the range test below
    // sees the true value.
    const std::int64_t id = base + 580 * std::int64_t{costume / kCostumeRecordCount} + costume % kCostumeRecordCount;
    return id >= INT32_MIN && id <= INT32_MAX ? static_cast<std::int32_t>(id) : -1;
}

// Fills two neighbouring words whose ids lie 290 apart: costume 5 gives 1788 and 2078.
void FillCostumeWords(CharaResID* out, std::int32_t word, std::int32_t costume) {
    out->id[word] = CostumeWordId(1783, costume);
    out->id[word + 1] = CostumeWordId(2073, costume);
}

// Uses only the index within the group, so costumes that differ by whole groups share these ids.
// The two words swap ranges at 40: index 39 gives 12328 and 11083, index 40 gives 11084 and 12340.
void FillCostumeIndexWords(CharaResID* out, std::int32_t word, std::int32_t costume) {
    const std::int32_t index = costume % kCostumeRecordCount;
    out->id[word] = index < 40 ? 12289 + index : 11044 + index;
    out->id[word + 1] = index < 40 ? 11044 + index : 12300 + index;
}

// Expects `c` to be a playable character and the list to be filled with -1 already. Words it does
// not set, such as 2, 3 and 23, keep that -1.
void FillPlayable(CharaResID* out, const CharaDressData& dress, std::int32_t c) {
    const GameWork& game = GetGameWork();
    out->id[0] = c + 642;
    out->id[1] = c + 992;
    for (std::int32_t k = 0; k < 3; ++k) {
        if (dress.hairstyle[k] == -1) {
            continue; // words 4+k, 7+k, 32+k and 37+k stay -1
        }
        // The model number depends on who wears the hairstyle and in which colour. Words 4+k and
        // 7+k use it, while words 32+k and 37+k use the plain hairstyle id.
        const std::int32_t model = CGameCom::GetCostumeModelNo(c, dress.hairstyle[k], dress.hairColour[k]);
        out->id[4 + k] = 1483 + model;
        out->id[7 + k] = 1633 + model;
        out->id[32 + k] = dress.hairstyle[k] + 10894;
        out->id[37 + k] = dress.hairstyle[k] + 12139;
    }
    // The skin always comes from the saved dress of the character.
    const std::int32_t skin = 5 * c + game.chara[c].dress.skin;
    // Skins are numbered five to a character with two ids each. Character 2 with skin 3 is number
    // 13 and gets 9388 and 9389. As the skin is not taken from `dress`, a play dress with another
    // skin has no effect here.
    out->id[10] = 9362 + 2 * skin;
    out->id[11] = 9363 + 2 * skin;
    out->id[12] = c + 1344;
    out->id[13] = c + 1414;
    FillCostumeWords(out, 14, dress.costume[0]);
    FillCostumeWords(out, 16, dress.costume[1]);
    out->id[18] = c + 10065;
    out->id[19] = c + 10207;
    out->id[20] = c + 10136;
    out->id[21] = 10064;
    out->id[22] = 10135;
    out->id[24] = c + 10600;
    out->id[25] = c + 10670;
    out->id[26] = c + 13848;
    out->id[27] = c + 10740;
    out->id[28] = c + 13918;
    out->id[29] = 10599;
    FillCostumeIndexWords(out, 30, dress.costume[0]);
    FillCostumeIndexWords(out, 35, dress.costume[1]);
    for (std::int32_t form = 0; form < 2; ++form) {
        const std::int32_t h = dress.lingerie[form];
        out->id[40 + form] = CGameCom::GetLingerieResID(h, true);
        out->id[42 + form] = CGameCom::GetLingerieResID(h, false);
        // The lingerie texture also depends on the costume worn in the same form, so both have to
        // be read with the same `form`.
        out->id[44 + form] = CGameCom::GetLingerieTexResID(dress.costume[form], h, 1);
        out->id[46 + form] = CGameCom::GetLingerieTexResID(dress.costume[form], h, 0);
    }
    for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
        const std::int32_t item = dress.slot[s].item;
        // For an item outside the id range, such as the -1 of an empty slot, the three lookups
        // return -1.
        out->id[48 + s] = CGameCom::GetItemModelResID(item);
        out->id[68 + s] = CGameCom::GetItemTexResIDA(item);
        out->id[78 + s] = CGameCom::GetItemTexResIDB(item);
    }
}

// ResetPlayDress spells out the same set of ids in its own test, so a change to one has to be made
// in both.
bool IsOwnFormless(std::int32_t c) {
    return c == 20 || c == 27 || (c >= 29 && c <= 32);
}

// The character-set layer's view of a saved dress.
bool GetSetDress(std::int32_t chara, CharaDress* out) {
    if (chara < 0 || chara >= kPlayableCount) {
        return false;
    }
    // The ids are built from the saved dress, not the play dress, and the header and accessories
    // below come from that same record so that they agree. A refused character leaves `out`
    // untouched.
    CharaResID ids;
    CGameCom::SetupCharaResIDFromSave(&ids, chara);
    const CharaDressData& dress = GetGameWork().chara[chara].dress;
    for (std::int32_t n = 0; n < kCharaResIdCount; ++n) {
        out->m_resId[n] = static_cast<FileId>(ids.id[n]);
    }
    // The order is fixed: two costumes, two lingerie entries, then three hairstyles.
    const std::int32_t header[7] = {dress.costume[0],  dress.costume[1],   dress.lingerie[0],
                                    dress.lingerie[1], dress.hairstyle[0], dress.hairstyle[1],
                                    dress.hairstyle[2]};
    std::copy(std::begin(header), std::end(header), out->m_header);
    for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
        out->m_accessory[s] = dress.slot[s].item;
    }
    return true;
}

// Returns the stored ids without a range check; SetupPlayParty does that check for the play state.
std::int32_t GetPartyChara(std::int32_t index) {
    const GameWork& game = GetGameWork();
    switch (index) {
    case 0:
        return static_cast<std::int32_t>(game.player);
    case 1:
    case 2:
        return game.partner[index - 1];
    default:
        return -1;
    }
}

} // namespace

namespace CGameCom {

// Reduces the costume to its base, picks the version this character wears, and puts it back into
// the same costume group.
std::int32_t GetCharaCostumeID(std::int32_t c, std::int32_t id) {
    const std::int32_t base = GetCostumeBaseID(id, c);
    const std::int32_t group = base / kCostumeRecordCount;
    const std::int32_t index = base % kCostumeRecordCount;
    const std::int32_t original = id % kCostumeRecordCount;
    std::int32_t result = index;
    if (const CostumePair* pair = FindPair(index); pair != nullptr) {
        // For index 13 or 14, character 27 gets 13 and every other character gets 14.
        result = c == pair->owner ? pair->index : pair->index + 1;
    } else if (index == 17) {
        // Base 17 stands for several versions. Characters 22 and 23 keep a requested 17, 18 or 19
        // and otherwise get 17, character 24 keeps the requested index, and the rest get 19.
        // `original` is needed because reducing to the base has already lost the requested
        // version.
        if (c < 22) {
            result = 19;
        } else if (c <= 23) {
            result = original >= 17 && original <= 19 ? original : 17;
        } else if (c == 24) {
            result = original;
        } else {
            result = 19;
        }
    }
    return group * kCostumeRecordCount + result;
}

// Offers one entry per pair by refusing the second index, so 13 can be selected and 14 cannot.
// GetCharaCostumeID turns the choice into the right version later.
bool IsCostumeSelectable(std::int32_t id, std::int32_t c) {
    const std::int32_t index = id % kCostumeRecordCount;
    if (const CostumePair* pair = FindPair(index); pair != nullptr && index == pair->index + 1) {
        return false;
    }
    if (index == 18 || index == 19) {
        return c >= 22 && c <= 24;
    }
    return index != 20 || c == 24;
}

// The test on `c` is needed because a slot without an owner yields -1, which would otherwise match
// character -1.
bool IsCostumeForChara(std::int32_t slot, std::int32_t c) {
    return SlotOwner(slot) == c && c >= 0;
}

std::int32_t GetCostumeModelNo(std::int32_t c, std::int32_t id, std::int32_t colour) {
    const std::int32_t slot = GetCostumeSlotNo(id);
    const std::int32_t owner = SlotOwner(slot);
    // Without an owning character the id is used as it stands. Only -1 asks for the character's
    // own model, which is 85 for character 33, 86 for 34 and the character number for the others.
    if (owner < 0) {
        if (id != -1) {
            return id;
        }
        return c == 33 ? 85 : c == 34 ? 86 : c;
    }
    if (owner != c) {
        return AlternativeId(slot);
    }
    // An owner gets the plain slot for colour 0 and the alternative for other colours: character 5
    // on slot 5 gets 5 or 52. A different character always gets 52 there. Character 16 ignores the
    // colour on its own slot.
    return colour == 0 || c == 16 ? slot : AlternativeId(slot);
}

// The second range does not subtract 120 from `h`: 120 gives 15315 in the first set and 15435 in
// the second.
std::int32_t GetLingerieResID(std::int32_t h, bool firstSet) {
    if (h >= 0 && h < 120) {
        return (firstSet ? 4883 : 5003) + h;
    }
    return (firstSet ? 15195 : 15315) + h;
}

std::int32_t GetLingerieTexResID(std::int32_t costume, std::int32_t h, std::int32_t set) {
    const StaticTables& tables = GetStaticTables();
    // Group 1 is used when the costume table is missing or the costume is negative. Otherwise the
    // group is the first word of the costume's 8-byte record.
    std::int64_t group = 1;
    if (tables.costumes != nullptr && costume >= 0) {
        group = static_cast<std::int32_t>(ReadU32(tables.costumes + 8 * CostumeIndex(costume)));
    }
    const bool firstRange = h >= 0 && h < 120;
    // Here the second range does restart at zero, unlike in GetLingerieResID. Group 2 with `h` 25
    // in set 1 gives 40 + 5 + 4683 = 4728.
    const std::int32_t local = h > 119 ? h - 120 : h;
    const std::int32_t base = set == 1 ? (firstRange ? 4683 : 15115) : (firstRange ? 4783 : 15215);
    // The group comes from the file: an id it pushes past 32 bits names no file.
    const std::int64_t id = group * 20 + local % 20 + base;
    return id >= INT32_MIN && id <= INT32_MAX ? static_cast<std::int32_t>(id) : -1;
}

void SetupCharaResID(CharaResID* out, const CharaDressData& dress, std::int32_t c) {
    // Has to come first: the branches below set only some of the words, and characters that match
    // none of them must end with all -1.
    std::fill(std::begin(out->id), std::end(out->id), -1);
    if (c >= 0 && c < kPlayableCount) {
        FillPlayable(out, dress, c);
        return;
    }
    // Characters 70..94 only get costume words; character 70 gives 9123 and 9150.
    if (c >= 70 && c <= 94) {
        out->id[14] = c + 9053;
        out->id[15] = c + 9080;
    } else if (c >= 97 && c <= 101) {
        out->id[0] = c + 1245;
        out->id[1] = c + 1246;
        std::fill(out->id + 4, out->id + 7, 1632);
        std::fill(out->id + 7, out->id + 10, 1782);
        out->id[14] = 2022;
        out->id[15] = 2312;
    } else {
        return;
    }
    // These characters have one costume, so the second form repeats the words of the first.
    out->id[16] = out->id[14];
    out->id[17] = out->id[15];
}

void SetupCharaResIDFromSave(CharaResID* out, std::int32_t c) {
    // Checked here as well as in SetupCharaResID, because the saved record is indexed before that
    // call.
    if (c < 0 || c >= kPlayableCount) {
        std::fill(std::begin(out->id), std::end(out->id), -1);
        return;
    }
    SetupCharaResID(out, GetGameWork().chara[c].dress, c);
}

void SetupCharaResIDFromPlay(CharaResID* out, std::int32_t c) {
    if (c < 0 || c > 101 || c == 95 || c == 96) {
        std::fill(std::begin(out->id), std::end(out->id), -1);
        return;
    }
    SetupCharaResID(out, GetPlayWork().chara[c].dress, c);
}

void SetCharaDressPart(std::int32_t c, std::int32_t k, std::int32_t value) {
    if (c < 0 || c >= kCharaRecordCount || k < 0 || k > 2) {
        return;
    }
    CharaDressData& dress = GetGameWork().chara[c].dress;
    dress.hairstyle[k] = value;
    CharaDressData fallback;
    GetDefaultDress(&fallback, c);
    // The third hairstyle is derived, not chosen. It keeps the character's default only while the
    // first two hairstyles are the defaults and both have colour 0; any other combination sets it
    // to -1. It is worked out again on every call, so a value passed for `k` 2 does not last.
    const bool defaultParts = dress.hairstyle[0] == fallback.hairstyle[0] &&
                              dress.hairstyle[1] == fallback.hairstyle[1] && dress.hairColour[0] == 0 &&
                              dress.hairColour[1] == 0;
    dress.hairstyle[2] = defaultParts ? fallback.hairstyle[2] : -1;
}

void SetCharaParam(std::int32_t c, std::int32_t kind, std::int32_t value) {
    if (c < 0 || c >= kCharaRecordCount) {
        return;
    }
    CharaDressData& dress = GetGameWork().chara[c].dress;
    switch (kind) {
    case 0:
    case 1:
        dress.costume[kind] = value;
        break;
    case 2:
    case 3:
        // Goes through SetCharaDressPart rather than writing the field, so that the third
        // hairstyle is worked out again.
        SetCharaDressPart(c, kind - 2, value);
        break;
    case 4:
    case 5:
        dress.lingerie[kind - 4] = value;
        break;
    default:
        break;
    }
}

// Uses the same kinds as SetCharaParam. A bad character or kind gives 0, which a caller cannot
// tell from a stored 0.
std::int32_t GetCharaParam(std::int32_t c, std::int32_t kind) {
    if (c < 0 || c >= kCharaRecordCount) {
        return 0;
    }
    const CharaDressData& dress = GetGameWork().chara[c].dress;
    switch (kind) {
    case 0:
    case 1:
        return dress.costume[kind];
    case 2:
    case 3:
        return dress.hairstyle[kind - 2];
    case 4:
    case 5:
        return dress.lingerie[kind - 4];
    default:
        return 0;
    }
}

void SetupPlayDress() {
    GameWork& game = GetGameWork();
    PlayWork& play = GetPlayWork();
    for (std::int32_t c = 0; c < kCharaRecordCount; ++c) {
        // Records between the playable characters and 97 are skipped and keep the play dress they
        // have.
        if (c < kPlayableCount || c >= 97) {
            play.chara[c].dress = game.chara[c].dress;
        }
    }
}

void SetupPlayParty() {
    PlayWork& play = GetPlayWork();
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t c = GetPartyChara(i);
        // An id outside the record range becomes -1, so later code can use any non-negative member
        // as an index.
        play.party[i] = c >= 0 && c < kCharaRecordCount ? c : -1;
    }
    // The leader is never missing: the stage creates member 0 whatever its id.
    if (play.party[0] < 0) {
        DebugPrint("CGameCom::SetupPlayParty: player character %d out of range\n", GetPartyChara(0));
        play.party[0] = 0;
    }
}

void ResetPlayDress(bool keep) {
    PlayWork& play = GetPlayWork();
    for (std::int32_t c = 0; c < kCharaRecordCount; ++c) {
        PlayCharaRecord& record = play.chara[c];
        EmptyDress(&record.dress);
        record.damage = 0.0f;
        record.flags = 0;
        // With `keep`, the mode and costume state survive, except that states 4 and 5 fall back to
        // 3. Without it, both return to 0.
        if (keep) {
            if (record.costumeState == 4 || record.costumeState == 5) {
                record.costumeState = 3;
            }
        } else {
            record.mode = 0;
            record.costumeState = 0;
        }
        // Runs after the reset above, which may have cleared the mode, so these characters end
        // with mode 1 whatever `keep` says.
        if (c == 20 || c == 27 || (c >= 29 && c <= 32)) {
            record.mode = 1;
        }
    }
}

// The three switches work independently, and whatever is not asked for keeps its current value.
void SetupAdvDress(bool state, bool costume, bool hairstyles) {
    PlayWork& play = GetPlayWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        PlayCharaRecord& record = play.chara[c];
        CharaDressData fallback;
        GetDefaultDress(&fallback, c);
        if (state) {
            record.costumeState = 0;
        }
        if (costume) {
            std::copy(fallback.costume, fallback.costume + 2, record.dress.costume);
            std::copy(fallback.lingerie, fallback.lingerie + 2, record.dress.lingerie);
        }
        if (hairstyles) {
            std::copy(fallback.hairstyle, fallback.hairstyle + 3, record.dress.hairstyle);
            std::copy(fallback.hairColour, fallback.hairColour + 3, record.dress.hairColour);
            // Accessories are reset together with the hairstyles, not with the costume.
            std::copy(std::begin(fallback.slot), std::end(fallback.slot), record.dress.slot);
        }
    }
}

void SetPlayCostume(std::int32_t c, std::int32_t form, std::int32_t id) {
    if (PlayCharaRecord* record = GetPlayRecord(c); record != nullptr && form >= 0 && form < 2) {
        // Stores the version this character wears, not the id passed in: id 14 for character 27
        // ends up as its own version of that pair.
        record->dress.costume[form] = GetCharaCostumeID(c, id);
    }
}

void SetPlayLingerie(std::int32_t c, std::int32_t form, std::int32_t h) {
    if (PlayCharaRecord* record = GetPlayRecord(c); record != nullptr && form >= 0 && form < 2) {
        record->dress.lingerie[form] = h;
    }
}

// Puts every playable character into the default dress and keeps the saved ones for
// RestoreFinalBattleDress. A second call before the restore would overwrite the kept dresses with
// the defaults.
void SaveFinalBattleDress() {
    GameWork& game = GetGameWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        GetPlayWork().finalBattleDress[c] = game.chara[c].dress;
        GetDefaultDress(&game.chara[c].dress, c);
    }
}

void RestoreFinalBattleDress() {
    GameWork& game = GetGameWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        game.chara[c].dress = GetPlayWork().finalBattleDress[c];
    }
}

void SetMyset(std::int32_t k, const CharaDressData& dress) {
    if (k < 0 || k >= kMysetCount) {
        return;
    }
    MysetRecord& myset = GetGameWork().myset[k];
    myset.dress = dress;
    myset.used = 1;
    // Hairstyles are stored as slot numbers, without the variant chosen for the current wearer, so
    // that GetMysetDressFor can work out the right model for whoever wears the preset later.
    for (std::int32_t n = 0; n < 2; ++n) {
        if (myset.dress.hairstyle[n] >= 0) {
            myset.dress.hairstyle[n] = GetCostumeSlotNo(myset.dress.hairstyle[n]);
        }
    }
    myset.dress.hairstyle[2] = -1;
}

// Does not look at `used`, so a preset that was never stored is returned as well.
bool GetMysetDress(CharaDressData* out, std::int32_t k) {
    if (k < 0 || k >= kMysetCount) {
        return false;
    }
    *out = GetGameWork().myset[k].dress;
    return true;
}

void ResetMyset(std::int32_t k) {
    if (k < 0 || k >= kMysetCount) {
        return;
    }
    MysetRecord& myset = GetGameWork().myset[k];
    myset = MysetRecord{};
    // Must follow the assignment above, which replaces the whole record including the dress.
    EmptyDress(&myset.dress);
    // The localised base text of preset names belongs to the menus; the number is ours.
    std::snprintf(myset.name, sizeof(myset.name), "%02d", k + 1);
}

// Adapts a preset to character `c`: parts that are not unlocked give way to the character's
// defaults, and the rest are converted to the versions that character wears. It returns false only
// for a preset number out of range.
bool GetMysetDressFor(CharaDressData* out, std::int32_t k, std::int32_t c) {
    if (!GetMysetDress(out, k)) {
        return false;
    }
    CharaDressData fallback;
    GetDefaultDress(&fallback, c);
    for (std::int32_t n = 0; n < 2; ++n) {
        const std::int32_t costume = out->costume[n];
        // The unlock flag belongs to the base costume, so all versions of a costume share one
        // flag. A negative costume counts as not obtained and takes the default.
        const bool obtained =
            costume >= 0 && IsUnlock(720 + GetCostumeBaseID(costume, c) % kCostumeRecordCount);
        out->costume[n] = obtained ? GetCharaCostumeID(c, costume) : fallback.costume[n];
    }
    // Done before the loops below, which leave negative entries alone, so the first form stays
    // empty for these characters.
    if (IsOwnFormless(c)) {
        out->lingerie[0] = -1;
        out->hairstyle[0] = -1;
    }
    for (std::int32_t n = 0; n < 2; ++n) {
        const std::int32_t h = out->lingerie[n];
        // A negative entry means none and needs no unlock. The flags run in two ranges: 119 tests
        // 5859 and 120 tests 6220.
        const bool obtained = h < 0 || IsUnlock(h < 120 ? 5740 + h : 6100 + h);
        if (!obtained && h != fallback.lingerie[n]) {
            out->lingerie[n] = fallback.lingerie[n];
        }
    }
    for (std::int32_t n = 0; n < 3; ++n) {
        const std::int32_t id = out->hairstyle[n];
        if (id < 0) {
            continue;
        }
        if (IsUnlock(1600 + GetCostumeSlotNo(id))) {
            // The colour must be cleared before the next step, which passes it on to choose the
            // model.
            if (c == 16 && IsCostumeForChara(GetCostumeSlotNo(id), c)) {
                out->hairColour[n] = 0;
            }
            out->hairstyle[n] = GetCostumeModelNo(c, id, out->hairColour[n]);
        } else {
            out->hairstyle[n] = fallback.hairstyle[n];
            out->hairColour[n] = fallback.hairColour[n];
        }
    }
    for (AccessorySlot& slot : out->slot) {
        if (slot.item == -1 || IsItemObtained(slot.item)) {
            continue;
        }
        ItemInfo info{};
        // An item that was not obtained still stays if it is an extra item or has a link. It is
        // removed only if it has no link or its info cannot be found.
        const bool kept = IsExtraItem(slot.item) || (GetItemInfo(&info, slot.item) && info.link != -1);
        if (!kept) {
            slot = EmptySlot();
        }
    }
    // Comes last so that it checks the finished combination, not the preset as it was stored.
    ValidateDress(out, fallback);
    return true;
}

bool IsExtraItem(std::int32_t item) {
    // Ids below 4000 form five blocks of 800, and the last 300 of each block are the extra items:
    // 1299 is not one, 1300 is.
    return item >= 0 && item < 4000 && item % 800 >= 500;
}

std::int32_t GetItemTexResID(std::int32_t item) {
    const std::int32_t index = ItemIndex(item);
    if (index < 0) {
        return -1;
    }
    return item < 4000 ? 838 + index : 2962 + index;
}

bool HasItemAttrA(std::int32_t item) {
    ItemInfo info{};
    return GetItemInfo(&info, item) && info.attrA != 0;
}

// Asks for a value above zero, while HasItemAttrA accepts any nonzero value. An unknown item has
// neither.
bool HasItemAttrB(std::int32_t item) {
    ItemInfo info{};
    return GetItemInfo(&info, item) && info.attrB > 0;
}

std::int32_t GetItemAttrB(std::int32_t item) {
    ItemInfo info{};
    return GetItemInfo(&info, item) ? info.attrB : 0;
}

std::int32_t GetItemAttrC(std::int32_t item) {
    ItemInfo info{};
    return GetItemInfo(&info, item) ? info.attrC : 0;
}

std::int32_t GetItemSubID(std::int32_t item) {
    ItemInfo info{};
    // -1 stands both for an item without a link and for one whose info is not found.
    return GetItemInfo(&info, item) ? info.link : -1;
}

bool IsItemValid(std::int32_t item) {
    return IsExtraItem(item) || GetItemSubID(item) != -1;
}

bool IsNormalItem(std::int32_t item) {
    const std::int32_t index = ItemIndex(item);
    return index >= 0 && index != kSpecialItemIndex;
}

std::int32_t GetItemCategory(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    // Blocks of 800 below 4000, blocks of 100 from there on. Items 1650 and 4250 are both category
    // 2, so the category alone does not tell the two ranges apart.
    return item < 4000 ? item / 800 : (item - 4000) / 100;
}

bool IsSameItem(std::int32_t a, std::int32_t b) {
    const std::int32_t index = ItemIndex(a);
    // The test on the first index keeps two invalid items from comparing equal.
    return index >= 0 && index == ItemIndex(b);
}

std::int32_t GetItemModelResID(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    // Every item has its own model id: 3999 gives 9122 and 4000 gives 15715.
    return item < 4000 ? item + 5123 : item + 11715;
}

std::int32_t GetItemTexResIDA(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    // Unlike the model, the texture drops the category, so items 10 and 810 share 11344.
    return item < 4000 ? item % 800 + 11334 : (item - 4000) % 100 + 16315;
}

std::int32_t GetItemTexResIDB(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    return item < 4000 ? item % 800 + 12590 : (item - 4000) % 100 + 16215;
}

void SetFreeMissionSetup(const std::uint32_t words[10]) {
    // The size comes from the destination, so the caller's array must be at least as large as the
    // stored one.
    std::memcpy(GetPlayWork().freeMission, words, sizeof(GetPlayWork().freeMission));
}

const std::uint32_t* GetFreeMissionSetup() {
    return GetPlayWork().freeMission;
}

bool IsItemIndex605(std::int32_t item) {
    return item >= 0 && item < 4000 && ItemIndex(item) == 605;
}

bool IsOutsideItems205To209(std::int32_t item) {
    return item < 205 || item > 209;
}

std::int32_t GetItemValue205To209(std::int32_t item) {
    return IsOutsideItems205To209(item) ? 5 : 1;
}

bool GetRoomRecord(std::int32_t k, std::uint8_t out[408]) {
    // -1 asks for an empty record and succeeds with zeroes. Other numbers out of range fail and
    // leave `out` as it was.
    if (k == -1) {
        std::memset(out, 0, sizeof(RoomRecord::scene));
        return true;
    }
    if (k < 0 || k >= kRoomCount) {
        return false;
    }
    std::memcpy(out, GetGameWork().room[k].scene, sizeof(RoomRecord::scene));
    return true;
}

bool StoreRoomRecord(std::int32_t k, const std::uint8_t scene[408]) {
    if (k < 0 || k >= kRoomCount) {
        return false;
    }
    RoomRecord& room = GetGameWork().room[k];
    std::memcpy(room.scene, scene, sizeof(room.scene));
    room.used = 1;
    return true;
}

void ClearRoomRecord(std::int32_t k) {
    if (k >= 0 && k < kRoomCount) {
        GetGameWork().room[k] = RoomRecord{};
    }
}

void MakeFreshRoomRecord(std::uint8_t scene[408], std::uint8_t companion[224]) {
    std::memset(scene, 0, sizeof(RoomRecord::scene));
    std::memset(companion, 0, 224);
    const std::uint16_t kind = 1038;
    std::memcpy(scene, &kind, sizeof(kind));
}

// Picks a voice, writes its name and, when the sound hook is set, plays it. Characters out of
// range or with an empty row give false and leave `out` alone.
bool GetSysVoiceName(char* out, std::size_t size) {
    const std::int32_t c = GetSysVoiceChara();
    if (c < 0 || c >= 36) {
        return false;
    }
    const std::int32_t* row = kSysVoices[c];
    std::int32_t count = 0;
    while (count < 6 && row[count] > 0) {
        ++count;
    }
    if (count == 0) {
        return false;
    }
    PlayWork& play = GetPlayWork();
    std::int32_t number = row[0];
    bool found = false;
    // Draws again while the number equals the last one played, to avoid saying the same line twice
    // in a row.
    for (std::int32_t draw = 0; draw < kVoiceDraws && !found; ++draw) {
        number = row[Vyxlib::Rand() % count];
        found = static_cast<std::uint32_t>(number) != play.lastSysVoice;
    }
    // After ten repeats the first number of the row is taken, even if it was the last one. A row
    // with one entry always ends here on a repeat.
    if (!found) {
        number = row[0];
    }
    // Character 35 shares voice set 11 under a name of its own. The others use their number:
    // character 3 with 9004 gives pl03_sys_09004.
    if (c == 35) {
        std::snprintf(out, size, "pl11b_sys_%05d", number);
    } else {
        std::snprintf(out, size, "pl%02d_sys_%05d", c, number);
    }
    play.lastSysVoice = static_cast<std::uint32_t>(number);
    if (GetSoundHooks().playVoiceByName != nullptr) {
        GetSoundHooks().playVoiceByName(out, c == 35 ? 11 : c);
    }
    return true;
}

namespace {

// Entry k of a record of an offset table, bounds-checked against the file.
const std::uint8_t* TableEntry(const StaticTableRef& table, std::int32_t n, std::int32_t k,
                               std::uint32_t entrySize, std::int32_t* countOut) {
    *countOut = 0;
    if (table.records == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= table.count) {
        return nullptr;
    }
    // Each record is a count and an offset, the offset measured from the start of the table data,
    // not from the record.
    const std::uint8_t* record = table.records + 8 * static_cast<std::size_t>(n);
    const auto count = static_cast<std::int32_t>(ReadU32(record));
    const std::uint32_t offset = ReadU32(record + 4);
    // The offset is tested first so that the subtraction cannot wrap; the division keeps a large
    // count from overflowing.
    if (count <= 0 || offset > table.size ||
        static_cast<std::uint64_t>(count) > (table.size - offset) / entrySize) {
        return nullptr;
    }
    *countOut = count;
    // The count is already stored here, so a caller still learns it when `k` is out of range.
    if (k < 0 || k >= count) {
        return nullptr;
    }
    return table.data + offset + static_cast<std::size_t>(k) * entrySize;
}

} // namespace

std::int32_t PickWeighted(std::int32_t n) {
    std::int32_t count = 0;
    if (TableEntry(GetStaticTables().weighted, n, 0, 4, &count) == nullptr) {
        return -1;
    }
    std::int32_t r = Vyxlib::Rand() % 100;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint8_t* entry = TableEntry(GetStaticTables().weighted, n, k, 4, &count);
        // An entry is a 16-bit value followed by its 16-bit weight. With weights 30, 50 and 20, a
        // roll of 45 drops to 15 and then to -35, which picks the second entry. If the weights add
        // up to less than 100, a high roll picks nothing and gives -1.
        r -= ReadI16(entry + 2);
        if (r < 0) {
            return ReadI16(entry);
        }
    }
    return -1;
}

bool GetPoint(float position[4], float rotation[4], std::int32_t n, std::int32_t k) {
    std::int32_t count = 0;
    const std::uint8_t* entry = TableEntry(GetStaticTables().points, n, k, 16, &count);
    if (entry == nullptr) {
        return false;
    }
    // Three position floats and a turn about the y axis; the other rotation parts are fixed.
    float values[4];
    std::memcpy(values, entry, sizeof(values));
    position[0] = values[0];
    position[1] = values[1];
    position[2] = values[2];
    position[3] = 1.0f;
    rotation[0] = 0.0f;
    rotation[1] = values[3];
    rotation[2] = 0.0f;
    rotation[3] = 1.0f;
    return true;
}

bool FindNearestPoint(float positionOut[4], float rotationOut[4], const float position[3], std::int32_t n) {
    std::int32_t count = 0;
    // Called only for the count, which stays 0 for a missing record, so the loop is skipped and
    // the result is false.
    TableEntry(GetStaticTables().points, n, 0, 16, &count);
    std::int32_t best = -1;
    float bestDistance = 0.0f;
    for (std::int32_t k = 0; k < count; ++k) {
        float values[4];
        std::memcpy(values, TableEntry(GetStaticTables().points, n, k, 16, &count), sizeof(values));
        const float dx = values[0] - position[0];
        const float dy = values[1] - position[1];
        const float dz = values[2] - position[2];
        // Squared distances order the points just as well and save the root. On a tie the earlier
        // point wins.
        const float distance = dx * dx + dy * dy + dz * dz;
        if (best < 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best >= 0 && GetPoint(positionOut, rotationOut, n, best);
}

namespace {

// Character c's section of the growth table and its size; null without one.
const std::uint8_t* GrowthSection(std::int32_t c, std::uint32_t* size) {
    const StaticTables& tables = GetStaticTables();
    if (tables.growth == nullptr || c < 0 || c >= kPlayableCount) {
        return nullptr;
    }
    // The cast is for the block calls below; the section goes back to the caller as const.
    auto* block = const_cast<std::uint8_t*>(tables.growth);
    if (Vyxlib::GetBinBlockIndex(block, c) < 0) {
        return nullptr;
    }
    *size = Vyxlib::GetBinBlockSize(block, c);
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinBlock(block, c));
}

} // namespace

const std::uint8_t* GetLevelRecord(std::int32_t c, std::int32_t n) {
    std::uint32_t size = 0;
    const std::uint8_t* section = n >= 0 && n < kGrowthRecords ? GrowthSection(c, &size) : nullptr;
    // Row 0 ends at byte 160 and row 48 at 1504. A negative `n` never reaches the size comparison,
    // because `section` is already null.
    const std::uint64_t end = kGrowthFirstRecord + static_cast<std::uint64_t>(n + 1) * kGrowthRecordSize;
    return section == nullptr || end > size ? nullptr : section + kGrowthFirstRecord + n * kGrowthRecordSize;
}

std::int32_t GetFacePictureIndex(std::int32_t c) {
    std::uint32_t size = 0;
    const std::uint8_t* section = GrowthSection(c, &size);
    if (section == nullptr || size < kGrowthFacePicture + 4) {
        DebugPrint("CGameCom::GetFacePictureIndex: character %d has no face in its level table\n", c);
        return -1;
    }
    std::int32_t picture = 0;
    std::memcpy(&picture, section + kGrowthFacePicture, sizeof(picture));
    return picture;
}

std::int32_t GetLevelFromExp(std::int32_t c, std::uint32_t experience) {
    std::int32_t level = 0;
    while (level < kGrowthRecords) {
        const std::uint8_t* record = GetLevelRecord(c, level);
        // Counts the rows whose experience word, at byte 24, has been reached. With thresholds of
        // 100 and 300, 250 points give level 1. The search stops at the first row not reached, so
        // the thresholds must ascend. A missing row also stops it, which gives 0 without a table.
        if (record == nullptr || ReadU32(record + 24) > experience) {
            break;
        }
        ++level;
    }
    return level;
}

bool IsExCutinObj(std::int32_t object) {
    return (object >= 55 && object <= 65) || (object >= 71 && object <= 104) || object == 116;
}

// Hands over plain function pointers, so the character-set layer can ask for dresses and party
// members without calling this code by name.
void FillCharaSetServices(CharaSetServices& services) {
    services.m_getDress = GetSetDress;
    services.m_getPartyChara = GetPartyChara;
    services.m_freeScript = CActionCtrl::FreeScript;
    services.m_collectGroupIds = CollectPlacementGroupIds;
}

} // namespace CGameCom
