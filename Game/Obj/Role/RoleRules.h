#pragma once
// The fixed arithmetic and tables by which the roles find a character's files, models, textures and
// joints: file ids from character, costume and lingerie numbers, model and texture names, the part and
// motion-kind mappings of the playable role, the weapon table (resident file 10547), the censor table,
// the common enemies' texture names and sizes, and the boss parts' draw passes. Pure functions over
// their arguments and the bound resident tables; every number read from a table is bounds-checked.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

inline constexpr std::int32_t kRolePlayableParts = 44;
inline constexpr std::int32_t kRoleSetParts = 17; // part kinds of one model set
inline constexpr std::int32_t kRoleAccessoryPart = 34;
inline constexpr std::int32_t kRoleMotionKinds =
    12; // 0 body, 1 face, 2 hair, 3 lingerie, 4..10 weapons, 11 effect joint
inline constexpr std::int32_t kCostumesPerBlock = 290;
inline constexpr std::int32_t kWeaponTableSlots = 8; // weapons 0..6 and the effect joint
inline constexpr std::uint64_t kWeaponTableSize = 20160;

// Part kinds of one set.
enum RolePartKind : std::int32_t {
    kRoleBody0 = 0,
    kRoleBody1 = 1,
    kRoleBra = 2,
    kRoleLingerie0 = 3,
    kRoleLingerie1 = 4,
    kRoleFace = 5,
    kRoleHairA = 6,
    kRoleHairB = 7,
    kRoleHairC = 8,
    kRoleWeapon0 = 9,
    kRoleEffectJoint = 16,
};

namespace role_rules {

// File ids of a character (0..69, or 97..101) and model set (0 or 1); -1 for none.
std::int32_t BaseFile(std::int32_t set, std::int32_t id);
std::int32_t BodyFile(std::int32_t set, std::int32_t costume);
std::int32_t LingerieFile(std::int32_t set, std::int32_t value);
std::int32_t WeaponFile(std::int32_t set, std::int32_t id);
// The accessory model file of an item: 5,123 + item below 4,000, 11,715 + item for 4,000..4,499.
std::int32_t AccessoryFile(std::int32_t item);

// "pl%02d" of the id, or "npc%02d" of id - 97 for 97..101. `out` takes at least 16 bytes.
void Prefix(char* out, std::int32_t id);
// "unicos00_00" for a costume index 0..39 within its block, else "ninjacos00_00".
const char* BodyModelName(std::int32_t costume);
// prefix + "_weapon0N" (n 0..6); prefix + "_weapon0N" + variant + "_EE" for the texture pack names, with
// variant "", "A" or "B". `out` takes at least 32 bytes.
void WeaponModelName(char* out, std::int32_t id, std::int32_t n);
void WeaponPackName(char* out, std::int32_t id, std::int32_t n, const char* variant);
// prefix + "_face"; "pl%02d_hair" of a hairstyle.
void FaceModelName(char* out, std::int32_t id);
void HairModelName(char* out, std::int32_t hairstyle);

// The set of a motion kind under a model-set mode: the mode for 0 and 1; mode 2 takes set 1 for the
// face and the weapons.
std::int32_t PartSet(std::int32_t motionKind, std::int32_t mode);
// The part of a motion kind for a mode, form and face change; -1 outside the kinds. thirdHair: the
// dress has a third hairstyle.
std::int32_t MotionPart(std::int32_t motionKind, std::int32_t mode, std::int32_t form, bool faceChange,
                        bool thirdHair);
// The attach kind of part kind k: 0 none, 1 and 2 "head", 3 "offset", 4..11 the weapon table's joint of
// weapon slot (attach kind - 4).
std::int32_t AttachKind(std::int32_t partKind);
// Joint names of the accessory joint indices 0..17; null outside.
const char* AccessoryJoint(std::int32_t index);

// The weapon table (file 10547) of character id (0..69) and weapon slot w (0..7); false (with a debug
// line) for an unbound or short table or indices outside it.
bool WeaponJoint(std::int32_t id, std::int32_t w, char out[17]);
bool WeaponShowFlag(std::int32_t id, std::int32_t w, std::int32_t* show);
bool WeaponMeshes(std::int32_t id, std::int32_t w, std::int16_t meshes[8]);

// The censor table: true ("HIN") for every character and form but 8, 18 in form 0 and 40 ("BAKU").
bool UsesHinTag(std::int32_t id, std::int32_t form);
// Whether a costume can break (attribute A of the costume table is 0) and whether its lingerie shows
// (attribute B is 0); an unbound table or negative costume answers true.
bool CanCostumeBreak(std::int32_t costume);
bool ShowsLingerie(std::int32_t costume);

// The rotation Ry x Rx x Rz in the row-vector convention, no translation.
Matrix44 CalcEulerMatrix(float x, float y, float z);

// Common enemies (kinds 70..94): the part files (parts 0..3, -1 for none), the 27 base texture names,
// the variant name of a kind and colour variant, the second-pair name of kinds 82 and 83.
std::int32_t ZakoFile(std::int32_t kind, std::int32_t part);
inline constexpr std::int32_t kZakoTextureNames = 27;
const char* ZakoBaseTexture(std::int32_t n);
const char* ZakoVariantTexture(std::int32_t kind, std::int32_t colourVariant);
const char* ZakoPairTexture(std::int32_t kind);
// The enemy's scale from the size table (file 14469) entry of kind - 70 and a random value (the C
// generator's rand()): base / 100 + (r mod 1000) x 0.001 x 2 range / 100 - range / 100; 1.0 without an
// entry.
float ZakoScale(std::int32_t kind, std::int32_t randomValue);
// Which highlight variant a kind's parts take: 3 for kind 78, 5 for kind 89, else 2.
std::int32_t ZakoHighlight(std::int32_t kind);

// A boss part's draw pass from its name: 2 for "_a" at the end, 1 for "_o", else 0.
std::int32_t BossDrawPass(const char* name);

} // namespace role_rules
