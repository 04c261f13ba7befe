/*
 * Builds a character's cast from two parallel sets of parts plus accessory slots, then keeps
 * visibility, attachment and motion in step with the mode, form and break state. PrepareDress
 * fixes the dress and resource ids, from which PlanPart and PlanAccessory fill creation records;
 * CalcBufferSize sums their sizes and Create builds from them. GetMotionPart maps a motion kind to
 * the part in use, so its answer moves with m_iMode and m_iForm. The break setters store pending
 * values, which Update applies after mode and form. A switch saves visibility per motion kind
 * before SetupCostumeParts hides the parts and restores it on the new ones.
 */
#include "Game/Obj/Role/RolePlayable.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <tuple>

namespace {

constexpr std::int32_t kFaceMotionKind = 1;

// Mesh tags of the costume-break states 0..5.
constexpr const char* kBreakTags[6] = {"NTRL", "BRK0", "BRK1", "BRK2", "BRK3", "BRKS"};

// Matches the tag anywhere in the name, so one mesh name can carry several tags at once. A mesh
// without a name has no tag.
bool HasTag(const char* name, const char* tag) {
    return name != nullptr && std::strstr(name, tag) != nullptr;
}

// The model of index n of a built file, null when it has none.
Vyxlib::CGex2* ModelOf(std::int32_t file, std::int32_t n) {
    // Negative file numbers are turned away before the manager is asked about them, so callers can
    // pass the result of a failed file lookup straight in.
    if (file < 0 || !CResManager::IsBuilt(file) || CResManager::GetGex2Num(file) < 1) {
        return nullptr;
    }
    return CResManager::GetGex2(file, n);
}

// The index of a model name in a file's table, -1 when absent.
std::int32_t IndexOf(std::int32_t file, const char* name) {
    // A file that is not built gives the same -1 as a missing name, so callers need one test for
    // both.
    return file >= 0 && CResManager::IsBuilt(file) ? CResManager::GetGex2Index(file, name) : -1;
}

// The name of mesh j of a model (its name-table entry in mesh order), null without one.
const char* MeshName(const Vyxlib::CGex2* model, std::int32_t j) {
    return model != nullptr ? model->GetName(static_cast<std::uint32_t>(j)) : nullptr;
}

// Calls show(j, name) for each mesh j of a part from `first` on and sets the mesh's visibility to its
// answer.
template <class Show> void SetMeshesByName(CCast& cast, std::int32_t part, std::int32_t first, Show show) {
    // The record is used without a null test, so the part must have been built before this is
    // called.
    const Vyxlib::CGex2* model = cast.GetPartsRecord(part)->model;
    const auto meshes = static_cast<std::int32_t>(model->GetObjectCount());
    for (std::int32_t j = first; j < meshes; ++j) {
        cast.SetMeshVisible(part, j, show(j, MeshName(model, j)));
    }
}

// An accessory slot keeps its offset, rotation and scale as whole 16-bit values.
void StoreTruncated(std::int16_t out[3], float x, float y, float z) {
    // The cast drops the fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12. Inputs have
    // to fit a signed 16-bit integer, because converting a float outside that range is undefined.
    out[0] = static_cast<std::int16_t>(x);
    out[1] = static_cast<std::int16_t>(y);
    out[2] = static_cast<std::int16_t>(z);
}

} // namespace

std::int32_t CRolePlayable::Reset() {
    CRoleBase::Reset();
    std::memset(m_PartExists, 0, sizeof m_PartExists);
    std::memset(m_SavedVisible, 0, sizeof m_SavedVisible);
    m_bFaceChange = m_bJointOverride = m_bSpecial = 0;
    m_iCharaId = m_iForm = m_iBreakState = 0;
    m_Dress = CharaDressData{};
    m_ResId = CharaResID{};
    m_fAccessoryEffect = 0.0f;
    m_iPendingForm = m_iPendingMode = m_iPendingBreak = m_iPendingChange = m_iBreakDelay = 0;
    m_bForceForm1 = m_bNoSwimsuitBlend = 0;
    // The owner and physics pointers are dropped here without being deleted, so their lifetime is
    // managed elsewhere.
    m_pOwner = nullptr;
    m_pPhysics = nullptr;
    m_fWetRate = 0.0f;
    m_iCostumeSet = -1;
    m_bEventView = m_bPlayerFlag = m_bMode2 = 0;
    m_iHoldValue = 0;
    return 0;
}

bool CRolePlayable::IsSpecialFormChara(std::int32_t id) {
    return id == 20 || id == 27 || (id >= 29 && id <= 32);
}

// The condition groups as (forced or special character) ? 1 : 0, so m_bForceForm1 gives form 1 to
// characters outside the special list too.
std::int32_t CRolePlayable::AutoForm() const {
    return m_bForceForm1 != 0 || IsSpecialFormChara(m_iCharaId) ? 1 : 0;
}

std::int32_t CRolePlayable::GetFormSpecialPart() const {
    if (m_bSpecial == 0) {
        return -1;
    }
    return m_iCharaId == 17 ? 7 : m_iCharaId == 20 ? 8 : -1;
}

// Answers for a given mode and form without touching the object's own state; GetMotionPart is the
// same lookup with the current values filled in.
std::int32_t CRolePlayable::GetMotionPartFor(std::int32_t motionKind, std::int32_t mode, std::int32_t form,
                                             bool faceChange) const {
    return role_rules::MotionPart(motionKind, mode, form, faceChange, ThirdHair());
}

// The result is valid for the present mode, form and face-change flag. Code that switches one of
// them has to read the old part numbers first, as ApplyMode and ApplyForm do.
std::int32_t CRolePlayable::GetMotionPart(std::int32_t motionKind) const {
    return GetMotionPartFor(motionKind, m_iMode, m_iForm, m_bFaceChange != 0);
}

std::int32_t CRolePlayable::GetPartSet(std::int32_t motionKind, std::int32_t mode) const {
    return role_rules::PartSet(motionKind, mode);
}

// Parts are numbered set by set: kind 2 is part 2 in set 0 and part kRoleSetParts + 2 in set 1.
std::int32_t CRolePlayable::GetPartIndex(std::int32_t motionKind, std::int32_t partKind,
                                         std::int32_t mode) const {
    return GetPartSet(motionKind, mode) * kRoleSetParts + partKind;
}

// Takes the part kind before the motion kind, the reverse of GetPartIndex. Both are plain
// integers, so the compiler does not notice swapped arguments.
std::int32_t CRolePlayable::GetPartIndexByMode(std::int32_t partKind, std::int32_t motionKind,
                                               std::int32_t mode) const {
    return GetPartIndex(motionKind, partKind, mode);
}

// An id of -1 stands for the current character, and a nonzero set counts as set 1.
std::int32_t CRolePlayable::GetBaseFile(std::int32_t set, std::int32_t id) const {
    return role_rules::BaseFile(set != 0 ? 1 : 0, id == -1 ? m_iCharaId : id);
}

std::int32_t CRolePlayable::PlayAnim(std::int32_t motionKind, const CastAnimPlay* play) {
    return PlayAnimOnBuiltPart(motionKind, play, m_PartExists, kRolePlayableParts);
}

void CRolePlayable::StopAnim(std::int32_t motionKind) {
    const std::int32_t part = GetMotionPart(motionKind);
    if (IsPartBuilt(part) && m_pCast != nullptr) {
        m_pCast->StopAnim(part);
    }
}

float CRolePlayable::GetBlendFrame(std::int32_t motionKind, std::int32_t index) const {
    const std::int32_t part = GetMotionPart(motionKind);
    return IsPartBuilt(part) && m_pCast != nullptr ? m_pCast->GetBlendFrame(part, index) : 0.0f;
}

void CRolePlayable::SetBlendFrame(std::int32_t motionKind, std::int32_t index, float frame) {
    const std::int32_t part = GetMotionPart(motionKind);
    if (IsPartBuilt(part) && m_pCast != nullptr) {
        m_pCast->SetBlendFrame(part, index, frame);
    }
}

// Returns a pointer into m_Dress rather than a copy, so what it shows changes when SetAccessory or
// PrepareDress rewrites the slot. A slot out of range gives null.
const AccessorySlot* CRolePlayable::GetAccessory(std::int32_t slot) const {
    return slot >= 0 && slot < kAccessorySlotCount ? &m_Dress.slot[slot] : nullptr;
}

void CRolePlayable::GetDress(CharaDressData* out) const {
    if (out != nullptr) {
        *out = m_Dress;
    }
}

// Picks the dress in order of preference: the caller's, then the one saved in the game work for
// this id. With neither, as for an id outside the record table and a null dress, m_Dress stays as
// it was.
void CRolePlayable::PrepareDress(std::int32_t id, const CharaDressData* dress) {
    m_iCharaId = id;
    if (dress != nullptr) {
        m_Dress = *dress;
    } else if (id >= 0 && id < kCharaRecordCount) {
        m_Dress = GetGameWork().chara[id].dress;
    }
    // Has to come last, because the resource ids are worked out from the dress chosen above, and
    // PlanPart reads the hair files from them.
    CGameCom::SetupCharaResID(&m_ResId, m_Dress, id);
}

// Works out the file, model and texture pack of one part and fills the creation record, without
// building anything. plan.ok is set at the very end, so the early returns mean that this part is
// not to be created; *create is then either untouched or left over from an earlier part and must
// not be used.
CRolePlayable::PartPlan CRolePlayable::PlanPart(std::int32_t set, std::int32_t kind,
                                                stCreateParts* create) const {
    using namespace role_rules;
    const std::int32_t id = m_iCharaId;
    PartPlan plan;
    char name[32] = {};
    bool fallBackToFirst = false; // bodies and hair take model 0 when the name is absent
    bool firstModel = false;      // lingerie: the first model and pack
    std::int32_t pack = -2;       // -2: the pack of the model's index
    switch (kind) {
    case kRoleBody0:
    case kRoleBody1: {
        const std::int32_t costume = m_Dress.costume[kind == kRoleBody0 ? 0 : 1];
        plan.file = BodyFile(set, costume);
        std::strcpy(name, BodyModelName(costume));
        fallBackToFirst = true;
        break;
    }
    case kRoleBra:
        plan.file = LingerieFile(set, m_Dress.lingerie[set]);
        std::strcpy(name, "bura00_00");
        break;
    case kRoleLingerie0:
    case kRoleLingerie1:
        plan.file = LingerieFile(set, m_Dress.lingerie[kind == kRoleLingerie0 ? 0 : 1]);
        firstModel = true;
        break;
    case kRoleFace:
        plan.file = BaseFile(set, id);
        FaceModelName(name, id);
        break;
    case kRoleHairA:
    case kRoleHairB:
    case kRoleHairC: {
        const std::int32_t k = kind - kRoleHairA;
        // The second and third hair kinds exclude each other: with ThirdHair() the third is
        // planned and the second dropped, without it the reverse. A hairstyle of -1 means no hair
        // in that place.
        if ((kind == kRoleHairB && ThirdHair()) || (kind == kRoleHairC && !ThirdHair()) ||
            m_Dress.hairstyle[k] == -1) {
            return plan;
        }
        // The hair model files of CharaResID: words 7.. in set 0, 4.. in set 1. The name is looked up in
        // the hair file's own table.
        plan.file = m_ResId.id[(set == 0 ? 7 : 4) + k];
        HairModelName(name, m_Dress.hairstyle[k]);
        fallBackToFirst = true;
        break;
    }
    case kRoleEffectJoint:
        plan.file = WeaponFile(set, id);
        std::strcpy(name, "effect_joint");
        pack = -1;
        break;
    default: {
        const std::int32_t n = kind - kRoleWeapon0;
        plan.file = WeaponFile(set, id);
        WeaponModelName(name, id, n);
        // The variants are tried in this order and the first pack found wins. When none is found,
        // pack stays at -2 and the texture is taken by the model's own index.
        for (const char* variant : {"", "A", "B"}) {
            char packName[32];
            WeaponPackName(packName, id, n, variant);
            ResNameHit hit{};
            if (plan.file >= 0 && CResManager::IsBuilt(plan.file) &&
                CResManager::FindName(&hit, plan.file, packName)) {
                pack = hit.m_table;
                break;
            }
        }
        break;
    }
    }
    // Index 0 is asked for just to learn whether the file is built and holds a model at all; the
    // model really wanted is fetched further down.
    if (ModelOf(plan.file, 0) == nullptr) {
        return plan;
    }
    if (firstModel) {
        plan.model = 0;
    } else {
        plan.model = IndexOf(plan.file, name);
        // A missing name is fatal for faces, bras, weapons and the effect joint, which are then
        // left out, while bodies and hair still get a model to show.
        if (plan.model < 0) {
            if (!fallBackToFirst) {
                return plan;
            }
            plan.model = 0;
        }
    }
    Vyxlib::CGex2* model = ModelOf(plan.file, plan.model);
    if (model == nullptr) {
        return plan;
    }
    stCreateParts& c = *create;
    // Callers reuse one record for many parts, so it is cleared first; otherwise settings of the
    // previous part would leak into this one.
    c = stCreateParts{};
    c.pModel = model;
    // Three cases: -1 gives no texture, -2 takes the pack numbered like the model, and other
    // values are a pack found by name.
    c.pTexture = pack == -1 ? nullptr : CResManager::GetTexture(plan.file, pack == -2 ? plan.model : pack);
    c.bVisible = c.bShadow = c.bUseObjMask = 1;
    c.bUseMeshDepth = 0;
    c.sParentPart = -1;
    c.sParentJoint = c.sAttach = 0;
    c.sJointNum = -1;
    c.sMotionNum = 1;
    c.sMovableJoint = -1;
    c.iDrawPass = 0;
    c.bUseJointScale = 0;
    c.bUseJointSub = UsesJointSub() ? 1 : 0;
    c.bUsePrevMatrix = 1;
    c.bAnimAlways = 0;
    c.sResFile = static_cast<std::int16_t>(plan.file);
    c.sResIndex = static_cast<std::int16_t>(firstModel ? 0 : plan.model);
    const auto joints = static_cast<std::int16_t>(CResManager::GetMaxRuv());
    switch (kind) {
    case kRoleBody0:
    case kRoleBody1:
    case kRoleLingerie0:
    case kRoleLingerie1:
        c.sMotionNum = 3;
        c.sMovableJoint = 0;
        c.sJointNum = joints;
        c.bUseMeshDepth = 1;
        c.bUseJointScale = 1;
        break;
    case kRoleBra:
        c.sMotionNum = 3;
        c.sMovableJoint = 0;
        break;
    case kRoleFace:
        c.sMotionNum = 3;
        c.sJointNum = joints;
        break;
    case kRoleHairA:
    case kRoleHairB:
    case kRoleHairC:
        c.sJointNum = joints;
        break;
    case kRoleEffectJoint:
        // The effect joint part is not drawn, yet it is flagged to animate regardless.
        c.bVisible = 0;
        c.bAnimAlways = 1;
        break;
    default:
        // These few weapon parts get three motions, like the bodies and the face; the other
        // weapons keep the single one set above.
        if ((id == 9 && kind == 9) || (id == 20 && kind == 15) || (id == 27 && (kind == 9 || kind == 10))) {
            c.sMotionNum = 3;
        }
        break;
    }
    plan.ok = true;
    return plan;
}

// An accessory uses model 0 and texture 0 of its item's file, with no name lookup. As in PlanPart,
// the record is valid only when plan.ok is set.
CRolePlayable::PartPlan CRolePlayable::PlanAccessory(std::int32_t slot, stCreateParts* create) const {
    PartPlan plan;
    plan.file = role_rules::AccessoryFile(m_Dress.slot[slot].item);
    Vyxlib::CGex2* model = ModelOf(plan.file, 0);
    if (model == nullptr) {
        return plan;
    }
    stCreateParts& c = *create;
    c = stCreateParts{};
    c.pModel = model;
    c.pTexture = CResManager::GetTexture(plan.file, 0);
    c.bVisible = c.bShadow = 1;
    c.bUseObjMask = 0;
    c.sParentPart = -1;
    c.sJointNum = -1;
    c.sMotionNum = 1;
    c.sMovableJoint = -1;
    c.bUseJointSub = 0;
    c.bUsePrevMatrix = 1;
    c.sResFile = static_cast<std::int16_t>(plan.file);
    c.sResIndex = 0;
    plan.ok = true;
    return plan;
}

namespace {

// Shared by CalcBufferSize and Create, so that the cast block measured is the cast block built. A
// setting changed for one of them alone could make the buffer too small.
CastCreate PlayableCastCreate() {
    CastCreate create;
    create.iPartsNum = kRolePlayableParts;
    create.bChara = create.bVisible = create.bShadow = 1;
    create.bStencil = 0;
    create.bShaderFlag = create.bUpdateMatrix = create.bSkipHiddenAnim = 1;
    create.uObjMaskMode = 0;
    return create;
}

} // namespace

// This is not a pure query: it stores the id, dress and resource ids through PrepareDress. The
// answer covers just the parts whose files are built at this moment, so a file that becomes ready
// between this call and Create would need room that was not counted. Create should get the same
// id, dress and skipSet0.
std::int64_t CRolePlayable::CalcBufferSize(std::int32_t id, const CharaDressData* dress, bool skipSet0) {
    PrepareDress(id, dress);
    std::int64_t size = CCast::CalcCastBufferSize(PlayableCastCreate());
    stCreateParts create;
    // skipSet0 starts the loop at set 1, leaving the whole of set 0 out of the sum.
    for (std::int32_t set = skipSet0 ? 1 : 0; set < 2; ++set) {
        for (std::int32_t kind = 0; kind < kRoleSetParts; ++kind) {
            if (PlanPart(set, kind, &create).ok) {
                size += CCast::CalcPartsBufferSize(create);
            }
        }
    }
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        if (m_Dress.slot[slot].item != -1 && PlanAccessory(slot, &create).ok) {
            size += CCast::CalcPartsBufferSize(create);
        }
    }
    return size;
}

// Builds the parts inside the caller's buffer, the cast block first and the parts packed behind
// it, and allocates nothing itself. The cast must already be assigned. The result is false only
// when the cast is missing, the buffer is null or the cast block cannot be made; a part that
// cannot be built is left out and the call still succeeds.
bool CRolePlayable::Create(std::int32_t id, void* buffer, std::int64_t size, std::int32_t form,
                           std::int32_t mode, const CharaDressData* dress, std::int32_t special,
                           bool skipSet0) {
    if (m_pCast == nullptr || buffer == nullptr) {
        platform::os::DebugPrint("CRolePlayable::Create no cast or buffer for %d\n", static_cast<int>(id));
        return false;
    }
    PrepareDress(id, dress);
    // AutoForm reads m_iCharaId, so it has to wait until PrepareDress has stored the new id.
    if (form == -1) {
        form = AutoForm();
    }
    std::memset(m_PartExists, 0, sizeof m_PartExists);
    const CastCreate castCreate = PlayableCastCreate();
    const std::int64_t castBytes = CCast::CalcCastBufferSize(castCreate);
    if (castBytes > size || !m_pCast->CreateCast(castCreate, buffer, castBytes)) {
        platform::os::DebugPrint("CRolePlayable::Create cast block of %lld bytes does not fit %lld\n",
                                 static_cast<long long>(castBytes), static_cast<long long>(size));
        return false;
    }
    auto* cursor = static_cast<std::uint8_t*>(buffer) + castBytes;
    std::int64_t left = size - castBytes;
    auto build = [&](std::int32_t part, const stCreateParts& create) {
        const std::int64_t need = CCast::CalcPartsBufferSize(create);
        // A part that does not fit is skipped without moving the cursor, so a smaller one may
        // still fit after it. With 1000 bytes left, a part needing 1200 is dropped and the next
        // one needing 300 goes in at the same place, leaving 700.
        if (need > left) {
            platform::os::DebugPrint("CRolePlayable::Create part %d needs %lld bytes, %lld left\n",
                                     static_cast<int>(part), static_cast<long long>(need),
                                     static_cast<long long>(left));
            return;
        }
        // Space is used up and the part marked as existing only when creation succeeds; after a
        // failure the next part takes over the same bytes.
        if (m_pCast->CreateParts(part, create, cursor)) {
            cursor += need;
            left -= need;
            m_PartExists[part] = 1;
        }
    };
    stCreateParts create;
    for (std::int32_t set = skipSet0 ? 1 : 0; set < 2; ++set) {
        for (std::int32_t kind = 0; kind < kRoleSetParts; ++kind) {
            if (PlanPart(set, kind, &create).ok) {
                build(set * kRoleSetParts + kind, create);
            }
        }
    }
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        if (m_Dress.slot[slot].item != -1 && PlanAccessory(slot, &create).ok) {
            build(kRoleAccessoryPart + slot, create);
        }
    }
    for (std::int32_t set = skipSet0 ? 1 : 0; set < 2; ++set) {
        ApplyWeaponTable(set);
    }
    // 1 forces the special state off, 2 forces it on, and other values leave the choice to
    // AutoSpecial.
    m_bSpecial = special == 1 ? 0 : special == 2 ? 1 : AutoSpecial() ? 1 : 0;
    // Current and pending values are set together so that the next Update sees no switch to carry
    // out. This has to precede SavePartsVisible, whose part lookup depends on mode and form.
    m_iMode = m_iPendingMode = mode;
    m_iForm = m_iPendingForm = form;
    // The flags of the freshly made parts must be saved before SetupCostumeParts, which hides
    // everything and then restores from what was saved.
    SavePartsVisible();
    SetupCostumeParts(true);
    AttachParts();
    // Makes the next ApplyChange show the meshes tagged CHG0 and hide those tagged CHG1.
    m_iPendingChange = 2;
    float offset[4];
    float scale[4];
    GetCharaProportion(id, 0, offset, scale);
    // Proportion entry 0 scales the whole cast; entries 1 to 15 belong to single joints and are
    // applied by ApplyJointProportions.
    m_pCast->SetScale({scale[0], scale[1], scale[2], 1.0f});
    ApplyJointProportions();
    HideFaceMeshes();
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        if (m_Dress.slot[slot].item != -1) {
            // Passes false because attachment and visibility were settled above; this call has
            // only to bring position, rotation and scale to the cast.
            SetAccessory(m_Dress.slot[slot], slot, false);
        }
    }
    ReplaceFaceShaderTags();
    SetupMaterials();
    m_fAccessoryEffect = 0.0f;
    return true;
}

// Hides weapon meshes according to the character's tables. The part itself keeps its visible flag,
// so later part-level switches do not bring these meshes back by themselves.
void CRolePlayable::ApplyWeaponTable(std::int32_t set) {
    for (std::int32_t w = 0; w < kWeaponTableSlots; ++w) {
        const std::int32_t part = set * kRoleSetParts + kRoleWeapon0 + w;
        if (!IsPartBuilt(part)) {
            continue;
        }
        const CastParts* record = m_pCast->GetPartsRecord(part);
        const auto meshes = static_cast<std::int32_t>(record->model->GetObjectCount());
        std::int32_t show = 1;
        // A show flag of 0 hides the whole weapon and makes the mesh list pointless. Without an
        // entry in the table, or with another flag, the list below decides.
        if (role_rules::WeaponShowFlag(m_iCharaId, w, &show) && show == 0) {
            for (std::int32_t j = 0; j < meshes; ++j) {
                m_pCast->SetMeshVisible(part, j, false);
            }
            continue;
        }
        std::int16_t listed[8];
        if (!role_rules::WeaponMeshes(m_iCharaId, w, listed)) {
            continue;
        }
        for (std::int16_t mesh : listed) {
            if (mesh >= 0 && mesh < meshes) { // indices past the model's count are skipped
                m_pCast->SetMeshVisible(part, mesh, false);
            }
        }
    }
}

// Covers the bodies and lingerie of both sets, so a later change of mode or form needs no
// rescaling. Joints that a model lacks are skipped, and of each proportion only the scale is used
// here.
void CRolePlayable::ApplyJointProportions() {
    for (std::int32_t set = 0; set < 2; ++set) {
        for (std::int32_t kind : {kRoleBody0, kRoleBody1, kRoleLingerie0, kRoleLingerie1}) {
            const std::int32_t part = set * kRoleSetParts + kind;
            if (!IsPartBuilt(part)) {
                continue;
            }
            for (std::int32_t n = 1; n <= 15; ++n) {
                const char* joint = GetCharaProportionJoint(n);
                const std::int32_t index = joint != nullptr ? m_pCast->GetJointIndexByName(part, joint) : -1;
                if (index < 0) {
                    continue;
                }
                float offset[4];
                float scale[4];
                GetCharaProportion(m_iCharaId, n, offset, scale);
                m_pCast->SetPartsJointScale(part, index, {scale[0], scale[1], scale[2], 1.0f});
            }
        }
    }
}

void CRolePlayable::HideFaceMeshes() {
    const std::int32_t part = GetMotionPart(kFaceMotionKind);
    if (!IsPartBuilt(part)) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_pCast->GetPartsRecord(part)->model->GetObjectCount());
    const bool keepLast = m_iCharaId == 3 || m_iCharaId == 8 || m_iCharaId == 22 || m_iCharaId == 40;
    // Meshes 0 and 1 are left alone. With 6 meshes this hides 2 to 5, or 2 to 4 for the four
    // characters that keep their last one. Just the face of the current mode is treated, which is
    // why ApplyMode calls this again.
    for (std::int32_t j = 2; j < (keepLast ? count - 1 : count); ++j) {
        m_pCast->SetMeshVisible(part, j, false);
    }
}

// Reads the item's first six floats as three offsets followed by three rotations. An empty slot or
// a failed lookup gives zeros, so callers can add the result without testing it.
void CRolePlayable::ItemDefaults(std::int32_t item, float offset[3], float rotation[3]) {
    ItemInfo info{};
    float values[6] = {};
    if (item != -1 && CGameCom::GetItemInfo(&info, item)) {
        std::memcpy(values, info.bytes0, sizeof values);
    }
    for (int i = 0; i < 3; ++i) {
        offset[i] = values[i];
        rotation[i] = values[3 + i];
    }
}

void CRolePlayable::SetAccessoryOffset(float x, float y, float z, std::int32_t slot) {
    if (slot < 0 || slot >= kAccessorySlotCount || m_pCast == nullptr) {
        return;
    }
    AccessorySlot& record = m_Dress.slot[slot];
    StoreTruncated(record.position, x, y, z);
    float offset[3];
    float rotation[3];
    ItemDefaults(record.item, offset, rotation);
    // Stored positions are hundredths of a unit. An x of 12.7 is stored as 12 and placed at 0.12
    // plus the item's own offset. Placing from the stored value keeps the dress data and the
    // picture in agreement.
    m_pCast->SetPartsPos({record.position[0] * 0.01f + offset[0], record.position[1] * 0.01f + offset[1],
                          record.position[2] * 0.01f + offset[2], 0.0f},
                         kRoleAccessoryPart + slot);
}

void CRolePlayable::SetAccessoryRot(float x, float y, float z, std::int32_t slot) {
    if (slot < 0 || slot >= kAccessorySlotCount || m_pCast == nullptr) {
        return;
    }
    AccessorySlot& record = m_Dress.slot[slot];
    StoreTruncated(record.rotation, x, y, z);
    float offset[3];
    float rotation[3];
    ItemDefaults(record.item, offset, rotation);
    constexpr float kRadians = 2.0f * 3.14159265f / 360.0f;
    // Both the stored rotation and the item's default are in degrees and are added after
    // conversion: 45 stored with a default of 45 gives about 1.571 radians.
    m_pCast->SetPartsRot({record.rotation[0] * kRadians + rotation[0] * kRadians,
                          record.rotation[1] * kRadians + rotation[1] * kRadians,
                          record.rotation[2] * kRadians + rotation[2] * kRadians, 0.0f},
                         kRoleAccessoryPart + slot);
}

void CRolePlayable::SetAccessoryScale(float x, float y, float z, std::int32_t slot) {
    if (slot < 0 || slot >= kAccessorySlotCount || m_pCast == nullptr) {
        return;
    }
    AccessorySlot& record = m_Dress.slot[slot];
    StoreTruncated(record.scale, x, y, z);
    // Scale is stored in percent, so 150 gives 1.5 and a stored 0 shrinks the accessory to
    // nothing. Unlike offset and rotation, no item default is mixed in.
    m_pCast->SetPartsScale({record.scale[0] * 0.01f, record.scale[1] * 0.01f, record.scale[2] * 0.01f, 1.0f},
                           kRoleAccessoryPart + slot);
}

// Replaces a slot's record and moves the existing part to match; it does not create a part for a
// new item. With reattach set, only the work made necessary by a changed joint or attach value is
// repeated.
void CRolePlayable::SetAccessory(const AccessorySlot& record, std::int32_t slot, bool reattach) {
    if (slot < 0 || slot >= kAccessorySlotCount) {
        return;
    }
    // A copy is needed because the next line overwrites the slot, and the comparisons at the end
    // still want the old joint and attach values.
    const AccessorySlot before = m_Dress.slot[slot];
    m_Dress.slot[slot] = record;
    SetAccessoryOffset(record.position[0], record.position[1], record.position[2], slot);
    SetAccessoryRot(record.rotation[0], record.rotation[1], record.rotation[2], slot);
    SetAccessoryScale(record.scale[0], record.scale[1], record.scale[2], slot);
    if (!reattach) {
        return;
    }
    if (before.joint != record.joint) {
        AttachParts();
    }
    if (before.attach != record.attach) {
        SetupCostumeParts(true);
    }
}

void CRolePlayable::StartPartsAnim() {
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const std::int32_t part = kRoleAccessoryPart + slot;
        const std::int32_t file = role_rules::AccessoryFile(m_Dress.slot[slot].item);
        // Accessories whose file holds no motion are skipped; the others loop motion 0 of their
        // own file.
        if (!IsPartBuilt(part) || file < 0 || CResManager::GetRuvNum(file) < 1) {
            continue;
        }
        CastAnimPlay play;
        play.pMotion = CResManager::GetRuv(file, 0);
        play.bLoop = 1;
        play.bBindJoints = 1;
        play.fStart = 0.0f;
        play.fEnd = -1.0f;
        play.fSpeed = 1.0f;
        play.fInterpolate = 5.0f;
        m_pCast->PlayAnim(part, play);
    }
}

// Flags are kept per motion kind and not per part, so they carry over when a kind moves to another
// part. It therefore has to run before m_iMode or m_iForm changes; afterwards it would read the
// new parts.
void CRolePlayable::SavePartsVisible() {
    for (std::int32_t k = 0; k < kRoleMotionKinds; ++k) {
        const std::int32_t part = GetMotionPart(k);
        m_SavedVisible[k] = IsPartBuilt(part) && m_pCast->IsPartsVisible(part) ? 1 : 0;
    }
}

// Rebuilds part and mesh visibility from the saved flags, the dress, the form and the break state.
// Later steps override earlier ones, so their order matters. Callers run SavePartsVisible first,
// or stale flags are restored.
void CRolePlayable::SetupCostumeParts(bool eventTags) {
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        return;
    }
    // Hiding everything first takes care of the parts that the previous mode or form used and that
    // no motion kind maps to any more.
    for (std::int32_t part = 0; part < kRolePlayableParts; ++part) {
        m_pCast->SetPartsVisible(part, false);
    }
    for (std::int32_t k = 0; k < kRoleMotionKinds; ++k) {
        const std::int32_t part = GetMotionPart(k);
        if (IsPartBuilt(part)) {
            m_pCast->SetPartsVisible(part, m_SavedVisible[k] != 0);
        }
    }
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const std::int32_t attach = m_Dress.slot[slot].attach;
        // Attach 0 shows the accessory in form 0, 1 in form 1 and 2 in both; other values keep it
        // hidden.
        const bool visible = attach == 2 || (attach == 0 && m_iForm == 0) || (attach == 1 && m_iForm == 1);
        if (IsPartBuilt(kRoleAccessoryPart + slot)) {
            m_pCast->SetPartsVisible(kRoleAccessoryPart + slot, visible);
        }
    }
    // Body and lingerie meshes by the censor, break-state and action/event tags.
    const char* censor = role_rules::UsesHinTag(m_iCharaId, m_iForm) ? "HIN" : "BAKU";
    const char* own = eventTags ? "ACT" : "EVT";
    const char* other = eventTags ? "EVT" : "ACT";
    // A break state outside 0 to 5 is treated as 0, which keeps the index inside kBreakTags.
    const std::int32_t state = m_iBreakState >= 0 && m_iBreakState < 6 ? m_iBreakState : 0;
    for (std::int32_t part : {GetBodyPart(), GetMotionPart(3)}) {
        if (!IsPartBuilt(part)) {
            continue;
        }
        SetMeshesByName(*m_pCast, part, 0, [&](std::int32_t, const char* name) {
            // Meshes without a name cannot be sorted by tag and stay visible.
            if (name == nullptr || name[0] == '\0') {
                return true;
            }
            // A named mesh must carry the tag of the current break state and must not carry the
            // censor tag; in state 1, a mesh tagged only BRK2 is hidden.
            if (HasTag(name, censor) || !HasTag(name, kBreakTags[state])) {
                return false;
            }
            // With eventTags set, a mesh tagged EVT alone is hidden outside mode 2 and shown in
            // it, and one tagged ACT is the reverse. A mesh with neither tag is shown in both
            // cases.
            return m_iMode != 2 ? HasTag(name, own) || !HasTag(name, other) : !HasTag(name, own);
        });
    }
    if (m_iCharaId >= 0 && m_iCharaId < 70) {
        CharaDressData defaults{};
        const bool hasDefault = CGameCom::GetDefaultDress(&defaults, m_iCharaId);
        // A character without a default dress counts as wearing its own costume, so its ORIG
        // meshes stay visible.
        const bool ownCostume = !hasDefault || GetCurrentCostume() == defaults.costume[m_iForm == 1 ? 1 : 0];
        // Kind 2 is the hair, checked from its first mesh. For kind 1 the meshes 0 to 6 are left
        // as they are and the tags decide from mesh 7 on.
        for (const auto& [kind, first, isHair] : {std::tuple{2, 0, true}, std::tuple{1, 7, false}}) {
            const std::int32_t part = GetMotionPart(kind);
            if (!IsPartBuilt(part)) {
                continue;
            }
            const bool hair = isHair; // clang before 16 cannot capture a structured binding
            SetMeshesByName(*m_pCast, part, first, [&](std::int32_t, const char* name) {
                bool show = true;
                if (HasTag(name, "ORIG")) {
                    show = ownCostume;
                } else if (HasTag(name, "DIFF") && hair) {
                    show = !ownCostume;
                }
                // The form tag can only narrow the costume result: a mesh tagged ORIG and UNI
                // needs both the character's own costume and form 0.
                if (HasTag(name, "NNJ")) {
                    show = show && m_iForm == 1;
                } else if (HasTag(name, "UNI")) {
                    show = show && m_iForm == 0;
                }
                return show;
            });
        }
    }
    if (m_iCharaId == 16) {
        // Character 16 swaps two parts by the hairstyle of the current form: style 16 shows kind 4
        // and hides kind 6, another style does the opposite. This overrides the flags restored
        // above.
        const bool own16 = m_Dress.hairstyle[m_iForm == 1 ? 1 : 0] == 16;
        m_pCast->SetPartsVisible(GetMotionPart(4), own16);
        m_pCast->SetPartsVisible(GetMotionPart(6), !own16);
    }
    const std::int32_t type = m_pCast->GetObjType();
    const bool chara = (type >= 1 && type <= 4) || type == 11;
    if (m_bJointOverride != 0 && chara) {
        ApplyJointScaleOverrides();
    }
    // The lingerie's visible flag directly, without the motion bookkeeping.
    const std::int32_t lingerie = GetMotionPart(3);
    if (IsPartBuilt(lingerie)) {
        CastParts* record = m_pCast->GetPartsRecord(lingerie);
        // Has the last word on the lingerie part: whatever flag was restored earlier, the current
        // costume decides.
        const bool shows = role_rules::ShowsLingerie(GetCurrentCostume());
        record->flags = shows ? record->flags | kCastPartVisible : record->flags & ~kCastPartVisible;
    }
    if (m_bSpecial != 0) {
        // In the special state one part is taken away, chosen by character; -1 means that nothing
        // is hidden.
        const std::int32_t hidden = m_iCharaId == 11                       ? 6
                                    : m_iCharaId == 13 || m_iCharaId == 17 ? 5
                                    : m_iCharaId == 21                     ? 8
                                                                           : -1;
        if (hidden >= 0) {
            m_pCast->SetPartsVisible(GetMotionPart(hidden), false);
        }
    } else if (m_iCharaId == 13 && m_bJointOverride != 0) {
        // While the break delay runs, the pending state already counts here. With state 1, pending
        // 3 and a delay of 2, the part is shown before UpdateCostume has taken the new state over.
        const std::int32_t effective = m_iBreakDelay > 0 ? m_iPendingBreak : m_iBreakState;
        const bool shown = (m_iForm == 1 || effective == 3) && !(chara && IsHighAction());
        m_pCast->SetPartsVisible(GetMotionPart(5), shown);
    }
}

// Holds for four characters, and then only if the character's flag is set and it is the player's
// current character.
bool CRolePlayable::AutoSpecial() const {
    const std::int32_t id = m_iCharaId;
    if (id != 11 && id != 13 && id != 17 && id != 21) {
        return false;
    }
    const GameWork& work = GetGameWork();
    return work.charaFlags[id] != 0 && work.player == static_cast<std::uint32_t>(id);
}

// Action numbers from 46 up count, and without an owner the answer is false.
bool CRolePlayable::IsHighAction() const {
    return m_pOwner != nullptr && m_pOwner->IsAction(15, -1) && m_pOwner->GetActionNumber() > 45;
}

bool CRolePlayable::IsAnyAction(std::initializer_list<std::int32_t> numbers) const {
    if (m_pOwner == nullptr) {
        return false;
    }
    for (std::int32_t number : numbers) {
        if (m_pOwner->IsAction(15, number)) {
            return true;
        }
    }
    return false;
}

// Shrinks or restores the feet of characters 2 and 28 or the hands of character 12 by scaling a
// run of joints. Other characters return without a change.
void CRolePlayable::ApplyJointScaleOverrides() {
    struct Range {
        const char* first;
        const char* last;
    };
    static constexpr Range kFeet[2] = {{"ankle_R", "toe_R"}, {"ankle_L", "toe_L"}};
    static constexpr Range kHands[2] = {{"hand_R", "finger_R_E02"}, {"hand_L", "finger_L_E02"}};
    // Break state 4 counts as broken unless action 7, 32 or 17 is running.
    const bool broken = !IsAnyAction({7, 32, 17}) && m_iBreakState == 4;
    const Range* ranges = nullptr;
    float s = 0.0f;
    if (m_iCharaId == 2 || m_iCharaId == 28) {
        ranges = kFeet;
        const bool inCategory = m_pOwner != nullptr && m_pOwner->IsAction(15, -1);
        // The feet are restored only with an owner in category 15, so without an owner they stay
        // at 0.1 even in break state 4. Action 50 gives 1.0; action 10 in break state 0 gives 0.1.
        s = inCategory && (m_pOwner->GetActionNumber() > 45 || broken) ? 1.0f : 0.1f;
    } else if (m_iCharaId == 12) {
        ranges = kHands;
        s = IsHighAction() || IsAnyAction({10}) || broken ? 1.0f : 0.0f;
    } else {
        return;
    }
    const std::int32_t body = GetBodyPart();
    if (!IsPartBuilt(body)) {
        return;
    }
    for (int r = 0; r < 2; ++r) {
        const std::int32_t first = m_pCast->GetJointIndexByName(body, ranges[r].first);
        const std::int32_t last = m_pCast->GetJointIndexByName(body, ranges[r].last);
        // Scales each joint index from first to last inclusive, which relies on the joints of a
        // hand or foot being numbered in one run. If either name is missing from the model the
        // loop does not start.
        for (std::int32_t j = first; first >= 0 && j <= last; ++j) {
            m_pCast->SetPartsJointScale(body, j, {s, s, s, 1.0f});
        }
    }
}

// Hangs heads, weapons and accessories on joints of a body. The parent depends on mode and form,
// so this has to run again after either changes. Where a joint or parent is missing, the earlier
// attachment is left in place.
void CRolePlayable::AttachParts() {
    if (m_pCast == nullptr) {
        return;
    }
    for (std::int32_t set = 0; set < 2; ++set) {
        for (std::int32_t kind = 0; kind < kRoleSetParts; ++kind) {
            const std::int32_t part = set * kRoleSetParts + kind;
            const std::int32_t attach = role_rules::AttachKind(kind);
            if (!IsPartBuilt(part) || attach == 0) {
                continue;
            }
            char weaponJoint[17] = {};
            // Attach kinds 1 and 2 go to the head and 3 to the offset joint. From 4 on the weapon
            // table names the joint, counted from 0, so kind 6 asks for entry 2.
            const char* joint = attach <= 2 ? "head" : attach == 3 ? "offset" : nullptr;
            if (joint == nullptr) {
                if (!role_rules::WeaponJoint(m_iCharaId, attach - 4, weaponJoint)) {
                    continue;
                }
                joint = weaponJoint;
            }
            // Mode 2 hangs set 1's face and weapons on set 0's body.
            const bool onSet0 = m_iMode == 2 && set == 1 && (kind == kRoleFace || (kind >= 9 && kind <= 15));
            // The parent is the body of the current form, in the part's own set unless onSet0
            // redirects it. In mode 2 the hair of set 1 is not redirected and stays on the body of
            // set 1.
            const std::int32_t parent =
                (onSet0 ? 0 : set) * kRoleSetParts + (m_iForm == 1 ? kRoleBody1 : kRoleBody0);
            const std::int32_t index = IsPartBuilt(parent) ? m_pCast->GetJointIndexByName(parent, joint) : -1;
            if (index >= 0) {
                m_pCast->SetPartsAttach(part, 0, static_cast<std::int16_t>(parent),
                                        static_cast<std::int16_t>(index));
            }
        }
    }
    // Accessories exist once and not per set, so they follow whichever body is in use now.
    const std::int32_t body = GetBodyPart();
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const std::int32_t part = kRoleAccessoryPart + slot;
        const char* joint = role_rules::AccessoryJoint(m_Dress.slot[slot].joint);
        if (!IsPartBuilt(part) || joint == nullptr || !IsPartBuilt(body)) {
            continue;
        }
        const std::int32_t index = m_pCast->GetJointIndexByName(body, joint);
        if (index >= 0) {
            m_pCast->SetPartsAttach(part, 0, static_cast<std::int16_t>(body),
                                    static_cast<std::int16_t>(index));
        }
    }
}

// Joint indices differ between models, so the names are looked up on the given part at each call.
bool CRolePlayable::IsJointScaleTarget(std::int32_t part, std::int32_t joint) const {
    if (m_bJointOverride == 0 || part != GetBodyPart() || m_pCast == nullptr) {
        return false;
    }
    static constexpr const char* kChara2[4] = {"ankle_R", "toe_R", "ankle_L", "toe_L"};
    static constexpr const char* kChara12[4] = {"hand_R", "finger_R_E02", "hand_L", "finger_L_E02"};
    const char* const* names = m_iCharaId == 2 ? kChara2 : m_iCharaId == 12 ? kChara12 : nullptr;
    if (names == nullptr) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (m_pCast->GetJointIndexByName(part, names[i]) == joint) {
            return true;
        }
    }
    return false;
}

void CRolePlayable::SetShaderParam() const {
    // The effect strength goes into x and the glare rate into y; the other two components are
    // zero.
    const float glare = Vyxlib::GetDrawRenderSettings().m_Glare[0].m_CharaRate;
    GetDrawShaderParams().Set(&ShaderGroupColor::m_CharaParameter,
                              Vector4{m_fAccessoryEffect, glare, 0.0f, 0.0f});
}

void CRolePlayable::CheckEffectAccessory() {
    for (const AccessorySlot& slot : m_Dress.slot) {
        // Matches items 605, 1405, 2205, 3005 and 3805. The value is only raised here; Reset and
        // Create put it back to 0.
        if (slot.item >= 0 && slot.item < 4000 && slot.item % 800 == 605) {
            m_fAccessoryEffect = 1.0f;
            return;
        }
    }
}

// Affects character 29 alone: an unbreakable costume forces level 0 and higher levels are cut to
// 3, so 4 becomes 3. The costume of the pending form is tested because Update applies the form
// before the break.
std::int32_t CRolePlayable::AdjustCosBreak(std::int32_t level) const {
    if (m_iCharaId != 29) {
        return level;
    }
    if (!role_rules::CanCostumeBreak(GetCostume(m_iPendingForm))) {
        return 0;
    }
    return level > 3 ? 3 : level;
}

// An unbreakable costume refuses levels 1 to 3 but lets 0 and levels above 3 through. With check
// set, character 29 is refused level 4 and up.
bool CRolePlayable::CanCosBreak(std::int32_t level, bool check) const {
    const bool breaks = role_rules::CanCostumeBreak(GetCostume(m_iPendingForm));
    if (!breaks && level >= 1 && level <= 3) {
        return false;
    }
    return !(check && m_iCharaId == 29 && level >= 4);
}

bool CRolePlayable::SetCosBreak(std::int32_t level, bool check) {
    const std::int32_t adjusted = check ? AdjustCosBreak(level) : level;
    if (!CanCosBreak(adjusted, check)) {
        return false;
    }
    if (adjusted == 4) {
        // Three calls of Update count this down to 0 and the fourth applies the break. A level set
        // in the meantime waits for the same countdown.
        m_iBreakDelay = 3;
    }
    m_iPendingBreak = adjusted;
    return true;
}

// Skips the test of CanCosBreak and the delay that SetCosBreak starts for level 4, and reports
// success in every case.
bool CRolePlayable::SetCosBreakLevel(std::int32_t level) {
    m_iPendingBreak = AdjustCosBreak(level);
    return true;
}

// Clears the pending break only if the costume of the pending form cannot break; for a breakable
// costume the pending level stays.
void CRolePlayable::ResetCosBreak() {
    if (!role_rules::CanCostumeBreak(GetCostume(m_iPendingForm))) {
        m_iPendingBreak = AdjustCosBreak(0);
    }
}

void CRolePlayable::SetCosBreakByCostume() {
    m_iPendingBreak = AdjustCosBreak(role_rules::CanCostumeBreak(GetCostume(m_iPendingForm)) ? 3 : 0);
}

// Takes over the pending break state, and does nothing when it is already current. Part of it uses
// the cast without a null test, which Update makes beforehand.
void CRolePlayable::UpdateCostume() {
    if (m_iBreakState == m_iPendingBreak) {
        return;
    }
    m_iBreakState = m_iPendingBreak;
    // Saved again just before the rebuild so that visibility changed since the last switch
    // survives it.
    SavePartsVisible();
    SetupCostumeParts(true);
    if (m_iBreakState <= 1) {
        SetupMaterials();
    } else if (m_iBreakState <= 4) {
        // Break states 2 to 4 reset the texture data of the current form's lingerie, first in set
        // 1. Set 0 follows only if its face was built, which shows that the set is present.
        m_pCast->ResetTexData(kRoleSetParts + (m_iForm == 1 ? kRoleLingerie1 : kRoleLingerie0));
        if (IsPartBuilt(kRoleFace)) {
            m_pCast->ResetTexData(m_iForm == 1 ? kRoleLingerie1 : kRoleLingerie0);
        }
    }
}

void CRolePlayable::ApplyChange() {
    if (m_iPendingChange == 0 || m_pCast == nullptr) {
        return;
    }
    for (std::int32_t k = 4; k <= 10; ++k) {
        const std::int32_t part = GetMotionPart(k);
        if (!IsPartBuilt(part)) {
            continue;
        }
        // One request flips two groups: 2 shows CHG0 and hides CHG1, 1 does the opposite. Meshes
        // with neither tag report their present state and so stay unchanged.
        SetMeshesByName(*m_pCast, part, 0, [&](std::int32_t j, const char* name) {
            if (HasTag(name, "CHG0")) {
                return m_iPendingChange == 2;
            }
            if (HasTag(name, "CHG1")) {
                return m_iPendingChange == 1;
            }
            return m_pCast->IsMeshVisible(part, j);
        });
    }
    m_iPendingChange = 0;
}

// Moves a running motion from one part to another at carry.frame, so a switch of model does not
// restart it. If the old part was not playing, the new one is stopped, as it may still hold a
// motion from an earlier use.
void CRolePlayable::CarryMotion(std::int32_t oldPart, std::int32_t newPart, const MotionCarry& carry) {
    const CastParts* old = m_pCast->GetPartsRecord(oldPart);
    if (old != nullptr && old->motion != nullptr && old->motion->IsPlaying()) {
        CastAnimPlay play = old->animPlay;
        play.fInterpolate = carry.interpolate;
        if (carry.play) {
            m_pCast->PlayAnim(newPart, play);
        }
        // The frame is set even when carry.play is off, and after PlayAnim, so that the start
        // frame of the new play does not replace it.
        m_pCast->SetAnimFrame(newPart, carry.frame);
        if (carry.stopOld) {
            m_pCast->StopAnim(oldPart);
        }
    } else {
        m_pCast->StopAnim(newPart);
    }
    if (carry.visibility) {
        const CastVisAnimPlay* vis = m_pCast->GetPartsVisAnimPlay(oldPart);
        if (vis != nullptr && m_pCast->IsVisAnimPlaying(oldPart)) {
            const CastVisAnimPlay copy = *vis;
            m_pCast->PlayVisAnim(newPart, copy);
            m_pCast->SetVisAnimFrame(newPart, carry.frame);
            m_pCast->StopVisAnim(oldPart);
        } else {
            m_pCast->StopVisAnim(newPart);
        }
    }
    // The new part's root-motion tracker goes on from where the old one stood.
    CastParts* now = m_pCast->GetPartsRecord(newPart);
    if (old != nullptr && now != nullptr && old->rootMotion != nullptr && now->rootMotion != nullptr) {
        now->rootMotion->TakeStateOf(*old->rootMotion);
    }
}

// Switches every motion kind to the parts of the pending mode. Visibility, frame and old part
// numbers are read first, because GetMotionPart answers for the new mode once m_iMode is set.
void CRolePlayable::ApplyMode() {
    if (m_iMode == m_iPendingMode || m_pCast == nullptr) {
        return;
    }
    SavePartsVisible();
    // The body's frame serves for all the kinds, which brings body, face and the rest onto the
    // same frame after the switch.
    const float frame = m_pCast->GetAnimFrame(GetBodyPart());
    std::int32_t oldParts[kRoleMotionKinds];
    for (std::int32_t k = 0; k < kRoleMotionKinds; ++k) {
        oldParts[k] = GetMotionPart(k);
    }
    m_iMode = m_iPendingMode;
    for (std::int32_t k = 0; k < kRoleMotionKinds; ++k) {
        const std::int32_t now = GetMotionPart(k);
        // A kind that maps to the same part in both modes keeps playing undisturbed, and one
        // lacking either part has nothing to carry.
        if (now == oldParts[k] || !IsPartBuilt(now) || !IsPartBuilt(oldParts[k])) {
            continue;
        }
        // The lingerie follows its body's motion and plays none of its own.
        CarryMotion(oldParts[k], now, MotionCarry{1.0f, frame, true, k != 3, true});
    }
    HideFaceMeshes();
    // Comes after HideFaceMeshes because it decides face meshes from 7 up by their tags, and this
    // decision is meant to stand.
    SetupCostumeParts(true);
    AttachParts();
    // Poses are recomputed after the parts are attached, so that the physics step below works from
    // the new model's joints.
    m_pCast->UpdateAnim(1.0f);
    // The chains settle on the new model before the next frame.
    if (m_pPhysics != nullptr) {
        m_pPhysics->SettleOnNewPose();
    }
}

void CRolePlayable::ApplyForm() {
    if (m_iPendingForm == -1) {
        // A pending form of -1 is resolved here, at the time of the switch, from the current
        // character and the force flag.
        m_iPendingForm = AutoForm();
    }
    if (m_iForm == m_iPendingForm || m_pCast == nullptr) {
        return;
    }
    SavePartsVisible();
    const std::int32_t oldBody = GetBodyPart();
    const std::int32_t oldHair = GetMotionPart(2);
    m_iForm = m_iPendingForm;
    const std::int32_t newBody = GetBodyPart();
    if (IsPartBuilt(oldBody) && IsPartBuilt(newBody)) {
        // The motion passes over with no interpolation and the old body is not stopped. Visibility
        // animation is not carried here, unlike in ApplyMode.
        CarryMotion(oldBody, newBody, MotionCarry{0.0f, m_pCast->GetAnimFrame(oldBody), false, true, false});
    }
    const std::int32_t newHair = GetMotionPart(2);
    // Both forms can map to the same hair part; carrying a motion from a part to itself would
    // restart it.
    if (newHair != oldHair && IsPartBuilt(oldHair) && IsPartBuilt(newHair)) {
        CarryMotion(oldHair, newHair, MotionCarry{0.0f, m_pCast->GetAnimFrame(oldHair), false, true, false});
    }
    SetupCostumeParts(true);
    AttachParts();
    m_pCast->UpdateAnim(1.0f);
    SetupWeaponHair();
    SetupMaterials();
    if (m_pPhysics != nullptr) {
        m_pPhysics->FollowNewPose();
    }
}

// Runs the pending changes in a fixed order. Mode and form come first because the break step picks
// the lingerie by the current form, and ApplyChange works on the parts of the mode just entered.
void CRolePlayable::Update() {
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        return;
    }
    ApplyMode();
    ApplyForm();
    // While the delay runs only the break step is held back; the other changes go on.
    if (m_iBreakDelay > 0) {
        --m_iBreakDelay;
    } else {
        UpdateCostume();
    }
    ApplyChange();
    CheckEffectAccessory();
}
