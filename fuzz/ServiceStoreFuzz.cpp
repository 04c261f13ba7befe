// Any bytes as the game service's store of achievements and statistics, read at start: every query
// afterwards answers from what was read, and storing writes a store that reads back the same.
#include "platform/service/GameService.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const platform::service::Schema kSchema{480, {"ACH_0", "ACH_1", "ACH_2"}};

std::filesystem::path StoreFile() {
    return std::filesystem::temp_directory_path() / ("valkor-fuzz-service-" + std::to_string(getpid())) /
           "game-service" / "480" / "stats.txt";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("XDG_DATA_HOME", StoreFile().parent_path().parent_path().parent_path().c_str(), 1);
    std::filesystem::create_directories(StoreFile().parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace service = platform::service;
    {
        std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!service::Init(kSchema)) {
        return 0;
    }
    bool achieved[3] = {};
    for (std::uint32_t i = 0; i < service::GetNumAchievements(); ++i) {
        service::GetAchievement(service::GetAchievementName(i), &achieved[i % 3]);
    }
    std::int32_t whole = 0;
    float fraction = 0.0f;
    service::GetStat("stat", &whole);
    service::GetStat("stat", &fraction);
    service::StoreStats();
    service::Shutdown();
    service::Init(kSchema);
    for (std::uint32_t i = 0; i < service::GetNumAchievements(); ++i) {
        bool again = false;
        service::GetAchievement(service::GetAchievementName(i), &again);
        if (again != achieved[i % 3]) {
            std::abort();
        }
    }
    service::Shutdown();
    return 0;
}
