#pragma once
// A character's hit-part file (14470 + character id): at byte 8 the record count, at 12 the main part's
// index, from 16 records of 108 bytes: the body part, joints A and B the part lies between, the radius
// in hundredths, the joint C that scales it and a value in hundredths (where it lies from A to B).

#include "Game/Obj/ActCast/ActHitShape.h"

#include <cstdint>

inline constexpr std::int32_t kHitPartFileBase = 14470;
inline constexpr std::uint64_t kHitPartHeaderSize = 16;
inline constexpr std::uint64_t kHitPartRecordSize = 108;

struct HitPartRecord {
    std::int32_t part = 0;
    char jointA[32] = {};
    char jointB[32] = {};
    std::int32_t radius = 0;
    char jointC[32] = {};
    std::int32_t valueC = 0;
};

class CHitPartFile {
public:
    // False (a line naming the file) for a file too short for its header; a count past the records the
    // file holds or above the cast's 64 is cut with a line.
    bool Bind(const void* data, std::uint64_t size, std::int32_t fileId);
    // The character's file when its resource is loaded; false without.
    bool BindResident(std::int32_t charaId);
    std::int32_t Count() const { return m_count; }
    std::int32_t MainIndex() const { return m_main; }
    // Record i (below Count), its names always terminated.
    HitPartRecord Record(std::int32_t i) const;

private:
    const std::uint8_t* m_data = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_main = -1;
};
