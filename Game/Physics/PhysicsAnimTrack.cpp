/*
 * Measures, describes and copies the held key spans of one motion channel into a track. The byte
 * count from HeldKeyBytes must match what FillTrackKeys carves, since callers reserve room by the
 * first and advance by the second. CountTrackKeys has to run before FillTrackKeys, which takes its
 * array lengths from the track.
 */
#include "Game/Physics/PhysicsAnimTrack.h"

#include "Source_Dx11/Graphic/Gex2/Ruv.h"

namespace phys {

std::uint64_t HeldKeyBytes(const Vyxlib::CRuv& motion, std::int32_t channel) {
    if (motion.GetMaxKeyCount(channel) == 0) {
        return 0;
    }
    std::int32_t rotations = 0;
    std::int32_t translations = 0;
    motion.CountHeldKeys(channel, &rotations, &translations);
    // Each array is rounded by itself: 9 translations and 3 rotations need 2 x 32 + 2 x 16 = 96
    // bytes.
    return 2 * Round16(2 * static_cast<std::uint64_t>(translations)) +
           2 * Round16(2 * static_cast<std::uint64_t>(rotations));
}

void FillTrackRange(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel, bool translationOnly) {
    track.m_uBoneHash = motion.GetJointIds()[channel];
    track.m_iKeyMax = static_cast<std::int16_t>(motion.GetMaxKeyCount(channel));
    std::int32_t first = 0;
    std::int32_t last = 0;
    motion.GetKeyFrameRange(channel, &first, &last, translationOnly);
    track.m_iFirstFrame = static_cast<std::int16_t>(first);
    track.m_iLastFrame = static_cast<std::int16_t>(last);
}

void CountTrackKeys(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel) {
    std::int32_t rotations = 0;
    std::int32_t translations = 0;
    motion.CountHeldKeys(channel, &rotations, &translations);
    track.m_iKeyNum[0] = static_cast<std::int16_t>(rotations);
    track.m_iKeyNum[1] = static_cast<std::int16_t>(translations);
}

void FillTrackKeys(PhysAnimTrack& track, const Vyxlib::CRuv& motion, std::int32_t channel, std::uint8_t*& at) {
    const std::int32_t rotations = track.m_iKeyNum[0];
    const std::int32_t translations = track.m_iKeyNum[1];
    // With no counts `at` stays where it is, matching the zero bytes measured for such a channel.
    if (rotations == 0 && translations == 0) {
        return;
    }
    for (std::int16_t** arrays : {track.m_pKey1, track.m_pKey0}) {
        // The set is told apart by its address, as both have the same type.
        const std::int32_t n = arrays == track.m_pKey1 ? translations : rotations;
        for (int half = 0; half < 2; ++half) {
            arrays[half] = reinterpret_cast<std::int16_t*>(at);
            at += Round16(2 * static_cast<std::uint64_t>(n));
        }
    }
    motion.CopyHeldSpans(channel, true, track.m_pKey1[0], track.m_pKey1[1], translations);
    motion.CopyHeldSpans(channel, false, track.m_pKey0[0], track.m_pKey0[1], rotations);
}

} // namespace phys
