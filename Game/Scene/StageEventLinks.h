#pragma once
// The action scene's side of the area events: what the event control reaches of the stage through the
// controllers and services that exist (the local player, the published enemy controller, field objects
// and gimmicks, the back camera, the field's switch walls, the mission's switch list, sounds, effects
// and the HUD's tutorial tips). A neighbour that is absent answers "none". Update worker only.

#include "Game/Obj/Event/EventStage.h"

#include <atomic>
#include <cstdint>

class CCameraCtrl;
class CFieldCtrl;
class CGimmickCtrl;
class IActionHud;

// The scene's controllers the links reach; null members answer "none".
struct StageEventTargets {
    CFieldCtrl* field = nullptr;
    IActionHud* hud = nullptr;
    // The scene's flag word, whose bit 0x1 says the stage is not drawn (it is rebuilt).
    const std::atomic<std::uint32_t>* sceneFlags = nullptr;
    CCameraCtrl* cameras = nullptr;
    CGimmickCtrl* gimmicks = nullptr;
};

class CStageEventLinks : public IEventStage {
public:
    void Bind(const StageEventTargets& targets) { m_to = targets; }
    bool IsStageHidden() const override {
        return m_to.sceneFlags == nullptr || (m_to.sceneFlags->load(std::memory_order_relaxed) & 0x1u) != 0;
    }

    bool GetPlayerPos(Vector4* out) const override;
    bool IsPlayerIdleOnGround() const override;
    float GetPlayerTransformTimer() const override;
    void FillPlayerHeat() override;
    void AddPlayerGauge() override;
    void PlayPlayerSituationVoice(std::int32_t situation) override;
    void PlayCharaVoice(std::int32_t voice) override;

    bool HasEnemies() const override;
    void AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord& placement, bool separate) override;
    std::int32_t GetAliveEnemyNum() const override;
    std::int32_t GetSeparateEnemyNum() const override;
    std::int32_t CountInGroup(std::int32_t group) const override;
    std::int32_t ListPlayableVitality(float* out, std::int32_t max) const override;
    std::int32_t GetMissionLevel() const override;
    std::int32_t GetMissionTarget() const override;

    std::int32_t CountFieldObjects(std::int32_t id) const override;
    bool StartFieldObjectMotion(std::int32_t id, std::int32_t variant, Vector4* pos) override;
    bool HasGimmicks() const override { return m_to.gimmicks != nullptr; }
    void RemoveScapegoat() override;

    bool StartCameraTurn(const Vector4& target, float time) override;
    void SetFieldSwitch(std::int32_t id, bool on) override;
    std::int32_t GetFieldSwitchPairs(const std::int16_t** out) const override;
    void PlaySound(std::int32_t soundId) override;
    bool PlayCue(const char* name) override;
    bool IsMissionCallActive() const override;
    // The HUD takes a tip when none shows; it does not tell which one shows.
    std::int32_t GetCurrentTip() const override { return m_to.hud != nullptr ? -1 : kNoTipControl; }
    bool ShowTip(std::int32_t tip) override;

    std::int32_t StartEffect(const char* name, const Vector4& pos) override;
    void StopEffect(std::int32_t handle) override;
    void EndEffect(std::int32_t handle) override;

private:
    StageEventTargets m_to;
};
