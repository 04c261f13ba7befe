/*
 * Walks the nested tables of a placement image held by the caller, from root table to category
 * list to block. Open comes first, since it stores the root table that the other methods start
 * from. List then finds and checks a category's block list anew on each call, for both
 * GetBlockCount and GetBlock.
 */
#include "Game/Placement/PlacementFile.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

namespace {

using platform::os::DebugPrint;

} // namespace

bool CPlacementFile::Open(FileId file, void* data, std::uint64_t size) {
    m_file = file;
    // Cleared first, so a view whose reopening fails finds no category instead of reading the
    // previous image.
    m_root = nullptr;
    if (data == nullptr || !Vyxlib::IsBinBlockValid(data, size)) {
        DebugPrint("CPlacementFile::Open: file %d is not a sectioned block\n", file);
        return false;
    }
    m_root = Vyxlib::GetBinBlock(data, 0);
    if (m_root == nullptr) {
        DebugPrint("CPlacementFile::Open: file %d has no root table\n", file);
        return false;
    }
    return true;
}

void* CPlacementFile::List(std::int32_t category) const {
    if (m_root == nullptr || category < 0 || category >= kCategoryCount ||
        category >= Vyxlib::GetBinListCount(m_root)) {
        return nullptr;
    }
    void* categoryBlock = Vyxlib::GetBinListEntry(m_root, category);
    if (categoryBlock == nullptr) {
        return nullptr;
    }
    // The nested block is checked against the size of its own root entry, not that of the whole
    // file.
    if (!Vyxlib::IsBinBlockValid(categoryBlock, Vyxlib::GetBinListEntrySize(m_root, category))) {
        DebugPrint("CPlacementFile: file %d, category %d: its block list is damaged; left out\n", m_file,
                   category);
        return nullptr;
    }
    return Vyxlib::GetBinBlock(categoryBlock, 0);
}

// Looks at the root entry alone; the list behind it is checked in List.
bool CPlacementFile::HasCategory(std::int32_t category) const {
    return m_root != nullptr && category >= 0 && category < kCategoryCount &&
           category < Vyxlib::GetBinListCount(m_root) && Vyxlib::GetBinListEntry(m_root, category) != nullptr;
}

std::int32_t CPlacementFile::GetBlockCount(std::int32_t category) const {
    return Vyxlib::GetBinListCount(List(category));
}

PlacementBlockSpan CPlacementFile::GetBlock(std::int32_t category, std::int32_t block) const {
    void* list = List(category);
    auto* data = static_cast<std::uint8_t*>(Vyxlib::GetBinListEntry(list, block));
    if (data == nullptr) {
        return {};
    }
    return {data, Vyxlib::GetBinListEntrySize(list, block)};
}
