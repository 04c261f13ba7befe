#pragma once
// The attached-effect table (resident file 14210): a header of one 64-bit entry per character id (low
// word the byte offset of its records, high word their count), then 136-byte records, each an effect a
// character carries on a joint while its trigger runs. Read into copies; what lies past the file is cut
// with a line naming the file.

#include <cstdint>

inline constexpr std::int32_t kAttachEffectTableFile = 14210;
inline constexpr std::uint64_t kAttachEffectRecordSize = 136;
inline constexpr std::int32_t kCharaAttachEffectCount = 32;

struct AttachEffectRecord {
    char name[64] = {};
    char joint[32] = {};
    std::int32_t trigger = -1;
    float offset[3] = {};   // hundredths
    float rotation[3] = {}; // degrees
    float values[3] = {};
};

// Character `charaId`'s records (at most `max`) into `out`; the count read. A negative offset, a count
// of 0 or a character past the header gives none.
std::int32_t ReadAttachEffects(const void* data, std::uint64_t size, std::int32_t fileId, std::int32_t charaId,
                               AttachEffectRecord* out, std::int32_t max);
// The same from the resident table, none while it is not loaded.
std::int32_t ReadResidentAttachEffects(std::int32_t charaId, AttachEffectRecord* out, std::int32_t max);
