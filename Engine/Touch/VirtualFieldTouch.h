#pragma once
// The virtual field's touch work: a flat floor (x and z from -31 to 31 at height 0) and up to 128 boxes
// given by their owners, each kept with its six faces in world space. The arena field owns one and
// forwards its touch operations here. Boxes change on the update worker, outside the jobs that query.

#include "Engine/Touch/PolyTouch.h"

#include <array>
#include <cstdint>

// The 11 words an owner gives for one box.
struct TouchBoxWords {
    float position[3];
    float rotation[3]; // angles about x, y, z
    float height;
    float width;
    float depth;
    std::uint32_t flags; // second byte: the used flag
    float radius;        // for the quick test of CheckObstacles
};
static_assert(sizeof(TouchBoxWords) == 44);

struct TouchQuad {
    Vector4 corners[4];
    Vector4 normal; // outward
};

class CVirtualFieldTouch {
public:
    static constexpr std::int32_t kBoxCount = 128;
    static constexpr float kFloorHalf = 31.0f;

    CVirtualFieldTouch() { ClearTouch(); }

    void ClearTouch();
    // The first free record's number; -1 when all 128 are used (nothing is added).
    std::int32_t AddTouchObject(const TouchBoxWords& words);
    void RemoveTouchObject(std::int32_t record);
    // Rebuilds the record's faces from its words (after its owner moved it).
    void UpdateTouchObject(std::int32_t record);
    TouchBoxWords* GetTouchObject(std::int32_t record);
    std::int32_t GetCount() const { return m_count; }

    // Floor and boxes (faces built on the fly); the nearest hit to the start.
    bool CheckVector(TouchHit* hit, const Vector4& start, const Vector4& end) const;
    // The boxes' prebuilt faces, for boxes whose radius reaches the start or the end.
    bool CheckObstacles(TouchHit* hit, const Vector4& start, const Vector4& end) const;

    // One face against a segment from its front: t and the point.
    static bool HitQuad(const TouchQuad& quad, const Vector4& start, const Vector4& end, float* t,
                        Vector4* point);
    static void BuildFaces(const TouchBoxWords& words, TouchQuad faces[6]);

private:
    static bool IsUsed(const TouchBoxWords& words) { return ((words.flags >> 8) & 0xFFu) != 0; }
    // Walks the records until the count of used boxes is reached.
    template <typename F> void ForEachUsed(F&& f) const {
        std::int32_t seen = 0;
        for (std::int32_t i = 0; i < kBoxCount && seen < m_count; ++i) {
            if (IsUsed(m_boxes[static_cast<std::size_t>(i)])) {
                ++seen;
                f(i, m_boxes[static_cast<std::size_t>(i)]);
            }
        }
    }

    std::array<TouchBoxWords, kBoxCount> m_boxes{};
    std::array<std::array<TouchQuad, 6>, kBoxCount> m_faces{};
    std::int32_t m_count = 0;
};
