/*
 * Serves fixed-size parameter blocks out of a data buffer that is referenced, not copied, so the
 * buffer must outlive its use here. SetData checks the buffer once and counts the blocks in it,
 * which lets GetShaderParam check no more than the index. Apart from that, SaveParam and
 * ClearSaved manage a single backup of m_current.
 */
#include "Engine/File/ShaderParamBinBank.h"

#include "Source_Dx11/Graphic/RenderSettings.h"
#include "platform/os/DebugLog.h"

#include <cstring>

CShaderParamBinBank::CShaderParamBinBank() {
    std::memset(m_current, 0, sizeof(m_current));
    std::memset(m_backup, 0, sizeof(m_backup));
}

void CShaderParamBinBank::Clear() {
    m_data = nullptr;
    m_stride = 0;
    m_saved = 0;
    m_blocks = 0;
}

bool CShaderParamBinBank::SetData(const void* data, std::uint64_t size) {
    Clear();
    if (data == nullptr || size < 4) {
        platform::os::DebugPrint("CShaderParamBinBank::SetData: no data\n");
        return false;
    }
    std::uint32_t stride = 0;
    std::memcpy(&stride, data, sizeof(stride));
    const std::uint64_t body = size - 4;
    // Both tests guard the count below: a zero stride would divide by zero, and a body shorter
    // than a block would wrap the unsigned subtraction.
    if (stride < kBlockBytes || body < kBlockBytes) {
        platform::os::DebugPrint("CShaderParamBinBank::SetData: stride %u or %llu bytes hold no block\n",
                                 stride, static_cast<unsigned long long>(body));
        return false;
    }
    // Block i is usable when its first kBlockBytes lie inside the data.
    const std::uint64_t blocks = (body - kBlockBytes) / stride + 1;
    // With stride 400 and a body of 1196 bytes the count is (1196 - 396) / 400 + 1 = 3, as the
    // last block needs no padding after it.
    m_data = static_cast<const std::uint8_t*>(data) + 4;
    m_stride = stride;
    m_blocks =
        blocks > static_cast<std::uint64_t>(kMaxBlocks) ? kMaxBlocks : static_cast<std::int32_t>(blocks);
    return true;
}

void CShaderParamBinBank::GetShaderParam(std::int32_t index, void* output) const {
    if (m_data == nullptr) {
        std::memset(output, 0, kBlockBytes);
        return;
    }
    // Block 0 exists whenever m_data is set, because SetData refuses data without it.
    if (index < 0 || index >= m_blocks) {
        index = 0;
    }
    std::memcpy(output, m_data + static_cast<std::uint64_t>(m_stride) * static_cast<std::uint32_t>(index),
                kBlockBytes);
}

std::int32_t CShaderParamBinBank::GetParamIndex(std::int32_t base, std::int32_t value) {
    // Base 10 and value 3 give 16. The -1 for values from 50 up ends as block 0 in GetShaderParam.
    return value < 50 ? base + 2 * value : -1;
}

void CShaderParamBinBank::SaveParam() {
    // A second save before ClearSaved keeps the first backup.
    if (m_saved != 0) {
        return;
    }
    std::memcpy(m_backup, m_current, kBlockBytes);
    m_saved = 1;
    // While a saved block waits to be restored, the depth pre-pass stays off.
    DisableParamBankFlag();
}

// Copies nothing; it drops the mark and tells whether a backup was pending.
bool CShaderParamBinBank::ClearSaved() {
    if (m_saved == 0) {
        return false;
    }
    m_saved = 0;
    return true;
}
