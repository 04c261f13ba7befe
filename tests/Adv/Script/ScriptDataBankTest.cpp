// Binding compiled story scripts: the part and record tables, the work size, the descriptor queries,
// the bank a mission reads, and scripts whose counts, offsets or opcodes do not hold together.
#include "Adv/Script/ScriptDataBank.h"
#include "tools/datakit/AdvScriptWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using datakit::AdvCommandSpec;
using datakit::AdvPartSpec;
using datakit::Bytes;

// Binds a script into a work buffer of its own and keeps the result in ok. The entries point into
// that buffer, so they must not be used after the Bound is gone, and a copied Bound would still
// refer to the first one's buffer.
struct Bound {
    std::vector<std::uint64_t> work; // 8-byte units keep the pointer tables aligned
    CScriptDataBank bank;
    bool ok = false;

    explicit Bound(const Bytes& script) {
        const std::uint64_t size = CScriptDataBank::GetWorkSize(script.data(), script.size());
        // The division rounds down, so two words are added: one covers the remainder and one is
        // spare. A size of 44 gives 5 + 2 words, or 56 bytes. The buffer is also never empty,
        // which keeps work.data() from being null.
        work.assign(size / 8 + 2, 0);
        ok = bank.SetData(script.data(), script.size(), work.data());
    }
};

// Makes a part with one key and the same two strings each time, so a string argument of 0 or 1 is
// valid in any part built here.
AdvPartSpec Part(std::int32_t value, std::int32_t sub, std::vector<AdvCommandSpec> commands,
                 std::vector<std::int32_t> markers = {}) {
    AdvPartSpec p;
    p.key = {value, sub, 0, 0, 0};
    p.commands = std::move(commands);
    p.markers = std::move(markers);
    p.strings = {"bgm01_loop", "ms00msg00000"};
    return p;
}

TEST(ScriptDataBank, bindsEveryPartWithItsKeyMarkerAndCommandTables) {
    // The first part fills every table, and the second has neither commands nor markers, to show
    // how empty lists are bound.
    const Bytes script = datakit::AdvScriptBytes({
        Part(1, 0, {{kAdvWait, {15}}, {kAdvMessage, {3, 1}}, {kAdvCameraWait, {}}}, {0, 3}),
        Part(2, 1, {}),
    });
    Bound b(script);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.bank.GetCount(), 2);
    const ScriptPartEntry* first = b.bank.GetEntry(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->header->commandCount, 3u);
    EXPECT_EQ(first->keys[0]->args[0], 1);
    ASSERT_NE(first->markers, nullptr);
    // The marker list {0, 3} keeps its order, so the second marker is the one of kind 3.
    EXPECT_EQ(first->markers[1]->kind, 3);
    EXPECT_EQ(first->commands[0]->opcode, kAdvWait);
    EXPECT_EQ(first->commands[0]->Int(0), 15);
    EXPECT_EQ(first->commands[1]->opcode, kAdvMessage);
    EXPECT_EQ(first->commands[2]->opcode, kAdvCameraWait);
    // The message's arguments are {3, 1}: the second one, 1, is the string index and selects the
    // second of the strings that Part adds. An index past the table gives null, not a stray
    // pointer.
    EXPECT_STREQ(CScriptDataBank::GetString(first, first->commands[1]->Int(1)), "ms00msg00000");
    EXPECT_EQ(CScriptDataBank::GetString(first, 1000), nullptr);
    // The pointers reach the copy in the work buffer, not the caller's bytes.
    const auto* work = reinterpret_cast<const std::uint8_t*>(b.work.data());
    const auto* header = reinterpret_cast<const std::uint8_t*>(first->header);
    // Accepts just the first script.size() bytes of the buffer, so the copy has to sit at its
    // front, ahead of the entries and pointer tables.
    EXPECT_TRUE(header >= work && header < work + script.size());

    const ScriptPartEntry* second = b.bank.GetEntry(1);
    ASSERT_NE(second, nullptr);
    // An empty marker list is bound as a null pointer, so a reader has to check it before use. The
    // part itself still has an entry.
    EXPECT_EQ(second->markers, nullptr);
    EXPECT_EQ(second->header->commandCount, 0u);
    EXPECT_EQ(b.bank.GetEntry(2), nullptr);
    EXPECT_EQ(b.bank.GetEntry(-1), nullptr);
}

TEST(ScriptDataBank, workSizeIsTheRoundedScriptThePartEntriesAndOnePointerPerRecord) {
    const Bytes script = datakit::AdvScriptBytes({Part(1, 0, {{kAdvWait, {1}}, {kAdvWait, {2}}}, {0}),
                                                  Part(2, 0, {{kAdvPreloadOn, {}}})});
    // Rounds up to a multiple of 16: 100 bytes become 112, and 112 stay 112. What follows the copy
    // in the buffer then starts on a 16-byte boundary relative to its start.
    const std::uint64_t rounded = (script.size() + 15) / 16 * 16;
    // keys 1 + 1, markers 1, commands 2 + 1
    EXPECT_EQ(CScriptDataBank::GetWorkSize(script.data(), script.size()),
              rounded + 2 * sizeof(ScriptPartEntry) + 6 * sizeof(void*));
    const Bytes empty = datakit::AdvScriptBytes({});
    EXPECT_EQ(CScriptDataBank::GetWorkSize(empty.data(), empty.size()), (empty.size() + 15) / 16 * 16);
    Bound b(empty);
    // A script without parts is still a valid one. Binding succeeds, and the count of 0 tells it
    // from a bank with content.
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.bank.GetCount(), 0);
}

TEST(ScriptDataBank, aSinglePartBindsWithoutADirectory) {
    const Bytes part = datakit::AdvPartBytes(Part(5, 2, {{kAdvHide, {4}}}));
    const std::uint64_t size = CScriptDataBank::GetPartWorkSize(part.data(), part.size());
    // One entry, plus a pointer for the single key and one for the single command. The part's own
    // bytes are rounded as a whole script's are.
    EXPECT_EQ(size, (part.size() + 15) / 16 * 16 + sizeof(ScriptPartEntry) + 2 * sizeof(void*));
    // One extra word makes up for the division rounding down.
    std::vector<std::uint64_t> work(size / 8 + 1);
    CScriptDataBank bank;
    ASSERT_TRUE(bank.SetPartData(part.data(), part.size(), work.data()));
    ASSERT_NE(bank.GetEntry(0), nullptr);
    EXPECT_EQ(bank.GetEntry(0)->commands[0]->opcode, kAdvHide);
}

TEST(ScriptDataBank, nullOrEmptyInputBindsNothing) {
    const Bytes script = datakit::AdvScriptBytes({Part(1, 0, {})});
    std::vector<std::uint64_t> work(64);
    CScriptDataBank bank;
    // Each call spoils one argument and leaves the other two usable, so a refusal can come only
    // from that argument. The same bank is used throughout and must still hold nothing at the end.
    EXPECT_FALSE(bank.SetData(nullptr, script.size(), work.data()));
    EXPECT_FALSE(bank.SetData(script.data(), script.size(), nullptr));
    EXPECT_FALSE(bank.SetData(script.data(), 0, work.data()));
    EXPECT_EQ(bank.GetCount(), 0);
}

// Byte offset of the first part's header in a script.
std::size_t FirstPart(const Bytes& script) {
    // Block header (12 bytes, one section) then the directory list.
    std::uint32_t section = 0;
    // The word at byte 12 is the offset of the first section, and the word 20 bytes into that
    // section is the first part's offset from the section's start. With section 16 and entry 24,
    // the second read is at byte 36 and the result is 40. Nothing is checked here, so the script
    // must be well formed and have a part.
    std::memcpy(&section, script.data() + 12, 4);
    std::uint32_t entry = 0;
    std::memcpy(&entry, script.data() + section + 20, 4);
    return section + entry;
}

// Overwrites four bytes in place, in the machine's byte order. The caller must keep at + 4 within
// the array.
void Poke(Bytes& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(ScriptDataBank, aPartThatDoesNotHoldTogetherIsDroppedAndTheOthersStay) {
    struct Case {
        const char* name;
        std::size_t word; // word of the first part's header, or of its first command
        bool command;
        std::uint32_t value;
    };
    // The rows cover counts, offsets, alignment and opcodes. The large values also catch sums done
    // in 32 bits: 0x40000000 keys times any record size divisible by four wraps to 0 and would
    // look harmless, and 0xFFFFFF00 wraps when a part's position is added to it. Offsets 2 and 6
    // fail because they are not multiples of four.
    const Case cases[] = {
        {"command count past the part", 3, false, 100000},
        {"command list offset past the part", 7, false, 0xFFFFFF00u},
        {"key count past the part", 1, false, 0x40000000u},
        {"marker count past the part", 2, false, 5000},
        {"string table past the part", 4, false, 0x7FFFFFFFu},
        {"key list off a word boundary", 5, false, 2},
        {"command list off a word boundary", 7, false, 6},
        {"opcode outside the table", 0, true, 43},
        {"negative opcode", 0, true, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes script = datakit::AdvScriptBytes({Part(1, 0, {{kAdvWait, {1}}}), Part(2, 0, {{kAdvHide, {0}}})});
        const std::size_t part = FirstPart(script);
        std::uint32_t commandOffset = 0;
        // Byte 28 is header word 7, the command list's offset counted from the start of the part.
        std::memcpy(&commandOffset, script.data() + part + 28, 4);
        // A header row turns its word number into bytes, so word 3 is byte 12 of the part. A
        // command row goes to the first word of the first command, which is the opcode.
        Poke(script, c.command ? part + commandOffset : part + 4 * c.word, c.value);
        Bound b(script);
        EXPECT_TRUE(b.ok);
        // The damaged part keeps its place in the count, so the second one stays at index 1.
        // Callers therefore have to check each entry for null even when the index is within the
        // count.
        EXPECT_EQ(b.bank.GetCount(), 2);
        EXPECT_EQ(b.bank.GetEntry(0), nullptr);
        ASSERT_NE(b.bank.GetEntry(1), nullptr);
        EXPECT_EQ(b.bank.GetEntry(1)->commands[0]->opcode, kAdvHide);
    }
}

TEST(ScriptDataBank, aScriptWhoseDirectoryPassesItsBytesBindsNoParts) {
    Bytes script = datakit::AdvScriptBytes({Part(1, 0, {{kAdvWait, {1}}})});
    // The shortened size is what the bank is told, while the sizes and offsets inside the script
    // still describe the full length. Unlike a single bad part, this drops the whole directory:
    // the count is 0, though binding still reports success.
    script.resize(script.size() - 8);
    Bound b(script);
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.bank.GetCount(), 0);
}

TEST(ScriptDataBank, descriptorQueries) {
    // Sizes include the leading word. The move command's 24 bytes are the opcode and 20 bytes of
    // arguments, and the camera wait's 4 bytes are the opcode alone. Kinds, opcodes and argument
    // types past their tables give 0, so a caller can tell an unknown one without a range check of
    // its own.
    EXPECT_EQ(CScriptDataBank::GetKeySize(0), 24u);
    EXPECT_EQ(CScriptDataBank::GetKeySize(1), 0u);
    EXPECT_EQ(CScriptDataBank::GetMarkerSize(3), 8u);
    EXPECT_EQ(CScriptDataBank::GetMarkerSize(4), 0u);
    EXPECT_EQ(CScriptDataBank::GetCommandSize(kAdvMove), 24u);
    EXPECT_EQ(CScriptDataBank::GetCommandSize(kAdvCameraWait), 4u);
    EXPECT_EQ(CScriptDataBank::GetCommandSize(kAdvOpcodeCount), 0u);
    EXPECT_EQ(CScriptDataBank::GetArgKind(47), kAdvArgString);
    EXPECT_EQ(CScriptDataBank::GetArgKind(13), kAdvArgCue);
    EXPECT_EQ(CScriptDataBank::GetArgKind(42), kAdvArgFloat);
    EXPECT_EQ(CScriptDataBank::GetArgKind(37), kAdvArgInt);
    EXPECT_EQ(CScriptDataBank::GetArgKind(6), kAdvArgList);
    EXPECT_EQ(CScriptDataBank::GetArgKind(48), 0);
}

TEST(ScriptDataBank, theCompilerWritesEveryOpcodeWithItsDescriptorsArgumentCount) {
    // A line per opcode with as many arguments as the engine's table gives: the compiler accepts
    // each, and one more or one fewer is refused.
    for (std::int32_t op = 0; op < kAdvOpcodeCount; ++op) {
        SCOPED_TRACE(AdvOpcodeNames[op]);
        std::string line = AdvOpcodeNames[op];
        std::string longer = line;
        for (std::uint32_t i = 0; i < AdvCommandDescTable[op].count; ++i) {
            const std::uint8_t kind = CScriptDataBank::GetArgKind(AdvCommandDescTable[op].types[i]);
            // Picks a word the argument's kind will accept: a name for strings and cues, a
            // fraction for floats, and a whole number for everything else.
            const char* word = kind == kAdvArgString || kind == kAdvArgCue ? " name" : kind == kAdvArgFloat ? " 1.5" : " 2";
            line += word;
            longer += word;
        }
        // One argument too many. A command with two integers is compiled as "2 2" and again as "2
        // 2 7".
        longer += " 7";
        const datakit::AdvCompiled ok = datakit::AdvCompileScript("part 0 0 0 0\n" + line + "\n", 0);
        ASSERT_EQ(ok.error, "");
        Bound b(ok.script);
        ASSERT_NE(b.bank.GetEntry(0), nullptr);
        EXPECT_EQ(b.bank.GetEntry(0)->commands[0]->opcode, op);
        EXPECT_EQ(datakit::AdvCompileScript("part 0 0 0 0\n" + longer + "\n", 0).error,
                  "line 2: too many arguments for " + std::string(AdvOpcodeNames[op]));
    }
}

TEST(ScriptDataBank, theCompilerRefusesByLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\n", "line 1: command before the first part"},
        {"part 0 0 0\n", "line 1: part needs value, sub number, message mode and kind"},
        {"part 0 0 0 5\n", "line 1: part kind outside 0-4"},
        {"part 0 0 0 0\n\n# note\nfly 3\n", "line 4: unknown command \"fly\""},
        {"part 0 0 0 0\nwait x\n", "line 2: \"x\" is not a number"},
        {"part 0 0 0 0\nwait 2.5\n", "line 2: \"2.5\" is not an integer"},
        {"part 0 0 0 0\nsay 1\n", "line 2: say needs a speaker and a key"},
        {"part 0 0 0 0\nsay 1 a_key_that_is_too_long Hello\n", "line 2: key longer than 15 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const datakit::AdvCompiled out = datakit::AdvCompileScript(c.text, 0);
        EXPECT_EQ(out.error, c.error);
        // A refused text leaves no partial script behind, so an empty script goes with each error.
        EXPECT_TRUE(out.script.empty());
    }
}

TEST(ScriptDataBank, aMissionChoosesItsBankScriptAndMessageSection) {
    struct Case {
        std::int32_t mission, bank, file, script, section, base, sound;
    };
    // In each row the script index is the mission minus the value base: 81 - 41 = 40 and 130 - 121
    // = 9. Banks 0 and 2 share file 14071 and message section 0, and differ in their sound bank,
    // where 2 has -1. The missions next to a change of bank, such as 40 and 41 or 110 and 111, pin
    // the limits.
    const Case cases[] = {
        {0, 0, 14071, 0, 0, 0, 80},       {40, 0, 14071, 40, 0, 0, 80},    {41, 1, 14072, 0, 1, 41, 80},
        {81, 1, 14072, 40, 1, 41, 80},    {90, 2, 14071, 90, 0, 0, -1},    {110, 2, 14071, 110, 0, 0, -1},
        {111, 3, 14073, 0, 2, 111, 81},   {121, 4, 14074, 0, 3, 121, 82},  {130, 4, 14074, 9, 3, 121, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        const ScriptBankChoice got = ChooseScriptBank(c.mission);
        EXPECT_EQ(got.bank, c.bank);
        EXPECT_EQ(got.file, c.file);
        EXPECT_EQ(got.script, c.script);
        EXPECT_EQ(got.messageSection, c.section);
        EXPECT_EQ(got.valueBase, c.base);
        EXPECT_EQ(got.soundBank, c.sound);
    }
}

} // namespace
