#include "Engine/Touch/FieldTouch.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

namespace {

std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) & ~std::uint64_t{15};
}

} // namespace

bool CFieldTouch::Setup(const void* block1, std::uint64_t size1, const void* block2, std::uint64_t size2) {
    Release();
    m_data[0].Clear();
    m_data[1].Clear();
    m_checker.Init();
    const bool bound[2] = {m_data[0].SetupData(block1, size1), m_data[1].SetupData(block2, size2)};
    std::uint64_t sizes[2] = {};
    m_data[0].GetSizes(nullptr, nullptr, &sizes[0]);
    m_data[1].GetSizes(nullptr, nullptr, &sizes[1]);
    CPolyTouch::SetCurrentData(m_data[1].GetPolygonCount() > m_data[0].GetPolygonCount() ? &m_data[1]
                                                                                         : &m_data[0]);
    const std::uint64_t buffers = Round16(CPolyTouch::GetBufferSize());
    const std::uint64_t first = Round16(sizes[0]);
    auto* block = static_cast<std::uint8_t*>(
        MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, buffers + first + sizes[1]));
    if (block == nullptr) {
        platform::os::DebugPrint("CFieldTouch::Setup: no %llu-byte block for the touch data\n",
                                 static_cast<unsigned long long>(buffers + first + sizes[1]));
        m_data[0].Release();
        m_data[1].Release();
        return false;
    }
    m_checker.SetOwnedBlock(0, block);
    CPolyTouch::SetBuffer(block);
    if (bound[0] && m_data[0].BuildData(block + buffers, sizes[0])) {
        m_checker.SetData1(&m_data[0]);
    }
    if (bound[1] && m_data[1].BuildData(block + buffers + first, sizes[1])) {
        m_checker.SetData2(&m_data[1]);
    }
    m_ready = true;
    return true;
}

void CFieldTouch::Release() {
    if (!m_ready) {
        return;
    }
    CPolyTouch::ResetBuffers();
    CPolyTouch::SetCurrentData(nullptr);
    m_checker.Release();
    m_data[0].Release();
    m_data[1].Release();
    m_ready = false;
}
