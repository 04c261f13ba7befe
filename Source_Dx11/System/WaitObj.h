#pragma once
// Common base of the engine's waitable objects (events and locks); its hooks do nothing here.

namespace Vyxlib {

class CWaitObj {
public:
    CWaitObj() = default;
    virtual ~CWaitObj() = default;
    CWaitObj(const CWaitObj&) = delete;
    CWaitObj& operator=(const CWaitObj&) = delete;

    virtual bool Create() { return true; }
    virtual void Close() {}
    // Gives up what the object holds: the signalled state of an event, the ownership of a lock.
    virtual void Release() {}
};

} // namespace Vyxlib
