#pragma once
// The actions a character passed through in a stage test, and the checks on them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace charatest {

using Action = std::pair<std::int32_t, std::int32_t>;

// Whether `wanted` appears in `seen` in order (other actions may come between).
inline bool Passes(const std::vector<Action>& seen, const std::vector<Action>& wanted) {
    auto at = seen.begin();
    for (const Action& a : wanted) {
        at = std::find(at, seen.end(), a);
        if (at == seen.end()) {
            return false;
        }
    }
    return true;
}

inline std::string Describe(const std::vector<Action>& seen) {
    std::string text;
    for (const Action& a : seen) {
        text += "(" + std::to_string(a.first) + "," + std::to_string(a.second) + ") ";
    }
    return text;
}

} // namespace charatest
