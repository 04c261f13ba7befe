#pragma once
// The multi-section block container of data files: a header listing sections by 32-bit id, each
// section a list of entries. The accessors read the layout as it is; a block from a file is checked
// once with IsBinBlockValid before any of them is used on it.

#include <cstdint>

namespace Vyxlib {

enum BinBlockType : std::int32_t {
    kBinContainer = 0,
    kBinGex2 = 1,
    kBinTexturePack = 2,
    kBinRuv = 3,
    kBinKaz = 4,
    kBinRaw = 5,
    kBinTextureSet = 6,
    kBinPyl = 7,
    kBinWox = 8,
};

constexpr std::uint32_t kBinBlockSwapped = 0x1;
constexpr std::uint32_t kBinBlockHasExtra = 0x2;
constexpr std::uint32_t kBinListHasExtra = 0x1;

// True when the header, every section and every list with its entries lie inside `size` bytes.
// A failure writes one debug-log line naming the bad field.
bool IsBinBlockValid(const void* block, std::uint64_t size);
// The same for one list of `size` bytes.
bool IsBinListValid(const void* list, std::uint64_t size);

void* GetBinBlock(void* block, std::int32_t id);
std::int32_t GetBinBlockIndex(const void* block, std::int32_t id);
std::int32_t GetBinBlockId(const void* block, std::int32_t index);
std::uint32_t GetBinBlockOffset(const void* block, std::int32_t id);
std::uint32_t GetBinBlockSize(const void* block, std::int32_t id);
std::int32_t GetBinBlockCount(const void* block);
// The kind of a block: the id of its first section, -1 without sections.
std::int32_t GetBinBlockType(const void* block);

std::int32_t GetBinListCount(const void* list);
void* GetBinListEntry(void* list, std::int32_t index);
std::uint32_t GetBinListEntrySize(const void* list, std::int32_t index);
void* GetBinListExtra(void* list, std::int32_t index);

std::int32_t GetBinSectionCount(void* block, std::int32_t id);
void* GetBinSectionEntry(void* block, std::int32_t id, std::int32_t index);
std::uint32_t GetBinSectionEntrySize(void* block, std::int32_t id, std::int32_t index);
void* GetBinSectionExtra(void* block, std::int32_t id, std::int32_t index);

bool HasBinListExtra(const void* list);
bool HasBinBlockExtra(const void* block);
bool TestBitArray(const void* bytes, std::uint32_t index);

// Converts a block stored in the other byte order to this machine's (when its flag bit 0 is set).
// The block must be valid once swapped; `size` bounds every field it touches.
bool SwapBinBlock(void* block, std::uint64_t size);

} // namespace Vyxlib
