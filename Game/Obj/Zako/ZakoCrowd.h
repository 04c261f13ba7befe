#pragma once
// The enemy controller's count of the enemies of a kind near a point, as the monkeys ask it when they
// choose a place on a wall. Without a published controller nobody is near.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class IZakoCrowd {
public:
    virtual ~IZakoCrowd() = default;
    // Any job: enemies of `charaId` within `radius` of `at`.
    virtual std::int32_t CountKindNear(std::int32_t charaId, const Vector4& at, float radius) const = 0;
};

void SetZakoCrowd(IZakoCrowd* crowd);
IZakoCrowd* GetZakoCrowd();
