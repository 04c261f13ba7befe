/*
 * Builds the three held props and hangs each on a character. AdvModelCtrl keeps them in one heap
 * block and passes calls on by prop number, while each prop owns a second buffer for its cast and
 * part. Init must come before CreateAll, and SetHolder after it, because building a prop clears
 * its holder. Each frame Regist copies the holder's state and enters the prop in the current
 * CAdvShadowCtrl, whose SwapList then calls Sync to place the part for the draw.
 */
#include "Adv/Obj/AdvModelCtrl.h"

#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Obj/Cast/CastModelPack.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <new>

namespace {

struct PropRecord {
    const char* model;
    std::int32_t item; // -1: no placement
};

// The index is the prop number and also the file offset: prop 1 reads file 9348 + 1 = 9349, model
// "acce_face12_00", and takes its placement from item 112.
constexpr PropRecord kProps[AdvModelCtrl::kPropCount] = {
    {"pl11_weapon02", -1}, {"acce_face12_00", 112}, {"acce_face17_00", 117}};

// Rounds up to a multiple of 16: 20 gives 35 & ~15 = 32, and 32 stays 32. The part buffer that
// follows the cast in Create thus keeps the block's alignment.
constexpr std::uint64_t Align16(std::uint64_t n) {
    return (n + 15u) & ~std::uint64_t{15u};
}

} // namespace

CAdvModel::~CAdvModel() {
    FreeBuffer();
}

void CAdvModel::FreeBuffer() {
    if (m_buffer != nullptr) {
        Vyxlib::MemoryFree(m_buffer);
        m_buffer = nullptr;
    }
}

std::int32_t CAdvModel::ResetData() {
    const std::int32_t result = CCast::ResetData();
    m_prop = -1;
    m_hasModel = false;
    m_depthBias = 0.0f;
    m_local = kIdentityMatrix;
    SetScale(Vector4{1.0f, 1.0f, 1.0f, 1.0f});
    ClearHolder();
    return result;
}

void CAdvModel::Exit() {
    ClearHolder();
    CCast::Exit();
    // The part record lives in the buffer: it goes only once the cast has let go of it.
    FreeBuffer();
    ResetData();
}

void CAdvModel::ClearHolder() {
    m_holder = nullptr;
    m_shown = 0;
}

// Exit runs first, so a repeated call drops the old cast, buffer and holder. A prop number out of
// range then leaves the object empty, with m_prop at -1.
void CAdvModel::Create(std::int32_t prop) {
    Exit();
    if (prop < 0 || prop >= AdvModelCtrl::kPropCount) {
        return;
    }
    m_prop = prop;
    const FileId file = CAdvModel::kFirstPropFile + prop;
    ResNameHit hit{};
    const bool found = CResManager::IsBuilt(file) && CResManager::FindName(&hit, file, kProps[prop].model);
    stCreateParts parts;
    if (found) {
        parts = ModelPackPart(file, hit.m_entry, kProps[prop].model);
    }
    if (parts.pModel == nullptr) {
        platform::os::DebugPrint("CAdvModel::Create: file %d has no model \"%s\": prop %d draws nothing\n", file,
                                 kProps[prop].model, prop);
    }
    CastCreate create;
    create.iPartsNum = 1;
    create.bChara = 1;
    create.bVisible = 1;
    create.bShadow = 0;
    create.bStencil = 0;
    create.bShaderFlag = 0;
    create.bUpdateMatrix = 1;
    create.bSkipHiddenAnim = 1;
    const std::uint64_t castBytes = Align16(static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create)));
    const std::uint64_t partBytes =
        parts.pModel != nullptr ? static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts)) : 0;
    // One allocation serves both: the cast record at the start, the part from castBytes on.
    // Without a model the part takes 0 bytes and the cast is still created, only without a part.
    m_buffer = Vyxlib::MemoryAllocAlign(16, castBytes + partBytes, __FILE__, __func__, __LINE__);
    if (m_buffer == nullptr || !CreateCast(create, m_buffer, static_cast<std::int64_t>(castBytes))) {
        platform::os::DebugPrint("CAdvModel::Create: prop %d cannot be built\n", prop);
        return;
    }
    if (parts.pModel != nullptr) {
        parts.bVisible = 1;
        m_hasModel = CreateParts(0, parts, static_cast<std::uint8_t*>(m_buffer) + castBytes);
    }
    ClearHolder();
    float offset[3] = {};
    float rotation[3] = {};
    ItemInfo info{};
    // Item -1 or a failed lookup leaves both arrays at zero, so the prop sits exactly on the
    // joint. Otherwise the first 12 bytes are the offset and the next 12 the rotation in degrees.
    if (kProps[prop].item >= 0 && CGameCom::GetItemInfo(&info, kProps[prop].item)) {
        std::memcpy(offset, info.bytes0, sizeof offset);
        std::memcpy(rotation, info.bytes0 + sizeof offset, sizeof rotation);
    }
    constexpr float kDegree = 0.017453292f;
    // Degrees become radians here (90 gives about 1.5708). The offset goes into row 3, the
    // translation row, which the multiply order in Sync depends on.
    m_local = role_rules::CalcEulerMatrix(rotation[0] * kDegree, rotation[1] * kDegree, rotation[2] * kDegree);
    m_local.m[3][0] = offset[0];
    m_local.m[3][1] = offset[1];
    m_local.m[3][2] = offset[2];
    SetPartsPos(Vector4{offset[0], offset[1], offset[2], 1.0f}, 0);
    SetPartsRot(Vector4{rotation[0] * kDegree, rotation[1] * kDegree, rotation[2] * kDegree, 0.0f}, 0);
    SetPartsScale(Vector4{1.0f, 1.0f, 1.0f, 1.0f}, 0);
}

void CAdvModel::Regist() {
    CAdvShadowCtrl* ctrl = CAdvShadowCtrl::GetCurrent();
    if (ctrl == nullptr || m_holder == nullptr) {
        return;
    }
    m_shown = (m_holder->GetFlags() & CAdvChara::kShown) != 0 ? 1 : 0;
    // The draw reads the cast's depth offset: the holder's bias goes over in the sync walk.
    m_depthBias = m_holder->GetDepthBias();
    // A prop that is not entered here gets neither Sync nor a draw this frame, since the
    // controller's list is rebuilt each time.
    if (m_shown != 0 && HasParts()) {
        ctrl->RegistCaster(this);
    }
}

void CAdvModel::Sync() {
    SetDepthOffset(m_depthBias);
    if (m_holder != nullptr && m_hasModel && m_holder->HasParts()) {
        const std::int32_t body = m_holder->GetBodyPart();
        const std::int32_t head = m_holder->GetJointIndexByName(body, "head");
        // Without a "head" joint the part keeps the matrix it had.
        if (head >= 0) {
            Matrix44 joint;
            m_holder->GetJointMatrix(&joint, body, head, false);
            Matrix44 world;
            // Local first, then joint: the offset is measured in the joint's axes and turns with
            // the head. It must be set before CCast::Sync below.
            MatrixMultiply(&world, m_local, joint);
            SetPartsMatrix(0, world, false);
        }
    }
    CCast::Sync();
}

AdvModelCtrl::~AdvModelCtrl() {
    Exit();
}

void AdvModelCtrl::Init() {
    Exit();
    m_block = Vyxlib::MemoryAllocAlign(16, sizeof(CAdvModel) * kPropCount, __FILE__, __func__, __LINE__);
    if (m_block == nullptr) {
        platform::os::DebugPrint("AdvModelCtrl::Init: no memory for the props: none stands\n");
        return;
    }
    for (std::int32_t i = 0; i < kPropCount; ++i) {
        m_models[i] = new (static_cast<CAdvModel*>(m_block) + i) CAdvModel();
        m_models[i]->ResetData();
    }
}

// Each prop is shut down and destroyed by hand because it was placed into m_block; the block can
// be freed only after the last of them. Cleared pointers make a second call harmless.
void AdvModelCtrl::Exit() {
    for (CAdvModel*& m : m_models) {
        if (m != nullptr) {
            m->Exit();
            m->~CAdvModel();
            m = nullptr;
        }
    }
    if (m_block != nullptr) {
        Vyxlib::MemoryFree(m_block);
        m_block = nullptr;
    }
}

void AdvModelCtrl::CreateAll() {
    for (std::int32_t i = 0; i < kPropCount; ++i) {
        if (m_models[i] != nullptr) {
            m_models[i]->Create(i);
        }
    }
}

void AdvModelCtrl::RegistAll() {
    for (CAdvModel* m : m_models) {
        if (m != nullptr) {
            m->Regist();
        }
    }
}

void AdvModelCtrl::SetHolder(std::int32_t prop, CAdvChara* holder) {
    if (CAdvModel* m = GetModel(prop)) {
        m->SetHolder(holder);
        if (holder != nullptr) {
            platform::os::DebugPrint("AdvModelCtrl: prop %d held by character %d\n", prop, holder->GetCharaId());
        } else {
            platform::os::DebugPrint("AdvModelCtrl: prop %d put down\n", prop);
        }
    }
}

CAdvChara* AdvModelCtrl::GetHolder(std::int32_t prop) const {
    const CAdvModel* m = GetModel(prop);
    return m != nullptr ? m->GetHolder() : nullptr;
}
