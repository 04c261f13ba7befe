/*
 * Serialises a model description into one GEX2 image. Gex2Bytes fills a separate buffer for each
 * section, counting entries as it goes, then writes a header with blank offset and count tables,
 * appends the sections and patches the tables. Object and material tracks put their values into
 * one CTrackPool and refer to them by position, so the pool's bytes are taken after both have been
 * written. Four more sections for palettes and joints follow when the model has either.
 */
#include "tools/datakit/Gex2Writer.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datakit {
namespace {

// Both bits lie outside the 0x7FE mask applied to the model's attributes, so they follow from the
// model's contents alone.
constexpr std::uint16_t kIndex32 = 0x800;
constexpr std::uint16_t kExtended = 0x2000;

// Rounds to the nearest step and clamps: 0.5 gives 128, and 1.2 gives 255.
std::uint8_t UnitByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}
// Maps -1..1 onto a byte: -1 gives 0, 0 gives 128 and 1 gives 255.
std::uint8_t SignedByte(float v) {
    return UnitByte((v + 1.0f) * 0.5f);
}
// Fixed point with 1024 steps to one unit, so 0.5 gives 512; values from about 32 up, or below
// -32, are clamped.
std::int16_t UvShort(float v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 1024.0f), -32768L, 32767L));
}

// Tracks of the whole model share one value (or key) section.
class CTrackPool {
public:
    explicit CTrackPool(bool keys) : m_keys(keys) {}
    // Writes an 8-byte track record to out and the values themselves to the pool. A track without
    // values holds its constant in the second half of the record, where others hold their first
    // index. Count and first index are 16-bit fields, so the pool's total must stay in that range.
    void Track(ByteWriter& out, const Gex2TrackDesc& track) {
        const auto count = static_cast<std::uint16_t>(track.values.size());
        out.U16(count);
        out.U16(0);
        if (count == 0) {
            out.F32(track.constant);
            return;
        }
        // The index counts values, not bytes: a track added after 5 pooled values gets 5, whether
        // an item takes 4 bytes or, with keys, 8.
        out.U16(static_cast<std::uint16_t>(m_count));
        out.U16(0);
        for (std::size_t i = 0; i < track.values.size(); ++i) {
            if (m_keys) {
                // Values without a frame number use their own index as the frame.
                m_values.U16(i < track.frames.size() ? track.frames[i] : static_cast<std::uint16_t>(i));
                m_values.U16(0);
            }
            m_values.F32(track.values[i]);
        }
        m_count += count;
    }
    const Bytes& Values() const { return m_values.Data(); }
    std::uint32_t Count() const { return m_count; }

private:
    bool m_keys;
    ByteWriter m_values;
    std::uint32_t m_count = 0;
};

// The flags decide which attributes are written and so the size of a vertex. All vertices of a
// model must be written with the flags stored in its header, and the order here is part of the
// format: position, skinning, directions, colours, then texture coordinates.
void Vertex(ByteWriter& out, const Gex2VertexDesc& v, std::uint16_t flags) {
    if ((flags & 0x2) != 0) {
        for (float f : v.position) {
            out.F32(f);
        }
    }
    if ((flags & 0x400) != 0) {
        out.Bytes(v.weights.data(), 4);
        out.Bytes(v.joints.data(), 4);
    }
    const auto direction = [&out](const std::array<float, 3>& d) {
        out.U8(SignedByte(d[0]));
        out.U8(SignedByte(d[1]));
        out.U8(SignedByte(d[2]));
        // Pads the direction to four bytes.
        out.U8(0);
    };
    if ((flags & 0x4) != 0) {
        direction(v.normal);
    }
    if ((flags & 0x8) != 0) {
        direction(v.tangent);
        direction(v.binormal);
    }
    const auto color = [&out](const std::array<float, 4>& c) {
        for (float f : c) {
            out.U8(UnitByte(f));
        }
    };
    if ((flags & 0x80) != 0) {
        color(v.color);
    }
    if ((flags & 0x100) != 0) {
        color(v.extra0);
    }
    if ((flags & 0x200) != 0) {
        color(v.extra1);
    }
    const std::uint16_t uvFlags[3] = {0x10, 0x20, 0x40};
    for (int k = 0; k < 3; ++k) {
        if ((flags & uvFlags[k]) != 0) {
            out.I16(UvShort(v.uv[k][0]));
            // V is stored one lower than given: 1.0 becomes 0, and 0.25 becomes -768.
            out.I16(UvShort(v.uv[k][1] - 1.0f));
        }
    }
}

// The box of the vertices the object's meshes draw (zeros for an object without any).
void ObjectBox(ByteWriter& out, const Gex2ModelDesc& model, const Gex2ObjectDesc& object) {
    constexpr float kMax = std::numeric_limits<float>::max();
    std::array<float, 3> lo{kMax, kMax, kMax};
    std::array<float, 3> hi{-kMax, -kMax, -kMax};
    bool any = false;
    for (const Gex2BindingDesc& binding : object.bindings) {
        // Kind 3 is the binding that names a mesh; other kinds, and mesh indices out of range, add
        // nothing to the box.
        if (binding.kind != 3 || binding.index >= model.meshes.size()) {
            continue;
        }
        for (std::uint32_t index : model.meshes[binding.index].indices) {
            if (index >= model.vertices.size()) {
                continue;
            }
            // Without this mark, an object with no vertices would get the huge starting limits as
            // its box.
            any = true;
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], model.vertices[index].position[a]);
                hi[a] = std::max(hi[a], model.vertices[index].position[a]);
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        out.F32(any ? lo[a] : 0.0f);
    }
    for (int a = 0; a < 3; ++a) {
        out.F32(any ? hi[a] : 0.0f);
    }
}

} // namespace

std::uint32_t NameHash(const std::string& name) {
    return CalcStrCrc(name.c_str());
}

Bytes Gex2Bytes(const Gex2ModelDesc& model) {
    // Version 513 stores a frame number beside each pooled value; other versions store the values
    // alone.
    const bool keys = model.version == 513;
    std::uint16_t flags = static_cast<std::uint16_t>(model.attributes & 0x7FE);
    flags |= model.index32 ? kIndex32 : 0;
    const bool extended = !model.joints.empty() || !model.palettes.empty();
    flags |= extended ? kExtended : 0;

    std::array<Bytes, 14> sections;
    // Counts 1, 2 and 5 also serve as running indices while their sections are being written.
    std::array<std::uint32_t, 14> counts{};
    CTrackPool pool(keys);

    ByteWriter objects;
    ByteWriter codes;
    ByteWriter statics;
    ByteWriter animated;
    std::uint32_t codeCount = 0;
    for (const Gex2ObjectDesc& object : model.objects) {
        ObjectBox(objects, model, object);
        objects.U16(static_cast<std::uint16_t>(object.bindings.size()));
        objects.U8(object.flags);
        objects.U8(object.transformKind);
        objects.U32(NameHash(object.name));
        // Index of the object's first code: objects with 2 and 3 bindings get 0 and 2.
        objects.U32(codeCount);
        objects.U32(0);
        objects.Zeros(8);
        // Each branch writes one word, the index into the static or animated section or 0, so the
        // record stays 56 bytes long.
        if (object.transformKind == 1) {
            objects.U32(counts[1]++);
            for (float f : object.transform) {
                statics.F32(f);
            }
        } else if (object.transformKind == 2) {
            objects.U32(counts[2]++);
            for (const Gex2TrackDesc& track : object.animated) {
                pool.Track(animated, track);
            }
        } else {
            objects.U32(0);
        }
        objects.Zeros(4);
        for (const Gex2BindingDesc& binding : object.bindings) {
            // The kind takes the top 4 bits and the index the low 12, so kind 3 with index 5 gives
            // 0x3005. An index above 4095 does not fit.
            codes.U16(static_cast<std::uint16_t>(binding.kind << 12 | (binding.index & 0xFFF)));
        }
        codeCount += static_cast<std::uint32_t>(object.bindings.size());
    }
    sections[0] = objects.Take();
    counts[0] = static_cast<std::uint32_t>(model.objects.size());
    sections[1] = statics.Take();
    sections[2] = animated.Take();
    sections[3] = codes.Take();
    counts[3] = codeCount;

    ByteWriter materials;
    ByteWriter tracks;
    for (const Gex2MaterialDesc& material : model.materials) {
        materials.U32(0);
        std::uint32_t tag = 0;
        // The first character goes into the lowest byte, and a short tag leaves the rest zero:
        // "ab" gives 0x6261.
        for (std::size_t i = 0; i < 4 && i < material.tag.size(); ++i) {
            tag |= std::uint32_t{static_cast<std::uint8_t>(material.tag[i])} << (8 * i);
        }
        materials.U32(tag);
        materials.U16(material.firstTexture);
        materials.U16(material.textureCount);
        // The material's first track in section 5, read before this material's tracks are added to
        // the count.
        materials.U16(static_cast<std::uint16_t>(counts[5]));
        materials.U16(static_cast<std::uint16_t>(material.params.size()));
        materials.Zeros(4);
        for (const Gex2TrackDesc& param : material.params) {
            pool.Track(tracks, param);
        }
        counts[5] += static_cast<std::uint32_t>(material.params.size());
    }
    sections[4] = materials.Take();
    counts[4] = static_cast<std::uint32_t>(model.materials.size());
    sections[5] = tracks.Take();

    ByteWriter names;
    for (const Gex2ObjectDesc& object : model.objects) {
        names.CString(object.name);
    }
    // This count is in bytes, terminators included, not in names.
    counts[6] = static_cast<std::uint32_t>(names.Size());
    sections[6] = names.Take();
    sections[7] = pool.Values();
    counts[7] = pool.Count();

    ByteWriter meshes;
    ByteWriter indices;
    std::uint32_t triangles = 0;
    for (const Gex2MeshDesc& mesh : model.meshes) {
        // Counts whole triangles; 7 indices give 2, and the last index is left out.
        const auto count = static_cast<std::uint32_t>(mesh.indices.size() / 3);
        meshes.U32(count);
        meshes.U32(0);
        // The start is given in triangles, not indices, so a mesh after one of 2 triangles gets 2.
        meshes.U32(triangles);
        meshes.U32(0);
        for (std::uint32_t i = 0; i < count * 3; ++i) {
            if (model.index32) {
                indices.U32(mesh.indices[i]);
            } else {
                // Without index32, an index must fit 16 bits.
                indices.U16(static_cast<std::uint16_t>(mesh.indices[i]));
            }
        }
        triangles += count;
    }
    sections[8] = meshes.Take();
    counts[8] = static_cast<std::uint32_t>(model.meshes.size());
    sections[9] = indices.Take();
    counts[9] = triangles;

    ByteWriter refs;
    for (const Gex2TextureRefDesc& ref : model.textureRefs) {
        refs.U32(0);
        refs.U16(ref.image);
        refs.U8(0);
        refs.U8(ref.slot);
        refs.U32(0);
    }
    sections[12] = refs.Take();
    counts[12] = static_cast<std::uint32_t>(model.textureRefs.size());

    ByteWriter records;
    for (const auto& record : model.section11) {
        records.Bytes(record.data(), record.size());
    }
    sections[11] = records.Take();
    counts[11] = static_cast<std::uint32_t>(model.section11.size());

    ByteWriter vertices;
    for (const Gex2VertexDesc& v : model.vertices) {
        // These are the final flags that also go into the header, so the stored layout matches
        // what the header states.
        Vertex(vertices, v, flags);
    }
    sections[13] = vertices.Take();
    counts[13] = static_cast<std::uint32_t>(model.vertices.size());

    std::array<Bytes, 4> ext;
    std::array<std::uint32_t, 4> extCounts{};
    if (extended) {
        ByteWriter palettes;
        ByteWriter lists;
        for (const Gex2PaletteDesc& palette : model.palettes) {
            palettes.I32(static_cast<std::int32_t>(palette.joints.size()));
            palettes.U32(0);
            // A byte position in the joined joint lists: palettes of 3 and 2 joints start at 0 and
            // 3.
            palettes.U32(static_cast<std::uint32_t>(lists.Size()));
            palettes.U32(0);
            lists.Bytes(palette.joints.data(), palette.joints.size());
        }
        // The lists are counted in 4-byte words, so they are padded first: 5 bytes become 8, which
        // counts as 2.
        lists.AlignTo(4);
        extCounts[0] = static_cast<std::uint32_t>(model.palettes.size());
        extCounts[1] = static_cast<std::uint32_t>(lists.Size() / 4);
        ext[0] = palettes.Take();
        ext[1] = lists.Take();
        // Inverse bind matrices undo the rest pose: each joint sits at the sum of its chain's offsets.
        std::vector<std::array<float, 3>> rest(model.joints.size());
        ByteWriter inverse;
        ByteWriter joints;
        for (std::size_t j = 0; j < model.joints.size(); ++j) {
            const Gex2JointDesc& joint = model.joints[j];
            rest[j] = joint.offset;
            // Parents must come before their children, because a rest position is final only once
            // its joint has been passed. A joint with any other parent index counts as a root for
            // the rest pose, though the index is still written to its record.
            if (joint.parent >= 0 && static_cast<std::size_t>(joint.parent) < j) {
                for (int a = 0; a < 3; ++a) {
                    rest[j][a] += rest[static_cast<std::size_t>(joint.parent)][a];
                }
            }
            // The translation sits in the last four floats. A joint at offset (0, 2, 0) below a
            // root at (0, 1, 0) rests at (0, 3, 0), so its matrix ends in 0, -3, 0, 1.
            const float matrix[16] = {1, 0, 0, 0, 0,           1,           0,           0,
                                      0, 0, 1, 0, -rest[j][0], -rest[j][1], -rest[j][2], 1};
            for (float f : matrix) {
                inverse.F32(f);
            }
            joints.U32(NameHash(joint.name));
            for (float f : joint.offset) {
                joints.F32(f);
            }
            joints.I32(joint.parent);
            joints.U16(0xFFFF);
            joints.U8(0);
            joints.U8(joint.scaleCompensate);
        }
        extCounts[2] = extCounts[3] = static_cast<std::uint32_t>(model.joints.size());
        ext[2] = inverse.Take();
        ext[3] = joints.Take();
    }

    ByteWriter out;
    out.Zeros(6);
    out.U16(flags);
    out.U16(model.paletteMode);
    out.U16(model.version);
    out.U16(0);
    out.U16(model.frameCount);
    out.Zeros(24);
    // The 14 offsets take 8 bytes each and end at 152; the 14 counts take 4 each and end at 224.
    out.Zeros(224 - 40); // offsets at 40, counts at 168
    if (extended) {
        // Four more offsets at 224 and four counts at 256, which bring the header to 272 bytes.
        out.Zeros(4 * 8 + 4 * 4);
    }
    // Appends a section on a 16-byte boundary and returns where it starts. 0 can stand for an
    // empty section because the header occupies that position.
    const auto place = [&out](const Bytes& bytes) -> std::uint64_t {
        if (bytes.empty()) {
            return 0;
        }
        out.AlignTo(16);
        const std::uint64_t offset = out.Size();
        out.Bytes(bytes.data(), bytes.size());
        return offset;
    };
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const std::uint64_t offset = place(sections[k]);
        // This fills the first four bytes of the 8-byte slot; the other four stay zero.
        out.PatchU32(kGex2OffsetTable + 8 * k, static_cast<std::uint32_t>(offset));
        // A section without bytes gets count 0 even if entries were counted, as with vertices
        // whose flags select no attribute. Section 10 is not filled above, so it ends up with
        // offset and count 0.
        out.PatchU32(kGex2CountTable + 4 * k, offset == 0 ? 0 : counts[k]);
    }
    if (extended) {
        for (std::size_t k = 0; k < ext.size(); ++k) {
            const std::uint64_t offset = place(ext[k]);
            out.PatchU32(224 + 8 * k, static_cast<std::uint32_t>(offset));
            out.PatchU32(256 + 4 * k, offset == 0 ? 0 : extCounts[k]);
        }
    }
    out.AlignTo(16);
    return out.Take();
}

} // namespace datakit
