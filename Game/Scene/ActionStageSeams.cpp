/*
 * Holds the hook tables that higher layers register and supplies the default file services for the
 * stage's load steps. Those services forward to the load and resource managers, and their lookups
 * first check that the file is built.
 */
#include "Game/Scene/ActionStageSeams.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"

namespace {

// Written by the composition root before the first frame; read on the update worker.
ActionStageUiHooks g_uiHooks;
StoryModeHooks g_storyHooks;

class CResourceStageFiles : public IStageFiles {
public:
    void RequestLoad(FileId id, std::int32_t category) override { CLoadManager::RequestLoad(id, category); }
    bool IsLoadEnd() override { return CLoadManager::IsLoadEnd(); }
    void FreeData(FileId id) override {
        if (id >= 0) {
            CResManager::FreeData(id);
        }
    }
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        *size = 0;
        if (id < 0 || !CResManager::IsBuilt(id)) {
            return nullptr;
        }
        return static_cast<const std::uint8_t*>(CResManager::GetData(id, size));
    }
    std::int32_t GetKazCount(FileId id) override {
        return id >= 0 && CResManager::IsBuilt(id) ? CResManager::GetKazNum(id) : 0;
    }
    const Vyxlib::CKaz* GetKaz(FileId id, std::int32_t n) override {
        // GetKazCount returns 0 for a negative or unbuilt id, so this one range check also covers
        // the id.
        return n >= 0 && n < GetKazCount(id) ? CResManager::GetKaz(id, n) : nullptr;
    }
    std::int32_t GetRuvCount(FileId id) override {
        return id >= 0 && CResManager::IsBuilt(id) ? CResManager::GetRuvNum(id) : 0;
    }
    const Vyxlib::CRuv* GetRuv(FileId id, std::int32_t n) override {
        return n >= 0 && n < GetRuvCount(id) ? CResManager::GetRuv(id, n) : nullptr;
    }
};

} // namespace

void SetActionStageUiHooks(const ActionStageUiHooks& hooks) {
    // Replaces the whole table by copy, so a hook left unset in `hooks` clears the one registered
    // before.
    g_uiHooks = hooks;
}

const ActionStageUiHooks& GetActionStageUiHooks() {
    return g_uiHooks;
}

void SetStoryModeHooks(const StoryModeHooks& hooks) {
    g_storyHooks = hooks;
}

const StoryModeHooks& GetStoryModeHooks() {
    return g_storyHooks;
}

IStageFiles& GetDefaultStageFiles() {
    // Built on the first call and shared by every caller, who must not delete it.
    static CResourceStageFiles files;
    return files;
}
