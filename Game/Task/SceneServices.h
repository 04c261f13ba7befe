#pragma once
// What the top controller, the start-up loader and the common task drive of the layers above the game:
// the common UI with its mouse pointer, and the movie library. The program's composition root registers
// them before the controller is made; unset (the game's own tests), those steps do nothing.

#include <cstdint>

class ICommonUi {
public:
    virtual ~ICommonUi() = default;
    // Once the resident UI files are in; false when it refused (logged; the widgets then stay hidden).
    virtual bool SetUp() = 0;
    virtual void Exit() = 0;
    virtual bool IsSetUp() const = 0;
    // The common task's steps: its start, the update (widgets, then the pointer), the sync walk (the
    // layout hand-over, then the cursor shape) and the two draw layers around the fades.
    virtual void Start() = 0;
    virtual void Update(float frameFactor) = 0;
    virtual void Sync() = 0;
    virtual void DrawMiddle() = 0;
    virtual void DrawFront() = 0;
};

void SetCommonUi(ICommonUi* ui);
// Null when none is registered.
ICommonUi* GetCommonUi();
// The registered UI's set-up and exit; without one, false and nothing.
bool SetUpCommonUi();
void ExitCommonUi();

struct MovieLibrary {
    void (*init)() = nullptr;
    void (*exit)() = nullptr;
};
void SetMovieLibrary(const MovieLibrary& library);
void InitMovieLibrary();
void ExitMovieLibrary();
