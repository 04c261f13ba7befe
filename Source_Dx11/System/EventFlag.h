#pragma once
// Manual-reset event: once set it stays set, and wakes every waiter, until somebody resets it.

#include "Source_Dx11/System/WaitObj.h"

#include <cstdint>
#include <memory>

namespace Vyxlib {

class CEventFlag : public CWaitObj {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    CEventFlag();
    ~CEventFlag() override;

    // Makes a fresh event, not signalled (an earlier one is closed first).
    bool Create() override;
    void Close() override;
    void Reset();
    void Release() override { Reset(); }

    // Create, Close and the calls below must not race; Set, Reset and Wait may run on any threads at once.
    void Set();
    // True when the event is signalled within the time; kInfinite waits without limit, 0 only looks.
    bool Wait(std::uint32_t timeoutMs = kInfinite) const;
    bool IsSet() const { return Wait(0); }
    bool IsCreated() const { return m_handle != nullptr; }

private:
    struct Event;
    std::unique_ptr<Event> m_handle;
};

} // namespace Vyxlib
