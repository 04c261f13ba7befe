#pragma once
// The engine's vector: four floats, 16-byte aligned so a whole vector loads and stores at once.
// A point carries w 1, a direction w 0.

struct alignas(16) Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
static_assert(sizeof(Vector4) == 16 && alignof(Vector4) == 16);
