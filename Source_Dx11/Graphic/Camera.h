#pragma once
// The engine camera, base of every camera of the system. It keeps two complete sets of its per-frame
// values: writers (setters, Calc) fill the current set on the update side; Flip, in the sync walk while
// both workers wait, copies it into the other set and swaps their roles; draw-side readers pass `prev`
// to read the other set, which stays unchanged until the next flip.
//
// Everything a frame produces lives in the set, the clip values and frustum planes included: a clip
// value changed by the update side mid-frame never reaches planes the draw side is culling with.
// Right-handed: the camera looks down its negative z axis; depth maps to 0 at near and 1 at far.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

void SinCos(float* sine, float* cosine, float angle);

namespace Vyxlib {

void MakePerspectiveMatrix(Matrix44* out, float fov, float aspect, float nearClip, float farClip);
void MakeOrthoMatrix(Matrix44* out, float left, float right, float bottom, float top, float nearClip,
                     float farClip);

inline constexpr std::uint32_t kViewModeRotation = 0;
inline constexpr std::uint32_t kViewModeLookAt = 1;
inline constexpr std::uint32_t kProjModePerspective = 0;
inline constexpr std::uint32_t kProjModeOrtho = 1;

// Outcode bits of ClipBox and ClipSphere; 0 is visible.
inline constexpr std::uint32_t kClipSide = 1;
inline constexpr std::uint32_t kClipTopBottom = 2;
inline constexpr std::uint32_t kClipDepth = 4;

class CCamera {
public:
    enum Plane { kPlaneTop, kPlaneBottom, kPlaneLeft, kPlaneRight };

    // One frame's values.
    struct Set {
        Matrix44 m_View;
        Matrix44 m_Proj;
        Vector4 m_Eye;
        Vector4 m_Rotation;
        Vector4 m_Target;
        Vector4 m_Up;
        // View space; normals point out of the frustum (a point inside has a negative distance).
        Vector4 m_Planes[4];
        // View space: four on the near plane, then four on the far plane.
        Vector4 m_Corners[8];
        float m_Viewport[4] = {};
        float m_Near = 0.0f;
        float m_Far = 0.0f;
        float m_Aspect = 0.0f;
        float m_Fov = 0.0f;
        float m_Rect[4] = {}; // left, right, top, bottom
        std::uint32_t m_ViewMode = kViewModeRotation;
        std::uint32_t m_ProjMode = kProjModePerspective;
        bool m_RotationValid = false;
        bool m_FrustumValid = false;
    };

    CCamera();
    virtual ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    virtual void Init();
    virtual void Exit();
    virtual void Calc(float frameFactor);
    virtual void Flip();
    virtual void SetEye(const Vector4& v);
    virtual void GetEye(Vector4* out, bool prev) const;
    virtual void SetTarget(const Vector4& v);
    virtual void GetTarget(Vector4* out, bool prev) const;
    virtual void SetUp(const Vector4& v);
    virtual void GetUp(Vector4* out, bool prev) const;
    virtual void SetPosition(const Vector4& v);
    virtual void GetPosition(Vector4* out, bool prev) const;
    virtual void SetRotation(const Vector4& v);
    // In look-at mode the angles are first derived from the chosen set's view matrix.
    virtual void GetRotation(Vector4* out, bool prev);
    virtual void CopyFrom(CCamera& source);
    virtual void SetViewport(float x, float y, float width, float height);
    virtual void GetViewport(float* x, float* y, float* width, float* height) const;
    virtual void SetNear(float value);
    virtual void SetFar(float value);
    virtual void SetNearFar(float nearClip, float farClip);
    // The clip values are per set too: draw-side readers pass prev.
    virtual float GetNear(bool prev = false) const;
    virtual float GetFar(bool prev = false) const;
    virtual void GetNearFar(float* nearClip, float* farClip, bool prev = false) const;
    virtual void SetAspect(float value);
    virtual float GetAspect(bool prev = false) const;
    virtual void SetFov(float radians);
    virtual float GetFov(bool prev = false) const;
    virtual void SetRect4(float left, float right, float top, float bottom);
    virtual void GetRect4(float* left, float* right, float* top, float* bottom) const;
    virtual void SetViewMode(std::uint32_t mode);
    virtual std::uint32_t GetViewMode() const;
    virtual void SetProjMode(std::uint32_t mode);
    virtual std::uint32_t GetProjMode() const;
    // Draw side. Near and far distances are the caller's draw distances, not the clip values.
    virtual std::uint32_t ClipBox(const Matrix44& box, const Vector4& centre, const Vector4& halfExtents,
                                  float nearDistance, float farDistance, float* halfDepth) const;
    virtual std::uint32_t ClipSphere(const Vector4& centre, float radius, float nearDistance,
                                     float farDistance, float* viewDepth) const;
    virtual float GetViewDepth(const Vector4& point) const;
    // A screen position to the near plane, in a frame with y down and z forward (w untouched).
    virtual void ScreenToNearPlane(Vector4* inOut, float screenX, float screenY) const;
    // On the 1920 x 1080 virtual screen, with the current set.
    virtual void WorldToScreen(Vector4* out, const Vector4& point) const;
    // False, with out untouched, when the point lies nearer than the near plane or behind the camera.
    virtual bool IsOnScreen(Vector4* out, const Vector4& point) const;
    virtual void SetViewMatrix(const Matrix44& m, bool prev);
    virtual void MulViewMatrix(Matrix44* out, const Matrix44& m, bool prev) const;
    virtual void GetViewMatrix(Matrix44* out, bool prev) const;
    virtual void SetProjMatrix(const Matrix44& m, bool prev);
    virtual void GetProjMatrix(Matrix44* out, bool prev) const;
    virtual void GetViewProjMatrix(Matrix44* out, bool prev) const;
    virtual void GetWorldViewProjMatrix(Matrix44* out, const Matrix44& world, bool prev) const;
    virtual void GetInvViewMatrix(Matrix44* out, bool prev) const;
    // Pixels of the viewport (its offsets not added), with the draw-side set; w is the clip w.
    virtual void WorldToViewport(Vector4* out, const Vector4& point) const;
    virtual void CalcView();
    virtual void CalcProjection();
    // Unit normal of (p1 - p0) x (p2 - p0); w holds the reciprocal of the unnormalised length.
    virtual void CalcPlane(Vector4* out, const Vector4& p0, const Vector4& p1, const Vector4& p2) const;
    virtual void CalcFrustum();
    virtual void CalcCorners();

    std::uint32_t GetSetIndex(bool prev) const { return prev ? m_Current ^ 1u : m_Current; }
    const Set& GetSet(bool prev) const { return m_Sets[GetSetIndex(prev)]; }
    bool IsFrustumValid() const { return Current().m_FrustumValid; }
    bool IsRotationValid(bool prev) const { return GetSet(prev).m_RotationValid; }

protected:
    Set& Current() { return m_Sets[m_Current]; }
    const Set& Current() const { return m_Sets[m_Current]; }
    Set& Other() { return m_Sets[m_Current ^ 1u]; }
    const Set& Other() const { return m_Sets[m_Current ^ 1u]; }
    Set& SetOf(bool prev) { return m_Sets[GetSetIndex(prev)]; }

private:
    void ResetSets();

    Set m_Sets[2];
    std::uint32_t m_Current = 0;
};

// Euler angles (x, y, z) of a view matrix whose camera world matrix is Rz(z) x Rx(x) x Ry(y) x T.
Vector4 RotationFromViewMatrix(const Matrix44& view);

} // namespace Vyxlib
