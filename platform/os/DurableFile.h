#pragma once
// Replaces a whole file so that a crash, a kill or a full disk at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a temporary file beside it, which is synced,
// closed and renamed over it, and then the folder itself is synced.

#include <cstdint>
#include <filesystem>

namespace platform::os {

// False (with a debug-log line) when any step fails; the old file is then untouched and the
// temporary file is removed.
bool ReplaceFileDurably(const std::filesystem::path& path, const void* data, std::uint64_t size);

// Removes the temporary files a killed replace left in `folder` (our own naming only, made before this
// call); the number removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Where a test makes the next replaces fail.
enum class ReplaceFault : std::int32_t {
    kNone,
    kShortWrite, // the write stops halfway, as on a full disk
    kSync,
    kClose,
    kRename,
};

// Makes every replace fail at one step for the life of the guard.
class ScopedReplaceFault {
public:
    explicit ScopedReplaceFault(ReplaceFault fault);
    ~ScopedReplaceFault();
    ScopedReplaceFault(const ScopedReplaceFault&) = delete;
    ScopedReplaceFault& operator=(const ScopedReplaceFault&) = delete;

private:
    ReplaceFault m_previous;
};

} // namespace platform::os
