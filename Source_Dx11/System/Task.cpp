/*
 * Runs a tree of tasks whose states decide what is updated, drawn and deleted. UpdateTree advances
 * the states and delivers messages, SyncTree then copies states and links to a second set of draw
 * fields, and DrawTree walks only that copy, so changes from an update stay unseen by drawing
 * until the next sync. ReapTree deletes tasks that reached kTaskEnd, taking them out of both sets
 * of links first.
 */
#include "Source_Dx11/System/Task.h"

namespace Vyxlib {
namespace {

bool IsLive(std::uint32_t state) {
    return state == kTaskRun || state == kTaskChildrenOnly;
}

void SyncWalk(CTask* first) {
    for (CTask* task = first; task != nullptr; task = task->m_sibling) {
        if (task->m_sync == 1) {
            task->Sync();
        }
        if (task->m_child != nullptr) {
            SyncWalk(task->m_child);
        }
    }
}

} // namespace

CTask::~CTask() {
    // Only a task without a parent deletes its children here. DeleteTree has already deleted the
    // children of a linked task when it deletes the task, so its m_child must not be followed
    // again.
    if (m_parent == nullptr && m_child != nullptr) {
        CTask* child = m_child;
        DeleteTree(child->m_child);
        DeleteTree(child->m_sibling);
        delete child;
        m_child = nullptr;
    }
}

std::uint32_t CTask::Init() {
    // The returned state stays kTaskInit, so a task that does not override Init is initialised
    // again on each pass and never reaches Update by itself.
    m_state = kTaskInit;
    return kTaskInit;
}

std::uint32_t CTask::Update() {
    return m_state;
}

std::uint32_t CTask::OnMessage(std::uint32_t) {
    return m_state;
}

// There is one message slot: a second post before delivery replaces the first.
void CTask::PostMessage(std::uint32_t message) {
    m_msgPending = 1;
    m_msg = message;
}

// The child must not be in another chain, since its m_sibling is kept and would bring that chain
// along. It is appended at the end, so the stable sort puts it behind children of equal priority.
CTask* CTask::AddChild(CTask* parent, CTask* child, TASK_PRIORITY priority) {
    child->m_parent = parent;
    child->m_priority = priority;
    if (parent->m_child == nullptr) {
        parent->m_child = child;
    } else {
        CTask* last = parent->m_child;
        while (last->m_sibling != nullptr) {
            last = last->m_sibling;
        }
        last->m_sibling = child;
    }
    Sort(parent);
    return child;
}

void CTask::Sort(CTask* parent) {
    CTask* head = parent->m_child;
    if (head == nullptr || head->m_sibling == nullptr) {
        return;
    }
    // Stable insertion into a fresh chain: equal priorities keep their chain order.
    CTask* sorted = nullptr;
    for (CTask* task = head; task != nullptr;) {
        CTask* next = task->m_sibling;
        CTask** link = &sorted;
        // Higher values come first, and passing over equal ones keeps their order: priorities 1,
        // 3, 1 become 3, 1, 1 with the first 1 still ahead of the other.
        while (*link != nullptr && (*link)->m_priority >= task->m_priority) {
            link = &(*link)->m_sibling;
        }
        task->m_sibling = *link;
        *link = task;
        task = next;
    }
    parent->m_child = sorted;
}

void CTask::UpdateTree(CTask* first) {
    for (CTask* task = first; task != nullptr; task = task->m_sibling) {
        if (task->m_state == kTaskInit) {
            // The returned state takes effect at once for the children, which are walked in this
            // same pass if it is live; the task's own Update waits for the next pass.
            task->m_state = task->Init();
        } else if (task->m_state == kTaskRun) {
            task->m_state = task->Update();
        }
        if (IsLive(task->m_state)) {
            if (task->m_child != nullptr) {
                UpdateTree(task->m_child);
            }
            // Delivered after the children have run, so a message from a child that just ended
            // arrives in the same pass. A task that is not live keeps its message pending.
            if (task->m_msgPending != 0) {
                const std::uint32_t message = task->m_msg;
                // Cleared before the handler runs, so a message the handler posts to its own task
                // survives for the next pass.
                task->m_msgPending = 0;
                task->m_state = task->OnMessage(message);
            }
        }
    }
}

void CTask::DrawTree(CTask* first) {
    for (CTask* task = first; task != nullptr; task = task->m_drawSibling) {
        if (task->m_drawState == kTaskRun) {
            task->Draw();
        }
        // kTaskChildrenOnly skips the task's own Draw but still goes down to its children.
        if (IsLive(task->m_drawState) && task->m_drawChild != nullptr) {
            DrawTree(task->m_drawChild);
        }
    }
}

void CTask::SyncTree(CTask* first) {
    // Sync calls come first, so whatever they change is part of the copy published below.
    SyncWalk(first);
    // Structure and states changed by this frame's update reach the draw walk only here.
    PublishTree(first);
}

void CTask::PublishTree(CTask* first) {
    for (CTask* task = first; task != nullptr; task = task->m_sibling) {
        task->m_drawState = task->m_state;
        task->m_drawChild = task->m_child;
        task->m_drawSibling = task->m_sibling;
        if (task->m_child != nullptr) {
            PublishTree(task->m_child);
        }
    }
}

void CTask::ReapTree(CTask* first) {
    if (first == nullptr) {
        return;
    }
    // Children and later siblings are handled before the task itself, because its links cannot be
    // read once it is deleted. The task passed in may be deleted too.
    if (first->m_child != nullptr) {
        ReapTree(first->m_child);
    }
    if (first->m_sibling != nullptr) {
        ReapTree(first->m_sibling);
    }
    if (first->m_state == kTaskEnd) {
        Remove(first);
        delete first;
    }
}

void CTask::UnlinkDrawSide(CTask* task) {
    CTask* parent = task->m_parent;
    if (parent->m_drawChild == task) {
        parent->m_drawChild = task->m_drawSibling;
        return;
    }
    // A task added since the last publication is not in the draw chain at all.
    for (CTask* before = parent->m_drawChild; before != nullptr; before = before->m_drawSibling) {
        if (before->m_drawSibling == task) {
            before->m_drawSibling = task->m_drawSibling;
            return;
        }
    }
}

// Deletes the task's descendants and unlinks the task, but leaves deleting the task itself to the
// caller.
void CTask::Remove(CTask* task) {
    KillChildren(task);
    // The published chain may still name the children just deleted.
    task->m_drawChild = nullptr;
    CTask* parent = task->m_parent;
    if (parent == nullptr) {
        return;
    }
    if (parent->m_child == task) {
        parent->m_child = task->m_sibling;
    } else {
        for (CTask* before = parent->m_child; before != nullptr; before = before->m_sibling) {
            if (before->m_sibling == task) {
                before->m_sibling = task->m_sibling;
                break;
            }
        }
    }
    UnlinkDrawSide(task);
}

void CTask::DeleteTree(CTask* task) {
    if (task == nullptr) {
        return;
    }
    DeleteTree(task->m_child);
    // Later siblings go as well, so this must be given the head of a chain that is to disappear
    // whole.
    DeleteTree(task->m_sibling);
    delete task;
}

void CTask::KillChildren(CTask* task) {
    if (CTask* child = task->m_child; child != nullptr) {
        DeleteTree(child->m_child);
        DeleteTree(child->m_sibling);
        delete child;
        task->m_child = nullptr;
    }
}

void CTask::SuspendChildren(CTask* task) {
    for (CTask* child = task->m_child; child != nullptr; child = child->m_sibling) {
        Suspend(child);
    }
}

void CTask::ResumeChildren(CTask* task) {
    for (CTask* child = task->m_child; child != nullptr; child = child->m_sibling) {
        // Resumes each child before its own descendants; the task passed in is left as it is.
        Resume(child);
        ResumeChildren(child);
    }
}

// Does not change the task's state: the caller returns the result from Update or OnMessage, and
// UpdateTree stores it.
std::uint32_t CTask::EndAndNotifyParent(CTask* task, std::uint32_t message) {
    if (task->m_parent != nullptr) {
        task->m_parent->PostMessage(message);
    }
    return kTaskEnd;
}

} // namespace Vyxlib
