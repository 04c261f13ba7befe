#pragma once
// What every draw routine takes as its last argument: a small value object that names the device
// context to record on. Made on the stack where drawing starts and owned by that thread.

namespace platform::gpu {
class DeviceContext;
}

namespace Vyxlib {

class CRenderDevice {
public:
    virtual ~CRenderDevice() = default;
    virtual void SetFrom(const CRenderDevice& other);
    virtual platform::gpu::DeviceContext* GetContext() const = 0;

protected:
    CRenderDevice() = default;
    CRenderDevice(const CRenderDevice&) = default;
    CRenderDevice& operator=(const CRenderDevice&) = default;
};

// The immediate context of the window's device, looked up at each call (null before the device exists).
class CImmediateRenderDevice : public CRenderDevice {
public:
    platform::gpu::DeviceContext* GetContext() const override;
};

// Wraps one context; the render worker makes one per frame around the immediate context.
class CDeferredRenderDevice : public CRenderDevice {
public:
    // Takes the device object's immediate context (null before the device exists).
    CDeferredRenderDevice();
    explicit CDeferredRenderDevice(platform::gpu::DeviceContext* context) : m_Context(context) {}

    void SetFrom(const CRenderDevice& other) override;
    platform::gpu::DeviceContext* GetContext() const override { return m_Context; }

private:
    platform::gpu::DeviceContext* m_Context = nullptr;
};

} // namespace Vyxlib
