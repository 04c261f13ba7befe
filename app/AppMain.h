#pragma once
// The application main: start-up, the main loop and shut-down.

#include "app/TaskRoot.h"

// Returns the process exit code.
int AppMain();
// 0 on success, 1 when the program must end at once.
int AppInit();
void AppExit();
// The program's own main asks for this before AppMain: a library that calls exit() while the program
// runs (Xlib does when the display goes away) then ends the process at once with code 1. Its exit
// would otherwise tear the engine's statics down under the live workers, and the window's teardown
// waits on the dead display for ever.
void EndAtOnceOnExitWhileRunning();
// One pass of the main loop: a waiting message, or else one whole frame. False once the quit message came.
bool MainLoopStep();
// One whole frame: the sync walk with both workers, the commands, present, then (when paced) the wait
// for the frame period. The benchmarks run it unpaced.
void RunFrame(bool paced);

namespace Vyxlib {
// One step of the message loop: 2 after the quit message, 1 when a message was handled, 0 when none waited.
int PumpMessage();
} // namespace Vyxlib
