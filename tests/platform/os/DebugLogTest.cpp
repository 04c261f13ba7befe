#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::os {
namespace {

TEST(DebugLog, capturedSinkReceivesFormattedTextAsGiven) {
    std::string captured;
    ScopedDebugSink sink([&](std::string_view line) { captured += line; });
    EXPECT_TRUE(DebugEnabled());
    DebugPrint("CResManager::RegisterData: id %d of %s\n", 42, "model");
    DebugWrite("raw");
    EXPECT_EQ(captured, "CResManager::RegisterData: id 42 of model\nraw");
}

TEST(DebugLog, longMessagesAreNotCut) {
    std::string captured;
    ScopedDebugSink sink([&](std::string_view line) { captured += line; });
    const std::string longText(5000, 'x');
    DebugPrint("%s!", longText.c_str());
    EXPECT_EQ(captured, longText + "!");
}

TEST(DebugLog, nestedSinksRestoreTheOuterOne) {
    std::string outer;
    std::string inner;
    ScopedDebugSink outerSink([&](std::string_view line) { outer += line; });
    {
        ScopedDebugSink innerSink([&](std::string_view line) { inner += line; });
        DebugWrite("a");
    }
    DebugWrite("b");
    EXPECT_EQ(inner, "a");
    EXPECT_EQ(outer, "b");
}

} // namespace
} // namespace platform::os
