// Any bytes as a game save and as the system save: the reader refuses every file that is not exactly
// a save, and what it accepts is applied to the game and system work with their fix-ups.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/PcSaveSystem.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("valkor-fuzz-" + std::to_string(getpid()) + ".dat");
    static const bool started = [] {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        CGameCom::InitSystemWork();
        CGameCom::InitGameWork();
        return true;
    }();
    (void)started;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static std::vector<std::uint8_t> body(kGameSaveBody);
    std::uint8_t header[kSaveHeaderData];
    for (const std::uint32_t bodySize : {kGameSaveBody, kSystemSaveBody}) {
        SaveReadRequest request;
        request.path = file.c_str();
        request.body = body.data();
        request.bodySize = static_cast<std::int32_t>(bodySize);
        request.header = header;
        if (CPcSaveSystem::Load(request) != 0) {
            continue;
        }
        if (bodySize == kGameSaveBody) {
            CGameCom::AfterLoadGameData(body.data());
        } else {
            CGameCom::AfterLoadSystemData(body.data());
        }
    }
    SaveReadRequest list;
    list.path = file.c_str();
    list.header = header;
    list.flags = kReadHeaderOnly;
    CPcSaveSystem::Load(list);
    return 0;
}
