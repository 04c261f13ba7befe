/*
 * Looks up single figures in the kernel's /proc text files, opening the file anew on each call so
 * the answer is current.
 */
#include "platform/os/SystemMemory.h"

#include <fstream>
#include <string>

namespace platform::os {

namespace {

// Reads "<key> <value> kB" from a /proc status file.
std::uint64_t ReadKilobytes(const char* path, const std::string& key) {
    std::ifstream file(path);
    std::string name;
    while (file >> name) {
        std::uint64_t value = 0;
        // The key includes its colon, as names are read up to white space; "VmRSS: 2048 kB" gives
        // 2097152 bytes.
        if (name == key && file >> value) {
            return value * 1024u;
        }
        file.ignore(4096, '\n');
    }
    return 0;
}

} // namespace

std::uint64_t AvailablePhysicalMemory() {
    return ReadKilobytes("/proc/meminfo", "MemAvailable:");
}

std::uint64_t ResidentMemory() {
    return ReadKilobytes("/proc/self/status", "VmRSS:");
}

} // namespace platform::os
