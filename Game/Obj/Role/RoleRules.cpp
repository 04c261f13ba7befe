/*
 * Answers the fixed questions of the roles: which file, model name, texture name, joint or part
 * belongs to a character, costume, item or enemy kind. The functions keep no state; they compute
 * from their arguments, from constant tables, or from game data read through CGameCom and the
 * bound role table. File numbers are plain offsets into one shared numbering, so changing a base
 * or a range can run into a neighbouring block. Several lookups report a missing entry with -1, a
 * null pointer or false, which callers must test before use.
 */
#include "Game/Obj/Role/RoleRules.h"

#include "Game/Global/AnimInfo.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/System/ByteRead.h"
#include "Source_Dx11/System/FormatText.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>

namespace role_rules {

namespace {

// These five ids have their own base files and the name prefix "npc", counted from 00.
bool IsExtraChara(std::int32_t id) {
    return id >= 97 && id <= 101;
}

// Numbers 12 and 13 each take two entries (a and b), so from "zako14" on the index is the number
// plus two: entry 16 is "zako14_00_EE".
constexpr const char* kZakoBase[kZakoTextureNames] = {
    "zako00_00_EE",  "zako01_00_EE",  "zako02_00_EE",  "zako03_00_EE",  "zako04_00_EE", "zako05_00_EE",
    "zako06_00_EE",  "zako07_00_EE",  "zako08_00_EE",  "zako09_00_EE",  "zako10_00_EE", "zako11_00_EE",
    "zako12a_00_EE", "zako12b_00_EE", "zako13a_00_EE", "zako13b_00_EE", "zako14_00_EE", "zako15_00_EE",
    "zako16_00_EE",  "zako17_00_EE",  "zako18_00_EE",  "zako19_00_EE",  "zako20_00_EE", "zako21_00_EE",
    "zako22_00_EE",  "zako23_00_EE",  "zako24_00_EE",
};

// Kinds 70..94 in order.
constexpr const char* kZakoVariant[25] = {
    "zako00_01_EE", "zako01_01_EE", "zako02_01_EE",  "zako03_01_EE",  "zako04_01_EE",
    "zako05_01_EE", "zako06_01_EE", "zako07_01_EE",  "zako08_01_EE",  "zako09_01_EE",
    "zako10_01_EE", "zako11_01_EE", "zako12a_01_EE", "zako13a_01_EE", "zako14_01_EE",
    "zako15_01_EE", "zako16_01_EE", "zako17_01_EE",  "zako18_01_EE",  "zako19_01_EE",
    "zako20_01_EE", "zako21_01_EE", "zako22_01_EE",  "zako23_01_EE",  "zako24_01_EE",
};
// Entry 0 is the same name that kZakoVariant holds for kind 89, so colour 1 and an out-of-range
// colour look alike.
constexpr const char* kZako89Colours[4] = {"zako19_01_EE", "zako19_02_EE", "zako19_03_EE", "zako19_04_EE"};

// Weapon table layout: joint names, show flags, mesh lists.
constexpr std::uint64_t kWeaponShowOffset = 8960;
// The blocks lie back to back: 70 characters x 8 slots x 16 bytes of joint names end at 8960, and
// 4-byte flags for the same 560 records end at 11200.
constexpr std::uint64_t kWeaponMeshOffset = 11200;

// The byte offset of (id, w) in a block of records of `stride` bytes at `base`; false when it does not
// lie inside the bound table.
bool WeaponRecord(std::int32_t id, std::int32_t w, std::uint64_t base, std::uint64_t stride,
                  const std::uint8_t** out) {
    const ResidentTable table = GetRoleTable();
    // Tested before the cast to unsigned below, where a negative index would become a huge offset.
    if (id < 0 || id >= 70 || w < 0 || w >= kWeaponTableSlots) {
        return false;
    }
    // For character 2, slot 3 in the mesh block: (2 x 8 + 3) x 16 + 11200 = 11504. The whole
    // record must fit, so the size is compared with the record's end. The pointer handed out
    // points into the table itself and is good only while that stays bound.
    const std::uint64_t offset = base + static_cast<std::uint64_t>(id * kWeaponTableSlots + w) * stride;
    if (table.data == nullptr || table.size < offset + stride) {
        platform::os::DebugPrint("role_rules: table 10547 of %llu bytes has no record %d/%d at %llu\n",
                                 static_cast<unsigned long long>(table.size), static_cast<int>(id),
                                 static_cast<int>(w), static_cast<unsigned long long>(offset));
        return false;
    }
    *out = table.data + offset;
    return true;
}

} // namespace

std::int32_t BaseFile(std::int32_t set, std::int32_t id) {
    if (IsExtraChara(id)) {
        return set == 0 ? 1246 + id : 1245 + id;
    }
    return set == 0 ? 992 + id : 642 + id;
}

std::int32_t BodyFile(std::int32_t set, std::int32_t costume) {
    if (costume < 0) {
        return -1;
    }
    // Set 1 starts at 1783 and set 0 at 2073, 290 files apart; a step of 580 per block makes the
    // two sets' blocks alternate. Costume 5 is file 1788 in set 1 and 2078 in set 0.
    const std::int32_t within = costume % kCostumesPerBlock + 580 * (costume / kCostumesPerBlock);
    return (set == 0 ? 642 + 1431 : 642 + 1141) + within;
}

std::int32_t LingerieFile(std::int32_t set, std::int32_t value) {
    if (value < 0) {
        return -1;
    }
    // The first 120 values fill 4883..5002 for set 1 and 5003..5122 for set 0, right up to the
    // first accessory file, so later values continue elsewhere: 120 gives 15315 and 15435.
    if (value < 120) {
        return (set == 0 ? 5003 : 4883) + value;
    }
    return (set == 0 ? 15315 : 15195) + value;
}

std::int32_t WeaponFile(std::int32_t set, std::int32_t id) {
    // Character 16 gives 1430 in set 0 and 1360 in set 1. The id is not checked here.
    return (set == 0 ? 642 + 772 : 642 + 702) + id;
}

std::int32_t AccessoryFile(std::int32_t item) {
    // Two separate runs: item 3999 is file 9122, item 4000 is file 15715.
    if (item >= 0 && item < 4000) {
        return 5123 + item;
    }
    if (item >= 4000 && item < 4500) {
        return 11715 + item;
    }
    return -1;
}

// `out` must hold 16 bytes. Id 5 gives "pl05", id 97 "npc00".
void Prefix(char* out, std::int32_t id) {
    if (IsExtraChara(id)) {
        Vyxlib::FormatText(out, 16, "npc%02d", static_cast<int>(id - 97));
    } else {
        Vyxlib::FormatText(out, 16, "pl%02d", static_cast<int>(id));
    }
}

const char* BodyModelName(std::int32_t costume) {
    // No costume counts as index 0 and so still yields a model name. In each block the first 40
    // costumes use one name and the rest the other.
    const std::int32_t index = costume < 0 ? 0 : costume % kCostumesPerBlock;
    return index < 40 ? "unicos00_00" : "ninjacos00_00";
}

void WeaponModelName(char* out, std::int32_t id, std::int32_t n) {
    char prefix[16];
    Prefix(prefix, id);
    Vyxlib::FormatText(out, 32, "%s_weapon%02d", prefix, static_cast<int>(n));
}

void WeaponPackName(char* out, std::int32_t id, std::int32_t n, const char* variant) {
    char prefix[16];
    Prefix(prefix, id);
    // The variant goes between the number and "_EE": "_01" for character 16, weapon 2 gives
    // "pl16_weapon02_01_EE". `out` must hold 32 bytes.
    Vyxlib::FormatText(out, 32, "%s_weapon%02d%s_EE", prefix, static_cast<int>(n), variant);
}

void FaceModelName(char* out, std::int32_t id) {
    char prefix[16];
    Prefix(prefix, id);
    Vyxlib::FormatText(out, 32, "%s_face", prefix);
}

void HairModelName(char* out, std::int32_t hairstyle) {
    // Takes a hairstyle number, not a character id, so the "npc" prefix doesn't apply.
    Vyxlib::FormatText(out, 32, "pl%02d_hair", static_cast<int>(hairstyle));
}

std::int32_t PartSet(std::int32_t motionKind, std::int32_t mode) {
    if (mode != 2) {
        return mode == 1 ? 1 : 0;
    }
    // Mode 2 draws the face (kind 1) and the weapons (kinds 4..10) from set 1, and everything else
    // from set 0.
    return motionKind == 1 || (motionKind >= 4 && motionKind <= 10) ? 1 : 0;
}

// Turns a motion kind into a part index. Body in mode 1, form 1: kind 0 becomes 1, plus 17 for set
// 1, is part 18.
std::int32_t MotionPart(std::int32_t motionKind, std::int32_t mode, std::int32_t form, bool faceChange,
                        bool thirdHair) {
    static constexpr std::int32_t kKinds[kRoleMotionKinds] = {0, 5, 6, 3, 9, 10, 11, 12, 13, 14, 15, 16};
    if (motionKind < 0 || motionKind >= kRoleMotionKinds) {
        return -1;
    }
    std::int32_t kind = kKinds[motionKind];
    if ((motionKind == 0 || motionKind == 3) && form == 1) {
        kind += 1;
    }
    // With a third hair the form no longer matters: the face change alone picks between the first
    // hair and hair C. Without one, form 1 takes hair B.
    if (motionKind == 2) {
        if (faceChange && thirdHair) {
            kind = kRoleHairC;
        } else if (form == 1 && !thirdHair) {
            kind = kRoleHairB;
        }
    }
    return PartSet(motionKind, mode) * kRoleSetParts + kind;
}

std::int32_t AttachKind(std::int32_t partKind) {
    // The way back from MotionPart: both bodies and the bra give 0, the three hair parts 2, the
    // weapons 4..10. An unknown part kind also gives 0.
    static constexpr std::int32_t kAttach[kRoleSetParts] = {0, 0, 0, 3, 3, 1, 2,  2, 2,
                                                            4, 5, 6, 7, 8, 9, 10, 11};
    return partKind >= 0 && partKind < kRoleSetParts ? kAttach[partKind] : 0;
}

const char* AccessoryJoint(std::int32_t index) {
    return CGameCom::GetAttachJointName(index);
}

bool WeaponJoint(std::int32_t id, std::int32_t w, char out[17]) {
    const std::uint8_t* record = nullptr;
    if (!WeaponRecord(id, w, 0, 16, &record)) {
        out[0] = '\0';
        return false;
    }
    // A name may fill all 16 bytes with no terminator, hence the 17-byte output. It is terminated
    // on failure too.
    std::memcpy(out, record, 16);
    out[16] = '\0';
    return true;
}

bool WeaponShowFlag(std::int32_t id, std::int32_t w, std::int32_t* show) {
    // On failure `*show` keeps its old value, so the caller must set a default or test the result.
    const std::uint8_t* record = nullptr;
    if (!WeaponRecord(id, w, kWeaponShowOffset, 4, &record)) {
        return false;
    }
    *show = Vyxlib::ReadAs<std::int32_t>(record);
    return true;
}

bool WeaponMeshes(std::int32_t id, std::int32_t w, std::int16_t meshes[8]) {
    const std::uint8_t* record = nullptr;
    if (!WeaponRecord(id, w, kWeaponMeshOffset, 16, &record)) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        meshes[i] = Vyxlib::ReadAs<std::int16_t>(record + 2 * i);
    }
    return true;
}

// Characters 8 and 40 are excluded in both forms, character 18 only in form 0.
bool UsesHinTag(std::int32_t id, std::int32_t form) {
    return !(id == 8 || id == 40 || (id == 18 && form == 0));
}

bool CanCostumeBreak(std::int32_t costume) {
    return !CGameCom::HasCostumeParam(costume);
}

bool ShowsLingerie(std::int32_t costume) {
    return !CGameCom::HasCostumeParamB(costume);
}

// Angles are in radians. The factors are written for row vectors, so the turn about y acts first,
// then x, then z; with only z at a quarter turn the first row is (0, 1, 0). The translation stays
// that of the identity.
Matrix44 CalcEulerMatrix(float x, float y, float z) {
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    // Ry x Rx, then x Rz.
    const float a[3][3] = {{cy, sy * sx, -sy * cx}, {0.0f, cx, sx}, {sy, -cy * sx, cy * cx}};
    const float rz[3][3] = {{cz, sz, 0.0f}, {-sz, cz, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Matrix44 m = kIdentityMatrix;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[r][c] = a[r][0] * rz[0][c] + a[r][1] * rz[1][c] + a[r][2] * rz[2][c];
        }
    }
    return m;
}

// For kinds 70..94 the four runs join without gaps: part 1 is 9123..9147, part 3 is 9148 and 9149,
// part 0 is 9150..9174, part 2 is 9175 and 9176. Parts 2 and 3 exist only for kinds 82 and 83.
std::int32_t ZakoFile(std::int32_t kind, std::int32_t part) {
    switch (part) {
    case 0:
        return 9080 + kind;
    case 1:
        return 9053 + kind;
    case 2:
        return kind == 82 ? 9175 : kind == 83 ? 9176 : -1;
    case 3:
        return kind == 82 ? 9148 : kind == 83 ? 9149 : -1;
    default:
        return -1;
    }
}

const char* ZakoBaseTexture(std::int32_t n) {
    return n >= 0 && n < kZakoTextureNames ? kZakoBase[n] : nullptr;
}

const char* ZakoVariantTexture(std::int32_t kind, std::int32_t colourVariant) {
    if (kind < 70 || kind > 94) {
        return nullptr;
    }
    if (kind == 89 && colourVariant >= 1 && colourVariant <= 4) {
        return kZako89Colours[colourVariant - 1];
    }
    // The range check above keeps the index within 0..24. Kinds 82 and 83 get the "a" names here;
    // their "b" names come from ZakoPairTexture.
    return kZakoVariant[kind - 70];
}

const char* ZakoPairTexture(std::int32_t kind) {
    return kind == 82 ? "zako12b_01_EE" : kind == 83 ? "zako13b_01_EE" : nullptr;
}

float ZakoScale(std::int32_t kind, std::int32_t randomValue) {
    float base = 100.0f;
    float range = 0.0f;
    if (const std::uint8_t* record = CGameCom::GetEnemyKindRecord(kind)) {
        base = static_cast<float>(Vyxlib::ReadAs<std::int32_t>(record));
        range = static_cast<float>(Vyxlib::ReadAs<std::int32_t>(record + 4));
    }
    const float r = static_cast<float>(randomValue % 1000);
    // Spreads the scale evenly around the base, both values in percent: base 100 and range 10 give
    // 0.9 for remainder 0, 1.0 for 500 and just under 1.1 for 999. Without a record the result is
    // 1.0. A negative random value would fall below the low end.
    return base / 100.0f + r * 0.001f * 2.0f * range / 100.0f - range / 100.0f;
}

std::int32_t ZakoHighlight(std::int32_t kind) {
    return kind == 78 ? 3 : kind == 89 ? 5 : 2;
}

std::int32_t BossDrawPass(const char* name) {
    const std::size_t length = name == nullptr ? 0 : std::strlen(name);
    // Keeps the two-character suffix test inside the string; a null name counts as empty. "_a"
    // gives 2, "_o" gives 1, and other endings 0.
    if (length < 2) {
        return 0;
    }
    if (name[length - 2] == '_' && name[length - 1] == 'a') {
        return 2;
    }
    return name[length - 2] == '_' && name[length - 1] == 'o' ? 1 : 0;
}

} // namespace role_rules
