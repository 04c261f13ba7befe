#include "platform/os/ReservedMemory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

namespace platform::os {
namespace {

TEST(ReservedMemory, largeReservationReadsZeroAndCommitsOnlyWhatIsTouched) {
    // Far more than the test machine could hold if it were committed at once.
    constexpr std::size_t kSize = std::size_t{64} << 30;
    ReservedMemory memory(kSize);
    ASSERT_TRUE(memory.Valid());
    auto* bytes = static_cast<std::uint8_t*>(memory.Data());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[kSize - 1], 0);
    bytes[kSize / 2] = 7;
    EXPECT_EQ(bytes[kSize / 2], 7);
}

TEST(ReservedMemory, moveHandsOverOwnership) {
    ReservedMemory first(4096);
    void* data = first.Data();
    ReservedMemory second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_EQ(second.Data(), data);
    ReservedMemory third;
    third = std::move(second);
    EXPECT_EQ(third.Data(), data);
    EXPECT_EQ(third.Size(), 4096u);
}

TEST(ReservedMemory, zeroSizeIsInvalid) {
    ReservedMemory memory(0);
    EXPECT_FALSE(memory.Valid());
}

} // namespace
} // namespace platform::os
