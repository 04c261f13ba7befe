// Any bytes as file 14407 (a raw block holding the sectioned voice tables): set up as the boot does,
// then every character's first voices are looked up.
#include "Game/Sound/DefSound.h"
#include "fuzz/FuzzResource.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (2u << 20)) {
        return 0;
    }
    if (!BuildFuzzFile(CDefSound::kVoiceTableFile, data, size, 0, 0)) {
        return 0;
    }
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
