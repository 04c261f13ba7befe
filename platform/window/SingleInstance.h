#pragma once
// The single-instance check: a per-user lock file named from the window class and title, held with
// flock for as long as the lock object lives (the program keeps it for the life of the process).
// The folder is $XDG_RUNTIME_DIR, else the system's temporary folder with the user id in the name.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::window {

class SingleInstanceLock {
public:
    enum class Result : std::uint8_t {
        kAcquired,       // this is the first instance
        kAlreadyRunning, // another process holds the lock
        kUnavailable,    // no lock file could be made; the check cannot be done
    };

    // On kAcquired `lock` holds the lock; otherwise it is left empty.
    static Result Acquire(const std::string& windowClass, const std::string& title,
                          std::unique_ptr<SingleInstanceLock>& lock);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // The lock file's path for a class and title.
    static std::filesystem::path PathFor(const std::string& windowClass, const std::string& title);

private:
    SingleInstanceLock(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    std::filesystem::path m_path;
};

} // namespace platform::window
