// The particle kinds. Every routine builds its particles' vertices in small local arrays (or, for the
// spiral and the trails, in 512-vertex pieces) and hands them to the renderer; the particle list comes
// from the draw arena, rewound for each emitter draw, so no draw allocates.

#include "fx/Kinds.h"

#include "fx/EmitterBase.h"
#include "fx/ModelBase.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Fx {
namespace {

// Thirty-one of these steps make a full circle (31 * 0.2026834 = 6.283185), so point 31 of a
// 32-point ring lands back on point 0 and closes the band. Changing the step or kRingSegments
// alone opens a gap or an overlap, and the 31.0f divisors for u have to move with them.
constexpr float kRingStep = 0.2026834f;
constexpr std::int32_t kRingSegments = 32;

// Corners in strip order: upper left, lower left, upper right, lower right. The UV tables list
// their corners in the same order, so reordering one means reordering the others.
const float kSquare[4][3] = {{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}};
// The same square stood on a point: left, bottom, top, right. Corner n still receives the UV of
// square corner n, so the texture turns with the shape.
const float kDiamond[4][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}};

// Filled by InitCircleTable, which DrawKind runs once before it dispatches; DrawRings reads zeros
// if it is reached any other way.
Vector4 g_circle[kRingSegments];

// Products read left to right: the left factor acts first and translation sits in row 3. A chain
// such as scale, rotation, effect, draw therefore goes from the particle outwards, and swapping
// two factors changes the result.
Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}

// Works on a by-value copy, so the caller's matrix keeps its translation. DrawRings needs this
// because it adds an already transformed position afterwards.
Matrix44 WithoutTranslation(Matrix44 m) {
    m.m[3][0] = 0.0f;
    m.m[3][1] = 0.0f;
    m.m[3][2] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

// Add, Sub, Scaled and Row put 1 in w whatever the inputs held, so the w of a direction made with
// them means nothing. MulColor alone carries w through, because there it is the alpha.
Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f}; }
Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
Vector4 Scaled(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, 1.0f}; }
Vector4 Row(const Matrix44& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], 1.0f}; }
Vector4 MulColor(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

// One quad of four corners (strip order), queued as two list triangles so that quads batch.
struct Quad {
    Vector4 corner[4];
    Vector4 color[4];
    Vector4 offset[4];
    float uv[4][2] = {};
    float uv1[4][2] = {};
    bool hasOffset = false;
    // The three flags decide which streams SubmitQuad passes on. UVs are on by default; a routine
    // that fills offset or uv1 must also set the matching flag, or its data is dropped.
    bool hasUv = true;
    bool hasUv1 = false;
};

void SubmitQuad(const fxShaderAccessorDx11& acc, const Quad& q) {
    // Corners 1 and 2 are shared by both triangles. The second runs 2, 1, 3 rather than 1, 2, 3 so
    // that it winds the same way as the first, just as the second triangle of a strip does.
    static const int kListOrder[6] = {0, 1, 2, 2, 1, 3};
    float pos[6][3], col[6][4], off[6][4], uv[6][2], uv1[6][2];
    for (int i = 0; i < 6; ++i) {
        const int c = kListOrder[i];
        pos[i][0] = q.corner[c].x;
        pos[i][1] = q.corner[c].y;
        pos[i][2] = q.corner[c].z;
        // Copies x, y, z and w as one block, which relies on Vector4 being four packed floats.
        std::memcpy(col[i], &q.color[c], 16);
        std::memcpy(off[i], &q.offset[c], 16);
        uv[i][0] = q.uv[c][0];
        uv[i][1] = q.uv[c][1];
        uv1[i][0] = q.uv1[c][0];
        uv1[i][1] = q.uv1[c][1];
    }
    fxStreams s;
    s.position = &pos[0][0];
    s.color0 = &col[0][0];
    s.color1 = q.hasOffset ? &off[0][0] : nullptr;
    s.uv0 = q.hasUv ? &uv[0][0] : nullptr;
    s.uv1 = q.hasUv1 ? &uv1[0][0] : nullptr;
    DrawList(acc, s, 6);
}

// A strip of any length, sent in pieces of at most 512 vertices: each piece starts on an even vertex
// and repeats the last two of the one before, so the strip has no gap.
class CStripBuilder {
public:
    CStripBuilder(const fxShaderAccessorDx11& acc, bool hasUv) : m_acc(acc), m_hasUv(hasUv) {}
    // The flush happens when vertex 513 arrives, not when 512 is stored. Vertices 510 and 511 move
    // to slots 0 and 1, and the new one goes into slot 2. A strip of 514 vertices is thus sent as
    // 512 and then 4: two repeated, two new.
    void Add(const Vector4& p, const Vector4& c, float u, float v) {
        if (m_count == kMaxBatchVertices) {
            Send();
            for (int k = 0; k < 2; ++k) {
                std::memcpy(m_pos[k], m_pos[kMaxBatchVertices - 2 + k], sizeof(m_pos[0]));
                std::memcpy(m_col[k], m_col[kMaxBatchVertices - 2 + k], sizeof(m_col[0]));
                std::memcpy(m_uv[k], m_uv[kMaxBatchVertices - 2 + k], sizeof(m_uv[0]));
            }
            m_count = 2;
        }
        m_pos[m_count][0] = p.x;
        m_pos[m_count][1] = p.y;
        m_pos[m_count][2] = p.z;
        std::memcpy(m_col[m_count], &c, 16);
        m_uv[m_count][0] = u;
        m_uv[m_count][1] = v;
        ++m_count;
        // Counts the vertices handed in, without the repeated ones, so it equals m_count just as
        // long as no piece has been sent.
        ++m_total;
    }
    // The colour alpha of an added vertex (the spiral's faded ends).
    void SetAlpha(std::uint32_t fromEnd, float alpha) {
        if (fromEnd < m_count) {
            m_col[m_count - 1 - fromEnd][3] = alpha;
        }
    }
    // After a split the first two slots are repeats, so the remainder is worth sending from three
    // vertices up; the second test lets a short strip that was never split through. m_total is not
    // reset, so use one builder for one strip.
    void Finish() {
        if (m_count > 2 || (m_total == m_count && m_count > 0)) {
            Send();
        }
        m_count = 0;
    }
    std::uint32_t Total() const { return m_total; }

private:
    void Send() {
        fxStreams s;
        s.position = &m_pos[0][0];
        s.color0 = &m_col[0][0];
        s.uv0 = m_hasUv ? &m_uv[0][0] : nullptr;
        DrawStrip(m_acc, s, m_count);
    }

    // Held by reference, so the accessor must outlive the builder. The arrays below take 512 * 9
    // floats, 18432 bytes, on the stack of the routine that declares the builder.
    const fxShaderAccessorDx11& m_acc;
    bool m_hasUv;
    float m_pos[kMaxBatchVertices][3];
    float m_col[kMaxBatchVertices][4];
    float m_uv[kMaxBatchVertices][2];
    std::uint32_t m_count = 0;
    std::uint32_t m_total = 0;
};

// The steps every routine shares: the particle list, the depth offset, the textures.
struct KindDraw {
    // The emitter, look and motion are references, so a KindDraw is meant to live for one draw
    // call and no longer than those three.
    fxEmitterBase& e;
    const fxNodeDef& look;
    const fxEmitterDef& motion;
    // Points into the draw arena and dies at the next Rewind. Nothing that rewinds this arena may
    // run while a routine still walks the list.
    fxCoreBase** list = nullptr;
    std::int32_t n = 0;

    KindDraw(fxEmitterBase& emitter, const fxNodeDef& l, const fxEmitterDef& m, bool allowSort)
        : e(emitter), look(l), motion(m) {
        CScratchArena& arena = GetDrawArena();
        arena.Rewind();
        // Asks for at least one slot, so a particle count of zero still makes a valid request and
        // a null result means that the arena could not serve it. In that case n stays 0 and
        // DrawKind stops.
        list = static_cast<fxCoreBase**>(arena.Alloc(sizeof(fxCoreBase*) * static_cast<std::size_t>(
                                                                                std::max(e.particleCount, 1))));
        if (list != nullptr) {
            n = e.CollectParticles(list, look, allowSort);
        }
    }

    bool HasTexture(std::int32_t index) const {
        const fxDataSet* data = e.effectData;
        return data != nullptr && index >= 0 && index < data->textureCount;
    }
    // A negative texture2 means that the look has no mask; the answer picks the shader, the vertex
    // layout and whether uv1 is filled, and these three have to agree.
    bool HasMask() const { return look.texture2 >= 0; }
    // The sign flips and the value shrinks tenfold: a look offset of 2 reaches the shader as -0.2.
    void DepthOffset() const { SetParam2(look.depthOffset * -0.1f); }
    void Textures(fxShaderAccessorDx11& acc, bool mask) {
        e.GetTexture(acc, look.texture, 0);
        if (mask) {
            e.GetTexture(acc, look.texture2, 1);
            // addressModes packs one mode into each four bits, the lowest for texture slot 0 and
            // the next for slot 1. With 0x21, slot 0 gets mode 1 and slot 1 gets mode 2.
            ApplySamplerAddress(1, (look.addressModes >> 4) & 0xf);
        }
        ApplySamplerAddress(0, look.addressModes & 0xf);
    }
    // Curve colour times the emitter colour, the alpha factor folded into the alpha (param 0 stays 1).
    Vector4 ColorOf(const fxCoreBase& p) const {
        Vector4 c = MulColor(p.Color(look), e.color);
        c.w *= p.AlphaFactor(look);
        return c;
    }
    // The result is already in draw space, so whoever uses it as a vertex needs an identity model
    // matrix, as DrawBillboards sets; with the draw matrix set as well it would be applied twice.
    Vector4 Position(const fxCoreBase& p) const {
        return TransformPoint(p.OrbitPosition(motion, e.effectMatrix), e.drawMatrix);
    }
    // Half extents, not full ones: the corner tables run from -1 to 1, so a size of 3 gives a quad
    // 6 units across before the matrices act.
    Vector4 Size(const fxCoreBase& p) const {
        return {p.scale.x * look.size.x, p.scale.y * look.size.y, p.scale.z * look.size.z, 1.0f};
    }
    const Matrix44& EffectOf(const fxCoreBase& p) const {
        return (e.drawFlags & 2u) != 0 ? p.emitterMatrix : e.effectMatrix;
    }
    // The scroll curves count in windows, not in texture units: a curve value of 0.5 with a
    // window2U of 0.25 gives u from 0.125 to 0.375. The corner order is that of kSquare.
    void MaskUv(const fxCoreBase& p, float uv[4][2]) const {
        const float w = look.window2U;
        const float h = look.window2V;
        const float u = EvalCurve(look.u2Scroll, p.life) * w;
        const float v = EvalCurve(look.v2Scroll, p.life) * h;
        const float c[4][2] = {{u, v}, {u, v + h}, {u + w, v}, {u + w, v + h}};
        std::memcpy(uv, c, sizeof(c));
    }
};

// The accessor has to be open before the matrix and parameters are set, and each Begin needs its
// End. Here mask is the layout value handed to BeginLook, not the look's mask texture. Parameter 0
// is 1 because the routines put the alpha factor into the vertex colours.
void Begin(fxShaderAccessor& acc, const Matrix44& world, std::uint32_t mask) {
    acc.Begin();
    acc.SetModelMatrix(world);
    SetParam0(1.0f);
    BeginLook(acc, mask);
}

void End(fxShaderAccessor& acc) {
    EndLook();
    acc.End();
}

// Kinds 0 and 16: the static corners under a per-particle world matrix (one batch a particle).
void DrawOrientedQuads(KindDraw& k, bool facing) {
    const bool mask = k.HasMask();
    fxShaderAccessor& acc = SelectShader(mask ? kShaderFxcm : kShaderFxct);
    k.DepthOffset();
    k.Textures(acc, mask);
    // The layout follows the shader choice above: the masked shader takes a second UV set, which
    // the quads below supply through hasUv1.
    Begin(acc, kIdentityMatrix, mask ? 0x641u : 0x241u);
    const Matrix44 billboard = GetBillboardMatrix();
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 size = k.Size(p);
        Matrix44 world = ScaleMatrix(size);
        // The billboard goes in after the scale and before the particle's own rotation, so the
        // size still acts along the quad's own axes.
        if (facing) {
            world = Mul(world, billboard);
        }
        world = Mul(Mul(Mul(world, p.Rotation()), k.e.effectMatrix),
                    TranslationMatrix(p.OrbitPosition(k.motion, k.e.effectMatrix)));
        world = Mul(world, k.e.drawMatrix);
        acc.SetModelMatrix(world);
        // The diamond shape is for kind 0; a facing quad keeps the square whatever the look's
        // corner says.
        const auto& table = (!facing && k.look.corner != 0) ? kDiamond : kSquare;
        Quad q;
        q.hasUv1 = mask;
        fxEmitterBase::CalcFrameUV(k.look, p, q.uv);
        if (mask) {
            k.MaskUv(p, q.uv1);
        }
        const Vector4 c = k.ColorOf(p);
        for (int v = 0; v < 4; ++v) {
            q.corner[v] = {table[v][0], table[v][1], table[v][2], 1.0f};
            q.color[v] = c;
        }
        SubmitQuad(acc, q);
    }
    End(acc);
}

// Kinds 1, 2 and 12: camera-facing squares built by the billboard programs from corner offsets.
void DrawBillboards(KindDraw& k, std::int32_t kind) {
    // Kinds 1 and 12 ignore a mask texture even when the look names one.
    const bool mask = kind == 2 && k.HasMask();
    std::int32_t shader = kShaderFxbb;
    if (kind == 12) {
        shader = kShaderFxmg;
    } else if (kind == 2) {
        // The order sets the priority: a mask wins over soft, and soft wins over shading 1. A look
        // with both a mask and soft set is drawn with the mask and without the depth map.
        shader = mask ? kShaderFxbm : (k.look.soft != 0 ? kShaderFxbs : (k.look.shading == 1 ? kShaderFxbl : kShaderFxbb));
    }
    fxShaderAccessor& acc = SelectShader(shader);
    k.DepthOffset();
    k.Textures(acc, mask);
    if (kind == 1) {
        // Has to follow Textures, which has just set slot 0 from the look's address modes; kind 1
        // replaces that with mode 0.
        ApplySamplerAddress(0, 0);
    }
    if (shader == kShaderFxbs) {
        acc.SetTexture(GetDepthMap(), 0, 3);
        SetParam3(0.1f);
    }
    if (kind == 12 && GetScreenMap() != nullptr) {
        acc.SetTexture(GetScreenMap(), 0, 2);
    }
    std::uint32_t layout = mask ? 0x6c1u : 0x2c1u;
    Begin(acc, kIdentityMatrix, layout);
    const Vector4& s = k.e.scale;
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 size = k.Size(p);
        if (kind == 12) {
            // The value changes with each particle's life, so it is set before that particle's
            // quad is submitted.
            SetParam1(EvalCurve(k.look.outerRadius, p.life));
        }
        Quad q;
        q.hasOffset = true;
        q.hasUv1 = mask;
        fxEmitterBase::CalcFrameUV(k.look, p, q.uv);
        if (mask) {
            k.MaskUv(p, q.uv1);
        }
        const Vector4 pos = k.Position(p);
        const Vector4 c = k.ColorOf(p);
        const auto& table = (kind == 2 && k.look.corner != 0) ? kDiamond : kSquare;
        const float ct = std::cos(p.rotation.z);
        const float st = std::sin(p.rotation.z);
        for (int v = 0; v < 4; ++v) {
            // All four corners sit on the particle's centre; the offsets alone tell them apart,
            // and the shader spreads them out towards the camera's axes.
            q.corner[v] = pos;
            q.color[v] = c;
            if (kind == 1) {
                // Kind 1 takes its width and height both from size.x and the emitter's x scale and
                // ignores the rotation, so it stays an upright square.
                const float a = size.x * s.x;
                q.offset[v] = {kSquare[v][0] * a, kSquare[v][1] * a, size.z * s.x, 1.0f};
            } else {
                const float x = table[v][0] * size.x;
                const float y = table[v][1] * size.y;
                // Size first, then the turn, then the emitter scale. A 2 by 1 quad turned by a
                // quarter moves its corner (2, 1) to (-1, 2); since the emitter scale comes last,
                // an uneven one stretches along the offset axes, not along the turned quad.
                q.offset[v] = {(x * ct - y * st) * s.x, (x * st + y * ct) * s.y, size.z * s.z, 1.0f};
            }
        }
        SubmitQuad(acc, q);
    }
    End(acc);
}

// Kind 5: a quad along the velocity, turned to face the camera.
void DrawStreaks(KindDraw& k) {
    const bool mask = k.HasMask();
    fxShaderAccessor& acc = SelectShader(mask ? kShaderFxcm : kShaderFxct);
    k.DepthOffset();
    k.Textures(acc, mask);
    Begin(acc, kIdentityMatrix, mask ? 0x641u : 0x241u);
    const Vector4 eye = GetEyePosition();
    const Matrix44& d = k.e.drawMatrix;
    const Vector4& s = k.e.scale;
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 size = k.Size(p);
        Vector4 dir = Normalize3(p.velocity);
        // With either bit 0 or bit 2 set, the velocity is taken through the draw matrix; otherwise
        // it is used as it stands. The second normalising removes any scale in that matrix, so the
        // length below comes from the size alone.
        if ((k.e.drawFlags & 5u) != 0) {
            dir = Normalize3(TransformDirection(dir, d));
        }
        const Matrix44& em = k.e.effectMatrix;
        const Vector4 pos = p.OrbitPosition(k.motion, em);
        const float w = em.m[3][3];
        // The same centre that DrawOrientedQuads reaches by multiplying matrices: the effect's
        // translation row plus the orbit position times that row's w. With a row of (10, 0, 0, 1)
        // and a position of (2, 0, 0), the centre is (12, 0, 0).
        const Vector4 c0{em.m[3][0] + w * pos.x, em.m[3][1] + w * pos.y, em.m[3][2] + w * pos.z, 1.0f};
        const Vector4 c = TransformPoint(c0, d);
        const float half = size.y * s.y;
        const Vector4 head = Add(c, Scaled(dir, half));
        const Vector4 tail = Sub(c, Scaled(dir, half));
        const Vector4 view = Normalize3(Sub(c, eye));
        // Perpendicular to both the line of sight and the direction of travel, which keeps the
        // streak's broad side towards the camera while its long axis stays fixed.
        const Vector4 side = Scaled(Normalize3(Cross3(view, dir)), size.x * s.x);
        Quad q;
        q.hasUv1 = mask;
        if (k.look.corner == 0) {
            q.corner[0] = Sub(head, side);
            q.corner[1] = Sub(tail, side);
            q.corner[2] = Add(head, side);
            q.corner[3] = Add(tail, side);
        } else {
            // The diamond in the order of kDiamond: side, tail, head, other side, so the UVs fall
            // on it as they do on the other diamond quads.
            q.corner[0] = Sub(c, side);
            q.corner[1] = tail;
            q.corner[2] = head;
            q.corner[3] = Add(c, side);
        }
        const Vector4 col = k.ColorOf(p);
        for (auto& v : q.color) {
            v = col;
        }
        fxEmitterBase::CalcFrameUV(k.look, p, q.uv);
        if (mask) {
            k.MaskUv(p, q.uv1);
        }
        SubmitQuad(acc, q);
    }
    End(acc);
}

// Kind 8: a flat triangle and a band that fades away from the particle's anchor.
void DrawShards(KindDraw& k) {
    fxShaderAccessor& acc = SelectShader(kShaderFxcl);
    // The vertices below are built without the draw matrix, so it is set here once as the model
    // matrix for all the particles.
    Begin(acc, k.e.drawMatrix, 0x041u);
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 size = k.Size(p);
        const Matrix44 r = p.Rotation();
        const Vector4 x = Scaled(Row(r, 0), size.x);
        const Vector4 y = Scaled(Row(r, 1), size.y);
        const Vector4 at = p.OrbitPosition(k.motion, k.e.effectMatrix);
        // 0.8660254 is half the square root of 3. With equal x and y sizes of 1 the base is 2 long
        // and the height is 1.732, which makes the triangle equilateral, with the particle halfway
        // up its height.
        const Vector4 v[3] = {Add(at, Scaled(y, 0.8660254f)), Sub(Add(at, x), Scaled(y, 0.8660254f)),
                              Sub(Sub(at, x), Scaled(y, 0.8660254f))};
        const Vector4 c = k.ColorOf(p);
        float pos[8][3];
        float col[8][4];
        for (int t = 0; t < 3; ++t) {
            pos[t][0] = v[t].x;
            pos[t][1] = v[t].y;
            pos[t][2] = v[t].z;
            std::memcpy(col[t], &c, 16);
        }
        fxStreams tri;
        tri.position = &pos[0][0];
        tri.color0 = &col[0][0];
        DrawList(acc, tri, 3);
        const Vector4 half{c.x, c.y, c.z, c.w * 0.5f};
        // An entry of 0 or more is a triangle vertex at half alpha; a negative entry b is vertex
        // -b - 1 pushed outwards, so -1, -2 and -3 stand for 0, 1 and 2. The last pair repeats the
        // first, which closes the band around all three edges.
        static const int kBand[8] = {0, -1, 1, -2, 2, -3, 0, -1};
        for (int b = 0; b < 8; ++b) {
            const int idx = kBand[b] >= 0 ? kBand[b] : -kBand[b] - 1;
            Vector4 point = v[idx];
            Vector4 color = half;
            if (kBand[b] < 0) {
                // direction is used as a point here, the anchor: each vertex moves size.z further
                // away from it. The outer colour is zero in all four channels, so the band fades
                // out towards that edge.
                point = Add(v[idx], Scaled(Normalize3(Sub(v[idx], p.direction)), size.z));
                color = {0.0f, 0.0f, 0.0f, 0.0f};
            }
            // The band reuses the triangle's arrays, so the triangle's draw call has to come
            // before this loop.
            pos[b][0] = point.x;
            pos[b][1] = point.y;
            pos[b][2] = point.z;
            std::memcpy(col[b], &color, 16);
        }
        fxStreams band;
        band.position = &pos[0][0];
        band.color0 = &col[0][0];
        DrawStrip(acc, band, 8);
    }
    End(acc);
}

// Gives the left u, the u step between ring points, and the v of both edges. The step is a 31st of
// the width because 32 points have 31 gaps between them.
void RingUv(const KindDraw& k, const fxCoreBase& p, float* uL, float* du, float* vT, float* vB) {
    // Keeps the column count at 1 or more, so the divisions below cannot hit zero.
    const float n = k.look.cellU >= 1.0f ? k.look.cellU : 1.0f;
    float time = p.life;
    // A looping life wraps for the scroll curves: 2.25 becomes 0.25, while exactly 1 stays 1. The
    // frame choice below uses the unwrapped life.
    if (k.motion.lifeMode == 1 && time > 1.0f) {
        time -= std::floor(time);
    }
    // Mode 2 picks the column by age: with 4 columns and a life of 0.6, trunc(2.4) / 4 starts at u
    // 0.5. Modes 3 and 4 take the particle's stored frame instead. The other modes scroll a window
    // of cellU by cellV; v scrolls in cell heights, u in plain texture units.
    if (k.look.frameMode == 2) {
        *uL = std::trunc(n * p.life) / n;
        *du = 1.0f / n / 31.0f;
        *vT = 0.0f;
        *vB = 1.0f;
    } else if (k.look.frameMode == 3 || k.look.frameMode == 4) {
        *uL = static_cast<float>(p.frame) / n;
        *du = 1.0f / n / 31.0f;
        *vT = 0.0f;
        *vB = 1.0f;
    } else {
        *uL = EvalCurve(k.look.uScroll, time);
        *du = k.look.cellU / 31.0f;
        *vT = EvalCurve(k.look.vScroll, time) * k.look.cellV;
        *vB = *vT + k.look.cellV;
    }
}

// Kinds 6 and 7: a 32-segment band in the particle's frame, or turned to face the camera.
void DrawRings(KindDraw& k, bool facing) {
    fxShaderAccessor& acc = SelectShader(kShaderFxct);
    k.DepthOffset();
    k.Textures(acc, false);
    Begin(acc, kIdentityMatrix, 0x241u);
    const Matrix44 c = GetBillboardMatrix();
    const Matrix44& em = k.e.effectMatrix;
    const Vector4 axes{RowLength3(em, 0), RowLength3(em, 1), RowLength3(em, 2), 1.0f};
    // A facing ring keeps the effect's scale but drops its rotation, since the camera decides
    // which way it looks.
    const Matrix44 base = facing ? ScaleMatrix(axes) : em;
    const Matrix44& d = k.e.drawMatrix;
    const Matrix44 bd = Mul(base, d);
    const Vector4 kAxes{RowLength3(bd, 0), RowLength3(bd, 1), RowLength3(bd, 2), 1.0f};
    // The circle table lies in the xz plane with y as the height. This quarter turn sends y to z,
    // so the ring stands upright in the xy plane before the billboard matrix turns it to the
    // camera.
    Matrix44 quarter = kIdentityMatrix;
    quarter.m[1][1] = 0.0f;
    quarter.m[1][2] = 1.0f;
    quarter.m[2][1] = -1.0f;
    quarter.m[2][2] = 0.0f;
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 pd = TransformPoint(p.position, d);
        const Matrix44 s = ScaleMatrix({p.scale.x * k.look.size.x, p.scale.y * k.look.size.y,
                                        p.scale.z * k.look.size.z, 1.0f});
        Matrix44 world;
        if (!facing) {
            const Matrix44 q = Mul(p.Rotation(), (k.e.drawFlags & 2u) != 0 ? p.emitterMatrix : base);
            // pd has already been through the draw matrix, translation included. Leaving the
            // translation in the matrix as well would count it twice.
            world = Mul(Mul(Mul(s, q), WithoutTranslation(d)), TranslationMatrix(pd));
        } else {
            const Matrix44 q = Mul(Mul(quarter, p.Rotation()), c);
            world = Mul(Mul(Mul(s, q), ScaleMatrix(kAxes)), TranslationMatrix(pd));
        }
        acc.SetModelMatrix(world);
        float uL = 0, du = 0, vT = 0, vB = 1;
        RingUv(k, p, &uL, &du, &vT, &vB);
        // Rings have no mask, so the curves that scroll the mask elsewhere give the inner radius
        // and inner height here; outerRadius and outerHeight give the other edge.
        const float rI = EvalCurve(k.look.u2Scroll, p.life);
        const float hI = EvalCurve(k.look.v2Scroll, p.life);
        const float rO = EvalCurve(k.look.outerRadius, p.life);
        const float hO = EvalCurve(k.look.outerHeight, p.life);
        const Vector4 col = k.ColorOf(p);
        CStripBuilder strip(acc, true);
        for (std::int32_t seg = 0; seg < kRingSegments; ++seg) {
            const Vector4& e = g_circle[seg];
            // Point 31 meets point 0 in space but carries u at the far end of the cell. That is
            // why the ring stores 32 points instead of reusing the first one.
            const float u = uL + static_cast<float>(seg) * du;
            strip.Add({e.x * rI, hI, e.z * rI, 1.0f}, col, u, vT);
            strip.Add({e.x * rO, hO, e.z * rO, 1.0f}, col, u, vB);
        }
        strip.Finish();
    }
    End(acc);
}

// Kind 11: a band wound in turns of 32 segments with growing radius and height.
void DrawSpirals(KindDraw& k) {
    // The z size is the number of turns here, with the fraction cut off: 2.7 gives 2 turns, and
    // anything below 1 draws nothing.
    const std::int32_t turns = TruncToInt32(k.look.size.z);
    if (turns <= 0 || !std::isfinite(k.look.size.z)) {
        return;
    }
    // The band's own arrays cap it; a longer spiral is clipped there.
    const std::int32_t drawnTurns = std::min(turns, 4096);
    ApplySamplerAddress(0, 0);
    fxShaderAccessor& acc = SelectShader(kShaderFxct);
    k.e.GetTexture(acc, k.look.texture, 0);
    Begin(acc, kIdentityMatrix, 0x241u);
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        // The particle's own scale is used without the look's size, because this kind spends the
        // size on growth per segment and on the turn count.
        Matrix44 world = Mul(Mul(ScaleMatrix(p.scale), p.Rotation()), k.e.effectMatrix);
        world = Mul(Mul(world, TranslationMatrix(p.position)), k.e.drawMatrix);
        acc.SetModelMatrix(world);
        const float c = EvalCurve(k.look.v2Scroll, p.life);
        float rI = EvalCurve(k.look.u2Scroll, p.life);
        float hI = 0.0f;
        // The v2Scroll curve scales the starting radius and height of the outer edge; the inner
        // edge starts at its own radius with height 0.
        float rO = c * k.look.cellU;
        float hO = c * k.look.cellV;
        float a = 0.0f;
        float u = 0.0f;
        const float du = 1.0f / (31.0f * static_cast<float>(drawnTurns));
        const Vector4 col = MulColor(p.Color(k.look), k.e.color);
        Vector4 faded = col;
        faded.w *= p.AlphaFactor(k.look);
        const std::int32_t segments = drawnTurns * kRingSegments;
        CStripBuilder strip(acc, true);
        for (std::int32_t seg = 0; seg < segments; ++seg) {
            Vector4 vc = faded;
            // The ends fade: the first and last segments clear, the next ones half.
            if (seg == 0 || seg == segments - 1) {
                // These alphas replace the particle's own instead of scaling it, so segments 1 and
                // segments - 2 get 0.5 whatever the colour says. At 32 segments or more the four
                // end segments are distinct.
                vc.w = 0.0f;
            } else if (seg == 1 || seg == segments - 2) {
                vc.w = 0.5f;
            }
            strip.Add({rI * std::cos(a), hI, -rI * std::sin(a), 1.0f}, vc, u, 0.0f);
            strip.Add({rO * std::cos(a), hO, -rO * std::sin(a), 1.0f}, vc, u + du, 1.0f);
            u += du;
            a = WrapOnce(a + kRingStep);
            // Both edges grow by the same amount per segment, so the band keeps its width and
            // slope while it winds outwards.
            rI += k.look.size.x;
            rO += k.look.size.x;
            hI += k.look.size.y;
            hO += k.look.size.y;
        }
        strip.Finish();
    }
    End(acc);
}

// Kind 10: a flat square lit by how squarely it faces the camera, then a glare when it does.
void DrawFlares(KindDraw& k) {
    ClearTexturesUnless(0);
    const Vector4 eye = GetEyePosition();
    const auto facingOf = [&](const fxCoreBase& p) {
        // The square lies in the particle's xz plane, so row 1 of the rotation, its y axis, is the
        // normal.
        const Vector4 n = Row(p.Rotation(), 1);
        const float f = Dot3(n, Normalize3(Sub(p.position, eye)));
        // Squaring drops the sign, so the back counts like the front: 1 when seen straight on,
        // 0.25 at 60 degrees, 0 edge on.
        return f * f;
    };
    {
        fxShaderAccessor& acc = SelectShader(kShaderFxcl);
        acc.Begin();
        SetParam0(1.0f);
        // This pass sets the shader itself instead of going through Begin and End, so it also has
        // to flush its own quads before it closes the accessor.
        GetRenderInstance().SetShader(acc, 0x041u);
        for (std::int32_t i = 0; i < k.n; ++i) {
            const fxCoreBase& p = *k.list[i];
            const Vector4 size = k.Size(p);
            Matrix44 world = Mul(ScaleMatrix({size.x, 0.0f, size.z, 1.0f}), p.Rotation());
            const Vector4 at = p.OrbitPosition(k.motion, k.e.emitMatrixB);
            world.m[3][0] = at.x;
            world.m[3][1] = at.y;
            world.m[3][2] = at.z;
            world = Mul(world, k.e.drawMatrix);
            acc.SetModelMatrix(world);
            const float f = facingOf(p);
            const Vector4 c = MulColor(p.Color(k.look), k.e.color);
            static const float kCorners[4][3] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
            Quad q;
            q.hasUv = false;
            for (int v = 0; v < 4; ++v) {
                q.corner[v] = {kCorners[v][0], kCorners[v][1], kCorners[v][2], 1.0f};
                // The facing factor darkens the colour and leaves the alpha alone.
                q.color[v] = {c.x * f, c.y * f, c.z * f, c.w};
            }
            SubmitQuad(acc, q);
        }
        // Sends the queued squares while their shader is still in use; the glare pass below
        // selects another one.
        GetRenderInstance().Flush();
        acc.End();
    }
    fxShaderAccessor& acc = SelectShader(kShaderFxbb);
    k.e.GetTexture(acc, k.look.texture, 0);
    ApplySamplerAddress(0, k.look.addressModes & 0xf);
    Begin(acc, kIdentityMatrix, 0x2c1u);
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const float f = facingOf(p);
        // A squared cosine of 0.8 is a tilt of about 26.6 degrees; beyond that the particle has no
        // glare.
        if (f < 0.8f) {
            continue;
        }
        // Stretches 0.8 to 1 into 0 to 1, and the size then grows with the square: at f = 0.9, g
        // is 0.5 and the glare has a quarter of its full size. It therefore starts from nothing at
        // the threshold and does not pop in.
        const float g = (f - 0.8f) * 5.0000005f;
        const float a = k.Size(p).y * g * g;
        const Vector4 c = p.Color(k.look);
        Quad q;
        q.hasOffset = true;
        fxEmitterBase::CalcFrameUV(k.look, p, q.uv);
        const Vector4 pos = p.OrbitPosition(k.motion, k.e.effectMatrix);
        for (int v = 0; v < 4; ++v) {
            q.corner[v] = pos;
            // The glare is white; from the particle's colour it takes the alpha, halved.
            q.color[v] = {1.0f, 1.0f, 1.0f, 0.5f * c.w * p.AlphaFactor(k.look)};
            q.offset[v] = {kSquare[v][0] * a, kSquare[v][1] * a, 0.0f, 1.0f};
        }
        SubmitQuad(acc, q);
    }
    End(acc);
}

// Kind 13: a camera-facing triangle from an origin point out along the particle's direction.
void DrawRays(KindDraw& k) {
    ClearTexturesUnless(0);
    const Vector4& s = k.e.scale;
    // A zero scale axis draws nothing (it cannot be divided out of the draw matrix).
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
        return;
    }
    // An origin set on the emitter takes the place of its emit point.
    const Vector4 o = k.e.origin != nullptr ? *k.e.origin : k.e.emitPoint;
    const Matrix44& d = k.e.drawMatrix;
    Matrix44 world = Mul(d, ScaleMatrix({1.0f / s.x, 1.0f / s.y, 1.0f / s.z, 1.0f}));
    const Vector4 moved = TransformDirection(o, world);
    // The division by scale also hit row 3. It is rebuilt from the draw matrix's unscaled
    // translation plus the transformed origin, so the local point (0, 0, 0), the apex of each ray,
    // falls on that origin.
    world.m[3][0] = moved.x + d.m[3][0];
    world.m[3][1] = moved.y + d.m[3][1];
    world.m[3][2] = moved.z + d.m[3][2];
    world.m[3][3] = 1.0f;
    fxShaderAccessor& acc = SelectShader(kShaderFxcl);
    Begin(acc, world, 0x041u);
    const Vector4 eye = GetEyePosition();
    for (std::int32_t i = 0; i < k.n; ++i) {
        const fxCoreBase& p = *k.list[i];
        const Vector4 size = k.Size(p);
        const Vector4 at = TransformPoint(p.OrbitPosition(k.motion, k.e.effectMatrix), k.e.effectMatrix);
        const Vector4 dir = Normalize3(at);
        // The particle's position gives the direction alone; how far the ray reaches comes from
        // the y size and the emitter's y scale.
        const Vector4 tip = Scaled(dir, s.y * size.y);
        const Vector4 view = Normalize3(Sub(tip, eye));
        const Vector4 side = Scaled(Normalize3(Cross3(view, dir)), size.x * s.x);
        const Vector4 c = k.ColorOf(p);
        const Vector4 v[3] = {{0, 0, 0, 1}, Add(tip, side), Sub(tip, side)};
        float pos[3][3];
        float col[3][4];
        for (int t = 0; t < 3; ++t) {
            pos[t][0] = v[t].x;
            pos[t][1] = v[t].y;
            pos[t][2] = v[t].z;
            // Full alpha at the apex and none at the two far corners, so the ray fades along its
            // length.
            const Vector4 vc{c.x, c.y, c.z, t == 0 ? c.w : 0.0f};
            std::memcpy(col[t], &vc, 16);
        }
        GetShaderSet().SetAllDirty();
        fxStreams tri;
        tri.position = &pos[0][0];
        tri.color0 = &col[0][0];
        DrawList(acc, tri, 3);
    }
    End(acc);
}

// Kind 14: a quad with a colour texture and a normal map, in one of three orientations.
void DrawDistortionQuads(KindDraw& k) {
    fxShaderAccessor& acc = SelectShader(kShaderFxbd);
    // The slots are the other way round from KindDraw::Textures: texture2 goes to slot 0 and
    // texture to slot 1. DrawKind therefore checks texture2 for this kind.
    k.e.GetTexture(acc, k.look.texture2, 0);
    k.e.GetTexture(acc, k.look.texture, 1);
    k.DepthOffset();
    ApplySamplerAddress(0, k.look.addressModes & 0xf);
    Begin(acc, kIdentityMatrix, 0x641u);
    const Matrix44& d = k.e.drawMatrix;
    const Vector4 eye = GetEyePosition();
    const Vector4& s = k.e.scale;
    const Matrix44 billboard = GetBillboardMatrix();
    const auto draw = [&](const fxCoreBase& p) {
        SetParam1(EvalCurve(k.look.outerRadius, p.life));
        const Vector4 size = k.Size(p);
        const Vector4 c = k.ColorOf(p);
        Quad q;
        q.hasUv1 = true;
        static const float kFull[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        // The first UV set covers the whole of its texture; the animated frame goes into the
        // second set.
        std::memcpy(q.uv, kFull, sizeof(kFull));
        fxEmitterBase::CalcFrameUV(k.look, p, q.uv1);
        for (auto& v : q.color) {
            v = c;
        }
        const Vector4 pd = TransformPoint(p.position, d);
        if (k.look.orientation == 4) {
            // The corners of this orientation are computed in draw space, so the model matrix must
            // be identity; the other two use unit corners and put everything into the matrix.
            acc.SetModelMatrix(kIdentityMatrix);
            const Vector4 dir = Normalize3(TransformDirection(p.direction, d));
            const float half = size.y * s.y;
            const Vector4 head = Add(pd, Scaled(dir, half));
            const Vector4 tail = Sub(pd, Scaled(dir, half));
            const Vector4 view = Normalize3(Sub(pd, eye));
            const Vector4 side = Scaled(Normalize3(Cross3(view, dir)), size.x * s.x);
            q.corner[0] = Sub(head, side);
            q.corner[1] = Sub(tail, side);
            q.corner[2] = Add(head, side);
            q.corner[3] = Add(tail, side);
        } else {
            Matrix44 world;
            if (k.look.orientation == 1) {
                // Just the row lengths are taken from this product, so the quad follows the
                // effect's scale while the billboard sets its orientation.
                const Matrix44 de = Mul(d, k.e.effectMatrix);
                const Vector4 axes{RowLength3(de, 0), RowLength3(de, 1), RowLength3(de, 2), 1.0f};
                world = Mul(Mul(Mul(Mul(ScaleMatrix(size), p.Rotation()), billboard), ScaleMatrix(axes)),
                            TranslationMatrix(pd));
            } else {
                world = Mul(Mul(Mul(ScaleMatrix(size), p.Rotation()), k.e.effectMatrix), d);
                // Replaces the translation that the product gathered, so the quad sits at the
                // particle's transformed position whatever the effect matrix would add.
                world.m[3][0] = pd.x;
                world.m[3][1] = pd.y;
                world.m[3][2] = pd.z;
                world.m[3][3] = 1.0f;
            }
            acc.SetModelMatrix(world);
            for (int v = 0; v < 4; ++v) {
                q.corner[v] = {kSquare[v][0], kSquare[v][1], kSquare[v][2], 1.0f};
            }
        }
        SubmitQuad(acc, q);
    };
    if (k.look.orientation == 4) {
        for (std::int32_t i = 0; i < k.n; ++i) {
            draw(*k.list[i]);
        }
    } else {
        // These orientations walk the emitter's own array in storage order and test for life
        // themselves; the collected list is used for orientation 4.
        for (std::int32_t i = 0; i < k.e.particleCount; ++i) {
            if (k.e.particles[i].IsAlive()) {
                draw(k.e.particles[i]);
            }
        }
    }
    End(acc);
}

// Kinds 18 and 19: one strip through every live particle, oldest first.
void DrawTrail(fxEmitterBase& e, const fxNodeDef& look, const fxEmitterDef& motion, bool facing) {
    // Trails gather their own list, since the strip has to link the live particles by age and not
    // in the order CollectParticles gives. The rewind discards any list taken from this arena
    // before.
    CScratchArena& arena = GetDrawArena();
    arena.Rewind();
    auto** list = static_cast<fxCoreBase**>(
        arena.Alloc(sizeof(fxCoreBase*) * static_cast<std::size_t>(std::max(e.particleCount, 1))));
    if (list == nullptr) {
        return;
    }
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < e.particleCount; ++i) {
        if (e.particles[i].IsAlive()) {
            list[n++] = &e.particles[i];
        }
    }
    fxShaderAccessor& acc = SelectShader(kShaderFxct);
    e.GetTexture(acc, look.texture, 0);
    ApplySamplerAddress(0, look.addressModes & 0xf);
    fxEmitterBase::SortByAge(list, n);
    // One point has no direction, and n - 1 would be zero in the u step below. Begin has not run
    // yet, so clearing the bound textures is all the tidying needed.
    if (n < 2) {
        ClearTextures();
        return;
    }
    // One factor, taken from the first particle after sorting, fades the whole trail together; the
    // colours still vary along it.
    const float alphaFactor = list[0]->AlphaFactor(look);
    Begin(acc, kIdentityMatrix, 0x241u);
    const Vector4 eye = GetEyePosition();
    const auto pointOf = [&](const fxCoreBase& p) {
        const Matrix44& em = (e.drawFlags & 2u) != 0 ? p.emitterMatrix : e.effectMatrix;
        return TransformPoint(p.OrbitPosition(motion, em), e.drawMatrix);
    };
    const auto sizeOf = [&](const fxCoreBase& p) {
        return Vector4{p.scale.x * look.size.x, p.scale.y * look.size.y, p.scale.z * look.size.z, 1.0f};
    };
    float u = 1.0f;
    // u falls from 1 at the first particle to 0 at the last: five particles give steps of 0.25.
    const float du = 1.0f / static_cast<float>(n - 1);
    Vector4 previous{};
    CStripBuilder strip(acc, true);
    for (std::int32_t i = 0; i < n; ++i) {
        const fxCoreBase& p = *list[i];
        const Vector4 point = pointOf(p);
        const Vector4 size = sizeOf(p);
        Vector4 h;
        if (!facing) {
            const Matrix44& em = (e.drawFlags & 2u) != 0 ? p.emitterMatrix : e.effectMatrix;
            const Matrix44 sre = Mul(Mul(ScaleMatrix(size), p.Rotation()), em);
            // Not normalised, so the vector brings the x size and the matrices' scale with it as
            // the half width.
            h = TransformDirection(Row(sre, 0), e.drawMatrix);
        } else {
            // The first particle has no predecessor, so it borrows the second one's position, view
            // direction and size. Both then get the same side vector, and the trail starts with
            // parallel edges.
            const Vector4 second = i == 0 ? pointOf(*list[1]) : point;
            const Vector4 dir = i == 0 ? Normalize3(Sub(second, point)) : Normalize3(Sub(point, previous));
            const Vector4 from = i == 0 ? second : point;
            const Vector4 side = Normalize3(Cross3(Normalize3(Sub(from, eye)), dir));
            const Vector4 sized = i == 0 ? sizeOf(*list[1]) : size;
            h = {side.x * sized.x, side.y * sized.y, side.z * sized.z, 0.0f};
        }
        Vector4 c = MulColor(p.Color(look), e.color);
        c.w *= alphaFactor;
        strip.Add(Sub(point, h), c, u, 0.0f);
        strip.Add(Add(point, h), c, u, 1.0f);
        u -= du;
        previous = point;
    }
    if (strip.Total() > 2) {
        strip.Finish();
    }
    End(acc);
}

void DrawModels(KindDraw& k) { DrawModelParticles(k.e, k.look, k.motion, k.list, k.n); }

} // namespace

// The points run from +x towards -z, the same sense as the spiral's cos and -sin.
void InitCircleTable() {
    for (std::int32_t i = 0; i < kRingSegments; ++i) {
        const float a = static_cast<float>(i) * kRingStep;
        g_circle[i] = {std::cos(a), 1.0f, -std::sin(a), 0.0f};
    }
}

void DrawKind(fxEmitterBase& e, const fxNodeDef& look) {
    const fxEmitterDef* motion = e.GetDefinition();
    if (motion == nullptr) {
        return;
    }
    // A function-local static runs its initialiser once, on the first call that gets this far, so
    // the table is ready before any ring is drawn.
    static const bool circleReady = (InitCircleTable(), true);
    (void)circleReady;
    const std::uint8_t kind = look.kind;
    // Trails leave before the KindDraw is built, because both would take their list from the same
    // arena. They also skip the texture check below.
    if (kind == 18 || kind == 19) {
        DrawTrail(e, look, *motion, kind == 19);
        // A sort value on kind 18 draws the same trail a second time on top of the first; kind 19
        // is drawn once.
        if (kind == 18 && look.sort != 0) {
            DrawTrail(e, look, *motion, false);
        }
        return;
    }
    // Kind 14 is collected with sorting not allowed; the other kinds leave it to the look.
    KindDraw k(e, look, *motion, kind != 14);
    if (k.list == nullptr) {
        return;
    }
    // A look whose texture is not in the data set draws nothing.
    const bool textured = kind != 8 && kind != 13 && kind != 4 && kind != 10;
    if (textured && !k.HasTexture(kind == 14 ? look.texture2 : look.texture)) {
        return;
    }
    switch (kind) {
    case 0:
        DrawOrientedQuads(k, false);
        break;
    case 16:
        DrawOrientedQuads(k, true);
        break;
    case 1:
    case 2:
    case 12:
        DrawBillboards(k, kind);
        break;
    case 5:
        DrawStreaks(k);
        break;
    case 8:
        DrawShards(k);
        break;
    case 6:
        DrawRings(k, false);
        break;
    case 7:
        DrawRings(k, true);
        break;
    case 11:
        DrawSpirals(k);
        break;
    case 10:
        DrawFlares(k);
        break;
    case 13:
        DrawRays(k);
        break;
    case 14:
        DrawDistortionQuads(k);
        break;
    case 4:
        DrawModels(k);
        break;
    default:
        break;
    }
}

} // namespace Fx
