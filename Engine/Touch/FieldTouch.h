#pragma once
// A stage field's touch set-up: its two collision blocks bound and measured, the one with more polygons
// sizing the nine shared buffers, one heap block holding the buffers and both derived data, and a checker
// holding both meshes as its sources 1 and 2. The stage field owns one for the life of a stage.

#include "Engine/Touch/ChkPolyTch.h"
#include "Engine/Touch/PolyTouch.h"

#include <cstdint>

class CFieldTouch {
public:
    CFieldTouch() = default;
    ~CFieldTouch() { Release(); }
    CFieldTouch(const CFieldTouch&) = delete;
    CFieldTouch& operator=(const CFieldTouch&) = delete;

    // Update worker, before any job queries. Borrows both blocks until Release. A block that does not bind
    // is left out (its source finds nothing); false only when the heap block cannot be had.
    [[nodiscard]] bool Setup(const void* block1, std::uint64_t size1, const void* block2,
                             std::uint64_t size2);
    // Frees the heap block (through the checker) and forgets the shared buffers.
    void Release();

    CPolyTouch& GetData(std::int32_t n) { return m_data[n == 0 ? 0 : 1]; }
    CChkPolyTch& GetChecker() { return m_checker; }
    bool IsReady() const { return m_ready; }

private:
    CPolyTouch m_data[2];
    CChkPolyTch m_checker;
    bool m_ready = false;
};
