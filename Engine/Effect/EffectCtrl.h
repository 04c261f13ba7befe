#pragma once
// The effect controller as its callers see it: the request block, its defaults, and the queue that
// requests wait in until the controller's next update creates them. One controller is current while a
// scene with effects runs; the effect issue grows the pool, the data sets and the drawing around it.

#include "Source_Dx11/System/Mutex.h"

#include <array>
#include <cstdint>

class CCast;

using EffectId = std::uint32_t;
using EffectHandle = std::int32_t;

struct EffectTextureSwap {
    char name[32] = {};
    const void* textures = nullptr;
    std::int32_t index = 0;
};

// The caller's request; the controller copies it.
struct EffectRequest {
    EffectId id = 0; // 0: hash the name
    char name[64] = {};
    std::int32_t dataSet = -1;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint8_t loop = 0;
    std::uint8_t keepOwner = 0;
    float speed = 1.0f;
    float life = -1.0f;
    std::int32_t group = 0;
    std::uint32_t kind = 0; // 0 world, 1 on a cast, 2 screen
    std::uint32_t layerMask = 0;
    EffectTextureSwap swap[2];
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::uint8_t screen = 0;
    const CCast* owner = nullptr;
    std::int32_t part = 0;
    std::int32_t joint = 0;
    std::uint8_t follow = 0;
    std::uint8_t yawOnly = 0;
    std::uint8_t lock[3] = {};
    std::uint8_t unbindRest = 0;
    std::uint8_t positionOnly = 0;
    const float* jointRotation = nullptr;
    std::uint8_t rootJoint = 0;
};

// The defaults of a request of `kind`; the name is left alone.
void InitEffectParam(EffectRequest* request, std::uint32_t kind);

class CEffectCtrl {
public:
    static constexpr std::int32_t kQueueLength = 32;

    // Becomes the current controller with an empty queue.
    void Init();
    // Clears the current pointer when it is this controller.
    void Exit();
    static CEffectCtrl* GetActive();

    // Any thread: copies the request into the queue under the lock; false when the queue is full.
    bool RequestEffect(const EffectRequest& request);

    // Under the lock: the queued requests (the controller's update drains them).
    std::int32_t GetQueueCount();
    bool GetQueued(std::int32_t index, EffectRequest* out);

private:
    struct Entry {
        EffectRequest request;
        std::uint8_t pending = 0;
    };
    Vyxlib::CMutex m_lock;
    std::array<Entry, kQueueLength> m_queue{}; // under m_lock
    std::int32_t m_queueCount = 0;             // under m_lock
};
