#pragma once
// What a caller asks the effect controller for: the request block and its defaults. The effects read
// it too, so it lives apart from the controller that owns them.

#include <cstdint>

class CCast;

namespace Vyxlib {
class CTextureBase;
}

using EffectId = std::uint32_t;
using EffectHandle = std::int32_t;

struct EffectTextureSwap {
    char name[32] = {};
    Vyxlib::CTextureBase* textures = nullptr; // the texture array that replaces the named texture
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
