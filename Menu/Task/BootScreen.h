#pragma once
// What the boot, logo, movie and ending scenes share: the frame factor of this update, fade channel 0
// toward opaque or clear and its done tests, and a picture file's first texture drawn full screen.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
}

namespace BootScreen {

// Update worker: the frame factor of this frame, at least 1.0 where a caller asks for it.
float FrameFactor();

// Fade channel 0 from clear to opaque, or from opaque to clear, over `frames` frame units.
void FadeToOpaque(float frames, std::int32_t colour);
void FadeToClear(float frames, std::int32_t colour);
bool IsOpaqueDone();
bool IsClearDone();
// True when channel 0 is not rising toward opaque (so nothing is left to wait for).
bool IsNotRising();

// The sliding doors and the loading indicator close when the doors are inactive or fully shown, so a
// scene that follows a load does not start under them.
void DismissDoors();
// The common message window, when still open, closes with the loading indicator; true when it was open.
bool CloseLeftMessage();
// The common auto-save icon opens or closes (nothing before the common widgets are set up).
void ShowAutoSaveIcon(bool shown);

// Render worker: the file's first texture over the whole screen in white through "2d00"; nothing when
// the file is not built or holds no texture. The render states it changes are restored afterwards.
void DrawPicture(FileId file, const Vyxlib::CRenderDevice* device);
// Render worker: the whole screen in one colour through the 2-D colour draw ("2d00"), blended.
void DrawColour(float r, float g, float b, float a, const Vyxlib::CRenderDevice* device);

} // namespace BootScreen
