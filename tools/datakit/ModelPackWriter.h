#pragma once
// Writes a model pack of solid-coloured parts: a container of the models (one per part, named), one
// texture pack per model under the model's name, the motions named as the parts they move and, for a
// stage, its camera motions. Each part is made of flat quads, each with its own normal, skinned to the
// root or to one moving joint.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

using Point3 = std::array<float, 3>;

struct ModelQuad {
    std::array<Point3, 4> corners; // wound counter-clockwise seen from the front
    Point3 normal;
    std::int16_t joint = -1; // a joint of the part's chain; -1: the part's own
};

struct ModelPackPart {
    std::string name;
    std::vector<ModelQuad> quads;
    std::array<std::uint8_t, 3> colour{255, 255, 255};
    bool moves = false; // skinned to a joint at `pivot` that the part's motion turns
    Point3 pivot{};
    // Further meshes of the model, one object each after the first (a field object's break stages).
    std::vector<std::vector<ModelQuad>> moreObjects;
    // Joints after the root, each the child of the one before, at its offset from its parent (a cloth's
    // bones); the quads name theirs. Not with `moves`.
    std::vector<Point3> chain;
};

// The quad's normal from its winding; a triangle repeats its last corner.
ModelQuad Quad(const Point3& a, const Point3& b, const Point3& c, const Point3& d);
// The six outward faces of the box between two corners.
void AddBoxQuads(std::vector<ModelQuad>& quads, const Point3& low, const Point3& high);

// Each moving part's joint turns about Y by `swing` radians either way over `frames` (a full sine
// period) and rises by `lift` at the half.
struct ModelPackMotion {
    std::uint16_t frames = 60;
    float swing = 0.0f;
    float lift = 0.0f;
};

// A camera motion of the pack: KAZ bytes (`RuvBytes` of a motion with its camera block).
struct ModelPackCamera {
    std::string name;
    Bytes kaz;
};

Bytes ModelPackFile(const std::vector<ModelPackPart>& parts, const ModelPackMotion& motion,
                    const std::vector<ModelPackCamera>& cameras = {});

} // namespace datakit
