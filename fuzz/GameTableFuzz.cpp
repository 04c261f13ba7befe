// Any bytes as one of the static game tables (the first byte picks which), then every reader of the
// tables asked with ids in and out of range (the boss gauge's segments and the pause menu's training
// entries among them), and the bytes as move-list data: nothing reads outside them.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Ui/Hud/HudParts.h"
#include "Ui/Hud/PauseMenuUI.h"

#include <algorithm>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const FileId id = CGameCom::kStaticTableIds[bytes[0] % std::size(CGameCom::kStaticTableIds)];
    const std::vector<std::uint8_t> table(bytes + 1, bytes + size);
    CGameCom::ResetStaticTables();
    CGameCom::BindStaticTable(id, table.data(), table.size());
    CGameCom::SetupStaticDefaults();
    for (std::int32_t n = -1; n < 4; ++n) {
        CGameCom::PickWeighted(n);
        float position[4];
        float rotation[4];
        const float at[3] = {0, 0, 0};
        CGameCom::FindNearestPoint(position, rotation, at, n);
        CGameCom::GetPoint(position, rotation, n, n + 1);
    }
    for (std::int32_t c = -1; c <= 70; c += 7) {
        CharaDressData dress;
        CGameCom::GetDefaultDress(&dress, c);
        CGameCom::GetLevelFromExp(c, 0xFFFFFFFF);
    }
    CGameCom::GetLingerieTexResID(289, 5, 1);
    // The boss gauge's segments from any pair record: bounds stay ordered within 0..100.
    for (std::int32_t c = -1; c <= 100; ++c) {
        std::uint32_t record[7] = {};
        if (!CGameCom::FindStaticPairEntry(c, 0, record)) {
            continue;
        }
        const BossSegments segments = BossSegmentsOf(record);
        for (std::int32_t k = 0; k < segments.count; ++k) {
            if (segments.lower[k] < 0 || segments.lower[k] > segments.upper[k] || segments.upper[k] > 100) {
                __builtin_trap();
            }
        }
    }
    // The training table as the pause menu's enemy page reads it: every entry its header counts and
    // one either side; what it takes names an enemy in 0..101 and allows at least one.
    if (std::int32_t header[3] = {}; CGameCom::GetTrainingHeader(header)) {
        for (std::int32_t n = -1; n <= std::clamp(header[2], 0, 4096); ++n) {
            std::int32_t entry[6] = {};
            if (ReadTrainingEnemy(n, entry) && (entry[0] < 0 || entry[0] > 101 || entry[2] < 1)) {
                __builtin_trap();
            }
        }
    }
    // The same bytes as the move-list data the level-up test reads.
    for (std::int32_t c = -1; c <= 70; c += 7) {
        CGameCom::IsLevelUpUnlock(table.data(), table.size(), c, c % 5, 49);
    }
    CGameCom::ResetStaticTables();
    return 0;
}
