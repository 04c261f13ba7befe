#pragma once
// The effect library's life in the application: its start after the top task controller exists and
// before the frame workers run, its end after the controller is gone and before the engine is
// released, and its frame hooks at the start of every frame on the render worker.

namespace Fx {

// InitShader, then InitRender, on the engine's device (without one only the values are set).
void InitLibrary();
// ExitShader, then ExitRender.
void ExitLibrary();
// FrameShader, then FrameRender (both do nothing).
void FrameLibrary();

} // namespace Fx
