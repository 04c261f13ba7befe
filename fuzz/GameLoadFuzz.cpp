// Any bytes as the body of a game save (zero-filled to 1 MiB as a short file loads): after the load every
// field used as an index lies inside its range, the option screen's values load and store inside their
// rows, and a second save and load of the result does not fail.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Menu/Ui/OptionCtrlQvx.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CGameCom::InitSystemWork();
    return 0;
}

namespace {

void CheckDress(const CharaDressData& dress) {
    for (int k = 0; k < 2; ++k) {
        if (dress.lingerie[k] < -1 || dress.lingerie[k] > 239) {
            std::abort();
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (dress.hairColour[k] < 0 || dress.hairColour[k] > 4) {
            std::abort();
        }
    }
    for (const AccessorySlot& slot : dress.slot) {
        if (slot.item < -1 || slot.item > 4499 || slot.joint < -1 || slot.joint > 17) {
            std::abort();
        }
    }
}

// The highest value of each of the 76 option values (the lowest is 0 for all).
std::int32_t OptionValueMax(int k) {
    constexpr std::int32_t kFirst[25] = {100, 100, 100, 34, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 9, 5, 1, 2, 1, 1, 1, 1, 1, 2};
    if (k < 25) {
        return kFirst[k];
    }
    return k < OptionValues::kPads ? 0xED : k < OptionValues::kMouse ? 24 : 23;
}

void CheckOptionValues() {
    for (int pass = 0; pass < 2; ++pass) {
        OptionValues values;
        OptionCtrlQvx::LoadValues(values);
        for (int k = 0; k < OptionValues::kCount; ++k) {
            if (values.v[static_cast<std::size_t>(k)] < 0 || values.v[static_cast<std::size_t>(k)] > OptionValueMax(k)) {
                std::abort();
            }
        }
        OptionCtrlQvx::StoreValues(values);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto image = std::make_unique<GameWork>();
    std::memset(image.get(), 0, sizeof(GameWork));
    std::memcpy(image.get(), bytes, std::min(size, sizeof(GameWork)));
    CGameCom::AfterLoadGameData(image.get());
    const GameWork& game = GetGameWork();
    for (int c = 0; c < kPlayableCount; ++c) {
        CheckDress(game.chara[c].dress);
        CharaResID ids;
        CGameCom::SetupCharaResIDFromSave(&ids, c);
    }
    if (game.player >= static_cast<std::uint32_t>(kPlayableCount) || game.sysVoiceChara < 0) {
        std::abort();
    }
    CheckOptionValues();
    CGameCom::AfterLoadGameData(CGameCom::MakeSaveImage());
    return 0;
}
