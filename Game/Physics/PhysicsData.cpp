/*
 * Turns the raw bytes of shake and collision files into views, reading fields by byte offset so
 * that the structs need not match the file layout. A Parse call comes first: it checks sizes,
 * counts and offsets, and on success leaves pointers into the caller's buffer, which has to
 * outlive the block. The Read calls then decode one record at a time from those pointers. A bad
 * count or offset rejects the whole block, while a bad value in one record costs that record or is
 * replaced by a default.
 */
#include "Game/Physics/PhysicsData.h"

#include "platform/os/DebugLog.h"

#include <cstring>

using platform::os::DebugPrint;

namespace {

// Goes through memcpy because a field may not be aligned for T, where a cast pointer would be
// undefined behaviour. T has to be trivially copyable.
template <typename T> T Read(const std::uint8_t* p, std::size_t offset) {
    T v{};
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

// Whether count records of `record` bytes at offset lie inside size; divides so nothing wraps.
bool Fits(std::int64_t offset, std::int64_t count, std::int64_t record, std::uint64_t size) {
    // The offset is compared with size first, or the subtraction could wrap to a huge unsigned
    // value. With size 100, offset 4 and record 44, 96 / 44 gives 2: a count of 2 fits, 3 does
    // not.
    return offset >= 0 && count >= 0 && static_cast<std::uint64_t>(offset) <= size &&
           static_cast<std::uint64_t>(count) <= (size - static_cast<std::uint64_t>(offset)) / record;
}

// Decodes one 432-byte node type: a 12-byte head, four sets of 104 bytes (20 of their own and
// three links of 28), then four single bytes from 428. The caller has checked that the record lies
// in the file.
void ReadType(const std::uint8_t* t, std::int32_t fileId, std::int32_t index, ShakeNodeTypeView* out) {
    out->kind = Read<std::int16_t>(t, 0);
    out->partKind = Read<std::int16_t>(t, 2);
    out->refPartKind = Read<std::int16_t>(t, 4);
    out->refBoneHash = Read<std::uint32_t>(t, 8);
    if (out->kind < 0 || out->kind > 2) {
        DebugPrint("ShakeData: file %d node type %d kind %d at 0x%x outside 0..2: kind 0\n", fileId, index,
                   out->kind, kShakeHeaderSize + index * kShakeTypeSize);
        out->kind = 0;
    }
    if (out->partKind < 0) {
        DebugPrint("ShakeData: file %d node type %d part kind %d below 0: part 0\n", fileId, index,
                   out->partKind);
        out->partKind = 0;
    }
    for (int j = 0; j < 4; ++j) {
        const std::uint8_t* s = t + 12 + 104 * j;
        ShakeParamSetView& set = out->sets[j];
        set.mass = Read<float>(s, 0);
        set.gravity = Read<float>(s, 4);
        set.damping = Read<float>(s, 8);
        set.follow = Read<float>(s, 12);
        set.halfGravity = s[16];
        set.followOwnBone = s[17];
        for (int k = 0; k < 3; ++k) {
            const std::uint8_t* l = s + 20 + 28 * k;
            set.links[k] = {Read<std::int16_t>(l, 0), Read<float>(l, 4), Read<float>(l, 8),
                            Read<float>(l, 12), Read<float>(l, 16)};
            if (set.links[k].kind < 0 || set.links[k].kind > 2) {
                DebugPrint("ShakeData: file %d node type %d set %d link kind %d outside 0..2: none\n", fileId,
                           index, j, set.links[k].kind);
                // -1 rather than 0, because 0 is itself a valid link kind; the link's other values
                // stay as read.
                set.links[k].kind = -1;
            }
        }
    }
    out->freeX = t[428];
    out->freeY = t[429];
    out->freeZ = t[430];
    out->collGroup = static_cast<std::int8_t>(t[431]);
}

} // namespace

// Fills out step by step, so after a false return it may hold the header fields read so far, with
// nodes and links still null.
bool ParseShakeData(const void* data, std::uint64_t size, std::int32_t fileId, ShakeBlock* out) {
    *out = ShakeBlock{};
    out->fileId = fileId;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // 156 + 4 * 432 = 1884 bytes cover the header and all four types, so the fixed-offset reads
    // below need no check of their own.
    if (bytes == nullptr || size < static_cast<std::uint64_t>(kShakeHeaderSize + 4 * kShakeTypeSize)) {
        DebugPrint("ShakeData: file %d of %llu bytes is shorter than its header and node types\n", fileId,
                   static_cast<unsigned long long>(size));
        return false;
    }
    out->chainFlag = bytes[2];
    out->nodeNum = Read<std::int32_t>(bytes, 8);
    out->linkNum = Read<std::int32_t>(bytes, 12);
    out->strandNum = Read<std::int32_t>(bytes, 16);
    const std::int32_t nodeOffset = Read<std::int32_t>(bytes, 20);
    const std::int32_t linkOffset = Read<std::int32_t>(bytes, 24);
    // Has to pass before the loop: strandCount has 32 places, and the count table from byte 28
    // fills the header exactly, 28 + 4 * 32 = 156.
    if (out->strandNum < 0 || out->strandNum > kShakeMaxStrands) {
        DebugPrint("ShakeData: file %d strand count %d at 0x10 outside 0..32\n", fileId, out->strandNum);
        return false;
    }
    std::int64_t total = 0;
    for (std::int32_t k = 0; k < out->strandNum; ++k) {
        const std::int32_t n = Read<std::int32_t>(bytes, 28 + 4 * static_cast<std::size_t>(k));
        if (n < 0 || n > kShakeMaxStrandNodes) {
            DebugPrint("ShakeData: file %d strand %d node count %d at 0x%x outside 0..32\n", fileId, k, n,
                       28 + 4 * k);
            return false;
        }
        out->strandCount[k] = n;
        total += n;
    }
    // Strands of 3, 2 and 4 nodes need a nodeNum of 9. As no strand count is negative, a match
    // also rules out a negative nodeNum.
    if (total != out->nodeNum) {
        DebugPrint("ShakeData: file %d node count %d at 0x8 differs from its strands' %lld\n", fileId,
                   out->nodeNum, static_cast<long long>(total));
        return false;
    }
    if (!Fits(nodeOffset, out->nodeNum, kShakeNodeSize, size)) {
        DebugPrint("ShakeData: file %d %d nodes at 0x%x (field 0x14) pass %llu bytes\n", fileId, out->nodeNum,
                   nodeOffset, static_cast<unsigned long long>(size));
        return false;
    }
    if (!Fits(linkOffset, out->linkNum, kShakeLinkSize, size)) {
        DebugPrint("ShakeData: file %d %d links at 0x%x (field 0x18) pass %llu bytes\n", fileId, out->linkNum,
                   linkOffset, static_cast<unsigned long long>(size));
        return false;
    }
    for (int t = 0; t < 4; ++t) {
        ReadType(bytes + kShakeHeaderSize + t * kShakeTypeSize, fileId, t, &out->types[t]);
    }
    out->nodes = bytes + nodeOffset;
    out->links = bytes + linkOffset;
    return true;
}

// i is not tested and has to lie in 0..nodeNum - 1 of a block that parsed. out is written before
// the type check, so it changes even when the result is false.
bool ReadShakeNode(const ShakeBlock& block, std::int32_t i, ShakeNodeView* out) {
    const std::uint8_t* n = block.nodes + static_cast<std::size_t>(i) * kShakeNodeSize;
    *out = {Read<std::uint32_t>(n, 0), n[4], n[5], n[6], n[7], Read<std::int16_t>(n, 8)};
    if (out->type < 0 || out->type > 3) {
        DebugPrint("ShakeData: file %d node %d type %d outside 0..3: skipped\n", block.fileId, i, out->type);
        return false;
    }
    return true;
}

bool ReadShakeLink(const ShakeBlock& block, std::int32_t i, ShakeLinkView* out) {
    const std::uint8_t* l = block.links + static_cast<std::size_t>(i) * kShakeLinkSize;
    *out = {Read<std::int16_t>(l, 0),
            Read<std::int16_t>(l, 2),
            Read<std::int16_t>(l, 4),
            Read<std::int16_t>(l, 6),
            l[8],
            Read<std::int16_t>(l, 12),
            Read<std::int16_t>(l, 14)};
    // The strand is tested first because it then indexes strandCount. With counts of 3 and 2,
    // strand 1 node 1 is inside and strand 1 node 2 is not.
    const auto inside = [&block](std::int16_t strand, std::int16_t node) {
        return strand >= 0 && strand < block.strandNum && node >= 0 && node < block.strandCount[strand];
    };
    if (!inside(out->strandA, out->nodeA) || !inside(out->strandB, out->nodeB)) {
        DebugPrint("ShakeData: file %d link %d names node %d/%d and %d/%d outside its strands: skipped\n",
                   block.fileId, i, out->strandA, out->nodeA, out->strandB, out->nodeB);
        return false;
    }
    if (out->type < 0 || out->type > 3 || out->kind < 0 || out->kind > 2) {
        DebugPrint("ShakeData: file %d link %d type %d or kind %d outside 0..3 / 0..2: skipped\n",
                   block.fileId, i, out->type, out->kind);
        return false;
    }
    return true;
}

// A count of 0 is accepted, so a file of just the 4 count bytes gives an empty block. Two records
// need 4 + 2 * 44 = 92 bytes.
bool ParseCollisionData(const void* data, std::uint64_t size, std::int32_t fileId, CollisionBlock* out) {
    *out = CollisionBlock{};
    out->fileId = fileId;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < 4) {
        DebugPrint("CollisionData: file %d of %llu bytes has no record count\n", fileId,
                   static_cast<unsigned long long>(size));
        return false;
    }
    const std::int32_t count = Read<std::int32_t>(bytes, 0);
    if (!Fits(4, count, kCollisionRecordSize, size)) {
        DebugPrint("CollisionData: file %d count %d at 0x0 passes %llu bytes\n", fileId, count,
                   static_cast<unsigned long long>(size));
        return false;
    }
    out->count = count;
    out->records = bytes + 4;
    return true;
}

// Returns the values as stored, with no range check on the kinds or the group. i has to lie in
// 0..count - 1.
CollisionRecordView ReadCollisionRecord(const CollisionBlock& block, std::int32_t i) {
    const std::uint8_t* r = block.records + static_cast<std::size_t>(i) * kCollisionRecordSize;
    CollisionRecordView v{};
    v.partKind = Read<std::uint16_t>(r, 0);
    v.kind = Read<std::uint16_t>(r, 2);
    v.boneHashA = Read<std::uint32_t>(r, 4);
    v.boneHashB = Read<std::uint32_t>(r, 8);
    v.radius = Read<float>(r, 12);
    for (int k = 0; k < 3; ++k) {
        v.offsetA[k] = Read<float>(r, 16 + 4 * static_cast<std::size_t>(k));
        v.offsetB[k] = Read<float>(r, 28 + 4 * static_cast<std::size_t>(k));
    }
    v.group = Read<std::int32_t>(r, 40);
    return v;
}
