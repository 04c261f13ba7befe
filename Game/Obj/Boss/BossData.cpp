/*
 * Decodes a boss data file into the object's own records, so no reader depends on the file's
 * memory once binding ends. Bind checks the size before it reads, and its phase table is all or
 * nothing while the serpent rows may be cut short. BindResident finds a loaded file by character
 * id and hands it to Bind. Phase returns pointers into the object, whose contents the next bind or
 * Clear replaces.
 */
#include "Game/Obj/Boss/BossData.h"

#include "Engine/File/ResManager.h"
#include "platform/os/DebugLog.h"

#include <cstring>

using platform::os::DebugPrint;

namespace {

// Copying the bytes instead of casting the pointer keeps the read valid at any alignment. The
// caller must have checked the range.
std::int32_t I32At(const std::uint8_t* p, std::uint64_t offset) {
    std::int32_t v;
    std::memcpy(&v, p + offset, 4);
    return v;
}
float F32At(const std::uint8_t* p, std::uint64_t offset) {
    float v;
    std::memcpy(&v, p + offset, 4);
    return v;
}

} // namespace

bool CBossData::Bind(const void* data, std::uint64_t size, std::int32_t fileId) {
    // Cleared before the checks, so a refused file leaves no records of the former boss behind.
    Clear();
    // 8 + 3356 = 3364 bytes is the least a file may hold.
    const std::uint64_t phaseEnd = kBossDataHeaderSize + kSerpentTableOffset;
    if (data == nullptr || size < phaseEnd) {
        DebugPrint("CBossData::Bind: file %d holds %llu bytes, short of its phase table (%llu)\n", fileId,
                   static_cast<unsigned long long>(size), static_cast<unsigned long long>(phaseEnd));
        return false;
    }
    const auto* block = static_cast<const std::uint8_t*>(data) + kBossDataHeaderSize;
    for (std::int32_t i = 0; i < kBossPhaseCount; ++i) {
        const std::uint8_t* p = block + kBossPhaseTableOffset + kBossPhaseRecordSize * static_cast<std::uint64_t>(i);
        BossPhaseRecord& r = m_phases[i];
        r.endKind = I32At(p, 0);
        r.endValue = I32At(p, 4);
        for (std::int32_t k = 0; k < kBossPhaseParts; ++k) {
            const std::int32_t part = I32At(p, 8 + 4 * static_cast<std::uint64_t>(k));
            // A part outside the cast's 64 is none.
            if (part < -1 || part >= kBossHitPartLimit) {
                DebugPrint("CBossData::Bind: file %d phase %d names hit part %d; none\n", fileId, i, part);
            }
            // Parts 0 to 63 pass; -2 or 64 is logged and stored as -1, so readers have a single
            // value for none.
            r.hitParts[k] = part >= 0 && part < kBossHitPartLimit ? part : -1;
        }
        r.opening = p[28];
        r.blastsPerStagger = I32At(p, 32);
        r.cameraSetup = p[36];
        for (std::int32_t k = 0; k < 3; ++k) {
            r.cameraPoint[k] = F32At(p, 40 + 4 * static_cast<std::uint64_t>(k));
            r.playerPos[k] = F32At(p, 60 + 4 * static_cast<std::uint64_t>(k));
        }
        r.cameraTime = I32At(p, 52);
        r.placePlayer = p[56];
        r.playerYaw = F32At(p, 72);
    }
    // The serpent rows that the file holds whole.
    const std::uint64_t rest = size - phaseEnd;
    // Only whole rows count: a file of 3464 bytes leaves 100 after the phase table, which gives 2
    // rows and ignores the last 20 bytes.
    m_serpentCount = static_cast<std::int32_t>(rest / kSerpentRowSize < kSerpentRowCount ? rest / kSerpentRowSize
                                                                                         : kSerpentRowCount);
    if (m_serpentCount < kSerpentRowCount) {
        DebugPrint("CBossData::Bind: file %d holds %d of the %d serpent rows\n", fileId, m_serpentCount,
                   kSerpentRowCount);
    }
    for (std::int32_t i = 0; i < m_serpentCount; ++i) {
        const std::uint8_t* p = block + kSerpentTableOffset + kSerpentRowSize * static_cast<std::uint64_t>(i);
        for (std::int32_t k = 0; k < 10; ++k) {
            m_serpent[i].word[k] = I32At(p, 4 * static_cast<std::uint64_t>(k));
        }
    }
    m_bound = true;
    return true;
}

bool CBossData::BindResident(std::int32_t charaId) {
    Clear();
    const FileId id = static_cast<FileId>(kBossDataFileBase + charaId);
    // Without this flag the file is not loaded, and the object stays cleared.
    if ((CResManager::GetFlags(id) & 4u) == 0) {
        return false;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(id, &size);
    return data != nullptr && Bind(data, size, static_cast<std::int32_t>(id));
}

const BossPhaseRecord* CBossData::Phase(std::int32_t phase) const {
    if (!m_bound || phase < 0 || phase >= kBossPhaseCount) {
        return nullptr;
    }
    return &m_phases[phase];
}
