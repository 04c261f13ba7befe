#pragma once
// The UI layout resource: a 16-byte header, then one 60-byte record per layout, each pointing at its
// consecutive 236-byte part records. Read in place from the resident file; every number from the file
// is checked before it is used as an offset, a count or an index.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vyxlib {
class CGex2;
}

struct UiLayoutRecord {
    std::int32_t baseModel; // model index in the resident base pack 9227
    std::int32_t partCount;
    std::int32_t projection; // 0 perspective, 1 orthographic
    float eye[3];
    float target[3];
    float fovY;              // radians
    float rect[4];           // the orthographic extent, as stored
    std::int32_t partOffset; // from the start of the data
};
static_assert(sizeof(UiLayoutRecord) == 60);
static_assert(offsetof(UiLayoutRecord, projection) == 8);
static_assert(offsetof(UiLayoutRecord, eye) == 12);
static_assert(offsetof(UiLayoutRecord, target) == 24);
static_assert(offsetof(UiLayoutRecord, fovY) == 36);
static_assert(offsetof(UiLayoutRecord, rect) == 40);
static_assert(offsetof(UiLayoutRecord, partOffset) == 56);

inline constexpr std::size_t kUiNameBytes = 32;
inline constexpr std::size_t kUiTrackCount = 14;
inline constexpr std::size_t kUiAnchorCount = 3;

struct UiTrack {
    std::int16_t start; // frames in the part's motion; -1 = no such track
    std::int16_t end;
};

struct UiPartRecord {
    char name[kUiNameBytes];        // the part's model and motion in the model pack
    char attachJoint[kUiNameBytes]; // joint of the parent's model; empty = not attached
    char anchors[kUiAnchorCount][kUiNameBytes];
    UiTrack tracks[kUiTrackCount];
    std::int32_t parent; // within the layout; negative = the layout root
    std::int32_t id;     // selection key, -1 none
    float hitWidth;
    float hitHeight;
    std::int32_t kind;
};
static_assert(sizeof(UiPartRecord) == 236);
static_assert(offsetof(UiPartRecord, anchors) == 64);
static_assert(offsetof(UiPartRecord, tracks) == 160);
static_assert(offsetof(UiPartRecord, parent) == 216);
static_assert(offsetof(UiPartRecord, id) == 220);
static_assert(offsetof(UiPartRecord, hitWidth) == 224);
static_assert(offsetof(UiPartRecord, kind) == 232);

inline constexpr std::size_t kUiLayoutHeaderBytes = 16;

// One checked layout: its record and a view of its parts inside the data (the data stays resident).
class CUiLayout {
public:
    const UiLayoutRecord& Record() const { return m_record; }
    std::int32_t PartCount() const { return m_record.partCount; }
    // A copy of part k (0 <= k < PartCount): the data need not be aligned.
    UiPartRecord Part(std::int32_t k) const;

    // Reads layout `index` of the layout data; false, with one debug-log line naming `source`, the
    // layout and the offset, when the record or its parts pass the end of the data, a part's parent is
    // not below the part count or its parent chain loops, or a name is not ended within 32 bytes.
    [[nodiscard]] bool Read(std::span<const std::uint8_t> data, std::int32_t index, const char* source);

private:
    UiLayoutRecord m_record{};
    const std::uint8_t* m_parts = nullptr;
};

// The hash the models carry for their object names (an empty or absent name hashes to 0).
std::uint32_t UiNameHash(const char* name);
// The index of the first object of `model` whose name hash matches, -1 (with a debug-log line) when
// none does or there is no model.
std::int32_t UiObjectIndex(const Vyxlib::CGex2* model, const char* name);
