#pragma once
// Stage file services that have everything loaded and hold nothing: the base of the tests' scripted files.
#include "Game/Scene/ActionStageSeams.h"

class IdleStageFiles : public IStageFiles {
public:
    void RequestLoad(FileId, std::int32_t) override {}
    bool IsLoadEnd() override { return true; }
    void FreeData(FileId) override {}
    const std::uint8_t* GetData(FileId, std::uint64_t* size) override {
        *size = 0;
        return nullptr;
    }
};
