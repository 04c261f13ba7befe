#include "Source_Dx11/System/IncrementAllocator.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

namespace Vyxlib {
namespace {

constexpr std::uint64_t kBase = 0x2000;

TEST(CIncrementAllocator, fillsItsRegionAndFreeGivesBackTheTail) {
    CIncrementAllocator linear(kBase, 100);
    const std::uint64_t first = linear.Alloc(60);
    const std::uint64_t second = linear.Alloc(40);
    EXPECT_EQ(first, kBase);
    EXPECT_EQ(second, kBase + 60);
    EXPECT_EQ(linear.Alloc(1), 0u);
    EXPECT_EQ(linear.GetFreeSize(), 0u);
    linear.Free(second);
    EXPECT_EQ(linear.GetUseSize(), 60u);
    linear.Free(second + 10); // at or above the cursor: ignored
    EXPECT_EQ(linear.GetUseSize(), 60u);
    linear.Free(first);
    EXPECT_EQ(linear.GetUseSize(), 0u);
}

TEST(CIncrementAllocator, alignsToAnyRequestedMultiple) {
    CIncrementAllocator linear(kBase, 100);
    EXPECT_EQ(linear.Alloc(1), kBase);
    EXPECT_EQ(linear.AllocAlign(8, 3), kBase + 8);
    EXPECT_EQ(linear.AllocAlign(12, 1), kBase + 16); // the address itself is a multiple of 12
    EXPECT_EQ(linear.AllocAlign(1, 1), kBase + 17);
    EXPECT_EQ(linear.AllocAlign(64, 36), kBase + 64);
    EXPECT_EQ(linear.GetUseSize(), 100u);
    EXPECT_EQ(linear.AllocAlign(64, 1), 0u);
}

TEST(CIncrementAllocator, resetReturnsTheBaseAndEmptiesIt) {
    CIncrementAllocator linear;
    EXPECT_EQ(linear.Alloc(1), 0u);
    linear.SetBuffer(kBase, 32);
    linear.Alloc(20);
    EXPECT_EQ(linear.Reset(), kBase);
    EXPECT_EQ(linear.GetUseSize(), 0u);
    EXPECT_EQ(linear.Alloc(32), kBase);
}

TEST(CIncrementAllocator, freeBelowTheRegionIsIgnored) {
    CIncrementAllocator linear(kBase, 100);
    linear.Alloc(50);
    linear.Free(kBase - 16);
    EXPECT_EQ(linear.GetUseSize(), 50u);
}

TEST(CIncrementAllocator, usageBarShowsTheUsedFraction) {
    CIncrementAllocator linear(kBase, 2048);
    linear.Alloc(512);
    test::RecordingCanvas canvas(16.0f);
    linear.DrawInfo("work", 0.0f, 0.0f, canvas);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "            work:512.0 B/  2.0KB");
    EXPECT_FLOAT_EQ(canvas.texts[0].scale, 1.0f);
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_FLOAT_EQ(canvas.rects[1].x, 264.0f);
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 50.0f);
    EXPECT_FLOAT_EQ(canvas.rects[1].height, 16.0f);
}

TEST(CAllocatorBase, handsOutNothingAndDrawsAnEmptyBar) {
    CAllocatorBase base(kBase, 64);
    EXPECT_EQ(base.Alloc(1), 0u);
    EXPECT_EQ(base.AllocAlign(16, 1), 0u);
    EXPECT_EQ(base.GetFreeSize(), 64u);
    CAllocatorBase empty;
    test::RecordingCanvas canvas;
    empty.DrawInfo(nullptr, 0.0f, 0.0f, canvas);
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 0.0f);
}

} // namespace
} // namespace Vyxlib
