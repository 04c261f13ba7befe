/*
 * Turns a loaded visibility block into a per-mesh table of frame bytes and plays it as a mesh
 * mask. CalcSize and SetData both read the header through ReadCounts, so the bytes asked for match
 * the bytes filled. The table and copies live in memory the caller supplies. An instance only
 * points at its CPyl: SetRange fixes the frame limits, Play starts, Update moves the frame and
 * Apply samples it.
 */
#include "Game/Obj/Pyl.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/BinBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Frame and mesh counts of checked data; false for data that does not hold together.
bool ReadCounts(const void* data, std::uint64_t size, std::int32_t* frames, std::int32_t* meshes) {
    if (data == nullptr || size < CPyl::kHeaderSize) {
        return false;
    }
    float f = 0.0f;
    std::int32_t m = 0;
    std::memcpy(&f, data, 4);
    std::memcpy(&m, static_cast<const std::uint8_t*>(data) + 4, 4);
    // Written as a negated comparison so that NaN is refused too; the upper limit keeps the later
    // conversion to an integer exact.
    if (!(f >= 1.0f) || f > 65535.0f || std::floor(f) != f || m < 0) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(f);
    // The product is taken in 64 bits so that a huge mesh count cannot wrap past the test. Ten
    // frames and three meshes need 16 + 30 = 46 bytes.
    if (CPyl::kHeaderSize + std::uint64_t(count) * std::uint64_t(m) > size) {
        return false;
    }
    *frames = count;
    *meshes = m;
    return true;
}

} // namespace

std::uint64_t CPyl::CalcSize(const void* data, std::uint64_t size) {
    std::int32_t frames = 0;
    std::int32_t meshes = 0;
    if (!ReadCounts(data, size, &frames, &meshes)) {
        return 0;
    }
    return std::uint64_t(frames) * std::uint64_t(meshes) + 8 * std::uint64_t(meshes);
}

bool CPyl::SetData(const void* data, std::uint64_t size, void* memory) {
    std::int32_t frames = 0;
    std::int32_t meshes = 0;
    if (memory == nullptr || !ReadCounts(data, size, &frames, &meshes)) {
        return false;
    }
    // The pointer table comes first and the frame bytes follow it: with three meshes the copies
    // start at byte 24. The block's size is not passed in, so it must hold at least CalcSize bytes
    // and outlive this object's use of it.
    auto** table = static_cast<const std::uint8_t**>(memory);
    auto* copies = static_cast<std::uint8_t*>(memory) + 8 * std::uint64_t(meshes);
    const auto* source = static_cast<const std::uint8_t*>(data) + kHeaderSize;
    for (std::int32_t i = 0; i < meshes; ++i) {
        std::uint8_t* copy = copies + std::uint64_t(i) * std::uint64_t(frames);
        std::memcpy(copy, source + std::uint64_t(i) * std::uint64_t(frames), std::size_t(frames));
        table[i] = copy;
    }
    m_Meshes = table;
    m_MeshCount = meshes;
    m_FrameCount = frames;
    return true;
}

// Frees nothing, as the memory is the caller's. The frame count stays, but GetValue answers 0 once
// the table is null.
void CPyl::Clear() {
    m_MeshCount = 0;
    m_Meshes = nullptr;
}

std::uint8_t CPyl::GetValue(std::int32_t mesh, float frame) const {
    if (m_Meshes == nullptr || mesh < 0 || mesh >= m_MeshCount || m_FrameCount < 1) {
        return 0;
    }
    const float last = static_cast<float>(m_FrameCount - 1);
    // The fraction is dropped, not rounded: with ten frames, 3.9 reads byte 3, 12.0 reads byte 9
    // and a negative frame reads byte 0.
    const auto f = static_cast<std::int32_t>(std::clamp(frame, 0.0f, last));
    return m_Meshes[mesh][f];
}

void CPylInstance::SetRange(float loopFrame, float endFrame) {
    if (m_Pyl == nullptr) {
        return;
    }
    m_LoopFrame = loopFrame;
    m_EndFrame = endFrame < 0.0f ? static_cast<float>(m_Pyl->GetFrameCount() - 1) : endFrame;
}

// Starts from the loop frame, so SetRange has to come first for a new range to count.
void CPylInstance::Play() {
    m_Playing = 1;
    m_Frame = m_LoopFrame;
}

void CPylInstance::Update(float step) {
    if (m_Playing == 0 || m_FollowMotion != 0) {
        return;
    }
    m_Frame += step * m_Speed;
    if (m_Frame > m_EndFrame) {
        // A wrap drops the overshoot: with a range of 2 to 9, frame 9.5 goes to 2, not 2.5.
        // Without looping the last frame is held.
        m_Frame = m_Loop != 0 ? m_LoopFrame : m_EndFrame;
    }
}

void CPylInstance::Apply(std::uint8_t* mask, std::int32_t meshCount) const {
    if (mask == nullptr || m_Pyl == nullptr) {
        return;
    }
    // Mask entries past the smaller count keep their old values.
    const std::int32_t count = std::min(meshCount, m_Pyl->GetMeshCount());
    for (std::int32_t i = 0; i < count; ++i) {
        mask[i] = m_Pyl->GetValue(i, m_Frame) != 0 ? 1 : 0;
    }
}

void RegisterPylBuilder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CPyl);
    builder.m_init = [](void* object) { new (object) CPyl(); };
    // Refused data sizes to nothing and is not built.
    builder.m_calcSize = [](const void* data, std::uint32_t size, std::uint64_t* cpu, std::uint64_t*) {
        *cpu = CPyl::CalcSize(data, size);
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void*) {
        // Without memory the object stays as m_init left it, with no table.
        if (cpu != nullptr) {
            static_cast<CPyl*>(object)->SetData(data, size, cpu);
        }
    };
    builder.m_destruct = [](void* object) { static_cast<CPyl*>(object)->~CPyl(); };
    CResManager::RegisterBuilder(Vyxlib::kBinPyl, builder);
}
