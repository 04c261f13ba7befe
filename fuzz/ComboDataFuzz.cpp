// Any bytes as the move-list data (file 14409) after three bytes of level and ranks: the combo page
// builds its list for every character and style: nothing is read outside the data, and no part group
// or the visibility queue runs past its parts.
#include "Menu/Ui/ProfileCombo.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CGameCom::InitGameWork();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t level = bytes[0], first = bytes[1], second = bytes[2];
    // A copy of the exact size: the data's last byte is where a reader must stop.
    const std::vector<std::uint8_t> data(bytes + 3, bytes + size);
    CProfileCombo page;
    page.Init();
    page.SetComboData(data.data(), data.size());
    for (std::uint32_t chara = 0; chara <= kPlayableCount; ++chara) {
        for (std::int32_t style = 0; style < 3; ++style) {
            page.SetData(chara, level, first, second, style, 0);
            for (std::int32_t group = 0; group < CProfileCombo::kGroupCount; ++group) {
                if (page.GetUsed(group) > CProfileCombo::GroupSize(group)) {
                    std::abort();
                }
            }
            if (page.GetQueueCount() > CProfileCombo::kQueueSize) {
                std::abort();
            }
            page.ClearPartsVisible();
        }
    }
    page.Exit();
    return 0;
}
