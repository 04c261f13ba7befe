/*
 * Gives one placed copy of a shared model its own pose, joint map and animation players. Construct
 * lays out the matrix arrays, and Update turns motion into world and skin matrices before moving
 * the players on. To draw, BeginDraw lends the instance's matrices and material hook to the model,
 * the draw calls go through the model, and EndDraw takes the user data and hook back. Because the
 * model holds that state meanwhile, instances sharing it must be drawn one after another, not
 * interleaved.
 */
#include "Source_Dx11/Graphic/Gex2/Gex2Instance.h"

#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>

namespace Vyxlib {

// Frees just the memory Construct allocated itself; a buffer passed in stays with the caller.
CGex2Instance::~CGex2Instance() {
    MemoryRelease(m_OwnedBuffer);
}

std::uint64_t CGex2Instance::CalcBufferSize(std::int32_t jointCount) {
    // Each joint needs three matrices and one map entry, as laid out in Construct. The count is
    // widened first, so the product is formed in 64 bits.
    return jointCount > 0 ? kBytesPerJoint * static_cast<std::uint64_t>(jointCount) : 0;
}

// Does not resize the joint arrays. They keep the count given to Construct, which is why other
// methods compare it with the model's.
void CGex2Instance::SetModel(CGex2* model) {
    m_Model = model;
    m_ObjPlayer.Bind(model != nullptr ? &model->m_ObjAnime : nullptr);
    m_MatPlayer.Bind(model != nullptr ? &model->m_MatAnime : nullptr);
}

void CGex2Instance::Construct(CGex2* model, void* buffer, std::int32_t jointCount) {
    SetModel(model);
    // A negative count asks for the model's own; zero, or no model, leaves the instance without
    // new arrays.
    if (jointCount < 0) {
        jointCount = model != nullptr ? static_cast<std::int32_t>(model->GetJointCount()) : 0;
    }
    if (jointCount < 1) {
        return;
    }
    if (buffer == nullptr) {
        MemoryRelease(m_OwnedBuffer);
        m_OwnedBuffer = CpuMemoryAllocAlign(16, CalcBufferSize(jointCount), __FILE__, __func__, __LINE__);
        buffer = m_OwnedBuffer;
        if (buffer == nullptr) {
            return;
        }
    }
    const auto n = static_cast<std::uint32_t>(jointCount);
    auto* matrices = static_cast<Matrix44*>(buffer);
    m_JointCount = n;
    // One block holds everything in turn. With n = 10, skin takes matrices 0 to 9, world 10 to 19,
    // motion 20 to 29, and the map begins where matrix 30 would be.
    m_SkinMatrices = matrices;
    m_WorldMatrices = matrices + n;
    m_MotionMatrices = matrices + 2 * n;
    m_JointMap = reinterpret_cast<std::int32_t*>(matrices + 3 * n);
    for (std::uint32_t j = 0; j < n; ++j) {
        m_SkinMatrices[j] = kIdentityMatrix;
        m_WorldMatrices[j] = kIdentityMatrix;
        m_MotionMatrices[j] = kIdentityMatrix;
        // Joint j starts out driven by motion matrix j.
        m_JointMap[j] = static_cast<std::int32_t>(j);
    }
}

// A map entry of -1 makes CalcMatrices ignore the joint's motion; it keeps its rest offset and
// still follows its parent. All joints with a listed hash are disabled.
void CGex2Instance::DisableJointsByHash(const std::uint32_t* hashes, std::int32_t count) {
    if (m_Model == nullptr || m_JointMap == nullptr || hashes == nullptr) {
        return;
    }
    const std::uint32_t n = std::min(m_JointCount, m_Model->GetJointCount());
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::int32_t k = 0; k < count; ++k) {
            if (m_Model->GetJoints()[j].m_NameHash == hashes[k]) {
                m_JointMap[j] = -1;
            }
        }
    }
}

// Rewrites the map so that motion in the joint order of other can drive this model. Joints that
// other lacks get -1. Earlier disabling is lost, so DisableJointsByHash has to come afterwards.
void CGex2Instance::MapJointsByName(const CGex2& other) {
    if (m_Model == nullptr || m_JointMap == nullptr) {
        return;
    }
    const std::uint32_t n = std::min(m_JointCount, m_Model->GetJointCount());
    for (std::uint32_t j = 0; j < n; ++j) {
        m_JointMap[j] = other.FindJointById(m_Model->GetJoints()[j].m_NameHash);
    }
}

void CGex2Instance::UpdateInto(Matrix44* skin) {
    if (m_Model == nullptr) {
        return;
    }
    // Arrays too small for the model are not written, but the players still advance.
    if (m_JointCount >= m_Model->GetJointCount()) {
        m_Model->CalcMatrices(skin, m_WorldMatrices,
                              m_MotionOverride != nullptr ? m_MotionOverride : m_MotionMatrices, m_JointMap);
    }
    AdvancePlayers();
}

void CGex2Instance::AdvancePlayers() {
    m_ObjPlayer.m_Frame += m_ObjPlayer.m_Speed;
    // The frame restarts at 0 once it is past the count, and the excess is dropped. With 30 frames
    // and speed 1, frame 30 is still kept and the next step gives 0.
    if (m_ObjPlayer.m_Anime != nullptr && m_ObjPlayer.m_Anime->HasData() &&
        m_ObjPlayer.m_Frame > static_cast<float>(m_ObjPlayer.m_Anime->GetFrameCount())) {
        m_ObjPlayer.m_Frame = 0.0f;
    }
    m_MatPlayer.m_Frame += m_MatPlayer.m_Speed;
    if (m_MatPlayer.m_Anime != nullptr && m_MatPlayer.m_Anime->HasData() &&
        m_MatPlayer.m_Frame > static_cast<float>(m_MatPlayer.m_Anime->GetFrameCount())) {
        m_MatPlayer.m_Frame = 0.0f;
    }
}

void CGex2Instance::Update(std::int32_t a, std::int32_t b, std::int32_t c) {
    UpdateInto(GetUpdateSkinMatrices(a, b, c));
}

// There is one set of skin matrices here, so the arguments go unused and updating and drawing
// share it.
Matrix44* CGex2Instance::GetUpdateSkinMatrices(std::int32_t, std::int32_t, std::int32_t) {
    return m_SkinMatrices;
}

const Matrix44* CGex2Instance::GetSkinMatrices(std::int32_t, std::int32_t, std::int32_t) const {
    return m_SkinMatrices;
}

// The model's state is set before its own BeginDraw, which may upload the bones at once.
void CGex2Instance::BeginDraw(const CRenderDevice& device) {
    if (m_Model == nullptr) {
        return;
    }
    if (m_UserData != nullptr) {
        m_Model->SetUserData(m_UserData);
    }
    m_Model->SetSkinMatrices(GetSkinMatrices(0, 0, 0));
    m_Model->SetPrevSkinMatrices(m_PrevSkinMatrices);
    m_Model->SetMaterialHook(&CGex2MatAnimePlayer::MaterialHook,
                             const_cast<CGex2MatAnimePlayer*>(m_DrawnMatPlayer));
    m_Model->BeginDraw(device);
}

template <typename Draw>
void CGex2Instance::DrawWithTransforms(std::uint32_t first, std::uint32_t end, Draw draw) {
    if (m_Model == nullptr) {
        return;
    }
    // A copy, so each object's matrix starts from the same base and not from the result of the
    // object before.
    const Matrix44 base = GetShaderParam().m_ModelMatrix;
    const CGex2ObjAnimePlayer& player = *m_DrawnObjPlayer;
    const bool animated = player.m_Anime != nullptr && player.m_Anime->HasData();
    // The limit lets DrawObjects pass ~0u for "to the end" and makes GetObject valid for every i
    // in the loop.
    end = std::min(end, m_Model->GetObjectCount());
    for (std::uint32_t i = first; i < end; ++i) {
        const Gex2Object& object = *m_Model->GetObject(i);
        if (animated) {
            if (!player.IsVisible(object)) {
                continue;
            }
            player.GetMatrix(object, base);
        }
        draw(i);
    }
}

void CGex2Instance::DrawObject(std::uint32_t i, const CRenderDevice& device) {
    DrawWithTransforms(i, i + 1, [&](std::uint32_t k) { m_Model->DrawObject(k, device); });
}

void CGex2Instance::DrawObjects(const CRenderDevice& device) {
    DrawWithTransforms(0, ~0u, [&](std::uint32_t k) { m_Model->DrawObject(k, device); });
}

// Goes straight to the model, as do the depth and third passes below: the object player's
// visibility and matrices are not applied.
void CGex2Instance::DrawObjectFlipped(std::uint32_t i, const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectFlipped(i, device);
    }
}

void CGex2Instance::DrawObjectsFlipped(const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectsFlipped(device);
    }
}

void CGex2Instance::DrawObjectDepth(std::uint32_t i, const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectDepth(i, device);
    }
}

void CGex2Instance::DrawObjectsDepth(const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectsDepth(device);
    }
}

void CGex2Instance::DrawObjectThird(std::uint32_t i, const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectThird(i, device);
    }
}

void CGex2Instance::DrawObjectsThird(const CRenderDevice& device) {
    if (m_Model != nullptr) {
        m_Model->DrawObjectsThird(device);
    }
}

// Removes what BeginDraw lent, so the next user of the model does not get this instance's textures
// or material animation.
void CGex2Instance::EndDraw(const CRenderDevice& device) {
    if (m_Model == nullptr) {
        return;
    }
    m_Model->SetUserData(nullptr);
    m_Model->SetMaterialHook(nullptr, nullptr);
    m_Model->ResetTextures(device);
}

void CGex2Instance::GetJointMatrix(Matrix44* out, std::int32_t n) const {
    if (out == nullptr) {
        return;
    }
    const bool valid = m_WorldMatrices != nullptr && n >= 0 && static_cast<std::uint32_t>(n) < m_JointCount;
    *out = valid ? m_WorldMatrices[n] : kIdentityMatrix;
}

// Affects this joint alone; children keep their matrices, and the next update that computes the
// pose overwrites it.
void CGex2Instance::SetJointMatrix(const Matrix44& matrix, std::int32_t n) {
    if (m_WorldMatrices == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= m_JointCount) {
        return;
    }
    m_WorldMatrices[n] = matrix;
    // The side the update writes: a double-buffered instance draws the other one meanwhile.
    Matrix44* skin = GetUpdateSkinMatrices(0, 0, 0);
    if (m_Model != nullptr && skin != nullptr && m_Model->GetInverseBinds() != nullptr &&
        static_cast<std::uint32_t>(n) < m_Model->GetJointCount()) {
        MatrixMultiply(&skin[n], m_Model->GetInverseBinds()[n], matrix);
    }
}

void CGex2Instance::GetMaterialParam(float* out, std::uint32_t param, std::uint32_t material) const {
    if (out == nullptr || m_MatPlayer.m_Anime == nullptr || !m_MatPlayer.m_Anime->HasData()) {
        return;
    }
    // The frame is cut to a whole number, so 12.9 samples frame 12. Without animation data out
    // keeps its old contents.
    m_MatPlayer.m_Anime->SampleParam(
        out, material, param, static_cast<std::uint16_t>(static_cast<std::int32_t>(m_MatPlayer.m_Frame)));
}

} // namespace Vyxlib
