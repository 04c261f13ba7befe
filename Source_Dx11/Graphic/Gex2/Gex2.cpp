/*
 * Starts a model empty, tears it down and answers lookups by index or name hash. Set-up fills the
 * array pointers and counts; until then the counts are 0, so lookups find nothing and teardown
 * visits no mesh.
 */
#include "Source_Dx11/Graphic/Gex2/Gex2.h"

#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Resources.h"

namespace Vyxlib {

CGex2::CGex2() {
    ClearTextureTable();
}

CGex2::~CGex2() {
    // The meshes lie inside the set-up block, so explicit destructor calls drop their index
    // buffers; this must precede the release of m_OwnedSetup below.
    for (std::uint32_t i = 0; i < m_MeshCount; ++i) {
        m_Meshes[i].~Gex2Mesh();
    }
    for (Gex2VertexStream& stream : m_Streams) {
        stream.m_Buffer.reset();
    }
    MemoryRelease(m_OwnedStaging);
    MemoryRelease(m_OwnedSetup);
    delete[] m_OwnSkinMatrices;
    delete[] m_OwnWorldMatrices;
    delete[] m_OwnMotionMatrices;
    ClearTextureTable();
    m_TextureAnime = nullptr;
    m_TextureAnimeFrames = 0;
    m_MatAnime.Reset();
    m_ObjAnime.Reset();
}

void CGex2::ClearTextureTable() {
    // The table has no initializer of its own, so the constructor relies on this loop.
    for (TextureEntry& entry : m_TextureTable) {
        entry = {nullptr, -1};
    }
    m_TextureCount = 0;
    m_TexturesAdded = 0;
}

const Gex2Object* CGex2::GetObject(std::uint32_t i) const {
    return i < m_ObjectCount ? &m_Objects[i] : nullptr;
}

const Gex2Mesh* CGex2::GetMesh(std::uint32_t i) const {
    return i < m_MeshCount ? &m_Meshes[i] : nullptr;
}

bool CGex2::GetObjectBox(std::uint32_t i, Vector4* boxMin, Vector4* boxMax) const {
    const Gex2Object* object = GetObject(i);
    if (object == nullptr) {
        // Both outputs stay unwritten here.
        return false;
    }
    *boxMin = {object->m_BoxMin[0], object->m_BoxMin[1], object->m_BoxMin[2], 1.0f};
    *boxMax = {object->m_BoxMax[0], object->m_BoxMax[1], object->m_BoxMax[2], 1.0f};
    return true;
}

std::int32_t CGex2::FindObjectByHash(std::uint32_t hash) const {
    for (std::uint32_t i = 0; i < m_ObjectCount; ++i) {
        // With duplicate hashes the lowest index wins.
        if (m_Objects[i].m_NameHash == hash) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace Vyxlib
