#pragma once
// Vector and matrix routines of the shadow renderers, which fit light-space boxes around the view, and
// of cameras that build their view matrix by hand. Row vectors, translation in row 3.

#include "Source_Dx11/System/Matrix44.h"

// A view matrix: z = normalise(direction), x = normalise(up x z), y = z x x; row 3 is the eye moved
// into the view. Zero vectors normalise to zero.
void MakeLookAtMatrix(Matrix44* out, const Vector4& eye, const Vector4& direction, const Vector4& up);
// The right-handed look-at from eye towards target.
void MakeLookAtFromPoints(Matrix44* out, const Vector4& eye, const Vector4& target, const Vector4& up);
// Corner k takes x from a when bit 1 is set, y from a when bit 2 is set, z from a when bit 0 is set
// (else from b); w 1.
void MakeBoxCorners(Vector4 corners[8], const Vector4& a, const Vector4& b);
// Each (x, y, z, 1) x m in place; the Project form divides by the result's w.
void TransformPoints(Vector4 points[8], const Matrix44& m);
void TransformPointsProject(Vector4 points[8], const Matrix44& m);
// Lowers min and raises max in x, y and z; their w stays.
void ExtendBounds(const Vector4 points[8], Vector4& min, Vector4& max);
void ExtendBoundsPoint(const Vector4& point, Vector4& min, Vector4& max);
bool IsSameXyz(const Vector4& a, const Vector4& b);
void SubtractVector(Vector4& a, const Vector4& b);
void ScaleVectorInverse(Vector4& v, float s);
// Eight four-float rows to zero.
void ClearMatrixPair(Vector4 block[8]);
