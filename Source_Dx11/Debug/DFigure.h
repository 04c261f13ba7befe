#pragma once
// Debug figures: sphere, capsule, cylinder, fan, box and axis, each a generated mesh drawn with "3d00"
// (positions, one colour) through buffers made for the draw. Developer displays only; render worker.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

namespace Vyxlib {

class CRenderDevice;

std::uint64_t CalcSphereMeshSize(std::int32_t divisions);
std::uint64_t CalcCylinderMeshSize(std::int32_t divisions);
std::uint64_t CalcFanMeshSize(std::int32_t divisions);
std::uint64_t CalcBoxMeshSize();

class DFigureBase {
public:
    DFigureBase() = default;
    virtual ~DFigureBase();
    DFigureBase(const DFigureBase&) = delete;
    DFigureBase& operator=(const DFigureBase&) = delete;

    virtual void Reset();
    virtual void FreeMesh();
    virtual void Draw(const CRenderDevice& device) = 0;
    virtual void SetViewProjMatrix(const Matrix44& m) { m_ViewProj = m; }
    virtual void SetWorldMatrix(const Matrix44& m) { m_World = m; }
    virtual void SetColor(float r, float g, float b, float a) { m_Color = {r, g, b, a}; }

    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    std::uint32_t GetIndexCount() const { return m_IndexCount; }

protected:
    // The caller's block, or one of the figure's own (owned) when null.
    void* TakeBlock(void* block, std::uint64_t bytes);
    // Strips of `counts` vertices (or one indexed list when `counts` is null) with the figure's
    // matrices and colour.
    void DrawMesh(const CRenderDevice& device, bool strips, const std::uint32_t* counts, std::uint32_t runs,
                  std::uint32_t firstVertex);

    Matrix44 m_ViewProj = kIdentityMatrix;
    Matrix44 m_World = kIdentityMatrix;
    Vector4 m_Color{1, 1, 1, 1};
    void* m_OwnedMesh = nullptr;
    float* m_Vertices = nullptr; // three floats each
    std::uint16_t* m_Indices = nullptr;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_IndexCount = 0;
};

class DSphere : public DFigureBase {
public:
    // Radius 0.5: (n + 1)^2 vertices, 6 n^2 indices.
    virtual bool CreateMesh(std::int32_t divisions, void* block);
    void Draw(const CRenderDevice& device) override;
};

// The sphere's upper half raised by 0.5 and the lower half lowered by 0.5 (height 2).
class DCapsule : public DSphere {
public:
    bool CreateMesh(std::int32_t divisions, void* block) override;
};

// Radius 0.5, height 1; the side is one strip of 2n + 2 vertices after the two caps.
class DCylinder : public DFigureBase {
public:
    virtual bool CreateMesh(std::int32_t divisions, void* block);
    void Draw(const CRenderDevice& device) override;

private:
    std::uint32_t m_SideFirst = 0;
};

// A wedge of the cylinder (radius 0.5, height 1) from angle 0 round to the fan's angle over n
// divisions: two caps of a centre and n + 1 rim points, then one strip of 2n + 6 vertices along the arc,
// in to the axis and back out to the first rim edge, so that a part-turn is closed. Drawn as the strip.
class DFan : public DFigureBase {
public:
    // The whole turn.
    virtual bool Construct(std::int32_t divisions, void* block);
    virtual bool ConstructAngle(std::int32_t divisions, float angle, void* block);
    virtual bool ConstructHalf(std::int32_t divisions, void* block);
    void Draw(const CRenderDevice& device) override;

private:
    std::uint32_t m_SideFirst = 0;
};

// The cube of edge 1: strips of 10, 4 and 4 vertices (sides, top, bottom).
class DBox : public DFigureBase {
public:
    virtual bool CreateMesh(void* block);
    void Draw(const CRenderDevice& device) override;
};

// Three line lists of 8 vertices (x red, y green, z blue) through the line renderer.
class DAxis : public DFigureBase {
public:
    void Draw(const CRenderDevice& device) override;
};

// The five shared figures.
void SetFigureViewProjMatrix(const Matrix44& m);
void SetFigureWorldMatrix(const Matrix44& m);
void SetFigureColor(float r, float g, float b, float a);
void CreateFigureMeshes();
void FreeFigureMeshes();
DSphere& SharedSphere();
DCapsule& SharedCapsule();
DCylinder& SharedCylinder();
DBox& SharedBox();
DAxis& SharedAxis();
// The engine's fan: no mesh until its owner constructs one; the shared setters leave it alone.
DFan& SharedFan();

} // namespace Vyxlib
