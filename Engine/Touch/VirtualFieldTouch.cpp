/*
 * Tests line segments against a flat floor and a fixed table of rotated boxes, treating each
 * surface as a one-sided rectangle. The queries pass their quads to HitQuad, and TakeNearer keeps
 * the best result. A box's words are the source and its stored faces are derived from them:
 * CheckObstacles reads the stored faces, while CheckVector builds fresh ones. After a change made
 * through GetTouchObject, UpdateTouchObject must run before both queries agree again.
 */
#include "Engine/Touch/VirtualFieldTouch.h"

#include "Source_Dx11/System/Matrix44.h"

#include <cmath>

namespace {

float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector4 Sub3(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

// Row-vector product with the translation in row 3: w = 1 moves a point, w = 0 only turns a
// direction.
Vector4 Transform(const Vector4& p, const Matrix44& m, float w) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + w * m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + w * m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + w * m.m[3][2], 0.0f};
}

float DistanceSq(const Vector4& a, const Vector4& b) {
    const Vector4 d = Sub3(a, b);
    return Dot3(d, d);
}

// Keeps the hit nearer to the start; at equal distance the earlier one stays.
void TakeNearer(const Vector4& start, float t, const Vector4& point, const Vector4& normal, bool* found,
                TouchHit* best) {
    // best->point holds nothing useful until the first hit, so found must be tested first.
    if (*found && DistanceSq(point, start) >= DistanceSq(best->point, start)) {
        return;
    }
    *found = true;
    best->point = point;
    best->normal = normal;
    best->t = t;
    best->material = 0xFFFFFFFFu;
    best->attribute = -1;
}

// The normal points up, so only segments heading down can hit the floor.
constexpr TouchQuad kFloor = {{{-CVirtualFieldTouch::kFloorHalf, 0.0f, -CVirtualFieldTouch::kFloorHalf, 0.0f},
                               {CVirtualFieldTouch::kFloorHalf, 0.0f, -CVirtualFieldTouch::kFloorHalf, 0.0f},
                               {CVirtualFieldTouch::kFloorHalf, 0.0f, CVirtualFieldTouch::kFloorHalf, 0.0f},
                               {-CVirtualFieldTouch::kFloorHalf, 0.0f, CVirtualFieldTouch::kFloorHalf, 0.0f}},
                              {0.0f, 1.0f, 0.0f, 0.0f}};

} // namespace

void CVirtualFieldTouch::ClearTouch() {
    m_boxes.fill({});
    for (auto& faces : m_faces) {
        faces.fill({});
    }
    m_count = 0;
}

// Takes the lowest free record, so numbers of removed boxes are used again. Setting 0x100 makes
// the second flag byte nonzero whatever the caller passed: flags 0x3 become 0x103.
std::int32_t CVirtualFieldTouch::AddTouchObject(const TouchBoxWords& words) {
    for (std::int32_t i = 0; i < kBoxCount; ++i) {
        TouchBoxWords& box = m_boxes[static_cast<std::size_t>(i)];
        if (IsUsed(box)) {
            continue;
        }
        box = words;
        box.flags |= 0x100u;
        UpdateTouchObject(i);
        ++m_count;
        return i;
    }
    return -1;
}

// Clears only the used byte; the other words and the faces stay until the record is reused. A
// second removal does nothing, which keeps m_count equal to the number of used records.
// ForEachUsed stops at that count, so a count that is too low would hide the later boxes.
void CVirtualFieldTouch::RemoveTouchObject(std::int32_t record) {
    if (record < 0 || record >= kBoxCount || !IsUsed(m_boxes[static_cast<std::size_t>(record)])) {
        return;
    }
    m_boxes[static_cast<std::size_t>(record)].flags &= ~0xFF00u;
    --m_count;
}

// Gives the live record, used or not. The used byte should change only through AddTouchObject and
// RemoveTouchObject, since m_count is not adjusted here.
TouchBoxWords* CVirtualFieldTouch::GetTouchObject(std::int32_t record) {
    return record < 0 || record >= kBoxCount ? nullptr : &m_boxes[static_cast<std::size_t>(record)];
}

void CVirtualFieldTouch::UpdateTouchObject(std::int32_t record) {
    if (record < 0 || record >= kBoxCount) {
        return;
    }
    BuildFaces(m_boxes[static_cast<std::size_t>(record)], m_faces[static_cast<std::size_t>(record)].data());
}

// The position is the middle of the bottom face, not the centre of the box. Without rotation,
// position (10, 0, 5), width 4, depth 2 and height 3 span x 8 to 12, y 0 to 3 and z 4 to 6.
void CVirtualFieldTouch::BuildFaces(const TouchBoxWords& words, TouchQuad faces[6]) {
    Matrix44 rotation;
    MatrixRotationEuler(&rotation, {words.rotation[0], words.rotation[1], words.rotation[2], 0.0f});
    rotation.m[3][0] = words.position[0];
    rotation.m[3][1] = words.position[1];
    rotation.m[3][2] = words.position[2];
    const float x = words.width / 2.0f;
    const float z = words.depth / 2.0f;
    const float h = words.height;
    // Corners in order around each face; the edge test of HitQuad holds for either winding.
    const Vector4 local[6][5] = {
        {{-x, h, -z}, {x, h, -z}, {x, h, z}, {-x, h, z}, {0.0f, 1.0f, 0.0f}},    // top
        {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0.0f, -1.0f, 0.0f}},   // bottom
        {{x, 0, -z}, {x, 0, z}, {x, h, z}, {x, h, -z}, {1.0f, 0.0f, 0.0f}},      // +x
        {{-x, 0, -z}, {-x, h, -z}, {-x, h, z}, {-x, 0, z}, {-1.0f, 0.0f, 0.0f}}, // -x
        {{-x, 0, z}, {-x, h, z}, {x, h, z}, {x, 0, z}, {0.0f, 0.0f, 1.0f}},      // +z
        {{-x, 0, -z}, {x, 0, -z}, {x, h, -z}, {-x, h, -z}, {0.0f, 0.0f, -1.0f}}, // -z
    };
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 4; ++i) {
            faces[f].corners[i] = Transform(local[f][i], rotation, 1.0f);
        }
        // The fifth entry of each row is the normal; w = 0 keeps the box's position out of it.
        faces[f].normal = Transform(local[f][4], rotation, 0.0f);
    }
}

bool CVirtualFieldTouch::HitQuad(const TouchQuad& quad, const Vector4& start, const Vector4& end, float* t,
                                 Vector4* point) {
    const Vector4& n = quad.normal;
    // A segment that runs along the normal would leave through the back of the face, so it never
    // hits.
    if (Dot3(n, Sub3(end, start)) > 0.0f) {
        return false;
    }
    Vector4 c{};
    for (const Vector4& corner : quad.corners) {
        c.x += corner.x / 4.0f;
        c.y += corner.y / 4.0f;
        c.z += corner.z / 4.0f;
    }
    const float toStart = Dot3(n, Sub3(c, start));
    const float toEnd = Dot3(n, Sub3(c, end));
    // The ends must lie strictly on opposite sides of the plane. An end exactly on it gives 0 and
    // no hit, a parallel segment gives a product of 0 or more, and the negated test also rejects
    // NaN.
    if (!(toEnd * toStart < 0.0f)) {
        return false;
    }
    // With the start 3 in front of the plane and the end 1 behind it, the fraction is 3 / 4. The
    // test above keeps the divisor from being 0.
    const float fraction = std::fabs(toStart) / (std::fabs(toStart) + std::fabs(toEnd));
    const Vector4 p{start.x + fraction * (end.x - start.x), start.y + fraction * (end.y - start.y),
                    start.z + fraction * (end.z - start.z), 0.0f};
    // Each edge bounds the point along its own direction, from its first corner onwards. Opposite
    // edges run opposite ways, so the four tests together enclose a rectangle; corners that are
    // not right angles would break this.
    for (int i = 0; i < 4; ++i) {
        const Vector4& a = quad.corners[i];
        Vector4 edge = Sub3(quad.corners[(i + 1) % 4], a);
        const float length = std::sqrt(Dot3(edge, edge));
        // An edge of length 0 stays a zero vector and passes the test below, instead of dividing
        // by 0.
        if (length > 0.0f) {
            edge = {edge.x / length, edge.y / length, edge.z / length, 0.0f};
        }
        if (Dot3(Sub3(p, a), edge) < 0.0f) {
            return false;
        }
    }
    *t = fraction;
    *point = p;
    return true;
}

bool CVirtualFieldTouch::CheckVector(TouchHit* hit, const Vector4& start, const Vector4& end) const {
    TouchHit best;
    bool found = false;
    float t = 0.0f;
    Vector4 p;
    // The floor goes first, so it wins a tie with a box face at the same distance.
    if (HitQuad(kFloor, start, end, &t, &p)) {
        TakeNearer(start, t, p, kFloor.normal, &found, &best);
    }
    ForEachUsed([&](std::int32_t, const TouchBoxWords& box) {
        TouchQuad faces[6];
        BuildFaces(box, faces);
        for (const TouchQuad& face : faces) {
            if (HitQuad(face, start, end, &t, &p)) {
                TakeNearer(start, t, p, face.normal, &found, &best);
            }
        }
    });
    // The output is written only on a hit, and a caller that needs just the answer may pass null.
    if (found && hit != nullptr) {
        *hit = best;
    }
    return found;
}

bool CVirtualFieldTouch::CheckObstacles(TouchHit* hit, const Vector4& start, const Vector4& end) const {
    TouchHit best;
    bool found = false;
    ForEachUsed([&](std::int32_t i, const TouchBoxWords& box) {
        const Vector4 centre{box.position[0], box.position[1], box.position[2], 0.0f};
        const float reach = box.radius * box.radius;
        // Compares squares to avoid the roots: radius 2 gives 4, so an end 1.5 away (2.25) lets
        // the box through. The return leaves only this box's turn of the walk.
        if (DistanceSq(start, centre) > reach && DistanceSq(end, centre) > reach) {
            return;
        }
        float t = 0.0f;
        Vector4 p;
        for (const TouchQuad& face : m_faces[static_cast<std::size_t>(i)]) {
            if (HitQuad(face, start, end, &t, &p)) {
                TakeNearer(start, t, p, face.normal, &found, &best);
            }
        }
    });
    if (found && hit != nullptr) {
        *hit = best;
    }
    return found;
}
