#pragma once
// The game's memory regions for a test's scope, started as the boot starts them (the tracker first).
// Declare it before anything that takes blocks from a region (an effect controller's data sets, a
// cast's tables): those blocks must be given back before the regions go.
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

namespace valkor::test {

class MemoryRegions {
public:
    // `sizeShift` shrinks every region to size >> shift (0 is full size). Regions already started are
    // left as they are, and to whoever started them.
    explicit MemoryRegions(unsigned sizeShift = 6) {
        if (!Vyxlib::IsMemoryTrackActive()) {
            Vyxlib::InitMemoryTrack();
            m_ownsTrack = true;
        }
        if (MemoryCtrl::GetCpuBlockBase() == nullptr) {
            MemoryCtrl::SetSizeShift(sizeShift);
            MemoryCtrl::Init();
            m_ownsRegions = true;
        }
    }
    ~MemoryRegions() {
        if (m_ownsRegions) {
            MemoryCtrl::Exit();
            MemoryCtrl::SetSizeShift(0);
        }
        if (m_ownsTrack) {
            Vyxlib::ExitMemoryTrack();
        }
    }
    MemoryRegions(const MemoryRegions&) = delete;
    MemoryRegions& operator=(const MemoryRegions&) = delete;

private:
    bool m_ownsTrack = false;
    bool m_ownsRegions = false;
};

} // namespace valkor::test
