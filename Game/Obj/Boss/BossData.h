#pragma once
// A boss's data file (14472 + character id): an 8-byte header, then the boss block, whose phase table
// (20 records of 76 bytes at byte 1836) the boss base reads and whose serpent table (10 rows of ten
// words at byte 3356) the serpent boss reads. Decoded into copies when bound; a short file binds
// nothing (phase table) or no rows (serpent table), with a log line naming the file.

#include <cstdint>

inline constexpr std::int32_t kBossDataFileBase = 14472;
inline constexpr std::int32_t kBossPhaseCount = 20;
inline constexpr std::int32_t kBossPhaseParts = 5;
inline constexpr std::int32_t kSerpentRowCount = 10;
inline constexpr std::int32_t kBossHitPartLimit = 64;
inline constexpr std::uint64_t kBossDataHeaderSize = 8;
inline constexpr std::uint64_t kBossPhaseTableOffset = 1836;
inline constexpr std::uint64_t kBossPhaseRecordSize = 76;
inline constexpr std::uint64_t kSerpentTableOffset = kBossPhaseTableOffset + kBossPhaseCount * kBossPhaseRecordSize;
inline constexpr std::uint64_t kSerpentRowSize = 40;
static_assert(kSerpentTableOffset == 3356);

// How a phase ends: 1 at a vitality rate, 2 at a vitality value, 3 and 4 (the serpent boss) when its
// tentacles are gone, the vitality then set to the value or the rate; others never by vitality.
struct BossPhaseRecord {
    std::int32_t endKind = 0;
    std::int32_t endValue = 0;
    std::int32_t hitParts[kBossPhaseParts] = {-1, -1, -1, -1, -1};
    std::uint8_t opening = 0;
    std::int32_t blastsPerStagger = 0;
    std::uint8_t cameraSetup = 0;
    float cameraPoint[3] = {};
    std::int32_t cameraTime = 0;
    std::uint8_t placePlayer = 0;
    float playerPos[3] = {};
    float playerYaw = 0.0f;
};

// Boss 95: tentacle places (values by difficulty, position in hundredths, yaw in degrees); boss 96: the
// side camera's point and values (hundredths).
struct SerpentRow {
    std::int32_t word[10] = {};
    std::int32_t Phase() const { return word[0]; }
};

class CBossData {
public:
    // False (nothing bound, a line naming `fileId`) for a file too short for the phase table.
    bool Bind(const void* data, std::uint64_t size, std::int32_t fileId);
    // The data of the boss's file when its resource is loaded; false without.
    bool BindResident(std::int32_t charaId);
    void Clear() { *this = CBossData{}; }
    bool HasData() const { return m_bound; }
    // Null without data or outside 0..19.
    const BossPhaseRecord* Phase(std::int32_t phase) const;
    std::int32_t SerpentRows() const { return m_serpentCount; }
    const SerpentRow& Serpent(std::int32_t row) const { return m_serpent[row]; }

private:
    bool m_bound = false;
    BossPhaseRecord m_phases[kBossPhaseCount];
    SerpentRow m_serpent[kSerpentRowCount];
    std::int32_t m_serpentCount = 0;
};
