#pragma once
// What the area events reach of the stage around them: the local player, the enemy controller, field
// objects and gimmicks, the camera, sounds, effects and the tip control. The action scene fills it over
// its controllers; a neighbour that is absent answers as "none" (the defaults). Update worker only.

#include "Game/Placement/PlacementRecord.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

struct EnemyAppearRecord;

class IEventStage {
public:
    virtual ~IEventStage() = default;

    // The local player: its position (false: no local player), its transformation timer, whether it
    // stands idle on the ground (action category 4 number 3, ground state 0).
    virtual bool GetPlayerPos(Vector4* /*out*/) const { return false; }
    virtual float GetPlayerTransformTimer() const { return 0.0f; }
    virtual bool IsPlayerIdleOnGround() const { return false; }
    virtual void FillPlayerHeat() {}
    virtual void AddPlayerGauge() {}
    virtual void PlayPlayerSituationVoice(std::int32_t /*situation*/) {}
    // The current player character says `voice`, interrupting.
    virtual void PlayCharaVoice(std::int32_t /*voice*/) {}

    // The enemy controller. `placement` is copied to its placement slot before the appear.
    virtual bool HasEnemies() const { return false; }
    virtual void AppearEnemy(const EnemyAppearRecord& /*record*/, const PlacementRecord& /*placement*/,
                             bool /*separate*/) {}
    virtual std::int32_t GetAliveEnemyNum() const { return 0; }
    virtual std::int32_t GetSeparateEnemyNum() const { return 0; }
    virtual std::int32_t CountInGroup(std::int32_t /*group*/) const { return 0; }
    // The vitality percentages of the set-up, active player-bodied enemies (at most `max`); the count.
    virtual std::int32_t ListPlayableVitality(float* /*out*/, std::int32_t /*max*/) const { return 0; }
    // The mission's level and target for enemies without their own.
    virtual std::int32_t GetMissionLevel() const { return 0; }
    virtual std::int32_t GetMissionTarget() const { return 0; }

    // Field objects: active objects of `id` (-1: any); the objects of `id` (and `variant`, -1 any)
    // start their motion, the position of the first that started goes to `pos`; false when none did.
    virtual std::int32_t CountFieldObjects(std::int32_t /*id*/) const { return 0; }
    virtual bool StartFieldObjectMotion(std::int32_t /*id*/, std::int32_t /*variant*/, Vector4* /*pos*/) {
        return false;
    }
    // The gimmick control exists; its scapegoat statue is removed.
    virtual bool HasGimmicks() const { return false; }
    virtual void RemoveScapegoat() {}

    // The back camera turns towards `target` over `time` frames; false without a camera control.
    virtual bool StartCameraTurn(const Vector4& /*target*/, float /*time*/) { return false; }
    // The field's switch wall `id`.
    virtual void SetFieldSwitch(std::int32_t /*id*/, bool /*on*/) {}
    // The mission's field-switch list: pairs of {stage index, switch id}; the pair count.
    virtual std::int32_t GetFieldSwitchPairs(const std::int16_t** out) const {
        *out = nullptr;
        return 0;
    }

    virtual void PlaySound(std::int32_t /*soundId*/) {}
    // False when the cue does not exist.
    virtual bool PlayCue(const char* /*name*/) { return false; }
    virtual bool IsMissionCallActive() const { return false; }

    // The tutorial-tip control: its current tip (-1 none shown; kNoTipControl without a control) and a
    // request to show tip 0..10 (false: refused).
    static constexpr std::int32_t kNoTipControl = -2;
    virtual std::int32_t GetCurrentTip() const { return kNoTipControl; }
    virtual bool ShowTip(std::int32_t /*tip*/) { return false; }

    // The stage is not drawn now (its rebuild), so pieces the render worker drew may be freed.
    virtual bool IsStageHidden() const { return true; }

    // Effects: a started effect's handle (-1 none, or when 192 live); stop at once, or let it end.
    virtual std::int32_t StartEffect(const char* /*name*/, const Vector4& /*pos*/) { return -1; }
    virtual void StopEffect(std::int32_t /*handle*/) {}
    virtual void EndEffect(std::int32_t /*handle*/) {}
};
