/*
 * Copies one character's row out of the head-act table after checking that the whole row lies
 * inside the given bytes; the resident variant only finds the loaded file and passes its bytes to
 * the same reader.
 */
#include "Game/Global/HeadActTable.h"

#include "Engine/File/ResManager.h"

#include <cstring>

bool ReadHeadActRow(const void* data, std::uint64_t size, std::int32_t charaId, HeadActRow* out) {
    if (data == nullptr || charaId < 0 || size < kHeadActTableOffset) {
        return false;
    }
    // Character 2 starts at 8 + 2 x 32 = 72, so the table needs at least 104 bytes.
    const std::uint64_t at = kHeadActTableOffset + kHeadActRowSize * static_cast<std::uint64_t>(charaId);
    if (at + kHeadActRowSize > size) {
        return false;
    }
    std::int32_t words[8];
    std::memcpy(words, static_cast<const std::uint8_t*>(data) + at, sizeof words);
    *out = {words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7]};
    return true;
}

bool ReadResidentHeadActRow(std::int32_t charaId, HeadActRow* out) {
    const FileId id = static_cast<FileId>(kHeadActTableFile);
    if ((CResManager::GetFlags(id) & 4u) == 0) {
        return false;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(id, &size);
    return ReadHeadActRow(data, size, charaId, out);
}
