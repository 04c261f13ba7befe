#pragma once
// The game's velocity pass: casts draw a second time with the "VELO" shader into the velocity blur's
// target, each with its previous-frame matrices, so the blur can smear the image along the motion.
// CVelocityBlurRender brackets the pass and carries the camera's matrices from one frame to the next;
// CVelocityMapRender is the scope that opens and closes it. Render worker, inside the draw walk.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
}

class CVelocityBlurRender {
public:
    // The instance starts from the matrices the last pass of the run stored (zero before the first).
    CVelocityBlurRender();
    virtual ~CVelocityBlurRender() = default;
    CVelocityBlurRender(const CVelocityBlurRender&) = delete;
    CVelocityBlurRender& operator=(const CVelocityBlurRender&) = delete;

    // Opens the velocity target, switches the casts to "VELO" and hands last frame's camera to the
    // shaders as the previous matrices.
    virtual void Begin();
    // Back to "SHD0"; keeps this frame's camera for the next pass and closes the target. The camera is
    // read from its drawn set: the update side may already be writing the other one.
    virtual void End(const Vyxlib::CCamera& camera);

    // The one instance: made when none exists (the velocity-blur sampling becomes 5, the scale 0.03).
    static CVelocityBlurRender* Create();
    static void Destroy();
    static CVelocityBlurRender* Get();

    Matrix44 m_ViewMatrix;
    Matrix44 m_ViewProjMatrix;
};

// Opens the pass for its lifetime; it also closes when an exception leaves the scope.
class CVelocityMapRender {
public:
    CVelocityMapRender(CVelocityBlurRender* renderer, const Vyxlib::CCamera* camera);
    virtual ~CVelocityMapRender();
    CVelocityMapRender(const CVelocityMapRender&) = delete;
    CVelocityMapRender& operator=(const CVelocityMapRender&) = delete;

    CVelocityBlurRender* m_Renderer;
    const Vyxlib::CCamera* m_Camera;
};

// A cast as the velocity pass sees it; the game's casts implement it.
class CVelocityCaster {
public:
    virtual ~CVelocityCaster() = default;
    // Its previous world and bone matrices into the shader constants.
    virtual void UploadVelocityHistory() = 0;
    // Draws its model with the current CasterShaderTag.
    virtual void DrawVelocity() = 0;
};

// The casts of one frame's velocity pass: the player always, enemies and background objects when
// their settings ask for them.
struct VelocityPassCasts {
    CVelocityCaster* m_Player = nullptr;
    CVelocityCaster* const* m_Enemies = nullptr;
    std::uint32_t m_EnemyCount = 0;
    CVelocityCaster* const* m_Background = nullptr;
    std::uint32_t m_BackgroundCount = 0;
};

// The frame's velocity pass, only while the drawn settings have the velocity blur on; false when it
// did not run.
bool DrawVelocityPass(CVelocityBlurRender* renderer, const Vyxlib::CCamera& camera,
                      const VelocityPassCasts& casts);
