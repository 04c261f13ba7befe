/*
 * Keeps which of the loaded cursors is wanted and whether the cursor is visible, and passes
 * changes to the system through installed callbacks. Other code picks a slot with SetCursorIndex
 * during the frame; StepCursor then sets visibility, applies the shape and falls back to slot 0.
 * Callbacks that are not installed are skipped while the state here still advances.
 */
#include "Source_Dx11/Io/Cursor.h"

namespace {

struct CursorState {
    CursorRecord* slots[kCursorSlotCount] = {};
    int index = 0;
    std::int32_t ownerId = 0;
    // The record last given to the system, compared by address to skip repeated calls.
    CursorRecord* applied = nullptr;
    bool shapeLocked = false;
    bool shown = true;
    float idleTime = 0.0f;
    bool gameMode = false;
};

CursorState g_cursor;
CursorSystem g_system;

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kCursorSlotCount;
}

// The record and its handle field are left as they are, so a record may sit in one slot only, or
// ReleaseCursors would destroy its handle twice.
void Destroy(CursorRecord* record) {
    if (record != nullptr && record->handle != nullptr && g_system.destroy != nullptr) {
        g_system.destroy(record->handle);
    }
}

void Forget() {
    for (CursorRecord*& slot : g_cursor.slots) {
        slot = nullptr;
    }
    g_cursor.applied = nullptr;
    g_cursor.index = 0;
    g_cursor.ownerId = 0;
    g_cursor.shapeLocked = false;
}

} // namespace

void SetCursorSystem(const CursorSystem& system) {
    g_system = system;
}

void SetCursorSlot(int slot, CursorRecord* record) {
    if (!ValidSlot(slot)) {
        return;
    }
    if (g_cursor.slots[slot] != record) {
        Destroy(g_cursor.slots[slot]);
    }
    // Clearing it makes the next ApplyCursor send the new record without force.
    if (g_cursor.applied == g_cursor.slots[slot]) {
        g_cursor.applied = nullptr;
    }
    g_cursor.slots[slot] = record;
}

void SetCursorIndex(int index) {
    if (!ValidSlot(index) || g_cursor.slots[index] == nullptr || g_cursor.shapeLocked) {
        return;
    }
    g_cursor.index = index;
    // Drops the owner, so SetCursorOwnerId has to follow this call.
    g_cursor.ownerId = 0;
}

int GetCursorIndex() {
    return g_cursor.index;
}
void SetCursorOwnerId(std::int32_t id) {
    g_cursor.ownerId = id;
}
bool IsCursorOwner(std::int32_t id) {
    return id == 0 || id == g_cursor.ownerId;
}

void ApplyCursor(bool force) {
    CursorRecord* record = g_cursor.slots[g_cursor.index];
    if (record == nullptr || (!force && record == g_cursor.applied)) {
        return;
    }
    if (g_system.setShape != nullptr) {
        g_system.setShape(record->handle);
    }
    g_cursor.applied = record;
}

void ShowSystemCursor(bool show) {
    if (show == g_cursor.shown) {
        return;
    }
    g_cursor.shown = show;
    if (g_system.show != nullptr) {
        g_system.show(show);
    }
}

bool IsCursorShown() {
    return g_cursor.shown;
}

void ClipCursorTo(const CursorRect* rect) {
    if (g_system.clip != nullptr) {
        g_system.clip(rect);
    }
}

void ReleaseCursorClip() {
    if (g_system.releaseClip != nullptr) {
        g_system.releaseClip();
    }
}

void SetCursorShapeLocked(bool locked) {
    g_cursor.shapeLocked = locked;
}

// Empties the slots without destroying any handle, unlike ReleaseCursors.
void ForgetCursors() {
    Forget();
}

void ReleaseCursors() {
    for (CursorRecord* slot : g_cursor.slots) {
        Destroy(slot);
    }
    Forget();
    ReleaseCursorClip();
}

void SetCursorGameMode(bool on) {
    g_cursor.gameMode = on;
}
bool GetCursorGameMode() {
    return g_cursor.gameMode;
}
float GetCursorIdleTime() {
    return g_cursor.idleTime;
}

void ShowCursorResetIdle() {
    ShowSystemCursor(true);
    g_cursor.idleTime = 0.0f;
}

void StepCursor(bool mouseUsed, bool windowInactive, float frameFactor) {
    if (g_cursor.gameMode) {
        ShowSystemCursor(windowInactive);
    } else if (mouseUsed) {
        ShowCursorResetIdle();
    } else {
        // Adds up in frames: a factor of 1 reaches 1200 after 1200 unused calls, a factor of 2
        // after 600.
        g_cursor.idleTime += frameFactor;
        if (g_cursor.idleTime >= kCursorHideFrames) {
            ShowSystemCursor(false);
        }
    }
    // Runs before the reset below, so a slot requested earlier in the frame still reaches the
    // system.
    ApplyCursor(false);
    // A shape other than the normal one lasts only while it is asked for every frame.
    if (g_cursor.slots[0] != nullptr && !g_cursor.shapeLocked) {
        g_cursor.index = 0;
        g_cursor.ownerId = 0;
    }
}

void ResetCursorState() {
    g_cursor = CursorState{};
}
