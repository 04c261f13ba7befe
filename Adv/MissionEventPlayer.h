#pragma once
// The action stage's story event player: CMissionEventCtrl on the stage's characters, camera, effects,
// sounds and files. The composition root registers it as the stage's event player.

#include "Adv/MissionEventCtrl.h"
#include "Game/Scene/ActionStageSeams.h"

class CActCharacter;
class CActPlayable;

class CMissionEventPlayer final : public IMissionEventPlayer, private IMissionEventStage {
public:
    static constexpr std::int32_t kPlacementCategoryEvents = 3;
    // The ground a character covers a frame while an event moves it.
    static constexpr float kWalkStep = 2.0f;

    void BindStage(CGameActionScene* stage) override { m_stage = stage; }
    void Init() override;
    void Exit() override;
    void PreloadFiles() override;
    void SetData() override;
    bool CheckTrigger(std::int32_t* triggerIndex) override;
    void Update(float dt) override;
    bool IsActive() const override { return m_ctrl.IsRunning(); }
    void Sync() override { m_ctrl.Sync(); }
    void Draw() override { m_ctrl.Draw(); }
    bool TryStart(const MissionTriggerContext& context) override;
    bool TakeFinished(std::int32_t* music) override;

    CMissionEventCtrl& Ctrl() { return m_ctrl; }
    CGameActionScene* GetStage() const { return m_stage; }

    // The cast member of that id the trigger found; for an event started without its trigger, the
    // party's character of that id; null none.
    CActCharacter* FindChara(std::int32_t chara);

private:
    CActPlayable* FindPlayable(std::int32_t chara);

    std::int32_t GetPlayState() override;
    void SetPlayState(std::int32_t state) override;
    void SetEventSwitches(bool) override {}
    std::int32_t GetPlayerChara() override;
    bool CanPlayerTakeAction() override { return true; }
    void ResetPlayerSubStates() override {}
    bool GetCharaPos(std::int32_t chara, float pos[3]) override;
    void PlaceChara(std::int32_t chara, const float pos[3]) override;
    void MoveChara(std::int32_t chara, float dirX, float dirZ) override;
    bool IsEventMode(std::int32_t chara) override;
    void SetEventMode(std::int32_t chara, bool on) override;
    void TurnChara(std::int32_t chara, float radians) override;
    void TurnCamera(float) override {}
    void PlayEventMotion(std::int32_t chara, const MissionEventMotion* motions, std::int32_t count,
                         std::int32_t coreMotion) override;
    void ReturnToAction(std::int32_t chara) override;
    void SetCharaUpdate(std::int32_t chara, bool on) override;
    void AddLiveEnemy() override;
    void RebindBrainTarget(std::int32_t) override {}
    void HideCharaParts(std::int32_t chara) override;
    void RequestEventCamera(const MissionEventCamera&) override { m_eventCamera = true; }
    bool IsEventCamera() override { return m_eventCamera; }
    void RequestPlayCamera() override;
    void CameraScreenCommand(float) override {}
    void StartFlash(float) override {}
    void StartPulse(const MissionEventPulse&) override {}
    void Fade(MissionEventFade, float) override {}
    std::int32_t CreateEffect(const char* name, std::int32_t chara, bool attached, std::int32_t joint,
                              const float offset[3]) override;
    void StopEffect(std::int32_t handle, bool immediate) override;
    std::int32_t PlayCue(const char* cue, std::int32_t player) override;
    void StopCue(const char* cue) override;
    void StopSheet(std::int32_t sheet) override;
    std::int32_t PlayMusic(std::int32_t soundId) override;
    const std::uint8_t* GetFile(FileId id, std::uint64_t* size) override;

    CGameActionScene* m_stage = nullptr;
    CMissionEventCtrl m_ctrl;
    std::int32_t m_eventId = -1;
    // The event's cast as the trigger found it: the player, its partner or one of the stage's player
    // bodies and bosses.
    struct CastMember {
        std::int32_t chara = -1;
        CActCharacter* body = nullptr;
    };
    CastMember m_cast[CMissionEventCtrl::kCastCount];
    bool m_castBound = false;
    bool m_eventCamera = false;
};
