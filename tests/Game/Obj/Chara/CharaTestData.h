#pragma once
// A character's action data built in code: a common motion set with the motions of the common action
// table's basic actions, an action table with combo rows and attack records, and action-parameter
// records whose windows are open except in damage and defeat.

#include "Game/Global/ActionData.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/ActionDataWriter.h"

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace charatest {

using Bytes = std::vector<std::uint8_t>;

// The debug log's lines while it lives.
struct LogLines {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink{[this](std::string_view line) { lines.emplace_back(line); }};
};

// Draws taken from a script first, then from the character's own stream.
template <class Chara> class ScriptedDraws : public Chara {
public:
    std::uint32_t Rand() override {
        if (draws.empty()) {
            return Chara::Rand();
        }
        const std::uint32_t d = draws.front();
        draws.pop_front();
        return d;
    }
    std::deque<std::uint32_t> draws;
};

inline sMotionRecord Motion(const char* name, float loopEnd, float speed = 1.0f) {
    sMotionRecord record;
    std::strncpy(record.part[0].motion, name, kMotionNameSize - 1);
    record.loopEnd = loopEnd;
    record.speed = speed;
    return record;
}

// A bound motion set: its file and the binder's blocks.
struct MotionSet {
    Bytes file;
    std::vector<sAnimVarRecord> records;
    std::unique_ptr<CAnimInfo> info = std::make_unique<CAnimInfo>();

    explicit MotionSet(const datakit::AnimInfoFile& written)
        : file(datakit::BuildAnimInfoFile(written)) {
        records.resize(CAnimInfo::CalcRecordSize(file.data(), file.size()) / sizeof(sAnimVarRecord) + 1);
        ok = CAnimInfo::CreateAnimInfo(file.data(), file.size(), info.get(), records.data());
    }
    bool ok = false;
};

// Slots of the basic actions (idle, variation, walk, run, the jump chain, step, guard, some damage and
// defeat motions, the attack motions 250..252) with a length each.
inline datakit::AnimInfoFile CommonMotions(bool withTransformed = false) {
    datakit::AnimInfoFile file;
    const auto add = [&](std::int32_t slot, float length) {
        file.motionSlots.push_back(slot);
        file.motions.push_back(Motion(("m" + std::to_string(slot)).c_str(), length));
    };
    add(0, 40.0f);
    add(1, 30.0f);
    add(2, 32.0f);
    add(4, 24.0f);
    for (std::int32_t slot = 9; slot <= 16; ++slot) {
        add(slot, 10.0f);
    }
    for (std::int32_t slot = 20; slot <= 23; ++slot) {
        add(slot, 20.0f);
    }
    add(29, 20.0f);
    add(158, 20.0f);
    add(173, 30.0f);
    add(178, 20.0f);
    add(179, 12.0f);
    add(180, 12.0f);
    add(181, 12.0f);
    add(182, 12.0f);
    add(230, 15.0f);
    add(231, 15.0f);
    add(250, 30.0f);
    add(251, 20.0f);
    add(252, 26.0f);
    add(390, 20.0f);
    add(391, 18.0f);
    add(392, 18.0f);
    if (withTransformed) {
        add(85, 10.0f);
        add(424, 18.0f);
    }
    // The motion action of attack motion 250 hides the effects over frames 5..9.
    file.varSlots = {250};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    content.hides = {{0, 5.0f, 9.0f, 0}};
    file.varContent = {content};
    return file;
}

inline sComboCell Cell(std::uint32_t kind, std::int32_t attack, std::uint32_t special = 0) {
    sComboCell cell;
    cell.kind = kind;
    cell.attackIndex = attack;
    cell.special = special;
    return cell;
}

inline sAtkMotionVariant Variant(std::int32_t motion, std::uint32_t style = 0) {
    sAtkMotionVariant v;
    v.cond.style = style;
    v.motion = motion;
    return v;
}

// Attack records: 0 plays motion 250 with a cancel window from 10 to the end, 1 plays 251, 2 plays
// 252 only in style 1 or 2. Every attack kind's first row holds cell kind 1 of attack 0.
inline datakit::ActionTableFile CommonActionTableFile() {
    datakit::ActionTableFile file;
    for (auto& rows : file.comboRows) {
        std::array<sComboCell, kComboColumns> row{};
        row[0] = Cell(1, 0);
        rows = {row};
    }
    file.values.fill(0xFFFFFFFFu);
    file.values[kActValueQuickStep] = 1;
    datakit::ActionTableFile::AttackContent first;
    first.variants = {Variant(250)};
    sAtkTiming timing;
    timing.start = 10.0f;
    timing.end = -1.0f;
    timing.comboFrame = 12.0f;
    timing.turnRate = 1.0f;
    first.timings = {timing};
    datakit::ActionTableFile::AttackContent second;
    second.variants = {Variant(251)};
    datakit::ActionTableFile::AttackContent styled;
    styled.variants = {Variant(252, 2)};
    file.attacks = {first, second, styled};
    return file;
}

struct ActionTable {
    Bytes file;
    std::vector<std::uint8_t> block;
    sActionTable table;
    explicit ActionTable(const datakit::ActionTableFile& written)
        : file(datakit::BuildActionTableFile(written)) {
        block.resize(CalcActionTableSize(file.data(), file.size()) + 16);
        ok = CreateActionTable(file.data(), file.size(), &table, block.data());
    }
    bool ok = false;
};

// One record per action of the common table; every window open, except out of damage and defeat.
inline std::array<std::vector<sActionParam>, kActionKindCount> OpenParams() {
    std::array<std::vector<sActionParam>, kActionKindCount> lists;
    const sActionDescTable* table = GetCommonActionTable();
    for (int c = 0; c < kActionKindCount; ++c) {
        sActionParam p;
        for (int t = 0; t < kActionKindCount; ++t) {
            p.windowStart[t] = 0.0f;
            p.windowEnd[t] = 1.0e6f;
        }
        if (c == kActDamage || c == kActDead) {
            for (int t = 0; t < kActionKindCount; ++t) {
                p.windowStart[t] = 1.0f;
                p.windowEnd[t] = 0.0f;
            }
        }
        lists[static_cast<std::size_t>(c)].assign(table->count[c] > 0 ? table->count[c] : 16u, p);
    }
    return lists;
}

// A view over lists (which must outlive it).
inline sActionParamTable ViewOf(const std::array<std::vector<sActionParam>, kActionKindCount>& lists) {
    sActionParamTable view;
    for (int c = 0; c < kActionKindCount; ++c) {
        view.list[c] = lists[static_cast<std::size_t>(c)].empty() ? nullptr : lists[static_cast<std::size_t>(c)].data();
        view.count[c] = static_cast<std::uint32_t>(lists[static_cast<std::size_t>(c)].size());
    }
    return view;
}

} // namespace charatest
