// Any bytes as file 14407 (a raw block holding the sectioned voice tables): set up as the boot does,
// then every character's first voices are looked up.
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CResManager::MakeBuffer(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (2u << 20)) {
        return 0;
    }
    void* block =
        CResManager::AllocWorkBuffer(CDefSound::kVoiceTableFile, static_cast<std::uint32_t>(size), 0, 0, 0);
    if (block == nullptr) {
        return 0;
    }
    std::memcpy(block, data, size);
    CResManager::LoadEnd(CDefSound::kVoiceTableFile);
    CResManager::RegisterData(CDefSound::kVoiceTableFile);
    CDefSound::SetupVoiceTable();
    for (std::int32_t chara = 0; chara < CDefSound::kVoiceTableCount; ++chara) {
        for (std::int32_t voice = 0; voice < 4; ++voice) {
            if (const char* name = CDefSound::GetVoiceCueName(chara, voice, 0)) {
                (void)std::strlen(name);
            }
        }
    }
    CResManager::FreeData(CDefSound::kVoiceTableFile);
    CDefSound::SetupVoiceTable();
    return 0;
}
