/*
 * Reads files and lists folders synchronously. A slot is in use exactly while its stream is set;
 * FileOpen hands out the slot number that the other file calls take until FileClose frees it. A
 * listing goes through DirOpen, repeated DirNext calls until -1, then DirClose. The slot table has
 * no lock, so callers on several threads must take turns.
 */
#include "Source_Dx11/Io/File.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace Vyxlib {
namespace {

struct FileSlot {
    std::FILE* stream = nullptr;
    std::int32_t size = 0;
};

FileSlot g_slots[kFileSlots];

FileSlot* Slot(std::int32_t slot) {
    if (slot < 0 || slot >= kFileSlots || g_slots[slot].stream == nullptr) {
        return nullptr;
    }
    return &g_slots[slot];
}

// Seeks to the end and back, so the read position survives. Gives -1 for a stream that cannot seek
// or a size above INT32_MAX.
std::int32_t MeasureSize(std::FILE* stream) {
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return end < 0 || end > INT32_MAX ? -1 : static_cast<std::int32_t>(end);
}

} // namespace

void FileInitSlots() {
    for (FileSlot& slot : g_slots) {
        if (slot.stream != nullptr) {
            std::fclose(slot.stream);
        }
        slot = {};
    }
}

std::int32_t FileOpen(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    for (std::int32_t i = 0; i < kFileSlots; ++i) {
        if (g_slots[i].stream != nullptr) {
            continue;
        }
        std::FILE* stream = std::fopen(path, "rb");
        if (stream == nullptr) {
            return -1;
        }
        g_slots[i].stream = stream;
        g_slots[i].size = MeasureSize(stream);
        return i;
    }
    return -1;
}

std::int32_t FileClose(std::int32_t slot) {
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    std::fclose(file->stream);
    *file = {};
    // Success is the slot number, which may be 0; only -1 is failure.
    return slot;
}

std::int32_t FileGetSize(std::int32_t slot) {
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    // A cached size of 0 or -1 is measured again.
    return file->size > 0 ? file->size : MeasureSize(file->stream);
}

std::int32_t FileRead(std::int32_t slot, void* buffer, std::int32_t n, std::uint64_t capacity) {
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    // With n = -1, a file of 5000 bytes and a capacity of 4096, want starts at 5000 and is cut to
    // 4096. The slot number comes back even after a short read, so the caller learns nothing of
    // the byte count.
    std::int64_t want = n < 0 ? FileGetSize(slot) : n;
    // Never more than the caller's buffer holds.
    if (want < 0 || static_cast<std::uint64_t>(want) > capacity) {
        want = want < 0 ? 0 : static_cast<std::int64_t>(capacity);
    }
    if (want > 0 && buffer != nullptr) {
        [[maybe_unused]] const std::size_t got =
            std::fread(buffer, 1, static_cast<std::size_t>(want), file->stream);
    }
    return slot;
}

std::int32_t FileReadAt(std::int32_t slot, void* buffer, std::int32_t n, std::int32_t offset,
                        std::uint64_t capacity) {
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    std::fseek(file->stream, offset, SEEK_SET);
    return FileRead(slot, buffer, n, capacity);
}

// Only stores the pattern; the folder is opened by the first DirNext. The folder name may have up
// to 123 characters, because the four-character suffix and the terminator share the 128-byte
// buffer and DirNext cuts exactly four characters off.
void DirOpen(DirLister* lister, const char* folder) {
    std::snprintf(lister->m_pattern, sizeof(lister->m_pattern), "%s/*.*", folder == nullptr ? "" : folder);
    lister->m_handle.reset();
    lister->m_first = 1;
    lister->m_dotsGiven = 0;
}

std::int32_t DirNext(DirLister* lister, char* name, std::uint32_t size) {
    if (lister == nullptr || name == nullptr || size == 0) {
        return -1;
    }
    if (lister->m_first != 0) {
        lister->m_first = 0;
        std::string folder(lister->m_pattern);
        folder.resize(folder.size() - 4); // "/*.*"
        std::error_code code;
        auto iterator =
            std::make_unique<std::filesystem::directory_iterator>(folder.empty() ? "." : folder, code);
        if (code) {
            return -1;
        }
        lister->m_handle = std::move(iterator);
    }
    if (lister->m_handle == nullptr) {
        return -1;
    }
    std::string entry;
    // directory_iterator leaves out the two dot entries, so they are supplied here, and a caller
    // that does not want them has to skip them.
    if (lister->m_dotsGiven < 2) {
        entry = lister->m_dotsGiven == 0 ? "." : "..";
        ++lister->m_dotsGiven;
    } else {
        std::filesystem::directory_iterator& iterator = *lister->m_handle;
        if (iterator == std::filesystem::directory_iterator()) {
            return -1;
        }
        // Copied before the increment, which moves the iterator off this entry. If advancing
        // fails, this name is still returned and the next call gives -1.
        entry = iterator->path().filename().string();
        std::error_code code;
        iterator.increment(code);
        if (code) {
            lister->m_handle = std::make_unique<std::filesystem::directory_iterator>();
        }
    }
    std::snprintf(name, size, "%s", entry.c_str());
    return 0;
}

void DirClose(DirLister* lister) {
    if (lister != nullptr) {
        lister->m_handle.reset();
    }
}

} // namespace Vyxlib
