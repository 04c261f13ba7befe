#pragma once
// Eight numbered slots over C streams for files that must be read whole before the resource layer runs,
// and a directory lister. Everything blocks on the calling thread.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace Vyxlib {

constexpr std::int32_t kFileSlots = 8;

void FileInitSlots();
std::int32_t FileOpen(const char* path);
std::int32_t FileClose(std::int32_t slot);
// Reads n bytes (n < 0: the file's size) from the current position; `capacity` bounds the buffer.
std::int32_t FileRead(std::int32_t slot, void* buffer, std::int32_t n, std::uint64_t capacity);
std::int32_t FileReadAt(std::int32_t slot, void* buffer, std::int32_t n, std::int32_t offset,
                        std::uint64_t capacity);
std::int32_t FileGetSize(std::int32_t slot);

struct DirLister {
    char m_pattern[128] = {};
    std::unique_ptr<std::filesystem::directory_iterator> m_handle;
    std::uint32_t m_first = 0;
    std::uint32_t m_dotsGiven = 0; // "." and ".." come first, as the find functions report them
};

void DirOpen(DirLister* lister, const char* folder);
std::int32_t DirNext(DirLister* lister, char* name, std::uint32_t size);
void DirClose(DirLister* lister);

} // namespace Vyxlib
