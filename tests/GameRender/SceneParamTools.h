#pragma once
// Small helpers of the scene-look tests.

#include "GameRender/SceneParam.h"

#include <cstring>

inline SceneParam SetOf(std::int32_t id) {
    SceneParam p{};
    CopySceneParam(&p, id);
    return p;
}

inline bool SameBytes(const SceneParam& a, const SceneParam& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}
