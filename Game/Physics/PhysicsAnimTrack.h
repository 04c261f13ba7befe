#pragma once
// The track slots and held key spans of motion anim info, laid out one way for the shared lend table
// and for the action characters' own tables: 16-byte pieces carved from one block.

#include "Game/Physics/PhysicsRecords.h"

#include <cstdint>

namespace phys {

inline std::uint64_t Round16(std::uint64_t bytes) {
    return (bytes + 15) & ~std::uint64_t{15};
}

// Bytes of the four key arrays of a channel (nothing for a channel without keys).
std::uint64_t HeldKeyBytes(const Vyxlib::CRuv& motion, std::int32_t channel);
// Bone hash, largest key count and key frame range (of the translations only, or of both key sets).
void FillTrackRange(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel, bool translationOnly);
// The held-span counts: rotations in set 0, translations in set 1.
void CountTrackKeys(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel);
// Carves the four arrays at `at` (moved past them), key set 1 first, and copies the held spans.
void FillTrackKeys(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel, std::uint8_t*& at);

} // namespace phys
