/*
 * Draws full-screen colour fades, a frozen copy of the screen and a zooming afterimage from
 * records that exist twice. Start and step functions change the update-side set, Sync copies it to
 * the draw side, and the draw functions read that copy. Each image effect copies the screen on its
 * first draw after a start, tracked by a captured bit that the draw side sets and Sync carries
 * over. Both use the one capture target that Init creates, and without a usable target they draw
 * nothing.
 */
#include "Engine/Effect/ScreenFade.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Resolve.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"

#include <algorithm>
#include <memory>

namespace ScreenFade {
namespace {

constexpr std::array<std::array<float, 3>, 5> kColours = {
    {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};

struct FadeState {
    FadeChannels fade;                         // update worker and main thread (starts), update worker (step)
    ZoomAfterimage zoom;                       // the same
    StillImage still;                          // starts anywhere; stepped in the sync
    FadeChannels drawFade;                     // render worker; written in the sync walk
    ZoomAfterimage drawZoom;                   // render worker; its captured bit is the render worker's own
    StillImage drawStill;                      // the same
    std::unique_ptr<Vyxlib::CResolve> capture; // created and released on the main thread
};

FadeState g_state;

// Folds every number except 0 onto channel 1, so the two-element arrays are never indexed out of
// range.
std::size_t Channel(std::int32_t channel) {
    return channel == 0 ? 0u : 1u;
}

// Draw side of one record: the fields as the update side has them; the captured bit as the render
// worker left it, unless the record was started again since the last hand-over.
template <typename Record> void HandOver(Record& update, Record& draw) {
    // A start clears the update bit, so the first hand-over gives the draw side a clear bit and
    // the next draw captures. Later hand-overs find the update bit set and keep what the draw side
    // has, so a capture that failed is tried again.
    const std::uint32_t captured =
        (update.flags & Record::kCaptured) != 0 ? draw.flags & Record::kCaptured : 0;
    draw = update;
    draw.flags = (draw.flags & ~Record::kCaptured) | captured;
    // On the update side the bit now says that the draw side has taken this start.
    update.flags |= Record::kCaptured;
}

bool CaptureScreen(Vyxlib::CRenderDevice* device) {
    Vyxlib::CRenderTarget* screen = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
    if (g_state.capture == nullptr || screen == nullptr || screen->GetTexture() == nullptr ||
        g_state.capture->m_Target.GetTexture()->m_Texture == nullptr) {
        return false;
    }
    g_state.capture->Resolve(screen, device);
    return true;
}

// The captured image as a quad scaled about the centre, with `alpha`.
void DrawCaptured(float scale, float alpha, Vyxlib::CRenderDevice* device) {
    Vyxlib::CTextureUser texture(g_state.capture->m_Target.GetTexture());
    // A scale of 1 covers the screen exactly; at 1.1 the edges lie 10 % outside it and only the
    // middle of the image is visible.
    const float e = scale;
    // Top left, bottom left, top right, bottom right: the winding the movie's quads have.
    const Vyxlib::C2DVertex quad[4] = {{-e, e, 0.0f, 1.0f, 1.0f, 1.0f, alpha, 0.0f, 0.0f},
                                       {-e, -e, 0.0f, 1.0f, 1.0f, 1.0f, alpha, 0.0f, 1.0f},
                                       {e, e, 0.0f, 1.0f, 1.0f, 1.0f, alpha, 1.0f, 0.0f},
                                       {e, -e, 0.0f, 1.0f, 1.0f, 1.0f, alpha, 1.0f, 1.0f}};
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(0);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::C2D::SetTexture(&texture, 0, 0);
    Vyxlib::C2D::Render(quad, 4, 4, MakeShaderTag("2d00"), device);
    Vyxlib::C2D::ClearTextures();
}

// The step is stored as a positive size and the direction flag decides its sign: raising from 0 to
// 1 in 20 frames gives 0.05 per frame. A target that lies the other way, or a tiny duration, skips
// the division. The value then jumps to the target and the done bit is set, while the active bit
// stays so that the overlay is still drawn.
void Start(FadeChannels& fade, std::size_t c, std::uint32_t direction, float frames, float target) {
    fade.target[c] = target;
    fade.step[c] = 0.0f;
    // Assigned, not merged, so that the done bit and direction of an earlier fade do not survive.
    fade.flags[c] = direction | kFadeActive;
    const bool raising = direction == kFadeRaising;
    const bool ahead = raising ? target > fade.value[c] : target <= fade.value[c];
    if (frames > 0.1f && ahead) {
        fade.step[c] = (raising ? target - fade.value[c] : fade.value[c] - target) / frames;
    } else {
        fade.value[c] = target;
        fade.flags[c] |= raising ? kFadeRaisingDone : kFadeLoweringDone;
    }
}

} // namespace

std::array<float, 3> FadeColour(std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(kColours.size())
               ? kColours[static_cast<std::size_t>(index)]
               : kColours[0];
}

void Init() {
    Exit();
    g_state.capture = std::make_unique<Vyxlib::CResolve>();
    Vyxlib::CColorRenderTarget& target = g_state.capture->m_Target;
    target.Init();
    target.SetSize(static_cast<std::uint32_t>(std::max(1, GetScreenWidth())),
                   static_cast<std::uint32_t>(std::max(1, GetScreenHeight())), 0);
    if (target.m_Views.m_Device != nullptr) {
        target.Create();
    }
}

void Exit() {
    g_state.fade = {};
    g_state.zoom = {};
    g_state.still = {};
    g_state.drawFade = {};
    g_state.drawZoom = {};
    g_state.drawStill = {};
    g_state.capture.reset();
}

FadeChannels& GetFadeChannels() {
    return g_state.fade;
}
ZoomAfterimage& GetZoomAfterimage() {
    return g_state.zoom;
}
StillImage& GetStillImage() {
    return g_state.still;
}

// The value is the alpha of the overlay, so this raises a black layer over the picture, while
// SetFadeOut lowers the layer from whatever value it has.
void SetFadeIn(float frames, float target) {
    RaiseFade(1, frames, target, 0, true);
}

void SetFadeOut(float frames, float target, std::int32_t colour) {
    LowerFade(1, frames, target, colour, false);
}

void RaiseFade(std::int32_t channel, float frames, float target, std::int32_t colour, bool reset) {
    const std::size_t c = Channel(channel);
    if (reset) {
        g_state.fade.value[c] = 0.0f;
    }
    g_state.fade.colour[c] = colour;
    Start(g_state.fade, c, kFadeRaising, frames, target);
}

void LowerFade(std::int32_t channel, float frames, float target, std::int32_t colour, bool reset) {
    const std::size_t c = Channel(channel);
    if (reset) {
        g_state.fade.value[c] = 1.0f;
    }
    g_state.fade.colour[c] = colour;
    Start(g_state.fade, c, kFadeLowering, frames, target);
}

// With the flags at 0 neither stepping nor drawing touches the channel; the old step can stay,
// since every start writes it anew.
void ClearFade(std::int32_t channel) {
    const std::size_t c = Channel(channel);
    g_state.fade.value[c] = 0.0f;
    g_state.fade.target[c] = 0.0f;
    g_state.fade.colour[c] = 0;
    g_state.fade.flags[c] = 0;
}

void Update(float frameFactor) {
    StepChannels(g_state.fade, frameFactor);
}

void StepChannels(FadeChannels& fade, float frameFactor) {
    for (std::size_t c = 0; c < 2; ++c) {
        std::uint32_t& flags = fade.flags[c];
        // A finished channel stays active: its done bit stops the stepping, and the value rests on
        // the target until a new start or a clear.
        if ((flags & kFadeActive) == 0) {
            continue;
        }
        if ((flags & kFadeLowering) != 0 && (flags & kFadeLoweringDone) == 0) {
            fade.value[c] -= frameFactor * fade.step[c];
            if (fade.value[c] <= fade.target[c]) {
                fade.value[c] = fade.target[c];
                flags |= kFadeLoweringDone;
            }
        }
        if ((flags & kFadeRaising) != 0 && (flags & kFadeRaisingDone) == 0) {
            fade.value[c] += frameFactor * fade.step[c];
            if (fade.value[c] >= fade.target[c]) {
                fade.value[c] = fade.target[c];
                flags |= kFadeRaisingDone;
            }
        }
    }
}

void StartZoomAfterimage(float frames, float alpha, float maxZoom, std::int32_t copies) {
    if (frames <= 1.0f || maxZoom <= 1.0f) {
        return;
    }
    ZoomAfterimage& zoom = g_state.zoom;
    zoom.alpha = alpha;
    zoom.zoom = 1.0f;
    zoom.maxZoom = maxZoom;
    // Both steps divide by the same duration, so zoom and alpha end together: 20 frames, alpha 0.5
    // and zoom 1.2 give 0.025 and 0.01 per frame.
    zoom.alphaStep = alpha / frames;
    zoom.zoomStep = (maxZoom - 1.0f) / frames;
    // The upper limit matches the five-element scale array that DrawShaderCP fills.
    zoom.copies = std::clamp(copies, 1, 5);
    zoom.flags = (zoom.flags & ~ZoomAfterimage::kCaptured) | ZoomAfterimage::kActive;
}

void StepZoomAfterimage(ZoomAfterimage& zoom, float frameFactor) {
    // By the frame factor like the other fades: at half speed the afterimage lasts twice the updates.
    if ((zoom.flags & ZoomAfterimage::kActive) == 0) {
        return;
    }
    zoom.alpha = std::max(zoom.alpha - zoom.alphaStep * frameFactor, 0.0f);
    zoom.zoom = std::min(zoom.zoom + zoom.zoomStep * frameFactor, zoom.maxZoom);
    if (zoom.zoom >= zoom.maxZoom && zoom.alpha <= 0.0f) {
        zoom.flags &= ~ZoomAfterimage::kActive;
    }
}

void StartStillImage(float frames) {
    if (frames <= 1.0f) {
        return;
    }
    StillImage& still = g_state.still;
    still.duration = frames;
    still.alpha = 0.0f;
    still.alphaStep = 1.0f / frames;
    // Clearing the active bit hides a running still image until StepStillImage takes up the
    // pending start.
    still.flags = (still.flags & ~(StillImage::kActive | StillImage::kCaptured)) | StillImage::kStartPending;
}

// Needs no sync step to become active. The alpha step is left as the last StartStillImage set it;
// it is 0 after Init, and the image then holds until it is stopped.
void StartStillImageNow() {
    StillImage& still = g_state.still;
    still.alpha = 1.0f;
    still.flags = (still.flags & ~(StillImage::kStartPending | StillImage::kCaptured)) | StillImage::kActive;
}

void StopStillImage() {
    g_state.still.alpha = 0.0f;
    g_state.still.flags &= ~StillImage::kActive;
}

void StepStillImage(StillImage& still, float frameFactor) {
    // The start takes a whole step at alpha 1 before fading begins: for 4 frames at factor 1 the
    // alpha runs 1, 0.75, 0.5, 0.25, 0, and the image then goes inactive.
    if ((still.flags & StillImage::kStartPending) != 0) {
        still.alpha = 1.0f;
        still.flags = (still.flags & ~StillImage::kStartPending) | StillImage::kActive;
    } else if ((still.flags & StillImage::kActive) != 0) {
        still.alpha -= frameFactor * still.alphaStep;
        if (still.alpha <= 0.0f) {
            still.alpha = 0.0f;
            still.flags &= ~StillImage::kActive;
        }
    }
}

void Sync() {
    g_state.drawFade = g_state.fade;
    HandOver(g_state.zoom, g_state.drawZoom);
    HandOver(g_state.still, g_state.drawStill);
}

void Draw(std::int32_t channel, Vyxlib::CRenderDevice* device) {
    const std::size_t c = Channel(channel);
    const FadeChannels& fade = g_state.drawFade;
    // The done bits are not tested, so a fade that has reached its target stays on screen; an
    // alpha near zero saves the quad.
    if ((fade.flags[c] & kFadeActive) == 0 || fade.value[c] <= 0.001f) {
        return;
    }
    const std::array<float, 3> rgb = FadeColour(fade.colour[c]);
    const float a = fade.value[c];
    const Vyxlib::C2DVertexColor quad[4] = {{-1.0f, 1.0f, 0.0f, rgb[0], rgb[1], rgb[2], a},
                                            {-1.0f, -1.0f, 0.0f, rgb[0], rgb[1], rgb[2], a},
                                            {1.0f, 1.0f, 0.0f, rgb[0], rgb[1], rgb[2], a},
                                            {1.0f, -1.0f, 0.0f, rgb[0], rgb[1], rgb[2], a}};
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(0);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::C2D::RenderQuad(1, quad, device, MakeShaderTag("2d00"));
    Vyxlib::ClearTextureSlots(device);
}

void DrawShaderPE(Vyxlib::CRenderDevice* device) {
    StillImage& still = g_state.drawStill;
    if ((still.flags & StillImage::kActive) == 0) {
        return;
    }
    // Done once per start: copying the screen on each draw would show the live picture instead of
    // the frozen one.
    if ((still.flags & StillImage::kCaptured) == 0) {
        if (!CaptureScreen(device)) {
            return;
        }
        still.flags |= StillImage::kCaptured;
    }
    DrawCaptured(1.0f, still.alpha, device);
}

// With zoom 1.1 and three copies the scales are 1.1, then 1.1 x 1.1022 = 1.2124, then 1.2124 x
// 1.1044 = 1.339. The clamp keeps the writes inside the array.
std::int32_t AfterimageScales(float zoom, std::int32_t copies, std::array<float, 5>& scales) {
    const std::int32_t count = std::clamp(copies, 0, 5);
    float factor = 1.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        factor *= zoom;
        scales[static_cast<std::size_t>(i)] = factor;
        zoom *= 1.002f;
    }
    return count;
}

void DrawShaderCP(Vyxlib::CRenderDevice* device) {
    ZoomAfterimage& zoom = g_state.drawZoom;
    if ((zoom.flags & ZoomAfterimage::kActive) == 0) {
        return;
    }
    if ((zoom.flags & ZoomAfterimage::kCaptured) == 0) {
        if (!CaptureScreen(device)) {
            return;
        }
        zoom.flags |= ZoomAfterimage::kCaptured;
    }
    std::array<float, 5> scales{};
    const std::int32_t count = AfterimageScales(zoom.zoom, zoom.copies, scales);
    // A start sets the zoom to 1 and stepping only raises it, so the copies go from smallest to
    // largest, each blended over the one before with the same alpha.
    for (std::int32_t i = 0; i < count; ++i) {
        DrawCaptured(scales[static_cast<std::size_t>(i)], zoom.alpha, device);
    }
}

} // namespace ScreenFade
