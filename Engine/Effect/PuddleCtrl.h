#pragma once
// Short-lived wet spots on the ground: each starts at a requested point near the camera, spreads,
// drifts and fades. No scene owns one yet. Update side.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>
#include <memory>

namespace Vyxlib {
class CTextureBase;
}

struct PuddleRequest {
    Vector4 position{};
    Vector4 velocity{};
    Vector4 normal{0.0f, 1.0f, 0.0f, 0.0f}; // the surface the puddle lies on
    std::int32_t kind = 0;                  // 0 small, 1 large
};

struct CPuddle {
    Vector4 position{};
    Vector4 sizeFactor{1.0f, 1.0f, 1.0f, 0.0f};
    float size = 0.0f;
    float orientation = 0.0f;
    Vector4 velocity{};
    float life = 0.0f;
    float strength = 0.0f;
    float startStrength = 0.0f;
    float startLife = 0.0f;
    float spread = 0.0f;
    std::int32_t variant = 0;
    float scale = 0.0f;
    std::uint8_t fading = 0;
    PuddleRequest request;
    std::uint8_t alive = 0;
    std::uint8_t pending = 0;
};

// Texture array and index of "wet_texture" in a stage's ground file; false when the name is in none
// of its name tables.
using PuddleTextureLookup = bool (*)(std::int32_t fileId, Vyxlib::CTextureBase** texture, std::int32_t* index);

class CPuddleCtrl {
public:
    static constexpr std::int32_t kCount = 128;
    static constexpr float kRadius = 75.0f;

    // The records and the stage's wet texture (the resource layer's name tables unless `lookup`).
    void Create(std::int32_t stage, PuddleTextureLookup lookup = nullptr);
    void Release();
    // Dropped unless a record is free and the point lies within 75 units of `eye`.
    bool Request(const PuddleRequest& request, const Vector4& eye);
    void Update(float frameStep);

    static std::int32_t GroundFile(std::int32_t stage);
    bool HasTexture() const { return m_texture != nullptr; }
    Vyxlib::CTextureBase* GetTexture() const { return m_texture; }
    std::int32_t GetTextureIndex() const { return m_textureIndex; }
    const CPuddle& Puddle(std::int32_t i) const { return m_puddles[static_cast<std::size_t>(i)]; }
    std::int32_t AliveCount() const;
    float GetTime() const { return m_time; }

private:
    void Spawn(CPuddle& p);

    std::unique_ptr<CPuddle[]> m_puddles;
    Vyxlib::CTextureBase* m_texture = nullptr;
    std::int32_t m_textureIndex = 0;
    std::int32_t m_serial = 1;
    float m_time = 0.0f;
    std::uint32_t m_random = 1;
};
