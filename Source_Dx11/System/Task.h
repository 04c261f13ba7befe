#pragma once
// Node of the engine's task tree. The update walk runs on the update worker while the draw walk runs
// on the render worker, so the draw walk never reads the links or states that update code changes:
// it follows a draw-side copy of them that the sync walk publishes while both workers wait.

#include <cstdint>

namespace Vyxlib {

enum TASK_STATE : std::uint32_t {
    kTaskInit = 0,
    kTaskRun = 1,
    kTaskChildrenOnly = 2,
    kTaskEnd = 3,
    kTaskSuspended = 0x10, // bit: the task and its subtree are skipped by the update and draw walks
};

using TASK_PRIORITY = std::uint32_t;

class CTask {
public:
    CTask() = default;
    virtual ~CTask();
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    virtual std::uint32_t Init();
    virtual std::uint32_t Update();
    virtual void Sync() {}
    virtual void Draw() {}
    virtual std::uint32_t OnMessage(std::uint32_t message);
    virtual void PostMessage(std::uint32_t message);

    static CTask* AddChild(CTask* parent, CTask* child, TASK_PRIORITY priority);
    static void Sort(CTask* parent);

    // Each walk covers the given task, its sibling chain and their subtrees.
    static void UpdateTree(CTask* first);
    static void DrawTree(CTask* first);
    static void SyncTree(CTask* first);
    static void ReapTree(CTask* first);

    static void Remove(CTask* task);
    static void DeleteTree(CTask* task);
    static void KillChildren(CTask* task);

    static void Suspend(CTask* task) { task->m_state |= kTaskSuspended; }
    static void Resume(CTask* task) { task->m_state &= ~static_cast<std::uint32_t>(kTaskSuspended); }
    static void SuspendChildren(CTask* task);
    static void ResumeChildren(CTask* task);
    static std::uint32_t EndAndNotifyParent(CTask* task, std::uint32_t message);

    // Copies this task's state and links, and those of its subtree and siblings, to the draw side.
    // Main thread only, while no walk runs; the sync walk does it for the whole tree.
    static void PublishTree(CTask* first);

    std::uint32_t m_state = kTaskInit;
    std::uint8_t m_msgPending = 0;
    std::uint32_t m_msg = 0;
    TASK_PRIORITY m_priority = 0;
    std::uint32_t m_sync = 0;
    CTask* m_child = nullptr;
    CTask* m_sibling = nullptr;
    CTask* m_parent = nullptr;

    // The draw walk's view, as of the last publication.
    std::uint32_t m_drawState = kTaskInit;
    CTask* m_drawChild = nullptr;
    CTask* m_drawSibling = nullptr;

private:
    static void UnlinkDrawSide(CTask* task);
};

} // namespace Vyxlib
