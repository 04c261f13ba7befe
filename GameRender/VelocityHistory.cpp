/*
 * Keeps a model's previous-frame matrices and writes them to the shader parameters. Construct lays
 * the record and its bones out in a block that the caller supplies and owns, StoreBones refreshes
 * the bones only, and Upload reads both the bones and m_PrevWorld.
 */
#include "GameRender/VelocityHistory.h"

#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <new>

namespace {

// Rounded up to 16 so the bones behind the record keep the block's alignment: a 100-byte record
// would take 112.
constexpr std::size_t kRecordBytes = (sizeof(VelocityHistory) + 15) / 16 * 16;

} // namespace

std::size_t VelocityHistory::BlockSize(std::uint32_t boneCount) {
    return kRecordBytes + std::size_t{boneCount} * sizeof(Matrix44);
}

VelocityHistory* VelocityHistory::Construct(void* block, std::uint32_t boneCount) {
    auto* history = new (block) VelocityHistory{kIdentityMatrix, nullptr, 0};
    if (boneCount > 0) {
        auto* bones = new (static_cast<std::byte*>(block) + kRecordBytes) Matrix44[boneCount];
        std::fill(bones, bones + boneCount, kIdentityMatrix);
        history->SetBones(bones, boneCount);
    }
    return history;
}

void VelocityHistory::StoreBones(const Matrix44* current, std::uint32_t count) {
    if (m_PrevBones != nullptr) {
        std::copy(current, current + std::min(count, m_BoneCount), m_PrevBones);
    }
}

bool VelocityHistory::Upload(std::uint32_t count) const {
    bool ok = true;
    if (m_PrevBones != nullptr && count > 0) {
        if (count > m_BoneCount) {
            platform::os::DebugPrint("VelocityHistory::Upload: %u bones asked, the record keeps %u\n", count,
                                     m_BoneCount);
            ok = false;
        } else {
            // The level has to be chosen before the first matrix is written; if that fails, the
            // loop below writes none.
            ok = SelectPrevBoneLevel(count);
        }
        for (std::uint32_t i = 0; ok && i < count; ++i) {
            SetPrevBoneMatrix(i, m_PrevBones[i]);
        }
    }
    GetShaderBlur().m_ModelMatrixPre = m_PrevWorld;
    SetShaderDirty(kShaderGroupBlur);
    return ok;
}
