/*
 * Passes 300 UTF-8 arguments to the command line store and checks the count cap, the Shift-JIS
 * conversion and the empty string for whatever it does not hold.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineArgs, keepsAtMostTwoHundredFiftySixArgumentsInTheAnsiCodePage) {
    std::vector<std::string> texts(300, "arg");
    texts[1] = "\xE3\x81\x82"; // HIRAGANA LETTER A, two bytes in Shift-JIS
    texts[2] = std::string(2000, 'x');
    std::vector<const char*> argv;
    for (const std::string& text : texts) {
        // These pointers borrow the strings' buffers, so texts must not change from here on.
        argv.push_back(text.c_str());
    }
    GetCommandLineArgs(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(GetCommandLineArgCount(), 256);
    EXPECT_STREQ(GetCommandLineArg(0), "arg");
    EXPECT_STREQ(GetCommandLineArg(1), "\x82\xA0");
    // The 2000-character argument reads back empty, not cut short, and still keeps its index.
    EXPECT_STREQ(GetCommandLineArg(2), "");
    EXPECT_STREQ(GetCommandLineArg(255), "arg");
    // Argument 256 was passed in, but the last index kept is 255.
    EXPECT_STREQ(GetCommandLineArg(256), "");
    EXPECT_STREQ(GetCommandLineArg(-1), "");
}

} // namespace
