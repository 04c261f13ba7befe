// Any bytes as the final battle's table file (first byte 0) or the enemy wave table (1): what is read
// stays inside the bytes and in range.
#include "Game/Obj/Battle/EnemyWaveCtrl.h"
#include "Game/Scene/FinalBattle/FinalBattleTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    if (data[0] == 0) {
        // The loader hands the reader an aligned copy.
        std::vector<std::uint32_t> aligned((bodySize + 3) / 4);
        if (bodySize > 0) {
            std::memcpy(aligned.data(), body, bodySize);
        }
        final_battle::FinalBattleTable table;
        if (final_battle::ReadFinalBattleTable(aligned.data(), bodySize, &table) &&
            (table.count < 0 || table.count > final_battle::kStageMax)) {
            std::abort();
        }
        return 0;
    }
    EnemyWaveList list;
    if (!ReadWaveTable(body, bodySize, &list)) {
        return 0;
    }
    for (const EnemyWave& wave : list.waves) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(wave.entries);
        if (wave.count != 0 &&
            (first < body || first + wave.count * sizeof(stEnemyWaveData) > body + bodySize)) {
            std::abort();
        }
    }
    return 0;
}
