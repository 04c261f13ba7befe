/*
 * Reads, checks and byte-swaps a two-level container held in one flat buffer: a block header lists
 * sections by id, and each section is a list with its own table of entries. Both levels keep their
 * tables as parallel arrays of 32-bit words, so where an array starts depends on the element count
 * at byte 4. The accessors return pointers into the caller's buffer and know nothing of its size.
 * A block from a file therefore goes through SwapBinBlock, then IsBinBlockValid, and only then to
 * the accessors.
 */
#include "Source_Dx11/Io/BinBlock.h"

#include "platform/os/DebugLog.h"

#include <cstring>

namespace Vyxlib {
namespace {

// Copies the bytes out because an offset need not be a multiple of four, and a direct 32-bit load
// from such an address is undefined.
std::uint32_t Word(const void* base, std::uint64_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(base) + offset, sizeof(value));
    return value;
}

void SetWord(void* base, std::uint64_t offset, std::uint32_t value) {
    std::memcpy(static_cast<std::uint8_t*>(base) + offset, &value, sizeof(value));
}

std::int32_t Count(const void* base) {
    return static_cast<std::int32_t>(Word(base, 4));
}

// Offsets of the three arrays of a block header.
std::uint64_t SectionOffsets() {
    return 12;
}
// With n = 2 the offsets start at 12, the sizes at 20 and the ids at 28, and the tables end at 36.
std::uint64_t SectionSizes(std::int32_t n) {
    return 12 + 4ull * static_cast<std::uint32_t>(n);
}
std::uint64_t SectionIds(std::int32_t n) {
    return 12 + 8ull * static_cast<std::uint32_t>(n);
}

std::uint64_t EntryOffsets() {
    return 20;
}
// Lists have a 20-byte header, so with m = 3 the offsets start at 20, the sizes at 32 and the
// extras, when present, at 44.
std::uint64_t EntrySizes(std::int32_t m) {
    return 20 + 4ull * static_cast<std::uint32_t>(m);
}
std::uint64_t EntryExtras(std::int32_t m) {
    return 20 + 8ull * static_cast<std::uint32_t>(m);
}

bool Refuse(const char* what, std::uint64_t value, std::uint64_t limit) {
    platform::os::DebugPrint("Vyxlib::IsBinBlockValid: %s 0x%llx outside 0x%llx\n", what,
                             static_cast<unsigned long long>(value), static_cast<unsigned long long>(limit));
    return false;
}

std::uint32_t Swap32(std::uint32_t value) {
    return __builtin_bswap32(value);
}

} // namespace

bool IsBinListValid(const void* list, std::uint64_t size) {
    if (list == nullptr || size < 20) {
        return Refuse("list header", 20, size);
    }
    const std::int32_t m = Count(list);
    const bool extra = (Word(list, 0) & kBinListHasExtra) != 0;
    // A list of three entries needs 20 + 24 = 44 bytes, or 56 with the extra array. A negative
    // count is taken as 0 here only to keep the product small; the next test refuses it.
    const std::uint64_t arraysEnd = 20 + 4ull * (extra ? 3 : 2) * static_cast<std::uint64_t>(m < 0 ? 0 : m);
    if (m < 0 || arraysEnd > size) {
        return Refuse("list entry count", static_cast<std::uint32_t>(m), size);
    }
    for (std::int32_t i = 0; i < m; ++i) {
        const std::uint64_t offset = Word(list, EntryOffsets() + 4ull * static_cast<std::uint32_t>(i));
        const std::uint64_t entrySize = Word(list, EntrySizes(m) + 4ull * static_cast<std::uint32_t>(i));
        // Offset 0 marks an absent entry, whose size is ignored. The sum is 64-bit, so 0xFFFFFFF0
        // + 0x20 gives 0x100000010 instead of wrapping to 0x10 and passing.
        if (offset != 0 && offset + entrySize > size) {
            return Refuse("list entry", offset + entrySize, size);
        }
        if (extra) {
            const std::uint64_t extraOffset =
                Word(list, EntryExtras(m) + 4ull * static_cast<std::uint32_t>(i));
            // Extras have no stored size, so only their start can be checked; the reader must
            // bound what it takes from there.
            if (extraOffset >= size) {
                return Refuse("list extra", extraOffset, size);
            }
        }
    }
    return true;
}

bool IsBinBlockValid(const void* block, std::uint64_t size) {
    if (block == nullptr || size < 12) {
        return Refuse("block header", 12, size);
    }
    const std::int32_t n = Count(block);
    if (n < 0 || SectionIds(n) + 4ull * static_cast<std::uint32_t>(n) > size) {
        return Refuse("section count", static_cast<std::uint32_t>(n), size);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint64_t offset = Word(block, SectionOffsets() + 4ull * static_cast<std::uint32_t>(i));
        const std::uint64_t sectionSize = Word(block, SectionSizes(n) + 4ull * static_cast<std::uint32_t>(i));
        if (offset + sectionSize > size) {
            return Refuse("section", offset + sectionSize, size);
        }
        // A section at offset 0 is the block itself; callers read it as a list like any other, so it must
        // parse as one within its size.
        if (!IsBinListValid(static_cast<const std::uint8_t*>(block) + offset, sectionSize)) {
            return false;
        }
    }
    return true;
}

std::int32_t GetBinBlockCount(const void* block) {
    return block == nullptr ? 0 : Count(block);
}

// Linear search; when an id occurs twice, the first section wins.
std::int32_t GetBinBlockIndex(const void* block, std::int32_t id) {
    const std::int32_t n = GetBinBlockCount(block);
    for (std::int32_t i = 0; i < n; ++i) {
        if (static_cast<std::int32_t>(Word(block, SectionIds(n) + 4ull * static_cast<std::uint32_t>(i))) ==
            id) {
            return i;
        }
    }
    return -1;
}

std::int32_t GetBinBlockId(const void* block, std::int32_t index) {
    const std::int32_t n = GetBinBlockCount(block);
    if (index < 0 || index >= n) {
        return -1;
    }
    return static_cast<std::int32_t>(Word(block, SectionIds(n) + 4ull * static_cast<std::uint32_t>(index)));
}

std::int32_t GetBinBlockType(const void* block) {
    return GetBinBlockId(block, 0);
}

std::uint32_t GetBinBlockOffset(const void* block, std::int32_t id) {
    const std::int32_t index = GetBinBlockIndex(block, id);
    return index < 0 ? 0 : Word(block, SectionOffsets() + 4ull * static_cast<std::uint32_t>(index));
}

std::uint32_t GetBinBlockSize(const void* block, std::int32_t id) {
    const std::int32_t index = GetBinBlockIndex(block, id);
    return index < 0 ? 0 : Word(block, SectionSizes(Count(block)) + 4ull * static_cast<std::uint32_t>(index));
}

// Tests the index rather than the offset, because GetBinBlockOffset gives 0 both for a missing id
// and for a section that starts at the block itself. Null here means a null block or a missing id.
void* GetBinBlock(void* block, std::int32_t id) {
    if (GetBinBlockIndex(block, id) < 0) {
        return nullptr;
    }
    return static_cast<std::uint8_t*>(block) + GetBinBlockOffset(block, id);
}

std::int32_t GetBinListCount(const void* list) {
    return list == nullptr ? 0 : Count(list);
}

// Entry offsets count from the start of the list, not of the block. Null covers a null list, an
// index out of range and an absent entry.
void* GetBinListEntry(void* list, std::int32_t index) {
    const std::int32_t m = GetBinListCount(list);
    if (index < 0 || index >= m) {
        return nullptr;
    }
    const std::uint32_t offset = Word(list, EntryOffsets() + 4ull * static_cast<std::uint32_t>(index));
    return offset == 0 ? nullptr : static_cast<std::uint8_t*>(list) + offset;
}

// Gives the stored size even for an absent entry, so ask GetBinListEntry whether there is data
// before using it.
std::uint32_t GetBinListEntrySize(const void* list, std::int32_t index) {
    const std::int32_t m = GetBinListCount(list);
    if (index < 0 || index >= m) {
        return 0;
    }
    return Word(list, EntrySizes(m) + 4ull * static_cast<std::uint32_t>(index));
}

void* GetBinListExtra(void* list, std::int32_t index) {
    const std::int32_t m = GetBinListCount(list);
    if (index < 0 || index >= m || !HasBinListExtra(list)) {
        return nullptr;
    }
    const std::uint32_t offset = Word(list, EntryExtras(m) + 4ull * static_cast<std::uint32_t>(index));
    return offset == 0 ? nullptr : static_cast<std::uint8_t*>(list) + offset;
}

std::int32_t GetBinSectionCount(void* block, std::int32_t id) {
    return GetBinListCount(GetBinBlock(block, id));
}

void* GetBinSectionEntry(void* block, std::int32_t id, std::int32_t index) {
    void* list = GetBinBlock(block, id);
    return list == nullptr ? nullptr : GetBinListEntry(list, index);
}

std::uint32_t GetBinSectionEntrySize(void* block, std::int32_t id, std::int32_t index) {
    void* list = GetBinBlock(block, id);
    return list == nullptr ? 0 : GetBinListEntrySize(list, index);
}

void* GetBinSectionExtra(void* block, std::int32_t id, std::int32_t index) {
    void* list = GetBinBlock(block, id);
    return list == nullptr ? nullptr : GetBinListExtra(list, index);
}

bool HasBinListExtra(const void* list) {
    return list != nullptr && (Word(list, 0) & kBinListHasExtra) != 0;
}

bool HasBinBlockExtra(const void* block) {
    return block != nullptr && (Word(block, 0) & kBinBlockHasExtra) != 0;
}

// Bits are numbered from the lowest of each byte: index 10 is bit 2 of byte 1. The array carries
// no length, so the caller must keep the index inside it.
bool TestBitArray(const void* bytes, std::uint32_t index) {
    return (static_cast<const std::uint8_t*>(bytes)[index / 8] >> (index % 8) & 1u) != 0;
}

// Converts in place from the outside in, since a table can only be found once the count before it
// is in machine order. After a false result the words may be partly converted, so the block must
// not be used.
bool SwapBinBlock(void* block, std::uint64_t size) {
    if (block == nullptr || size < 12) {
        return false;
    }
    // True here says only that no swap was needed: a block already in this machine's order comes
    // back unchecked.
    if ((Word(block, 0) & kBinBlockSwapped) == 0) {
        return true;
    }
    auto swapAt = [](void* base, std::uint64_t offset) { SetWord(base, offset, Swap32(Word(base, offset))); };
    const std::uint32_t flags = Word(block, 0);
    const auto n = static_cast<std::int32_t>(Swap32(Word(block, 4)));
    if (n < 0 || SectionIds(n) + 4ull * static_cast<std::uint32_t>(n) > size) {
        return Refuse("section count", static_cast<std::uint32_t>(n), size);
    }
    SetWord(block, 4, static_cast<std::uint32_t>(n));
    const bool extra = (flags & kBinBlockHasExtra) != 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint64_t at = 4ull * static_cast<std::uint32_t>(i);
        swapAt(block, SectionOffsets() + at);
        swapAt(block, SectionSizes(n) + at);
        const std::uint64_t offset = Word(block, SectionOffsets() + at);
        const std::uint64_t sectionSize = Word(block, SectionSizes(n) + at);
        // A section at offset 0 is the block itself; swapping its header words again would undo
        // the conversion made above.
        if (offset == 0) {
            continue;
        }
        // Must pass before the list is touched, because the swaps below write into it and its
        // 20-byte header has to fit.
        if (offset + sectionSize > size || sectionSize < 20) {
            return Refuse("section", offset + sectionSize, size);
        }
        auto* list = static_cast<std::uint8_t*>(block) + offset;
        for (std::uint64_t word = 4; word < 16; word += 4) {
            swapAt(list, word);
        }
        const std::int32_t m = Count(list);
        const std::uint64_t arraysEnd =
            20 + 4ull * (extra ? 3 : 2) * static_cast<std::uint64_t>(m < 0 ? 0 : m);
        if (m < 0 || arraysEnd > sectionSize) {
            return Refuse("list entry count", static_cast<std::uint32_t>(m), sectionSize);
        }
        for (std::int32_t j = 0; j < m; ++j) {
            const std::uint64_t entry = 4ull * static_cast<std::uint32_t>(j);
            swapAt(list, EntryOffsets() + entry);
            swapAt(list, EntrySizes(m) + entry);
            if (extra) {
                swapAt(list, EntryExtras(m) + entry);
            }
        }
    }
    // Cleared only after the tables are converted, so that a second call leaves the block alone
    // instead of swapping it back. The final check covers what the loop did not: sections at
    // offset 0 and the range of each entry.
    SetWord(block, 0, flags & ~kBinBlockSwapped);
    return IsBinBlockValid(block, size);
}

} // namespace Vyxlib
