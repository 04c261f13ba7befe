#pragma once
// The context object that holds the device object; owned by the window object.

#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/System/PlacementMemory.h"

namespace Vyxlib {

// Allocated through the memory tracker.
class CContext : public CPlacementMemory {
public:
    CContext() = default;
    virtual ~CContext() = default;
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    // The device data of a concrete context; none in the base.
    virtual void* GetDeviceData() { return nullptr; }
};

} // namespace Vyxlib

class CContextDx11 : public Vyxlib::CContext {
public:
    void* GetDeviceData() override { return &m_Device; }

    DeviceDx11& Device() { return m_Device; }

private:
    DeviceDx11 m_Device;
};

// The window's context object (null before the framework start); the effect library draws through it.
CContextDx11* GetRenderDevice();
// The device object inside it (null likewise).
DeviceDx11* GetDeviceObject();
