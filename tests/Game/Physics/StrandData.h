#pragma once
// The physics tests' strand: four nodes "skirt0" (the root) to "skirt3", each linked to the next by a
// distance band, that follow their bones by a tenth.

#include "Game/Global/GameWork.h"
#include "Game/Physics/PhysicsForce.h"
#include "Source_Dx11/System/StrCrc.h"
#include "tools/datakit/PhysicsDataWriter.h"
#include "tools/datakit/RuvWriter.h"

#include <initializer_list>
#include <string>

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

// A 60-frame motion whose named joints are keyed on frames 10 to 40, holding still from 15 to 20 in
// both their translation and their rotation.
inline datakit::RuvMotionDesc HoldingMotion(std::initializer_list<const char*> joints) {
    datakit::RuvMotionDesc motion;
    motion.frameCount = 60;
    for (const char* name : joints) {
        datakit::RuvJointDesc joint;
        joint.name = name;
        joint.curves[0].keys = {{10, 0.0f}, {15, 0.02f}, {20, 0.02f}, {40, 0.0f}};
        joint.curves[3].keys = {{10, 0.0f}, {15, 0.1f}, {20, 0.1f}, {40, 0.0f}};
        motion.joints.push_back(joint);
    }
    return motion;
}

// A stream along +x across the origin, 3 wide, strong enough to bend a strand within a second.
inline PhysicsForceParam Stream() {
    PhysicsForceParam stream;
    stream.m_kind = kForceStream;
    stream.m_start = {-5.0f, 0.5f, 0.0f, 1.0f};
    stream.m_end = {5.0f, 0.5f, 0.0f, 1.0f};
    stream.m_radius = 3.0f;
    stream.m_strength = 40.0f;
    stream.m_nearScale = stream.m_farScale = 1.0f;
    return stream;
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
