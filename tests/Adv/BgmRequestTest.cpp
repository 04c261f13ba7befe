// The music request record: a new id is remembered with the one before it, the same id again is no
// change.
#include "Adv/BgmRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(BgmRequest, aNewIdChangesAndKeepsThePreviousTheSameIdDoesNot) {
    GetBgmRequest() = {};
    RequestBgmChange(12);
    EXPECT_EQ(GetBgmRequest().current, 12);
    EXPECT_EQ(GetBgmRequest().previous, -1);
    EXPECT_TRUE(GetBgmRequest().changed);
    RequestBgmChange(12);
    EXPECT_EQ(GetBgmRequest().current, 12);
    EXPECT_EQ(GetBgmRequest().previous, -1);
    EXPECT_FALSE(GetBgmRequest().changed);
    RequestBgmChange(3);
    EXPECT_EQ(GetBgmRequest().current, 3);
    EXPECT_EQ(GetBgmRequest().previous, 12);
    EXPECT_TRUE(GetBgmRequest().changed);
    GetBgmRequest() = {};
}

} // namespace
