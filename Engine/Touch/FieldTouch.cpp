/*
 * Measures a stage's collision parts, builds their data in one heap block behind the shared query
 * buffers, and hands floor, wall and switch to the checker. Setup sizes every part before
 * allocating, then builds in the same order. The buffers and current data are static to
 * CPolyTouch, so they serve one set-up at a time.
 */
#include "Engine/Touch/FieldTouch.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

namespace {

std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) & ~std::uint64_t{15};
}

} // namespace

bool CFieldTouch::Setup(const void* block1, std::uint64_t size1, const void* block2, std::uint64_t size2) {
    const FieldTouchBlock blocks[kFieldPartCount] = {{block1, size1}, {block2, size2}, {}, {}};
    return Setup(blocks);
}

bool CFieldTouch::Setup(const FieldTouchBlock (&blocks)[kFieldPartCount]) {
    Release();
    m_checker.Init();
    bool bound[kFieldPartCount] = {};
    std::uint64_t sizes[kFieldPartCount] = {};
    std::uint64_t total = 0;
    std::int32_t largest = 0;
    for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
        m_data[p].Clear();
        m_built[p] = false;
        bound[p] = blocks[p].data != nullptr && m_data[p].SetupData(blocks[p].data, blocks[p].size);
        m_data[p].GetSizes(nullptr, nullptr, &sizes[p]);
        total += Round16(sizes[p]);
        // A strict comparison keeps the lower index on a tie, and part 0 when every part is empty.
        if (m_data[p].GetPolygonCount() > m_data[largest].GetPolygonCount()) {
            largest = p;
        }
    }
    // GetBufferSize depends on the current data, so the largest part must be set first.
    CPolyTouch::SetCurrentData(&m_data[largest]);
    const std::uint64_t buffers = Round16(CPolyTouch::GetBufferSize());
    auto* block =
        static_cast<std::uint8_t*>(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, buffers + total));
    if (block == nullptr) {
        platform::os::DebugPrint("CFieldTouch::Setup: no %llu-byte block for the touch data\n",
                                 static_cast<unsigned long long>(buffers + total));
        // m_ready is still false, so Release would return early; the parts are therefore cleaned
        // up here.
        for (CPolyTouch& part : m_data) {
            part.Release();
        }
        CPolyTouch::SetCurrentData(nullptr);
        return false;
    }
    m_checker.SetOwnedBlock(0, block);
    CPolyTouch::SetBuffer(block);
    std::uint64_t at = buffers;
    for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
        m_built[p] = bound[p] && m_data[p].BuildData(block + at, sizes[p]);
        // The offset advances even for a part that did not build, to match the measured layout.
        // With buffers of 112 bytes and sizes 40 and 20, the first two parts start at 112 and 160.
        at += Round16(sizes[p]);
    }
    // Switch walls stand only once their switch turns them on.
    m_data[kFieldSwitch].DisableAll();
    if (m_built[kFieldFloor]) {
        m_checker.SetData1(&m_data[kFieldFloor]);
    }
    if (m_built[kFieldWall]) {
        m_checker.SetData2(&m_data[kFieldWall]);
    }
    // Water is not given to the checker and is reached through GetPart.
    if (m_built[kFieldSwitch]) {
        m_checker.SetData3(&m_data[kFieldSwitch]);
    }
    m_ready = true;
    return true;
}

CPolyTouch* CFieldTouch::GetPart(std::int32_t part) {
    return part >= 0 && part < kFieldPartCount && m_ready && m_built[part] ? &m_data[part] : nullptr;
}

const CPolyTouch* CFieldTouch::GetPart(std::int32_t part) const {
    return part >= 0 && part < kFieldPartCount && m_ready && m_built[part] ? &m_data[part] : nullptr;
}

void CFieldTouch::Release() {
    if (!m_ready) {
        return;
    }
    // The shared buffers lie at the front of the block, so they are forgotten before the checker
    // frees it.
    CPolyTouch::ResetBuffers();
    CPolyTouch::SetCurrentData(nullptr);
    m_checker.Release();
    for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
        m_data[p].Release();
        m_built[p] = false;
    }
    m_ready = false;
}
