#pragma once
// Full-screen overlays over every scene: two colour fade channels, a still image (a frozen copy of
// the screen fading away) and a zoom afterimage. Starts are written by the update worker and the main
// thread, the channels and the afterimage step on the update worker, the still image in the common
// task's sync; the draws read only the draw-side copies that Sync takes in the sync walk.

#include <array>
#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
}

namespace ScreenFade {

inline constexpr std::uint32_t kFadeActive = 0x1;
inline constexpr std::uint32_t kFadeLowering = 0x2;
inline constexpr std::uint32_t kFadeRaising = 0x4;
inline constexpr std::uint32_t kFadeLoweringDone = 0x8;
inline constexpr std::uint32_t kFadeRaisingDone = 0x10;

// Channel 0 is drawn last, above everything.
struct FadeChannels {
    std::array<float, 2> target{};
    std::array<float, 2> value{};
    std::array<float, 2> step{};
    std::array<std::int32_t, 2> colour{};
    std::array<std::uint32_t, 2> flags{};
};

struct ZoomAfterimage {
    static constexpr std::uint32_t kActive = 0x1;
    static constexpr std::uint32_t kCaptured = 0x2;
    float alpha = 0.0f;
    float zoom = 0.0f;
    float maxZoom = 0.0f;
    float alphaStep = 0.0f;
    float zoomStep = 0.0f;
    std::int32_t copies = 0;
    std::uint32_t flags = 0;
};

struct StillImage {
    static constexpr std::uint32_t kActive = 0x1;
    static constexpr std::uint32_t kCaptured = 0x2;
    static constexpr std::uint32_t kStartPending = 0x8;
    float alpha = 0.0f;
    float alphaStep = 0.0f;
    float duration = 0.0f;
    std::uint32_t flags = 0;
};

// The fade colour table (RGB); an index outside it gives black.
std::array<float, 3> FadeColour(std::int32_t index);

// Top controller: clears every record and creates the capture target at the screen size (none
// without a device: the still image and the afterimage then draw nothing).
void Init();
void Exit();

// The update-side records; starts and stops write them.
FadeChannels& GetFadeChannels();
ZoomAfterimage& GetZoomAfterimage();
StillImage& GetStillImage();

// Channel 1 raised from a clear black screen to the target.
void SetFadeIn(float frames, float target);
// Channel 1 lowered from its value to the target in a colour.
void SetFadeOut(float frames, float target, std::int32_t colour);
// Either channel; with reset the value starts at 0 (raise) or 1 (lower). A duration of 0.1 frames or
// less, or a target already passed, completes at once.
void RaiseFade(std::int32_t channel, float frames, float target, std::int32_t colour, bool reset);
void LowerFade(std::int32_t channel, float frames, float target, std::int32_t colour, bool reset);
void ClearFade(std::int32_t channel);

// Update worker: steps both channels by the frame factor.
void Update(float frameFactor);
void StepChannels(FadeChannels& fade, float frameFactor);

void StartZoomAfterimage(float frames, float alpha, float maxZoom, std::int32_t copies);
// Update worker, in the common task's update: one step of `frameFactor` frames, as every fade steps.
void StepZoomAfterimage(ZoomAfterimage& zoom, float frameFactor = 1.0f);

// The pending form (active at the next sync step with alpha 1), only with frames above 1.
void StartStillImage(float frames);
void StartStillImageNow();
void StopStillImage();
// Main thread, in the common task's sync.
void StepStillImage(StillImage& still, float frameFactor);

// Main thread, in the sync walk: the draw side takes the update side. A record started again since
// the last hand-over has its capture cleared, so that every start freezes a fresh copy of the screen.
void Sync();

// Render worker; each reads the draw side only.
void Draw(std::int32_t channel, Vyxlib::CRenderDevice* device);
// The still image over the live picture.
void DrawShaderPE(Vyxlib::CRenderDevice* device);
// The zoom afterimage: `copies` scaled quads about the centre.
void DrawShaderCP(Vyxlib::CRenderDevice* device);

// The scales of the afterimage's copies in draw order: the first is the zoom, each next one the
// previous times the zoom, the zoom growing by 0.2 % per copy. Returns the count written.
std::int32_t AfterimageScales(float zoom, std::int32_t copies, std::array<float, 5>& scales);

} // namespace ScreenFade
