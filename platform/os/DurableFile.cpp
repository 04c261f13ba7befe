/*
 * Replaces a file by writing a temporary beside it, syncing and closing that, then renaming it
 * over the target, so the target name holds either the old content or the complete new content. A
 * step that fails removes the temporary and leaves the target as it was. A separate sweep deletes
 * temporaries that an interrupted run left behind. A process-wide fault setting makes one chosen
 * step fail on demand.
 */
#include "platform/os/DurableFile.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace platform::os {
namespace {

std::atomic<ReplaceFault> g_fault{ReplaceFault::kNone};

bool Failed(ReplaceFault step) {
    return g_fault.load(std::memory_order_relaxed) == step;
}

bool WriteAll(int fd, const std::uint8_t* data, std::uint64_t size) {
    std::uint64_t done = 0;
    // The injected short write stores half the data and then reports a full disk: of 10 bytes, 5
    // are written.
    const std::uint64_t limit = Failed(ReplaceFault::kShortWrite) ? size / 2 : size;
    while (done < limit) {
        // write may take fewer bytes than asked, so the loop continues from `done`; a signal
        // before any byte was taken is simply retried.
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(limit - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::uint64_t>(n);
    }
    if (limit != size) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool ReplaceFileDurably(const std::filesystem::path& path, const void* data, std::uint64_t size) {
    if (path.empty() || (data == nullptr && size > 0)) {
        return false;
    }
    // Beside the file, so that the rename stays within one file system.
    std::string temporary = path.string() + ".tmpXXXXXX";
    // mkostemp writes the chosen name over the X's, so `temporary` holds the real path from here
    // on.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        DebugPrint("ReplaceFileDurably: cannot create a temporary file beside %s: %s\n", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    // Names the first step that failed; null means all is well so far. The rename runs only while
    // it is null, so incomplete data never reaches the target.
    const char* step = nullptr;
    if (!WriteAll(fd, static_cast<const std::uint8_t*>(data), size)) {
        step = "write";
    } else if (Failed(ReplaceFault::kSync) || ::fsync(fd) != 0) {
        step = "fsync";
    }
    // A close can report a delayed write error (network file systems): it counts.
    if (::close(fd) != 0 || Failed(ReplaceFault::kClose)) {
        step = step != nullptr ? step : "close";
    }
    if (step == nullptr &&
        (Failed(ReplaceFault::kRename) || std::rename(temporary.c_str(), path.c_str()) != 0)) {
        step = "rename";
    }
    if (step != nullptr) {
        // Saved first because unlink may change errno before the message is printed.
        const int error = errno;
        ::unlink(temporary.c_str());
        DebugPrint("ReplaceFileDurably: %s of %s failed: %s\n", step, path.c_str(), std::strerror(error));
        return false;
    }
    // The rename is only durable once the folder's entry is on disk; the new file is in place either way.
    if (!SyncFolder(path.parent_path())) {
        DebugPrint("ReplaceFileDurably: cannot sync the folder of %s: %s\n", path.c_str(),
                   std::strerror(errno));
    }
    return true;
}

// Returns how many files were removed. Call it while no save is under way in the folder: a
// temporary last written before the scan began counts as left over.
int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    constexpr std::string_view kMark = ".tmp";
    constexpr std::size_t kSuffix = 6; // mkostemp's six characters
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    // A folder that cannot be opened gives an empty range, and so a result of 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Accepts only a non-empty name, the mark and six letters or digits. In
        // `save.dat.tmpAb12Cd`, 18 characters, the mark must start at 18 - 6 - 4 = 8.
        if (!entry.is_regular_file(error) || name.size() <= kMark.size() + kSuffix ||
            name.compare(name.size() - kSuffix - kMark.size(), kMark.size(), kMark) != 0 ||
            !std::all_of(name.end() - kSuffix, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
            continue;
        }
        const auto written = entry.last_write_time(error);
        // A file written since the scan began may belong to a new save, so it stays, as does one
        // whose time cannot be read.
        if (error || written >= now) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), error)) {
            DebugPrint("RemoveStaleTemporaries: removed %s, left by an interrupted save\n", entry.path().c_str());
            ++removed;
        }
    }
    return removed;
}

ScopedReplaceFault::ScopedReplaceFault(ReplaceFault fault) : m_previous(g_fault.exchange(fault)) {}

ScopedReplaceFault::~ScopedReplaceFault() {
    // Puts back the fault that was set before, so nested guards must end in reverse order.
    g_fault.store(m_previous);
}

} // namespace platform::os
