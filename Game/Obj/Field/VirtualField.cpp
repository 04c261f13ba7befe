/*
 * Builds the virtual room, a checkered floor plus obstacle boxes, and keeps separate vertices for
 * update and drawing. SetStage requests the row's obstacle file, AfterLoad waits for it,
 * GetLoadSize tells how large a buffer Load needs, and Load fills the touch work from the records.
 * Each change to a touch box made through the field rebuilds the update-side vertices, which Sync
 * copies for DrawPass0. The obstacle table is shared by the whole program and points into the
 * buffer given to Load.
 */
#include "Game/Obj/Field/VirtualField.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// Bytes from one file record to the next. Build reads the first nine floats, 36 bytes, and steps
// over the rest.
constexpr std::uint64_t kFileRecordSize = 48;
constexpr std::int32_t kObstacleLoadCategory = 2;
constexpr FileId kObstacleFile = 10549;
// A draw call's vertices: a whole number of triangles within the immediate buffer.
constexpr std::uint32_t kDrawChunk = Vyxlib::kRender3DMaxVertices / 6 * 6;
// DrawPass0 casts one vertex type to the other, so their sizes have to agree.
static_assert(sizeof(CVirtualField::FloorVertex) == sizeof(Vyxlib::Render3DColorVertex));

// Rows 608..629; only 616 reads its boxes from a file, the others stand empty.
constexpr VirtualStageRow MakeRow(std::int32_t row) {
    return row == 8 ? VirtualStageRow{true, kObstacleFile, nullptr, 0, {0.0f, 0.0f, 0.0f}}
                    : VirtualStageRow{false, -1, nullptr, 0, {0.0f, 0.0f, 0.0f}};
}
constexpr VirtualStageRow kRows[CVirtualField::kRowCount] = {
    MakeRow(0),  MakeRow(1),  MakeRow(2),  MakeRow(3),  MakeRow(4),  MakeRow(5),  MakeRow(6),  MakeRow(7),
    MakeRow(8),  MakeRow(9),  MakeRow(10), MakeRow(11), MakeRow(12), MakeRow(13), MakeRow(14), MakeRow(15),
    MakeRow(16), MakeRow(17), MakeRow(18), MakeRow(19), MakeRow(20), MakeRow(21),
};

// The records are borrowed, so the buffer must outlive their use through Get. A count of -1 means
// not built, while 0 is a built or cleared empty table.
struct ObstacleState {
    VirtualObstacle* records = nullptr; // in the caller's buffer
    std::int32_t count = -1;
};
ObstacleState g_obstacles; // update worker only

// Copies the bytes because the file data need not be aligned for a float.
float ReadF32(const std::uint8_t* bytes, std::uint64_t word) {
    float value = 0.0f;
    std::memcpy(&value, bytes + 4 * word, sizeof(value));
    return value;
}

// The count of records the file holds, -1 (logged) when its count word passes its bytes.
std::int32_t FileCount(const void* file, std::uint64_t size) {
    if (file == nullptr || size < 4) {
        return -1;
    }
    std::int32_t count = 0;
    std::memcpy(&count, file, sizeof(count));
    // Compares by division, so a huge count cannot overflow a product. With 100 bytes, (100 - 4) /
    // 48 allows 2 records, and a count of 3 is refused.
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - 4) / kFileRecordSize) {
        DebugPrint("ObstacleTable: file %d states %d obstacles in %llu bytes; none built\n", kObstacleFile,
                   count, static_cast<unsigned long long>(size));
        return -1;
    }
    return count;
}

} // namespace

namespace ObstacleTable {

void Reset() {
    g_obstacles = {};
}

void Clear() {
    g_obstacles.count = 0;
}

std::uint64_t GetSize(const void* file, std::uint64_t size) {
    const std::int32_t count = FileCount(file, size);
    // A record takes 40 bytes with its padding, so 3 records need 120 and are rounded up to 128.
    // An invalid file and an empty one both give 0.
    return count <= 0 ? 0 : (sizeof(VirtualObstacle) * static_cast<std::uint64_t>(count) + 15) & ~15ull;
}

bool Build(const void* file, std::uint64_t size, void* buffer, std::uint64_t bufferSize) {
    const std::int32_t count = FileCount(file, size);
    // An empty file is valid and needs no buffer. On failure the table keeps what it held before.
    if (count < 0 || bufferSize < GetSize(file, size) || (count > 0 && buffer == nullptr)) {
        return false;
    }
    auto* records = static_cast<VirtualObstacle*>(buffer);
    const auto* bytes = static_cast<const std::uint8_t*>(file) + 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = bytes + kFileRecordSize * static_cast<std::uint64_t>(i);
        VirtualObstacle& out = records[i];
        for (int c = 0; c < 3; ++c) {
            out.position[c] = ReadF32(record, static_cast<std::uint64_t>(c));
            out.rotation[c] = ReadF32(record, static_cast<std::uint64_t>(3 + c));
        }
        // The file keeps width before height; the record keeps height first.
        out.width = ReadF32(record, 6);
        out.height = ReadF32(record, 7);
        out.depth = ReadF32(record, 8);
        // The file has no value read for these two; each obstacle from a file is solid, so Load
        // gives it a touch box.
        out.solid = 1;
        out.second = 1;
    }
    g_obstacles.records = records;
    g_obstacles.count = count;
    return true;
}

std::int32_t GetCount() {
    return g_obstacles.count;
}

const VirtualObstacle* Get(std::int32_t index) {
    // An unbuilt table has count -1, so every index is refused before the records pointer is used.
    return index < 0 || index >= g_obstacles.count ? nullptr : &g_obstacles.records[index];
}

} // namespace ObstacleTable

const VirtualStageRow* CVirtualField::GetRow(std::int32_t stageId) {
    // Stage 616 gives row 8; ids below 608 give a negative row and those above 629 pass the end,
    // and both return null.
    const std::int32_t row = stageId - kFirstRowStage;
    return row >= 0 && row < kRowCount ? &kRows[row] : nullptr;
}

std::int32_t CVirtualField::ResetData() {
    const std::int32_t result = CField::ResetData();
    SetVisible(true);
    m_touch.ClearTouch();
    m_obstacleCount = 0;
    BuildFloor();
    // Runs after ClearTouch, so the boxes of the previous stage leave the vertices too.
    BuildBoxes();
    return result;
}

void CVirtualField::Exit() {
    m_touch.ClearTouch();
    m_obstacleCount = 0;
    BuildBoxes();
    CField::Exit();
}

// Rebuilds all box vertices from the touch work, so it has to follow each change there. The array
// holds 36 vertices for every possible box, which is the most this loop can write.
void CVirtualField::BuildBoxes() {
    m_boxVertices = 0;
    for (std::int32_t i = 0; i < CVirtualFieldTouch::kBoxCount; ++i) {
        const TouchBoxWords* box = m_touch.GetTouchObject(i);
        // Boxes with zero in bits 8 to 15 of their flags are not drawn.
        if (box == nullptr || ((box->flags >> 8) & 0xFFu) == 0) {
            continue;
        }
        TouchQuad faces[6];
        CVirtualFieldTouch::BuildFaces(*box, faces);
        for (const TouchQuad& face : faces) {
            // Splits each quad into two triangles along its 0-2 diagonal: 6 faces of 6 vertices
            // make 36 a box.
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                const Vector4& p = face.corners[corner];
                m_boxes[static_cast<std::size_t>(m_boxVertices++)] = {{p.x, p.y, p.z},
                                                                      {0.5f, 0.5f, 0.5f, 1.0f}};
            }
        }
    }
    // Set even when no box is left, so Sync also passes on an empty list.
    m_boxesChanged = true;
}

void CVirtualField::Sync() {
    CField::Sync();
    if (m_boxesChanged) {
        // Copies only the vertices in use; older ones past the count stay in the array but are not
        // drawn.
        std::copy_n(m_boxes.begin(), m_boxVertices, m_drawBoxes.begin());
        m_drawBoxVertices = m_boxVertices;
        m_boxesChanged = false;
    }
}

void CVirtualField::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera*, const Vyxlib::CCamera*) {
    if (camera == nullptr || !IsDrawSideVisible()) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice immediate;
    Matrix44 viewProj;
    camera->GetViewProjMatrix(&viewProj, true);
    Vyxlib::SetRender3DViewProjMatrix(viewProj);
    // The vertices are already in world space.
    Vyxlib::SetRender3DWorldMatrix(kIdentityMatrix);
    Vyxlib::ClearRender3DTextures();
    const auto draw = [&immediate](const FloorVertex* vertices, std::uint32_t count) {
        // The chunk is a multiple of 6, so no triangle is split between two calls; the last call
        // takes what remains.
        for (std::uint32_t at = 0; at < count; at += kDrawChunk) {
            Vyxlib::Render3DColor(reinterpret_cast<const Vyxlib::Render3DColorVertex*>(vertices + at),
                                  std::min(kDrawChunk, count - at), 3, MakeShaderTag("3d00"), &immediate);
        }
    };
    draw(m_floor.data(), kFloorVertices);
    draw(m_drawBoxes.data(), static_cast<std::uint32_t>(m_drawBoxVertices));
}

// Writes 221 of the 441 cells, those with an even index, 1326 vertices in all, which fills m_floor
// exactly. With 21 cells to a row the parity flips on each new row, and that gives the checker
// pattern.
void CVirtualField::BuildFloor() {
    std::int32_t at = 0;
    for (std::int32_t row = 0; row < 21; ++row) {
        for (std::int32_t column = 0; column < 21; ++column) {
            // Every second cell, the pattern running on from one row into the next.
            if ((row * 21 + column) % 2 != 0) {
                continue;
            }
            // Cells are 3 units wide, so columns 0 to 20 cover x from -31 to 32, and rows cover z
            // likewise.
            const float x0 = -31.0f + 3.0f * static_cast<float>(column);
            const float z0 = -31.0f + 3.0f * static_cast<float>(row);
            const float corners[6][2] = {{x0, z0}, {x0 + 3, z0},     {x0 + 3, z0 + 3},
                                         {x0, z0}, {x0 + 3, z0 + 3}, {x0, z0 + 3}};
            for (const auto& corner : corners) {
                m_floor[static_cast<std::size_t>(at++)] = {{corner[0], 0.0f, corner[1]},
                                                           {0.5f, 0.5f, 0.5f, 1.0f}};
            }
        }
    }
}

void CVirtualField::SetStage(std::int32_t stageId, std::int32_t /*stageNumber*/) {
    m_stageId = stageId;
    m_LoadPending = 0;
    const VirtualStageRow* row = GetRow(stageId);
    if (row != nullptr && row->hasFile) {
        CLoadManager::RequestLoad(row->file, kObstacleLoadCategory);
        m_LoadPending = 1;
    }
}

bool CVirtualField::AfterLoad() {
    const VirtualStageRow* row = GetRow(m_stageId);
    // True at once when nothing was requested. Otherwise either the built file or an idle loader
    // ends the wait, and Load copes with missing data.
    return m_LoadPending == 0 || row == nullptr || CResManager::IsBuilt(row->file) ||
           CLoadManager::IsLoadEnd();
}

std::uint32_t CVirtualField::GetLoadSize() {
    const VirtualStageRow* row = GetRow(m_stageId);
    if (row == nullptr || !row->hasFile) {
        return 0;
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(row->file, &size);
    // A file that is not there gives null data and so size 0.
    return static_cast<std::uint32_t>(ObstacleTable::GetSize(data, size));
}

bool CVirtualField::Load(void* buffer, std::uint64_t size) {
    m_touch.ClearTouch();
    m_obstacleCount = 0;
    m_LoadPending = 0;
    const VirtualStageRow* row = GetRow(m_stageId);
    if (row == nullptr) {
        // A stage outside the table is a valid room with no obstacles.
        return true;
    }
    if (row->hasFile) {
        std::uint64_t fileSize = 0;
        const void* data = CResManager::GetData(row->file, &fileSize);
        if (data != nullptr && ObstacleTable::Build(data, fileSize, buffer, size)) {
            for (std::int32_t i = 0; i < ObstacleTable::GetCount() && m_obstacleCount < kMaxObstacles; ++i) {
                // Copied by value, so the field's own list does not depend on the caller's buffer.
                m_obstacles[static_cast<std::size_t>(m_obstacleCount++)] = *ObstacleTable::Get(i);
            }
        }
    } else {
        for (std::int32_t i = 0; i < row->count && m_obstacleCount < kMaxObstacles; ++i) {
            m_obstacles[static_cast<std::size_t>(m_obstacleCount++)] = row->obstacles[i];
        }
        std::memcpy(m_start, row->start, sizeof(m_start));
    }
    for (std::int32_t i = 0; i < m_obstacleCount; ++i) {
        if (m_obstacles[static_cast<std::size_t>(i)].solid != 0) {
            AddTouchObject(m_obstacles[static_cast<std::size_t>(i)]);
        }
    }
    return true;
}

std::int32_t CVirtualField::AddTouchObject(const VirtualObstacle& obstacle) {
    TouchBoxWords words{};
    std::memcpy(words.position, obstacle.position, sizeof(words.position));
    std::memcpy(words.rotation, obstacle.rotation, sizeof(words.rotation));
    words.height = obstacle.height;
    words.width = obstacle.width;
    words.depth = obstacle.depth;
    // Distance from the centre of the base to a top corner: half the width, half the depth and the
    // full height. Width 6, depth 8 and height 12 give sqrt(9 + 16 + 144) = 13.
    words.radius = std::sqrt(obstacle.width * obstacle.width / 4.0f + obstacle.depth * obstacle.depth / 4.0f +
                             obstacle.height * obstacle.height);
    const std::int32_t index = m_touch.AddTouchObject(words);
    BuildBoxes();
    return index;
}

void CVirtualField::RemoveTouchObject(std::int32_t index) {
    m_touch.RemoveTouchObject(index);
    BuildBoxes();
}

void CVirtualField::MoveTouchObject(std::int32_t index, const Vector4& position) {
    TouchBoxWords* words = m_touch.GetTouchObject(index);
    if (words == nullptr) {
        return;
    }
    words->position[0] = position.x;
    words->position[1] = position.y;
    words->position[2] = position.z;
    // Must follow the position writes, since the touch work is told of the change only here.
    m_touch.UpdateTouchObject(index);
    BuildBoxes();
}

bool CVirtualField::CheckLine(const Vector4& start, const Vector4& end, TouchHit* hit) const {
    return m_touch.CheckVector(hit, start, end);
}
