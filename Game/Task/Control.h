#pragma once
// The top controller: root of the task tree and the program's scene switch. Each frame its update
// creates the task of a requested scene under itself; the old scene task ends itself.

#include "Source_Dx11/System/Task.h"

#include "Engine/File/FileNameInfo.h"
#include "Game/Task/SceneSwitch.h"

#include <cstdint>
#include <span>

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

// Every file id of a character's resource-id record (its 88 ids) becomes -1.
void ClearCharaResID(std::span<FileId, 88> ids);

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
