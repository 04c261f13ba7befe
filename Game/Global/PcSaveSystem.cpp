/*
 * Writes, reads, lists and deletes save files made of a fixed header block followed by one body. A
 * save is assembled whole in memory, stamped with a SaveInfo holding the body's size, date and
 * check value, and handed to the file layer as a single replace. A load goes the other way and
 * tests the file size, the header and the body in turn before it hands anything to the caller. The
 * slot list uses the same load with the header-only flag, so both paths share one set of tests.
 */
#include "Game/Global/PcSaveSystem.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/StrCrc.h"
#include "Source_Dx11/Io/FileIO.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <cstdio>
#include <cstring>
#include <memory>

using platform::os::DebugPrint;

namespace {

// Frees into the region AllocBlock takes from; the two must name the same region.
struct BlockFree {
    void operator()(std::uint8_t* block) const { MemoryCtrl::Free(MemoryRegion::kGameCpu, block); }
};
using Block = std::unique_ptr<std::uint8_t, BlockFree>;

Block AllocBlock(std::uint64_t size) {
    return Block(static_cast<std::uint8_t*>(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, size)));
}

bool IsSaveBodySize(std::uint32_t size) {
    return size == kGameSaveBody || size == kSystemSaveBody;
}

// The one judgement of a header, for the slot list and the load alike: it names a save's body size,
// the kind's when one is asked for (0: any), and the file holds exactly that body.
bool HeaderNamesFile(const SaveInfo& info, std::int64_t fileSize, std::uint32_t kindBody) {
    // A game save passes only at 32768 + 1048576 = 1081344 bytes, a system save only at 32768 +
    // 4096 = 36864.
    return IsSaveBodySize(info.bodySize) && (kindBody == 0 || info.bodySize == kindBody) &&
           fileSize == static_cast<std::int64_t>(kSaveHeaderBlock) + info.bodySize;
}

// Closes the file slot on every path out.
struct OpenFile {
    explicit OpenFile(const char* path) : slot(CFileIO::Open(path)) {}
    ~OpenFile() {
        if (slot >= 0) {
            CFileIO::Close(slot);
        }
    }
    std::int32_t slot;
};

} // namespace

// Leaves bodyCrc at 0, which Load takes as "no check kept"; Save fills it in afterwards.
void CPcSaveSystem::MakeSaveInfo(SaveInfo& info, const SaveRequest& request) {
    const platform::os::LocalDateTime now = platform::os::LocalTime();
    info = {};
    info.bodySize = static_cast<std::uint32_t>(request.bodySize);
    info.used = 1;
    info.callerByte = request.callerByte;
    info.year = static_cast<std::uint32_t>(now.year);
    info.month = static_cast<std::uint32_t>(now.month);
    info.day = static_cast<std::uint32_t>(now.day);
    info.hour = static_cast<std::uint32_t>(now.hour);
    info.minute = static_cast<std::uint32_t>(now.minute);
    info.second = static_cast<std::uint32_t>(now.second);
    info.callerWord = request.callerWord;
}

// The body size has to be kGameSaveBody or kSystemSaveBody, since Load accepts no other. The
// caller's header is optional, and it is changed only when the save succeeds.
std::int32_t CPcSaveSystem::Save(SaveRequest& request) {
    if (request.path == nullptr || request.body == nullptr || request.bodySize < 1) {
        DebugPrint("CPcSaveSystem::Save: no file or no body\n");
        return -1;
    }
    const std::uint64_t size = kSaveHeaderBlock + static_cast<std::uint64_t>(request.bodySize);
    Block block = AllocBlock(size);
    if (!block) {
        DebugPrint("CPcSaveSystem::Save: no memory for %llu bytes\n", static_cast<unsigned long long>(size));
        return -1;
    }
    // Gives zeros to the header block past its data (bytes 9256 to 32767), and to the data ahead
    // of the SaveInfo when the caller passes no header.
    std::memset(block.get(), 0, size);
    if (request.header != nullptr) {
        std::memcpy(block.get(), request.header, kSaveHeaderData);
    }
    SaveInfo info;
    MakeSaveInfo(info, request);
    info.bodyCrc = CalcCrc(request.body, static_cast<std::uint32_t>(request.bodySize));
    // Has to follow the copy of the caller's header: that copy covers bytes 0 to 9255, and the
    // SaveInfo replaces its last 40, from 9216 on.
    std::memcpy(block.get() + kSaveInfoOffset, &info, sizeof(info));
    std::memcpy(block.get() + kSaveHeaderBlock, request.body, static_cast<std::size_t>(request.bodySize));
    if (CFileIO::Replace(request.path, block.get(), size) != 0) {
        DebugPrint("[%s] このファイルは作成できません [%s][Line:%d]\n", request.path, __func__, __LINE__);
        return -1;
    }
    if (request.header != nullptr) {
        // Hands the stamped SaveInfo back, so the caller's header matches what is now in the file.
        std::memcpy(request.header, block.get(), kSaveHeaderData);
    }
    DebugPrint("File:[ %s ] SaveComplete!! [%s][Line:%d]\n", request.path, __func__, __LINE__);
    return 0;
}

// Both outputs are written at the end, after the last test, so a failed load leaves the caller's
// header as it was too. With kReadHeaderOnly the body and bodySize of the request are ignored.
std::int32_t CPcSaveSystem::Load(SaveReadRequest& request) {
    const bool headerOnly = (request.flags & kReadHeaderOnly) != 0;
    if (request.path == nullptr || (!headerOnly && (request.body == nullptr || request.bodySize < 1))) {
        return -1;
    }
    OpenFile file(request.path);
    if (file.slot < 0) {
        DebugPrint("CPcSaveSystem::Load: cannot open %s\n", request.path);
        return -1;
    }
    const std::int32_t fileSize = CFileIO::GetSize(file.slot);
    // A body of another size is another kind of save, a damaged file or one this layer did not write.
    const auto refuse = [&](std::uint64_t expected) {
        DebugPrint("CPcSaveSystem::Load: %s holds %d bytes, a save of this kind holds %llu\n", request.path,
                   fileSize, static_cast<unsigned long long>(expected));
        return -1;
    };
    const std::uint64_t wanted =
        kSaveHeaderBlock + static_cast<std::uint64_t>(headerOnly ? 0 : request.bodySize);
    // For a header alone a minimum size is enough here, as HeaderNamesFile compares the exact size
    // later. The cast to a signed type keeps a negative file size below the minimum; in the whole
    // read such a size becomes a huge unsigned number and fails the equality.
    if (headerOnly ? fileSize < static_cast<std::int32_t>(kSaveHeaderBlock)
                   : static_cast<std::uint64_t>(fileSize) != wanted) {
        return refuse(wanted);
    }
    Block header = AllocBlock(kSaveHeaderBlock);
    if (!header) {
        return -1;
    }
    if (CFileIO::Read(file.slot, header.get(), kSaveHeaderBlock) != 0) {
        DebugPrint("CPcSaveSystem::Load: cannot read the header of %s\n", request.path);
        return -1;
    }
    SaveInfo info;
    std::memcpy(&info, header.get() + kSaveInfoOffset, sizeof(info));
    const std::uint32_t expected = static_cast<std::uint32_t>(request.bodySize);
    // Passing 0 lets the slot list accept either kind of save, while a whole read insists on the
    // size the caller asked for.
    if (!HeaderNamesFile(info, fileSize, headerOnly ? 0 : expected)) {
        DebugPrint("CPcSaveSystem::Load: the header of %s names a body of %u bytes, the file holds %d\n",
                   request.path, info.bodySize, fileSize - static_cast<std::int32_t>(kSaveHeaderBlock));
        return -1;
    }
    if (!headerOnly) {
        // Read aside first: a read that fails halfway leaves the caller's body as it was.
        Block body = AllocBlock(expected);
        if (!body) {
            return -1;
        }
        std::memset(body.get(), 0, expected);
        if (CFileIO::ReadEx(file.slot, body.get(), expected) != 0) {
            DebugPrint("CPcSaveSystem::Load: cannot read the body of %s\n", request.path);
            return -1;
        }
        // Tested on the private copy, before the caller's body is touched. A stored 0 skips the
        // comparison.
        if (info.bodyCrc != 0 && CalcCrc(body.get(), expected) != info.bodyCrc) {
            DebugPrint("CPcSaveSystem::Load: the body of %s does not match its check\n", request.path);
            return -1;
        }
        std::memcpy(request.body, body.get(), expected);
    }
    if (request.header != nullptr) {
        std::memcpy(request.header, header.get(), kSaveHeaderData);
    }
    DebugPrint("File:[ %s ] LoadComplete!! [%s][Line:%d]\n", request.path, __func__, __LINE__);
    return 0;
}

std::int32_t CPcSaveSystem::Delete(const char* path) {
    if (!Exists(path)) {
        DebugPrint("[%s] このファイルはありません [%s][Line:%d]\n", path != nullptr ? path : "", __func__,
                   __LINE__);
        return -1;
    }
    if (std::remove(path) != 0) {
        DebugPrint("CPcSaveSystem::Delete: cannot remove %s\n", path);
        return -1;
    }
    DebugPrint("File:[ %s ] DeleteComplete!! [%s][Line:%d]\n", path, __func__, __LINE__);
    return 0;
}

// The return value covers only the arguments: it is 0 even when some or all of the files fail to
// load, so callers must look at results[i].
std::int32_t CPcSaveSystem::LoadList(const char* const* paths, std::int32_t count, std::uint8_t* list,
                                     std::int32_t* results) {
    if (count < 1 || paths == nullptr || list == nullptr || results == nullptr) {
        return -1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Entry i starts at i * 9256, so entry 3 at byte 27768; list needs room for count entries.
        std::uint8_t* entry = list + static_cast<std::size_t>(i) * kSaveHeaderData;
        // Load leaves the header alone on failure, so a missing or refused file shows as an
        // all-zero entry, with its used byte at 0.
        std::memset(entry, 0, kSaveHeaderData);
        SaveReadRequest request;
        request.path = paths[i];
        request.header = entry;
        request.flags = kReadHeaderOnly;
        results[i] = Load(request);
    }
    return 0;
}

bool CPcSaveSystem::Exists(const char* path) {
    return CFileIO::Exists(path);
}
