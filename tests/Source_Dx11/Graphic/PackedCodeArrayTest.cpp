// Three-bit codes packed ten to a word.
#include "Source_Dx11/Graphic/PackedCodeArray.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedCodeArray, wordsHoldTenCodesEach) {
    struct Case {
        std::uint32_t count, words;
    };
    // The expected word count rounds up. Ten codes still fit one word, the eleventh opens a
    // second, 25 codes need three, and a count of zero needs no word.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{25, 3}}) {
        EXPECT_EQ(Vyxlib::PackedCodeArray::WordsFor(c.count), c.words) << c.count;
    }
}

TEST(PackedCodeArray, codesKeepTheirValuesBesideTheirNeighbours) {
    Vyxlib::PackedCodeArray codes;
    codes.Create(25);
    for (std::uint32_t i = 0; i < 25; ++i) {
        codes.Set(i, static_cast<std::int32_t>(i % 7));
    }
    // Both codes already hold a value: 9 % 7 = 2 and 10 % 7 = 3. Set has to clear the old three
    // bits first, since merging 5 into 2 or 6 into 3 would give 7.
    codes.Set(9, 5);  // last code of the first word
    codes.Set(10, 6); // first code of the second word
    for (std::uint32_t i = 0; i < 25; ++i) {
        const std::int32_t wanted = i == 9 ? 5 : i == 10 ? 6 : static_cast<std::int32_t>(i % 7);
        EXPECT_EQ(codes.Get(i), wanted) << i;
    }
}

TEST(PackedCodeArray, aNegativeValueStoresNoneAndIndicesPastTheCountAreRefused) {
    Vyxlib::PackedCodeArray codes;
    codes.Create(12);
    codes.Set(4, 3);
    codes.Set(4, -1);
    EXPECT_EQ(codes.Get(4), Vyxlib::PackedCodeArray::kNone);
    EXPECT_EQ(codes.Get(3), 0);
    // Index 12 equals the count, yet it would fall in the second word, which codes 10 and 11
    // already need. The refusal therefore has to test the count, not the storage.
    codes.Set(12, 2);
    EXPECT_EQ(codes.Get(12), Vyxlib::PackedCodeArray::kNone);
    EXPECT_EQ(codes.Get(11), 0);
}

TEST(ReleaseComPointer, releasesAndClearsAHeldObject) {
    auto held = std::make_shared<int>(3);
    std::weak_ptr<int> watch = held;
    EXPECT_EQ(Vyxlib::ReleaseComPointer(&held), 0);
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Vyxlib::ReleaseComPointer(&held), 0);
}

} // namespace
