/*
 * Copies one character's lean row out of a raw table, either passed in or taken from the resident
 * file, after checking that the whole row lies inside it.
 */
#include "Game/Obj/Chara/LeanTable.h"

#include "Engine/File/ResManager.h"

#include <cstring>

bool ReadLeanRow(const void* data, std::uint64_t size, std::int32_t charaId, LeanRow* out) {
    if (data == nullptr || charaId < 0) {
        return false;
    }
    const std::uint64_t at = kLeanTableOffset + kLeanRowSize * static_cast<std::uint64_t>(charaId);
    // Character 2 starts at 12 + 24 = 36, so the table needs at least 48 bytes.
    if (at + kLeanRowSize > size) {
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data) + at;
    std::memcpy(&out->angle, p, 4);
    std::memcpy(&out->frames, p + 4, 4);
    std::memcpy(&out->value, p + 8, 4);
    return true;
}

bool ReadResidentLeanRow(std::int32_t charaId, LeanRow* out) {
    const FileId id = static_cast<FileId>(kLeanTableFile);
    if ((CResManager::GetFlags(id) & 4u) == 0) {
        return false;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(id, &size);
    return ReadLeanRow(data, size, charaId, out);
}
