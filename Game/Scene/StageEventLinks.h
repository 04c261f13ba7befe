#pragma once
// The action scene's side of the area events: what the event control reaches of the stage through the
// controllers and services that exist (the local player, the published enemy controller, the field's
// switch walls, sounds and the HUD's tutorial tips). Neighbours without a way in yet answer "none".
// Update worker only.

#include "Game/Obj/Event/EventStage.h"

#include <atomic>
#include <cstdint>

class CFieldCtrl;
class IActionHud;

class CStageEventLinks : public IEventStage {
public:
    // `sceneFlags`: the scene's flag word, whose bit 0x1 says the stage is not drawn (it is rebuilt).
    void Bind(CFieldCtrl* field, IActionHud* hud, const std::atomic<std::uint32_t>* sceneFlags) {
        m_field = field;
        m_hud = hud;
        m_sceneFlags = sceneFlags;
    }
    bool IsStageHidden() const override {
        return m_sceneFlags == nullptr || (m_sceneFlags->load(std::memory_order_relaxed) & 0x1u) != 0;
    }

    bool GetPlayerPos(Vector4* out) const override;
    void PlayCharaVoice(std::int32_t voice) override;

    bool HasEnemies() const override;
    void AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord& placement, bool separate) override;
    std::int32_t GetAliveEnemyNum() const override;
    std::int32_t GetSeparateEnemyNum() const override;
    std::int32_t CountInGroup(std::int32_t group) const override;
    std::int32_t ListPlayableVitality(float* out, std::int32_t max) const override;
    std::int32_t GetMissionLevel() const override;
    std::int32_t GetMissionTarget() const override;

    void SetFieldSwitch(std::int32_t id, bool on) override;
    void PlaySound(std::int32_t soundId) override;
    bool PlayCue(const char* name) override;
    // The HUD takes a tip when none shows; it does not tell which one shows.
    std::int32_t GetCurrentTip() const override { return m_hud != nullptr ? -1 : kNoTipControl; }
    bool ShowTip(std::int32_t tip) override;

private:
    CFieldCtrl* m_field = nullptr;
    IActionHud* m_hud = nullptr;
    const std::atomic<std::uint32_t>* m_sceneFlags = nullptr;
};
