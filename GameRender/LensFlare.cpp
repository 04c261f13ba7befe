/*
 * Projects a light source to the screen, decides whether its flare shows, how bright it is and how
 * far it is turned, then builds and draws textured quads along the line through the screen centre.
 * UpdateLensFlare works on the update-side state, SyncLensFlare copies the result into m_Drawn,
 * and the drawing functions read that copy together with the drawn settings. The calls have to run
 * in that order, or the draw side shows an older result. Callers share one static state, which
 * GetLensFlareState resets on the first use after a release.
 */
#include "GameRender/LensFlare.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Matrix44.h"

#include <algorithm>
#include <cmath>

namespace {

LensFlareState sharedState;
LensFlareState* shared = nullptr;

constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;
// Half the side of a sprite at scale 1, so an unscaled element covers 512 x 512 virtual units.
constexpr float kHalfSideUnits = 256.0f;
// The distance from the centre (in screen halves) at which the flare has faded out.
constexpr float kFadeReach = 0.5390625f;

bool InUnitRange(float v) {
    // NaN fails both comparisons, so a projection without a number counts as off screen.
    return v >= 0.0f && v <= 1.0f;
}

// The source's screen position through the camera's drawn set; false when it is off screen, behind
// the camera or outside the depth range.
bool ProjectSource(LensFlareState& state, const Vyxlib::CCamera& camera) {
    Vector4 eye;
    camera.GetEye(&eye, true);
    const float dx = eye.x - state.m_Eye.x;
    const float dy = eye.y - state.m_Eye.y;
    const float dz = eye.z - state.m_Eye.z;
    // Squared lengths are compared, which saves the root. The eye is stored on each call, so this
    // measures one call's step: a drift of 0.005 units per call never raises the flag.
    if (dx * dx + dy * dy + dz * dz > 0.01f * 0.01f) {
        state.m_Flags |= kLensFlareMoved;
    }
    state.m_Eye = eye;
    Matrix44 viewProj;
    camera.GetViewProjMatrix(&viewProj, true);
    Vector4 source = Vyxlib::GetRenderSettings().m_LensFlareVector;
    // w of 1 makes the vector a point, so the camera's translation applies to it.
    source.w = 1.0f;
    Vector4 p;
    TransformCoordW(&p, viewProj, source);
    // Maps -1..1 to 0..1 and turns y downwards: x 0 becomes 0.5, y 1 becomes 0. The position is
    // stored even when the result is off screen.
    state.m_ScreenPos = {p.x * 0.5f + 0.5f, 1.0f - (p.y * 0.5f + 0.5f), p.z, 1.0f};
    return InUnitRange(state.m_ScreenPos.x) && InUnitRange(state.m_ScreenPos.y) &&
           InUnitRange(state.m_ScreenPos.z);
}

} // namespace

LensFlareState* GetLensFlareState() {
    if (shared == nullptr) {
        sharedState = LensFlareState{};
        shared = &sharedState;
    }
    return shared;
}

void ReleaseLensFlareState(LensFlareState** holder) {
    if (holder == nullptr) {
        return;
    }
    // Other holders of the same state keep their pointer, which stays valid because the storage is
    // static. The next GetLensFlareState then resets the contents under them.
    if (*holder == shared) {
        shared = nullptr;
    }
    *holder = nullptr;
}

// While the setting is off the state stays untouched, draw flag included, so the draw side has to
// test its own switch. With no camera the last screen position is kept and only the draw and latch
// flags drop.
void UpdateLensFlare(LensFlareState* state, const Vyxlib::CCamera* camera, float frameFactor) {
    if (state == nullptr || !IsLensFlareEnable()) {
        return;
    }
    // With a frame factor of 1 the timer runs 10, 9, ... 0, -1 and then starts at 10 again. A
    // fresh state starts at 0 and reaches -1 on its first update, so a visible source latches at
    // once.
    if (state->m_FadeTimer < 0.0f) {
        state->m_FadeTimer = kLensFlarePeriod;
    } else {
        state->m_FadeTimer -= frameFactor;
    }
    state->m_Flags &= static_cast<std::uint8_t>(~kLensFlareDraw);
    const bool visible = camera != nullptr && ProjectSource(*state, *camera);
    if (visible) {
        // The latch is taken again from the source's visibility at the end of each period.
        if (state->m_FadeTimer <= 0.0f) {
            state->m_Flags |= kLensFlareLatch;
        }
        if ((state->m_Flags & kLensFlareLatch) != 0) {
            state->m_Flags |= kLensFlareDraw;
        }
    } else {
        state->m_Flags &= static_cast<std::uint8_t>(~kLensFlareLatch);
    }
    state->m_ToCentre = {0.5f - state->m_ScreenPos.x, 0.5f - state->m_ScreenPos.y, 0.0f, 0.0f};
    if ((state->m_Flags & kLensFlareMoved) != 0) {
        state->m_Flags &= static_cast<std::uint8_t>(~kLensFlareMoved);
        const float length = std::hypot(state->m_ToCentre.x, state->m_ToCentre.y);
        // The angle is measured from the y axis: a source at (0.25, 0.5) gives pi/2 and adds about
        // 0.00314 to the rotation. A source at the exact centre has length 0 and skips the
        // division.
        const float angle =
            length > 0.0f ? std::atan2(state->m_ToCentre.x / length, state->m_ToCentre.y / length) : 0.0f;
        // A source that projected to no number leaves the rotation as it was.
        if (angle != 0.0f && std::isfinite(angle)) {
            state->m_Rotation = WrapAngle(state->m_Rotation + angle * 0.002f);
        }
    }
    // The larger of the two offsets counts, in fractions of the whole screen, so a screen edge is
    // 0.5 and m there is about 0.93.
    const float m =
        std::min(std::max(std::fabs(state->m_ToCentre.x), std::fabs(state->m_ToCentre.y)) / kFadeReach, 1.0f);
    // A half sine over the distance: near 0 at the centre, 1 at m = 0.5, about 0.23 at a screen
    // edge and 0 from kFadeReach outwards.
    state->m_Intensity = std::sin((1.0f - m) * kPi);
}

void SyncLensFlare(LensFlareState* state) {
    if (state == nullptr) {
        return;
    }
    // The values are listed in the member order of LensFlareFrame; a reordered member there has to
    // be moved here too.
    state->m_Drawn = {state->m_ScreenPos, state->m_ToCentre, state->m_Intensity, state->m_Rotation,
                      (state->m_Flags & kLensFlareDraw) != 0};
}

bool MakeLensFlareSprite(const LensFlareFrame& frame, std::int32_t k, std::int32_t imageCount,
                         Vyxlib::Render3DVertex out[4]) {
    // On a false return `out` is left unwritten, so the caller must not draw it.
    if (k < 0 || k >= Vyxlib::kLensFlareCount) {
        return false;
    }
    const Vyxlib::LensFlareElement& element =
        Vyxlib::GetDrawRenderSettings().m_LensFlare[static_cast<std::size_t>(k)];
    if (element.m_TextureId < 0 || element.m_TextureId >= imageCount) {
        return false;
    }
    const float half = element.m_Scale * kHalfSideUnits;
    // A rate of 0 sits on the source, 1 on the screen centre and 2 mirrors the source. With the
    // source at x 0.25 and a rate of 2 the sprite lands at 0.75, which is 1440 units.
    const float cx = (frame.m_ScreenPos.x + element.m_PositionRate * frame.m_ToCentre.x) * kVirtualWidth;
    const float cy = (frame.m_ScreenPos.y + element.m_PositionRate * frame.m_ToCentre.y) * kVirtualHeight;
    const float angle = std::isnan(frame.m_Rotation) ? 0.0f : frame.m_Rotation;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The weight goes into the colour as well as the alpha, so a faded flare adds less light.
    const float weight = element.m_Color.w * frame.m_Intensity;
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] * half;
        const float dy = corners[i][1] * half;
        Vyxlib::Render3DVertex& v = out[i];
        // The corner is rotated in virtual units, where both axes have the same scale, so the
        // sprite stays square.
        v.x = cx + dx * c - dy * s;
        v.y = cy + dx * s + dy * c;
        v.z = 0.0f;
        v.r = element.m_Color.x * weight;
        v.g = element.m_Color.y * weight;
        v.b = element.m_Color.z * weight;
        v.a = weight;
        v.u = (corners[i][0] + 1.0f) * 0.5f;
        v.v = (corners[i][1] + 1.0f) * 0.5f;
    }
    return true;
}

void DrawLensFlareWith(const LensFlareState* state, Vyxlib::CTexture* pack,
                       const Vyxlib::CRenderDevice& device) {
    if (state == nullptr || pack == nullptr || !state->m_Drawn.m_Draw ||
        Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable == 0) {
        return;
    }
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(1);
    Vyxlib::SetFrontFace(1);
    Vyxlib::SetCullMode(0);
    // Virtual-screen units (y down) to clip space.
    Matrix44 screen = kIdentityMatrix;
    // x 0..1920 maps to -1..1 and y 0..1080 to 1..-1; the point (1440, 270) ends at (0.5, 0.5).
    screen.m[0][0] = 2.0f / kVirtualWidth;
    screen.m[1][1] = -2.0f / kVirtualHeight;
    screen.m[3][0] = -1.0f;
    screen.m[3][1] = 1.0f;
    Vyxlib::SetRender3DViewProjMatrix(screen);
    Vyxlib::SetRender3DWorldMatrix(kIdentityMatrix);
    for (std::int32_t k = 0; k < Vyxlib::kLensFlareCount; ++k) {
        Vyxlib::Render3DVertex sprite[4];
        if (MakeLensFlareSprite(state->m_Drawn, k, pack->GetImageCount(), sprite)) {
            const std::int32_t image =
                Vyxlib::GetDrawRenderSettings().m_LensFlare[static_cast<std::size_t>(k)].m_TextureId;
            Vyxlib::SetRender3DTexture(pack, image, 0);
            Vyxlib::Render3D(sprite, 4, 4, MakeShaderTag("3d00"), &device);
        }
    }
    // Later immediate draws choose their own textures.
    Vyxlib::ClearRender3DTextures();
}

void DrawLensFlare(const LensFlareState* state, const Vyxlib::CRenderDevice& device) {
    // Both tests come before GetTexture, so entry 0 is asked for only once the resource is built
    // and holds a texture.
    if (!CResManager::IsBuilt(kLensFlareTextureFile) ||
        CResManager::GetTextureNum(kLensFlareTextureFile) < 1) {
        return;
    }
    DrawLensFlareWith(state, CResManager::GetTexture(kLensFlareTextureFile, 0), device);
}
