/*
 * Checks the global table of named allocators: how entries are filled, freed and reused, and how
 * they are drawn. A new allocator takes the first free entry, so the order of the table, which is
 * also the drawing order, can differ from the order of registration.
 */
#include "Source_Dx11/System/AllocatorRegistry.h"
#include "Source_Dx11/System/IncrementAllocator.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

// The table outlives each test and stores plain pointers to allocators local to a test body, so it
// is emptied before and after.
class AllocatorRegistryTable : public testing::Test {
protected:
    void SetUp() override { ClearAllocatorRegistry(); }
    void TearDown() override { ClearAllocatorRegistry(); }
};

TEST_F(AllocatorRegistryTable, namesAreCutTo15CharactersAndNullIsEmpty) {
    CIncrementAllocator a;
    CIncrementAllocator b;
    RegisterAllocator(&a, "A_VERY_LONG_ALLOCATOR_NAME");
    RegisterAllocator(&b, nullptr);
    const auto& entries = GetAllocatorRegistry().entries;
    EXPECT_STREQ(entries[0].name, "A_VERY_LONG_ALL");
    EXPECT_EQ(entries[0].allocator, &a);
    EXPECT_STREQ(entries[1].name, "");
    EXPECT_EQ(entries[1].allocator, &b);
}

TEST_F(AllocatorRegistryTable, fullTableIgnoresFurtherEntriesAndFreedEntriesAreReused) {
    // One allocator more than the table holds. The vector gets its full size at once, so the
    // registered addresses stay valid.
    std::vector<CIncrementAllocator> allocators(AllocatorRegistry::kEntryCount + 1);
    for (CIncrementAllocator& allocator : allocators) {
        RegisterAllocator(&allocator, "x");
    }
    const auto& entries = GetAllocatorRegistry().entries;
    // The surplus allocator left the last entry untouched. Later it goes into entry 3, the only
    // free one.
    EXPECT_EQ(entries.back().allocator, &allocators[AllocatorRegistry::kEntryCount - 1]);
    UnregisterAllocator(&allocators[3]);
    EXPECT_EQ(entries[3].allocator, nullptr);
    EXPECT_STREQ(entries[3].name, "");
    RegisterAllocator(&allocators.back(), "late");
    EXPECT_EQ(entries[3].allocator, &allocators.back());
}

TEST_F(AllocatorRegistryTable, drawsEveryRegisteredAllocatorOneLineBelowTheOther) {
    CIncrementAllocator first(0x1000, 1024);
    CIncrementAllocator second(0x8000, 1024);
    RegisterAllocator(&first, "first");
    RegisterAllocator(&second, "second");
    UnregisterAllocator(&first);
    RegisterAllocator(&first, "third"); // takes the freed first entry again
    test::RecordingCanvas canvas(24.0f);
    DrawAllocators(100.0f, 50.0f, canvas);
    ASSERT_EQ(canvas.texts.size(), 2u);
    // "third" is drawn first because it took entry 0. The second line is 18 lower: 50 + 18 = 68.
    EXPECT_NE(canvas.texts[0].text.find("third:"), std::string::npos);
    EXPECT_FLOAT_EQ(canvas.texts[0].y, 50.0f);
    EXPECT_NE(canvas.texts[1].text.find("second:"), std::string::npos);
    EXPECT_FLOAT_EQ(canvas.texts[1].y, 68.0f);
}

} // namespace
} // namespace Vyxlib
