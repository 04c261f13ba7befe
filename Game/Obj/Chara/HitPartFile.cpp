/*
 * Gives bounds-checked access to a hit-part file. Bind checks the header and settles how many
 * records can be read, and Record copies one out. The object keeps a pointer into the caller's
 * data, which must outlive it.
 */
#include "Game/Obj/Chara/HitPartFile.h"

#include "Engine/File/ResManager.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

using platform::os::DebugPrint;

bool CHitPartFile::Bind(const void* data, std::uint64_t size, std::int32_t fileId) {
    *this = CHitPartFile{};
    if (data == nullptr || size < kHitPartHeaderSize) {
        DebugPrint("CHitPartFile::Bind: file %d holds %llu bytes, short of its header\n", fileId,
                   static_cast<unsigned long long>(size));
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int32_t count;
    std::memcpy(&count, bytes + 8, 4);
    std::memcpy(&m_main, bytes + 12, 4);
    // Whole records only: 390 bytes leave 374 after the header, which is room for 3.
    const std::uint64_t room = (size - kHitPartHeaderSize) / kHitPartRecordSize;
    std::int64_t n = count < 0 ? 0 : count;
    // A negative count has already become 0, so the unsigned comparison cannot wrap.
    if (static_cast<std::uint64_t>(n) > room || n > kActHitPartCount) {
        n = std::min<std::int64_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(room)), kActHitPartCount);
        DebugPrint("CHitPartFile::Bind: file %d names %d hit parts, %lld kept\n", fileId, count,
                   static_cast<long long>(n));
    }
    m_data = bytes;
    m_count = static_cast<std::int32_t>(n);
    return true;
}

bool CHitPartFile::BindResident(std::int32_t charaId) {
    *this = CHitPartFile{};
    const FileId id = static_cast<FileId>(kHitPartFileBase + charaId);
    // Bit 4 marks the resource as loaded; without it the object stays empty.
    if ((CResManager::GetFlags(id) & 4u) == 0) {
        return false;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(id, &size);
    return data != nullptr && Bind(data, size, static_cast<std::int32_t>(id));
}

HitPartRecord CHitPartFile::Record(std::int32_t i) const {
    HitPartRecord r;
    // A bad index yields a default record, with part 0 and empty names.
    if (m_data == nullptr || i < 0 || i >= m_count) {
        return r;
    }
    const std::uint8_t* p = m_data + kHitPartHeaderSize + kHitPartRecordSize * static_cast<std::uint64_t>(i);
    std::memcpy(&r.part, p, 4);
    std::memcpy(r.jointA, p + 4, 32);
    std::memcpy(r.jointB, p + 36, 32);
    std::memcpy(&r.radius, p + 68, 4);
    std::memcpy(r.jointC, p + 72, 32);
    std::memcpy(&r.valueC, p + 104, 4);
    // A name filling all 32 bytes loses its last character to the terminator.
    r.jointA[31] = r.jointB[31] = r.jointC[31] = '\0';
    return r;
}
