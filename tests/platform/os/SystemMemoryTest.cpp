#include "platform/os/SystemMemory.h"
#include "platform/os/ReservedMemory.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace platform::os {
namespace {

TEST(SystemMemory, reportsAvailableAndResidentMemory) {
    EXPECT_GT(AvailablePhysicalMemory(), 0u);
    EXPECT_GT(ResidentMemory(), 0u);
}

TEST(SystemMemory, residentMemoryGrowsWhenReservedPagesAreTouched) {
    constexpr std::size_t kSize = std::size_t{64} << 20;
    ReservedMemory memory(kSize);
    ASSERT_TRUE(memory.Valid());
    const std::uint64_t before = ResidentMemory();
    auto* bytes = static_cast<volatile std::uint8_t*>(memory.Data());
    for (std::size_t i = 0; i < kSize; i += 4096) {
        bytes[i] = 1;
    }
    EXPECT_GE(ResidentMemory(), before + kSize / 2);
}

} // namespace
} // namespace platform::os
