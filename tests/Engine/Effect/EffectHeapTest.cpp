// The effect heap: first fit in address order, 16-byte blocks, 512 descriptors.
#include "Engine/Effect/EffectHeap.h"
#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EffectHeapTest : public testing::Test {
protected:
    void SetUp() override { m_heap->Init(m_buffer.data(), static_cast<std::uint32_t>(m_buffer.size())); }
    // Measured from the heap's own base, so the expected offsets do not depend on where the
    // vector's memory lies.
    std::uint32_t Offset(const void* p) const {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) - m_heap->GetBase());
    }

    // Declared before the heap, so it is created first and destroyed last; the heap works inside
    // this memory.
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(64 * 1024);
    std::unique_ptr<CEffectHeap> m_heap = std::make_unique<CEffectHeap>();
};

// Sizes round up to 16: 100 takes 112 and 200 takes 208, so c starts at 112 + 208 = 320. The 160
// bytes of d fit the freed 208 and leave 48, too little for e, which follows c at 320 + 112 = 432.
TEST_F(EffectHeapTest, aFreedGapIsTakenByTheFirstBlockThatFitsAndALargerOneGoesAfterTheLast) {
    void* a = m_heap->Alloc(100);
    void* b = m_heap->Alloc(200);
    void* c = m_heap->Alloc(100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Offset(a), 0u);
    EXPECT_EQ(Offset(b), 112u) << "sizes round to 16: our records hold aligned matrices";
    EXPECT_EQ(Offset(c), 320u);
    m_heap->Free(b);
    EXPECT_EQ(m_heap->GetUsed(), 224u);
    void* d = m_heap->Alloc(150);
    EXPECT_EQ(Offset(d), 112u);
    void* e = m_heap->Alloc(300);
    EXPECT_EQ(Offset(e), 432u) << "no gap of 304 before it: after the last block";
    m_heap->Free(a);
    EXPECT_EQ(Offset(m_heap->Alloc(16)), 0u) << "a block that fits before the first used one goes first";
}

TEST_F(EffectHeapTest, strayAddressesAndOversizedRequestsChangeNothing) {
    void* a = m_heap->Alloc(64);
    // Free takes only the exact start of a block; an address inside one is ignored.
    m_heap->Free(static_cast<std::uint8_t*>(a) + 16);
    m_heap->Free(nullptr);
    int outside = 0;
    m_heap->Free(&outside);
    EXPECT_EQ(m_heap->GetBlockCount(), 1);
    EXPECT_EQ(m_heap->Alloc(static_cast<std::uint32_t>(m_buffer.size()) + 1), nullptr);
    // Rounding this size up in 32 bits would give 0, which would look like a request that fits.
    EXPECT_EQ(m_heap->Alloc(0xFFFFFFFFu), nullptr) << "rounding never wraps";
}

TEST_F(EffectHeapTest, the513thBlockIsRefusedWithTheDescriptorMessage) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    // 512 blocks of 16 bytes use 8 KiB of the 64 KiB buffer, so the descriptors run out, not the
    // memory.
    for (int i = 0; i < CEffectHeap::kBlockCount; ++i) {
        ASSERT_NE(m_heap->Alloc(16), nullptr) << i;
    }
    EXPECT_EQ(m_heap->Alloc(16), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "error sendnum over\n");
}

} // namespace
