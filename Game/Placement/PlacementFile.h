#pragma once
// The block layout that placement files and stage files share: a root table of five category offsets,
// each to a block list, each entry of which is one block (a 16-byte head, then records). Opened once and
// checked as it is walked; every list and block it yields lies inside the file.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

struct PlacementBlockSpan {
    std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};

class CPlacementFile {
public:
    static constexpr std::int32_t kCategoryCount = 5;

    // Borrows `data` while the view is used. False (logged, naming `file`) when it is not a sectioned
    // block with a root table.
    bool Open(FileId file, void* data, std::uint64_t size);

    // False when the file has no list for the category (offset 0) or the list is bad (logged).
    bool HasCategory(std::int32_t category) const;
    // The block count the category's list states; 0 without a list.
    std::int32_t GetBlockCount(std::int32_t category) const;
    // Block `block` of the category; an empty span for an empty entry, or one outside the file (logged).
    PlacementBlockSpan GetBlock(std::int32_t category, std::int32_t block) const;

private:
    void* List(std::int32_t category) const;

    FileId m_file = -1;
    void* m_root = nullptr;
};
