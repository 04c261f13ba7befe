/*
 * Turns simple parts made of quads into a container of models, one-colour textures, swing motions
 * and cameras. For each part ModelPackFile builds a model with PartModel and a texture with
 * SolidPack, both under the part's name, and a motion with SwingMotion if the part moves. The
 * motion finds its joint by name, so PartModel and ModelPackFile must form that name alike. Quad
 * and AddBoxQuads make the geometry that callers put into the parts.
 */
#include "tools/datakit/ModelPackWriter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cmath>

namespace datakit {
namespace {

// Position, skin, normal, colour, uv0: the layout the character shader draws.
constexpr std::uint16_t kPartAttributes = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x10;

// Binds the vertex fully to one joint. The texture coordinate can be the same everywhere because
// the part's texture has a single colour.
Gex2VertexDesc Vertex(const Point3& p, std::uint8_t joint, const Point3& n) {
    Gex2VertexDesc v;
    v.position = p;
    v.weights = {255, 0, 0, 0};
    v.joints = {joint, 0, 0, 0};
    v.normal = n;
    v.uv[0] = {0.5f, 0.5f};
    return v;
}

// Joint 0 is the root. A moving part adds one joint at its pivot and ignores its chain; any other
// part adds its chain below the root. All the quad sets share one vertex list, and each becomes a
// mesh with an object of its own.
Gex2ModelDesc PartModel(const ModelPackPart& part, std::uint16_t frames) {
    Gex2ModelDesc model;
    model.attributes = kPartAttributes;
    model.frameCount = frames;
    model.joints.push_back({"root", {0.0f, 0.0f, 0.0f}, -1, 0});
    if (part.moves) {
        model.joints.push_back({part.name + "_jt", part.pivot, 0, 0});
    }
    for (std::size_t k = 0; k < part.chain.size() && !part.moves; ++k) {
        // Chain link k becomes joint k + 1, so its parent index is k: the first link hangs from
        // the root, the second from the first.
        model.joints.push_back({part.name + "_" + std::to_string(k + 1), part.chain[k], static_cast<std::int32_t>(k), 0});
    }
    const std::uint8_t partJoint = part.moves ? 1 : 0;
    std::vector<const std::vector<ModelQuad>*> sets = {&part.quads};
    for (const std::vector<ModelQuad>& more : part.moreObjects) {
        sets.push_back(&more);
    }
    for (std::size_t k = 0; k < sets.size(); ++k) {
        Gex2MeshDesc mesh;
        for (const ModelQuad& quad : *sets[k]) {
            const auto base = static_cast<std::uint32_t>(model.vertices.size());
            // A quad's own joint wins and must be one of the joints made above; a negative one
            // means the part's joint, or the root if the part does not move.
            const std::uint8_t joint = quad.joint >= 0 ? static_cast<std::uint8_t>(quad.joint) : partJoint;
            for (const Point3& corner : quad.corners) {
                model.vertices.push_back(Vertex(corner, joint, quad.normal));
            }
            // Splits the quad along its first and third corners. The second quad starts at vertex
            // 4 and gives 4, 5, 6 and 4, 6, 7.
            for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                mesh.indices.push_back(base + i);
            }
        }
        model.meshes.push_back(mesh);
        Gex2ObjectDesc object;
        object.name = k == 0 ? part.name : part.name + "_" + std::to_string(k);
        // Binds material 0, shared by all the objects, and then this object's own mesh.
        object.bindings = {{2, 0}, {3, static_cast<std::uint16_t>(k)}};
        model.objects.push_back(object);
    }
    model.textureRefs = {{0, 0}};
    model.materials = {{"CSB0", 0, 1, {}}};
    return model;
}

// Makes a 4 x 4 opaque texture, the single image that texture reference 0 of the model names.
Bytes SolidPack(const std::array<std::uint8_t, 3>& colour) {
    constexpr std::uint32_t kSize = 4;
    std::vector<std::uint8_t> texels;
    for (std::uint32_t i = 0; i < kSize * kSize; ++i) {
        texels.insert(texels.end(), {colour[0], colour[1], colour[2], 255});
    }
    return TexturePack({DdsFileBytes(RgbaDds(kSize, kSize, std::move(texels)))});
}

RuvJointDesc Joint(const std::string& name) {
    RuvJointDesc joint;
    joint.name = name;
    return joint;
}

// Keys one joint on every frame; the root gets no keys. The frame count must not be 1, because t
// is f over frames - 1. With 5 frames, curve 4 goes 0, swing, 0, -swing, 0, while curve 1 rises to
// the full lift at frame 2 and returns, so both end where they began.
RuvMotionDesc SwingMotion(const std::string& joint, const ModelPackMotion& m) {
    RuvMotionDesc motion;
    motion.keyFormat = kRuvKeys8;
    motion.frameCount = m.frames;
    motion.joints = {Joint("root"), Joint(joint)};
    for (std::uint16_t f = 0; f < m.frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(m.frames - 1);
        motion.joints[1].curves[4].keys.push_back({f, m.swing * std::sin(t * 6.2831855f)});
        motion.joints[1].curves[1].keys.push_back({f, m.lift * std::sin(t * 3.1415927f)});
    }
    return motion;
}

} // namespace

// The normal is (b - a) x (c - a), so the corner order decides which side it faces: (0,0,0),
// (1,0,0), (1,1,0) gives +z. The fourth corner has no influence. If the first three lie on one
// line, the normal stays zero instead of being divided by zero.
ModelQuad Quad(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
    const Point3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point3 v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Point3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f) {
        n = {n[0] / length, n[1] / length, n[2] / length};
    }
    return {{a, b, c, d}, n};
}

void AddBoxQuads(std::vector<ModelQuad>& quads, const Point3& lo, const Point3& hi) {
    struct Face {
        Point3 normal;
        std::array<std::array<int, 3>, 4> corners; // 0 low, 1 high per axis
    };
    // Each face lists its corners in the order for which Quad would compute the same normal; keep
    // that when editing, or winding and normal disagree.
    static constexpr Face kFaces[] = {
        {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
        {{0, 0, 1}, {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}}},
        {{-1, 0, 0}, {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}}},
        {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
        {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
        {{0, -1, 0}, {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}},
    };
    for (const Face& face : kFaces) {
        ModelQuad quad;
        quad.normal = face.normal;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& c = face.corners[i];
            // Corner {1, 1, 0} becomes high x, high y, low z. No axis of lo may exceed hi, or the
            // fixed normals point inwards.
            quad.corners[i] = {c[0] != 0 ? hi[0] : lo[0], c[1] != 0 ? hi[1] : lo[1], c[2] != 0 ? hi[2] : lo[2]};
        }
        quads.push_back(quad);
    }
}

Bytes ModelPackFile(const std::vector<ModelPackPart>& parts, const ModelPackMotion& motion,
                    const std::vector<ModelPackCamera>& cameras) {
    std::vector<std::string> names;
    std::vector<Bytes> models;
    std::vector<PackEntry> packs;
    std::vector<std::string> motionNames;
    std::vector<Bytes> motions;
    for (const ModelPackPart& part : parts) {
        names.push_back(part.name);
        // The model gets the motion's frame count even if the part does not move.
        models.push_back(Gex2Bytes(PartModel(part, motion.frames)));
        packs.push_back({{part.name}, SolidPack(part.colour)});
        if (part.moves) {
            motionNames.push_back(part.name);
            // The joint name must match the one PartModel gives the pivot joint.
            motions.push_back(RuvBytes(SwingMotion(part.name + "_jt", motion)));
        }
    }
    std::vector<Bytes> blocks = {TypedBlock(Vyxlib::kBinGex2, names, models),
                                 PackBlock(Vyxlib::kBinTexturePack, packs)};
    // Motion and camera blocks are left out when empty, so the position of the camera block
    // depends on whether any part moves.
    if (!motions.empty()) {
        blocks.push_back(TypedBlock(Vyxlib::kBinRuv, motionNames, motions));
    }
    if (!cameras.empty()) {
        std::vector<std::string> cameraNames;
        std::vector<Bytes> kazs;
        for (const ModelPackCamera& camera : cameras) {
            cameraNames.push_back(camera.name);
            kazs.push_back(camera.kaz);
        }
        blocks.push_back(TypedBlock(Vyxlib::kBinKaz, cameraNames, kazs));
    }
    return ContainerBlock(blocks);
}

} // namespace datakit
