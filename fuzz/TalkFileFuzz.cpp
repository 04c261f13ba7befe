// Any bytes as the talk files: a 32-bit length, then that many bytes of file 14061 (the subtitle tables)
// and the rest as file 14084 (the key list and the talk sets), each a raw block. The talk is set up for
// character 0 and each mission kind, and every talk type is played through to its end.
#include "Game/Sound/ActTalkManager.h"
#include "fuzz/FuzzResource.h"

#include <cstdint>
#include <cstring>

namespace {

void PlayEveryType(CActTalkManager& talk) {
    talk.RequestResource();
    for (std::int32_t type = 0; type < 3; ++type) {
        if (!talk.Activate(type)) {
            continue;
        }
        for (int frame = 0; frame < 4000 && talk.IsTalking(); ++frame) {
            talk.Update(1.0f);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(8u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t first = 0;
    if (size < 4 || size > (2u << 20)) {
        return 0;
    }
    std::memcpy(&first, data, 4);
    if (first > size - 4) {
        return 0;
    }
    if (!BuildFuzzFile(CActTalkManager::kSubtitleFile, data + 4, first, 0, 0) ||
        !BuildFuzzFile(CActTalkManager::kTalkSetFile, data + 4 + first, size - 4 - first, 0, 0)) {
        CResManager::FreeData(CActTalkManager::kSubtitleFile);
        return 0;
    }
    CActTalkManager talk;
    talk.Init(0, true, nullptr);
    PlayEveryType(talk);
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        talk.InitMission(kind, kind, nullptr);
        PlayEveryType(talk);
    }
    talk.Exit();
    CResManager::FreeData(CActTalkManager::kSubtitleFile);
    CResManager::FreeData(CActTalkManager::kTalkSetFile);
    return 0;
}
