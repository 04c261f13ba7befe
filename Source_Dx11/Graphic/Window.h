#pragma once
// Base of the program's window object: create, release and resize with the device behind it.

namespace Vyxlib {
class CRenderDevice;
}

class CWindow {
public:
    virtual ~CWindow() = default;
    // False when the window or its device could not be made (reason on the debug log).
    virtual bool Create() = 0;
    virtual void Release() = 0;
    virtual void Resize(Vyxlib::CRenderDevice* device) = 0;
};
