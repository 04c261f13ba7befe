// Any bytes as an animation-info, action-table, AI rule or action-parameter file (the first byte picks
// which): a file the builders accept is walked whole inside its bytes, every typed record is read out of
// it, and a refused one writes nothing.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Brain/AIData.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Each run takes its first byte as a selector and feeds the remaining bytes to one of four
// loaders. Three of them are asked for a size first, get a buffer made from the answer, and then
// fill it; the parameter table is bound without a buffer. For animation info and action tables,
// the arrays in the built records are checked against the input's range before the typed readers
// run over them. Reader results are discarded, so a run fails only by an abort or a memory fault.
// The memory regions are started here, once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

namespace {

// Every element the built data points at lies inside the file.
void CheckInside(const CountedArray& array, std::uint32_t element, const std::uint8_t* data,
                 std::size_t size) {
    // An empty array passes whatever its pointer holds, since no element is read through it.
    if (array.count == 0) {
        return;
    }
    // The product is taken in 64 bits because a large count could wrap in 32: 0x40000000 elements
    // of 4 bytes would come out as 0 and pass. An array ending exactly at data + size is accepted.
    // Both callers pass an element of 1, so the test covers count bytes.
    if (array.data < data || array.data + std::uint64_t{array.count} * element > data + size) {
        std::abort();
    }
}

// Reads elements 0 to one past the list's count (at most 256).
template <typename Read> void ReadEach(std::uint32_t count, Read read) {
    // A count of 3 reads indices 0 to 3, and a count of 0 still reads index 0, so the reader has
    // to refuse the last one. From a count of 256 up, the cap stops at index 255, which bounds the
    // time a huge count can take.
    for (std::uint32_t i = 0; i <= count && i < 256; ++i) {
        read(i);
    }
}

// Reads every typed record of the bound data; the readers check each index against its list.
void ReadTyped(const CAnimInfo& info) {
    sMotionRecord record;
    // The slots start one below zero and end on kMotionSlotCount itself, so both ends are
    // overstepped by one.
    for (std::int32_t slot = -1; slot <= kMotionSlotCount; ++slot) {
        (void)ReadMotionRecord(info, slot, false, &record);
        (void)ReadMotionRecord(info, slot, true, &record);
        // A slot without an action gives null and has no lists to walk.
        if (const sAnimVarRecord* action = GetMotionAction(info, slot)) {
            sMotionVelStop stop;
            sMotionHide hide;
            // This loop and the next follow the full count plus one index, without the 256 cap
            // that ReadEach applies.
            for (std::uint32_t i = 0; i <= CountMotionList(*action, kMotListVelStop); ++i) {
                (void)ReadMotionVelStop(*action, i, &stop);
            }
            for (std::uint32_t i = 0; i <= CountMotionList(*action, kMotListHide); ++i) {
                (void)ReadMotionHide(*action, i, &hide);
            }
            sMotionShake shake;
            sMotionRemoteShake remote;
            sMotionTransformEvent transform;
            sMotionEvent event;
            // The lambdas capture the scratch records by reference, which holds because ReadEach
            // calls them before it returns.
            ReadEach(CountMotionList(*action, kMotListShake),
                     [&](std::uint32_t i) { (void)ReadMotionShake(*action, i, &shake); });
            ReadEach(CountMotionList(*action, kMotListRemoteShake),
                     [&](std::uint32_t i) { (void)ReadMotionRemoteShake(*action, i, &remote); });
            sMotionCameraWork work;
            sMotionLookAtCamera look;
            ReadEach(CountMotionList(*action, kMotListCameraWork),
                     [&](std::uint32_t i) { (void)ReadMotionCameraWork(*action, i, &work); });
            ReadEach(CountMotionList(*action, kMotListLookAtCamera),
                     [&](std::uint32_t i) { (void)ReadMotionLookAtCamera(*action, i, &look); });
            ReadEach(CountMotionList(*action, kMotListEvent),
                     [&](std::uint32_t i) { (void)ReadMotionEvent(*action, i, &event); });
            ReadEach(CountMotionList(*action, kMotListTransform),
                     [&](std::uint32_t i) { (void)ReadMotionTransformEvent(*action, i, &transform); });
            sMotionSound sound;
            sMotionVoiceId voiceId;
            sMotionVoiceKind voiceKind;
            sMotionScreenEffect screen;
            sMotionAttachEffect attached;
            ReadEach(CountMotionList(*action, kMotListSound),
                     [&](std::uint32_t i) { (void)ReadMotionSound(*action, i, &sound); });
            ReadEach(CountMotionList(*action, kMotListVoiceId),
                     [&](std::uint32_t i) { (void)ReadMotionVoiceId(*action, i, &voiceId); });
            ReadEach(CountMotionList(*action, kMotListVoiceKind),
                     [&](std::uint32_t i) { (void)ReadMotionVoiceKind(*action, i, &voiceKind); });
            ReadEach(CountMotionList(*action, kMotListScreenEffect),
                     [&](std::uint32_t i) { (void)ReadMotionScreenEffect(*action, i, &screen); });
            ReadEach(CountMotionList(*action, kMotListAttachEffect),
                     [&](std::uint32_t i) { (void)ReadMotionAttachEffect(*action, i, &attached); });
        }
    }
}

// Works through the combo cells, then the action values, then each attack's lists, stepping one
// past the end of each range unless a cap stops it sooner.
void ReadTyped(const sActionTable& table) {
    sComboCell cell;
    for (std::int32_t kind = 0; kind <= kActionCategoryCount; ++kind) {
        // The last kind equals kActionCategoryCount and has no entry in categoryCount, so indexing
        // it here would overrun the array. A row count of 1 is used instead, which asks that kind
        // for rows 0 and 1.
        const std::uint32_t rows = kind < kActionCategoryCount ? table.categoryCount[kind] : 1;
        for (std::uint32_t row = 0; row <= rows && row < 64; ++row) {
            for (std::int32_t column = 0; column <= kComboColumns; ++column) {
                (void)ReadComboCell(table, kind, static_cast<std::int32_t>(row), column, &cell);
            }
        }
    }
    for (std::int32_t v = -1; v <= kActionValueCount; ++v) {
        (void)GetActValue(&table, v);
    }
    // The index equal to attackCount is asked for on purpose; the null check below then skips
    // whatever has no record.
    for (std::uint32_t a = 0; a <= table.attackCount && a < 256; ++a) {
        const sAttackData* attack = GetAttackRecord(&table, static_cast<std::int32_t>(a));
        if (attack == nullptr) {
            continue;
        }
        sAtkMotionVariant variant;
        sAtkTiming timing;
        sAtkAttrWindow attr;
        sAtkVelStop stop;
        sAtkCommandKey key;
        float frame = 0.0f;
        ReadEach(CountAttackList(*attack, kAtkListMotion),
                 [&](std::uint32_t i) { (void)ReadMotionVariant(*attack, i, &variant); });
        ReadEach(CountAttackList(*attack, kAtkListTiming),
                 [&](std::uint32_t i) { (void)ReadTiming(*attack, i, &timing); });
        ReadEach(CountAttackList(*attack, kAtkListAttr),
                 [&](std::uint32_t i) { (void)ReadAttrWindow(*attack, i, &attr); });
        ReadEach(CountAttackList(*attack, kAtkListVelStop),
                 [&](std::uint32_t i) { (void)ReadVelStop(*attack, i, &stop); });
        sAtkHit hit;
        sAtkShape shape;
        sAtkHold hold;
        sAtkPush push;
        sAtkHeatEvent heat;
        sAtkShot shot;
        ReadEach(CountAttackList(*attack, kAtkListHit),
                 [&](std::uint32_t i) { (void)ReadAtkHit(*attack, i, &hit); });
        ReadEach(CountAttackList(*attack, kAtkListShape),
                 [&](std::uint32_t i) { (void)ReadAtkShape(*attack, i, &shape); });
        ReadEach(CountAttackList(*attack, kAtkListHold),
                 [&](std::uint32_t i) { (void)ReadAtkHold(*attack, i, &hold); });
        ReadEach(CountAttackList(*attack, kAtkListImpulse),
                 [&](std::uint32_t i) { (void)ReadAtkPush(*attack, i, &push); });
        ReadEach(CountAttackList(*attack, kAtkListHeat),
                 [&](std::uint32_t i) { (void)ReadAtkHeatEvent(*attack, i, &heat); });
        ReadEach(CountAttackList(*attack, kAtkListShot),
                 [&](std::uint32_t i) { (void)ReadAtkShot(*attack, i, &shot); });
        sAtkShotHit shotHit;
        sAtkShotMove shotMove;
        ReadEach(CountAttackList(*attack, kAtkListShotHit),
                 [&](std::uint32_t i) { (void)ReadAtkShotHit(*attack, i, &shotHit); });
        ReadEach(CountAttackList(*attack, kAtkListShotMove),
                 [&](std::uint32_t i) { (void)ReadAtkShotMove(*attack, i, &shotMove); });
        (void)ReadCommandKey(*attack, &key);
        (void)ReadLastHitFrame(*attack, &frame);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Without a first byte there is no selector, and the range from bytes + 1 to bytes + size
    // would run backwards.
    if (size == 0) {
        return 0;
    }
    // 0 is animation info, 1 the action table, 3 the action parameters, and 2 falls to the last
    // branch, the AI rules. A first byte of 7 gives 3.
    const std::uint8_t selector = bytes[0] % 4;
    // A copy of its own size, so reading one byte past the end is seen.
    const std::vector<std::uint8_t> file(bytes + 1, bytes + size);
    // A one-byte input leaves an empty file, so the loaders also meet a length of 0, possibly with
    // a null pointer.
    const std::uint8_t* data = file.data();
    const std::size_t length = file.size();
    if (selector == 0) {
        const std::uint64_t recordBytes = CAnimInfo::CalcRecordSize(data, length);
        // The division rounds down, so the extra record covers a remainder and keeps the buffer
        // non-empty when the size is 0.
        std::vector<sAnimVarRecord> records(recordBytes / sizeof(sAnimVarRecord) + 1);
        auto info = std::make_unique<CAnimInfo>();
        if (CAnimInfo::CreateAnimInfo(data, length, info.get(), records.data())) {
            // Records are indexed directly up to m_varCount, so the size computed above must have
            // covered that many.
            for (std::uint32_t k = 0; k < info->m_varCount; ++k) {
                for (const CountedArray& array : records[k].array) {
                    CheckInside(array, 1, data, length);
                }
            }
            // The readers follow the array pointers, so they run only after every array has passed
            // CheckInside.
            ReadTyped(*info);
        }
    } else if (selector == 1) {
        // The 16 spare bytes keep the block non-empty even when the computed size is 0.
        std::vector<std::uint8_t> block(CalcActionTableSize(data, length) + 16);
        sActionTable table;
        if (CreateActionTable(data, length, &table, block.data())) {
            for (std::uint32_t a = 0; a < table.attackCount; ++a) {
                for (const CountedArray& array : table.attacks[a].array) {
                    CheckInside(array, 1, data, length);
                }
            }
            ReadTyped(table);
        }
    } else if (selector == 3) {
        // The getters below take no table argument: they work on shared state that this call
        // binds.
        if (BindActionParamTable(data, length)) {
            for (std::int32_t kind = -1; kind <= kActionKindCount; ++kind) {
                for (std::uint32_t n = 0; n <= GetActionParamCount(kind) && n < 4096; ++n) {
                    if (const sActionParam* p = GetActionParam(kind, static_cast<std::int32_t>(n))) {
                        // The volatile store keeps the compiler from dropping the load, so the
                        // record's memory is really touched.
                        volatile float sink = p->windowEnd[kActionKindCount - 1];
                        (void)sink;
                    }
                }
            }
        }
        // This runs after a refused bind too, so that no binding outlives the file, which is freed
        // on return.
        ClearActionParamTable();
    } else {
        // Only the building is exercised here; the rules are not read back.
        std::vector<sAIRule> rules(CAIData::GetRuleBufferSize(data, length) / sizeof(sAIRule) + 1);
        auto ai = std::make_unique<CAIData>();
        (void)CAIData::CreateAIData(data, length, ai.get(), rules.data());
    }
    return 0;
}
