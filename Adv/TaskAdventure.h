#pragma once
// The story task: plays the story parts of the current mission. For each part it loads the part's
// script and files a step a frame, runs the script while drawing the story scene, then loads the next
// part in place or ends and asks for the next scene. Scene 15 of the top controller, and a child of a
// mission's host task for a story inside a mission.
//
// Threads: Update on the update worker; Sync on the main thread while both workers wait hands the mode,
// the layout's texts and the scene lists to the draw side; Draw on the render worker reads only those.
// A part's files are released only once a sync walk has handed over a mode that draws nothing.

#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectLoader.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/System/Task.h"

#include <cstdint>

class CTaskAdventure : public Vyxlib::CTask {
public:
    static constexpr std::int32_t kBankSlots = 16;
    static constexpr std::int32_t kPropFiles[3] = {9348, 9349, 9350};
    static constexpr std::int32_t kCameraFile = 10306;
    static constexpr std::int32_t kEffectFiles[2] = {14163, 14090};
    static constexpr std::uint64_t kEffectHeapSize = 0x400000;

    CTaskAdventure();
    ~CTaskAdventure() override;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Sync() override;
    void Draw() override;
    std::uint32_t OnMessage(std::uint32_t message) override;

    virtual void InitScene();
    virtual bool Exit(bool reload);
    virtual void Free();
    virtual bool PrepareScript();
    virtual bool Load();
    virtual void ResetLoadStep() { m_loadStep = 0; }
    virtual void AfterLoad();
    // 0 running, 1 skipped, 2 ended.
    virtual std::int32_t UpdateStory(bool run);
    virtual std::int32_t ClearMode();

    void RequestBank(std::int32_t bank);
    void ReleaseBanks();

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetDrawMode() const { return m_drawMode; }
    std::int32_t GetBank(std::int32_t i) const { return m_banks[i]; }
    CAdvScriptCtrl& GetScript() { return m_script; }
    CAdvLayout& GetLayout() { return m_layout; }

private:
    void SetMode(std::int32_t mode);
    void SetupDrawState();
    void FreeEffectHeap();

    std::int32_t m_mode = 0;
    std::int32_t m_loadStep = 0;
    CAdvFieldCtrl m_field;
    CAdvPlayer m_player;
    CAdvLayout m_layout;
    CAdvScriptCtrl m_script;
    CAdvCamera m_camera;
    CAdvShadowCtrl m_shadow;
    CEffectCtrl m_effect;
    CEffectLoader m_effectLoader;
    CAdvTarget m_target;
    AdvModelCtrl m_models;
    CGamePostEffect m_postEffect;
    ScenePresetRef m_presetRef; // the post effect's area reference: none, the story holds its sets
    // Per effect file: 1 when the host had built it before the part (the host frees it, not the story).
    std::uint8_t m_borrowedEffectFiles[2] = {};
    // The effect controller's 4 MiB heap from the game heap; null runs the part without effects.
    void* m_effectHeap = nullptr;
    float m_timer = 0.0f;
    std::int32_t m_banks[kBankSlots] = {};
    std::uint8_t m_achieved = 0;
    // Written only in Sync: the mode the draw side draws, and the one before it.
    std::int32_t m_drawMode = 0;
    std::int32_t m_lastSyncedMode = 0;
};
