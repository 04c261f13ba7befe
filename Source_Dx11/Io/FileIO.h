#pragma once
// Plain files of the local file system (saves): eight slots under one lock, with open, size, read,
// write and close by slot number, and polled asynchronous reads on a worker thread.

#include <cstdint>

class CFileIO {
public:
    static constexpr std::int32_t kSlots = 8;
    static constexpr std::uint32_t kHeaderBlock = 32768;

    static void Init();
    static std::int32_t Open(const char* path);
    static std::int32_t OpenWrite(const char* path);
    static std::int32_t GetSize(std::int32_t slot);
    // `capacity` is the size of the caller's buffer; no read passes it.
    static std::int32_t Read(std::int32_t slot, void* buffer, std::uint64_t capacity);
    static std::int32_t ReadEx(std::int32_t slot, void* buffer, std::uint32_t size);
    static std::int32_t ReadAll(std::int32_t slot, void* buffer, std::uint64_t capacity);
    // 0 when every byte reached the file, -1 for a bad slot or a short write.
    static std::int32_t Write(std::int32_t slot, const void* buffer, std::uint32_t size);
    static std::int32_t Close(std::int32_t slot);
    static void CloseAll();
    static bool Exists(const char* path);
    // Saves: the whole file is replaced durably (a crash or a full disk leaves the old file whole).
    // 0, or -1 when any step failed.
    static std::int32_t Replace(const char* path, const void* buffer, std::uint64_t size);

    // Polled: 0 while the read runs, 1 when it has ended, -1 for a bad slot or a worker that did not start.
    static std::int32_t ReadAsync(std::int32_t slot, void* buffer);
    static std::int32_t ReadChunkAsync(std::int32_t slot, void* buffer, std::uint32_t size);
    static std::int32_t ReadAtAsync(std::int32_t slot, void* buffer, std::uint32_t size,
                                    std::uint32_t offset);
};
