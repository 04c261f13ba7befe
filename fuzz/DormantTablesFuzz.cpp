// Any bytes as the enemy wave table: the waves read stay inside the bytes.
#include "Game/Obj/Battle/EnemyWaveCtrl.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnemyWaveList list;
    if (!ReadWaveTable(data, size, &list)) {
        return 0;
    }
    for (const EnemyWave& wave : list.waves) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(wave.entries);
        if (wave.count != 0 && (first < data || first + wave.count * sizeof(stEnemyWaveData) > data + size)) {
            std::abort();
        }
    }
    return 0;
}
