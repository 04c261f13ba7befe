#pragma once
// The final battle: a mission played as a chain of up to ten stages on one field. Every fighter, the
// player's own included, is a player body of the enemy controller made before play; between stages the
// director parks who leaves and places the next party and opponents, the player takes the stage's
// leader and the leader's theme plays. Once every opponent of the last stage lies dead the won flag
// rises, which the mission's clear condition of kind 15 reads. Nothing in the present flows starts it.

#include "Game/Scene/FinalBattle/FinalBattleTable.h"
#include "Game/Scene/FinalBattle/FlowProducer.h"
#include "Game/Scene/FinalBattle/StageDirector.h"
#include "Game/Scene/GameActionScene.h"

#include <cstdint>

namespace final_battle {

// The battle's flags: active while a final battle's host lives (the characters read the play work's
// copy), won once its last stage is down, and the last finished stage.
bool IsFinalBattleWon();
void SetFinalBattleWon(bool on);
std::int16_t GetSavedStage();

// The character sets the battle asks for, one id a call.
struct CCharaSetQueue {
    const FinalBattleTable* table = nullptr;
    std::int32_t next = 0;
    std::uint8_t done = 0;
};

} // namespace final_battle

class CFinalBattleScene : public CGameActionScene {
public:
    static constexpr std::int32_t kThemeMission = 13;

    CFinalBattleScene();
    ~CFinalBattleScene() override;

    void Init() override;
    void Exit() override;
    bool Load(Vyxlib::CTask* host) override;
    bool SceneStageIntro(Vyxlib::CTask* host) override;
    bool SceneStart(Vyxlib::CTask* host) override;
    bool SceneEventStart(Vyxlib::CTask* host) override;
    bool SceneHudOn(Vyxlib::CTask* host) override;
    bool SceneUpdate(Vyxlib::CTask* host) override;
    bool SceneCharaProduction(Vyxlib::CTask* host) override;
    void AfterLoad(Vyxlib::CTask* host) override;
    void StartPlay(Vyxlib::CTask*) override {}
    void StartSound() override;
    void CreateCasts() override;
    void CreatePlayer() override {}
    void UpdateCharacters(Vyxlib::CCamera* camera) override;
    bool RequestCharaSets(Vyxlib::CTask*) override { return true; }
    void RequestDefaultCamera() override;
    bool IsTargetFlagSet() const override { return final_battle::IsFinalBattleWon(); }

    void CallAfterLoad(Vyxlib::CTask* host);
    void StartFinalBattle(Vyxlib::CTask* host);
    bool UpdateCharaSetRequest();
    void AppearAllCharas();
    void ParkAllCharas();
    void MarkStageSlots();
    // The player controller's control mode becomes the production's 6, the mode before it kept.
    void EnterProductionMode();
    void CheckStageClear();
    void PlaySmokeAt(const Vector4& pos);

    final_battle::CStageDirector& Director() { return m_director; }
    final_battle::CFlowProducer& Producer() { return m_producer; }
    const final_battle::FinalBattleTable& Table() const { return m_table; }
    std::uint32_t GetBattleLoadStep() const { return m_loadStep; }
    std::int32_t GetTheme() const { return m_theme; }

private:
    bool LoadStep(Vyxlib::CTask* host);

    // The production's reach into this scene's controllers.
    class FlowStage final : public final_battle::IFlowStage {
    public:
        explicit FlowStage(CFinalBattleScene& scene) : m_scene(scene) {}
        float FrameFactor() const override;
        bool GetCutin(bool* running, std::int32_t* id) const override;
        std::int32_t ListFighters(CActPlayable* out[final_battle::kFighterMax]) override;
        bool IsVoicePlaying() const override;
        void PlayVoice(const char* cue) override;
        final_battle::BalloonState GetBalloon() const override;
        void CloseBalloon() override;
        void ReplaceBalloonText(std::int32_t textId) override;
        void ShowInfoText(std::int32_t textId) override;
        EffectHandle CreateEffect(const char* name, const Vector4& pos, const Vector4& colour,
                                  const Vector4& scale) override;
        bool IsEffectLive(EffectHandle handle) override;
        bool GetEffectPos(EffectHandle handle, Vector4* pos) override;
        void SetEffectPos(EffectHandle handle, const Vector4& pos) override;
        void StopEffect(EffectHandle handle) override;
        void CreateHit(const AtkHitParam& param) override;
        void SetGameSpeed(float speed) override;
        void SetPlayerControl(bool on) override;
        bool IsInFoughtParty(std::int32_t id) const override;
        void SwitchPlayer(std::int32_t id) override;

    private:
        CFinalBattleScene& m_scene;
    };

    std::uint32_t m_loadStep = 0;
    std::uint32_t m_loadSubStep = 0;
    float m_startTimer = 0.0f;
    std::uint8_t m_stageStarted = 0;
    std::int32_t m_theme = -1;
    std::uint8_t m_stageAdvanced = 0;
    final_battle::ControlLinks m_links;
    final_battle::FinalBattleTable m_table{};
    final_battle::CCharaSetQueue m_queue;
    final_battle::CStageDirector m_director;
    final_battle::CFlowProducer m_producer;
    FlowStage m_flowStage{*this};
};
