/*
 * Builds unit-sized debug meshes in memory and draws them with one colour and two matrices. A
 * CreateMesh or Construct call takes a block through TakeBlock, fills it with positions (and
 * indices for the sphere and capsule) and sets the counts; Draw then hands the runs to DrawMesh,
 * which copies the data into buffers for that draw. The axis has no mesh and goes through the line
 * renderer instead. One shared set of figures is kept for the whole program, and its matrices and
 * colours stay in force until they are set again.
 */
#include "Source_Dx11/Debug/DFigure.h"

#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

constexpr std::int32_t kSharedDivisions = 16;
constexpr float kPi = std::numbers::pi_v<float>;

// The 3d00 block: positions-only draws take their colour from the vector after the matrices.
struct FigureConstants {
    Matrix44 m_ViewProj;
    Matrix44 m_World;
    Vector4 m_Color;
    Vector4 m_Unused[3];
};

void Put(float* v, std::uint32_t i, float x, float y, float z) {
    v[3 * i] = x;
    v[3 * i + 1] = y;
    v[3 * i + 2] = z;
}

std::shared_ptr<gpu::Buffer> MakeBuffer(gpu::Device& device, std::uint32_t bind, const void* data,
                                        std::uint32_t bytes) {
    gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.bindFlags = bind;
    gpu::SubresourceData init;
    init.sysMem = data;
    return data != nullptr ? device.CreateBuffer(desc, &init) : device.CreateBuffer(desc);
}

} // namespace

// Bytes for (d + 1)^2 positions of 12 bytes and 6 d^2 indices of 2 bytes: 16 divisions need 3468 +
// 3072 = 6540. The clamp to 1 matches the one in CreateMesh, so a block of this size fits even for
// a zero or negative count.
std::uint64_t CalcSphereMeshSize(std::int32_t n) {
    const auto d = static_cast<std::uint64_t>(std::max(n, 1));
    return 12 * (d + 1) * (d + 1) + 12 * d * d;
}

// Two caps of d + 2 vertices and a side strip of 2d + 2, at 12 bytes each: 4 divisions give 22
// vertices, 264 bytes.
std::uint64_t CalcCylinderMeshSize(std::int32_t n) {
    const auto d = static_cast<std::uint64_t>(std::max(n, 1));
    return 24 * (d + 2) + 12 * (2 * d + 2);
}

// 4d + 10 vertices of 12 bytes: two caps of d + 2 and a strip of 2d + 6.
std::uint64_t CalcFanMeshSize(std::int32_t n) {
    const auto d = static_cast<std::uint64_t>(std::max(n, 1));
    return 48 * d + 120;
}

std::uint64_t CalcBoxMeshSize() {
    return 216;
}

DFigureBase::~DFigureBase() {
    MemoryRelease(m_OwnedMesh);
}

// The mesh goes as well as the matrices and colour, so the figure draws nothing until a mesh is
// created again.
void DFigureBase::Reset() {
    m_ViewProj = m_World = kIdentityMatrix;
    m_Color = {1, 1, 1, 1};
    FreeMesh();
}

// Only a block the figure allocated is released; a caller's block is just forgotten and stays the
// caller's to free. The pointers and counts are cleared together, and DrawMesh takes the null
// vertex pointer as the sign of an empty figure.
void DFigureBase::FreeMesh() {
    MemoryRelease(m_OwnedMesh);
    m_OwnedMesh = nullptr;
    m_Vertices = nullptr;
    m_Indices = nullptr;
    m_VertexCount = m_IndexCount = 0;
}

// The old mesh is dropped first, so building a figure again does not leak. A caller's block must
// hold the matching Calc...MeshSize bytes and outlive its use here, because the vertices are read
// from it at each draw. If the allocation fails the figure is left empty.
void* DFigureBase::TakeBlock(void* block, std::uint64_t bytes) {
    FreeMesh();
    if (block != nullptr) {
        return block;
    }
    m_OwnedMesh = MemoryAllocAlign(16, bytes, __FILE__, __func__, __LINE__);
    return m_OwnedMesh;
}

// The runs lie one after another in the vertex array from firstVertex on, and each is drawn as a
// strip of its own, so no triangles join two runs. An indexed list ignores counts, runs and
// firstVertex.
void DFigureBase::DrawMesh(const CRenderDevice& device, bool strips, const std::uint32_t* counts,
                           std::uint32_t runs, std::uint32_t firstVertex) {
    gpu::DeviceContext* context = device.GetContext();
    DeviceDx11* owner = GetDeviceObject();
    if (context == nullptr || owner == nullptr || owner->m_Device == nullptr || m_Vertices == nullptr) {
        return;
    }
    SetBlendEnable(true);
    SetDepthEnable(true);
    SetDepthWrite(true);
    SetDepthFunc(3);
    SetCullMode(0);
    ApplyRenderState(device);
    const std::uint32_t tag = MakeShaderTag("3d00");
    SetVsShader(tag, 1, device);
    SetPsShader(tag, 1, device);
    // Made and released with each draw: the figures are debug displays.
    gpu::Device& gpuDevice = *owner->m_Device;
    auto vertices = MakeBuffer(gpuDevice, gpu::kBindVertexBuffer, m_Vertices, 12 * m_VertexCount);
    auto indices = m_Indices != nullptr
                       ? MakeBuffer(gpuDevice, gpu::kBindIndexBuffer, m_Indices, 2 * m_IndexCount)
                       : nullptr;
    std::shared_ptr<gpu::Buffer> constants;
    if (vertices == nullptr || !CreateConstantBuffer(constants, sizeof(FigureConstants), gpuDevice)) {
        return;
    }
    const FigureConstants values{m_ViewProj, m_World, m_Color, {}};
    UpdateConstantBuffer(constants.get(), 0, &values, device);
    gpu::Buffer* buffer = vertices.get();
    const std::uint32_t stride = 12;
    const std::uint32_t offset = 0;
    context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    // If the index buffer could not be made, the sphere falls through to the strip path with no
    // runs and draws nothing.
    if (!strips && indices != nullptr) {
        context->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
        context->IASetIndexBuffer(indices.get(), gpu::Format::kR16Uint, 0);
        context->DrawIndexed(m_IndexCount, 0, 0);
        return;
    }
    context->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
    std::uint32_t first = firstVertex;
    for (std::uint32_t r = 0; r < runs; ++r) {
        context->Draw(counts[r], first);
        first += counts[r];
    }
}

// Rows run from the top pole to the bottom one, n + 1 points in each. The last column repeats the
// first, which closes the seam without wrapping any index, and each pole is a whole row of points
// at one place. Indices are 16 bits wide, so up to 255 divisions can be addressed: 256 * 256
// vertices end at index 65535.
bool DSphere::CreateMesh(std::int32_t divisions, void* block) {
    const std::uint32_t n = static_cast<std::uint32_t>(std::max(divisions, 1));
    void* memory = TakeBlock(block, CalcSphereMeshSize(divisions));
    if (memory == nullptr) {
        return false;
    }
    m_Vertices = static_cast<float*>(memory);
    m_VertexCount = (n + 1) * (n + 1);
    // The indices follow the last position in the same block, so one release frees both.
    m_Indices = reinterpret_cast<std::uint16_t*>(m_Vertices + 3 * m_VertexCount);
    m_IndexCount = 6 * n * n;
    for (std::uint32_t i = 0; i <= n; ++i) {
        const float theta = float(i) * kPi / float(n);
        for (std::uint32_t j = 0; j <= n; ++j) {
            const float phi = float(j) * 2.0f * kPi / float(n);
            Put(m_Vertices, i * (n + 1) + j, 0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                0.5f * std::sin(theta) * std::sin(phi));
        }
    }
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j < n; ++j) {
            // With n = 4, row 1 and column 0 give a = 5 and the triangles 5, 6, 11 and 5, 11, 10:
            // the point, its neighbour and the two below them in the next row.
            const auto a = static_cast<std::uint16_t>(i * (n + 1) + j);
            const std::uint16_t quad[6] = {
                a, static_cast<std::uint16_t>(a + 1),     static_cast<std::uint16_t>(a + n + 2),
                a, static_cast<std::uint16_t>(a + n + 2), static_cast<std::uint16_t>(a + n + 1)};
            for (const std::uint16_t index : quad) {
                m_Indices[k++] = index;
            }
        }
    }
    return true;
}

void DSphere::Draw(const CRenderDevice& device) {
    DrawMesh(device, false, nullptr, 0, 0);
}

// Calls the sphere's version by name, as an unqualified call would come back here, and then moves
// the finished vertices; the indices stay valid because no vertex is added or reordered.
bool DCapsule::CreateMesh(std::int32_t divisions, void* block) {
    if (!DSphere::CreateMesh(divisions, block)) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_VertexCount; ++i) {
        float& y = m_Vertices[3 * i + 1];
        // The tolerance keeps an equator row at 0 although its cosine does not round to exactly 0.
        // With 4 divisions the heights 0.5, 0.354, 0, -0.354, -0.5 become 1, 0.854, 0, -0.854, -1.
        y += y > 1e-6f ? 0.5f : (y < -1e-6f ? -0.5f : 0.0f);
    }
    return true;
}

bool DCylinder::CreateMesh(std::int32_t divisions, void* block) {
    const std::uint32_t n = static_cast<std::uint32_t>(std::max(divisions, 1));
    void* memory = TakeBlock(block, CalcCylinderMeshSize(divisions));
    if (memory == nullptr) {
        return false;
    }
    m_Vertices = static_cast<float*>(memory);
    std::uint32_t v = 0;
    for (const float y : {0.5f, -0.5f}) {
        Put(m_Vertices, v++, 0.0f, y, 0.0f);
        for (std::uint32_t k = 0; k <= n; ++k) {
            const float a = float(k) * 2.0f * kPi / float(n);
            Put(m_Vertices, v++, 0.5f * std::cos(a), y, 0.5f * std::sin(a));
        }
    }
    // The caps come first, so the strip starts at 2n + 4: vertex 12 for 4 divisions.
    m_SideFirst = v;
    for (std::uint32_t k = 0; k < 2 * n + 2; ++k) {
        // Each angle serves two vertices, top then bottom. Angles past half a turn are taken as
        // negative: 4 divisions give 0, 90, 180, -90 and 0 degrees, so the last pair meets the
        // first and closes the tube.
        float a = float(k / 2) * 2.0f * kPi / float(n);
        a = a > kPi ? a - 2.0f * kPi : a;
        Put(m_Vertices, v++, 0.5f * std::cos(a), (k % 2) == 0 ? 0.5f : -0.5f, 0.5f * std::sin(a));
    }
    m_VertexCount = v;
    return true;
}

void DCylinder::Draw(const CRenderDevice& device) {
    // The caps stay in the mesh for its users; the side strip is what is drawn.
    const std::uint32_t side = m_VertexCount - m_SideFirst;
    DrawMesh(device, true, &side, 1, m_SideFirst);
}

bool DFan::Construct(std::int32_t divisions, void* block) {
    return ConstructAngle(divisions, 2.0f * kPi, block);
}

bool DFan::ConstructHalf(std::int32_t divisions, void* block) {
    return ConstructAngle(divisions, kPi, block);
}

// The angle is in radians and is split evenly, so half a turn in 4 divisions has its rim points 45
// degrees apart. That fan has 12 cap vertices and a strip of 14.
bool DFan::ConstructAngle(std::int32_t divisions, float angle, void* block) {
    const std::uint32_t n = static_cast<std::uint32_t>(std::max(divisions, 1));
    void* memory = TakeBlock(block, CalcFanMeshSize(divisions));
    if (memory == nullptr) {
        return false;
    }
    m_Vertices = static_cast<float*>(memory);
    const auto rim = [&](std::uint32_t k) { return float(k) * angle / float(n); };
    std::uint32_t v = 0;
    for (const float y : {0.5f, -0.5f}) {
        Put(m_Vertices, v++, 0.0f, y, 0.0f);
        for (std::uint32_t k = 0; k <= n; ++k) {
            Put(m_Vertices, v++, 0.5f * std::cos(rim(k)), y, 0.5f * std::sin(rim(k)));
        }
    }
    m_SideFirst = v;
    for (std::uint32_t k = 0; k < 2 * n + 2; ++k) {
        const float a = rim(k / 2);
        Put(m_Vertices, v++, 0.5f * std::cos(a), (k % 2) == 0 ? 0.5f : -0.5f, 0.5f * std::sin(a));
    }
    // In to the axis and out again to the first edge: the wedge's two flat sides.
    Put(m_Vertices, v++, 0.0f, 0.5f, 0.0f);
    // The top, bottom order of the arc is kept here, as the strip would twist otherwise. The last
    // pair is the rim at angle 0, where the arc began.
    Put(m_Vertices, v++, 0.0f, -0.5f, 0.0f);
    Put(m_Vertices, v++, 0.5f, 0.5f, 0.0f);
    Put(m_Vertices, v++, 0.5f, -0.5f, 0.0f);
    m_VertexCount = v;
    return true;
}

void DFan::Draw(const CRenderDevice& device) {
    const std::uint32_t side = m_VertexCount - m_SideFirst;
    DrawMesh(device, true, &side, 1, m_SideFirst);
}

bool DBox::CreateMesh(void* block) {
    void* memory = TakeBlock(block, CalcBoxMeshSize());
    if (memory == nullptr) {
        return false;
    }
    m_Vertices = static_cast<float*>(memory);
    const float h = 0.5f;
    // The order must agree with the 10, 4, 4 runs in Draw, which start at vertices 0, 10 and 14.
    // The side run repeats its first pair at the end, so ten vertices make eight triangles, two
    // for each of the four sides.
    const float corners[18][3] = {// Sides as one strip around the cube.
                                  {-h, h, -h},
                                  {-h, -h, -h},
                                  {h, h, -h},
                                  {h, -h, -h},
                                  {h, h, h},
                                  {h, -h, h},
                                  {-h, h, h},
                                  {-h, -h, h},
                                  {-h, h, -h},
                                  {-h, -h, -h},
                                  // Top and bottom.
                                  {-h, h, h},
                                  {-h, h, -h},
                                  {h, h, h},
                                  {h, h, -h},
                                  {-h, -h, -h},
                                  {-h, -h, h},
                                  {h, -h, -h},
                                  {h, -h, h}};
    for (std::uint32_t i = 0; i < 18; ++i) {
        Put(m_Vertices, i, corners[i][0], corners[i][1], corners[i][2]);
    }
    m_VertexCount = 18;
    return true;
}

void DBox::Draw(const CRenderDevice& device) {
    const std::uint32_t counts[3] = {10, 4, 4};
    DrawMesh(device, true, counts, 3, 0);
}

// The matrices go into the line renderer's own state, so they are set before the first RenderLines
// call. The figure's colour is not used.
void DAxis::Draw(const CRenderDevice& device) {
    SetLineViewProjMatrix(m_ViewProj);
    SetLineWorldMatrix(m_World);
    for (int axis = 0; axis < 3; ++axis) {
        // Places a point of the flat arrow on the current axis, with its width along the next one:
        // the x arrow spreads in y, y in z and z in x.
        auto at = [axis](float along, float across) {
            std::array<float, 3> p{};
            p[axis] = along;
            p[(axis + 1) % 3] = across;
            return p;
        };
        const float r = axis == 0 ? 1.0f : 0.0f;
        const float g = axis == 1 ? 1.0f : 0.0f;
        const float b = axis == 2 ? 1.0f : 0.0f;
        // Four line segments as pairs of ends: the shaft from 0 to 1, then the three edges of an
        // arrowhead 0.1 long and 0.2 wide.
        const float points[8][2] = {{0, 0},       {1, 0},        {1, 0},        {0.9f, 0.1f},
                                    {0.9f, 0.1f}, {0.9f, -0.1f}, {0.9f, -0.1f}, {1, 0}};
        Render3DColorVertex lines[8];
        for (int i = 0; i < 8; ++i) {
            const std::array<float, 3> p = at(points[i][0], points[i][1]);
            lines[i] = {p[0], p[1], p[2], r, g, b, 1.0f};
        }
        RenderLines(lines, 8, &device);
    }
}

namespace {

struct SharedFigures {
    DSphere m_Sphere;
    DCapsule m_Capsule;
    DCylinder m_Cylinder;
    DBox m_Box;
    DAxis m_Axis;
    DFan m_Fan;
};

// Built on the first call, so no figure exists before something asks for one. The destructors
// release any mesh still owned at program exit.
SharedFigures& Shared() {
    static SharedFigures figures;
    return figures;
}

} // namespace

DSphere& SharedSphere() {
    return Shared().m_Sphere;
}
DCapsule& SharedCapsule() {
    return Shared().m_Capsule;
}
DCylinder& SharedCylinder() {
    return Shared().m_Cylinder;
}
DBox& SharedBox() {
    return Shared().m_Box;
}
DAxis& SharedAxis() {
    return Shared().m_Axis;
}

DFan& SharedFan() {
    return Shared().m_Fan;
}

void SetFigureViewProjMatrix(const Matrix44& m) {
    SharedFigures& f = Shared();
    for (DFigureBase* figure :
         {static_cast<DFigureBase*>(&f.m_Sphere), static_cast<DFigureBase*>(&f.m_Cylinder),
          static_cast<DFigureBase*>(&f.m_Capsule), static_cast<DFigureBase*>(&f.m_Box),
          static_cast<DFigureBase*>(&f.m_Axis)}) {
        figure->SetViewProjMatrix(m);
    }
}

void SetFigureWorldMatrix(const Matrix44& m) {
    SharedFigures& f = Shared();
    for (DFigureBase* figure :
         {static_cast<DFigureBase*>(&f.m_Sphere), static_cast<DFigureBase*>(&f.m_Cylinder),
          static_cast<DFigureBase*>(&f.m_Capsule), static_cast<DFigureBase*>(&f.m_Box),
          static_cast<DFigureBase*>(&f.m_Axis)}) {
        figure->SetWorldMatrix(m);
    }
}

// The axis is left out because its three colours are fixed in its Draw.
void SetFigureColor(float r, float g, float b, float a) {
    SharedFigures& f = Shared();
    for (DFigureBase* figure :
         {static_cast<DFigureBase*>(&f.m_Sphere), static_cast<DFigureBase*>(&f.m_Cylinder),
          static_cast<DFigureBase*>(&f.m_Capsule), static_cast<DFigureBase*>(&f.m_Box)}) {
        figure->SetColor(r, g, b, a);
    }
}

// Calling this again replaces the meshes. Results are not checked: a figure whose allocation
// failed stays empty and its Draw returns early. The axis needs no mesh.
void CreateFigureMeshes() {
    SharedFigures& f = Shared();
    f.m_Sphere.CreateMesh(kSharedDivisions, nullptr);
    f.m_Cylinder.CreateMesh(kSharedDivisions, nullptr);
    f.m_Capsule.CreateMesh(kSharedDivisions, nullptr);
    f.m_Box.CreateMesh(nullptr);
}

// The figures themselves remain, with their matrices and colours, and can be given meshes again. A
// mesh built in the shared fan is not released here.
void FreeFigureMeshes() {
    SharedFigures& f = Shared();
    f.m_Sphere.FreeMesh();
    f.m_Cylinder.FreeMesh();
    f.m_Capsule.FreeMesh();
    f.m_Box.FreeMesh();
}

} // namespace Vyxlib
