// The story chapters on the program with the sample data, headless, through the real frame loop
// (update worker, sync walk, render worker): a new game in school 0 goes through its start demo into
// the story task, reads its talk with A, auto mode and a glossary term on its field under a camera
// stream, and leaves for the mission;
// skipped with START it fades to cover and leaves the same way; its talk is read back in the message
// log; school 1 reads its novel pages, one of them again in the log, and leaves through the auto-save
// for the hub.
#include "Game/Global/GameCom.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/support/ProgramRun.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests that pace the program at 15 frames a second count a third of the frames the same waits take at
// 60 (a quarter is too short for some steps the menus count in frames).
using valkor::test::kFifteenPerSecond;

// New game into the first slot, at 15 frames a second; in the school select left picks school 0, A
// takes it.
constexpr const char* kNewGameToSchool0 = "10 150 A\n10 200 A\n10 230 LEFT\n10 290 A\n";

// In place of the notice: the mission of a school is set and the story scene asked for at once.
template <std::int32_t Mission> class CStoryShortcut : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        CMissionCtrl::SetMission(Mission);
        SetNextScene(15);
        return Vyxlib::kTaskEnd;
    }
};

// In place of the notice: mission 0 of a block of a rule other than normal whose story records are
// the sample's chapter, then a kind-3 record, which the story task loads in place.
class CStoryThenInPlace : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        static std::vector<std::uint8_t> block;
        MissionInfo info = datakit::BlankMissionInfo();
        info.rule = 2;
        block = datakit::MissionBlock({{{info}, {}, {{0, 0, 0, 0}, {3, 0, 0, 0}}}});
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        SetNextScene(15);
        return Vyxlib::kTaskEnd;
    }
};

class StoryProgram : public testing::Test {
protected:
    // The next run goes from the static data straight into the story of `Mission`.
    template <std::int32_t Mission> void Shortcut() {
        m_notice = ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CStoryShortcut<Mission>; });
    }
    void ShortcutThenInPlace() {
        m_notice = ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CStoryThenInPlace; });
    }
    ~StoryProgram() override {
        if (m_notice != nullptr) {
            ReplaceSceneTaskFactory(2, m_notice);
        }
    }
    // The next runs pace the program at 15 frames a second on the frame clock: their scripts count a
    // third of the frames the same waits take at 60, unpaced. The clock is steady, every frame one period
    // of game time however long it took: on a loaded machine longer frames would reveal a line in fewer
    // frames, and a press meant to finish a line would read on past it.
    void PaceAtFifteen() {
        m_program.SetFrameRateIndex(kFifteenPerSecond);
        m_program.SetSteadyClock(true);
        m_paced = true;
    }
    // With `shot`, the back buffer is read back half a second after that line first shows.
    void Run(const std::string& script, const char* untilLine, const char* shot = nullptr) {
        ASSERT_TRUE(m_program.Ok());
        int shotAt = -1;
        m_program.Run(
            script,
            [&](int step) {
                if (shot != nullptr && shotAt < 0 && m_program.Logged(shot)) {
                    shotAt = step + (m_paced ? 10 : 30);
                }
                if (step == shotAt) {
                    m_frame = readback::ReadBackBuffer(&m_width, &m_height);
                }
                const std::size_t after = m_program.Find("TControl: scene 15 CTaskAdventure\n");
                return after != std::string::npos && m_program.Find(untilLine, after) != std::string::npos;
            },
            m_paced);
    }
    void ExpectInOrder(std::initializer_list<const char*> lines) { EXPECT_TRUE(m_program.InOrder(lines)); }

    // The read-back pixel at a layout point (origin at the screen centre, y up).
    const std::uint8_t* At(float x, float y) const {
        const auto px = static_cast<std::size_t>((960.0f + x) / 1920.0f * static_cast<float>(m_width));
        const auto py = static_cast<std::size_t>((540.0f - y) / 1080.0f * static_cast<float>(m_height));
        return m_frame.data() + (py * m_width + px) * 4;
    }

    valkor::test::ProgramRun m_program;
    SceneTaskFactory m_notice = nullptr;
    bool m_paced = false;
    std::vector<std::uint8_t> m_frame;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

// A presses every `every` frames of the story scene from frame `from` on, `count` of them.
std::string Presses(const char* button, int from, int count, int every = 20) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += "15 " + std::to_string(from + i * every) + " " + button + "\n";
    }
    return s;
}

TEST_F(StoryProgram, schoolZeroReadsItsTalkAndLeavesForTheMission) {
    // Y turns auto mode on after the second message; the last messages advance by themselves.
    PaceAtFifteen();
    std::string script = kNewGameToSchool0;
    script += Presses("A", 70, 12, 7);
    script += "15 157 Y\n";
    Run(script, "TControl: scene 12 ", "CAdvScriptCtrl: message ms00text00000");
    ASSERT_FALSE(m_frame.empty());
    // The talk window's box stands at the bottom over the chapter's field: its floor below the middle,
    // its sky above, seen through the camera stream.
    EXPECT_GT(At(0.0f, -450.0f)[2], 90) << "the window's blue";
    EXPECT_GT(At(0.0f, -100.0f)[0], At(0.0f, -100.0f)[2] + 10) << "the floor's warm grey";
    EXPECT_GT(At(0.0f, 300.0f)[2], At(0.0f, 300.0f)[0] + 20) << "the sky's blue";
    ExpectInOrder({"TControl: scene 20 CTaskStartDemo\n", "TControl: scene 15 CTaskAdventure\n",
                   "CTaskAdventure: mode 2 -> 3\n", "CTaskAdventure: mode 4 -> 5\n",
                   "CAdvCamera: stream 0 plays frames 0 to 60\n", "CTaskAdventure: mode 6 -> 7\n",
                   "CTaskAdventure: mode 8 -> 9\n", "CTaskAdventure: mode 9 -> 11\n", "TControl: scene 12 "});
    EXPECT_FALSE(m_program.Logged("NotFound LabelName")) << m_program.Timeline();
    EXPECT_FALSE(m_program.Logged("KeyName NotFound")) << "every message has its voice";
    EXPECT_FALSE(m_program.Logged("CScriptDataBank::SetData")) << "the sample script binds whole";
}

// With the game heap too full for the effect heap the chapter plays without effects: the senior's
// puff is dropped, and the chapter still reads to its end and leaves for the mission.
TEST_F(StoryProgram, schoolZeroPlaysWithoutEffectsWhenTheHeapCannotGiveTheirHeap) {
    Shortcut<0>();
    PaceAtFifteen();
    std::vector<void*> taken;
    const auto give = [&] {
        for (void* block : taken) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
        }
        taken.clear();
    };
    bool filled = false;
    bool live = false;
    ASSERT_TRUE(m_program.Ok());
    m_program.Run(
        Presses("A", 70, 12, 7),
        [&](int) {
            if (!filled && m_program.Logged("TControl: scene 15 CTaskAdventure\n")) {
                // Megabyte blocks until the heap refuses, then three back: less than the 4 MiB asked.
                while (void* block = MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 1u << 20)) {
                    taken.push_back(block);
                }
                for (int i = 0; i < 3 && !taken.empty(); ++i) {
                    MemoryCtrl::Free(MemoryRegion::kGameCpu, taken.back());
                    taken.pop_back();
                }
                filled = true;
            }
            if (m_program.Logged("CTaskAdventure: mode 5 -> 6\n")) {
                give();
            }
            if (m_program.Logged("CAdvScriptCtrl: message ms00text00001")) {
                const CEffectCtrl* effects = CEffectCtrl::GetActive();
                live = live || (effects != nullptr && effects->GetLiveCount() > 0);
            }
            return m_program.Logged("TControl: scene 12 ");
        },
        true);
    give();
    ASSERT_TRUE(filled);
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n",
                   "CTaskAdventure::AfterLoad: the heap cannot give the effect heap",
                   "CAdvScriptCtrl: message ms00text00001", "CTaskAdventure: mode 9 -> 11\n",
                   "TControl: scene 12 "});
    EXPECT_FALSE(live) << "the puff is dropped";
}

// START at a story frame: while the first message reveals, once it waits, and long after.
class StorySkipProgram : public StoryProgram, public testing::WithParamInterface<int> {};

TEST_P(StorySkipProgram, schoolZeroSkippedWithStartFadesToCoverAndLeaves) {
    Shortcut<0>();
    PaceAtFifteen();
    const std::string script = "15 " + std::to_string(GetParam()) + " START\n";
    Run(script, "TControl: scene 12 ");
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CTaskAdventure: mode 6 -> 9\n",
                   "CTaskAdventure: mode 9 -> 11\n", "TControl: scene 12 "});
}

INSTANTIATE_TEST_SUITE_P(AtFrames, StorySkipProgram, testing::Values(90, 130, 200));

// Outside the normal rule a part followed by a kind-3 record is released and the next part loaded in
// the same task (Free leaves mode 0, so the reload logs 0 -> 1); the sample has no kind-3 part, so
// that one is dropped and the task ends for the result.
TEST_F(StoryProgram, aKindThreeRecordAfterThePartLoadsInPlace) {
    ShortcutThenInPlace();
    PaceAtFifteen();
    Run("15 90 START\n", "TControl: scene 16 ");
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CTaskAdventure: mode 6 -> 9\n",
                   "CTaskAdventure: mode 9 -> 10\n", "CTaskAdventure: mode 0 -> 1\n", "CTaskAdventure: mode 1 -> 2\n",
                   "CAdvScriptCtrl::SelectPart: no part for value 0, sub 0, kind 3\n",
                   "CTaskAdventure: mode 2 -> 10\n", "CTaskAdventure: mode 10 -> 11\n", "TControl: scene 16 "});
    const std::size_t story = m_program.Find("TControl: scene 15 CTaskAdventure\n");
    const std::size_t result = m_program.Find("TControl: scene 16 ", story);
    EXPECT_EQ(m_program.Find("TControl: scene", story + 1), result) << "no scene between";
}

TEST_F(StoryProgram, schoolZeroReadsItsTalkBackInTheMessageLog) {
    // Each message: up opens the log (while the window waits) and runs the cursor past the top, which
    // pages back once four messages are read; down runs it past the bottom, which closes the log; A reads
    // on. Up and down do nothing while the log is closed and the window does not wait.
    Shortcut<0>();
    PaceAtFifteen();
    std::string script;
    for (int cycle = 0; cycle < 8; ++cycle) {
        const int at = 80 + cycle * 40;
        for (int k = 0; k < 12; ++k) {
            script += "15 " + std::to_string(at + k * 3) + (k < 6 ? " UP\n" : " DOWN\n");
        }
        script += "15 " + std::to_string(at + 36) + " A\n";
    }
    Run(script, "TControl: scene 12 ", "CAdvLayout: log open, 3 of 4 messages from 1");
    ASSERT_FALSE(m_frame.empty());
    // Read back while the log is open: the scene dimmed under it, no talk window at the bottom.
    EXPECT_LT(At(0.0f, -100.0f)[0], 85) << "the floor dimmed by half";
    EXPECT_LT(At(0.0f, -450.0f)[2], 90) << "the window's blue is gone";
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CAdvLayout: log open, 1 of 1 messages from 0",
                   "CAdvLayout: log closed\n", "CAdvLayout: log open, 3 of 4 messages from 1",
                   "CAdvLayout: log page of 3 messages from 0", "CAdvLayout: log closed\n", "TControl: scene 12 "});
    EXPECT_FALSE(m_program.Logged("NotFound LabelName")) << m_program.Timeline();
}

TEST_F(StoryProgram, schoolOneReadsItsNovelPagesAndLeavesThroughTheAutoSave) {
    Shortcut<41>();
    PaceAtFifteen();
    std::string script;
    script += Presses("A", 70, 40, 9);
    Run(script, "TControl: scene 19 ");
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CTaskAdventure: mode 4 -> 5\n",
                   "CTaskAdventure: mode 6 -> 7\n", "CTaskAdventure: mode 9 -> 11\n", "TControl: scene 19 "});
    EXPECT_FALSE(m_program.Logged("NotFound LabelName")) << m_program.Timeline();
}

TEST_F(StoryProgram, schoolOneOpensTheGlossaryTermOfItsNovelPageFromThePageWait) {
    // Each round: A advances, A completes the stretch to its marker, LB opens the term list there, A
    // chooses the term, A closes its window and B leaves the list. Pages without a term just advance.
    Shortcut<41>();
    PaceAtFifteen();
    std::string script;
    for (int i = 0; i < 24; ++i) {
        const int t = 70 + i * 30;
        script += "15 " + std::to_string(t) + " A\n15 " + std::to_string(t + 4) + " A\n15 " +
                  std::to_string(t + 10) + " LB\n15 " + std::to_string(t + 13) + " A\n15 " +
                  std::to_string(t + 17) + " A\n15 " + std::to_string(t + 26) + " B\n";
    }
    Run(script, "TControl: scene 19 ", "CNovelText: glossary term 2 shown");
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CNovelText: glossary term 2 shown\n",
                   "TControl: scene 19 "});
    EXPECT_TRUE(CGameCom::IsUnlock(13269 + 2)) << "the term is marked read";
    readback::SaveShot("novel_centred_term", m_frame, m_width, m_height);
    // Read back just after the term's window opened over the page wait: the term's cyan letters cover
    // the page's white ones (a term printed beside them leaves the white showing within its span).
    ASSERT_FALSE(m_frame.empty());
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &m_frame[(y * m_width + x) * 4]; };
    std::uint32_t left = m_width;
    std::uint32_t right = 0;
    for (std::uint32_t y = 0; y < m_height / 10; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            const std::uint8_t* p = pixel(x, y);
            if (p[0] < 100 && p[1] > 150 && p[2] > 150) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right) << "the term is drawn";
    int white = 0;
    for (std::uint32_t y = 0; y < m_height / 10; ++y) {
        for (std::uint32_t x = left; x <= right; ++x) {
            const std::uint8_t* p = pixel(x, y);
            white += p[0] > 150 && p[1] > 150 && p[2] > 150 ? 1 : 0;
        }
    }
    EXPECT_LT(white, 30) << "white letters show within the term's span";
}

TEST_F(StoryProgram, schoolOneReadsItsEarlierPageBackInTheMessageLog) {
    // After each A, up opens the log on the page before (none before the first), down past its end
    // closes it again.
    Shortcut<41>();
    PaceAtFifteen();
    std::string script;
    for (int i = 0; i < 40; ++i) {
        const int at = 70 + i * 9;
        script += "15 " + std::to_string(at) + " A\n15 " + std::to_string(at + 3) + " UP\n15 " +
                  std::to_string(at + 6) + " DOWN\n";
    }
    Run(script, "TControl: scene 19 ");
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CAdvLayout: log open, 1 of 1 messages from 0, 1 entries",
                   "CAdvLayout: log closed\n", "TControl: scene 19 "});
}

} // namespace
