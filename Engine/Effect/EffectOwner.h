#pragma once
// What an attached effect asks of the cast it follows. The cast lives in the game layer, so the game
// registers these operations; without them an attached effect stays where it started.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CCast;

struct EffectOwnerHooks {
    // The cast still reports itself active.
    bool (*isActive)(const CCast* owner) = nullptr;
    // The cast's hidden bit (a following effect is not drawn while it is set).
    bool (*isHidden)(const CCast* owner) = nullptr;
    // World matrix of (part, joint), with the optional Euler rotation applied in the joint's frame.
    bool (*jointMatrix)(const CCast* owner, std::int32_t part, std::int32_t joint, const Vector4* rotation,
                        Matrix44* out) = nullptr;
    // Rest matrix of (part, joint); false when the joint is not below the part's joint count.
    bool (*restMatrix)(const CCast* owner, std::int32_t part, std::int32_t joint, Matrix44* out) = nullptr;
    // Joint index of `name` in the part, or -1.
    std::int32_t (*jointByName)(const CCast* owner, std::int32_t part, const char* name) = nullptr;
    // The cast's yaw angle in radians.
    float (*yaw)(const CCast* owner) = nullptr;
};

// Set once by the composition root before any scene runs.
void SetEffectOwnerHooks(const EffectOwnerHooks& hooks);
const EffectOwnerHooks& GetEffectOwnerHooks();
