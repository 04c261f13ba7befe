// The playable role's texture redirects: the skin, bra, tights, hair and face textures its parts take
// from the character's other files, the face change and the weapon hair of character 16.
#include "Game/Obj/Role/RolePlayable.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Shader.h"

#include <cstdio>

namespace {

// Both the row count of the pair table and the upper bound that RedirectHair checks a colour
// against, so a new colour needs its row here before the dress may use it.
constexpr std::int32_t kHairColours = 5;
// The hair texture pair of each hair colour in the base file.
constexpr const char* kHairPairs[kHairColours][2] = {
    {"hair00_EE", "hair00_nml_EE"}, {"hair01_EE", "hair01_nml_EE"}, {"hair02_EE", "hair02_nml_EE"},
    {"hair03_EE", "hair03_nml_EE"}, {"hair04_EE", "hair04_nml_EE"},
};
// The slots to fill carry the same two names whatever the colour; only the texture put into them
// changes. The order must match the columns of kHairPairs, because one index walks both.
constexpr const char* kHairSlots[2] = {"hair00_EE", "hair00_nml_EE"};
// The faces with a second texture that the face change shows.
constexpr const char* kChangeFaces[4] = {"pl05_face00_EE", "pl10_face00_EE", "pl15_face00_EE",
                                         "pl21_face00_EE"};

// The slot of a texture name in a file's first texture-name table, -1 when absent.
std::int32_t SlotOf(std::int32_t file, const char* name) {
    // Only name table 0 is searched, as the entry found is used directly as the part's texture
    // slot. A negative or unbuilt file is turned away before any lookup and gives -1.
    ResNameHit hit{};
    if (file < 0 || !CResManager::IsBuilt(file) || !CResManager::FindNameIn(&hit, file, 0, name)) {
        return -1;
    }
    return hit.m_entry;
}

// Slot `slotName` of `slotFile` on the part takes texture `textureName` of `textureFile` (its first
// pack that has it); nothing when either is missing.
bool Redirect(CCast& cast, std::int32_t part, std::int32_t slotFile, const char* slotName,
              std::int32_t textureFile, const char* textureName) {
    // Both ends are looked up before anything is written, so a miss on either side leaves the
    // part's present texture alone. Callers rely on this: they try optional names without testing
    // for them first.
    const std::int32_t slot = SlotOf(slotFile, slotName);
    ResNameHit to{};
    if (slot < 0 || textureFile < 0 || !CResManager::IsBuilt(textureFile) ||
        !CResManager::FindName(&to, textureFile, textureName)) {
        return false;
    }
    // The slot is a bare entry number, while the source needs file, table and entry, since its
    // texture may lie in a later pack.
    cast.SetTexData(part, slot, textureFile, to.m_table, to.m_entry);
    return true;
}

// An accessory item's number within its category.
std::int32_t ItemNumber(std::int32_t item) {
    // Item 1510 gives 710, and item 4123 gives 4023. Items from 4000 up therefore stay at 4000 or
    // above and can't fall into the 700..799 range tested below. The caller filters out negative
    // items.
    return item < 4000 ? item % 800 : (item - 4000) % 100 + 4000;
}

} // namespace

std::int32_t CRolePlayable::FaceTextureFile(std::int32_t set) const {
    return m_ResId.id[set == 1 ? 10 : 11];
}

std::int32_t CRolePlayable::HairFile(std::int32_t set, std::int32_t k) const {
    // Three consecutive entries per set: 7, 8, 9 for set 0 and 4, 5, 6 for set 1, so k must be
    // 0..2. A negative entry means that the set has no such hair file.
    return m_ResId.id[(set == 0 ? 7 : 4) + k];
}

bool CRolePlayable::RedirectHair(std::int32_t part, std::int32_t slotFile, std::int32_t colour,
                                 std::int32_t baseFile) {
    if (!IsPartBuilt(part) || slotFile < 0) {
        return false;
    }
    // The dress keeps colours 0..4; another value names no pair.
    if (colour < 0 || colour >= kHairColours) {
        return false;
    }
    // Each of the two redirects may miss on its own. The result is not collected: true means that
    // part, file and colour were acceptable, not that a texture was found.
    for (int i = 0; i < 2; ++i) {
        Redirect(*m_pCast, part, slotFile, kHairSlots[i], baseFile, kHairPairs[colour][i]);
    }
    m_pCast->SetPartsColorIndex(part, static_cast<std::int16_t>(m_iCharaId),
                                static_cast<std::int16_t>(colour));
    return true;
}

// Works on one set's parts plus the shared accessories, and needs m_pCast to be set. Later
// redirects land on slots that earlier ones also fill, so the order of the blocks matters.
void CRolePlayable::SetupMaterialsOfSet(std::int32_t set) {
    CCast& cast = *m_pCast;
    const std::int32_t offset = set * kRoleSetParts;
    const std::int32_t base = GetBaseFile(set, m_iCharaId);
    const std::int32_t faceTexture = FaceTextureFile(set);
    std::int32_t bodyFile[2];
    // Both forms' files are worked out ahead of the main loop because the face block further down
    // needs them again.
    for (std::int32_t form = 0; form < 2; ++form) {
        bodyFile[form] = role_rules::BodyFile(set, m_Dress.costume[form]);
    }
    for (std::int32_t form = 0; form < 2; ++form) {
        const std::int32_t body = offset + (form == 0 ? kRoleBody0 : kRoleBody1);
        for (const char* name :
             {"skin00_EE", "skin00_nml_EE", "skin00_outline_EE", "name00_00_EE", "name01_00_EE"}) {
            Redirect(cast, body, bodyFile[form], name, base, name);
        }
        // Entries 44 and 45 serve set 1 and entries 46 and 47 set 0, one for each form. A negative
        // entry leaves the body's own bra textures in place.
        const std::int32_t braTexture = m_ResId.id[(set == 1 ? 44 : 46) + form];
        if (braTexture >= 0) {
            for (const char* name :
                 {"bura00_00_EE", "bura00_00_nml_EE", "bura00_00_outline_EE", "wetbura00_EE"}) {
                Redirect(cast, body, bodyFile[form], name, braTexture, name);
            }
        }
        // The lingerie takes the tights texture of the same form's body file, so this pairing must
        // be redone when either the costume or the lingerie of that form changes.
        const std::int32_t lingerieFile = role_rules::LingerieFile(set, m_Dress.lingerie[form]);
        if (m_bNoSwimsuitBlend == 0 && lingerieFile >= 0) {
            Redirect(cast, offset + (form == 0 ? kRoleLingerie0 : kRoleLingerie1), lingerieFile,
                     "swim_blend00_EE", bodyFile[form], "tights00_00_EE");
        }
    }
    if (HairFile(set, 0) >= 0) {
        RedirectHair(offset + kRoleHairA, HairFile(set, 0), m_Dress.hairColour[0], base);
    }
    // Hair parts B and C exclude each other here: with a third hair file only C is coloured, with
    // hairColour[2]; without one B is, with hairColour[1].
    if (HairFile(set, 2) < 0) {
        RedirectHair(offset + kRoleHairB, HairFile(set, 1), m_Dress.hairColour[1], base);
    } else {
        RedirectHair(offset + kRoleHairC, HairFile(set, 2), m_Dress.hairColour[2], base);
    }
    // Must follow the body loop: it writes the skin slots of both bodies a second time, so that
    // body and face take their skin from the same file. Where the face file lacks a name, the base
    // file's skin from the loop stays.
    if (faceTexture >= 0) {
        char prefix[16];
        role_rules::Prefix(prefix, m_iCharaId);
        char face[40];
        char outline[48];
        std::snprintf(face, sizeof face, "%s_face00_EE", prefix);
        std::snprintf(outline, sizeof outline, "%s_face00_outline_EE", prefix);
        const std::int32_t facePart = offset + kRoleFace;
        Redirect(cast, facePart, base, face, faceTexture, face);
        Redirect(cast, facePart, base, outline, faceTexture, outline);
        for (const char* name : {"skin00_EE", "skin00_outline_EE"}) {
            Redirect(cast, facePart, base, name, faceTexture, name);
            Redirect(cast, offset + kRoleBody0, bodyFile[0], name, faceTexture, name);
            Redirect(cast, offset + kRoleBody1, bodyFile[1], name, faceTexture, name);
        }
    }
    // Accessories follow the colour of the form current at this moment, unlike the hair parts
    // above, so a form switch shows on them only after another run.
    const std::int32_t formColour = m_Dress.hairColour[m_iForm == 1 ? 1 : 0];
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const std::int32_t item = m_Dress.slot[slot].item;
        const std::int32_t number = item >= 0 ? ItemNumber(item) : -1;
        if (number >= 700 && number <= 799) {
            // Accessory parts have no set offset. When both sets are processed, this runs twice on
            // the same parts, and set 0, coming last, decides which base file they draw from.
            RedirectHair(kRoleAccessoryPart + slot, role_rules::AccessoryFile(item), formColour, base);
        }
    }
}

void CRolePlayable::SetupMaterials() {
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        return;
    }
    SetupMaterialsOfSet(1);
    if (IsPartBuilt(kRoleFace)) {
        SetupMaterialsOfSet(0);
    }
    // A face change that is on stays on over the new redirects.
    if (m_bFaceChange != 0) {
        // This can't loop: only the off branch of SetChangeFace calls back into this method, and
        // it has cleared the flag by then.
        SetChangeFace(true);
    }
}

bool CRolePlayable::FindBodyTexture(const char* name, Vyxlib::CTexture** outPack, std::int32_t* outIndex) const {
    // Mode 2 mixes the sets, but its body comes from set 0, as in role_rules::PartSet for motion
    // kind 0.
    const std::int32_t set = m_iMode == 0 || m_iMode == 2 ? 0 : 1;
    const std::int32_t file = role_rules::BodyFile(set, GetCurrentCostume());
    ResNameHit hit{};
    if (name == nullptr || file < 0 || !CResManager::IsBuilt(file) || !CResManager::FindName(&hit, file, name)) {
        return false;
    }
    // The name can be found while the pack has no texture object, hence the second test. The
    // outputs are written only on success.
    Vyxlib::CTexture* pack = CResManager::GetTexture(file, hit.m_table);
    if (pack == nullptr) {
        return false;
    }
    *outPack = pack;
    *outIndex = hit.m_entry;
    return true;
}

void CRolePlayable::SetupWeaponHair() {
    if (m_iCharaId != 16 || m_pCast == nullptr) {
        return;
    }
    const std::int32_t colour = m_Dress.hairColour[m_iForm == 1 ? 1 : 0];
    for (std::int32_t set = 0; set < 2; ++set) {
        const std::int32_t base = GetBaseFile(set, m_iCharaId);
        // Both weapons look up their slots in the one weapon file of the set. Parts that were not
        // built are passed over inside RedirectHair.
        for (std::int32_t weapon : {0, 2}) {
            const std::int32_t part = set * kRoleSetParts + kRoleWeapon0 + weapon;
            RedirectHair(part, role_rules::WeaponFile(set, m_iCharaId), colour, base);
        }
    }
}

void CRolePlayable::SetChangeFace(bool on) {
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        return;
    }
    // Stored before any other call, since SetupMaterials reads it: with the old value, switching
    // off would put the second face straight back.
    m_bFaceChange = on ? 1 : 0;
    if (!on) {
        if (IsPartBuilt(kRoleFace)) {
            m_pCast->ResetTexData(kRoleFace);
        }
        m_pCast->ResetTexData(kRoleSetParts + kRoleFace);
        // The reset drops the ordinary face and skin redirects together with the swap, so they
        // have to be made again before the mesh visibility is refreshed.
        SetupMaterials();
        SetupCostumeParts(true);
        return;
    }
    for (std::int32_t set : {1, 0}) {
        const std::int32_t part = set * kRoleSetParts + kRoleFace;
        if (!IsPartBuilt(part)) {
            continue;
        }
        const std::int32_t base = GetBaseFile(set, m_iCharaId);
        for (const char* name : kChangeFaces) {
            // The base file's names pick the character: a base file with none of the four leaves
            // its face as it was.
            if (SlotOf(base, name) < 0) {
                continue;
            }
            Redirect(*m_pCast, part, base, name, base, "change_EE");
            // Second try on the same slot: if the skin's face texture file has its own
            // "change_EE", it replaces the one from the base file; otherwise the first redirect
            // stands.
            Redirect(*m_pCast, part, base, name, FaceTextureFile(set), "change_EE");
        }
    }
    SetupCostumeParts(true);
}

void CRolePlayable::ReplaceFaceShaderTags() {
    for (const std::int32_t part : {std::int32_t{kRoleFace}, std::int32_t{kRoleSetParts + kRoleFace}}) {
        // The parts record is dereferenced without a null test, so this check has to come first.
        if (IsPartBuilt(part)) {
            m_pCast->GetPartsRecord(part)->model->ReplaceShaderTag(MakeShaderTag("SKC0"),
                                                                   MakeShaderTag("SKF0"));
        }
    }
}
