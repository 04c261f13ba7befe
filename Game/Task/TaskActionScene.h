#pragma once
// The scene tasks of a mission: TActionScene (scene 12) hosts the action scene, drives it from the task
// tree's walks, lets a story interlude run as a child task and picks the next scene when it ends;
// CTaskTraining (scene 22) is the same with the scene's training mode on and a training stage chosen.
// CTaskPrologue (scene 11) is an empty scene that nothing in the game's flow starts.

#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>
#include <memory>

enum ActionHostState : std::int32_t {
    kActionHostStart = 0,
    kActionHostLoad = 1,
    kActionHostPlay = 2,
    kActionHostStory = 3,
    kActionHostFinish = 4,
};

inline constexpr std::int32_t kTrainingStageCount = 40;
inline constexpr std::int32_t kStoryMovieFileBase = 14386;

// The scene after a mission, from the scene flags and the mission's flow; fills the movie request
// for a story movie. The one rule of the hosts' Finish.
std::int32_t DecideActionExitScene(std::uint32_t sceneFlags);

class TActionScene : public Vyxlib::CTask {
public:
    TActionScene();
    ~TActionScene() override;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    // Forwards only while the scene loads or plays: never after Finish has run its Exit.
    void Sync() override;
    // Render worker: the scene draws only while the host plays.
    void Draw() override;
    std::uint32_t OnMessage(std::uint32_t message) override;

    virtual void Start();
    virtual void Finish();
    virtual bool Play();

    ActionHostState GetHostState() const { return static_cast<ActionHostState>(m_hostState.load()); }
    std::int32_t GetStageWord() const { return m_stageWord; }
    CGameActionScene& Scene() { return m_scene; }

protected:
    // A host of a subclass of the action scene hands in its own, constructed after this base.
    explicit TActionScene(CGameActionScene& scene);

    std::unique_ptr<CGameActionScene> m_ownScene;
    CGameActionScene& m_scene;
    // Written by the update worker, read by Draw.
    std::atomic<std::int32_t> m_hostState{kActionHostStart};
    std::int32_t m_stageWord = -1;
    std::uint8_t m_loadFailed = 0;
};

class CTaskTraining : public TActionScene {
public:
    CTaskTraining();
    void Start() override;
    void Finish() override;
    std::int32_t GetTrainingStage() const { return m_trainingStage; }

private:
    std::int32_t m_trainingStage = 0;
};

class CTaskPrologue : public Vyxlib::CTask {
public:
    std::uint32_t Init() override;
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    std::uint32_t OnMessage(std::uint32_t message) override;
    std::int32_t GetMessageCount() const { return m_messageCount; }

private:
    std::int32_t m_messageCount = 0;
};
