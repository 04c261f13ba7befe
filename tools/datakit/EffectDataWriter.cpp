/*
 * Collects effect, emitter, motion and look records, then lays them out as consecutive tables
 * behind a 96-byte header. Records refer to each other by index, and curves refer to a key pool
 * that is filled while motions and looks are written, so the key table has to come last. Table
 * offsets and counts are known only at the end and are patched into the finished bytes, where the
 * header overrides replace them without changing the tables.
 */
#include "tools/datakit/EffectDataWriter.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tools/datakit/ByteWriter.h"

#include <string>

namespace datakit {
namespace {

// Keys of every curve go to one pool in the order the records are written.
class CKeyPool {
public:
    // Writes a curve (16 bytes) and pools its keys.
    void Curve(ByteWriter& out, const FxCurveDesc& curve) {
        // An override changes only the stored number; the curve's real keys are still pooled.
        out.I32(curve.count.value_or(static_cast<std::int32_t>(curve.keys.size())));
        out.U32(0);
        // The pool size must be read before the keys are added, as it is the index of this curve's
        // first key. After a 2-key curve the next one stores 2; a curve without keys stores the
        // current size with count 0.
        U64(out, curve.first.value_or(m_keys.size()));
        m_keys.insert(m_keys.end(), curve.keys.begin(), curve.keys.end());
    }
    std::vector<std::array<float, 2>>& Keys() { return m_keys; }

    // The low half goes first, which makes the value little-endian.
    static void U64(ByteWriter& out, std::uint64_t value) {
        out.U32(static_cast<std::uint32_t>(value));
        out.U32(static_cast<std::uint32_t>(value >> 32));
    }

private:
    std::vector<std::array<float, 2>> m_keys;
};

void Vec3(ByteWriter& out, const FxVec3& v) {
    out.F32(v[0]);
    out.F32(v[1]);
    out.F32(v[2]);
}

// Writes 400 bytes whose order is the format, so a field cannot be moved on its own. The zero
// words between groups keep the curves and the closing 64-bit index on 8-byte boundaries: the
// first curve starts at byte 56, the index at 392.
void WriteMotion(ByteWriter& out, CKeyPool& keys, const FxMotionDesc& m) {
    out.U32(0);
    Vec3(out, m.orbitOffsetMin);
    Vec3(out, m.orbitOffsetMax);
    Vec3(out, m.orbitAmplitudeMin);
    Vec3(out, m.orbitAmplitudeMax);
    out.U32(0);
    for (const auto& c : m.orbit) {
        keys.Curve(out, c);
    }
    Vec3(out, m.rotationMin);
    Vec3(out, m.rotationMax);
    Vec3(out, m.angularMin);
    Vec3(out, m.angularMax);
    for (const auto& c : m.rotationCurve) {
        keys.Curve(out, c);
    }
    out.F32(m.uniformScaleMin);
    out.F32(m.uniformScaleMax);
    Vec3(out, m.axisScaleMin);
    Vec3(out, m.axisScaleMax);
    for (const auto& c : m.scaleCurve) {
        keys.Curve(out, c);
    }
    out.F32(m.turbulenceMax);
    out.U32(0);
    keys.Curve(out, m.turbulenceCurve);
    out.F32(m.lifeMin);
    out.F32(m.lifeMax);
    out.I32(m.spawnPercent);
    out.U8(m.lifeMode);
    out.U8(m.motionMode);
    out.U8(m.rotationMode);
    out.U8(0);
    out.F32(m.gravity);
    out.F32(m.wind);
    out.F32(m.dragMin);
    out.F32(m.dragMax);
    keys.Curve(out, m.dragCurve);
    out.F32(m.accelMin);
    out.F32(m.accelMax);
    keys.Curve(out, m.accelCurve);
    out.F32(m.childStart);
    out.F32(m.childEnd);
    out.F32(m.childVelocity);
    out.U32(0);
    // The cast extends the sign, so the default of -1 is stored as 64 set bits.
    CKeyPool::U64(out, static_cast<std::uint64_t>(m.child));
}

// Writes 272 bytes: 96 of plain fields, then eleven 16-byte curves. The lists in the loops set the
// byte order, so their order matters as much as that of the single writes.
void WriteLook(ByteWriter& out, CKeyPool& keys, const FxLookDesc& n) {
    out.U32(0);
    out.I32(n.next);
    out.I16(n.texture);
    out.I16(n.corner);
    out.I16(n.objectCount);
    out.I16(n.texture2);
    out.I16(n.maskTexture);
    for (std::uint8_t b : {n.shading, n.kind, n.blend, n.blendVariant, n.randomColor, n.sort, n.orientation,
                           n.soft, n.depthFlags, n.frameMode, n.uvOrientation, n.addressModes}) {
        out.U8(b);
    }
    // Five 16-bit fields and twelve bytes end at byte 30; this brings the floats to 32.
    out.U16(0);
    Vec3(out, n.size);
    for (float f : {n.depthOffset, n.cellU, n.cellV, n.scrollU, n.scrollV, n.window2U, n.window2V}) {
        out.F32(f);
    }
    Vec3(out, n.colorMin);
    Vec3(out, n.colorMax);
    for (const FxCurveDesc* c : {&n.red, &n.green, &n.blue, &n.alpha, &n.alphaFactor, &n.uScroll, &n.vScroll,
                                 &n.u2Scroll, &n.v2Scroll, &n.outerRadius, &n.outerHeight}) {
        keys.Curve(out, *c);
    }
}

// Overwrites bytes already present, so the eight positions from `at` must exist; the header
// reserved by Build provides them.
void PatchU64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PatchU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

// The returned index is what other records store: placements name an emitter, emitters a motion
// and a look. None of these links is checked when building.
std::int32_t EffectDataWriter::AddEffect(FxEffectDesc effect) {
    m_effects.push_back(std::move(effect));
    return static_cast<std::int32_t>(m_effects.size() - 1);
}

std::int32_t EffectDataWriter::AddEmitter(FxEmitterDesc emitter) {
    m_emitters.push_back(emitter);
    return static_cast<std::int32_t>(m_emitters.size() - 1);
}

std::int32_t EffectDataWriter::AddMotion(FxMotionDesc motion) {
    m_motions.push_back(std::move(motion));
    return static_cast<std::int32_t>(m_motions.size() - 1);
}

std::int32_t EffectDataWriter::AddLook(FxLookDesc look) {
    m_looks.push_back(std::move(look));
    return static_cast<std::int32_t>(m_looks.size() - 1);
}

// Changes no member and starts a new key pool each time, so repeated calls give the same bytes.
Bytes EffectDataWriter::Build() const {
    ByteWriter out;
    out.Bytes("fx00", 4);
    out.U32(0);
    out.U16(m_word08);
    out.Zeros(6);
    // The first fields take 16 bytes; the other 80 are reserved for the offsets and counts patched
    // in at the end.
    out.Zeros(96 - out.Size());
    // Motions and looks share this pool, so a look's first-key index also counts the keys of all
    // motions.
    CKeyPool keys;

    const std::size_t effectOffset = out.Size();
    std::uint64_t placementCount = 0;
    for (const FxEffectDesc& e : m_effects) {
        out.U32(e.id);
        Vec3(out, e.position);
        Vec3(out, e.rotation);
        Vec3(out, e.scale);
        out.F32(0.0f);
        out.I16(e.placementCount.value_or(static_cast<std::int16_t>(e.placements.size())));
        out.U16(e.word2e);
        CKeyPool::U64(out, 0);
        // This is the number of placements in earlier effects: with 2 in the first effect, the
        // second stores 2. It matches the table only because the loop below visits the effects in
        // the same order.
        CKeyPool::U64(out, e.firstPlacement.value_or(placementCount));
        out.Zeros(64);
        // The real size is added even when the stored count was overridden, so later effects still
        // find their own placements.
        placementCount += e.placements.size();
    }
    out.AlignTo(16);
    const std::size_t placementOffset = out.Size();
    for (const FxEffectDesc& e : m_effects) {
        for (const FxPlacementDesc& p : e.placements) {
            Vec3(out, p.position);
            Vec3(out, p.rotation);
            Vec3(out, p.scale);
            Vec3(out, p.color);
            CKeyPool::U64(out, 0);
            out.I16(p.emitter);
            out.I16(p.startFrame);
            out.U8(p.flags);
            out.U8(p.drawKind);
            out.U8(p.drawFlags);
            out.U8(0);
        }
    }
    out.AlignTo(16);
    const std::size_t emitterOffset = out.Size();
    for (const FxEmitterDesc& r : m_emitters) {
        out.U32(0);
        out.I16(r.particleCount);
        out.U16(r.interval);
        out.U16(r.perEmission);
        out.I16(r.endFrame);
        out.I16(r.fadeLength);
        out.U8(r.shape);
        out.U8(0);
        Vec3(out, r.positionMin);
        Vec3(out, r.positionMax);
        Vec3(out, r.velocityMin);
        Vec3(out, r.velocityMax);
        CKeyPool::U64(out, r.motion);
        CKeyPool::U64(out, r.look);
    }
    out.AlignTo(16);
    const std::size_t motionOffset = out.Size();
    for (const FxMotionDesc& m : m_motions) {
        WriteMotion(out, keys, m);
    }
    out.AlignTo(16);
    const std::size_t lookOffset = out.Size();
    for (const FxLookDesc& n : m_looks) {
        WriteLook(out, keys, n);
    }
    out.AlignTo(16);
    const std::size_t keyOffset = out.Size();
    // Stray keys go behind the curves' keys, so the indices already written stay right; the
    // header's key count includes them.
    keys.Keys().insert(keys.Keys().end(), m_rawKeys.begin(), m_rawKeys.end());
    for (const auto& key : keys.Keys()) {
        out.F32(key[0]);
        out.F32(key[1]);
    }
    Bytes bytes = out.Take();
    const FxHeaderOverrides& o = m_overrides;
    if (o.magic) {
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((*o.magic)[static_cast<std::size_t>(i)]);
        }
    }
    // Offsets count from the start of the block. With one effect of 128 bytes, effects start at 96
    // and placements at 224.
    PatchU64(bytes, 0x10, o.effectOffset.value_or(effectOffset));
    PatchU64(bytes, 0x18, o.placementOffset.value_or(placementOffset));
    PatchU64(bytes, 0x20, o.emitterOffset.value_or(emitterOffset));
    PatchU64(bytes, 0x28, o.motionOffset.value_or(motionOffset));
    PatchU64(bytes, 0x30, o.lookOffset.value_or(lookOffset));
    PatchU64(bytes, 0x38, o.keyOffset.value_or(keyOffset));
    PatchU64(bytes, 0x40, 0);
    PatchU32(bytes, 0x48, static_cast<std::uint32_t>(o.effectCount.value_or(static_cast<std::int32_t>(m_effects.size()))));
    PatchU32(bytes, 0x4c, o.placementCount.value_or(static_cast<std::uint32_t>(placementCount)));
    PatchU32(bytes, 0x50, static_cast<std::uint32_t>(o.emitterCount.value_or(static_cast<std::int32_t>(m_emitters.size()))));
    PatchU32(bytes, 0x54, static_cast<std::uint32_t>(o.motionCount.value_or(static_cast<std::int32_t>(m_motions.size()))));
    PatchU32(bytes, 0x58, static_cast<std::uint32_t>(o.lookCount.value_or(static_cast<std::int32_t>(m_looks.size()))));
    PatchU32(bytes, 0x5c, static_cast<std::uint32_t>(o.keyCount.value_or(static_cast<std::int32_t>(keys.Keys().size()))));
    return bytes;
}

// The copy supplies the terminating null that a string view need not have.
std::uint32_t EffectIdOf(std::string_view name) { return CalcStrCrc(std::string(name).c_str()); }

// An empty list still yields four bytes, the zero count.
Bytes BuildModelIdList(const std::vector<std::uint32_t>& ids) {
    ByteWriter out;
    out.I32(static_cast<std::int32_t>(ids.size()));
    for (std::uint32_t id : ids) {
        out.U32(id);
    }
    return out.Take();
}

} // namespace datakit
