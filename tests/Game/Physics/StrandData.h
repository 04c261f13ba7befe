#pragma once
// The physics tests' strand: four nodes "skirt0" (the root) to "skirt3", each linked to the next by a
// distance band, that follow their bones by a tenth.

#include "Game/Global/GameWork.h"
#include "Source_Dx11/System/StrCrc.h"
#include "tools/datakit/PhysicsDataWriter.h"

namespace phystest {

inline std::uint32_t Hash(const char* name) {
    return StrCrc(name).Value();
}

inline datakit::ShakeSpec Strand() {
    datakit::ShakeSpec s;
    for (datakit::ShakeParamSetSpec& set : s.types[0].sets) {
        set.mass = 1.0f;
        set.gravity = 1.0f;
        set.damping = 0.9f;
        set.follow = 0.1f;
        set.links[0] = {0, 0.8f, -1.0f, 1.0f, 0.0f};
    }
    s.strands = {{{Hash("skirt0"), 1, 0, 0, 0, 0},
                  {Hash("skirt1"), 0, 0, 0, 0, 0},
                  {Hash("skirt2"), 0, 0, 0, 0, 0},
                  {Hash("skirt3"), 0, 0, 0, 0, 0}}};
    s.links = {{0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 2, 0, 0, 0}, {0, 2, 0, 3, 0, 0, 0}};
    return s;
}

// Costume 0 in both forms, no hair, no accessory.
inline CharaDressData BareDress() {
    CharaDressData dress{};
    dress.hairstyle[0] = dress.hairstyle[1] = dress.hairstyle[2] = -1;
    for (AccessorySlot& slot : dress.slot) {
        slot.item = -1;
    }
    return dress;
}

} // namespace phystest
