#pragma once
// The charge number an AI rule's parameter names, -1 for none: 1 and 2 the first two charges, then
// three bands of the attack table. The attack rules' first band ends at parameter 12, the group
// leader's at 10.

#include <cstdint>

inline std::int32_t ChargeOfRuleParam(std::int32_t p, std::int32_t firstBandEnd) {
    if (p == 1) {
        return 0;
    }
    if (p == 2) {
        return 1;
    }
    if (p >= 3 && p <= firstBandEnd) {
        return p + 5;
    }
    if (p >= 13 && p <= 16) {
        return p + 6;
    }
    if (p >= 17 && p <= 28) {
        return p + 7;
    }
    return -1;
}
