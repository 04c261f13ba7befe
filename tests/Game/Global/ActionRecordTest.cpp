// The typed records of the action data: what the writers put in comes back out of the binder's spans,
// and indices outside a list are refused with a log line.
#include "Game/Global/ActionData.h"

#include "platform/os/DebugLog.h"
#include "tools/datakit/ActionDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sink is declared after the vector, so it is built second and destroyed first, and the
// callback has a live vector for as long as it is installed. The callback captures this, so an
// instance has to stay at the address where it was made.
struct LogLines {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink{[this](std::string_view line) { lines.emplace_back(line); }};
};

sComboCell Cell(std::uint32_t kind, std::int32_t attack, std::uint32_t special) {
    sComboCell cell;
    cell.kind = kind;
    cell.attackIndex = attack;
    cell.special = special;
    return cell;
}

// Both table tests read this one content, so the sizes here decide which indices they may use: two
// rows in combo list 2, two variants, one timing, one attribute window, one velocity stop and two
// attacks. Adding an entry to a list makes the matching refusal row in the second test a valid
// index.
datakit::ActionTableFile TypedTable() {
    datakit::ActionTableFile file;
    std::array<sComboCell, kComboColumns> row{};
    row[0] = Cell(1, 0, 0);
    // Column 19 is the last that can be read; the refusal test uses 20 as the first one outside.
    row[19] = Cell(3, 1, 14);
    // Only list 2 gets rows, so list 0 stays a valid list with nothing in it, which the refusal
    // test needs.
    file.comboRows[2] = {row, row};
    file.values[kActValueQuickStep] = 1;
    // The value is written unsigned and read back signed, so all bits set has to come out as -1.
    file.values[kActValueScript42] = 0xFFFFFFFFu;
    datakit::ActionTableFile::AttackContent attack;
    sAtkMotionVariant variant;
    variant.cond = {2, 3, 4};
    variant.motion = 250;
    variant.loop = 1;
    variant.speed = 1.5f;
    variant.start = -2.0f;
    attack.variants = {variant, variant};
    sAtkTiming timing;
    timing.start = 10.0f;
    timing.end = -1.0f;
    timing.comboFrame = 14.0f;
    timing.turnRate = 0.5f;
    attack.timings = {timing};
    sAtkAttrWindow attr;
    attr.bit = 11;
    attr.start = 2.0f;
    attr.end = 8.0f;
    attr.param[0] = 0.25f;
    attr.param[9] = 9.0f;
    attack.attrs = {attr};
    sAtkVelStop stop;
    stop.start = 3.0f;
    stop.end = 5.0f;
    attack.velStops = {stop};
    attack.command = sAtkCommandKey{2, 17};
    // Two different frames, so that reading the last one (12) can be told from reading the first
    // (4).
    attack.hitFrames = {4.0f, 12.0f};
    attack.shapes = {sAtkShape{}, sAtkShape{}};
    // The second attack has no content. It still gets a record, but without a command key or a hit
    // frame.
    file.attacks = {attack, {}};
    return file;
}

// Keeps the file bytes, the work block and the table made from them together, so the first two
// live as long as the table that is read. The file member is filled in the initialiser list
// because the body already needs its final address and size.
struct BoundTable {
    Bytes file;
    std::vector<std::uint8_t> block;
    sActionTable table;
    explicit BoundTable(const datakit::ActionTableFile& written)
        : file(datakit::BuildActionTableFile(written)) {
        // The size has to be asked of the same bytes before the table is created, since the caller
        // supplies the block. The 16 bytes on top are slack beyond the calculated size.
        block.resize(CalcActionTableSize(file.data(), file.size()) + 16);
        // EXPECT is used because a fatal ASSERT returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(CreateActionTable(file.data(), file.size(), &table, block.data()));
    }
};

TEST(ActionRecords, combosValuesAndAttackListsComeBackAsWritten) {
    const BoundTable bound(TypedTable());
    const sActionTable& table = bound.table;
    sComboCell cell;
    // The arguments are list 2, row 1, column 19, which is the cell written as Cell(3, 1, 14).
    ASSERT_TRUE(ReadComboCell(table, 2, 1, 19, &cell));
    EXPECT_EQ(cell.kind, 3u);
    EXPECT_EQ(cell.attackIndex, 1);
    EXPECT_EQ(cell.special, 14u);
    EXPECT_EQ(GetActValue(&table, kActValueQuickStep), 1);
    EXPECT_EQ(GetActValue(&table, kActValueScript42), -1);

    const sAttackData* attack = GetAttackRecord(&table, 0);
    ASSERT_NE(attack, nullptr);
    sAtkMotionVariant variant;
    ASSERT_TRUE(ReadMotionVariant(*attack, 1, &variant));
    // The condition was written as {2, 3, 4}, so its third member has to hold 4.
    EXPECT_EQ(variant.cond.flag2, 4u);
    EXPECT_EQ(variant.motion, 250);
    EXPECT_FLOAT_EQ(variant.speed, 1.5f);
    // The written start is -2, so this holds only if the sign survives.
    EXPECT_LT(variant.start, -1.99f);
    sAtkTiming timing;
    ASSERT_TRUE(ReadTiming(*attack, 0, &timing));
    EXPECT_FLOAT_EQ(timing.comboFrame, 14.0f);
    EXPECT_FLOAT_EQ(timing.end, -1.0f);
    sAtkAttrWindow attr;
    ASSERT_TRUE(ReadAttrWindow(*attack, 0, &attr));
    EXPECT_EQ(attr.bit, 11);
    EXPECT_FLOAT_EQ(attr.param[9], 9.0f);
    sAtkVelStop stop;
    ASSERT_TRUE(ReadVelStop(*attack, 0, &stop));
    EXPECT_FLOAT_EQ(stop.end, 5.0f);
    sAtkCommandKey key;
    ASSERT_TRUE(ReadCommandKey(*attack, &key));
    EXPECT_EQ(key.kind, 2u);
    EXPECT_EQ(key.motion, 17u);
    float lastHit = 0.0f;
    ASSERT_TRUE(ReadLastHitFrame(*attack, &lastHit));
    EXPECT_FLOAT_EQ(lastHit, 12.0f);
    EXPECT_EQ(CountAttackList(*attack, kAtkListShape), 2u);

    const sAttackData* empty = GetAttackRecord(&table, 1);
    ASSERT_NE(empty, nullptr);
    // The key and the hit frame still hold the first attack's values here. Only the return value
    // tells that there was nothing to read.
    EXPECT_FALSE(ReadCommandKey(*empty, &key));
    EXPECT_FALSE(ReadLastHitFrame(*empty, &lastHit));
}

TEST(ActionRecords, indicesOutsideTheirListsAreRefusedWithALogLine) {
    const BoundTable bound(TypedTable());
    const sActionTable& table = bound.table;
    const sAttackData* attack = GetAttackRecord(&table, 0);
    ASSERT_NE(attack, nullptr);
    // The reader is a plain function pointer, so the lambdas below cannot capture and are handed
    // the table and the attack instead. The attack lookup returns a pointer and is compared with
    // null to fit the same signature.
    struct Row {
        const char* name;
        bool (*read)(const sActionTable&, const sAttackData&);
    };
    // Most rows use the first index outside, which equals the count: 2 for the combo rows, the
    // attacks and the variants, 1 for the timings, the attribute windows and the velocity stops,
    // and 20 for the columns.
    const Row rows[] = {
        {"rowPastTheList", [](const sActionTable& t, const sAttackData&) {
             sComboCell c;
             return ReadComboCell(t, 2, 2, 0, &c);
         }},
        {"columnPastTheRow", [](const sActionTable& t, const sAttackData&) {
             sComboCell c;
             return ReadComboCell(t, 2, 0, 20, &c);
         }},
        {"kindAboveTheLists", [](const sActionTable& t, const sAttackData&) {
             sComboCell c;
             return ReadComboCell(t, 13, 0, 0, &c);
         }},
        {"kindWithoutRows", [](const sActionTable& t, const sAttackData&) {
             sComboCell c;
             // List 0 is a valid list, but it has no rows, so even row 0 has to be refused.
             return ReadComboCell(t, 0, 0, 0, &c);
         }},
        {"attackPastTheRecords", [](const sActionTable& t, const sAttackData&) {
             return GetAttackRecord(&t, 2) != nullptr;
         }},
        {"variantPastTheList", [](const sActionTable&, const sAttackData& a) {
             sAtkMotionVariant v;
             return ReadMotionVariant(a, 2, &v);
         }},
        {"timingPastTheList", [](const sActionTable&, const sAttackData& a) {
             sAtkTiming v;
             return ReadTiming(a, 1, &v);
         }},
        {"attrPastTheList", [](const sActionTable&, const sAttackData& a) {
             sAtkAttrWindow v;
             return ReadAttrWindow(a, 1, &v);
         }},
        {"velStopPastTheList", [](const sActionTable&, const sAttackData& a) {
             sAtkVelStop v;
             return ReadVelStop(a, 1, &v);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new collector for each row, so a line logged for an earlier row cannot satisfy the
        // check for this one.
        LogLines log;
        EXPECT_FALSE(row.read(table, *attack));
        EXPECT_FALSE(log.lines.empty());
    }
    // A refused value reads as -1, the same result as a stored 0xFFFFFFFF, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(GetActValue(&table, 14), -1);
    EXPECT_EQ(GetActValue(nullptr, 0), -1);
    EXPECT_EQ(GetAttackRecord(&table, -1), nullptr);
}

// strncpy fills the unused rest of the span with zeros, so these short names end inside their
// fields. Parts 0 and 10 are filled and the others left alone, which lets the test see that names
// do not slip into a neighbouring part.
sMotionRecord Motion(const char* body, float start, float speed) {
    sMotionRecord record;
    std::strncpy(record.part[0].motion, body, kMotionNameSize - 1);
    std::strncpy(record.part[0].visAnim, "vis", kMotionNameSize - 1);
    std::strncpy(record.part[10].motion, "weapon", kMotionNameSize - 1);
    record.start = start;
    record.loopEnd = 30.0f;
    record.speed = speed;
    record.blend = 4.0f;
    return record;
}

// Owns the bytes, the record storage and the info object for as long as a test reads from them.
struct BoundAnimInfo {
    Bytes file;
    std::vector<sAnimVarRecord> records;
    std::unique_ptr<CAnimInfo> info = std::make_unique<CAnimInfo>();
    explicit BoundAnimInfo(Bytes bytes) : file(std::move(bytes)) {
        // The calculated size is in bytes, while the vector counts whole records, which also gives
        // the storage their alignment. Division rounds down and the extra one makes up for it: if
        // a record had 100 bytes and 250 were needed, 2 + 1 records would give 300.
        records.resize(CAnimInfo::CalcRecordSize(file.data(), file.size()) / sizeof(sAnimVarRecord) + 1);
        EXPECT_TRUE(CAnimInfo::CreateAnimInfo(file.data(), file.size(), info.get(), records.data()));
    }
};

datakit::AnimInfoFile TypedAnimInfo() {
    datakit::AnimInfoFile file;
    // Slots and records run in parallel: "idle" goes to slot 0 and "walk" to slot 2. Slot 1 is
    // left as a gap that lookups have to refuse.
    file.motionSlots = {0, 2};
    file.motions = {Motion("idle", 0.0f, 1.0f), Motion("walk", 2.0f, 0.5f)};
    file.secondSlots = {442};
    file.seconds = {Motion("script", 6.0f, 2.0f)};
    sEventCamera camera;
    std::strncpy(camera.camera, "script_cam", kMotionNameSize - 1);
    camera.windowA[0] = 1.0f;
    camera.windowA[1] = -1.0f;
    camera.windowB[0] = 40.0f;
    camera.windowB[1] = 50.0f;
    file.secondCameras = {camera};
    file.varSlots = {2};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    content.velStops = {{0, 1.0f, 3.0f}};
    // The third number is the end and the last one the kind, so the second entry reads back with
    // end -1 and kind 1.
    content.hides = {{0, -1.0f, 9.0f, 0}, {0, 2.0f, -1.0f, 1}};
    file.varContent = {content};
    return file;
}

TEST(ActionRecords, motionRecordsAndMotionActionWindowsComeBackAsWritten) {
    const BoundAnimInfo bound(datakit::BuildAnimInfoFile(TypedAnimInfo()));
    const CAnimInfo& set = *bound.info;
    sMotionRecord record;
    ASSERT_TRUE(ReadMotionRecord(set, 2, false, &record));
    EXPECT_STREQ(record.part[0].motion, "walk");
    EXPECT_STREQ(record.part[0].visAnim, "vis");
    EXPECT_STREQ(record.part[10].motion, "weapon");
    EXPECT_STREQ(record.part[1].motion, "");
    EXPECT_FLOAT_EQ(record.start, 2.0f);
    EXPECT_FLOAT_EQ(record.speed, 0.5f);
    EXPECT_FLOAT_EQ(record.blend, 4.0f);
    // The flag chooses the list to search. Slot 442 exists only in the second list, so it is found
    // with true and missing with false below.
    ASSERT_TRUE(ReadMotionRecord(set, 442, true, &record));
    EXPECT_STREQ(record.part[0].motion, "script");
    EXPECT_FLOAT_EQ(record.start, 6.0f);
    EXPECT_FLOAT_EQ(record.loopEnd, 30.0f);
    EXPECT_FLOAT_EQ(record.speed, 2.0f);
    // Three ways to miss: a gap between used slots, a number past the slots and a negative one.
    EXPECT_FALSE(ReadMotionRecord(set, 1, false, &record));
    EXPECT_FALSE(ReadMotionRecord(set, 603, false, &record));
    EXPECT_FALSE(ReadMotionRecord(set, -1, true, &record));
    EXPECT_FALSE(HasMotionRecord(set, 442, false));
    // The category-15 record's camera sits between its part names and its start frame.
    sEventCamera camera;
    ASSERT_TRUE(ReadEventCamera(set, 442, &camera));
    EXPECT_STREQ(camera.camera, "script_cam");
    EXPECT_FLOAT_EQ(camera.windowA[0], 1.0f);
    EXPECT_FLOAT_EQ(camera.windowA[1], -1.0f);
    EXPECT_FLOAT_EQ(camera.windowB[0], 40.0f);
    EXPECT_FLOAT_EQ(camera.windowB[1], 50.0f);
    EXPECT_FALSE(ReadEventCamera(set, 2, &camera)) << "a motion record has no camera";
    EXPECT_FALSE(ReadEventCamera(set, 603, &camera));

    const sAnimVarRecord* action = GetMotionAction(set, 2);
    ASSERT_NE(action, nullptr);
    // Slot 0 has a motion record but no motion action, so having one does not imply the other.
    EXPECT_EQ(GetMotionAction(set, 0), nullptr);
    sMotionVelStop stop;
    ASSERT_TRUE(ReadMotionVelStop(*action, 0, &stop));
    EXPECT_FLOAT_EQ(stop.end, 3.0f);
    sMotionHide hide;
    ASSERT_TRUE(ReadMotionHide(*action, 1, &hide));
    EXPECT_EQ(hide.kind, 1u);
    EXPECT_FLOAT_EQ(hide.end, -1.0f);
    // The collector starts only here, so the count of two covers exactly the two refused reads:
    // hide 2 of two and velocity stop 1 of one.
    LogLines log;
    EXPECT_FALSE(ReadMotionHide(*action, 2, &hide));
    EXPECT_FALSE(ReadMotionVelStop(*action, 1, &stop));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(ActionRecords, aNameWithoutItsEndIsCutAtItsFieldWithALogLine) {
    Bytes file = datakit::BuildAnimInfoFile(TypedAnimInfo());
    // Record 0's body motion name fills its whole field.
    std::memset(file.data() + 2432, 'a', kMotionNameSize);
    // Binding still succeeds with the endless name, as the constructor checks; the cut happens
    // when the record is read, so the collector is installed after this.
    const BoundAnimInfo bound(std::move(file));
    LogLines log;
    sMotionRecord record;
    ASSERT_TRUE(ReadMotionRecord(*bound.info, 0, false, &record));
    // The last byte of the field is given up for the terminator, so one letter fewer than the
    // field size comes back.
    EXPECT_EQ(std::string(record.part[0].motion), std::string(kMotionNameSize - 1, 'a'));
    EXPECT_FALSE(log.lines.empty());
}

TEST(ActionRecords, parameterSetsAndLevelRowsDecodeFromTheirRecord) {
    datakit::CharaParamContent content;
    content.player = true;
    content.normal.word[3] = 7;
    content.normal.word[7] = 2;
    content.normal.factor[0] = 1.25f; // float 5
    content.transformed.word[3] = 9;
    sLevelRow row;
    row.word[0] = 300;
    row.word[9] = 5000;
    row.playerWord = 0xABCD;
    content.rows = {sLevelRow{}, row};
    const Bytes player = datakit::BuildCharaParamRecord(content);
    // The size does not follow the two rows given: 4 bytes of head, two sets of 64 and room for 99
    // rows of 28 make 2904. Without the player word a row has 24 bytes, and 132 + 99 * 24 gives
    // the 2508 below.
    ASSERT_EQ(player.size(), 2904u);
    sCharaParamSub sub;
    DecodeCharaParamSub(player.data() + 4, &sub);
    EXPECT_EQ(sub.word[3], 7);
    EXPECT_EQ(sub.word[7], 2);
    EXPECT_FLOAT_EQ(sub.Float(5), 1.25f);
    EXPECT_FLOAT_EQ(sub.Float(16), 0.0f);
    DecodeCharaParamSub(player.data() + 68, &sub);
    EXPECT_EQ(sub.word[3], 9);
    sLevelRow decoded;
    // Row 0 is a default row, so the filled one starts a full row size after offset 132. The flag
    // has to match the kind of record, because it goes with the row size.
    DecodeLevelRow(player.data() + 132 + 28, true, &decoded);
    EXPECT_EQ(decoded.word[0], 300);
    EXPECT_EQ(decoded.word[9], 5000);
    EXPECT_EQ(decoded.playerWord, 0xABCDu);

    content.player = false;
    const Bytes common = datakit::BuildCharaParamRecord(content);
    ASSERT_EQ(common.size(), 2508u);
    // The output still holds 0xABCD from the player row, so the zero expected below shows that the
    // decoder overwrites the word when the record has none.
    DecodeLevelRow(common.data() + 132 + 24, false, &decoded);
    EXPECT_EQ(decoded.word[9], 5000);
    EXPECT_EQ(decoded.playerWord, 0u);
}

TEST(ActionRecords, theActionParameterTableBindsWholeOrNotAtAll) {
    std::array<std::vector<sActionParam>, 21> records;
    sActionParam idle;
    idle.gravity = 0.02f;
    idle.keepFacing = 1;
    idle.turnEnd = 40.0f;
    idle.windowStart[6] = 0.0f;
    idle.windowEnd[6] = 99.0f;
    idle.windowStart[20] = 5.0f;
    // List 0 gets two records and list 20, the last, gets one. Lists 1 to 19 stay empty, so even
    // their index 0 has to give null.
    records[0] = {idle, sActionParam{}};
    records[20] = {sActionParam{}};
    const Bytes file = datakit::BuildActionParamTable(records);
    ASSERT_TRUE(BindActionParamTable(file.data(), file.size()));
    const sActionParam* p = GetActionParam(0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->gravity, 0.02f);
    EXPECT_EQ(p->keepFacing, 1);
    EXPECT_FLOAT_EQ(p->turnEnd, 40.0f);
    EXPECT_FLOAT_EQ(p->windowEnd[6], 99.0f);
    EXPECT_FLOAT_EQ(p->windowStart[20], 5.0f);
    EXPECT_EQ(GetActionParamCount(0), 2u);
    EXPECT_NE(GetActionParam(20, 0), nullptr);
    EXPECT_EQ(GetActionParam(0, 2), nullptr);
    EXPECT_EQ(GetActionParam(1, 0), nullptr);
    EXPECT_EQ(GetActionParam(21, 0), nullptr);

    struct Bad {
        const char* name;
        Bytes bytes;
    };
    Bytes countPastEnd = file;
    countPastEnd[0] = 0xFF;
    Bytes cut = file;
    cut.resize(cut.size() - 1);
    const Bad bad[] = {{"countPastTheEnd", countPastEnd}, {"cutShort", cut}, {"empty", {}}};
    for (const Bad& row : bad) {
        SCOPED_TRACE(row.name);
        // The good table is bound again before each bad one, so the null below shows that a failed
        // bind drops the earlier table instead of keeping it.
        ASSERT_TRUE(BindActionParamTable(file.data(), file.size()));
        LogLines log;
        EXPECT_FALSE(BindActionParamTable(row.bytes.data(), row.bytes.size()));
        EXPECT_EQ(GetActionParam(0, 0), nullptr);
        EXPECT_FALSE(log.lines.empty());
    }
    // The binding is shared state that outlasts this test, while the bytes behind it are local, so
    // it is removed before they go.
    ClearActionParamTable();
}

} // namespace
