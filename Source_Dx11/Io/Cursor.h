#pragma once
// The program's cursor: four cursor slots chosen by an index, the visibility the program last gave
// the system cursor, and the idle time after which an unused mouse's cursor is hidden. The system
// is only called on a change. Main thread only.

#include <cstdint>

// The UI loads the records; their first field is the system cursor.
struct CursorRecord {
    void* handle = nullptr;
};

struct CursorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the cursor operations need of the system; the application start installs the window layer's.
struct CursorSystem {
    void (*show)(bool show) = nullptr;
    void (*setShape)(void* handle) = nullptr;
    void (*destroy)(void* handle) = nullptr;
    void (*clip)(const CursorRect* rect) = nullptr; // null rect: the whole client area
    void (*releaseClip)() = nullptr;
};
void SetCursorSystem(const CursorSystem& system);

inline constexpr int kCursorSlotCount = 4;
inline constexpr float kCursorHideFrames = 1200.0f; // 20 s at 60 frames a second

void SetCursorSlot(int slot, CursorRecord* record);
void SetCursorIndex(int index);
int GetCursorIndex();
void SetCursorOwnerId(std::int32_t id);
bool IsCursorOwner(std::int32_t id);
// Passes the current slot's cursor to the system: always when forced, else only when it changed.
void ApplyCursor(bool force);
void ShowSystemCursor(bool show);
bool IsCursorShown();
void ClipCursorTo(const CursorRect* rect);
void ReleaseCursorClip();
void SetCursorShapeLocked(bool locked);
void ForgetCursors();
void ReleaseCursors();

// Scene code sets it while play runs so that the program hides the cursor.
void SetCursorGameMode(bool on);
bool GetCursorGameMode();
float GetCursorIdleTime();
// Shows the cursor and restarts the idle time (closing the window does this).
void ShowCursorResetIdle();

// The pre-frame cursor steps: visibility, then the shape of the requested slot.
void StepCursor(bool mouseUsed, bool windowInactive, float frameFactor);

// Back to the start state (shown, nothing loaded), without calling the system.
void ResetCursorState();
