/*
 * Finds the characters a mission trigger names by following nested offset tables through a binary
 * file. ReadTriggerCharas has MissionEventBlock unwrap the container, then passes the block to
 * ReadTriggerBlock, which reaches the trigger's records through MissionEventList. No state is kept
 * between calls, and failures come back as null, false or 0.
 */
#include "Game/Scene/MissionTrigger.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/ByteRead.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

using platform::os::DebugPrint;

std::uint32_t ReadU32(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::uint32_t>(at);
}

std::int16_t ReadI16(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::int16_t>(at);
}

// A table of `count` u32 after a u32 count at `offset` fits the block.
bool TableFits(std::uint64_t size, std::uint64_t offset, std::uint32_t* count, const std::uint8_t* block) {
    // Both values are unsigned, so the order test must come first or the subtraction would wrap to
    // a huge size.
    if (offset > size || size - offset < 4) {
        return false;
    }
    *count = ReadU32(block + offset);
    // Dividing the room left avoids multiplying an unchecked count. With size 20 and offset 0, 16
    // bytes remain, so a count of 4 passes and 5 fails.
    return *count <= (size - offset - 4) / 4;
}

} // namespace

// The outputs are usable only on true: a failed call may already have written an offset or a count
// that did not pass.
bool MissionEventList(const std::uint8_t* block, std::uint64_t size, std::int32_t index, std::uint32_t* listOffset,
                      std::uint32_t* count) {
    if (block == nullptr) {
        return false;
    }
    std::uint32_t triggers = 0;
    if (!TableFits(size, 0, &triggers, block)) {
        DebugPrint("16423: the trigger table's count passes the block's %llu bytes\n",
                   static_cast<unsigned long long>(size));
        return false;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= triggers) {
        DebugPrint("16423: trigger %d outside the table's %u\n", index, triggers);
        return false;
    }
    *listOffset = ReadU32(block + 4 + static_cast<std::uint64_t>(index) * 4);
    // An empty slot is ordinary data, so it returns without a log.
    if (*listOffset == 0) {
        return false;
    }
    if (!TableFits(size, *listOffset, count, block)) {
        DebugPrint("16423: trigger %d's list at 0x%x passes the block\n", index, *listOffset);
        return false;
    }
    return true;
}

std::int32_t ReadTriggerBlock(const std::uint8_t* block, std::uint64_t size, std::int32_t index,
                              std::int32_t out[kTriggerCharaCount]) {
    std::uint32_t listOffset = 0;
    std::uint32_t records = 0;
    if (!MissionEventList(block, size, index, &listOffset, &records)) {
        return 0;
    }
    for (std::uint32_t r = 0; r < records; ++r) {
        // TableFits has already proved this entry readable. For a list at 32, record 2's offset is
        // read at 32 + 4 + 8 = 44.
        const std::uint32_t at = ReadU32(block + listOffset + 4 + static_cast<std::uint64_t>(r) * 4);
        // Only the cast record is read here; the other commands are shorter.
        if (at > size || size - at < 2) {
            DebugPrint("16423: trigger %d record %u at 0x%x passes the block\n", index, r, at);
            return 0;
        }
        // Two bytes are enough to read the kind. The full size is tested only for kind 0, so a
        // shorter record at the block's end does not stop the search.
        if (ReadI16(block + at) != 0) {
            continue;
        }
        if (size - at < kTriggerRecordSize) {
            DebugPrint("16423: trigger %d record %u at 0x%x passes the block\n", index, r, at);
            return 0;
        }
        std::int32_t count = 0;
        for (std::int32_t c = 0; c < kTriggerCharaCount; ++c) {
            // The three slots sit at bytes 10, 12 and 14, so the last one ends exactly at the 16
            // bytes tested above.
            const std::int32_t id = ReadI16(block + at + 10 + c * 2);
            if (id == -1) {
                continue;
            }
            if (id < 0 || id >= kTriggerCharaLimit) {
                DebugPrint("16423: trigger %d record %u names character %d\n", index, r, id);
                continue;
            }
            // Ids are packed to the front: slots 5, -1, 7 give 5, 7 and a count of 2. Entries past
            // the count are not written.
            out[count++] = id;
        }
        // The first kind-0 record settles the result, even when it names nobody.
        return count;
    }
    return 0;
}

const std::uint8_t* MissionEventBlock(const std::uint8_t* file, std::uint64_t size, std::uint64_t* blockSize) {
    *blockSize = 0;
    if (file == nullptr) {
        return nullptr;
    }
    if (!Vyxlib::IsBinBlockValid(file, size)) {
        DebugPrint("16423: not a block container of %llu bytes\n", static_cast<unsigned long long>(size));
        return nullptr;
    }
    // Every section and entry lies inside the file once the container is valid.
    void* mutableFile = const_cast<std::uint8_t*>(file);
    if (Vyxlib::GetBinSectionCount(mutableFile, 0) < 1) {
        DebugPrint("16423: no trigger block\n");
        return nullptr;
    }
    *blockSize = Vyxlib::GetBinSectionEntrySize(mutableFile, 0, 0);
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinSectionEntry(mutableFile, 0, 0));
}

std::int32_t ReadTriggerCharas(const std::uint8_t* file, std::uint64_t size, std::int32_t index,
                               std::int32_t out[kTriggerCharaCount]) {
    std::uint64_t blockSize = 0;
    const std::uint8_t* block = MissionEventBlock(file, size, &blockSize);
    // A missing block gives 0, the same result as a trigger without characters.
    return block != nullptr ? ReadTriggerBlock(block, blockSize, index, out) : 0;
}
