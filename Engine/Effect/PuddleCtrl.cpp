/*
 * Runs a fixed pool of 128 puddle records through request, spread, drift and fade. Request only
 * claims a free record and marks it pending; the next Update turns it into a live puddle through
 * Spawn, and later updates age it until the record is free again. Create has to come first, since
 * without the pool requests are refused and updates move only the clock. The wet texture is looked
 * up once per Create, and its absence does not stop the puddles.
 */
#include "Engine/Effect/PuddleCtrl.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <cmath>

namespace {

constexpr float kStartStrength = 0.15f;
constexpr float kStartSpread = 0.5f;
constexpr float kSpreadRate = 0.075f;
constexpr float kVelocityGrowth = 1.075f;

bool ResourceWetTexture(std::int32_t fileId, Vyxlib::CTextureBase** texture, std::int32_t* index) {
    ResNameHit hit{};
    if (!CResManager::FindName(&hit, fileId, "wet_texture")) {
        return false;
    }
    *texture = CResManager::GetTexture(fileId, hit.m_table);
    *index = hit.m_entry;
    return *texture != nullptr;
}

} // namespace

// The ids jump after stages 39 and 82: stage 39 gives 9216, 40 gives 14579, 82 gives 14621 and 83
// gives 14629.
std::int32_t CPuddleCtrl::GroundFile(std::int32_t stage) {
    if (stage < 40) {
        return stage + 9177;
    }
    return stage <= 82 ? stage + 14539 : stage + 14546;
}

void CPuddleCtrl::Create(std::int32_t stage, PuddleTextureLookup lookup) {
    m_puddles = std::make_unique<CPuddle[]>(kCount);
    m_texture = nullptr;
    m_textureIndex = 0;
    m_serial = 1;
    m_time = 0.0f;
    const std::int32_t file = GroundFile(stage);
    if (!(lookup != nullptr ? lookup : ResourceWetTexture)(file, &m_texture, &m_textureIndex)) {
        m_texture = nullptr;
        platform::os::DebugPrint("CPuddleCtrl: ground file %d has no \"wet_texture\"; puddles are untextured\n",
                                 file);
    }
}

void CPuddleCtrl::Release() {
    m_puddles.reset();
    m_texture = nullptr;
    m_serial = 1;
}

std::int32_t CPuddleCtrl::AliveCount() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; m_puddles != nullptr && i < kCount; ++i) {
        n += m_puddles[static_cast<std::size_t>(i)].alive;
    }
    return n;
}

bool CPuddleCtrl::Request(const PuddleRequest& request, const Vector4& eye) {
    if (m_puddles == nullptr) {
        return false;
    }
    const float dx = request.position.x - eye.x;
    const float dy = request.position.y - eye.y;
    const float dz = request.position.z - eye.z;
    // Written as a negated less-than so that a NaN distance is refused too; a point at exactly 75
    // units is also refused.
    if (!(dx * dx + dy * dy + dz * dz < kRadius * kRadius)) {
        return false;
    }
    for (std::int32_t i = 0; i < kCount; ++i) {
        CPuddle& p = m_puddles[static_cast<std::size_t>(i)];
        if (p.alive == 0 && p.pending == 0) {
            p.request = request;
            p.pending = 1;
            m_serial = m_serial >= 10000 ? 1 : m_serial + 1;
            return true;
        }
    }
    return false;
}

void CPuddleCtrl::Spawn(CPuddle& p) {
    // Yields 0 to 1 with both ends possible, from 15 bits of a generator state that all puddles
    // share, so adding or reordering a call changes the values drawn after it.
    const auto unit = [this] {
        m_random = m_random * 214013u + 2531011u;
        return static_cast<float>((m_random >> 16) & 0x7fff) / 32767.0f;
    };
    const PuddleRequest& r = p.request;
    p.position = {r.position.x + 0.02f * r.velocity.x, r.position.y + 0.02f * r.velocity.y,
                  r.position.z + 0.02f * r.velocity.z, 1.0f};
    p.sizeFactor = {0.8f + 0.4f * unit(), 1.0f, 0.8f + 0.4f * unit(), 0.0f};
    p.orientation = unit() * 3.14159265f;
    p.velocity = r.velocity;
    const bool large = r.kind == 1;
    p.variant = (large ? 2 : 0) + (unit() < 0.5f ? 0 : 1);
    p.scale = large ? 3.5f : 1.75f;
    p.life = large ? 180.0f : 60.0f;
    p.startLife = p.life;
    p.strength = p.startStrength = kStartStrength;
    p.spread = kStartSpread;
    p.size = p.scale * p.spread;
    p.fading = 0;
    p.pending = 0;
    p.alive = 1;
}

void CPuddleCtrl::Update(float frameStep) {
    m_time = std::fmod(m_time + frameStep * 0.001f, 10.0f);
    for (std::int32_t i = 0; m_puddles != nullptr && i < kCount; ++i) {
        CPuddle& p = m_puddles[static_cast<std::size_t>(i)];
        if (p.pending != 0) {
            Spawn(p);
            // A new puddle takes its first step in the following update, so it keeps its start
            // values for this one.
            continue;
        }
        if (p.alive == 0) {
            continue;
        }
        if (p.fading == 0) {
            p.spread = std::fmin(1.0f, p.spread + frameStep * kSpreadRate);
            p.position.x += p.velocity.x * frameStep;
            p.position.y += p.velocity.y * frameStep;
            p.position.z += p.velocity.z * frameStep;
            // Raising to the power of the step keeps the growth independent of the frame rate: two
            // half steps multiply the velocity by 1.075, as one full step does.
            const float growth = std::pow(kVelocityGrowth, frameStep);
            p.velocity = {p.velocity.x * growth, p.velocity.y * growth, p.velocity.z * growth, 0.0f};
            p.life -= frameStep;
            // Life and fade take equally long, because the strength then loses startStrength /
            // startLife per frame: a small puddle lives 60 frames and fades over about 60 more.
            p.fading = p.life <= 0.0f ? 1 : 0;
        } else {
            // The spread follows the strength down.
            p.strength -= p.startStrength / p.startLife * frameStep;
            p.spread = std::fmax(0.0f, p.strength / p.startStrength);
            if (p.strength <= 0.0f) {
                p.alive = 0;
                p.fading = 0;
            }
        }
        p.size = p.scale * p.spread;
    }
}
