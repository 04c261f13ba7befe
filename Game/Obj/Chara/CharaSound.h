#pragma once
// The footstep rule of the characters' motion sounds: a step, jump, landing or fall cue is replaced by
// the variant of the ground under the character (and of its footwear).

#include <cstddef>
#include <cstdint>

enum class FootstepChoice {
    kPlain,   // the event's own cue
    kVariant, // the varied name written to `variant`
    kSilent,  // nothing plays on this ground
};

// Ground attributes 0..12 vary a cue that matches a footstep row; any other attribute leaves it plain.
FootstepChoice ChooseFootstepCue(const char* cue, std::int32_t groundAttr, std::int32_t footwear, char* variant,
                                 std::size_t size);
