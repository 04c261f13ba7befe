#pragma once
// The "fx00" effect data block: its records as they lie in an effect file, and the set-up that copies
// them into a caller's buffer, checks every index once and turns curve and placement indices into
// pointers. The loaded block is only read; the copy's curves point at the copied keys.

#include <cstddef>
#include <cstdint>

namespace Fx {

struct fxVec3 {
    float x;
    float y;
    float z;
};
static_assert(sizeof(fxVec3) == 12);

struct fxKey {
    float time;
    float value;
};
static_assert(sizeof(fxKey) == 8);

// keyRef holds the key index in the file and a pointer to the first key after set-up.
struct fxCurve {
    std::int32_t count;
    std::uint32_t unused04;
    std::uint64_t keyRef;

    const fxKey* Keys() const { return reinterpret_cast<const fxKey*>(static_cast<std::uintptr_t>(keyRef)); }
};
static_assert(sizeof(fxCurve) == 16);

struct fxNodeEntry;

struct fxEffectDef {
    std::uint32_t id;
    fxVec3 position;
    fxVec3 rotation;
    fxVec3 scale;
    float time;
    std::int16_t placementCount;
    std::uint16_t word2e;
    std::uint64_t owner;
    std::uint64_t placementRef; // index in the file, pointer after set-up
    float matrix[16];

    const fxNodeEntry* Placements() const {
        return reinterpret_cast<const fxNodeEntry*>(static_cast<std::uintptr_t>(placementRef));
    }
};
static_assert(sizeof(fxEffectDef) == 128);
static_assert(offsetof(fxEffectDef, placementCount) == 0x2c && offsetof(fxEffectDef, placementRef) == 0x38);

struct fxNodeEntry {
    fxVec3 position;
    fxVec3 rotation;
    fxVec3 scale;
    fxVec3 color;
    std::uint64_t emitter;
    std::int16_t emitterIndex;
    std::int16_t startFrame;
    std::uint8_t flags;
    std::uint8_t drawKind;
    std::uint8_t drawFlags;
    std::uint8_t unused3f;
};
static_assert(sizeof(fxNodeEntry) == 64);
static_assert(offsetof(fxNodeEntry, emitterIndex) == 0x38 && offsetof(fxNodeEntry, flags) == 0x3c);

struct fxEmitterRecord {
    std::uint32_t unused00;
    std::int16_t particleCount;
    std::uint16_t interval;
    std::uint16_t perEmission;
    std::int16_t endFrame;
    std::int16_t fadeLength;
    std::uint8_t shape;
    std::uint8_t unused0f;
    fxVec3 positionMin;
    fxVec3 positionMax;
    fxVec3 velocityMin;
    fxVec3 velocityMax;
    std::uint64_t motionIndex;
    std::uint64_t lookIndex;
};
static_assert(sizeof(fxEmitterRecord) == 80);
static_assert(offsetof(fxEmitterRecord, shape) == 0x0e && offsetof(fxEmitterRecord, motionIndex) == 0x40);

struct fxEmitterDef {
    std::uint32_t unused000;
    fxVec3 orbitOffsetMin;
    fxVec3 orbitOffsetMax;
    fxVec3 orbitAmplitudeMin;
    fxVec3 orbitAmplitudeMax;
    std::uint32_t unused034;
    fxCurve orbit[3];
    fxVec3 rotationMin;
    fxVec3 rotationMax;
    fxVec3 angularMin;
    fxVec3 angularMax;
    fxCurve rotationCurve[3];
    float uniformScaleMin;
    float uniformScaleMax;
    fxVec3 axisScaleMin;
    fxVec3 axisScaleMax;
    fxCurve scaleCurve[3];
    float turbulenceMax;
    std::uint32_t unused11c;
    fxCurve turbulenceCurve;
    float lifeMin;
    float lifeMax;
    std::int32_t spawnPercent;
    std::uint8_t lifeMode;
    std::uint8_t motionMode;
    std::uint8_t rotationMode;
    std::uint8_t unused13f;
    float gravity;
    float wind;
    float dragMin;
    float dragMax;
    fxCurve dragCurve;
    float accelMin;
    float accelMax;
    fxCurve accelCurve;
    float childStart;
    float childEnd;
    float childVelocity;
    std::uint32_t unused184;
    std::int64_t childIndex;
};
static_assert(sizeof(fxEmitterDef) == 400);
static_assert(offsetof(fxEmitterDef, orbit) == 0x38 && offsetof(fxEmitterDef, rotationCurve) == 0x98);
static_assert(offsetof(fxEmitterDef, scaleCurve) == 0xe8 && offsetof(fxEmitterDef, turbulenceCurve) == 0x120);
static_assert(offsetof(fxEmitterDef, lifeMin) == 0x130 && offsetof(fxEmitterDef, lifeMode) == 0x13c);
static_assert(offsetof(fxEmitterDef, dragCurve) == 0x150 && offsetof(fxEmitterDef, accelCurve) == 0x168);
static_assert(offsetof(fxEmitterDef, childStart) == 0x178 && offsetof(fxEmitterDef, childIndex) == 0x188);

struct fxNodeDef {
    std::uint32_t unused000;
    std::int32_t next;
    std::int16_t texture;
    std::int16_t corner; // kinds 0, 2, 5: diamond when not 0; kind 4: object to draw
    std::int16_t objectCount;
    std::int16_t texture2;
    std::int16_t maskTexture;
    std::uint8_t shading;
    std::uint8_t kind;
    std::uint8_t blend;
    std::uint8_t blendVariant;
    std::uint8_t randomColor;
    std::uint8_t sort;
    std::uint8_t orientation;
    std::uint8_t soft; // kind 2: soft variant; kind 4: cull
    std::uint8_t depthFlags;
    std::uint8_t frameMode;
    std::uint8_t uvOrientation;
    std::uint8_t addressModes;
    std::uint16_t unused01e;
    fxVec3 size;
    float depthOffset;
    float cellU; // or the frame count
    float cellV; // or the frame interval
    float scrollU;
    float scrollV;
    float window2U;
    float window2V;
    fxVec3 colorMin;
    fxVec3 colorMax;
    fxCurve red;
    fxCurve green;
    fxCurve blue;
    fxCurve alpha;
    fxCurve alphaFactor;
    fxCurve uScroll;
    fxCurve vScroll;
    fxCurve u2Scroll; // ring kinds and kind 11: inner radius
    fxCurve v2Scroll; // ring kinds: inner height; kind 11: outer size
    fxCurve outerRadius; // kinds 4, 12, 14: distortion strength
    fxCurve outerHeight;
};
static_assert(sizeof(fxNodeDef) == 272);
static_assert(offsetof(fxNodeDef, kind) == 0x13 && offsetof(fxNodeDef, addressModes) == 0x1d);
static_assert(offsetof(fxNodeDef, size) == 0x20 && offsetof(fxNodeDef, cellU) == 0x30);
static_assert(offsetof(fxNodeDef, colorMin) == 0x48 && offsetof(fxNodeDef, red) == 0x60);
static_assert(offsetof(fxNodeDef, outerHeight) == 0x100);

inline constexpr std::size_t kHeaderSize = 96;

// The tables of one set-up. Placements stay in the loaded block, which must outlive this record.
struct fxSetupData {
    fxEffectDef* effects = nullptr;
    std::int32_t effectCount = 0;
    const fxNodeEntry* placements = nullptr;
    std::uint32_t placementCount = 0;
    fxEmitterRecord* emitters = nullptr;
    std::int32_t emitterCount = 0;
    fxEmitterDef* motions = nullptr;
    std::int32_t motionCount = 0;
    fxNodeDef* looks = nullptr;
    std::int32_t lookCount = 0;
    fxKey* keys = nullptr;
    std::int32_t keyCount = 0;
    std::uint32_t* modelIds = nullptr;
    std::int32_t modelIdCount = 0;
    std::uint16_t word08 = 0;
};

// A model-id list of an effect file: i32 count, then that many u32 ids.
struct fxModelIdList {
    const void* bytes = nullptr;
    std::size_t size = 0;
};

// Bytes a set-up copies (each table padded to 32 bytes); 0 when the block is not "fx00" or its header
// or a table does not fit in `size`.
std::size_t SetupSize(const void* block, std::size_t size, const fxModelIdList* modelIds = nullptr);

// Copies and checks the block into `dest` (at least SetupSize bytes, 32-byte aligned) and fills `out`.
// False, with one log line naming the file, table, record and field, when anything is out of range;
// `out` is then empty. The block is never written.
[[nodiscard]] bool Setup(const void* block, std::size_t size, void* dest, std::size_t destSize,
                         const fxModelIdList* modelIds, std::uint32_t fileId, fxSetupData* out);

// Index of the first effect record of that id, or -1.
std::int32_t FindEffect(const fxSetupData& data, std::uint32_t effectId);

// Emitter records of the chain that starts at `emitterIndex` (the record, its child, ...); 0 for an
// index out of range. A set-up has refused cycles, and a record naming itself ends the chain.
std::int32_t ChainLength(const fxSetupData& data, std::int32_t emitterIndex);
// Emitter objects an effect needs: the sum of its placements' chain lengths.
std::int32_t EmitterObjectCount(const fxSetupData& data, std::int32_t effectIndex);

// The motion definition and the first look record of an emitter record (checked at set-up).
const fxEmitterDef* GetMotion(const fxSetupData& data, const fxEmitterRecord& record);
const fxNodeDef* GetLook(const fxSetupData& data, const fxEmitterRecord& record);
// The next look record of a chain, or null.
const fxNodeDef* NextLook(const fxSetupData& data, const fxNodeDef& look);
// The child emitter record index, or -1 (also for a record naming itself).
std::int32_t ChildIndex(const fxSetupData& data, std::int32_t emitterIndex);

} // namespace Fx
