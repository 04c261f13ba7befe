#pragma once
// Readable test names and failure messages for the math types.

#include "Source_Dx11/System/Matrix44.h"

#include <ostream>

inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

inline void PrintTo(const Matrix44& m, std::ostream* os) {
    *os << "[";
    for (int i = 0; i < 4; ++i) {
        PrintTo(Vector4{m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]}, os);
    }
    *os << "]";
}
