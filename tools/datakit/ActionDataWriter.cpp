/*
 * Turns plain content structs into the byte layouts of a character's action, AI and parameter data
 * and of several resident tables, all in memory. Each Build function fills its own ByteWriter from
 * front to back and hands the bytes out with Take, so the order of the write calls is the format
 * itself. Inner lists are a count word followed by fixed-size elements. Where the caller gives no
 * typed content, filler takes its place, often tagged with an index that shows which record or
 * list a byte belongs to. The helpers in the unnamed namespace write single records, and no state
 * outlives a call.
 */
#include "tools/datakit/ActionDataWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace datakit {

namespace {

// Slots run from 0 to 602. A presence table has one 32-bit word for each, 2,412 bytes in all,
// however few slots are used.
constexpr int kSlots = 603;
// Bytes per element of each of the 20 lists in a variable record, indexed by list number. Only the
// filler path reads this table; the typed branches of VarRecord write field by field, so a change
// to an element's layout has to be made in both places.
constexpr std::uint32_t kVarElementSizes[20] = {16, 16, 128, 172, 52, 48, 20, 16, 16, 20,
                                                16, 36, 48,  16,  28, 48, 88, 16, 12, 24};
// The same for the 13 lists of an attack record. A motion variant, for instance, is a 12-byte
// condition and seven words, the 40 in this table.
constexpr std::uint32_t kAttackElementSizes[13] = {40, 36, 88, 56, 148, 148, 228, 32, 36, 64, 8, 24, 28};

// Marks the used slots with 1 and the others with 0. Out-of-range slots are dropped and duplicates
// mark one word, while the record writers emit one record per list entry, so callers must pass
// distinct slots within range for table and records to agree.
void Presence(ByteWriter& out, const std::vector<std::int32_t>& slots) {
    std::vector<std::uint32_t> words(kSlots, 0);
    for (const std::int32_t slot : slots) {
        if (slot >= 0 && slot < kSlots) {
            words[static_cast<std::size_t>(slot)] = 1;
        }
    }
    for (const std::uint32_t word : words) {
        out.U32(word);
    }
}

// Writes a list of filler elements: the count, then count * elementSize copies of one byte. Two
// elements of 12 bytes in list 18 give a count word of 2 and 24 bytes of value 18.
void Counted(ByteWriter& out, std::uint32_t count, std::uint32_t elementSize, std::uint8_t fill) {
    out.U32(count);
    // The product is taken in 64 bits; in 32 bits a count of 2^28 with 16-byte elements would wrap
    // to 0 and write no elements after the count.
    for (std::uint64_t n = 0; n < std::uint64_t{count} * elementSize; ++n) {
        out.U8(fill);
    }
}

// The 12-byte condition that opens the elements of nearly every attack list. Code that writes 12
// zero bytes in its place produces a condition with all three words 0.
void Cond(ByteWriter& out, const sCondCodes& cond) {
    out.U32(cond.style);
    out.U32(cond.flag1);
    out.U32(cond.flag2);
}

// Writes a fixed-width name field. At most kMotionNameSize - 1 characters are kept, so at least
// one zero byte ends the field even when the source fills its whole buffer.
void Name(ByteWriter& out, const char* name) {
    const std::size_t size = strnlen(name, kMotionNameSize - 1);
    out.Bytes(name, size);
    out.Zeros(kMotionNameSize - size);
}

// Writes one motion record in either of two layouts. The scripted one has a camera name and four
// window floats around the shared timing values, 48 bytes more than the plain one: 772 against
// 724.
void MotionRecord(ByteWriter& out, const sMotionRecord& record, bool scripted, const sEventCamera* camera) {
    for (const sMotionPartName& part : record.part) {
        Name(out, part.motion);
        Name(out, part.visAnim);
    }
    if (scripted) {
        // A null camera falls back to a default-constructed one, so the record keeps its full size
        // and the fields after the camera stay in place.
        const sEventCamera none;
        const sEventCamera& c = camera != nullptr ? *camera : none;
        Name(out, c.camera);
        out.F32(record.start);
        out.F32(record.loopEnd);
        for (const float f : {c.windowA[0], c.windowA[1], c.windowB[0], c.windowB[1]}) {
            out.F32(f);
        }
        out.F32(record.speed);
        out.F32(record.blend);
        out.Zeros(4);
    } else {
        out.F32(record.start);
        out.F32(record.loopEnd);
        out.F32(record.speed);
        out.F32(record.blend);
        out.Zeros(4);
    }
}

// The reader gives the records to the present slots in ascending slot order: the lists' indices in that
// order, whatever order the caller listed its slots in.
std::vector<std::size_t> SlotOrder(const std::vector<std::int32_t>& slots) {
    // Sorts positions, not the slots themselves, so the caller's content lists can stay in their
    // own order. Slots {30, 5, 12} give {1, 2, 0}: the record listed second is written first.
    std::vector<std::size_t> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // The stable sort keeps entries with equal slots in list order, which BuildAnimInfoFile relies
    // on for records without a slot.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return slots[a] < slots[b]; });
    return order;
}

// Writes one record per slot entry in ascending slot order. Content and cameras are looked up by
// the entry's position in the caller's list, not by its slot number.
void MotionRecords(ByteWriter& out, const std::vector<std::int32_t>& slots, const std::vector<sMotionRecord>& content,
                   bool scripted, const std::vector<sEventCamera>& cameras = {}) {
    for (const std::size_t n : SlotOrder(slots)) {
        if (n < content.size()) {
            MotionRecord(out, content[n], scripted, n < cameras.size() ? &cameras[n] : nullptr);
        } else {
            // Placeholder for an entry without content: its list position in the first word, then
            // zeros up to the full record size. The 4 taken off is that first word.
            out.U32(static_cast<std::uint32_t>(n));
            out.Zeros((scripted ? 772 : 724) - 4);
        }
    }
}

// Taking the array by reference fixes its length at three, so passing an array of another length
// doesn't compile.
void Floats(ByteWriter& out, const float (&v)[3]) {
    for (const float f : v) {
        out.F32(f);
    }
}

// Writes the 20 lists of one variable record in list-number order. With content, a typed list
// takes its count from its vector, so an empty vector writes count 0 even if counts[j] is larger.
// Lists without a typed branch, and all lists when content is null, are filler sized by counts.
void VarRecord(ByteWriter& out, const std::array<std::uint32_t, 20>& counts,
               const AnimInfoFile::MotionActionContent* content) {
    for (std::uint32_t j = 0; j < 20; ++j) {
        if (content != nullptr && j == kMotListVelStop) {
            out.U32(static_cast<std::uint32_t>(content->velStops.size()));
            for (const sMotionVelStop& stop : content->velStops) {
                out.U32(stop.cond);
                // The second word of the element isn't part of the typed content and stays 0;
                // leaving it out would shift start and end by four bytes.
                out.U32(0);
                out.F32(stop.start);
                out.F32(stop.end);
            }
        } else if (content != nullptr && j == kMotListEvent) {
            out.U32(static_cast<std::uint32_t>(content->events.size()));
            for (const sMotionEvent& event : content->events) {
                out.U32(event.cond);
                out.I32(event.type);
                out.F32(event.frame);
                out.I32(event.value);
            }
        } else if (content != nullptr && j == kMotListCostume) {
            out.U32(static_cast<std::uint32_t>(content->costumeEvents.size()));
            for (const auto& event : content->costumeEvents) {
                // CostumeEvent has no condition field, so the word that holds it in the other
                // event lists is written as 0. Range events below do the same.
                out.U32(0);
                out.I32(event.kind);
                out.F32(event.frame);
                out.I32(event.value);
            }
        } else if (content != nullptr && j == kMotListRange) {
            out.U32(static_cast<std::uint32_t>(content->rangeEvents.size()));
            for (const auto& event : content->rangeEvents) {
                out.U32(0);
                out.F32(event.start);
                out.F32(event.end);
                out.I32(event.kind);
                out.I32(event.value);
                // The five words above make 20 bytes; these 8 complete the 28-byte element.
                out.Zeros(8);
            }
        } else if (content != nullptr && j == kMotListHide) {
            out.U32(static_cast<std::uint32_t>(content->hides.size()));
            for (const sMotionHide& hide : content->hides) {
                out.U32(hide.cond);
                out.F32(hide.start);
                out.F32(hide.end);
                out.U32(hide.kind);
            }
        } else if (content != nullptr && j == kMotListShake) {
            out.U32(static_cast<std::uint32_t>(content->shakes.size()));
            for (const sMotionShake& e : content->shakes) {
                out.U32(e.cond);
                out.F32(e.frame);
                out.I32(e.strength);
                out.I32(e.padOnly);
            }
        } else if (content != nullptr && j == kMotListRemoteShake) {
            out.U32(static_cast<std::uint32_t>(content->remoteShakes.size()));
            for (const sMotionRemoteShake& e : content->remoteShakes) {
                out.U32(e.cond);
                out.F32(e.frame);
                out.F32(e.time);
                out.I32(e.strength);
                out.I32(e.range);
                out.I32(e.hitPart);
            }
        } else if (content != nullptr && j == kMotListCameraWork) {
            out.U32(static_cast<std::uint32_t>(content->cameraWorks.size()));
            for (const sMotionCameraWork& e : content->cameraWorks) {
                out.U32(e.cond);
                out.F32(e.start);
                out.F32(e.end);
                out.I32(e.kind);
                out.F32(e.blend);
                out.F32(e.hold);
                out.U32(e.mode);
                out.I32(e.switchA);
                out.I32(e.switchB);
                Floats(out, e.value);
            }
        } else if (content != nullptr && j == kMotListLookAtCamera) {
            out.U32(static_cast<std::uint32_t>(content->lookAtCameras.size()));
            for (const sMotionLookAtCamera& e : content->lookAtCameras) {
                out.U32(e.cond);
                out.F32(e.frame);
                out.F32(e.inFrames);
                out.F32(e.hold);
                out.F32(e.outFrames);
                out.I32(e.partA);
                // Joint, effect and cue names are copied as whole arrays, including what follows
                // the terminator, unlike the motion names that go through Name. The caller's
                // buffers should therefore be zero-filled past the text.
                out.Bytes(e.jointA, sizeof(e.jointA));
                Floats(out, e.offsetA);
                out.I32(e.partB);
                out.Bytes(e.jointB, sizeof(e.jointB));
                Floats(out, e.offsetB);
                out.I32(e.noFieldTest);
            }
        } else if (content != nullptr && j == kMotListScreenEffect) {
            out.U32(static_cast<std::uint32_t>(content->screenEffects.size()));
            for (const sMotionScreenEffect& e : content->screenEffects) {
                out.U32(e.style);
                out.F32(e.frame);
                out.F32(e.end);
                out.Bytes(e.name, sizeof(e.name));
                Floats(out, e.offset);
                Floats(out, e.rotation);
                Floats(out, e.scale);
                out.U32(e.flag);
                Floats(out, e.colour);
            }
        } else if (content != nullptr && j == kMotListAttachEffect) {
            out.U32(static_cast<std::uint32_t>(content->attachEffects.size()));
            for (const sMotionAttachEffect& e : content->attachEffects) {
                out.U32(e.style);
                out.F32(e.frame);
                out.F32(e.end);
                out.Bytes(e.name, sizeof(e.name));
                out.I32(e.part);
                out.Bytes(e.joint, sizeof(e.joint));
                out.I32(e.followRotation);
                Floats(out, e.offset);
                Floats(out, e.rotation);
                Floats(out, e.scale);
                // A word with no counterpart in the typed content; it keeps flag and the fields
                // after it at their positions.
                out.Zeros(4);
                out.U32(e.flag);
                out.I32(e.groundSnap);
                Floats(out, e.colour);
                out.I32(e.request);
                out.I32(e.notForPad);
                out.I32(e.enemyValue);
            }
        } else if (content != nullptr && j == kMotListSound) {
            out.U32(static_cast<std::uint32_t>(content->sounds.size()));
            for (const sMotionSound& e : content->sounds) {
                out.U32(e.style);
                out.F32(e.frame);
                out.Bytes(e.cue, sizeof(e.cue));
                out.U32(e.flag);
                out.F32(e.end);
                out.I32(e.part);
            }
        } else if (content != nullptr && j == kMotListVoiceId) {
            out.U32(static_cast<std::uint32_t>(content->voiceIds.size()));
            for (const sMotionVoiceId& e : content->voiceIds) {
                out.U32(e.style);
                out.F32(e.frame);
                out.U32(e.flag);
                out.U32(e.argument);
                // The number of ids is fixed by the array in the struct, so no count is written
                // and unused entries still take up space.
                for (const std::int32_t id : e.ids) {
                    out.I32(id);
                }
            }
        } else if (content != nullptr && j == kMotListVoiceKind) {
            out.U32(static_cast<std::uint32_t>(content->voiceKinds.size()));
            for (const sMotionVoiceKind& e : content->voiceKinds) {
                out.U32(e.style);
                out.F32(e.frame);
                out.U32(e.flag);
                out.U32(e.argument);
                out.I32(e.kind);
            }
        } else if (content != nullptr && j == kMotListTransform) {
            out.U32(static_cast<std::uint32_t>(content->transforms.size()));
            for (const sMotionTransformEvent& e : content->transforms) {
                out.U32(e.cond);
                out.F32(e.frame);
                out.I32(e.kind);
            }
        } else {
            // The list number doubles as the fill byte, so a stray byte tells which list it came
            // from.
            Counted(out, counts[j], kVarElementSizes[j], static_cast<std::uint8_t>(j));
        }
    }
}

// Writes a full hit element. Its first field follows the 12-byte condition, the same position
// where the short form in AttackRecord puts its frame.
void AtkHit(ByteWriter& out, const sAtkHit& h) {
    Cond(out, h.cond);
    for (const std::int32_t v : {h.first, h.last, h.count, h.interval, h.damage, h.guardCrush, h.stun}) {
        out.I32(v);
    }
    out.U32(h.reaction);
    out.I32(h.ownerDir);
    for (const float v : h.knockBack) {
        out.F32(v);
    }
    out.F32(h.decay);
    out.U32(h.bounce);
    out.Bytes(h.se, sizeof(h.se));
    out.U32(h.effect);
    out.I32(h.timeA);
    out.I32(h.timeB);
    out.F32(h.shake);
    out.F32(h.hitStop);
    out.I32(h.blow);
    for (const float v : h.blowVelocity) {
        out.F32(v);
    }
    out.F32(h.blowGravity);
    out.I32(h.shape);
    out.I32(h.shapeLimit);
}

// The numbers in the field names are byte positions in the element: after the 12-byte condition
// come frame at 12, life at 16 and word20 at 20, and angle224 ends it at 228. Adding, dropping or
// resizing a write moves every later field off its position.
void AtkShot(ByteWriter& out, const sAtkShot& s) {
    Cond(out, s.cond);
    out.I32(static_cast<std::int32_t>(s.frame));
    out.U32(s.life);
    out.U32(s.word20);
    out.I32(s.launchPart);
    out.Bytes(s.launchJoint, sizeof(s.launchJoint));
    for (const float v : s.launchOffset) {
        out.F32(v);
    }
    out.I32(s.jointTurned);
    for (const float v : s.direction) {
        out.F32(v);
    }
    out.U32(s.word72);
    out.U32(s.word76);
    out.I32(s.damage);
    out.I32(s.flag84);
    out.I32(s.flag88);
    out.I32(s.flag92);
    out.U32(s.word96);
    out.I32(s.flag100);
    for (const float v : s.vector104) {
        out.F32(v);
    }
    out.U32(s.word116);
    out.U32(s.word120);
    for (const std::uint32_t w : s.words124) {
        out.U32(w);
    }
    out.U32(s.word156);
    out.I32(s.flag160);
    // Bytes 164 to 167 have no field in sAtkShot; the zeros bring word168 to its place. The gap
    // after angle184 does the same for hitFirst at 192.
    out.Zeros(4);
    out.U32(s.word168);
    for (const float v : s.sizes) {
        out.F32(v);
    }
    out.I32(s.angle184);
    out.Zeros(4);
    out.I32(s.hitFirst);
    out.I32(s.hitLast);
    out.I32(s.impactFirst);
    out.I32(s.impactLast);
    out.U32(s.word208);
    for (const float v : s.angles) {
        out.F32(v);
    }
    out.F32(s.angle224);
}

// Writes an 88-byte shape element. It opens with an all-zero condition, and the gaps after both
// joints and after the angle are zero as well, since the writer takes no values for them.
void AtkShape(ByteWriter& out, const sAtkShape& s) {
    out.Zeros(12);
    out.I32(s.kind);
    out.I32(s.attachA);
    out.I32(s.jointA);
    out.Zeros(8);
    for (const float v : s.pointA) {
        out.F32(v);
    }
    out.F32(s.sizeA);
    out.F32(s.sizeB);
    out.I32(s.angle);
    out.Zeros(4);
    out.I32(s.attachB);
    out.I32(s.jointB);
    out.Zeros(8);
    for (const float v : s.pointB) {
        out.F32(v);
    }
}

// Writes the lists of one attack that has typed content, in list-number order. The cases take
// their counts from the content, so counts and fill matter only to a list number without a case.
void AttackRecord(ByteWriter& out, const std::array<std::uint32_t, 13>& counts,
                  const ActionTableFile::AttackContent& content, std::uint8_t fill) {
    for (std::uint32_t j = 0; j < 13; ++j) {
        switch (j) {
        case kAtkListMotion:
            out.U32(static_cast<std::uint32_t>(content.variants.size()));
            for (const sAtkMotionVariant& v : content.variants) {
                Cond(out, v.cond);
                out.I32(v.motion);
                out.U32(v.loop);
                out.F32(v.speed);
                out.F32(v.start);
                out.F32(v.loopEnd);
                out.F32(v.blend);
                out.U32(v.spare);
            }
            break;
        case kAtkListTiming:
            out.U32(static_cast<std::uint32_t>(content.timings.size()));
            for (const sAtkTiming& t : content.timings) {
                Cond(out, t.cond);
                out.F32(t.start);
                out.F32(t.end);
                out.F32(t.comboFrame);
                out.F32(t.turnStart);
                out.F32(t.turnEnd);
                out.F32(t.turnRate);
            }
            break;
        case kAtkListHit:
            // The short form applies only when there are no full hits; as soon as hits has an
            // entry, hitFrames is ignored. With both empty, the list is a single count word of 0.
            if (content.hits.empty()) {
                out.U32(static_cast<std::uint32_t>(content.hitFrames.size()));
                for (const float frame : content.hitFrames) {
                    out.Zeros(12);
                    // The frame is cut to a whole number, 7.9 becoming 7. With 12 zero bytes
                    // before it and 132 after, the element has the same 148 bytes as a full hit.
                    out.I32(static_cast<std::int32_t>(frame));
                    out.Zeros(132);
                }
                break;
            }
            out.U32(static_cast<std::uint32_t>(content.hits.size()));
            for (const sAtkHit& h : content.hits) {
                AtkHit(out, h);
            }
            break;
        case kAtkListShape:
            out.U32(static_cast<std::uint32_t>(content.shapes.size()));
            for (const sAtkShape& shape : content.shapes) {
                AtkShape(out, shape);
            }
            break;
        case kAtkListHold:
            out.U32(static_cast<std::uint32_t>(content.holds.size()));
            for (const sAtkHold& h : content.holds) {
                Cond(out, h.cond);
                out.F32(h.start);
                out.F32(h.end);
                out.F32(h.length);
                out.U32(h.input);
                out.U32(h.release);
                out.I32(h.value);
            }
            break;
        case kAtkListImpulse:
            out.U32(static_cast<std::uint32_t>(content.pushes.size()));
            for (const sAtkPush& push : content.pushes) {
                Cond(out, push.cond);
                out.F32(push.frame);
                for (const float v : push.push) {
                    out.F32(v);
                }
                out.F32(push.damping);
            }
            break;
        case kAtkListShot:
            out.U32(static_cast<std::uint32_t>(content.shots.size()));
            for (const sAtkShot& shot : content.shots) {
                AtkShot(out, shot);
            }
            break;
        case kAtkListShotHit:
            out.U32(static_cast<std::uint32_t>(content.shotHits.size()));
            for (const sAtkShotHit& h : content.shotHits) {
                Cond(out, h.cond);
                out.Zeros(4);
                out.I32(h.scale);
                out.I32(h.flagC);
                out.I32(h.flagA);
                out.I32(h.flagB);
                // 32 bytes are written so far: the condition 12, a zero word 4 and four values 16.
                // The rest of the 56-byte element is zero.
                out.Zeros(56 - 32);
            }
            break;
        case kAtkListShotMove:
            out.U32(static_cast<std::uint32_t>(content.shotMoves.size()));
            for (const sAtkShotMove& m : content.shotMoves) {
                Cond(out, m.cond);
                // The byte array spans the whole element, condition included. Its first 12 bytes
                // are skipped because cond has just been written in their place, so changes to
                // them have no effect on the output.
                out.Bytes(m.bytes + 12, sizeof(m.bytes) - 12);
            }
            break;
        case kAtkListHeat:
            out.U32(static_cast<std::uint32_t>(content.heatEvents.size()));
            for (const sAtkHeatEvent& e : content.heatEvents) {
                Cond(out, e.cond);
                out.F32(e.frame);
                for (const std::uint32_t g : e.gain) {
                    out.U32(g);
                }
            }
            break;
        case kAtkListAttr:
            out.U32(static_cast<std::uint32_t>(content.attrs.size()));
            for (const sAtkAttrWindow& a : content.attrs) {
                Cond(out, a.cond);
                out.I32(a.bit);
                out.F32(a.start);
                out.F32(a.end);
                for (const float value : a.param) {
                    out.F32(value);
                }
            }
            break;
        case kAtkListCommand:
            // An optional key is written as a list of zero or one element. The element is two
            // words and has no condition in front.
            out.U32(content.command ? 1 : 0);
            if (content.command) {
                out.U32(content.command->kind);
                out.U32(content.command->motion);
            }
            break;
        case kAtkListVelStop:
            out.U32(static_cast<std::uint32_t>(content.velStops.size()));
            for (const sAtkVelStop& v : content.velStops) {
                Cond(out, v.cond);
                out.U32(v.spare);
                out.F32(v.start);
                out.F32(v.end);
            }
            break;
        default:
            Counted(out, counts[j], kAttackElementSizes[j], fill);
            break;
        }
    }
}

// Writes the 16-bit words first and the floats after them, with no padding between; the array
// lengths in sCharaParamSub decide the size.
void ParamSub(ByteWriter& out, const sCharaParamSub& sub) {
    for (const std::int16_t word : sub.word) {
        out.I16(word);
    }
    for (const float value : sub.factor) {
        out.F32(value);
    }
}

} // namespace

// Writes the header with the three record counts, then the motion, second and variable sections,
// each as a presence table followed by its records in ascending slot order, and last the trailing
// word and a 560-byte block.
std::vector<std::uint8_t> BuildAnimInfoFile(const AnimInfoFile& file) {
    ByteWriter out;
    out.U32(file.head[0]);
    out.U32(file.head[1]);
    out.U32(static_cast<std::uint32_t>(file.motionSlots.size()));
    out.U32(static_cast<std::uint32_t>(file.secondSlots.size()));
    out.U32(static_cast<std::uint32_t>(file.varCounts.size()));
    Presence(out, file.motionSlots);
    MotionRecords(out, file.motionSlots, file.motions, false);
    Presence(out, file.secondSlots);
    MotionRecords(out, file.secondSlots, file.seconds, true, file.secondCameras);
    // Without variable records the whole section is left out, its presence table included, so
    // varSlots alone has no effect.
    if (!file.varCounts.empty()) {
        Presence(out, file.varSlots);
        std::vector<std::int32_t> varSlots = file.varSlots;
        // Gives every record exactly one slot key. Missing slots get the largest integer and so
        // sort last in list order, and surplus slots are cut: three records with varSlots {9} sort
        // as 9, max, max. The presence table above is built from the caller's own list, so the
        // padding never reaches the file.
        varSlots.resize(file.varCounts.size(), std::numeric_limits<std::int32_t>::max());
        for (const std::size_t k : SlotOrder(varSlots)) {
            VarRecord(out, file.varCounts[k], k < file.varContent.size() ? &file.varContent[k] : nullptr);
            // Each variable record ends with a tag made from its list index, not its slot. Record
            // 2 is followed by 1002 wherever sorting puts it.
            out.U32(static_cast<std::uint32_t>(1000 + k));
        }
    }
    out.U32(file.trailing);
    // A counting pattern that wraps at 256: the block runs 0 to 255 twice and then 0 to 47.
    for (int n = 0; n < 560; ++n) {
        out.U8(static_cast<std::uint8_t>(n));
    }
    return out.Take();
}

// Writes a zero word, the combo rows of the 13 categories, the 14 plain values and then the attack
// records. Real content and filler can be mixed, chosen separately for each category and each
// attack.
std::vector<std::uint8_t> BuildActionTableFile(const ActionTableFile& file) {
    ByteWriter out;
    out.U32(0);
    for (std::size_t c = 0; c < file.categoryCounts.size(); ++c) {
        // Real rows replace the filler altogether: their number becomes the count and
        // categoryCounts[c] isn't read.
        const auto& rows = file.comboRows[c];
        if (!rows.empty()) {
            out.U32(static_cast<std::uint32_t>(rows.size()));
            for (const auto& row : rows) {
                for (const sComboCell& cell : row) {
                    out.U32(cell.kind);
                    out.I32(cell.attackIndex);
                    out.U32(cell.word2);
                    out.U32(cell.special);
                    out.U32(cell.word4);
                }
            }
            continue;
        }
        out.U32(file.categoryCounts[c]);
        for (std::uint32_t r = 0; r < file.categoryCounts[c]; ++r) {
            // A filler row is 400 bytes, a tag and 396 zeros, as much as 20 cells of five words.
            // The tag joins category and row, so category 3, row 2 holds 3002.
            out.U32(static_cast<std::uint32_t>(c * 1000 + r));
            out.Zeros(396);
        }
    }
    for (const std::uint32_t value : file.values) {
        out.U32(value);
    }
    // Either list may be the longer one. With two entries in attackCounts and five in attacks,
    // five records are written, the last three starting from all-zero counts.
    const std::size_t attacks = std::max(file.attackCounts.size(), file.attacks.size());
    out.U32(static_cast<std::uint32_t>(attacks));
    for (std::size_t a = 0; a < attacks; ++a) {
        const std::array<std::uint32_t, 13> counts = a < file.attackCounts.size() ? file.attackCounts[a]
                                                                                  : std::array<std::uint32_t, 13>{};
        if (a < file.attacks.size()) {
            AttackRecord(out, counts, file.attacks[a], static_cast<std::uint8_t>(a));
            continue;
        }
        for (std::uint32_t j = 0; j < 13; ++j) {
            // The fill byte is the attack's index cut to 8 bits, so attack 256 is filled with 0
            // again.
            Counted(out, counts[j], kAttackElementSizes[j], static_cast<std::uint8_t>(a));
        }
    }
    return out.Take();
}

// Writes an AI file from the few rule fields a caller can set and fixed values for the rest. The
// part before the rules takes 13,240 bytes, and each rule adds 28 words, or 112 bytes.
std::vector<std::uint8_t> BuildAIFile(const std::vector<AIRuleRecord>& rules) {
    ByteWriter out;
    out.U32(0);
    for (std::int32_t d = 1; d <= 8; ++d) {
        out.I32(d * 100);
    }
    // Always 100 level records of 132 bytes, numbered 0 to 99 in their first word and zero after
    // it.
    for (std::int32_t k = 0; k < 100; ++k) {
        out.I32(k);
        out.Zeros(128);
    }
    out.U32(static_cast<std::uint32_t>(rules.size()));
    for (const AIRuleRecord& rule : rules) {
        out.I32(rule.levelMin);
        out.I32(rule.levelMax);
        // The runs of ones, zeros and -1 are fixed for each rule. Their lengths place weight in
        // the 20th word and kind in the 23rd, so they can't change independently.
        for (int n = 0; n < 5; ++n) {
            out.I32(1);
        }
        out.Zeros(4 * 12);
        out.I32(rule.weight);
        out.I32(-1);
        out.I32(-1);
        out.I32(rule.kind);
        out.Zeros(4 * 5);
    }
    return out.Take();
}

// Writes a record recognisable by its head value and fill byte, with an optional trailer after it.
std::vector<std::uint8_t> BuildCharaParamFile(std::uint32_t size, float head, std::uint8_t fill,
                                              const std::vector<std::uint64_t>& trailer) {
    ByteWriter out;
    out.F32(head);
    // Starts at 4 because the head float already took four bytes. A size below 4 still yields
    // those four bytes.
    for (std::uint32_t n = 4; n < size; ++n) {
        out.U8(fill);
    }
    for (const std::uint64_t value : trailer) {
        // Each 64-bit value is split into two words, low half first: 0x0000000200000001 is written
        // as 1 and then 2.
        out.U32(static_cast<std::uint32_t>(value));
        out.U32(static_cast<std::uint32_t>(value >> 32));
    }
    return out.Take();
}

// Eight 16-bit values fill the first 16 bytes, which puts the two floats on a four-byte boundary
// and makes the block 24 bytes.
std::vector<std::uint8_t> BuildRideParamBlock(const RideParamContent& content) {
    ByteWriter out;
    out.I16(content.hoverSeconds);
    out.I16(content.rideSeconds);
    for (const std::int16_t frames : content.coolDown) {
        out.I16(frames);
    }
    out.I16(content.extra);
    out.F32(content.hoverThrust);
    out.F32(content.riseSpeedMax);
    return out.Take();
}

// Writes head, both parameter sets and exactly 99 level rows, then pads to the fixed record size.
// Rows beyond the 99th are dropped.
std::vector<std::uint8_t> BuildCharaParamRecord(const CharaParamContent& content) {
    ByteWriter out;
    out.F32(content.head);
    ParamSub(out, content.normal);
    ParamSub(out, content.transformed);
    // Player rows carry one extra word. Over 99 rows that is 396 bytes, exactly the difference
    // between 2,904 and 2,508, so the space outside the rows is 132 bytes in both forms.
    const std::size_t rowSize = content.player ? 28 : 24;
    for (std::size_t r = 0; r < 99; ++r) {
        const sLevelRow row = r < content.rows.size() ? content.rows[r] : sLevelRow{};
        for (const std::int16_t word : row.word) {
            out.I16(word);
        }
        if (rowSize == 28) {
            out.U32(row.playerWord);
        }
    }
    // The subtraction is unsigned, so what has been written must not exceed the record size. Any
    // growth of sCharaParamSub or sLevelRow has to fit in this remainder, or the size must change
    // with it.
    out.Zeros((content.player ? 2904u : 2508u) - out.Size());
    return out.Take();
}

// Writes the 21 lists back to back, with no table of offsets. An empty category still needs its
// zero count, because a reader can find a category only by walking through those before it.
std::vector<std::uint8_t> BuildActionParamTable(const std::array<std::vector<sActionParam>, 21>& records) {
    ByteWriter out;
    for (const auto& list : records) {
        out.U32(static_cast<std::uint32_t>(list.size()));
        for (const sActionParam& p : list) {
            out.F32(p.gravity);
            out.F32(p.turnRate);
            out.U8(p.keepFacing);
            // Pads the single byte to a full word, so that turnStart and the floats after it stay
            // on four-byte boundaries.
            out.Zeros(3);
            out.F32(p.turnStart);
            for (const float v : p.windowStart) {
                out.F32(v);
            }
            out.F32(p.turnEnd);
            for (const float v : p.windowEnd) {
                out.F32(v);
            }
        }
    }
    return out.Take();
}

// Writes the entry count, 16 name offsets, 70 * 16 proportion entries and then the name text. The
// offsets come before the text, so they are worked out from the name lengths in advance.
std::vector<std::uint8_t> BuildCharaProportionTable(const std::vector<std::string>& jointNames,
                                                    const std::vector<ProportionEntry>& entries) {
    ByteWriter out;
    out.U32(16);
    // The count and the offsets take 4 + 16 * 4 = 68 bytes and each entry six floats, or 24 bytes,
    // so the names start at byte 26,948.
    const std::size_t namesStart = 68 + 70 * 16 * 24;
    std::size_t at = namesStart;
    for (std::size_t n = 0; n < 16; ++n) {
        // Entry 0 has no name, so entry n uses jointNames[n - 1], and a missing name gets offset
        // 0. With names of 3 and 4 characters, entry 1 points to 26,948 and entry 2 to 26,952, one
        // byte being counted for each terminator.
        const bool named = n >= 1 && n <= jointNames.size();
        out.U32(named ? static_cast<std::uint32_t>(at) : 0);
        if (named) {
            at += jointNames[n - 1].size() + 1;
        }
    }
    for (std::size_t e = 0; e < 70 * 16; ++e) {
        // Entries past the caller's list get the defaults, offset 0 and scale 1, so they leave
        // proportions unchanged rather than scaling to nothing.
        const ProportionEntry entry = e < entries.size() ? entries[e] : ProportionEntry{};
        for (const float value : entry.offset) {
            out.F32(value);
        }
        for (const float value : entry.scale) {
            out.F32(value);
        }
    }
    // The text must follow the list order with nothing in between, since the offsets above assume
    // it. Names after the 15th are written too, but no offset points to them.
    for (const std::string& name : jointNames) {
        out.CString(name);
    }
    return out.Take();
}

// Writes a zero word, the group size and then records of 48 bytes. The group size is only stored;
// records is the total number written and isn't multiplied by it.
std::vector<std::uint8_t> BuildRoomMusicTable(std::uint32_t groupSize, std::uint32_t records,
                                              const std::vector<std::string>& cueNames,
                                              const std::vector<std::array<std::uint32_t, 8>>& poses) {
    constexpr std::size_t kNameBytes = 16; // from byte 32 of a record, zero-terminated
    ByteWriter out;
    out.U32(0);
    out.U32(groupSize);
    for (std::uint32_t r = 0; r < records; ++r) {
        // Both forms fill the 32 bytes before the name: a record number and 28 zeros, or eight
        // pose words. The empty check also keeps the modulo below from dividing by zero.
        if (poses.empty()) {
            out.U32(r);
            out.Zeros(28);
        } else {
            for (const std::uint32_t pose : poses[r % poses.size()]) {
                out.U32(pose);
            }
        }
        const std::string name = cueNames.empty() ? std::string() : cueNames[r % cueNames.size()];
        // One of the 16 bytes is kept for the terminator, so a 20-character name is cut to 15.
        const std::size_t kept = std::min(name.size(), kNameBytes - 1);
        out.CString(name.substr(0, kept));
        // Fills the name field up to 16 bytes: a 4-character name takes 5 with its terminator and
        // gets 11 zeros, a 15-character one gets none.
        out.Zeros(kNameBytes - kept - 1);
    }
    return out.Take();
}

} // namespace datakit
