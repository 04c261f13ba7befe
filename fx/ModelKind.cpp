// Kind 4: one model of the data set's model array at every live particle.

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "fx/EmitterBase.h"
#include "fx/Kinds.h"
#include "fx/ModelBase.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"

#include <algorithm>
#include <cmath>

namespace Fx {
namespace {

// Translations lie in row 3, so products read from left to right: Mul(a, b) applies a first and
// then b.
Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}

Matrix44 Rows(const Vector4& x, const Vector4& y, const Vector4& z) {
    Matrix44 m = kIdentityMatrix;
    const Vector4* rows[] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r]->x;
        m.m[r][1] = rows[r]->y;
        m.m[r][2] = rows[r]->z;
        m.m[r][3] = 0.0f;
    }
    return m;
}

Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }

// A mask texture changes the program only for shading 3 and for the default: shading 0 gives
// kShaderFtct without a mask and kShaderFtam with one.
std::int32_t ModelShader(std::uint8_t shading, bool mask) {
    switch (shading) {
    case 1:
        return kShaderFttn;
    case 2:
        return kShaderFtmg;
    case 3:
        return mask ? kShaderFtrm : kShaderFtra;
    case 4:
        return kShaderFtma;
    default:
        return mask ? kShaderFtam : kShaderFtct;
    }
}

} // namespace

// y is rebuilt from z and x, so the basis stays orthogonal when up is slanted. up must not be
// parallel to the line between the two points, or the first cross product has no length.
Matrix44 MakeFacingBasis(const Vector4& from, const Vector4& to, const Vector4& up) {
    const Vector4 z = Normalize3(Sub(to, from));
    const Vector4 x = Normalize3(Cross3(up, z));
    const Vector4 y = Normalize3(Cross3(z, x));
    return Rows(x, y, z);
}

// Keeps up exactly as the y axis and only turns around it. From the origin to (0, 3, 4) with up
// (0, 1, 0), x is (1, 0, 0) and z is (0, 0, 1): the height difference drops out.
Matrix44 MakeUprightBasis(const Vector4& from, const Vector4& to, const Vector4& up) {
    const Vector4 z0 = Normalize3(Sub(to, from));
    const Vector4 u = Normalize3(up);
    const Vector4 x = Normalize3(Cross3(u, z0));
    return Rows(x, u, Normalize3(Cross3(x, u)));
}

// Sets what all particles share once, then gives each one its frame, texture matrices, colour and
// world matrix before drawing it. The early returns come before any state is changed, so they have
// nothing to undo.
void DrawModelParticles(fxEmitterBase& e, const fxNodeDef& look, const fxEmitterDef& motion, fxCoreBase** list,
                        std::int32_t n) {
    const fxDataSet* data = e.effectData;
    // A model index past the data set's models draws nothing.
    if (data == nullptr || data->models == nullptr || look.texture < 0 || look.texture >= data->modelCount) {
        return;
    }
    fxModelBase* model = data->models[look.texture];
    if (model == nullptr || !model->IsReady()) {
        return;
    }
    const bool cull = look.soft != 0;
    ApplyCullSelector(cull ? 2 : 0);
    model->SetCullFlag(cull);
    const bool mask = look.maskTexture >= 0;
    fxShaderAccessor& acc = SelectShader(ModelShader(look.shading, mask));
    if (mask) {
        e.GetTexture(acc, look.maskTexture, 1);
        ApplySamplerAddress(1, (look.addressModes >> 4) & 0xf);
    }
    const Vyxlib::CImmediateRenderDevice device;
    model->SetAccessor(&acc);
    model->BeginDraw(device);
    SetParam2(look.depthOffset * -0.1f);
    e.GetTexture(acc, look.texture2 >= 0 ? look.texture2 : look.texture, 0);
    // Slot 0 takes the low four bits and slot 1 the next four: 0x21 gives slot 0 mode 1 and slot 1
    // mode 2.
    ApplySamplerAddress(0, look.addressModes & 0xf);
    const Matrix44& d = e.drawMatrix;
    const Matrix44& em = e.effectMatrix;
    const Vector4 a{RowLength3(em, 0), RowLength3(em, 1), RowLength3(em, 2), 1.0f};
    const Matrix44 am = ScaleMatrix(a);
    // The scale of both matrices without their rotation, for the orientations that turn towards
    // the viewer and must not be turned again by the emitter.
    const Vector4 kv{a.x * RowLength3(d, 0), a.y * RowLength3(d, 1), a.z * RowLength3(d, 2), 1.0f};
    // Particle positions already pass through the whole of d, so its translation is removed here
    // or it would count twice.
    Matrix44 d3 = d;
    d3.m[3][0] = d3.m[3][1] = d3.m[3][2] = 0.0f;
    const Vector4 eye = GetEyePosition();
    const Matrix44 billboard = GetBillboardMatrix();
    const float su = look.cellU >= 1.0f ? look.cellU : 1.0f; // counts below 1 count as 1
    const float sv = look.cellV >= 1.0f ? look.cellV : 1.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        const fxCoreBase& p = *list[i];
        model->SetFrame(p.frameCounter);
        float u = 0.0f;
        float v = 0.0f;
        switch (look.frameMode) {
        case 1:
            u = EvalCurve(look.uScroll, p.life) * look.scrollU;
            v = EvalCurve(look.vScroll, p.life) * look.scrollV;
            break;
        case 2:
            // Steps through the cells over the particle's life: 4 cells at life 0.6 give
            // trunc(2.4) / 4 = 0.5.
            u = std::trunc(look.cellU * p.life) / su;
            v = std::trunc(look.cellV * p.life) / sv;
            break;
        case 3:
        case 4:
            u = static_cast<float>(p.frame) / su;
            v = static_cast<float>(p.frame) / sv;
            break;
        default:
            break;
        }
        Matrix44 tex = ScaleMatrix({look.cellU, look.cellV, 1.0f, 1.0f});
        tex.m[3][0] = u;
        tex.m[3][1] = v - look.cellV;
        acc.SetTextureMatrix(tex, 0);
        acc.SetTextureMatrix(tex, 1);
        if (look.shading == 2) {
            if (GetScreenMap() != nullptr) {
                acc.SetTexture(GetScreenMap(), 0, 2);
            }
            SetParam1(EvalCurve(look.outerRadius, p.life));
        }
        // Replaces the copy of tex in slot 1. With window2V 2 and a curve value of 0.25 the v
        // offset is 0.5 - 2 = -1.5.
        if (mask) {
            Matrix44 m1 = ScaleMatrix({look.window2U, look.window2V, 1.0f, 1.0f});
            m1.m[3][0] = EvalCurve(look.u2Scroll, p.life) * look.window2U;
            m1.m[3][1] = EvalCurve(look.v2Scroll, p.life) * look.window2V - look.window2V;
            acc.SetTextureMatrix(m1, 1);
        }
        Vector4 c = p.Color(look);
        c = {c.x * e.color.x, c.y * e.color.y, c.z * e.color.z, c.w * e.color.w};
        model->SetColorScale(c);
        SetParam0(p.AlphaFactor(look));
        const Matrix44 s = ScaleMatrix({p.scale.x * look.size.x, p.scale.y * look.size.y,
                                        p.scale.z * look.size.z, 1.0f});
        const Matrix44& ep = (e.drawFlags & 2u) != 0 ? p.emitterMatrix : em;
        const Vector4 pd = TransformPoint(p.OrbitPosition(motion, ep), d);
        const Matrix44 r = p.Rotation();
        Matrix44 world;
        const auto along = [&](const Vector4& dirIn) {
            const Vector4 dir = Normalize3(dirIn);
            // A nearly vertical dir would make the cross product with the y axis all but vanish,
            // so z serves as up beyond 0.99.
            const Vector4 up = std::fabs(dir.y) <= 0.99f ? Vector4{0, 1, 0, 1} : Vector4{0, 0, 1, 1};
            // Its z axis is -dir.
            const Matrix44 basis = MakeFacingBasis(dir, {0, 0, 0, 1}, up);
            return Mul(Mul(Mul(Mul(s, r), am), basis), d3);
        };
        switch (look.orientation) {
        case 1:
            world = Mul(Mul(s, Mul(r, billboard)), ScaleMatrix(kv));
            break;
        case 2:
            world = Mul(Mul(s, Mul(r, MakeUprightBasis(p.position, eye, {0, 1, 0, 1}))), ScaleMatrix(kv));
            break;
        case 3:
            world = along(p.direction);
            break;
        case 4:
            world = along(p.velocity);
            break;
        case 5: {
            // The eye direction is the up vector here, so the model lies along its velocity and
            // rolls to keep the same side towards the viewer.
            const Vector4 toEye = Normalize3(Sub(eye, TransformPoint(p.position, d)));
            world = Mul(Mul(Mul(Mul(s, r), am), MakeFacingBasis(p.velocity, {0, 0, 0, 1}, toEye)), d3);
            break;
        }
        default:
            world = Mul(Mul(s, Mul(r, ep)), d3);
            break;
        }
        world = Mul(world, TranslationMatrix(pd));
        model->SetWorldMatrix(world);
        // -2 takes the mesh from the particle's frame, other negative values draw all meshes, and
        // 0 or more names one mesh, wrapped by DrawMesh.
        const std::int32_t object = look.corner == -2 ? p.frame : look.corner;
        if (object < 0) {
            model->DrawMeshes(device);
        } else {
            model->DrawMesh(object, device);
        }
    }
    model->SetCullFlag(false);
    model->EndDraw(device);
    ApplyCullSelector(0);
}

} // namespace Fx
