#pragma once
// The top controller: root of the task tree and the program's scene switch. Each frame its update
// creates the task of a requested scene under itself; the old scene task ends itself.

#include "Source_Dx11/System/Task.h"

#include "Engine/File/FileNameInfo.h"

#include <cstdint>
#include <span>

using SCENE_ID = std::int32_t;

inline constexpr SCENE_ID kSceneCount = 25;
inline constexpr Vyxlib::TASK_PRIORITY kPriorityCommonBack = 31;
inline constexpr Vyxlib::TASK_PRIORITY kPriorityScene = 16;
inline constexpr Vyxlib::TASK_PRIORITY kPriorityCommon = 0;

class TControl : public Vyxlib::CTask {
public:
    TControl();
    ~TControl() override;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Draw() override;
};

struct MovieRequest {
    std::uint32_t fileId = 0;
    std::uint8_t setting1 = 0;
    std::uint8_t setting2 = 0;
    std::uint32_t setting3 = 0;
    std::uint8_t setting4 = 0;
    std::uint8_t setting5 = 0;
};

// The two flags the training and action scenes read; TControl::Init clears both.
struct SceneFlags {
    std::uint32_t training = 0;
    std::uint8_t action = 0;
};
SceneFlags& GetSceneFlags();

// Every file id of a character's resource-id record (its 88 ids) becomes -1.
void ClearCharaResID(std::span<FileId, 88> ids);

// The last request before the controller's next update wins.
void SetNextScene(SCENE_ID scene);
void RequestActionScene(std::int32_t kind);
void RequestMovieScene(std::uint32_t movieFileId);

SCENE_ID GetNextScene();
SCENE_ID GetCurrentScene();
SCENE_ID GetPreviousScene();
std::int32_t GetTrainingStageOverride();
const MovieRequest& GetMovieRequest();

// Constructs the task of one scene with new; null when the scene has no task (yet).
using SceneTaskFactory = Vyxlib::CTask* (*)();
// One scene of the program's scene table: the class name each switch logs and its task's constructor.
struct SceneEntry {
    const char* name;
    SceneTaskFactory factory;
};
// The program's scene table by SCENE_ID, handed over by the composition root before the controller
// runs; copied. An id without an entry creates nothing.
void SetSceneTable(std::span<const SceneEntry, kSceneCount> table);
// Puts a stand-in in front of a scene's task and returns the constructor the scene had (for tests and
// tools); null takes the stand-in away, so the table's task is made again. Ids outside 0..24 are ignored.
SceneTaskFactory ReplaceSceneTaskFactory(SCENE_ID scene, SceneTaskFactory factory);
