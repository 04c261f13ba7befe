/*
 * Builds and keeps up the visible parts of one common enemy inside a buffer the caller supplies.
 * PlanPart decides which parts exist, and since both the size estimate and the build go through
 * it, the two agree. Setters for body, variant and costume only store a request; Update compares
 * each request with the current value and does the work when they differ. GetMotionPart turns
 * kind, variant, body index and the owner's transform flag into a part number, and the visibility
 * and mesh steps work on its answer. The colour variant has to be set before Create, which reads
 * it for textures and meshes.
 */
#include "Game/Obj/Role/RoleZako.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

// A negative file, a file not yet built and a pack without models all give null, so the -1 that
// ZakoFile returns for an absent part needs no test of its own.
Vyxlib::CGex2* FirstModel(std::int32_t file) {
    if (file < 0 || !CResManager::IsBuilt(file) || CResManager::GetGex2Num(file) < 1) {
        return nullptr;
    }
    return CResManager::GetGex2(file, 0);
}

} // namespace

// Each current value and its request end up equal here, which means no work is pending. Kind,
// owner and random state are left as they were.
std::int32_t CRoleZako::Reset() {
    CRoleBase::Reset();
    std::memset(m_PartExists, 0, sizeof m_PartExists);
    m_iColorVariant = 0;
    m_iPendingBody = 0;
    m_iVariant = m_iPendingVariant = -1;
    m_iTransforms = 0;
    m_iCostumeState = m_iCostumeRequest = -1;
    m_uAltTexture = 0;
    return 0;
}

std::int32_t CRoleZako::PlayAnim(std::int32_t motionKind, const CastAnimPlay* play) {
    return PlayAnimOnBuiltPart(motionKind, play, m_PartExists, kZakoParts);
}

// Parts 0 and 1 are the first pair, 2 and 3 the second. Kind 82 before its transformation, with
// part 0 built and body index 1, gives 0 + 2 + 1 = 3. The result may name a part that was not
// built, so UpdatePartsVisible and SetupTypeParts check it.
std::int32_t CRoleZako::GetMotionPart(std::int32_t motionKind) const {
    if (motionKind != 0) {
        return -1;
    }
    // Kind 83 follows the variant already applied, kind 82 the owner's flag; without an owner kind
    // 82 counts as untransformed.
    const bool second = (m_iKind == 83 && m_iVariant != -1 && m_iVariant != 0) ||
                        (m_iKind == 82 && (m_pOwner == nullptr || !m_pOwner->IsTransformed()));
    const std::int32_t first = m_PartExists[0] != 0 ? 0 : 1;
    return (second ? first + 2 : first) + m_iMode;
}

bool CRoleZako::PlanPart(std::int32_t kind, std::int32_t part, stCreateParts* create) const {
    const std::int32_t file = role_rules::ZakoFile(kind, part);
    Vyxlib::CGex2* model = FirstModel(file);
    if (model == nullptr) {
        return false;
    }
    stCreateParts& c = *create;
    // Callers reuse one object for all parts, so it is cleared first and nothing of the previous
    // part stays in it.
    c = stCreateParts{};
    c.pModel = model;
    c.pTexture = CResManager::GetTexture(file, 0);
    c.bVisible = c.bShadow = c.bUseObjMask = 1;
    c.sParentPart = -1;
    c.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
    c.sMotionNum = kind == 89 && part < 2 ? 2 : 1;
    c.sMovableJoint = 0;
    c.sResFile = static_cast<std::int16_t>(file);
    c.sResIndex = 0;
    c.bUseJointSub = 1;
    c.bUsePrevMatrix = 1;
    return true;
}

namespace {

CastCreate ZakoCastCreate(std::int32_t kind) {
    CastCreate create;
    create.iPartsNum = CRoleZako::kZakoParts;
    create.bChara = create.bVisible = create.bShadow = 1;
    create.bStencil = 0;
    create.bShaderFlag = create.bUpdateMatrix = 1;
    create.bSkipHiddenAnim = kind == 89 ? 0 : 1;
    create.uObjMaskMode = 0;
    return create;
}

} // namespace

// Files that are not built add nothing to the sum, so the enemy's files must be built before this
// is asked, or Create will find too little room.
std::int64_t CRoleZako::CalcBufferSize(std::int32_t kind) {
    std::int64_t size = CCast::CalcCastBufferSize(ZakoCastCreate(kind));
    stCreateParts create;
    for (std::int32_t part = 0; part < kZakoParts; ++part) {
        if (PlanPart(kind, part, &create)) {
            size += CCast::CalcPartsBufferSize(create);
        }
    }
    return size;
}

// The cast block takes the start of the buffer and the parts follow it back to back. True means
// that the cast exists, even if parts were skipped.
bool CRoleZako::Create(std::int32_t kind, void* buffer, std::int64_t size) {
    m_iKind = kind;
    m_iCostumeState = m_iCostumeRequest = 0;
    if (m_pCast == nullptr || buffer == nullptr) {
        platform::os::DebugPrint("CRoleZako::Create no cast or buffer for %d\n", static_cast<int>(kind));
        return false;
    }
    const CastCreate castCreate = ZakoCastCreate(kind);
    const std::int64_t castBytes = CCast::CalcCastBufferSize(castCreate);
    if (castBytes > size || !m_pCast->CreateCast(castCreate, buffer, castBytes)) {
        platform::os::DebugPrint("CRoleZako::Create cast block of %lld bytes does not fit %lld\n",
                                 static_cast<long long>(castBytes), static_cast<long long>(size));
        return false;
    }
    // The last bit is forced on so that the seed cannot be zero: xorshift would stay at zero for
    // good.
    m_randState = (CCast::TakeStageStream() * 0x9E3779B9u + static_cast<std::uint32_t>(kind)) | 1u;
    auto* cursor = static_cast<std::uint8_t*>(buffer) + castBytes;
    std::int64_t left = size - castBytes;
    stCreateParts create;
    for (std::int32_t part = 0; part < kZakoParts; ++part) {
        if (!PlanPart(kind, part, &create)) {
            continue;
        }
        const std::int64_t need = CCast::CalcPartsBufferSize(create);
        if (need > left) {
            platform::os::DebugPrint("CRoleZako::Create part %d needs %lld bytes, %lld left\n",
                                     static_cast<int>(part), static_cast<long long>(need),
                                     static_cast<long long>(left));
            continue;
        }
        // The cursor moves only after a successful build, so a refused part leaves its space to
        // the next one.
        if (m_pCast->CreateParts(part, create, cursor)) {
            cursor += need;
            left -= need;
            m_PartExists[part] = 1;
        }
    }
    // With a table base of 100 and a range of 10 the scale runs from 0.9 to just under 1.1.
    const float scale = role_rules::ZakoScale(kind, RandomBelow(Vyxlib::kRandMax + 1));
    m_pCast->SetScale({scale, scale, scale, 1.0f});
    SetupMaterials();
    RandomizeMeshes();
    m_iMode = 0;
    UpdatePartsVisible();
    // After a Reset the applied variant is -1, so asking for 0 makes ApplyCostume run once. It
    // also replaces a variant requested earlier, so SetPendingVariant belongs after Create.
    m_iPendingVariant = 0;
    ApplyCostume();
    SetupTypeParts();
    return true;
}

// Adds the motions of one file common to the kinds and of the kind's own file, 10278 for kind 70;
// a file not built counts as 0.
std::int32_t CRoleZako::GetMotionCount(std::int32_t kind) const {
    auto count = [](std::int32_t file) {
        return CResManager::IsBuilt(file) ? CResManager::GetRuvNum(file) : 0;
    };
    return count(10064) + count(10208 + kind);
}

void CRoleZako::ApplyBodyIndex() {
    if (m_iMode != m_iPendingBody) {
        m_iMode = m_iPendingBody;
        UpdatePartsVisible();
    }
}

void CRoleZako::Update() {
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        StepCostumeState(); // a cast without parts still keeps its costume state
        return;
    }
    ApplyBodyIndex();
    ApplyCostume();
    StepCostumeState();
}

void CRoleZako::StepCostumeState() {
    if (m_iCostumeState == m_iCostumeRequest) {
        return;
    }
    // Stored before the refresh because SetupTypeParts reads the new state to choose the meshes.
    m_iCostumeState = m_iCostumeRequest;
    if (m_pCast == nullptr || !m_pCast->HasParts()) {
        return;
    }
    UpdatePartsVisible();
    SetupTypeParts();
    SetupMaterials();
}

// Hides all parts, then shows those the motion kinds map to. Only motion kind 0 maps to a part
// here, so at most one body is left showing.
void CRoleZako::UpdatePartsVisible() {
    for (std::int32_t part = 0; part < kZakoParts; ++part) {
        if (m_pCast->IsPartsVisible(part)) {
            m_pCast->SetPartsVisible(part, false);
        }
    }
    for (std::int32_t k = 0; k < 12; ++k) {
        const std::int32_t part = GetMotionPart(k);
        if (IsPartBuilt(part)) {
            m_pCast->SetPartsVisible(part, true);
        }
    }
}

// Redirects every known base texture name found in a part's own file to one replacement texture of
// that file. Without a replacement the part's texture entries stay as they are.
void CRoleZako::SetupMaterials() {
    for (std::int32_t part = 0; part < kZakoParts; ++part) {
        if (!IsPartBuilt(part)) {
            continue;
        }
        if (m_iColorVariant == 0) {
            m_pCast->ResetTexData(part);
        } else {
            const std::int32_t file = role_rules::ZakoFile(m_iKind, part);
            // The first pair's texture depends on the colour variant, the second pair's on the
            // kind alone.
            const char* replacement = part < 2 ? role_rules::ZakoVariantTexture(m_iKind, m_iColorVariant)
                                               : role_rules::ZakoPairTexture(m_iKind);
            ResNameHit to{};
            if (replacement != nullptr && CResManager::FindName(&to, file, replacement)) {
                for (std::int32_t n = 0; n < role_rules::kZakoTextureNames; ++n) {
                    ResNameHit from{};
                    if (CResManager::FindName(&from, file, role_rules::ZakoBaseTexture(n))) {
                        m_pCast->SetTexData(part, from.m_entry, file, to.m_table, to.m_entry);
                    }
                }
            }
        }
        m_pCast->SetPartsColorIndex(part, static_cast<std::int16_t>(m_iKind),
                                    static_cast<std::int16_t>(role_rules::ZakoHighlight(m_iKind)));
    }
}

// Either output may be null, and neither is written unless the name is found.
bool CRoleZako::FindTexture(const char* name, std::int32_t* pack, std::int32_t* index) const {
    const std::int32_t body = m_iMode == 1 ? 1 : 0;
    const bool pair = m_iKind == 82 && (m_pOwner == nullptr || !m_pOwner->IsTransformed());
    ResNameHit hit{};
    if (name == nullptr ||
        !CResManager::FindName(&hit, role_rules::ZakoFile(m_iKind, pair ? body + 2 : body), name)) {
        return false;
    }
    if (pack != nullptr) {
        *pack = hit.m_table;
    }
    if (index != nullptr) {
        *index = hit.m_entry;
    }
    return true;
}

void CRoleZako::ShowMesh(std::int32_t part, std::int32_t mesh, bool visible) {
    m_pCast->SetMeshVisible(part, mesh, visible); // meshes past the model's count are skipped there
}

// Gives 0..n-1, so n must be above zero. From state 1 the steps give 0x2001, 0x2001 and 0x42021;
// the top bits are 4, and RandomBelow(3) returns 1.
std::int32_t CRoleZako::RandomBelow(std::int32_t n) {
    // xorshift32, cut to the engine rand's 15 bits.
    m_randState ^= m_randState << 13;
    m_randState ^= m_randState >> 17;
    m_randState ^= m_randState << 5;
    return static_cast<std::int32_t>((m_randState >> 16) & 0x7FFFu) % n;
}

// Hides a range of meshes, then shows the picked ones. The picks are drawn once, before the part
// loop, so both bodies of the first pair show the same meshes.
void CRoleZako::RandomizeMeshes() {
    std::int32_t shown[2] = {-1, -1};
    std::int32_t hideFrom = 0, hideTo = -1; // inclusive
    switch (m_iKind) {
    case 70:
        hideFrom = 1;
        hideTo = 1 << 20; // to the model's last mesh
        shown[0] = 1 + RandomBelow(3);
        shown[1] = 4 + RandomBelow(2);
        break;
    case 79:
        // Mesh 2 is hidden but never picked, because SetupTypeParts shows it for the alternate
        // look.
        hideFrom = 2;
        hideTo = 11;
        shown[0] = 3 + RandomBelow(6);
        shown[1] = 9 + RandomBelow(3);
        break;
    case 85:
        hideFrom = 3;
        hideTo = 7;
        // Either 3 and 4 together or 5 alone; mesh 6 or 7 is added below.
        if (RandomBelow(2) == 0) {
            shown[0] = 3;
            shown[1] = 4;
        } else {
            shown[0] = 5;
        }
        break;
    case 86:
        hideFrom = 4;
        hideTo = 5;
        shown[0] = 4 + RandomBelow(2);
        break;
    case 87:
        hideFrom = 3;
        hideTo = 7;
        shown[0] = 3 + RandomBelow(5);
        break;
    case 88:
        hideFrom = 2;
        hideTo = 3;
        shown[0] = 2 + RandomBelow(2);
        break;
    case 89:
        hideFrom = 3;
        hideTo = 7;
        // Not a random pick: colour variant 2 shows mesh 5.
        shown[0] = 3 + m_iColorVariant;
        break;
    default:
        return;
    }
    const std::int32_t extra = m_iKind == 85 ? 6 + RandomBelow(2) : -1;
    for (std::int32_t part = IsPartBuilt(0) ? 0 : 1; part < 2; ++part) {
        if (!IsPartBuilt(part)) {
            continue;
        }
        const auto meshes = static_cast<std::int32_t>(m_pCast->GetPartsRecord(part)->model->GetObjectCount());
        // The model's mesh count ends the loop, which is what lets kind 70 give an oversized upper
        // limit.
        for (std::int32_t j = hideFrom; j <= hideTo && j < meshes; ++j) {
            ShowMesh(part, j, false);
        }
        for (std::int32_t j : shown) {
            if (j >= 0) {
                ShowMesh(part, j, true);
            }
        }
        if (extra >= 0) {
            ShowMesh(part, extra, true);
        }
    }
}

void CRoleZako::SetupTypeParts() {
    const std::int32_t body = GetBodyPart();
    if (!IsPartBuilt(body)) {
        return;
    }
    // A torn costume shows the same meshes as the alternative variant.
    const bool alternate = (m_iVariant != -1 && m_iVariant != 0) || m_iCostumeState == 1;
    switch (m_iKind) {
    case 70:
    case 76:
    case 83:
        return;
    // The alternate look swaps mesh 1 for 2 and also drops whichever of 9..11 RandomizeMeshes had
    // shown.
    case 79:
        if (alternate) {
            ShowMesh(body, 1, false);
            ShowMesh(body, 2, true);
            for (std::int32_t j : {9, 10, 11}) {
                ShowMesh(body, j, false);
            }
        }
        return;
    // In the alternate look mesh 4 alone replaces mesh 1 and the randomly picked 2 or 3.
    case 88:
        if (!alternate) {
            ShowMesh(body, 1, true);
            ShowMesh(body, 4, false);
        } else {
            for (std::int32_t j : {1, 2, 3}) {
                ShowMesh(body, j, false);
            }
            ShowMesh(body, 4, true);
        }
        return;
    default:
        ShowMesh(body, 1, !alternate);
        ShowMesh(body, 2, alternate);
        return;
    }
}

void CRoleZako::ApplyCostume() {
    if (m_iVariant == m_iPendingVariant) {
        return;
    }
    // Recorded first, since GetMotionPart and SetupTypeParts read it in the calls that follow.
    m_iVariant = m_iPendingVariant;
    if (m_iKind != 83) {
        SetupTypeParts();
        return;
    }
    UpdatePartsVisible();
    // Going back to variant 0, or having no owner, changes the visible parts only and is not
    // counted as a transformation.
    if (m_iVariant == 0 || m_pOwner == nullptr) {
        return;
    }
    ++m_iTransforms;
    m_pOwner->StartTransform();
    UpdatePartsVisible();
    SetupMaterials();
    m_pOwner->FinishTransform();
    // The owner has just started the damage action, so all parts are brought to the new body's
    // frame.
    m_pCast->SetAnimFrameAll(m_pCast->GetAnimFrame(GetBodyPart()));
    // The transformed enemy gives up the random size drawn in Create.
    m_pCast->SetScale({1.0f, 1.0f, 1.0f, 1.0f});
}
