#pragma once
// The motion poses the player's face shares with its body: a part's joint slot of the motion input,
// read and nudged by the program tests between frames.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <cmath>

namespace actiontest {

// The motion pose slot of `part`'s joint `name`, or null.
inline Matrix44* MotionPose(const CActPlayable& leader, std::int32_t part, const char* name) {
    const CastParts* record = leader.GetPartsRecord(part);
    if (record == nullptr || record->instance == nullptr || record->instance->m_MotionMatrices == nullptr) {
        return nullptr;
    }
    const std::int32_t joint = leader.GetJointIndexByName(part, name);
    return joint >= 0 ? &record->instance->m_MotionMatrices[record->instance->m_JointMap[joint]] : nullptr;
}

inline bool SameMatrix(const Matrix44& a, const Matrix44& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-6f) {
                return false;
            }
        }
    }
    return true;
}

} // namespace actiontest
