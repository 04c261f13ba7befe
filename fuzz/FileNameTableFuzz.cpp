// Any bytes as a file-name table: refused, or every path built from it stays inside its buffer.
#include "Engine/File/FileNameInfo.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstring>

// The memory regions the readers allocate from, started once as the program does.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes pick the language and a record; the rest is the table, padded with zeros so
    // that small inputs reach the name checks.
    const std::int32_t language = static_cast<std::int8_t>(data[0]) % 7;
    const std::uint8_t pick = data[1];
    data += 2;
    size -= 2;
    const std::size_t tableSize =
        size < 8 + 8 * CFileNameInfo::kRecordCount ? 8 + 8 * CFileNameInfo::kRecordCount : size;
    void* table = MemoryCtrl::AllocAlign(MemoryRegion::kResourceCpu, 16, tableSize);
    std::memset(table, 0, tableSize);
    std::memcpy(table, data, size);
    if (!CFileNameInfo::SetTable(table, static_cast<std::uint32_t>(tableSize))) {
        MemoryCtrl::Free(MemoryRegion::kResourceCpu, table);
        return 0;
    }
    CFileNameInfo::SetLanguage(language);
    char path[128];
    for (FileId id = pick; id < CFileNameInfo::kRecordCount; id += 257) {
        CFileNameInfo::GetFilePath(id, path, sizeof(path));
        CFileNameInfo::GetRelativePath(id, path, 16);
        CFileNameInfo::GetFileGroup(id);
        CFileNameInfo::GetFileParam(id);
    }
    CFileNameInfo::GetDataVersion();
    CFileNameInfo::Exit();
    return 0;
}
