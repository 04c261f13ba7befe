/*
 * Copies fields out of packed file bytes at fixed offsets into plain structs. Attack and
 * motion-action records hold counted lists, and their element readers go through ReadListed, which
 * checks the element number and finds its bytes before the fields are copied. Motion slots pass
 * through an index map first. The tables read belong to the caller, except the action-parameter
 * table: BindActionParamTable decodes it whole into state kept here, and pointers into it end with
 * the next bind or clear.
 */
#include "Game/Global/ActionData.h"

#include "platform/os/DebugLog.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

using platform::os::DebugPrint;

constexpr std::uint32_t kComboCellSize = 20;
constexpr std::uint32_t kPartEntrySize = 64;

// Copied with memcpy because the byte pointer need not be aligned for a 4-byte value. There is no
// range check and no byte swap: the caller must know that offset + 4 lies inside, and the file
// must hold the machine's byte order.
std::uint32_t U32At(const std::uint8_t* p, std::size_t offset) {
    std::uint32_t v = 0;
    std::memcpy(&v, p + offset, 4);
    return v;
}
std::int32_t I32At(const std::uint8_t* p, std::size_t offset) {
    return static_cast<std::int32_t>(U32At(p, offset));
}
float F32At(const std::uint8_t* p, std::size_t offset) {
    float v = 0.0f;
    std::memcpy(&v, p + offset, 4);
    return v;
}
std::int16_t I16At(const std::uint8_t* p, std::size_t offset) {
    std::int16_t v = 0;
    std::memcpy(&v, p + offset, 2);
    return v;
}
sCondCodes CondAt(const std::uint8_t* p) {
    return {U32At(p, 0), U32At(p, 4), U32At(p, 8)};
}

// Element i of list `list`, sized by the binder's table, handed to `decode`; false (with a log line) past
// the list's count.
template <std::size_t N, typename Decode>
bool ReadListed(const CountedArray (&lists)[N], const std::uint32_t (&sizes)[N], int list, std::uint32_t i,
                const char* what, Decode decode) {
    // list picks both the list and its element size and is not checked itself, so it has to be one
    // of the enum's constants. The shared N makes the compiler refuse a size table of another
    // length.
    const CountedArray& elements = lists[list];
    if (i >= elements.count || elements.data == nullptr) {
        DebugPrint("%s: element %u outside a list of %u\n", what, i, elements.count);
        return false;
    }
    // Widened to 64 bits so that a large i times the size cannot wrap. decode gets only the
    // element's start, so it must not read beyond sizes[list] bytes.
    decode(elements.data + std::uint64_t{i} * sizes[list]);
    return true;
}
template <typename Decode>
bool ReadAttackList(const sAttackData& attack, eAttackList list, std::uint32_t i, const char* what,
                    Decode decode) {
    return ReadListed(attack.array, kAttackElementSize, list, i, what, decode);
}
template <typename Decode>
bool ReadMotionList(const sAnimVarRecord& record, eMotionActionList list, std::uint32_t i, const char* what,
                    Decode decode) {
    return ReadListed(record.array, kAnimVarElementSize, list, i, what, decode);
}

// A name field of the file: its characters up to the first zero, cut at the field's end.
bool CopyName(char* out, const std::uint8_t* field) {
    std::memcpy(out, field, kMotionNameSize);
    // Tested before the next line writes its zero, which would otherwise make every name look
    // ended.
    const bool terminated = std::memchr(out, '\0', kMotionNameSize) != nullptr;
    out[kMotionNameSize - 1] = '\0';
    return terminated;
}

// A name field of `size` bytes copied and cut at its end (with a line naming the reader).
void CopyField(char* out, const std::uint8_t* field, std::size_t size, const char* what, std::uint32_t i) {
    std::memcpy(out, field, size);
    if (std::memchr(out, '\0', size) == nullptr) {
        DebugPrint("%s: name of element %u has no end; cut\n", what, i);
    }
    out[size - 1] = '\0';
}

void F32s(float* out, const std::uint8_t* p, std::size_t offset, int n) {
    for (int k = 0; k < n; ++k) {
        out[k] = F32At(p, offset + 4 * static_cast<std::size_t>(k));
    }
}

// The heads the voice events and the effect events share.
template <typename Voice> void DecodeVoiceHead(const std::uint8_t* p, Voice* out) {
    out->style = U32At(p, 0);
    out->frame = F32At(p, 4);
    out->flag = U32At(p, 8);
    out->argument = U32At(p, 12);
}
template <typename Effect>
void DecodeEffectHead(const std::uint8_t* p, std::uint32_t i, const char* what, Effect* out) {
    out->style = U32At(p, 0);
    out->frame = F32At(p, 4);
    out->end = F32At(p, 8);
    CopyField(out->name, p + 12, kMotionEffectNameSize, what, i);
}

struct ActionParamTable {
    // One block holds the records of every category; first and count cut it into runs, and view
    // points into it. The pointers in view are good only as long as records keeps that block.
    std::unique_ptr<sActionParam[]> records;
    std::uint32_t first[kActionKindCount] = {};
    std::uint32_t count[kActionKindCount] = {};
    sActionParamTable view;
};
ActionParamTable g_params;

// Two parallel runs of floats, 88 bytes apart: the turn window at 12 and 100, then one window per
// category. Category 2 starts at 16 + 8 = 24 and ends at 104 + 8 = 112. keepFacing is a single
// byte; the three after it are not read.
void DecodeActionParam(const std::uint8_t* p, sActionParam* out) {
    out->gravity = F32At(p, 0);
    out->turnRate = F32At(p, 4);
    out->keepFacing = p[8];
    out->turnStart = F32At(p, 12);
    out->turnEnd = F32At(p, 100);
    for (int c = 0; c < kActionKindCount; ++c) {
        out->windowStart[c] = F32At(p, 16 + 4 * static_cast<std::size_t>(c));
        out->windowEnd[c] = F32At(p, 104 + 4 * static_cast<std::size_t>(c));
    }
}

} // namespace

bool ReadComboCell(const sActionTable& table, std::int32_t kind, std::int32_t row, std::int32_t column,
                   sComboCell* out) {
    if (kind < 0 || kind >= kActionCategoryCount || row < 0 || column < 0 || column >= kComboColumns ||
        static_cast<std::uint32_t>(row) >= table.categoryCount[kind] || table.category[kind] == nullptr) {
        DebugPrint("ReadComboCell: cell (%d, %d, %d) outside the combo lists\n", kind, row, column);
        return false;
    }
    // Cells lie row by row, so row 2, column 1 is cell 2 * kComboColumns + 1, at 20 bytes each.
    const std::uint8_t* p =
        table.category[kind] + (std::uint64_t(row) * kComboColumns + std::uint64_t(column)) * kComboCellSize;
    out->kind = U32At(p, 0);
    out->attackIndex = I32At(p, 4);
    out->word2 = U32At(p, 8);
    out->special = U32At(p, 12);
    out->word4 = U32At(p, 16);
    return true;
}

// -1 marks a missing table or a number out of range. A stored word of all one bits reads as -1
// too, so the two cannot be told apart.
std::int32_t GetActValue(const sActionTable* table, std::int32_t value) {
    if (table == nullptr || value < 0 || value >= kActionValueCount) {
        return -1;
    }
    return static_cast<std::int32_t>(table->values[value]);
}

const sAttackData* GetAttackRecord(const sActionTable* table, std::int32_t index) {
    // A negative index gives null quietly, while an index past the records is logged.
    // ReadComboCell reads attackIndex as signed, so a cell's index can be passed here as it is.
    if (table == nullptr || index < 0) {
        return nullptr;
    }
    if (static_cast<std::uint32_t>(index) >= table->attackCount || table->attacks == nullptr) {
        DebugPrint("GetAttackRecord: attack %d outside the %u records\n", index, table->attackCount);
        return nullptr;
    }
    return &table->attacks[index];
}

std::uint32_t CountAttackList(const sAttackData& attack, eAttackList list) {
    return attack.array[list].count;
}

bool ReadMotionVariant(const sAttackData& attack, std::uint32_t i, sAtkMotionVariant* out) {
    return ReadAttackList(attack, kAtkListMotion, i, "ReadMotionVariant", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->motion = I32At(p, 12);
        out->loop = U32At(p, 16);
        out->speed = F32At(p, 20);
        out->start = F32At(p, 24);
        out->loopEnd = F32At(p, 28);
        out->blend = F32At(p, 32);
        out->spare = U32At(p, 36);
    });
}

bool ReadTiming(const sAttackData& attack, std::uint32_t i, sAtkTiming* out) {
    return ReadAttackList(attack, kAtkListTiming, i, "ReadTiming", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->start = F32At(p, 12);
        out->end = F32At(p, 16);
        out->comboFrame = F32At(p, 20);
        out->turnStart = F32At(p, 24);
        out->turnEnd = F32At(p, 28);
        out->turnRate = F32At(p, 32);
    });
}

bool ReadAttrWindow(const sAttackData& attack, std::uint32_t i, sAtkAttrWindow* out) {
    return ReadAttackList(attack, kAtkListAttr, i, "ReadAttrWindow", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->bit = I32At(p, 12);
        out->start = F32At(p, 16);
        out->end = F32At(p, 20);
        std::memcpy(out->param, p + 24, kAttrParamSize);
    });
}

bool ReadVelStop(const sAttackData& attack, std::uint32_t i, sAtkVelStop* out) {
    return ReadAttackList(attack, kAtkListVelStop, i, "ReadVelStop", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->spare = U32At(p, 12);
        out->start = F32At(p, 16);
        out->end = F32At(p, 20);
    });
}

bool ReadCommandKey(const sAttackData& attack, sAtkCommandKey* out) {
    // Reads element 0 and no other. It tests the list itself instead of using ReadAttackList, so
    // an attack with an empty list is a quiet false and not a logged one.
    const CountedArray& list = attack.array[kAtkListCommand];
    if (list.count == 0 || list.data == nullptr) {
        return false;
    }
    out->kind = U32At(list.data, 0);
    out->motion = U32At(list.data, 4);
    return true;
}

bool ReadLastHitFrame(const sAttackData& attack, float* out) {
    const CountedArray& list = attack.array[kAtkListHit];
    sAtkHit hit;
    // The empty list is ruled out first, since count - 1 would wrap to 4294967295. The last
    // element in file order is taken, not the largest frame: first frames 10, 30, 20 give 20.
    if (list.count == 0 || list.data == nullptr || !ReadAtkHit(attack, list.count - 1, &hit)) {
        return false;
    }
    *out = static_cast<float>(hit.first);
    return true;
}

bool ReadAtkHit(const sAttackData& attack, std::uint32_t i, sAtkHit* out) {
    return ReadAttackList(attack, kAtkListHit, i, "ReadAtkHit", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->first = I32At(p, 12);
        out->last = I32At(p, 16);
        out->count = I32At(p, 20);
        out->interval = I32At(p, 24);
        out->damage = I32At(p, 28);
        out->guardCrush = I32At(p, 32);
        out->stun = I32At(p, 36);
        out->reaction = U32At(p, 40);
        out->ownerDir = I32At(p, 44);
        F32s(out->knockBack, p, 48, 3);
        F32s(out->blowVelocity, p, 124, 3);
        out->decay = F32At(p, 60);
        out->bounce = U32At(p, 64);
        // se starts at 68 and effect is at 100, so se must not grow beyond 32 bytes or it would
        // take in the effect word.
        std::memcpy(out->se, p + 68, sizeof(out->se));
        out->effect = U32At(p, 100);
        out->timeA = I32At(p, 104);
        out->timeB = I32At(p, 108);
        out->shake = F32At(p, 112);
        out->hitStop = F32At(p, 116);
        out->blow = I32At(p, 120);
        out->blowGravity = F32At(p, 136);
        out->shape = I32At(p, 140);
        out->shapeLimit = I32At(p, 144);
    });
}

bool ReadAtkShape(const sAttackData& attack, std::uint32_t i, sAtkShape* out) {
    return ReadAttackList(attack, kAtkListShape, i, "ReadAtkShape", [&](const std::uint8_t* p) {
        // The first 12 bytes of a shape are left unread. The B end repeats the A end 44 bytes
        // later: attach at 16 and 60, joint at 20 and 64, point at 32 and 76.
        out->kind = I32At(p, 12);
        out->attachA = I32At(p, 16);
        out->jointA = I32At(p, 20);
        out->attachB = I32At(p, 60);
        out->jointB = I32At(p, 64);
        F32s(out->pointA, p, 32, 3);
        F32s(out->pointB, p, 76, 3);
        out->sizeA = F32At(p, 44);
        out->sizeB = F32At(p, 48);
        out->angle = I32At(p, 52);
    });
}

bool ReadAtkHold(const sAttackData& attack, std::uint32_t i, sAtkHold* out) {
    return ReadAttackList(attack, kAtkListHold, i, "ReadAtkHold", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->start = F32At(p, 12);
        out->end = F32At(p, 16);
        out->length = F32At(p, 20);
        out->input = U32At(p, 24);
        out->release = U32At(p, 28);
        out->value = I32At(p, 32);
    });
}

bool ReadAtkPush(const sAttackData& attack, std::uint32_t i, sAtkPush* out) {
    return ReadAttackList(attack, kAtkListImpulse, i, "ReadAtkPush", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->frame = F32At(p, 12);
        F32s(out->push, p, 16, 3);
        out->damping = F32At(p, 28);
    });
}

bool ReadAtkShot(const sAttackData& attack, std::uint32_t i, sAtkShot* out) {
    return ReadAttackList(attack, kAtkListShot, i, "ReadAtkShot", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        // The frame is stored as an integer here, while a push or heat event stores a float.
        // Reading the bits of integer 12 as a float would give a value next to 0 instead of 12.0.
        out->frame = static_cast<float>(I32At(p, 12));
        out->life = U32At(p, 16);
        out->word20 = U32At(p, 20);
        out->launchPart = I32At(p, 24);
        // launchOffset begins at 44, which leaves the name 16 bytes with its zero. A longer one is
        // cut without a log line, unlike in CopyField.
        std::memcpy(out->launchJoint, p + 28, sizeof(out->launchJoint));
        out->launchJoint[sizeof(out->launchJoint) - 1] = '\0';
        out->jointTurned = I32At(p, 56);
        // Fields with a number in their name carry their byte offset in the element: word72 is at
        // 72, flag160 at 160. The words at 164 and 188 are not read.
        out->word72 = U32At(p, 72);
        out->word76 = U32At(p, 76);
        out->damage = I32At(p, 80);
        out->flag84 = I32At(p, 84);
        out->flag88 = I32At(p, 88);
        out->flag92 = I32At(p, 92);
        out->word96 = U32At(p, 96);
        out->flag100 = I32At(p, 100);
        out->word116 = U32At(p, 116);
        out->word120 = U32At(p, 120);
        for (int k = 0; k < 8; ++k) {
            out->words124[k] = U32At(p, 124 + 4 * static_cast<std::size_t>(k));
        }
        out->word156 = U32At(p, 156);
        out->flag160 = I32At(p, 160);
        out->word168 = U32At(p, 168);
        F32s(out->launchOffset, p, 44, 3);
        F32s(out->direction, p, 60, 3);
        F32s(out->vector104, p, 104, 3);
        F32s(out->sizes, p, 172, 3);
        F32s(out->angles, p, 212, 3);
        out->angle184 = I32At(p, 184);
        out->hitFirst = I32At(p, 192);
        out->hitLast = I32At(p, 196);
        out->impactFirst = I32At(p, 200);
        out->impactLast = I32At(p, 204);
        out->word208 = U32At(p, 208);
        out->angle224 = F32At(p, 224);
    });
}

bool ReadAtkShotHit(const sAttackData& attack, std::uint32_t i, sAtkShotHit* out) {
    return ReadAttackList(attack, kAtkListShotHit, i, "ReadAtkShotHit", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        // The word at 12 is skipped, and the flags are not in letter order: flagC comes first at
        // 20, then flagA and flagB.
        out->scale = I32At(p, 16);
        out->flagC = I32At(p, 20);
        out->flagA = I32At(p, 24);
        out->flagB = I32At(p, 28);
    });
}

bool ReadAtkShotMove(const sAttackData& attack, std::uint32_t i, sAtkShotMove* out) {
    return ReadAttackList(attack, kAtkListShotMove, i, "ReadAtkShotMove", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        // The copy starts at 0, so bytes holds the 12 condition bytes as well, and offsets into it
        // are offsets into the element.
        std::memcpy(out->bytes, p, sizeof(out->bytes));
    });
}

bool ReadAtkHeatEvent(const sAttackData& attack, std::uint32_t i, sAtkHeatEvent* out) {
    return ReadAttackList(attack, kAtkListHeat, i, "ReadAtkHeatEvent", [&](const std::uint8_t* p) {
        out->cond = CondAt(p);
        out->frame = F32At(p, 12);
        for (int k = 0; k < 3; ++k) {
            out->gain[k] = U32At(p, 16 + 4 * static_cast<std::size_t>(k));
        }
    });
}

// Gate for ReadMotionRecord and ReadEventCamera, which index the records without further tests.
// The map of the chosen set turns the slot into a record number, and a negative number means no
// record there; the unsigned comparison is sound only after that sign test.
bool HasMotionRecord(const CAnimInfo& set, std::int32_t slot, bool scripted) {
    if (slot < 0 || slot >= kMotionSlotCount) {
        return false;
    }
    const std::int32_t index = scripted ? set.m_secondMap[slot] : set.m_motionMap[slot];
    const std::uint32_t count = scripted ? set.m_secondCount : set.m_motionCount;
    const std::uint8_t* records = scripted ? set.m_second : set.m_motion;
    return index >= 0 && static_cast<std::uint32_t>(index) < count && records != nullptr;
}

bool ReadMotionRecord(const CAnimInfo& set, std::int32_t slot, bool scripted, sMotionRecord* out) {
    if (!HasMotionRecord(set, slot, scripted)) {
        return false;
    }
    const std::uint64_t size = scripted ? kSecondRecordSize : kMotionRecordSize;
    const std::int32_t index = scripted ? set.m_secondMap[slot] : set.m_motionMap[slot];
    const std::uint8_t* p =
        (scripted ? set.m_second : set.m_motion) + size * static_cast<std::uint64_t>(index);
    bool terminated = true;
    // Each part is a 64-byte entry with the motion name first and the visAnim name right after it:
    // part 3 starts at 192.
    for (int k = 0; k < kMotionPartCount; ++k) {
        // &= evaluates its right side even when terminated is already false; with && the names
        // after a bad one would not be copied.
        terminated &= CopyName(out->part[k].motion, p + k * kPartEntrySize);
        terminated &= CopyName(out->part[k].visAnim, p + k * kPartEntrySize + kMotionNameSize);
    }
    if (!terminated) {
        DebugPrint("ReadMotionRecord: motion slot %d has a name without its end; cut\n", slot);
    }
    // A scripted record has the camera name at 704, so start and loopEnd come 32 bytes later than
    // in a plain one. The four window floats that ReadEventCamera takes from 744 to 759 then push
    // speed and blend to 760 and 764.
    out->start = F32At(p, scripted ? 736 : 704);
    out->loopEnd = F32At(p, scripted ? 740 : 708);
    out->speed = F32At(p, scripted ? 760 : 712);
    out->blend = F32At(p, scripted ? 764 : 716);
    return true;
}

bool ReadEventCamera(const CAnimInfo& set, std::int32_t slot, sEventCamera* out) {
    // Only scripted records are read for a camera, whatever the slot's plain motion is. A camera
    // name without its end is cut and logged, and the result is still true.
    if (!HasMotionRecord(set, slot, true)) {
        return false;
    }
    const std::uint8_t* p = set.m_second + kSecondRecordSize * static_cast<std::uint64_t>(set.m_secondMap[slot]);
    if (!CopyName(out->camera, p + 704)) {
        DebugPrint("ReadEventCamera: the camera name of slot %d has no end; cut\n", slot);
    }
    out->windowA[0] = F32At(p, 744);
    out->windowA[1] = F32At(p, 748);
    out->windowB[0] = F32At(p, 752);
    out->windowB[1] = F32At(p, 756);
    return true;
}

const sAnimVarRecord* GetMotionAction(const CAnimInfo& set, std::int32_t slot) {
    if (slot < 0 || slot >= kMotionSlotCount || set.m_var == nullptr) {
        return nullptr;
    }
    // This map is separate from the two HasMotionRecord uses, so a slot may have a motion and no
    // action record, or the reverse. The pointer returned is into the set's own records and lasts
    // as long as they do.
    const std::int32_t index = set.m_varMap[slot];
    if (index < 0 || static_cast<std::uint32_t>(index) >= set.m_varCount) {
        return nullptr;
    }
    return &set.m_var[index];
}

std::uint32_t CountMotionList(const sAnimVarRecord& record, eMotionActionList list) {
    return record.array[list].count;
}

bool ReadMotionVelStop(const sAnimVarRecord& record, std::uint32_t i, sMotionVelStop* out) {
    return ReadMotionList(record, kMotListVelStop, i, "ReadMotionVelStop", [&](const std::uint8_t* p) {
        // The word at 4 is not read here; start and end sit at 8 and 12, where ReadMotionHide has
        // them at 4 and 8.
        out->cond = U32At(p, 0);
        out->start = F32At(p, 8);
        out->end = F32At(p, 12);
    });
}

bool ReadMotionHide(const sAnimVarRecord& record, std::uint32_t i, sMotionHide* out) {
    return ReadMotionList(record, kMotListHide, i, "ReadMotionHide", [&](const std::uint8_t* p) {
        out->cond = U32At(p, 0);
        out->start = F32At(p, 4);
        out->end = F32At(p, 8);
        out->kind = U32At(p, 12);
    });
}

bool ReadMotionShake(const sAnimVarRecord& record, std::uint32_t i, sMotionShake* out) {
    return ReadMotionList(record, kMotListShake, i, "ReadMotionShake", [&](const std::uint8_t* p) {
        out->cond = U32At(p, 0);
        out->frame = F32At(p, 4);
        out->strength = I32At(p, 8);
        out->padOnly = I32At(p, 12);
    });
}

bool ReadMotionRemoteShake(const sAnimVarRecord& record, std::uint32_t i, sMotionRemoteShake* out) {
    return ReadMotionList(record, kMotListRemoteShake, i, "ReadMotionRemoteShake",
                          [&](const std::uint8_t* p) {
                              out->cond = U32At(p, 0);
                              out->frame = F32At(p, 4);
                              out->time = F32At(p, 8);
                              out->strength = I32At(p, 12);
                              out->range = I32At(p, 16);
                              out->hitPart = I32At(p, 20);
                          });
}

bool ReadMotionCameraWork(const sAnimVarRecord& record, std::uint32_t i, sMotionCameraWork* out) {
    return ReadMotionList(record, kMotListCameraWork, i, "ReadMotionCameraWork", [&](const std::uint8_t* p) {
        out->cond = U32At(p, 0);
        out->start = F32At(p, 4);
        out->end = F32At(p, 8);
        out->kind = I32At(p, 12);
        out->blend = F32At(p, 16);
        out->hold = F32At(p, 20);
        out->mode = U32At(p, 24);
        out->switchA = I32At(p, 28);
        out->switchB = I32At(p, 32);
        F32s(out->value, p, 36, 3);
    });
}

bool ReadMotionLookAtCamera(const sAnimVarRecord& record, std::uint32_t i, sMotionLookAtCamera* out) {
    return ReadMotionList(
        record, kMotListLookAtCamera, i, "ReadMotionLookAtCamera", [&](const std::uint8_t* p) {
            out->cond = U32At(p, 0);
            out->frame = F32At(p, 4);
            out->inFrames = F32At(p, 8);
            out->hold = F32At(p, 12);
            out->outFrames = F32At(p, 16);
            // Two ends with the same layout 32 bytes apart: part at 20 and 52, joint at 24 and 56,
            // offset at 40 and 72. Each joint name has 16 bytes before its offset starts.
            out->partA = I32At(p, 20);
            CopyField(out->jointA, p + 24, sizeof(out->jointA), "ReadMotionLookAtCamera", i);
            F32s(out->offsetA, p, 40, 3);
            out->partB = I32At(p, 52);
            CopyField(out->jointB, p + 56, sizeof(out->jointB), "ReadMotionLookAtCamera", i);
            F32s(out->offsetB, p, 72, 3);
            out->noFieldTest = I32At(p, 84);
        });
}

bool ReadMotionTransformEvent(const sAnimVarRecord& record, std::uint32_t i, sMotionTransformEvent* out) {
    return ReadMotionList(record, kMotListTransform, i, "ReadMotionTransformEvent",
                          [&](const std::uint8_t* p) {
                              out->cond = U32At(p, 0);
                              out->frame = F32At(p, 4);
                              out->kind = I32At(p, 8);
                          });
}

bool ReadMotionEvent(const sAnimVarRecord& record, std::uint32_t i, sMotionEvent* out) {
    return ReadMotionList(record, kMotListEvent, i, "ReadMotionEvent", [&](const std::uint8_t* p) {
        out->cond = U32At(p, 0);
        // type comes before frame here, the other way round from ReadMotionTransformEvent, where
        // the frame is at 4 and the kind at 8.
        out->type = I32At(p, 4);
        out->frame = F32At(p, 8);
        out->value = I32At(p, 12);
    });
}

bool ReadMotionSound(const sAnimVarRecord& record, std::uint32_t i, sMotionSound* out) {
    return ReadMotionList(record, kMotListSound, i, "ReadMotionSound", [&](const std::uint8_t* p) {
        // Sound events have no condition word; offset 0 is the style. The flag at 40 limits the
        // cue name to 32 bytes.
        out->style = U32At(p, 0);
        out->frame = F32At(p, 4);
        std::memcpy(out->cue, p + 8, kMotionCueNameSize);
        if (std::memchr(out->cue, '\0', kMotionCueNameSize) == nullptr) {
            DebugPrint("ReadMotionSound: cue of sound event %u has no end; cut\n", i);
        }
        out->cue[kMotionCueNameSize - 1] = '\0';
        out->flag = U32At(p, 40);
        out->end = F32At(p, 44);
        out->part = I32At(p, 48);
    });
}

bool ReadMotionScreenEffect(const sAnimVarRecord& record, std::uint32_t i, sMotionScreenEffect* out) {
    return ReadMotionList(record, kMotListScreenEffect, i, "ReadMotionScreenEffect",
                          [&](const std::uint8_t* p) {
                              DecodeEffectHead(p, i, "ReadMotionScreenEffect", out);
                              F32s(out->offset, p, 76, 3);
                              F32s(out->rotation, p, 88, 3);
                              F32s(out->scale, p, 100, 3);
                              out->flag = U32At(p, 112);
                              F32s(out->colour, p, 116, 3);
                          });
}

bool ReadMotionAttachEffect(const sAnimVarRecord& record, std::uint32_t i, sMotionAttachEffect* out) {
    return ReadMotionList(record, kMotListAttachEffect, i, "ReadMotionAttachEffect",
                          [&](const std::uint8_t* p) {
                              DecodeEffectHead(p, i, "ReadMotionAttachEffect", out);
                              out->part = I32At(p, 76);
                              CopyField(out->joint, p + 80, sizeof(out->joint), "ReadMotionAttachEffect", i);
                              out->followRotation = I32At(p, 96);
                              F32s(out->offset, p, 100, 3);
                              F32s(out->rotation, p, 112, 3);
                              // scale ends at 135 and flag is at 140; the word between them is not
                              // read. The layout therefore differs from the screen effect's, where
                              // flag follows scale directly.
                              F32s(out->scale, p, 124, 3);
                              out->flag = U32At(p, 140);
                              out->groundSnap = I32At(p, 144);
                              F32s(out->colour, p, 148, 3);
                              out->request = I32At(p, 160);
                              out->notForPad = I32At(p, 164);
                              out->enemyValue = I32At(p, 168);
                          });
}

bool ReadMotionVoiceId(const sAnimVarRecord& record, std::uint32_t i, sMotionVoiceId* out) {
    return ReadMotionList(record, kMotListVoiceId, i, "ReadMotionVoiceId", [&](const std::uint8_t* p) {
        DecodeVoiceHead(p, out);
        for (int k = 0; k < kMotionVoiceIds; ++k) {
            out->ids[k] = I32At(p, 16 + 4 * static_cast<std::size_t>(k));
        }
    });
}

bool ReadMotionVoiceKind(const sAnimVarRecord& record, std::uint32_t i, sMotionVoiceKind* out) {
    return ReadMotionList(record, kMotListVoiceKind, i, "ReadMotionVoiceKind", [&](const std::uint8_t* p) {
        DecodeVoiceHead(p, out);
        out->kind = I32At(p, 16);
    });
}

void DecodeCharaParamSub(const std::uint8_t* bytes, sCharaParamSub* out) {
    // Ten 2-byte words fill bytes 0 to 19 and eleven floats 20 to 63: together the 64 bytes that
    // CActionCtrl::GetParamSet steps over to reach the transformed set.
    for (int n = 0; n < 10; ++n) {
        out->word[n] = I16At(bytes, 2 * static_cast<std::size_t>(n));
    }
    for (int n = 0; n < 11; ++n) {
        out->factor[n] = F32At(bytes, 20 + 4 * static_cast<std::size_t>(n));
    }
}

void DecodeLevelRow(const std::uint8_t* bytes, bool player, sLevelRow* out) {
    for (int n = 0; n < 12; ++n) {
        out->word[n] = I16At(bytes, 2 * static_cast<std::size_t>(n));
    }
    out->playerWord = player ? U32At(bytes, 24) : 0;
}

bool BindActionParamTable(const void* data, std::uint64_t size) {
    // The old table goes first, so after a false return nothing is bound, rather than the previous
    // table. Pointers into the old records are dead from here on.
    ClearActionParamTable();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr) {
        DebugPrint("BindActionParamTable: table %d is missing\n", kActionParamFile);
        return false;
    }
    // Counted whole first: a bad count anywhere leaves nothing bound.
    std::uint64_t at = 0;
    std::uint64_t total = 0;
    ActionParamTable table;
    // Each category is a 4-byte count followed by that many records. With counts 2 and 3, first
    // becomes 0 and 2, and the second count lies at 4 + 2 * kActionParamSize.
    for (int c = 0; c < kActionKindCount; ++c) {
        if (at > size || size - at < 4) {
            DebugPrint("BindActionParamTable: table %d ends before category %d's count\n", kActionParamFile,
                       c);
            return false;
        }
        const std::uint32_t count = U32At(bytes, at);
        at += 4;
        // Dividing the bytes left bounds count before it is used to step at or to size the
        // allocation; size - at cannot wrap, as 4 bytes were just found there.
        if (count > (size - at) / kActionParamSize) {
            DebugPrint(
                "BindActionParamTable: category %d's %u records pass the end of table %d (%llu bytes)\n", c,
                count, kActionParamFile, static_cast<unsigned long long>(size));
            return false;
        }
        table.first[c] = static_cast<std::uint32_t>(total);
        table.count[c] = count;
        total += count;
        at += std::uint64_t{count} * kActionParamSize;
    }
    // nothrow turns a failed allocation into null for the test below. A file of empty categories
    // still gets a block of one record.
    table.records.reset(new (std::nothrow) sActionParam[total > 0 ? total : 1]);
    if (table.records == nullptr) {
        return false;
    }
    // The second pass walks the same path with counts already checked, so it needs no range tests;
    // the 4 added per category skips its count.
    at = 0;
    for (int c = 0; c < kActionKindCount; ++c) {
        at += 4;
        for (std::uint32_t n = 0; n < table.count[c]; ++n) {
            DecodeActionParam(bytes + at, &table.records[table.first[c] + n]);
            at += kActionParamSize;
        }
    }
    for (int c = 0; c < kActionKindCount; ++c) {
        table.view.count[c] = table.count[c];
        // An empty category gets null, as its first index may equal total and lie outside the
        // records. CActionCtrl::SetScript takes a null list 0 as a sign that the table is not
        // bound yet.
        table.view.list[c] = table.count[c] > 0 ? &table.records[table.first[c]] : nullptr;
    }
    // Moving the unique_ptr hands over the same heap block, so the pointers in view stay right.
    // Copying the records to a new block would break them.
    g_params = std::move(table);
    return true;
}

void ClearActionParamTable() {
    // Assigning an empty table frees the records and resets the view with them, so the two cannot
    // get out of step.
    g_params = ActionParamTable{};
}

const sActionParamTable* GetCommonActionParamTable() {
    return &g_params.view;
}

const sActionParam* GetActionParam(std::int32_t kind, std::int32_t number) {
    return g_params.view.Find(kind, number);
}

std::uint32_t GetActionParamCount(std::int32_t kind) {
    return kind < 0 || kind >= kActionKindCount ? 0 : g_params.count[kind];
}
