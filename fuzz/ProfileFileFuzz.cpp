// Any bytes as config.ini: the settings reader takes every value it knows, whatever the file holds.
#include "platform/os/ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the input to a temporary file, then reads it back through the string and integer readers
// for each pairing of section and key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("valkor-fuzz-" + std::to_string(getpid()) + ".ini");
    {
        // The inner scope closes the stream, so the bytes are flushed before the readers open the
        // file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* section : {"version_param", "screen_param", "language_param"}) {
        for (const char* key : {"version_number", "screen_type", "screen_size", "language_type"}) {
            platform::os::ReadProfileInt(file, section, key, 4);
            if (const auto value = platform::os::ReadProfileString(file, section, key)) {
                platform::os::ParseProfileInt(*value);
            }
        }
    }
    return 0;
}
