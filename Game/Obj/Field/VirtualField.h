#pragma once
// The virtual room: a checkered floor 63 units square with boxes standing on it, for the stage ids routed
// to it. Its boxes come from the obstacle file of its row (one row has one) and live in the touch work
// the casts move against. Boxes change on the update worker under the field control's exclusive lock.

#include "Engine/Touch/VirtualFieldTouch.h"
#include "Game/Obj/Field/Field.h"

#include <array>
#include <cstdint>

// One obstacle as the room keeps it.
struct VirtualObstacle {
    float position[3];
    float rotation[3];
    float height;
    float width;
    float depth;
    std::uint8_t solid;
    std::uint8_t second;
};

struct VirtualStageRow {
    bool hasFile;
    FileId file;
    const VirtualObstacle* obstacles;
    std::int32_t count;
    float start[3];
};

// The obstacles read from an obstacle file: count -1 until built. Update worker only.
namespace ObstacleTable {
void Reset();
void Clear();
// Room `Build` needs for the file's records, rounded up to 16 bytes; 0 for a file that does not hold its
// count of records (logged).
std::uint64_t GetSize(const void* file, std::uint64_t size);
// Builds the records into `buffer` (at least GetSize bytes, 4-byte aligned); false when they do not fit.
bool Build(const void* file, std::uint64_t size, void* buffer, std::uint64_t bufferSize);
std::int32_t GetCount();
const VirtualObstacle* Get(std::int32_t index);
} // namespace ObstacleTable

class CVirtualField : public CField {
public:
    static constexpr std::int32_t kFirstRowStage = 608;
    static constexpr std::int32_t kRowCount = 22;
    static constexpr std::int32_t kFloorCells = 221;
    static constexpr std::int32_t kFloorVertices = kFloorCells * 6;
    static constexpr std::int32_t kMaxObstacles = CVirtualFieldTouch::kBoxCount;

    struct FloorVertex {
        float pos[3];
        float colour[4];
    };

    std::int32_t ResetData() override;
    void Exit() override;
    void SetStage(std::int32_t stageId, std::int32_t stageNumber) override;
    bool AfterLoad() override;
    std::uint32_t GetLoadSize() override;
    bool Load(void* buffer, std::uint64_t size) override;
    void SetSwitch(std::int32_t, bool) override {}
    bool HitFloor(TouchLink*, const Vector4&, const Vector4&, TouchHit*, std::uint32_t) const override {
        return false;
    }
    bool HitWall(TouchLink*, const Vector4&, const Vector4&, TouchHit*, std::uint32_t, bool) const override {
        return false;
    }
    // Main thread, in the sync walk: the draw side takes the boxes the update side built.
    void Sync() override;
    // Render worker: the floor and the boxes in world space with "3d00".
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    virtual std::int32_t AddTouchObject(const VirtualObstacle& obstacle);
    virtual void RemoveTouchObject(std::int32_t index);
    void MoveTouchObject(std::int32_t index, const Vector4& position);

    // The row of a stage id (id - 608), null outside the table.
    static const VirtualStageRow* GetRow(std::int32_t stageId);
    // The room's own floor and boxes against a segment (the obstacle work the casts share).
    bool CheckLine(const Vector4& start, const Vector4& end, TouchHit* hit) const;
    CVirtualFieldTouch& GetTouchWork() { return m_touch; }
    const std::array<FloorVertex, kFloorVertices>& GetFloorVertices() const { return m_floor; }
    std::int32_t GetObstacleCount() const { return m_obstacleCount; }
    // The boxes the draw side holds (after the last sync): 36 vertices each.
    std::int32_t GetDrawnBoxVertices() const { return m_drawBoxVertices; }
    const float* GetPlayerStart() const { return m_start; }

private:
    void BuildFloor();
    void BuildBoxes();

    std::int32_t m_stageId = -1;
    std::array<FloorVertex, kFloorVertices> m_floor{};
    std::array<VirtualObstacle, kMaxObstacles> m_obstacles{};
    std::int32_t m_obstacleCount = 0;
    float m_start[3] = {};
    CVirtualFieldTouch m_touch;
    std::array<FloorVertex, kMaxObstacles * 36> m_boxes{};     // update side
    std::int32_t m_boxVertices = 0;                            // update side
    bool m_boxesChanged = false;                               // update side
    std::array<FloorVertex, kMaxObstacles * 36> m_drawBoxes{}; // draw side, taken in the sync walk
    std::int32_t m_drawBoxVertices = 0;                        // draw side
};
