/*
 * Serves files through a fixed table of slots, with blocking reads and writes and with reads on a
 * worker thread. Open gives a slot number, a transfer follows, and Close frees the slot. An
 * asynchronous read is polled: the same call is repeated while it returns 0, and 1 means the read
 * has ended. The lock guards opening, transfers and Close, while the worker runs without it and
 * reports through an atomic flag.
 */
#include "Source_Dx11/Io/FileIO.h"

#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Thread.h"
#include "platform/os/DurableFile.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

struct FileSlot {
    std::FILE* stream = nullptr;
    int worker = -1; // engine thread slot of an asynchronous read
    std::atomic<bool> workerDone{false};
    std::uint32_t chunkSize = 0;
    std::uint32_t offset = 0;
    void* buffer = nullptr;
    std::int32_t fileSize = -1;
    // -1 free, 0 opened, 1 asynchronous read running, 2 worker could not start, 3 a transfer has
    // ended.
    std::int32_t state = -1;
    char path[256] = {};
};

FileSlot g_slots[CFileIO::kSlots];
constinit Vyxlib::CStaticSlot<Vyxlib::CMutex> fileLock("file-service lock");

Vyxlib::CMutex& Lock() {
    return fileLock.Get();
}

FileSlot* Slot(std::int32_t slot) {
    if (slot < 0 || slot >= CFileIO::kSlots || g_slots[slot].state == -1) {
        return nullptr;
    }
    return &g_slots[slot];
}

// Waits for the worker before fclose, since AsyncRead still uses the stream. Close can do this
// while holding the lock because the worker never takes it.
void FreeSlot(FileSlot& slot) {
    if (slot.worker >= 0) {
        CThread::Wait(slot.worker, 0, nullptr);
        slot.worker = -1;
    }
    if (slot.stream != nullptr) {
        std::fclose(slot.stream);
    }
    slot.stream = nullptr;
    slot.fileSize = -1;
    slot.state = -1;
    slot.path[0] = '\0';
}

std::int32_t OpenWith(const char* path, const char* mode) {
    if (path == nullptr) {
        return -1;
    }
    Vyxlib::CMutexGuard guard(Lock());
    for (std::int32_t i = 0; i < CFileIO::kSlots; ++i) {
        FileSlot& slot = g_slots[i];
        if (slot.state != -1) {
            continue;
        }
        std::FILE* stream = std::fopen(path, mode);
        if (stream == nullptr) {
            return -1;
        }
        std::snprintf(slot.path, sizeof(slot.path), "%s", path);
        slot.stream = stream;
        std::fseek(stream, 0, SEEK_END);
        const long size = std::ftell(stream);
        std::fseek(stream, 0, SEEK_SET);
        // An unknown size or one above INT32_MAX is kept as -1 while the slot stays open; ReadAll
        // then refuses it.
        slot.fileSize = size < 0 || size > INT32_MAX ? -1 : static_cast<std::int32_t>(size);
        slot.state = 0;
        return i;
    }
    return -1;
}

std::size_t ReadInto(FileSlot& slot, void* buffer, std::uint64_t size) {
    return size == 0 || buffer == nullptr
               ? 0
               : std::fread(buffer, 1, static_cast<std::size_t>(size), slot.stream);
}

// Touches only its own slot's stream, buffer, size and offset, which nothing else changes in state 1.
std::uint32_t AsyncRead(void* argument) {
    FileSlot& slot = g_slots[static_cast<std::intptr_t>(reinterpret_cast<std::intptr_t>(argument))];
    std::fseek(slot.stream, static_cast<long>(slot.offset), SEEK_SET);
    ReadInto(slot, slot.buffer, slot.chunkSize);
    // Stored last with release order, so a poller that sees it with acquire order also sees the
    // filled buffer.
    slot.workerDone.store(true, std::memory_order_release);
    return 0;
}

// Both starts a read and polls it: state 0 starts the worker, and later calls ignore their
// arguments. The buffer must stay alive until this returns 1 or Close returns.
std::int32_t StartAsync(std::int32_t index, void* buffer, std::uint32_t size, std::uint32_t offset) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* slot = Slot(index);
    if (slot == nullptr) {
        return -1;
    }
    // An earlier blocking transfer on the slot leaves state 3 as well, so another asynchronous
    // read needs the file closed and opened again.
    if (slot->state == 3) {
        return 1;
    }
    if (slot->state == 0) {
        slot->chunkSize = size;
        slot->offset = offset;
        slot->buffer = buffer;
        slot->state = 1;
        // Reset before the thread exists, as a fast worker may set it before Create returns.
        slot->workerDone = false;
        // The worker is given the slot number itself.
        slot->worker = CThread::Create(AsyncRead, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
        if (slot->worker < 0) {
            slot->state = 2;
            // The slot is closed here, so its number is no longer valid for the caller.
            FreeSlot(*slot);
            return -1;
        }
    }
    if (slot->state != 1) {
        return -1;
    }
    if (!slot->workerDone.load(std::memory_order_acquire)) {
        return 0;
    }
    CThread::Wait(slot->worker, 0, nullptr);
    slot->worker = -1;
    slot->state = 3;
    return 1;
}

} // namespace

Vyxlib::CStaticSlotBase& FileServiceLockStatic() {
    return fileLock;
}

// Closes nothing and waits for no worker, so it belongs before the first Open.
void CFileIO::Init() {
    for (FileSlot& slot : g_slots) {
        slot.stream = nullptr;
        slot.fileSize = -1;
        slot.state = -1;
    }
}

std::int32_t CFileIO::Open(const char* path) {
    return OpenWith(path, "rb");
}

std::int32_t CFileIO::OpenWrite(const char* path) {
    return OpenWith(path, "wb");
}

std::int32_t CFileIO::GetSize(std::int32_t slot) {
    Vyxlib::CMutexGuard guard(Lock());
    const FileSlot* file = Slot(slot);
    return file == nullptr ? -1 : file->fileSize;
}

// Reads the leading block from the current position, which is the start on a fresh slot. One byte
// is enough for success.
std::int32_t CFileIO::Read(std::int32_t slot, void* buffer, std::uint64_t capacity) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    const std::size_t got = ReadInto(*file, buffer, capacity < kHeaderBlock ? capacity : kHeaderBlock);
    file->state = 3;
    return got > 0 ? 0 : -1;
}

std::int32_t CFileIO::ReadEx(std::int32_t slot, void* buffer, std::uint32_t size) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    std::size_t got = 0;
    // File byte kHeaderBlock lands at the first byte of the buffer. A file no longer than the
    // header gives no bytes and so -1.
    if (std::fseek(file->stream, kHeaderBlock, SEEK_SET) == 0) {
        got = ReadInto(*file, buffer, size);
    }
    file->state = 3;
    return got > 0 ? 0 : -1;
}

// Does not rewind, so it expects a freshly opened slot. Success does not prove a full read: a
// buffer smaller than the file takes only the first capacity bytes.
std::int32_t CFileIO::ReadAll(std::int32_t slot, void* buffer, std::uint64_t capacity) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* file = Slot(slot);
    if (file == nullptr || file->fileSize < 0) {
        return -1;
    }
    const std::uint64_t want = static_cast<std::uint64_t>(file->fileSize) < capacity
                                   ? static_cast<std::uint64_t>(file->fileSize)
                                   : capacity;
    ReadInto(*file, buffer, want);
    file->state = 3;
    return 0;
}

std::int32_t CFileIO::Write(std::int32_t slot, const void* buffer, std::uint32_t size) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    const std::size_t written = size == 0 ? 0 : std::fwrite(buffer, 1, size, file->stream);
    // A buffered stream reports a full disk only when it flushes.
    const bool flushed = std::fflush(file->stream) == 0;
    file->state = 3;
    return written == size && flushed ? 0 : -1;
}

std::int32_t CFileIO::Close(std::int32_t slot) {
    Vyxlib::CMutexGuard guard(Lock());
    FileSlot* file = Slot(slot);
    if (file == nullptr) {
        return -1;
    }
    FreeSlot(*file);
    return 0;
}

// Takes no lock, so no other thread may use a slot meanwhile; it blocks on workers still reading.
void CFileIO::CloseAll() {
    for (FileSlot& slot : g_slots) {
        if (slot.state != -1) {
            FreeSlot(slot);
        }
    }
}

bool CFileIO::Exists(const char* path) {
    std::error_code code;
    return path != nullptr && std::filesystem::exists(path, code);
}

std::int32_t CFileIO::Replace(const char* path, const void* buffer, std::uint64_t size) {
    return path != nullptr && platform::os::ReplaceFileDurably(path, buffer, size) ? 0 : -1;
}

// Takes no capacity, so the buffer must hold the whole file. GetSize has released the lock before
// StartAsync takes it.
std::int32_t CFileIO::ReadAsync(std::int32_t slot, void* buffer) {
    std::int32_t size = GetSize(slot);
    return StartAsync(slot, buffer, size < 0 ? 0 : static_cast<std::uint32_t>(size), 0);
}

// Reads from the start of the file, so repeated calls do not step through chunks.
std::int32_t CFileIO::ReadChunkAsync(std::int32_t slot, void* buffer, std::uint32_t size) {
    return StartAsync(slot, buffer, size, 0);
}

std::int32_t CFileIO::ReadAtAsync(std::int32_t slot, void* buffer, std::uint32_t size, std::uint32_t offset) {
    return StartAsync(slot, buffer, size, offset);
}
