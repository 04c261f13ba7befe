/*
 * Lets one process at a time hold a lock file derived from a window class and title. Acquire opens
 * the file and tries flock without waiting; on success the descriptor passes to a
 * SingleInstanceLock, whose destructor closes it and so drops the lock. The lock, not the file's
 * existence, marks a running instance, so a file left by a crash blocks nobody.
 */
#include "platform/window/SingleInstance.h"

#include "platform/os/DebugLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::window {
namespace {

// Keeps letters, digits, '.', '-' and '_'; everything else becomes '_'.
std::string FileNamePart(const std::string& text) {
    std::string out;
    // Works byte by byte: "My Game" becomes "My_Game", and a two-byte UTF-8 letter becomes two
    // underscores.
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out;
}

} // namespace

std::filesystem::path SingleInstanceLock::PathFor(const std::string& windowClass, const std::string& title) {
    const std::string name = FileNamePart(windowClass) + "-" + FileNamePart(title) + ".lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative path is ignored, since it would make the lock depend on the working directory.
    if (runtime != nullptr && runtime[0] == '/') {
        return std::filesystem::path(runtime) / name;
    }
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    // The temporary folder may be shared between users, so the user id keeps their locks apart.
    return temp / ("valkor-" + std::to_string(getuid()) + "-" + name);
}

SingleInstanceLock::Result SingleInstanceLock::Acquire(const std::string& windowClass,
                                                       const std::string& title,
                                                       std::unique_ptr<SingleInstanceLock>& lock) {
    // A lock the caller already holds here is released first; otherwise the new descriptor would
    // conflict with it.
    lock.reset();
    std::filesystem::path path = PathFor(windowClass, title);
    // O_CLOEXEC keeps the descriptor, and with it the lock, from living on in a program started by
    // this one.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        os::DebugPrint("SingleInstanceLock::Acquire: cannot open %s: %s\n", path.c_str(),
                       std::strerror(errno));
        return Result::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once because close may overwrite errno.
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) {
            return Result::kAlreadyRunning;
        }
        os::DebugPrint("SingleInstanceLock::Acquire: cannot lock %s: %s\n", path.c_str(),
                       std::strerror(reason));
        return Result::kUnavailable;
    }
    lock.reset(new SingleInstanceLock(fd, std::move(path)));
    return Result::kAcquired;
}

SingleInstanceLock::~SingleInstanceLock() {
    // The file stays: removing it could let a third process lock a different file of the same name.
    if (m_fd >= 0) {
        close(m_fd);
    }
}

} // namespace platform::window
