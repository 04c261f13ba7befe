#pragma once
// What the action stage asks of higher layers (the common UI's loading screens and widgets, story mode)
// and of the file services, as hooks and interfaces those layers register. With nothing registered the
// stage runs without them: loading screens are ready at once, no story trigger is found and a story
// interlude returns at once.

#include "Engine/File/FileNameInfo.h"
#include "Source_Dx11/System/Task.h"

#include <cstdint>

namespace Vyxlib {
class CKaz;
class CRuv;
}
class CGameActionScene;
class CActCharacter;

// The common UI as the host and the closing phases use it. An unset hook does nothing; the tests answer
// as a screen without that widget would.
struct ActionStageUiHooks {
    void (*startLoading)() = nullptr;
    void (*endLoading)() = nullptr;
    void (*openWipe2)() = nullptr;
    void (*closeWipe2)() = nullptr; // only when it is open
    // The loading indicator alone, shown over the second wipe while a story mission loads.
    void (*startLoadingIndicator)() = nullptr;
    void (*closeLoadingIndicator)() = nullptr;
    bool (*isFusumaReady)() = nullptr;   // unset: ready
    bool (*isLoadingActive)() = nullptr; // unset: not active
    void (*openFailure)() = nullptr;
    // The wipe of the clear production.
    void (*openWipe)() = nullptr;
    bool (*isWipeCovering)() = nullptr; // unset: covering (nothing to wait for)
    // The loading failure in the message window.
    void (*showLoadFailure)() = nullptr;
};
void SetActionStageUiHooks(const ActionStageUiHooks& hooks);
const ActionStageUiHooks& GetActionStageUiHooks();

// What the scene hands the event player when a type-33 area fires: the area's position and yaw, the
// local player, party member 1, and the player bodies and bosses that stand on the stage.
struct MissionTriggerContext {
    static constexpr std::int32_t kEnemyMax = 32;
    float pos[4] = {};
    CActCharacter* player = nullptr;
    CActCharacter* partner = nullptr;
    CActCharacter* enemies[kEnemyMax] = {};
    std::int32_t enemyNum = 0;
};

// Story mode's in-mission event player, as the scene drives it. Update worker except Sync (sync walk)
// and Draw (render worker, reading what Sync handed over).
class IMissionEventPlayer {
public:
    virtual ~IMissionEventPlayer() = default;
    virtual void Init() = 0;
    virtual void Exit() = 0;
    virtual void PreloadFiles() = 0;
    virtual void SetData() = 0;
    // A trigger of the mission matches the stage; its index.
    virtual bool CheckTrigger(std::int32_t* triggerIndex) = 0;
    virtual void Update(float dt) = 0;
    virtual bool IsActive() const = 0;
    virtual void Sync() = 0;
    virtual void Draw() = 0;
    // The stage the player's events act on; before Init.
    virtual void BindStage(CGameActionScene* /*stage*/) {}
    // A type-33 area fired: true when an event starts.
    virtual bool TryStart(const MissionTriggerContext& /*context*/) { return false; }
    // An event has finished since the last call: true once, with the music it took over (-1 none).
    virtual bool TakeFinished(std::int32_t* music) {
        *music = -1;
        return false;
    }
};

// Story mode's entries. createStoryTask makes the story interlude's task, which posts a message to its
// parent when it ends; missionEventPlayer gives the player the scene drives (null: none).
struct StoryModeHooks {
    Vyxlib::CTask* (*createStoryTask)() = nullptr;
    IMissionEventPlayer* (*missionEventPlayer)() = nullptr;
};
void SetStoryModeHooks(const StoryModeHooks& hooks);
const StoryModeHooks& GetStoryModeHooks();

// The file services of the load steps: the load manager and the resource records by default; tests
// script them.
class IStageFiles {
public:
    virtual ~IStageFiles() = default;
    virtual void RequestLoad(FileId id, std::int32_t category) = 0;
    virtual bool IsLoadEnd() = 0;
    virtual void FreeData(FileId id) = 0;
    // The built file's bytes, null when it is not loaded.
    virtual const std::uint8_t* GetData(FileId id, std::uint64_t* size) = 0;
    // The built file's camera motions (none when it is not loaded).
    virtual std::int32_t GetKazCount(FileId /*id*/) { return 0; }
    virtual const Vyxlib::CKaz* GetKaz(FileId /*id*/, std::int32_t /*n*/) { return nullptr; }
    // Its motions likewise.
    virtual std::int32_t GetRuvCount(FileId /*id*/) { return 0; }
    virtual const Vyxlib::CRuv* GetRuv(FileId /*id*/, std::int32_t /*n*/) { return nullptr; }
};
IStageFiles& GetDefaultStageFiles();
