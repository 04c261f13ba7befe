#pragma once
// Overlap of two ranges on one axis, each given by its ends in either order; touching ends count.

#include <algorithm>

struct OverlapRange {
    float low = 0.0f;
    float high = 0.0f;
};

inline bool IsOverlapRange(float a0, float a1, float b0, float b1, OverlapRange* out = nullptr) {
    const float low = std::max(std::min(a0, a1), std::min(b0, b1));
    const float high = std::min(std::max(a0, a1), std::max(b0, b1));
    if (low > high) {
        return false;
    }
    if (out != nullptr) {
        *out = {low, high};
    }
    return true;
}
