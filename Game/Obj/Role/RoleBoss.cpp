/*
 * Builds a boss's cast and its parts inside one buffer given by the caller. CalcPartsSize and
 * CreateParts describe the cast and parts through the same two helpers, so the size asked for and
 * the space used follow the same settings. SetOwner has to run before CreateParts, which matches
 * each descriptor to a model by name, places the parts one after another and finally shows every
 * mesh.
 */
#include "Game/Obj/Role/RoleBoss.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

// Shared by sizing and creation; a setting changed in only one of them could make the buffer size
// disagree with what is built.
CastCreate BossCastCreate() {
    CastCreate create;
    create.iPartsNum = CRoleBoss::kBossParts;
    create.bChara = create.bVisible = create.bShadow = 1;
    create.bStencil = create.bShaderFlag = 0;
    create.bUpdateMatrix = create.bSkipHiddenAnim = 1;
    create.uObjMaskMode = 0;
    return create;
}

stCreateParts BossPart(std::int32_t file, std::int32_t model) {
    stCreateParts c;
    c.pModel = CResManager::GetGex2(file, model);
    c.pTexture = CResManager::GetTexture(file, model);
    c.bVisible = c.bShadow = c.bUseObjMask = 1;
    c.bUseJointScale = c.bUseJointSub = 1;
    // No parent by default; CreateParts fills in the parent and its joint once the descriptor is
    // checked.
    c.sParentPart = -1;
    c.sJointNum = static_cast<std::int16_t>(CResManager::GetMaxRuv());
    c.sMotionNum = 1;
    c.sMovableJoint = 0;
    c.sResFile = static_cast<std::int16_t>(file);
    return c;
}

// A name field of a descriptor, bounded by its 32 bytes.
void CopyName(char out[33], const char field[32]) {
    // A name may use all 32 bytes without a terminator, so the copy adds one before strcmp sees
    // it.
    std::memcpy(out, field, 32);
    out[32] = '\0';
}

} // namespace

// Drops the links without freeing anything; CreateParts then refuses until SetOwner is called
// again.
std::int32_t CRoleBoss::Reset() {
    CRoleBase::Reset();
    m_iBossId = 0;
    m_pOwner = nullptr;
    m_pParts = nullptr;
    return 0;
}

void CRoleBoss::SetOwner(CCast* boss, const BossPartDesc* parts) {
    m_pOwner = boss;
    m_pCast = boss;
    m_pParts = parts;
}

std::int32_t CRoleBoss::GetDrawPass(const char* name) {
    return role_rules::BossDrawPass(name);
}

std::int64_t CRoleBoss::CalcPartsSize(std::int32_t id) const {
    if (id < 95) {
        return 0;
    }
    // Id 95 gives file 9358 and id 96 gives 9359.
    const std::int32_t file = GetBossFile(id);
    std::int64_t size = CCast::CalcCastBufferSize(BossCastCreate());
    // A file that is not built counts as having no models, leaving the cast block alone as the
    // size.
    const std::int32_t models = CResManager::IsBuilt(file) ? CResManager::GetGex2Num(file) : 0;
    // Counts each model once, whether or not a descriptor names it, because the part list is not
    // consulted here.
    for (std::int32_t i = 0; i < models; ++i) {
        size += CCast::CalcPartsBufferSize(BossPart(file, i));
    }
    return size;
}

bool CRoleBoss::CreateParts(std::int32_t id, void* buffer, std::int64_t size) {
    if (id < 95 || m_pCast == nullptr || m_pParts == nullptr || buffer == nullptr) {
        return false;
    }
    const CastCreate create = BossCastCreate();
    const std::int64_t castBytes = CCast::CalcCastBufferSize(create);
    if (castBytes > size || !m_pCast->CreateCast(create, buffer, castBytes)) {
        return false;
    }
    auto* cursor = static_cast<std::uint8_t*>(buffer) + castBytes;
    std::int64_t left = size - castBytes;
    const std::int32_t file = GetBossFile(id);
    const std::int32_t models = CResManager::IsBuilt(file) ? CResManager::GetGex2Num(file) : 0;
    // Parts are created in descriptor order, so a parent with a lower index already exists when
    // its joint is looked up by name.
    for (std::int32_t d = 0; d < kBossParts; ++d) {
        char name[33];
        CopyName(name, m_pParts[d].name);
        for (std::int32_t i = 0; i < models; ++i) {
            char modelName[33] = {};
            if (!CResManager::GetGex2Name(modelName, sizeof modelName, file, i) ||
                std::strcmp(modelName, name) != 0) {
                continue;
            }
            stCreateParts part = BossPart(file, i);
            const std::int16_t parent = m_pParts[d].parentPart;
            // A refused parent does not cancel the part: it is still built, with the parent left
            // at -1.
            if (parent != -1 && (parent < 0 || parent >= kBossParts || parent == d)) {
                platform::os::DebugPrint("CRoleBoss::CreateParts part %d parent %d refused\n",
                                         static_cast<int>(d), static_cast<int>(parent));
            } else if (parent != -1) {
                char joint[33];
                CopyName(joint, m_pParts[d].parentJoint);
                part.sParentPart = parent;
                part.sParentJoint = static_cast<std::int16_t>(m_pCast->GetJointIndexByName(parent, joint));
            }
            const std::int32_t index = CResManager::GetGex2Index(file, name);
            // Any index below 1, including a failed lookup's negative value, is stored as 0.
            part.sResIndex = static_cast<std::int16_t>(index < 1 ? 0 : index);
            part.iDrawPass = GetDrawPass(name);
            const std::int64_t need = CCast::CalcPartsBufferSize(part);
            // Checked before creation so that a part never runs past the buffer. One that does not
            // fit is left out, and later, smaller parts may still use the remaining space.
            if (need > left) {
                platform::os::DebugPrint("CRoleBoss::CreateParts part %d needs %lld bytes, %lld left\n",
                                         static_cast<int>(d), static_cast<long long>(need),
                                         static_cast<long long>(left));
                break;
            }
            // The cursor moves only on success, so a failed part's space goes to the next one.
            if (m_pCast->CreateParts(d, part, cursor)) {
                cursor += need;
                left -= need;
            }
            // The first model with the name wins; further matches are not looked at.
            break;
        }
    }
    m_pCast->SetObjType(4);
    m_iBossId = id;
    ShowAllMeshes();
    return true;
}

// Needs a linked cast, as the pointer is used unchecked; CreateParts has tested it by the time it
// calls this.
void CRoleBoss::ShowAllMeshes() {
    for (std::int32_t part = 0; part < kBossParts; ++part) {
        const CastParts* record = m_pCast->GetPartsRecord(part);
        // Descriptors without a matching model leave gaps among the 27 parts, and these are passed
        // over before the model is read.
        if (record == nullptr || !m_pCast->IsPartsCreated(part)) {
            continue;
        }
        const auto meshes = static_cast<std::int32_t>(record->model->GetObjectCount());
        for (std::int32_t j = 0; j < meshes; ++j) {
            m_pCast->SetMeshVisible(part, j, true);
        }
    }
}
