/*
 * Turns camera parameters into view and projection matrices and frustum planes, and uses these to
 * cull boxes and spheres and to convert between world and screen positions. Most setters only
 * store into the current set; Calc then derives the matrices, and the planes when a lens value has
 * changed. Points are row vectors multiplied from the left, so products read world x view x
 * projection. Culling, GetViewDepth and WorldToViewport read the other set, so they see a change
 * only after Flip.
 */
#include "Source_Dx11/Graphic/Camera.h"

#include <cmath>
#include <limits>

void SinCos(float* sine, float* cosine, float angle) {
    *sine = std::sin(angle);
    *cosine = std::cos(angle);
}

namespace Vyxlib {

namespace {

constexpr float kHalfPi = 1.5707964f;
// WorldToScreen and IsOnScreen scale to this fixed size whatever the viewport is.
constexpr float kVirtualHalfWidth = 960.0f;
constexpr float kVirtualHalfHeight = 540.0f;
constexpr float kVirtualHeight = 1080.0f;

Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

// Leaves w out. A frustum plane passes through the eye, the origin of view space, so its distance
// to a point is this product alone.
float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vector4 Normalize3(const Vector4& v) {
    const float length = std::sqrt(Dot3(v, v));
    // Written as a negated test so that a NaN length also ends here instead of spreading through
    // the division.
    if (!(length > 0.0f)) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length, 0.0f};
}

// (p.xyz, 1) x m, undivided.
Vector4 TransformPoint(const Vector4& p, const Matrix44& m) {
    Vector4 r;
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    for (int c = 0; c < 4; ++c) {
        *out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    }
    return r;
}

// For a box matrix multiplied by the view, row i is the box's axis i in view space, with any scale
// still in it.
Vector4 Row3(const Matrix44& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f};
}

// The rotation-mode inverse: a last element of 0 is made 1 first.
void InvertCameraMatrix(Matrix44* out, Matrix44 m) {
    // A matrix whose last column is all zeros is singular and has no inverse. The matrix comes in
    // by value, so this change stays out of the caller's copy and out may point at the source.
    if (m.m[3][3] == 0.0f) {
        m.m[3][3] = 1.0f;
    }
    Vector4 determinant;
    MatrixInverse(out, determinant, m);
}

void Store4(float* to, float a, float b, float c, float d) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

void Load4(const float* from, float* a, float* b, float* c, float* d) {
    *a = from[0];
    *b = from[1];
    *c = from[2];
    *d = from[3];
}

float Mirror(float angle) {
    return (angle < 0.0f ? -kPi : kPi) - angle;
}

} // namespace

void MakePerspectiveMatrix(Matrix44* out, float fov, float aspect, float nearClip, float farClip) {
    // The cotangent of half the vertical angle: 1 at 90 degrees, and w is then 0.5625 for a 16:9
    // aspect. With near 1 and far 3, both depth terms are -1.5: z = -1 gives 0, and z = -3 gives 3
    // over a w of 3, which is 1. The angle and aspect must not be 0, nor near equal far.
    const float h = std::cos(fov * 0.5f) / std::sin(fov * 0.5f);
    const float w = h / aspect;
    const float range = nearClip - farClip;
    *out = {{{w, 0.0f, 0.0f, 0.0f},
             {0.0f, h, 0.0f, 0.0f},
             {0.0f, 0.0f, farClip / range, -1.0f},
             {0.0f, 0.0f, nearClip * farClip / range, 0.0f}}};
}

// Keeps w at 1, so no perspective divide is needed. Edges of -5 and 5 give a scale of 0.2 and no
// offset, taking x = 5 to 1. Opposite edges, and near and far, must differ.
void MakeOrthoMatrix(Matrix44* out, float left, float right, float bottom, float top, float nearClip,
                     float farClip) {
    *out = {{{2.0f / (right - left), 0.0f, 0.0f, 0.0f},
             {0.0f, 2.0f / (top - bottom), 0.0f, 0.0f},
             {0.0f, 0.0f, 1.0f / (nearClip - farClip), 0.0f},
             {(left + right) / (left - right), (top + bottom) / (bottom - top),
              nearClip / (nearClip - farClip), 1.0f}}};
}

Vector4 RotationFromViewMatrix(const Matrix44& view) {
    // Flat index is row x 4 + column, so m[9] is row 2, column 1.
    const float* m = &view.m[0][0];
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // Only 0 / 0 has to be kept out of the first atan: a zero m[10] alone gives an infinite
    // quotient, whose atan is a quarter turn.
    if (m[9] != 0.0f || m[10] != 0.0f) {
        a = std::atan(m[9] / m[10]);
        c = std::atan(m[4] / m[0]);
        // Rounding can push the element slightly past 1 or -1, where asin would return NaN, so
        // both ends are handled apart.
        if (m[8] >= 1.0f) {
            b = -kHalfPi;
        } else if (m[8] <= -1.0f) {
            b = kHalfPi;
        } else {
            b = std::asin(-m[8]);
        }
        if (m[0] < 0.0f) {
            b = Mirror(b);
            if (m[10] >= 0.0f) {
                a = Mirror(a);
            }
        } else if (m[10] < 0.0f) {
            a = Mirror(a);
        }
    } else {
        b = m[8] < 0.0f ? kHalfPi : -kHalfPi;
        c = 0.0f;
        a = std::asin(-m[6]);
    }
    return {a, b, c, 0.0f};
}

CCamera::CCamera() {
    // In a constructor virtual calls stop at this class, so neither a derived Init nor derived
    // setters run from here.
    CCamera::Init();
}

CCamera::~CCamera() = default;

// Covers both sets, but leaves the lens values, viewport, modes and valid flags alone.
void CCamera::ResetSets() {
    for (Set& set : m_Sets) {
        set.m_View = kIdentityMatrix;
        set.m_Proj = kIdentityMatrix;
        set.m_Eye = {0.0f, 0.0f, -1.0f, 1.0f};
        set.m_Rotation = {};
        set.m_Target = {};
        set.m_Up = {0.0f, 1.0f, 0.0f, 1.0f};
    }
}

void CCamera::Init() {
    ResetSets();
    SetEye({0.0f, 0.0f, -10.0f, 1.0f});
    SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
    SetUp({0.0f, 1.0f, 0.0f, 0.0f});
    SetPosition({0.0f, 0.0f, -10.0f, 1.0f});
    SetRotation({});
    SetNearFar(1.0f, 8500.0f);
    SetAspect(16.0f / 9.0f);
    SetFov(0.69813174f);
    SetRect4(-5.0f, 5.0f, 5.0f, -5.0f);
    SetViewport(0.0f, 0.0f, 1920.0f, 1080.0f);
    // Stored past the setters: a derived class that overrides none of them ends with these.
    Set& set = Current();
    set.m_Near = 0.01f;
    set.m_Far = 1000.0f;
    set.m_Aspect = 16.0f / 9.0f;
    set.m_Fov = 0.69813174f;
    SetViewMode(kViewModeRotation);
    SetProjMode(kProjModePerspective);
    CalcView();
    CalcProjection();
    // Called outright, because the direct stores above do not clear m_FrustumValid.
    CalcFrustum();
    // Leaves both sets with the same start values, so readers of either one find a finished
    // camera.
    Flip();
}

void CCamera::Exit() {}

void CCamera::Calc(float /*frameFactor*/) {
    CalcView();
    CalcProjection();
    // The planes are in view space and depend only on near, far, aspect and field of view, so
    // moving or turning the camera does not outdate them. The matrices have no such flag and are
    // rebuilt on each call.
    if (!Current().m_FrustumValid) {
        CalcFrustum();
    }
}

void CCamera::Flip() {
    // The whole set is copied, so a value that no setter touches next frame carries over. With
    // m_Current 0, set 1 becomes a copy of set 0 and the new current one, while set 0 stays as
    // finished for the readers.
    Other() = Current();
    m_Current ^= 1u;
}

void CCamera::SetEye(const Vector4& v) {
    Current().m_Eye = v;
}

void CCamera::GetEye(Vector4* out, bool prev) const {
    *out = GetSet(prev).m_Eye;
}

void CCamera::SetTarget(const Vector4& v) {
    Current().m_Target = v;
}

void CCamera::GetTarget(Vector4* out, bool prev) const {
    *out = GetSet(prev).m_Target;
}

void CCamera::SetUp(const Vector4& v) {
    Current().m_Up = v;
}

void CCamera::GetUp(Vector4* out, bool prev) const {
    *out = GetSet(prev).m_Up;
}

void CCamera::SetPosition(const Vector4& v) {
    // Position and eye are one value; going through the virtual SetEye lets an override there see
    // both calls.
    SetEye(v);
}

void CCamera::GetPosition(Vector4* out, bool prev) const {
    GetEye(out, prev);
}

void CCamera::SetRotation(const Vector4& v) {
    Current().m_Rotation = v;
}

void CCamera::GetRotation(Vector4* out, bool prev) {
    // Not const, because derived angles are cached in the chosen set, even the draw-side one. They
    // are worked out once, until CalcView clears the flag again.
    Set& set = SetOf(prev);
    if (!set.m_RotationValid) {
        set.m_Rotation = RotationFromViewMatrix(set.m_View);
        set.m_RotationValid = true;
    }
    *out = set.m_Rotation;
}

// Copies parameters, not matrices: Calc rebuilds those here, so a matrix put into the source by
// SetViewMatrix is not carried over. Reading the rotation may fill the source's cache, which is
// why source is not const. The closing Flip writes the draw-side set too, so nothing may be
// reading it meanwhile.
void CCamera::CopyFrom(CCamera& source) {
    Vector4 v;
    source.GetEye(&v, false);
    SetEye(v);
    source.GetRotation(&v, false);
    SetRotation(v);
    source.GetTarget(&v, false);
    SetTarget(v);
    source.GetUp(&v, false);
    SetUp(v);
    float r[4];
    source.GetViewport(&r[0], &r[1], &r[2], &r[3]);
    SetViewport(r[0], r[1], r[2], r[3]);
    SetNear(source.GetNear());
    SetFar(source.GetFar());
    SetAspect(source.GetAspect());
    SetFov(source.GetFov());
    source.GetRect4(&r[0], &r[1], &r[2], &r[3]);
    SetRect4(r[0], r[1], r[2], r[3]);
    SetViewMode(source.GetViewMode());
    SetProjMode(source.GetProjMode());
    Calc(1.0f);
    Flip();
}

void CCamera::SetViewport(float x, float y, float width, float height) {
    Store4(Current().m_Viewport, x, y, width, height);
}

void CCamera::GetViewport(float* x, float* y, float* width, float* height) const {
    Load4(Current().m_Viewport, x, y, width, height);
}

void CCamera::SetNear(float value) {
    Set& set = Current();
    // Setting an unchanged value every frame costs no plane rebuild; the other lens setters work
    // the same way.
    if (set.m_Near != value) {
        set.m_Near = value;
        set.m_FrustumValid = false;
    }
}

void CCamera::SetFar(float value) {
    Set& set = Current();
    if (set.m_Far != value) {
        set.m_Far = value;
        set.m_FrustumValid = false;
    }
}

void CCamera::SetNearFar(float nearClip, float farClip) {
    Set& set = Current();
    if (set.m_Near != nearClip || set.m_Far != farClip) {
        set.m_Near = nearClip;
        set.m_Far = farClip;
        set.m_FrustumValid = false;
    }
}

float CCamera::GetNear(bool prev) const {
    return GetSet(prev).m_Near;
}

float CCamera::GetFar(bool prev) const {
    return GetSet(prev).m_Far;
}

void CCamera::GetNearFar(float* nearClip, float* farClip, bool prev) const {
    *nearClip = GetSet(prev).m_Near;
    *farClip = GetSet(prev).m_Far;
}

void CCamera::SetAspect(float value) {
    Set& set = Current();
    if (set.m_Aspect != value) {
        set.m_Aspect = value;
        set.m_FrustumValid = false;
    }
}

float CCamera::GetAspect(bool prev) const {
    return GetSet(prev).m_Aspect;
}

void CCamera::SetFov(float radians) {
    Set& set = Current();
    if (set.m_Fov != radians) {
        set.m_Fov = radians;
        set.m_FrustumValid = false;
    }
}

float CCamera::GetFov(bool prev) const {
    return GetSet(prev).m_Fov;
}

// Does not clear m_FrustumValid, as the planes are not built from the rectangle; CalcProjection
// reads it afresh in orthographic mode.
void CCamera::SetRect4(float left, float right, float top, float bottom) {
    Store4(Current().m_Rect, left, right, top, bottom);
}

void CCamera::GetRect4(float* left, float* right, float* top, float* bottom) const {
    Load4(Current().m_Rect, left, right, top, bottom);
}

void CCamera::SetViewMode(std::uint32_t mode) {
    Current().m_ViewMode = mode;
}

std::uint32_t CCamera::GetViewMode() const {
    return Current().m_ViewMode;
}

void CCamera::SetProjMode(std::uint32_t mode) {
    Current().m_ProjMode = mode;
}

std::uint32_t CCamera::GetProjMode() const {
    return Current().m_ProjMode;
}

std::uint32_t CCamera::ClipBox(const Matrix44& box, const Vector4& centre, const Vector4& halfExtents,
                               float nearDistance, float farDistance, float* halfDepth) const {
    const Set& set = Other();
    Matrix44 m;
    MatrixMultiply(&m, box, set.m_View);
    const Vector4 c = TransformPoint(centre, m);
    const float* e = &halfExtents.x;
    // Half the box's length along the view z axis: each axis adds its z part times its extent. The
    // w of halfExtents is a margin added on top, unscaled by the matrix.
    const float rz =
        std::fabs(m.m[0][2]) * e[0] + std::fabs(m.m[1][2]) * e[1] + std::fabs(m.m[2][2]) * e[2] + e[3];
    if (halfDepth != nullptr) {
        *halfDepth = rz;
    }
    std::uint32_t code = 0;
    // Visible z is negative, so c.z - rz is the far end of the box. With c.z = -5, rz = 1 and a
    // near distance of 7, -6 > -7 holds and the whole box is too near.
    if (c.z - rz > -nearDistance || -farDistance > c.z + rz) {
        code = kClipDepth;
    }
    // One plane of each pair is enough: the frustum is symmetrical, so the centre is never further
    // outside the opposite plane.
    const Vector4& side = set.m_Planes[c.x < 0.0f ? kPlaneLeft : kPlaneRight];
    const Vector4& vertical = set.m_Planes[c.y >= 0.0f ? kPlaneTop : kPlaneBottom];
    const auto outside = [&](const Vector4& plane) {
        const Vector4 n{Dot3(plane, Row3(m, 0)), Dot3(plane, Row3(m, 1)), Dot3(plane, Row3(m, 2)), 0.0f};
        // The box's reach along the plane normal. The box is outside when its centre lies at least
        // that far out; touching counts as outside.
        const float r = std::fabs(n.x) * e[0] + std::fabs(n.y) * e[1] + std::fabs(n.z) * e[2] + e[3];
        return Dot3(plane, c) >= r;
    };
    if (outside(side)) {
        code |= kClipSide;
    }
    if (outside(vertical)) {
        code |= kClipTopBottom;
    }
    return code;
}

std::uint32_t CCamera::ClipSphere(const Vector4& centre, float radius, float nearDistance, float farDistance,
                                  float* viewDepth) const {
    const Set& set = Other();
    const Vector4 v = TransformPoint(centre, set.m_View);
    if (viewDepth != nullptr) {
        *viewDepth = v.z;
    }
    std::uint32_t code = 0;
    if (v.z - radius > -nearDistance || -farDistance > v.z + radius) {
        code = kClipDepth;
    }
    const Vector4* p = set.m_Planes;
    // Side planes have no y part and the top and bottom planes no x part, so two products suffice.
    // At 90 degrees and aspect 1 the right normal is (0.707, 0, 0.707): a centre at (10, 0, -5)
    // lies 3.54 out, so radius 3 is clipped and radius 4 is not.
    if (p[kPlaneLeft].x * v.x + p[kPlaneLeft].z * v.z >= radius ||
        p[kPlaneRight].x * v.x + p[kPlaneRight].z * v.z >= radius) {
        code |= kClipSide;
    }
    if (p[kPlaneTop].y * v.y + p[kPlaneTop].z * v.z >= radius ||
        p[kPlaneBottom].y * v.y + p[kPlaneBottom].z * v.z >= radius) {
        code |= kClipTopBottom;
    }
    return code;
}

float CCamera::GetViewDepth(const Vector4& point) const {
    // Negative for points ahead of the camera.
    return TransformPoint(point, Other().m_View).z;
}

void CCamera::ScreenToNearPlane(Vector4* inOut, float screenX, float screenY) const {
    const Set& set = Current();
    const float* viewport = set.m_Viewport;
    const float halfWidth = viewport[2] * 0.5f;
    const float halfHeight = viewport[3] * 0.5f;
    // Half the height of the near plane. The screen position becomes -1..1 across the viewport and
    // is scaled by this, so the centre of the viewport gives x and y of 0. The viewport's width
    // and height must not be 0.
    const float tn = set.m_Near * std::tan(set.m_Fov * 0.5f);
    inOut->x = (screenX - viewport[0] - halfWidth) / halfWidth * tn * set.m_Aspect;
    inOut->y = (screenY - viewport[1] - halfHeight) / halfHeight * tn;
    inOut->z = set.m_Near;
}

void CCamera::WorldToScreen(Vector4* out, const Vector4& point) const {
    Matrix44 viewProj;
    GetViewProjMatrix(&viewProj, false);
    // Nothing checks c.w here, so the point must lie in front of the camera. Clip (0.5, 0.5) with
    // w 1 lands at x = 1440, y = 270, since y is flipped to run down.
    const Vector4 c = TransformPoint(point, viewProj);
    *out = {c.x / c.w * kVirtualHalfWidth + kVirtualHalfWidth,
            kVirtualHeight - (c.y / c.w * kVirtualHalfHeight + kVirtualHalfHeight), 0.0f, 1.0f};
}

bool CCamera::IsOnScreen(Vector4* out, const Vector4& point) const {
    Matrix44 viewProj;
    GetViewProjMatrix(&viewProj, false);
    const Vector4 c = TransformPoint(point, viewProj);
    // The only test: the sides and the far plane are not checked, so a true result can still lie
    // outside 1920 x 1080. In perspective it also keeps c.w at or above the near distance, so the
    // division holds.
    if (c.z < 0.0f) {
        return false;
    }
    *out = {c.x / c.w * kVirtualHalfWidth + kVirtualHalfWidth,
            kVirtualHeight - (c.y / c.w * kVirtualHalfHeight + kVirtualHalfHeight), 0.0f, 1.0f};
    return true;
}

// In the current set this lasts only until the next CalcView, which writes the matrix again.
void CCamera::SetViewMatrix(const Matrix44& m, bool prev) {
    SetOf(prev).m_View = m;
}

void CCamera::MulViewMatrix(Matrix44* out, const Matrix44& m, bool prev) const {
    MatrixMultiply(out, GetSet(prev).m_View, m);
}

void CCamera::GetViewMatrix(Matrix44* out, bool prev) const {
    *out = GetSet(prev).m_View;
}

void CCamera::SetProjMatrix(const Matrix44& m, bool prev) {
    SetOf(prev).m_Proj = m;
}

void CCamera::GetProjMatrix(Matrix44* out, bool prev) const {
    *out = GetSet(prev).m_Proj;
}

void CCamera::GetViewProjMatrix(Matrix44* out, bool prev) const {
    const Set& set = GetSet(prev);
    MatrixMultiply(out, set.m_View, set.m_Proj);
}

void CCamera::GetWorldViewProjMatrix(Matrix44* out, const Matrix44& world, bool prev) const {
    Matrix44 viewProj;
    // Goes through the virtual method, so an override of the view-projection product counts here
    // too.
    GetViewProjMatrix(&viewProj, prev);
    MatrixMultiply(out, world, viewProj);
}

void CCamera::GetInvViewMatrix(Matrix44* out, bool prev) const {
    // The inverse of a view matrix is the camera's world matrix, with its position in the last
    // row.
    InvertCameraMatrix(out, GetSet(prev).m_View);
}

void CCamera::WorldToViewport(Vector4* out, const Vector4& point) const {
    // The original mixed the draw-side view with the update side's projection; one set keeps the
    // draw side off the update side's values.
    const Set& set = Other();
    Matrix44 viewProj;
    MatrixMultiply(&viewProj, set.m_View, set.m_Proj);
    // There is no test for points behind the camera; in perspective the caller can tell them by a
    // w that is not positive.
    const Vector4 c = TransformPoint(point, viewProj);
    const float halfWidth = set.m_Viewport[2] * 0.5f;
    const float halfHeight = set.m_Viewport[3] * 0.5f;
    *out = {c.x / c.w * halfWidth + halfWidth, halfHeight - c.y / c.w * halfHeight, c.z / c.w, c.w};
}

void CCamera::CalcView() {
    Set& set = Current();
    if (set.m_ViewMode == kViewModeLookAt) {
        // The z axis runs from target to eye, since the camera looks down negative z. Eye and
        // target must differ, and up must not be parallel to the line between them, or an axis
        // collapses to zero.
        const Vector4 z = Normalize3(Sub(set.m_Eye, set.m_Target));
        const Vector4 x = Normalize3(Cross3(set.m_Up, z));
        // Needs no normalising: z and x are already unit length and at right angles.
        const Vector4 y = Cross3(z, x);
        // The axes stand in columns, which is the rotation's transpose and so its inverse; the
        // last row brings the eye to the origin.
        set.m_View = {{{x.x, y.x, z.x, 0.0f},
                       {x.y, y.y, z.y, 0.0f},
                       {x.z, y.z, z.z, 0.0f},
                       {-Dot3(x, set.m_Eye), -Dot3(y, set.m_Eye), -Dot3(z, set.m_Eye), 1.0f}}};
        // The stored angles no longer match the view; GetRotation derives them when asked.
        set.m_RotationValid = false;
        return;
    }
    Matrix44 world;
    MakeRotationXYZ(&world, set.m_Rotation);
    MatrixTranslate(&world, world, set.m_Eye);
    InvertCameraMatrix(&set.m_View, world);
    set.m_RotationValid = true;
}

// With a mode that is neither of the two, m_Proj stays as it was.
void CCamera::CalcProjection() {
    Set& set = Current();
    if (set.m_ProjMode == kProjModePerspective) {
        MakePerspectiveMatrix(&set.m_Proj, set.m_Fov, set.m_Aspect, set.m_Near, set.m_Far);
    } else if (set.m_ProjMode == kProjModeOrtho) {
        const float* rect = set.m_Rect;
        // The rectangle is stored with top before bottom, but the function takes bottom first,
        // hence rect[3] before rect[2].
        MakeOrthoMatrix(&set.m_Proj, rect[0], rect[1], rect[3], rect[2], set.m_Near, set.m_Far);
    }
}

void CCamera::CalcPlane(Vector4* out, const Vector4& p0, const Vector4& p1, const Vector4& p2) const {
    Vector4 n = Cross3(Sub(p1, p0), Sub(p2, p0));
    n.w = 1.0f;
    const float lengthSq = Dot3(n, n);
    // Happens when the points coincide or lie on one line, where no normal exists.
    if (lengthSq == 0.0f) {
        *out = {};
        return;
    }
    // The squared length overflowed. Comparisons with NaN are false, so the culling tests never
    // reject anything by such a plane.
    if (std::isinf(lengthSq)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        *out = {nan, nan, nan, nan};
        return;
    }
    const float length = std::sqrt(lengthSq);
    *out = {n.x / length, n.y / length, n.z / length, n.w / length};
}

void CCamera::CalcFrustum() {
    // Has to come first, as the planes are built from the corners it stores.
    CalcCorners();
    Set& set = Current();
    const Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    // The near corners are enough, because each plane also passes through the eye. With a near
    // distance of 0 they would all fall on the eye and leave the planes empty.
    const Vector4* c = set.m_Corners;
    // Each pair is taken clockwise as seen from inside, so the normals point out of the frustum:
    // culling tests a positive distance as outside.
    CalcPlane(&set.m_Planes[kPlaneTop], eye, c[1], c[0]);
    CalcPlane(&set.m_Planes[kPlaneBottom], eye, c[3], c[2]);
    CalcPlane(&set.m_Planes[kPlaneLeft], eye, c[0], c[3]);
    CalcPlane(&set.m_Planes[kPlaneRight], eye, c[2], c[1]);
    set.m_FrustumValid = true;
}

void CCamera::CalcCorners() {
    Set& set = Current();
    const float t = std::tan(set.m_Fov * 0.5f);
    const float distances[2] = {set.m_Near, set.m_Far};
    for (int plane = 0; plane < 2; ++plane) {
        const float d = distances[plane];
        const float h = d * t;
        const float w = h * set.m_Aspect;
        Vector4* corner = &set.m_Corners[plane * 4];
        // Order is top left, top right, bottom right, bottom left, which CalcFrustum relies on. At
        // 90 degrees, aspect 2 and distance 1, h is 1 and w is 2, so the first corner is (-2, 1,
        // -1).
        corner[0] = {-w, h, -d, 1.0f};
        corner[1] = {w, h, -d, 1.0f};
        corner[2] = {w, -h, -d, 1.0f};
        corner[3] = {-w, -h, -d, 1.0f};
    }
}

} // namespace Vyxlib
