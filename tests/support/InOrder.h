#pragma once
// Whether a log holds the lines in the order given; a failure names the first line missing and shows
// `shown` (the log itself when empty), so a road that went wrong can be read back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace valkor::test {

inline testing::AssertionResult InOrder(std::string_view log, std::initializer_list<const char*> lines,
                                        std::string_view shown = {}) {
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = log.find(line, at);
        if (found == std::string_view::npos) {
            return testing::AssertionFailure() << "missing in order: " << line << "\n"
                                               << (shown.empty() ? log : shown);
        }
        at = found;
    }
    return testing::AssertionSuccess();
}

} // namespace valkor::test
