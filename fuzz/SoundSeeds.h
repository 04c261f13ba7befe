#pragma once
// The sound readers' seeds, apart because the sound writer's wave type shares its name with the wave
// tables' one.
#include <cstdint>
#include <string>
#include <vector>

struct SeedFile {
    std::string target;
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::vector<SeedFile> SoundSeeds();
