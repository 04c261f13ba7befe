/*
 * Decodes one character's records from a raw table image into structs owned by the caller.
 * ReadResidentAttachEffects tests the resource's flags, fetches its bytes and hands them to
 * ReadAttachEffects, which finds the character's offset and count, trims the count first to the
 * bytes that remain and then to the caller's array, and copies field by field. The numbers are
 * read with memcpy, so the image needs no alignment.
 */
#include "Game/Obj/Chara/AttachEffectTable.h"

#include "Engine/File/ResManager.h"
#include "platform/os/DebugLog.h"

#include <cstring>

using platform::os::DebugPrint;

namespace {

// A name field copied whole and always terminated; false when it had no terminator.
template <std::size_t N> bool CopyName(char (&out)[N], const std::uint8_t* p) {
    std::memcpy(out, p, N);
    const bool terminated = std::memchr(out, '\0', N) != nullptr;
    out[N - 1] = '\0';
    return terminated;
}

} // namespace

std::int32_t ReadAttachEffects(const void* data, std::uint64_t size, std::int32_t fileId, std::int32_t charaId,
                               AttachEffectRecord* out, std::int32_t max) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A negative id becomes a huge unsigned value here; the charaId test below returns before it
    // is used to address anything.
    const std::uint64_t entryAt = static_cast<std::uint64_t>(charaId) * 8;
    if (bytes == nullptr || charaId < 0 || max <= 0 || entryAt + 8 > size) {
        return 0;
    }
    std::int32_t offset;
    std::int32_t count;
    std::memcpy(&offset, bytes + entryAt, 4);
    std::memcpy(&count, bytes + entryAt + 4, 4);
    if (offset < 0 || count <= 0) {
        return 0;
    }
    // Whole records between the offset and the end: size 1000 and offset 200 leave 800 / 136 = 5.
    // An offset past the end gives 0, which also keeps the unsigned subtraction from wrapping.
    const std::uint64_t room = static_cast<std::uint64_t>(offset) <= size
                                   ? (size - static_cast<std::uint64_t>(offset)) / kAttachEffectRecordSize
                                   : 0;
    std::int32_t n = count;
    if (static_cast<std::uint64_t>(n) > room) {
        DebugPrint("ReadAttachEffects: file %d: character %d has %d records at %d, %llu fit; cut\n", fileId, charaId,
                   count, offset, static_cast<unsigned long long>(room));
        n = static_cast<std::int32_t>(room);
    }
    if (n > max) {
        DebugPrint("ReadAttachEffects: file %d: character %d has %d records, %d kept\n", fileId, charaId, n, max);
        n = max;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Fields are packed as 64 + 32 + 4 + 3 * 12 = 136 bytes, the record size.
        const std::uint8_t* p = bytes + offset + kAttachEffectRecordSize * static_cast<std::uint64_t>(i);
        AttachEffectRecord& r = out[i];
        const bool named = CopyName(r.name, p);
        const bool jointNamed = CopyName(r.joint, p + 64);
        if (!named || !jointNamed) {
            DebugPrint("ReadAttachEffects: file %d: character %d record %d has an unterminated name; cut\n", fileId,
                       charaId, i);
        }
        std::memcpy(&r.trigger, p + 96, 4);
        std::memcpy(r.offset, p + 100, 12);
        std::memcpy(r.rotation, p + 112, 12);
        std::memcpy(r.values, p + 124, 12);
    }
    return n;
}

std::int32_t ReadResidentAttachEffects(std::int32_t charaId, AttachEffectRecord* out, std::int32_t max) {
    const FileId id = static_cast<FileId>(kAttachEffectTableFile);
    if ((CResManager::GetFlags(id) & 4u) == 0) {
        return 0;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(id, &size);
    return ReadAttachEffects(data, size, kAttachEffectTableFile, charaId, out, max);
}
