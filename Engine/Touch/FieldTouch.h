#pragma once
// A stage field's touch set-up: its four collision parts (floor, wall, switch, water) bound and measured,
// the one with the most polygons sizing the nine shared buffers, one heap block holding the buffers and
// every part's derived data, and a checker holding the floor, the wall and the switch as its sources 1 to
// 3. Switch polygons start off. The stage field owns one for the life of a stage.

#include "Engine/Touch/ChkPolyTch.h"
#include "Engine/Touch/PolyTouch.h"

#include <cstdint>

enum FieldTouchPart : std::int32_t {
    kFieldFloor = 0,
    kFieldWall = 1,
    kFieldSwitch = 2,
    kFieldWater = 3,
    kFieldPartCount = 4,
};

struct FieldTouchBlock {
    const void* data = nullptr; // null: the part is absent
    std::uint64_t size = 0;
};

class CFieldTouch {
public:
    CFieldTouch() = default;
    ~CFieldTouch() { Release(); }
    CFieldTouch(const CFieldTouch&) = delete;
    CFieldTouch& operator=(const CFieldTouch&) = delete;

    // Update worker, before any job queries. Borrows the blocks until Release. A block that does not bind
    // is left out (its part finds nothing); false only when the heap block cannot be had.
    [[nodiscard]] bool Setup(const FieldTouchBlock (&blocks)[kFieldPartCount]);
    // The floor and the wall alone.
    [[nodiscard]] bool Setup(const void* block1, std::uint64_t size1, const void* block2,
                             std::uint64_t size2);
    // Frees the heap block (through the checker) and forgets the shared buffers.
    void Release();

    // Part 0 for 0, else part 1 (the floor and wall pair of the checker).
    CPolyTouch& GetData(std::int32_t n) { return m_data[n == 0 ? 0 : 1]; }
    // Null when the part is absent or did not build.
    CPolyTouch* GetPart(std::int32_t part);
    const CPolyTouch* GetPart(std::int32_t part) const;
    CChkPolyTch& GetChecker() { return m_checker; }
    bool IsReady() const { return m_ready; }

private:
    CPolyTouch m_data[kFieldPartCount];
    bool m_built[kFieldPartCount] = {};
    CChkPolyTch m_checker;
    bool m_ready = false;
};
