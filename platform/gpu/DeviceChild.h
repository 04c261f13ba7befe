#pragma once
// Base of every object a Device makes. Objects are shared: the context keeps what is bound alive,
// so releasing a state or view right after binding it (as the engine does) is safe.

#include <cstdint>
#include <memory>

namespace platform::gpu {

class DeviceChild : public std::enable_shared_from_this<DeviceChild> {
public:
    DeviceChild();
    virtual ~DeviceChild() = default;
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // Unique for the life of the process; the call trace names objects by it.
    std::uint64_t Id() const { return m_id; }

protected:
    // False once the device that made this object is gone: its driver objects went with the
    // context, and there is nothing left to release.
    bool DeviceAlive() const;

private:
    std::uint64_t m_id;
    std::uint64_t m_device;
};

// A shared pointer to an object that is known to be owned by one (a Device result).
template <typename T> std::shared_ptr<T> Retain(T* object) {
    if (object == nullptr) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(object->shared_from_this());
}

} // namespace platform::gpu
