/*
 * Serialises the character physics data into byte vectors, one function per kind of file, by
 * writing fields one after another through ByteWriter. The order of the writes is the file layout,
 * and the explicit zero runs keep later fields at their offsets. Sizes and offsets are either
 * worked out beforehand, as for the shake file, or patched in once an entry is complete, as for
 * the category list.
 */
#include "tools/datakit/PhysicsDataWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> WritePhysicsCategoryList(std::int32_t defaultCategory,
                                                   const std::vector<PhysCategorySpec>& categories) {
    ByteWriter w;
    w.I32(defaultCategory);
    w.I32(static_cast<std::int32_t>(categories.size()));
    for (const PhysCategorySpec& c : categories) {
        const std::size_t start = w.Size();
        w.I32(c.value);
        w.I32(static_cast<std::int32_t>(c.members.size()));
        w.I32(0); // next-entry offset, from file offset 8
        for (const auto& [kind, index] : c.members) {
            w.U32(kind);
            w.U32(index);
        }
        // The offset is the entry's third word. A first entry with 2 members runs from 8 to 36 and
        // stores 28; the last entry's offset leads to the end of the data.
        w.PatchU32(start + 8, static_cast<std::uint32_t>(w.Size() - 8));
    }
    return w.Take();
}

std::vector<std::uint8_t> WriteCostumeParamFile(std::int32_t defaultIndex, std::int16_t countA,
                                                std::int16_t countB,
                                                const std::vector<CostumeParamRecord>& records) {
    ByteWriter w;
    w.I32(defaultIndex);
    w.I16(countA);
    w.I16(countB);
    // The records must already be in table order A, B, C. The size of C is not stored; it follows
    // from the file's length, at 120 bytes a record after the 8-byte header.
    for (const CostumeParamRecord& r : records) {
        for (const float f : r) {
            w.F32(f);
        }
    }
    return w.Take();
}

// Lays out the header, four node types, the nodes of the strands in turn, then the links.
std::vector<std::uint8_t> WriteShakeData(const ShakeSpec& shake) {
    std::int32_t nodes = 0;
    for (const auto& strand : shake.strands) {
        nodes += static_cast<std::int32_t>(strand.size());
    }
    // 156 + 4 * 432 = 1884. Nodes take 12 bytes each, so with 10 nodes the links start at 2004. A
    // change to the fields written below must be matched in these sizes.
    const std::int32_t nodeOffset = static_cast<std::int32_t>(kShakeHeaderSize + 4 * kShakeTypeSize);
    ByteWriter w;
    w.U8(0);
    w.U8(0);
    w.U8(shake.chainFlag);
    w.U8(0);
    w.U32(0);
    w.I32(nodes);
    w.I32(static_cast<std::int32_t>(shake.links.size()));
    w.I32(static_cast<std::int32_t>(shake.strands.size()));
    w.I32(nodeOffset);
    w.I32(nodeOffset + nodes * 12);
    // The table has 32 fixed slots, zero where there is no strand, so a shake can have at most 32
    // strands. As the nodes follow without separators, these lengths are what marks where one
    // strand ends.
    for (std::size_t k = 0; k < 32; ++k) {
        w.I32(k < shake.strands.size() ? static_cast<std::int32_t>(shake.strands[k].size()) : 0);
    }
    for (const ShakeNodeTypeSpec& t : shake.types) {
        w.I16(t.kind);
        w.I16(t.partKind);
        w.I16(t.refPartKind);
        w.Zeros(2);
        w.U32(t.refBoneHash);
        // A set takes 104 bytes: 20 of its own and three link parameters of 28. Four sets with the
        // 12 bytes before and the 4 after make up kShakeTypeSize.
        for (const ShakeParamSetSpec& s : t.sets) {
            w.F32(s.mass);
            w.F32(s.gravity);
            w.F32(s.damping);
            w.F32(s.follow);
            w.U8(s.halfGravity);
            w.U8(s.followOwnBone);
            w.Zeros(2);
            for (const ShakeLinkParamSpec& l : s.links) {
                w.I16(l.kind);
                w.Zeros(2);
                w.F32(l.stiffness);
                w.F32(l.limitA);
                w.F32(l.limitB);
                w.F32(l.relative);
                w.Zeros(8);
            }
        }
        w.U8(t.freeX);
        w.U8(t.freeY);
        w.U8(t.freeZ);
        w.U8(static_cast<std::uint8_t>(t.collGroup));
    }
    for (const auto& strand : shake.strands) {
        for (const ShakeNodeSpec& n : strand) {
            w.U32(n.boneHash);
            w.U8(n.root);
            w.U8(n.flagB);
            w.U8(n.flagC);
            w.U8(n.fixed);
            w.I16(n.type);
            w.Zeros(2);
        }
    }
    for (const ShakeLinkSpec& l : shake.links) {
        w.I16(l.strandA);
        w.I16(l.nodeA);
        w.I16(l.strandB);
        w.I16(l.nodeB);
        w.U8(l.yielding);
        w.Zeros(3);
        w.I16(l.type);
        w.I16(l.kind);
    }
    return w.Take();
}

// Each record takes 44 bytes whatever its kind, so both bones and both offsets are written for a
// sphere or plane too.
std::vector<std::uint8_t> WritePhysicsCollision(const std::vector<PhysCollisionSpec>& records) {
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(records.size()));
    for (const PhysCollisionSpec& r : records) {
        w.U16(r.partKind);
        w.U16(r.kind);
        w.U32(r.boneHashA);
        w.U32(r.boneHashB);
        w.F32(r.radius);
        for (const float f : r.offsetA) {
            w.F32(f);
        }
        for (const float f : r.offsetB) {
            w.F32(f);
        }
        w.I32(r.group);
    }
    return w.Take();
}

} // namespace datakit
