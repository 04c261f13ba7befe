#pragma once
// The lens flare: up to nine textured sprites on the line from a light source's screen position
// through the screen centre. One shared state serves every scene that shows it; the scene updates it
// once per frame on the update side, its sync step hands the result to the draw side, and its draw
// pass draws from that copy. Runs only while the lens-flare setting is on.
//
// The visibility latch (flags bit 1) holds the flare on screen: the source sets it when it is in view
// as the fade timer's ten-frame period runs out, and loses it as soon as it leaves the view. So a
// source that comes into view shows its flare by the next period end and keeps it while it stays in
// view.

#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
class CRenderDevice;
class CTexture;
} // namespace Vyxlib

inline constexpr std::uint8_t kLensFlareDraw = 1;
inline constexpr std::uint8_t kLensFlareLatch = 2;
inline constexpr std::uint8_t kLensFlareMoved = 4;
// The resident texture resource whose images the sprites use.
inline constexpr std::int32_t kLensFlareTextureFile = 14385;
inline constexpr float kLensFlarePeriod = 10.0f;

// What the draw side reads, taken in the sync walk.
struct LensFlareFrame {
    Vector4 m_ScreenPos{-1.0f, -1.0f, -1.0f, -1.0f};
    Vector4 m_ToCentre{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 0.0f;
    float m_Rotation = 0.0f;
    bool m_Draw = false;
};

struct LensFlareState {
    // x and y in 0..1 of the screen (y down), depth, 1.
    Vector4 m_ScreenPos{-1.0f, -1.0f, -1.0f, -1.0f};
    Vector4 m_ToCentre{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_Eye{};
    float m_Intensity = 0.0f;
    float m_FadeTimer = 0.0f; // frame units
    float m_Rotation = 0.0f;  // radians
    std::uint8_t m_Flags = kLensFlareMoved;
    LensFlareFrame m_Drawn;
};

// The shared state, set up on first use.
LensFlareState* GetLensFlareState();
// Clears the holder, and the shared state with it when the holder points at it (the next user sets
// it up afresh).
void ReleaseLensFlareState(LensFlareState** holder);

// Once per frame, update side: the source (the settings' lens-flare vector) through the camera's
// drawn set; no camera, no flare. The frame factor runs the fade timer.
void UpdateLensFlare(LensFlareState* state, const Vyxlib::CCamera* camera, float frameFactor);
// Sync walk: the draw side takes this frame's result.
void SyncLensFlare(LensFlareState* state);

// The four strip corners of element k (0..8) of the drawn settings; false when the element is skipped
// (texture id negative or not below the pack's image count).
// Positions on the 1920 x 1080 virtual screen (z 0).
bool MakeLensFlareSprite(const LensFlareFrame& frame, std::int32_t k, std::int32_t imageCount,
                         Vyxlib::Render3DVertex out[4]);
// Render worker: the sprites of the drawn copy with the resident pack, when the drawn settings have
// the flare on, the copy says draw and the pack is built with at least one texture. Drawn through the
// immediate 3-D drawing ("3d00", a strip each, the pack's image as texture source 0) with a
// view-projection that maps the virtual screen onto the target; added onto what is there, unculled.
void DrawLensFlare(const LensFlareState* state, const Vyxlib::CRenderDevice& device);
// The same with a given pack (null draws nothing).
void DrawLensFlareWith(const LensFlareState* state, Vyxlib::CTexture* pack,
                       const Vyxlib::CRenderDevice& device);
