// The action scene on scripted file services: the order and pairing of its load steps, what it frees,
// how play starts, its phase changes and the mission's end; the hosts' next-scene rule and states.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Camera/CameraCtrl.h"
#include "Engine/File/CharaResourceSet.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Scene/StageEventLinks.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Task/Control.h"
#include "Game/Task/TaskActionScene.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/AIFileWriter.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "Game/Placement/PlacementFileId.h"
#include "tools/datakit/GameTableWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/datakit/MissionBlockWriter.h"
#include "tools/datakit/MissionTriggerWriter.h"
#include "tests/support/PopupMissionHud.h"
#include "tests/support/SceneLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Nothing here is read from disk: requests and frees are only written down, and whether a load has
// ended is whatever the test says through `busy`. The lists are public so that a test can compare
// them after the scene has run, and a file "exists" once the test has put its bytes into `data`.
class ScriptedFiles : public IStageFiles {
public:
    // The id and its category are pushed together, so index i of `requests` and index i of
    // `categories` describe the same call. The priority check in
    // loadRequestsItsFilesInStepOrderAtPriority7 walks both lists by one index and needs this.
    void RequestLoad(FileId id, std::int32_t category) override {
        requests.push_back(id);
        categories.push_back(category);
    }
    bool IsLoadEnd() override {
        ++polls;
        return !busy;
    }
    void FreeData(FileId id) override { freed.push_back(id); }
    // An id without an entry gives null and size 0, which is how a test plays a file that never
    // came. The pointer leads into the map's own vector: it holds while other ids are added, but
    // not after the same entry is assigned again or erased.
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        const auto it = data.find(id);
        *size = it != data.end() ? it->second.size() : 0;
        return it != data.end() ? it->second.data() : nullptr;
    }
    // Answers whether the id was freed at least once. It does not tell one free from two, so a
    // test that cares about the number has to count in `freed` itself.
    bool Freed(FileId id) const { return std::find(freed.begin(), freed.end(), id) != freed.end(); }

    std::vector<FileId> requests;
    std::vector<std::int32_t> categories;
    std::vector<FileId> freed;
    std::map<FileId, std::vector<std::uint8_t>> data;
    // One switch for all ids. While it is true each poll answers "not ended", whichever file was
    // asked for, so a step that waits stays where it is.
    bool busy = false;
    int polls = 0;
};

// A bound story block with one mission whose story list is `story`.
void BindMission(const std::vector<MissionStoryRecord>& story, std::uint16_t flagged = 0) {
    // The buffer is static so that the bytes passed to BindBlock outlive this call. The next
    // BindMission writes over the same buffer, so one mission block of this helper exists at a
    // time and the newest one counts.
    static std::vector<std::uint8_t> bytes;
    MissionInfo info = datakit::BlankMissionInfo();
    // Kind 2 lets a stage without enemies reach the clear phase, which
    // aStageWithoutEnemiesClearsAfter60FramesOfPlay needs. The ActionSceneFailure fixture builds
    // its own block with kind 1, because there a clear must not get ahead of the failure.
    info.clearKind = 2;
    info.switch46 = flagged;
    bytes = datakit::MissionBlock({datakit::MissionData{{info}, {{0, 0}}, story}});
    // A gtest ASSERT returns from the function it stands in, so that function must return void,
    // and here it leaves BindMission but not the test that called it. After a refused block
    // SetMission is skipped, and the failure is still reported.
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, bytes.data(), bytes.size()));
    CMissionCtrl::SetMission(0);
}

// Brings a scene to the point just before its first Load. gtest builds a new fixture for each
// test, but the heap, the play work and the mission control are globals, so the constructor sets
// them up again and the destructor takes them down. The scene object comes from its member
// initialiser, before the constructor's body, so hooks that are read while a scene is made need
// Remake to take effect.
class ActionScene : public testing::Test {
protected:
    ActionScene() {
        MemoryCtrl::Init();
        // The play work is global and keeps what the last test wrote. Starting from a blank one
        // gives party member 0, stage number 0 and entry mode 0 unless the test says otherwise.
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        // Play stands on entry 0, of kind 5, and entry 1, of kind 1, follows. A clear therefore
        // has somewhere to go: the normal clear test sees the index become 1 and the exit rule
        // answer 15.
        BindMission({{5, 0, 0, 0}, {1, 0, 1, 0}});
        // The files go in before Init and before any Load, since the scene's requests must reach
        // the scripted services from the first step on.
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
    }
    // The scene ends before the mission control and the heap, the reverse of the set-up. Exit runs
    // here in every case, which is why a test that calls Exit in its body calls Init again as its
    // last act.
    ~ActionScene() override {
        m_scene->Exit();
        m_scene.reset();
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
    }
    // Loads with idle files; the calls it took.
    int LoadAll() {
        int calls = 0;
        // The cap keeps a load that never ends from hanging the test run. With three calls that
        // answer false and a fourth that answers true, `calls` is 3 and the result 4. A load that
        // never ends gives 101, and the checks after it then fail on the state they find.
        while (!m_scene->Load(&m_host) && calls < 100) {
            ++calls;
        }
        return calls + 1;
    }
    // A new scene in place of the fixture's (a scene makes its HUD as it is made).
    void Remake() {
        // The old scene must be exited first: make_unique builds the new scene before the
        // assignment deletes the old one, so for a moment both objects exist. The new object knows
        // nothing of the fixture's files, so they are set again before Init.
        m_scene->Exit();
        m_scene = std::make_unique<CGameActionScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
    }
    // The scene made again with a HUD of kind H, which it owns; DropHud makes it again with none.
    template <class H> H* UseHud() {
        // The create lambda captures nothing and still reaches `made` because it is static; each H
        // has its own. The pointer handed back is borrowed: the HUD belongs to the scene, so it
        // must not be used after DropHud or another Remake.
        static H* made = nullptr;
        ActionHudHooks hooks;
        hooks.create = []() -> IActionHud* { return made = new H; };
        hooks.destroy = [](IActionHud* h) { delete h; };
        SetActionHudHooks(hooks);
        Remake();
        return made;
    }
    void DropHud() {
        // The hooks are set through a free function and outlast the fixture. They are emptied
        // before the scene is made again, or this scene and those of later tests would also be
        // made with a HUD of the last kind.
        SetActionHudHooks({});
        Remake();
    }
    // Frames of the scene's update until it returns false, at most `cap`.
    int RunUntilEnd(int cap) {
        // The result is the zero-based frame whose Update answered false: 0 means that the first
        // call ended the scene, 1 the second. -1 means that it was still running after `cap`
        // frames, which some tests expect as proof of a wait.
        for (int frame = 0; frame < cap; ++frame) {
            if (!m_scene->Update(&m_host)) {
                return frame;
            }
        }
        return -1;
    }

    // Declared before `m_scene` and so destroyed after it: the scene keeps using these file
    // services up to its own end.
    ScriptedFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CGameActionScene> m_scene = std::make_unique<CGameActionScene>();
};

TEST_F(ActionScene, loadRequestsItsFilesInStepOrderAtPriority7) {
    GetPlayWork().stageId = 131;
    LoadAll();
    // Party member 0 (character 0) brings its two character files before 629. Then the action-parameter
    // table beside the character sets (which load their own files).
    const std::vector<FileId> expected = {13547, 9347, 10424, 9226, 9301, 14204, 14206, 14339, 9234, 14356,
                                          628,   14365, 9257, 568,  517,  629,   14090, 15051, 10597};
    // Whole lists are compared, so a request that is added, lost or moved fails here even if the
    // same files still come. The loop below chooses the expected category by file id and not by
    // position, so it stays meaningful when the order is wrong.
    EXPECT_EQ(m_files.requests, expected);
    for (std::size_t i = 0; i < m_files.categories.size(); ++i) {
        // The common object file is kept in the objects' own category, the effect lists in the effect
        // loader's resident one.
        const FileId id = m_files.requests[i];
        const std::int32_t category = id == 9301 ? 6 : (id == 14090 || id == 15051) ? 3 : kLoadPriority;
        EXPECT_EQ(m_files.categories[i], category) << id;
    }
    // The placement file is the first one asked for, so the id the scene reports must equal the
    // first entry of the list above for the same stage id.
    EXPECT_EQ(m_scene->GetPlacementFileId(), 13547);
}

// Two floor cells side by side, linked: the smallest route graph.
std::vector<std::uint8_t> TwoCellRouteBlock() {
    datakit::RouteBlockContent content;
    for (int i = 0; i < 2; ++i) {
        datakit::RouteNodeContent node;
        // Cell 0 is centred on x = 0 and spans -1 to 1; cell 1 is centred on x = 2 and spans 1 to
        // 3. They share the edge at x = 1, which makes the link between them plausible as geometry
        // too.
        const float x = 2.0f * static_cast<float>(i);
        node.pos[0] = x;
        node.freeArea = 0.25f;
        // 1 - i names the other cell: node 0 lists 1 and node 1 lists 0. The link is written on
        // both sides, so the graph can be walked either way.
        node.neighbours = {static_cast<std::uint16_t>(1 - i)};
        node.polygon = {{x - 1, 0, -1}, {x - 1, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, -1}};
        content.nodes.push_back(node);
    }
    return datakit::BuildRouteBlock(content);
}

struct RouteFileCase {
    const char* name;
    std::int32_t section;   // the section the graph is written into; -1 no file at all
    bool bound;
    // Null means that the log is not looked at for this row; it does not claim that the load was
    // silent.
    const char* logged;
};

// The first two rows carry the same graph and differ only in the section it is written to, so a
// failure of the second is about the section and not about the graph. The third leaves the file
// out altogether, and the load must still come to its end.
const RouteFileCase kRouteFileCases[] = {
    {"sectionFiveIsBound", 5, true, nullptr},
    {"anotherSectionIsNoGraph", 4, false, "holds no section 5"},
    {"aFileThatNeverCameIsNoGraph", -1, false, nullptr},
};

// Step 2 asks for the route graph of the stage's resource file (the stage table's entry + 3866, + 10546)
// and step 3 binds section 5's first entry for the enemies' brains; the exit lets the brains go of it and frees
// the file. Without a stage table entry nothing is asked for (the request order test above).
class ActionSceneRouteFile : public ActionScene, public testing::WithParamInterface<RouteFileCase> {
protected:
    // Runs after the base fixture has made and initialised the scene but before any Load, which is
    // early enough because the stage table is looked up by a load step. The table has two 4-byte
    // entries, 0 for stage 0 and 4 for stage 1.
    ActionSceneRouteFile() {
        datakit::ByteWriter stages;
        stages.U32(0);
        stages.U32(4);
        m_stageTable = datakit::BuildSmallTable(2, stages.Take());
        CGameCom::BindStaticTable(14411, m_stageTable.data(), m_stageTable.size());
    }
    // The static tables are cleared in the destructor's body, before `m_stageTable` is destroyed,
    // so no binding remains to bytes that are gone. It also keeps later tests on the path where no
    // stage table exists.
    ~ActionSceneRouteFile() override { CGameCom::ClearStaticTables(); }
    std::vector<std::uint8_t> m_stageTable;
};

TEST_P(ActionSceneRouteFile, bindsSectionFiveOfTheStagesRouteFile) {
    const RouteFileCase& row = GetParam();
    // The 4 is the table's entry for stage 1, so the sum is 14416. If the fixture's table changes,
    // this term has to change with it.
    constexpr FileId kRouteFile = 3866 + 4 + 10546;
    // For section -1 nothing is put into the scripted data, so the request for the file is still
    // made but GetData answers null.
    if (row.section >= 0) {
        datakit::BinListWriter list;
        list.Add(TwoCellRouteBlock());
        datakit::BinBlockWriter file;
        file.AddSection(row.section, list.Build());
        m_files.data[kRouteFile] = file.Build();
    }
    GetPlayWork().stageId = 1;
    std::string log;
    {
        // The sink lives for the load alone, so `log` holds no lines from the exit further down.
        // `log` is declared outside the block because the sink's lambda writes into it by
        // reference and the checks read it afterwards.
        const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
        LoadAll();
    }
    // An ASSERT, because the next line indexes entry 2; with fewer requests the test has to stop
    // here.
    ASSERT_GE(m_files.requests.size(), 3u);
    EXPECT_EQ(m_files.requests[2], kRouteFile) << "after the placement and the barrier models";
    // A missing enemy controller is treated like a missing graph, so a broken load shows as a
    // failed expectation with the log beside it and not as a crash.
    const CRouteGraph* graph = CEnemyCtrl::GetInstance() != nullptr ? CEnemyCtrl::GetInstance()->GetRouteGraph()
                                                                     : nullptr;
    EXPECT_EQ(graph != nullptr, row.bound) << log;
    if (graph != nullptr) {
        EXPECT_EQ(graph->GetNodeNum(), 2);
        // The two cells are neighbours, so the way from 0 to 1 takes one step. It shows that the
        // links of the block were read, not merely the number of its nodes.
        EXPECT_EQ(graph->GetRouteStepNum(0, 1, 0), 1);
    }
    if (row.logged != nullptr) {
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    }
    m_scene->Exit();
    EXPECT_TRUE(m_files.Freed(kRouteFile));
    m_scene->Init();
}
// gtest needs names that are unique in the suite and made of letters, digits and underscores, so
// each row's `name` has to keep to that. The same holds for the other row tables here.
INSTANTIATE_TEST_SUITE_P(Rows, ActionSceneRouteFile, testing::ValuesIn(kRouteFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The stage file's paths are bound and published once the stage has loaded; the exit takes them back
// before the stage file is freed.
TEST_F(ActionScene, theStageFilesPathsArePublishedAfterTheLoadAndGoBeforeTheFile) {
    // Makes a path along the z axis with one point for each number given. x and y stay 0, since
    // the test looks at the number of paths and points and not at their shape.
    auto line = [](std::initializer_list<float> zs) {
        std::vector<datakit::PathPointDesc> points;
        for (const float z : zs) {
            datakit::PathPointDesc point;
            point.pos = {0.0f, 0.0f, z};
            points.push_back(point);
        }
        return points;
    };
    datakit::StageFileWriter stage;
    stage.SetPaths({line({0.0f, 10.0f}), line({5.0f, 15.0f, 25.0f})});
    // A fresh play work has stage number 0, so the scene looks for its stage file under
    // StageFileC(0). The bytes must be in place before the load.
    m_files.data[StageFileC(0)] = stage.Build();
    LoadAll();
    // Compares addresses: the published path has to be the scene's own object and not a copy. That
    // is also why it must be taken back on exit, or the global pointer would lead to a path whose
    // file bytes are freed.
    ASSERT_EQ(CPath::GetCurrent(), &m_scene->Work().path);
    EXPECT_EQ(CPath::GetCurrent()->GetPathNum(), 2);
    EXPECT_EQ(CPath::GetCurrent()->GetPointCount(1), 3);
    m_scene->Exit();
    EXPECT_EQ(CPath::GetCurrent(), nullptr);
    EXPECT_FALSE(m_scene->Work().path.IsValid());
    EXPECT_TRUE(m_files.Freed(StageFileC(0)));
    m_scene->Init();
}

// Step 16 asks for the set of every party member and step 17 waits until they are loaded (at once
// without a loader); the scene's exit gives them back.
TEST_F(ActionScene, theLoadBringsThePartysSetsAndTheExitReleasesThem) {
    GetPlayWork().party[0] = 0;
    // Two members and an empty place: -1 names no character. Character 1 is checked below as one
    // nobody asked for, so a load that simply brought everything would fail.
    GetPlayWork().party[1] = 3;
    GetPlayWork().party[2] = -1;
    LoadAll();
    EXPECT_TRUE(IsCharaSetLoaded(0));
    EXPECT_TRUE(IsCharaSetLoaded(3));
    EXPECT_FALSE(IsCharaSetLoaded(1));
    m_scene->Exit();
    EXPECT_FALSE(IsCharaSetLoaded(0));
    EXPECT_FALSE(IsCharaSetLoaded(3));
    // Both ids are a base plus the character number, here 0. The next test uses the same two bases
    // with 45.
    EXPECT_TRUE(m_files.Freed(568) && m_files.Freed(517)) << "the leader's character files";
    m_scene->Init();
}

// Only the select's characters (0..39) have character files: a leader past them asks for none.
TEST_F(ActionScene, aLeaderPastTheSelectsCharactersLoadsNoCharacterFiles) {
    GetPlayWork().party[0] = 45;
    LoadAll();
    // Had the range check been left out, character 45 would ask for files 613 and 562. Those ids
    // may well belong to something else, so the requests themselves are searched.
    for (const FileId id : {568 + 45, 517 + 45}) {
        EXPECT_EQ(std::count(m_files.requests.begin(), m_files.requests.end(), id), 0) << id;
    }
    // -1 in the load record means that nothing was asked for in this place, so FreeLoad has no id
    // to give back for it.
    EXPECT_EQ(m_scene->GetLoadRecord().partyFiles[0], -1);
}

TEST_F(ActionScene, loadLogsEachStepOnce) {
    std::string log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    LoadAll();
    std::size_t at = 0;
    for (int step = 0; step < kLoadStepDone; ++step) {
        // The line break is part of the text searched for: without it "step 1" would also be found
        // in "step 10" and the following ones.
        const std::string line = "CGameActionScene::Load step " + std::to_string(step) + "\n";
        // The search begins where the previous step was found, so the lines have to come in rising
        // order. The second search, one character further on, then finds any repeat of the same
        // step after it.
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << log;
        EXPECT_EQ(log.find(line, found + 1), std::string::npos) << line;
        at = found;
    }
}

TEST_F(ActionScene, loadWaitsAtEachWaitWhileTheFilesAreBusy) {
    m_files.busy = true;
    // The first call passes step 0, which only asks, and stops at step 1. The other nine must
    // change nothing. Once the files are idle, a single call takes the scene to step 2 and no
    // further.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(m_scene->Load(&m_host));
    }
    EXPECT_EQ(m_scene->GetLoadStep(), 1) << "step 1 waits for the placement file";
    m_files.busy = false;
    EXPECT_FALSE(m_scene->Load(&m_host));
    EXPECT_EQ(m_scene->GetLoadStep(), 2);
}

// A row reads: with the load standing at step `from`, one call of Load with the files idle or busy
// must leave it at step `to`.
struct PairCase {
    const char* name;
    std::int32_t from;
    bool busy;
    std::int32_t to;
};

// Steps 6 and 7 finish in one call, and 10 takes two steps, when nothing is pending; 14 hands the effect
// lists to the effect loader, which needs polls of its own at 15.
const PairCase kPairCases[] = {
    {"step6And7InOneCall", 6, false, 8},   {"step6WaitsAtStep7", 6, true, 7},
    {"step10TakesTwo", 10, false, 12},     {"step14GoesOnToPollTheEffectLoader", 14, false, 15},
    {"step14WaitsAtStep15", 14, true, 15},
};

class ActionScenePairs : public ActionScene, public testing::WithParamInterface<PairCase> {};
TEST_P(ActionScenePairs, advanceByTheirRow) {
    const PairCase& row = GetParam();
    // The files stay idle on the way, so the waits before `from` pass. The loop stops at the first
    // step not below `from`; a load that jumps over it is caught by the ASSERT before the row's
    // own call is made.
    while (m_scene->GetLoadStep() < row.from) {
        m_scene->Load(&m_host);
    }
    ASSERT_EQ(m_scene->GetLoadStep(), row.from);
    // Set only now, after the way to `from`. Set any earlier, it would hold the load at step 1 and
    // the loop above would never end.
    m_files.busy = row.busy;
    m_scene->Load(&m_host);
    EXPECT_EQ(m_scene->GetLoadStep(), row.to);
}
INSTANTIATE_TEST_SUITE_P(Rows, ActionScenePairs, testing::ValuesIn(kPairCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The entry mode is 0 here, and the retry test differs in that field alone, so the two together
// pin what chooses the first phase. The sync flag lies on the host task and not on the scene,
// which is why Load is given the host.
TEST_F(ActionScene, loadingEndsInTheIntroAndRaisesTheHostsSyncFlag) {
    LoadAll();
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_STAGE_INTRO);
    EXPECT_EQ(m_host.m_sync, 1u);
}

TEST_F(ActionScene, aRetryStartsInPhase1) {
    GetPlayWork().entryMode = 1;
    LoadAll();
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_START);
}

// Once the load is done, another call answers true again and also starts play from the beginning.
// A host must therefore stop calling Load after the first true, or its stage would be put back
// into the intro each frame.
TEST_F(ActionScene, loadAfterItsEndStartsPlayAgain) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    EXPECT_TRUE(m_scene->Load(&m_host));
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_STAGE_INTRO);
}

TEST_F(ActionScene, freeLoadGivesBackTheLoadsFilesAndNoCutinSetItDidNotAsk) {
    GetPlayWork().stageNumber = 40;
    LoadAll();
    m_scene->FreeLoad();
    // Takes the real list of requests as the measure, so a file that is added to the load and
    // forgotten in FreeLoad fails here without a change to the test.
    for (const FileId id : m_files.requests) {
        // The object files stay until the gimmicks' Exit.
        EXPECT_TRUE(m_files.Freed(id) || id == 9301) << id;
    }
    EXPECT_TRUE(m_files.Freed(StageFileA(40)));
    EXPECT_TRUE(m_files.Freed(StageFileB(40)));
    EXPECT_TRUE(m_files.Freed(StageFileC(40)));
    // No cut-in set was asked for in this load, so none may be freed. Giving back a set that
    // somebody else asked for would break the pairing of loads and frees.
    for (std::int32_t set = 0; set < 100; ++set) {
        EXPECT_FALSE(m_files.Freed(CutinSetFileId(set))) << set;
    }
}

TEST_F(ActionScene, setPhaseTakesTheTableEntryAndClearsTheCounters) {
    LoadAll();
    // Walks the whole phase table, so a missing entry is found by its number. `before` is read
    // anew in each round because the previous phase must be the one just left and not the one play
    // began with.
    for (std::int32_t n = 0; n < PLAY_PHASE_COUNT; ++n) {
        const std::int32_t before = m_scene->GetPhase();
        m_scene->SetPhase(n);
        EXPECT_EQ(m_scene->GetPhase(), n);
        EXPECT_EQ(m_scene->GetPrevPhase(), before);
        EXPECT_EQ(m_scene->GetPhaseStep(), 0u);
        EXPECT_EQ(m_scene->GetPhaseTimer(), 0.0f);
    }
}

TEST_F(ActionScene, updateBeforeAnyPhaseGoesOn) {
    // No load has run, so the phase is still -1 and there is nothing to update. The answer is true
    // all the same: true means "go on" and does not prove that a stage is playing.
    EXPECT_TRUE(m_scene->Update(&m_host));
    EXPECT_EQ(m_scene->GetPhase(), -1);
}

// The stage number's preset is the post effect's: on the scene's update its set reaches the render
// settings, and where the camera stands in one of the preset's boxes (stage 11 has one) the box's set.
struct StageLookCase {
    const char* name;
    std::int32_t stage;
    Vector4 eye;
    std::int32_t set;
};
// The rows are chosen in pairs. The first and third share the eye and differ in the stage, the
// second and third share the stage and differ in the eye. Stage 11 thus gives set 11 from far away
// and 70 inside its box, while stage 40 gives 72 at the same point.
const StageLookCase kStageLookCases[] = {
    {"aStageWithoutBoxes", 40, {7.0f, 0.0f, 20.0f, 1.0f}, 72},
    {"outsideItsBox", 11, {200.0f, 0.0f, 200.0f, 1.0f}, 11},
    {"deepInsideItsBox", 11, {7.0f, 0.0f, 20.0f, 1.0f}, 70},
};
class ActionStageLook : public ActionScene, public testing::WithParamInterface<StageLookCase> {};

TEST_P(ActionStageLook, reachesTheSettingsOnTheUpdate) {
    const StageLookCase& row = GetParam();
    GetPlayWork().stageNumber = row.stage;
    LoadAll();
    // Wipes what the load may have left in the settings, so the set found at the end must have
    // been written by the one update below.
    Vyxlib::ResetRenderSettings();
    Vyxlib::CCamera* camera = m_scene->Work().cameraCtrl.GetCamera();
    ASSERT_NE(camera, nullptr);
    // The eye is placed after the load, since the camera belongs to the scene's work and the load
    // may move it. The update then looks for the boxes from this point.
    camera->SetEye(row.eye);
    m_scene->Update(&m_host);
    EXPECT_TRUE(scenelook::SettingsHoldSet(row.set));
}
INSTANTIATE_TEST_SUITE_P(Rows, ActionStageLook, testing::ValuesIn(kStageLookCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ActionScene, aStageWithoutEnemiesClearsAfter60FramesOfPlay) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    int frames = 0;
    // The phase is read before each update, so `frames` counts the update that leaves play as
    // well. The cap of 200 is far above the expected 60, and the window up to 62 leaves room for
    // the frames at either end.
    while (m_scene->GetPhase() == PLAY_PHASE_UPDATE && frames < 200) {
        m_scene->Update(&m_host);
        ++frames;
    }
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_MISSION_CLEAR);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
}

// A clear without a player to pose still reaches the result as cleared: the flow moves on and the
// cleared flag is raised before the scene ends. A mission outside the story list takes the normal
// production: 240 raw frames of slow motion, 30 more before normal speed, then the wipe.
TEST_F(ActionScene, aNormalClearEndsClearedAndMovesItsFlowOn) {
    // Category 1 stands for a mission outside the story list. The story clear test leaves the
    // category as it is and gets the longer ending with the fade.
    sMsnWrk.category = 1;
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_CLEAR);
    m_scene->Update(&m_host);
    EXPECT_FLOAT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.1f) << "the clear's slow motion";
    EXPECT_NE(GetPlayWork().flagBits & kPlayFlagResultDecided, 0u);
    // The count runs in raw frames: the game speed is 0.1 here, and a count in scaled time would
    // need about ten times as many updates.
    for (int i = 0; i < 240; ++i) {
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(m_scene->GetPhaseStep(), 3u);
    for (int i = 0; i < 30; ++i) {
        m_scene->Update(&m_host);
    }
    EXPECT_FLOAT_EQ(Vyxlib::GetGameTime().gameSpeed, 1.0f);
    EXPECT_GE(RunUntilEnd(10), 0);
    EXPECT_EQ(GetPlayWork().missionCleared, 1);
    // The flow stood on entry 0 and the clear moves it by one before the exit rule is asked. The
    // rule reads the entry now current, {1, 0, 1, 0}, and answers 15; without the move it would
    // read kind 5 and answer 16.
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    EXPECT_EQ(DecideActionExitScene(m_scene->GetSceneFlags()), 15) << "story kind 1 follows";
}

// A story mission's clear: 240 raw frames, 120 frames of the stage's time, then the end once its fade
// to white is done.
TEST_F(ActionScene, aStoryClearEndsWhenItsFadeIsDone) {
    // The story ending waits on the screen fade, so the fade must exist before the clear begins.
    // The Exit at the end of the test is its counterpart.
    ScreenFade::Init();
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_CLEAR);
    m_scene->Update(&m_host);
    for (int i = 0; i < 240; ++i) {
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(m_scene->GetPhaseStep(), 4u);
    for (int i = 0; i < 120; ++i) {
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(m_scene->GetPhaseStep(), 10u);
    // The scene starts the fade but does not step it, and this test updates nothing else. Five
    // frames without an end show that the scene waits for the fade and does not count frames of
    // its own.
    EXPECT_EQ(RunUntilEnd(5), -1) << "the fade is not done while nothing steps it";
    for (int i = 0; i < 130; ++i) {
        ScreenFade::Update(1.0f);
    }
    EXPECT_GE(RunUntilEnd(5), 0);
    EXPECT_EQ(GetPlayWork().missionCleared, 1);
    ScreenFade::Exit();
}

TEST_F(ActionScene, exitRestoresTheGameSpeedOfAnUnfinishedClear) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_CLEAR);
    m_scene->Update(&m_host);
    // The clear is left in its first frame, with the game speed at 0.1. The speed lives in the
    // global game time, so without this reset the next scene would begin in slow motion.
    m_scene->Exit();
    EXPECT_FLOAT_EQ(Vyxlib::GetGameTime().gameSpeed, 1.0f);
    m_scene->Init();
}

TEST_F(ActionScene, aFailureWithoutAFailureWipeEndsAtOnce) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_FAILED);
    // 1 is the second update: the first opens the failure and the second finds nothing to wait
    // for. No stage UI hooks are set, so the scene must not depend on a widget to get out of this
    // phase.
    EXPECT_EQ(RunUntilEnd(10), 1);
    EXPECT_NE(m_scene->GetSceneFlags() & kSceneFailureStarted, 0u);
    EXPECT_EQ(DecideActionExitScene(m_scene->GetSceneFlags()), 16);
}

TEST_F(ActionScene, aFailureWaitsForItsWipeToCover) {
    // Both are static because the hook lambdas capture nothing. The test changes `covering` in
    // mid-run and the hook sees it at the next question.
    static bool covering = false;
    static int opened = 0;
    ActionStageUiHooks hooks;
    hooks.openFailure = [] { ++opened; };
    hooks.isWipeCovering = [] { return covering; };
    SetActionStageUiHooks(hooks);
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_FAILED);
    // Twenty frames with the wipe still open must neither end the scene nor open the widget again,
    // hence the count of 1 just below. As soon as the wipe covers, the very next update ends it.
    EXPECT_EQ(RunUntilEnd(20), -1);
    EXPECT_EQ(opened, 1);
    covering = true;
    EXPECT_EQ(RunUntilEnd(2), 0);
    SetActionStageUiHooks({});
}

// A HUD whose mission title never goes down.
class TitleUpHud : public IActionHud {
public:
    bool IsMissionTitleActive() const override { return titleUp; }
    bool titleUp = true;
};

struct FailureWaitCase {
    const char* name;
    bool titleUp;
    int framesToTheWidget;
};

const FailureWaitCase kFailureWaitCases[] = {
    {"aTitleStillUpIsWaitedForAtMost1200Frames", true, 1200},
    {"nothingUpOpensTheWidgetAtOnce", false, 1},
};

class ActionSceneFailureWait : public ActionScene, public testing::WithParamInterface<FailureWaitCase> {};

TEST_P(ActionSceneFailureWait, opensTheFailureWidget) {
    static int opened = 0;
    // The static counter keeps its value from row to row, and the loop below runs only while it is
    // 0. Without this the second row would count no frames at all.
    opened = 0;
    TitleUpHud* hud = UseHud<TitleUpHud>();
    ASSERT_NE(hud, nullptr);
    hud->titleUp = GetParam().titleUp;
    ActionStageUiHooks ui;
    ui.openFailure = [] { ++opened; };
    // The wipe never covers, so the scene cannot end while the frames to the widget are counted.
    ui.isWipeCovering = [] { return false; };
    SetActionStageUiHooks(ui);
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_MISSION_FAILED);
    int frames = 0;
    // `frames` includes the update that opened the widget, so "at once" is 1. The cap of 2000 lies
    // above the 1200 of the longest row: a wait without an end fails on its number and does not
    // hang.
    while (opened == 0 && frames < 2000) {
        m_scene->Update(&m_host);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesToTheWidget);
    EXPECT_EQ(opened, 1);
    SetActionStageUiHooks({});
    DropHud();
}
INSTANTIATE_TEST_SUITE_P(Rows, ActionSceneFailureWait, testing::ValuesIn(kFailureWaitCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct EventCheckCase {
    const char* name;
    std::vector<MissionStoryRecord> story;
    std::int32_t phase;
};

const EventCheckCase kEventCheckCases[] = {
    {"lastEntryBackToPlay", {{5, 0, 0, 0}}, PLAY_PHASE_UPDATE},
    {"kind2ReloadsEffects", {{5, 0, 0, 0}, {2, 0, 0, 0}}, PLAY_PHASE_RELOAD_EFFECT},
    {"kind6GroupAppears", {{5, 0, 0, 0}, {6, 0, 0, 0}}, PLAY_PHASE_GROUP_APPEAR},
    {"otherKindBackToPlay", {{5, 0, 0, 0}, {5, 0, 0, 0}}, PLAY_PHASE_UPDATE},
};

class ActionSceneEventCheck : public ActionScene, public testing::WithParamInterface<EventCheckCase> {};
TEST_P(ActionSceneEventCheck, goesByTheNextFlowEntry) {
    // Replaces the story list of the fixture, and does so before the load. The flow stands on
    // entry 0, so the phase in the row is chosen by entry 1, or by there being none in the first
    // row.
    BindMission(GetParam().story);
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_EVENT_CHECK);
    // Watch the change itself: the productions hand play on the frame after.
    std::string log;
    // The sink starts after SetPhase(PLAY_PHASE_EVENT_CHECK), so the only phase changes it can see
    // are those of the update below.
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    m_scene->Update(&m_host);
    // The space after the number is part of the search, so phase 1 is not found in a line about
    // phase 12.
    EXPECT_NE(log.find("SetPhase " + std::to_string(GetParam().phase) + " "), std::string::npos) << log;
}
INSTANTIATE_TEST_SUITE_P(Rows, ActionSceneEventCheck, testing::ValuesIn(kEventCheckCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A HUD that keeps its mask moves.
class MaskHud : public IActionHud {
public:
    void SetVisiblePreset(std::int32_t preset) override { moves.push_back("preset " + std::to_string(preset)); }
    void SaveVisible() override { moves.push_back("save"); }
    void RestoreVisible() override { moves.push_back("restore"); }
    std::vector<std::string> moves;
};

TEST_F(ActionScene, aGroupEntranceWithoutAKeyedGroupGoesBackToPlayWithTheHudAsItWas) {
    MaskHud* hud = UseHud<MaskHud>();
    ASSERT_NE(hud, nullptr);
    BindMission({{5, 0, 0, 0}, {6, 0, 1, 0}});
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_GROUP_APPEAR);
    // Drops the moves made during the load and by SetPhase, so that what is compared below comes
    // from the updates of the entrance.
    hud->moves.clear();
    int frames = 0;
    while (m_scene->GetPhase() == PLAY_PHASE_GROUP_APPEAR && frames < 60) {
        m_scene->Update(&m_host);
        ++frames;
    }
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    // The order matters as much as the calls: the mask is saved before the preset changes it and
    // restored last. Comparing the whole list also shows that nothing else touched it.
    EXPECT_EQ(hud->moves, (std::vector<std::string>{"save", "preset 3", "restore"}));
    DropHud();
}

// The load's HUD steps as the HUD sees them: its parts are built, then reset to hidden with the stage,
// and play shows what it needs.
class LoadHud : public IActionHud {
public:
    bool CreateActionUiAfterLoad(IStageFiles&) override { return Move("action ui built"); }
    bool CreateAfterLoad(IStageFiles&) override { return Move("parts built"); }
    void ResetAllAnim() override { Move("reset"); }
    void ResetActionUiChildren() override { Move("children"); }
    void EnableActionUi() override { Move("enable"); }
    // Notes a move only when it differs from the last one, so a step that calls the HUD over
    // several frames leaves one entry: reset, reset, enable becomes reset, enable. It answers true
    // so that the two Create methods can return it as "built".
    bool Move(const std::string& move) {
        if (moves.empty() || moves.back() != move) {
            moves.push_back(move);
        }
        return true;
    }
    std::vector<std::string> moves;
};

TEST_F(ActionScene, theLoadResetsTheHudsPartsOnceTheyAreBuiltAndBeforePlayShowsThem) {
    LoadHud* hud = UseHud<LoadHud>();
    ASSERT_NE(hud, nullptr);
    LoadAll();
    ASSERT_GE(hud->moves.size(), 3u);
    // The first three moves are fixed; what play shows after them is left open. The size is
    // asserted first because begin() + 3 is valid only with at least three entries.
    EXPECT_EQ(std::vector<std::string>(hud->moves.begin(), hud->moves.begin() + 3),
              (std::vector<std::string>{"action ui built", "parts built", "reset"}));
    EXPECT_EQ(std::count(hud->moves.begin(), hud->moves.end(), "reset"), 1);
    DropHud();
}

// Overlays that count what the post effect asks of them, built where it says.
class CountingOverlay final : public IPostEffectOverlay {
public:
    explicit CountingOverlay(std::int32_t slot) : m_slot(slot) { ++s_made; }
    virtual ~CountingOverlay() = default;
    void StartOverlay(std::int32_t variant) override {
        // Packs slot and variant into one number: slot 4 with variant 0 gives 40, slot 5 gives 50.
        // The test can so check which overlay started, and how, in a single list.
        s_started.push_back(m_slot * 10 + variant);
        m_active = true;
    }
    void HideOverlay() override {
        s_hidden.push_back(m_slot);
        m_active = false;
    }
    bool IsOverlayActive() const override { return m_active; }
    void SetOverlayScale(const Vector4& v) override { m_scale = v; }
    Vector4 GetOverlayScale() const override { return m_scale; }
    void StepOverlayLayout() override { ++s_layouts; }
    void DrawScreenOverlay() override {}
    void DestroyOverlay() override {
        ++s_destroyed;
        // Placement new calls for an explicit destructor call and no delete, since the memory
        // belongs to the block. No member may be touched after this line; the counter before it is
        // static.
        this->~CountingOverlay();
    }
    static IPostEffectOverlay* Make(void* at, std::int32_t slot) {
        s_blocks.push_back(at);
        return new (at) CountingOverlay(slot);
    }

    static inline int s_made = 0;
    static inline int s_destroyed = 0;
    static inline int s_layouts = 0;
    static inline std::vector<std::int32_t> s_started;
    static inline std::vector<std::int32_t> s_hidden;
    static inline std::vector<void*> s_blocks;

private:
    std::int32_t m_slot;
    bool m_active = false;
    Vector4 m_scale{};
};

// The post effect's ten overlays stand one after another in the block it is given (the stage's load
// gives one of the engine heap, reached by the program tests); a chosen overlay shows, its layout steps
// in the scene's sync walk and it draws in the scene's draw; the one before it hides; the scene's Exit
// ends every one.
TEST_F(ActionScene, thePostEffectsOverlaysShowWhenChosenStepInTheSceneAndEndWithIt) {
    // Rounds the size up to a multiple of 16: 40 bytes would give (40 + 15) / 16 * 16 = 48.
    // Overlays laid end to end then all start on a 16-byte boundary.
    constexpr std::uint64_t kBytes = (sizeof(CountingOverlay) + 15) / 16 * 16;
    SetPostEffectOverlayMaker({kBytes, &CountingOverlay::Make});
    ASSERT_EQ(GetPostEffectOverlayBlockSize(), kBytes * kGamePostEffectOverlayCount);
    // Has the size and alignment of one overlay's place, so element i of the vector lies exactly
    // where overlay i must be built. That makes the address check against &block[i] possible.
    struct alignas(16) Slot {
        std::byte bytes[kBytes];
    };
    std::vector<Slot> block(kGamePostEffectOverlayCount);
    CountingOverlay::s_blocks.clear();
    CountingOverlay::s_made = CountingOverlay::s_destroyed = CountingOverlay::s_layouts = 0;
    LoadAll();
    CGamePostEffect& post = m_scene->Work().postEffect;
    // The test passes its own block, so it knows where each overlay has to stand. The count of ten
    // right after also shows that the load before it built none.
    post.CreateEffects(block.data());
    ASSERT_EQ(CountingOverlay::s_made, kGamePostEffectOverlayCount);
    for (std::size_t i = 0; i < CountingOverlay::s_blocks.size(); ++i) {
        EXPECT_EQ(CountingOverlay::s_blocks[i], &block[i]);
    }
    CountingOverlay::s_started.clear();
    CountingOverlay::s_hidden.clear();
    post.SelectOverlay(1);
    post.SetOverlayVector(2.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(post.GetOverlayVector().x, 2.0f);
    // All ten overlays exist but one is active, so a single layout step is expected. A walk over
    // every overlay would give 10.
    m_scene->Sync();
    EXPECT_EQ(CountingOverlay::s_layouts, 1) << "only the shown overlay is active";
    post.SelectOverlay(2);
    EXPECT_EQ(CountingOverlay::s_started, (std::vector<std::int32_t>{40, 50})) << "numbers 1 and 2: slots 4 and 5";
    EXPECT_EQ(CountingOverlay::s_hidden, (std::vector<std::int32_t>{4}));
    // `block` is local and the overlays live in it, so the scene has to end them before the test
    // returns. The count proves that hidden overlays are destroyed as well as the shown one.
    m_scene->Exit();
    EXPECT_EQ(CountingOverlay::s_destroyed, kGamePostEffectOverlayCount);
    SetPostEffectOverlayMaker({});
    // The scene is replaced by hand and not with Remake, which would call Exit a second time. The
    // maker was emptied just before, so the new scene has no overlays to build.
    m_scene = std::make_unique<CGameActionScene>();
    m_scene->SetStageFiles(&m_files);
    m_scene->Init();
}

TEST_F(ActionScene, underThePopupTheStagePlaysOnAndTheMissionClockWaitsUntilItCloses) {
    PopupMissionHud popup;
    SetMissionHud(&popup);
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Update(&m_host);
    ASSERT_EQ(m_scene->GetPhase(), PLAY_PHASE_POPUP);
    const float elapsed = CMissionCtrl::GetElapsed();
    // Thirty updates pass while the popup is up, and the elapsed time must be exactly the same as
    // before. The float is compared with EXPECT_EQ because the clock must not be stepped at all.
    for (int frame = 0; frame < 30; ++frame) {
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_POPUP);
    EXPECT_EQ(CMissionCtrl::GetElapsed(), elapsed);
    popup.open = false;
    // This update only leads back to play; the clock is checked after the following one, which is
    // the first that runs as play again.
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_NE(m_scene->Work().eventCtrl.GetFlags() & kEvMainPlay, 0u);
    m_scene->Update(&m_host);
    EXPECT_GT(CMissionCtrl::GetElapsed(), elapsed) << "play counts the mission's time again";
    // `popup` is a local object, so its pointer must be taken back before the test returns: the
    // fixture's destructor still exits the scene after that.
    SetMissionHud(nullptr);
}

// The hosts' next-scene rule.
struct ExitCase {
    const char* name;
    std::uint32_t flags;
    std::uint8_t cleared;
    std::vector<MissionStoryRecord> story;
    std::int32_t index;
    std::uint8_t replay;
    std::int32_t category;
    std::uint16_t flaggedInfo;
    std::int32_t scene;
};

// The replay rows show the order of the questions. Category 1 with the flag gives 17 and without
// it 16; category 3 with the flag gives 21; category 0 ignores the flag and goes by its flow kind
// 1 to 15. The retire row is marked as cleared and still gives 13, so retiring is asked first.
const ExitCase kExitCases[] = {
    {"retireGoesToTheMenu", kSceneRetire, 1, {{1, 0, 0, 0}}, 0, 0, 0, 0, 13},
    {"notWonGoesToTheResult", 0, 0, {{1, 0, 0, 0}}, 0, 0, 0, 0, 16},
    {"kind0ToStory", 0, 1, {{0, 0, 0, 0}}, 0, 0, 0, 0, 15},
    {"kind4ToStory", 0, 1, {{4, 0, 0, 0}}, 0, 0, 0, 0, 15},
    {"kind5ToResult", 0, 1, {{5, 0, 0, 0}}, 0, 0, 0, 0, 16},
    {"kind6ToResult", 0, 1, {{6, 0, 0, 0}}, 0, 0, 0, 0, 16},
    {"kind8ToResult", 0, 1, {{8, 0, 0, 0}}, 0, 0, 0, 0, 16},
    {"negativeKindToResult", 0, 1, {{-1, 0, 0, 0}}, 0, 0, 0, 0, 16},
    {"indexOutOfRangeToResult", 0, 1, {{1, 0, 0, 0}}, 5, 0, 0, 0, 16},
    {"replayWithoutFlaggedInfoToResult", 0, 1, {{5, 0, 0, 0}}, 0, 1, 1, 0, 16},
    {"replayToTheEnding", 0, 1, {{5, 0, 0, 0}}, 0, 1, 1, 1, 17},
    {"replayOfAStoryMissionFollowsItsFlow", 0, 1, {{1, 0, 0, 0}}, 0, 1, 0, 1, 15},
    {"replayOfCategory3ToThePromotion", 0, 1, {{5, 0, 0, 0}}, 0, 1, 3, 1, 21},
};

class ActionExitRule : public testing::TestWithParam<ExitCase> {};
TEST_P(ActionExitRule, picksTheRowsScene) {
    const ExitCase& row = GetParam();
    GetPlayWork() = PlayWork{};
    CGameCom::InitGameWork();
    BindMission(row.story, row.flaggedInfo);
    sMsnWrk.category = row.category;
    CMissionCtrl::SetCurrentStoryIndex(row.index);
    // Written directly as well as through the setter, so the row with index 5 really stands
    // outside its list of one entry, whatever the setter does with such a number.
    sMsnWrk.currentStory = row.index;
    GetPlayWork().missionCleared = row.cleared;
    GetPlayWork().continueStory = row.replay;
    if (row.replay != 0) {
        CGameCom::SetMissionClearBit(row.category, 0, 0);
    }
    EXPECT_EQ(DecideActionExitScene(row.flags), row.scene);
    // The clear bit lies in the global game work and is taken back here, or a later row of the
    // same category would begin as an already cleared mission.
    CGameCom::SetMissionClearBit(row.category, 0, 0, false);
    CMissionCtrl::Exit();
}
INSTANTIATE_TEST_SUITE_P(Rows, ActionExitRule, testing::ValuesIn(kExitCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ActionExitRuleMovie, kind7RequestsTheStoryMovieOfItsParameter) {
    GetPlayWork() = PlayWork{};
    BindMission({{7, 0, 3, 0}});
    GetPlayWork().missionCleared = 1;
    EXPECT_EQ(DecideActionExitScene(0), 23);
    // The 3 in the third field of the story record chooses the movie. The request is left in a
    // global for the next scene to pick up, so the rule has this side effect besides its answer of
    // 23.
    EXPECT_EQ(GetMovieRequest().fileId, 14389u);
    CMissionCtrl::Exit();
}

TEST(ActionExitRuleRetire, raisesTheRetireFlag) {
    GetPlayWork() = PlayWork{};
    // No mission is bound in this test: the retire flag is enough for the answer, so the story
    // list is not needed on this path.
    EXPECT_EQ(DecideActionExitScene(kSceneRetire), 13);
    EXPECT_EQ(GetPlayWork().retire, 1);
}

struct TrainingCase {
    const char* name;
    std::int32_t request;
    std::int32_t stage;
};

// The valid requests are 0 to 39, and the rows stand on both sides of each end that matters: 39 is
// taken, while 40 and -1 give the current stage, 7.
const TrainingCase kTrainingCases[] = {{"inRangeIsTaken", 12, 12},
                                       {"lastInRange", 39, 39},
                                       {"fortyFallsBack", 40, 7},
                                       {"minusOneFallsBack", -1, 7}};

class TrainingStage : public testing::TestWithParam<TrainingCase> {};
TEST_P(TrainingStage, comesFromTheRequestOrTheCurrentStage) {
    GetPlayWork() = PlayWork{};
    GetPlayWork().stageNumber = 7;
    GetPlayWork().trainingStageRequest = GetParam().request;
    const auto task = std::make_unique<CTaskTraining>();
    EXPECT_EQ(task->GetTrainingStage(), GetParam().stage);
}
INSTANTIATE_TEST_SUITE_P(Rows, TrainingStage, testing::ValuesIn(kTrainingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Prologue, countsToTwoMessagesAndKeepsRunning) {
    CTaskPrologue task;
    EXPECT_EQ(task.Init(), Vyxlib::kTaskRun);
    EXPECT_EQ(task.OnMessage(0), Vyxlib::kTaskRun);
    EXPECT_EQ(task.GetMessageCount(), 1);
    EXPECT_EQ(task.OnMessage(0), Vyxlib::kTaskRun);
    // A third message after the two that count. The counter stops at 2, and the task still answers
    // that it runs.
    EXPECT_EQ(task.OnMessage(0), Vyxlib::kTaskRun);
    EXPECT_EQ(task.GetMessageCount(), 2);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(task.Update(), Vyxlib::kTaskRun);
    }
}

} // namespace

namespace {

// A story-event player that counts the scene's hand-over steps.
class CountingEventPlayer : public IMissionEventPlayer {
public:
    void Init() override {}
    void Exit() override {}
    void PreloadFiles() override {}
    void SetData() override {}
    // Answers false, so the load finds no story trigger and brings no characters beyond the
    // party's. FoundTriggerPlayer turns exactly this answer round.
    bool CheckTrigger(std::int32_t* index) override {
        *index = 0;
        return false;
    }
    void Update(float) override {}
    bool IsActive() const override { return true; }
    // The scene hands its sync on to the event player, so this count tells a test whether the
    // host's Sync reached the scene at all.
    void Sync() override { ++syncs; }
    void Draw() override {}
    int syncs = 0;
};

// Has to outlive the single test, because the hook that returns it is a lambda without captures.
// The fixture therefore sets the count back to 0 each time.
CountingEventPlayer g_countingPlayer;

// Drives the scene through its host task, as opposed to ActionScene, which calls the scene
// directly. The flow bound here has an entry of kind 6 behind the first, so an interlude can lead
// on to a group's entrance.
class ActionHost : public testing::Test {
protected:
    ActionHost() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        BindMission({{5, 0, 0, 0}, {6, 0, 1, 0}});
        g_countingPlayer.syncs = 0;
        SetStoryModeHooks({nullptr, []() -> IMissionEventPlayer* { return &g_countingPlayer; }});
        m_host->Scene().SetStageFiles(&m_files);
        m_host->Init();
    }
    ~ActionHost() override {
        SetStoryModeHooks({});
        // Finish is for a host that has left its start state and has not ended by itself. A host
        // that ended inside RunTo has set `m_finished` and must not be finished twice; a test that
        // runs its host to the end without RunTo would have to set it too.
        if (m_host->GetHostState() != kActionHostStart && !m_finished) {
            m_host->Finish();
        }
        m_host.reset();
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
    }
    // Updates until the host reaches `state`; the frames it took, -1 at the cap.
    int RunTo(ActionHostState state, int cap = 100) {
        // The state is looked at before the update, so a host already there gives 0 frames. The
        // host's end also gives a frame number and not -1; asking for the state -1, which the host
        // never has, thus means "run to the end", with `m_finished` as the proof.
        for (int frame = 0; frame < cap; ++frame) {
            if (m_host->GetHostState() == state) {
                return frame;
            }
            if (m_host->Update() == Vyxlib::kTaskEnd) {
                m_finished = true;
                return frame;
            }
        }
        return -1;
    }

    ScriptedFiles m_files;
    std::unique_ptr<TActionScene> m_host = std::make_unique<TActionScene>();
    bool m_finished = false;
};

TEST_F(ActionHost, theStageWordIsMinusOneWhileLoadingThenTheStageNumber) {
    GetPlayWork().stageNumber = 12;
    m_host->Update();
    // One update is enough to leave the start state. The stage word is -1 from here until play
    // begins, so whoever reads it can tell that no stage is up yet.
    EXPECT_EQ(m_host->GetHostState(), kActionHostLoad);
    EXPECT_EQ(m_host->GetStageWord(), -1);
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    EXPECT_EQ(m_host->GetStageWord(), 12);
}

TEST_F(ActionHost, aStageNumberOutOfRangeGivesStageWord0) {
    GetPlayWork().stageNumber = 88;
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    EXPECT_EQ(m_host->GetStageWord(), 0);
}

// The sync walk runs after Finish in the frame the host ends: it must not reach the exited scene.
TEST_F(ActionHost, finishClearsTheSyncFlagAndSyncReachesTheSceneOnlyWhileItLoadsOrPlays) {
    m_host->Sync();
    EXPECT_EQ(g_countingPlayer.syncs, 0) << "not before the load";
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    EXPECT_EQ(m_host->m_sync, 1u);
    // The count goes 0, 1, 1: nothing before the load, one step in play, and none once the scene
    // has ended, although the host still exists and its Sync is still called.
    m_host->Sync();
    EXPECT_EQ(g_countingPlayer.syncs, 1);
    m_host->Scene().SetPhase(PLAY_PHASE_MISSION_FAILED);
    ASSERT_GE(RunTo(kActionHostFinish), 0);
    m_host->Sync();
    EXPECT_EQ(g_countingPlayer.syncs, 1) << "not once the scene has ended";
    ASSERT_GE(RunTo(static_cast<ActionHostState>(-1)), 0);
    EXPECT_TRUE(m_finished);
    EXPECT_EQ(m_host->m_sync, 0u);
    EXPECT_EQ(m_host->GetStageWord(), -1);
    EXPECT_EQ(GetPlayWork().sceneEnded, 1);
    // The failure phase leaves the mission as not won, for which the exit rule gives 16. It is
    // read after the end because the host decides the next scene on its way out.
    EXPECT_EQ(GetNextScene(), 16);
}

TEST_F(ActionHost, aStoryInterludeWithoutStoryModeReturnsAtOnce) {
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    m_host->Scene().SetPhase(PLAY_PHASE_UPDATE);
    // The flag alone starts the hand-over: one update takes the host into its story state. The
    // fixture's hooks have no story task to make, so the next update goes straight back to play
    // and raises the done flag, as a real story would at its end.
    m_host->Scene().SetSceneFlag(kSceneStoryDue);
    m_host->Update();
    EXPECT_EQ(m_host->GetHostState(), kActionHostStory);
    EXPECT_EQ(m_host->Update(), Vyxlib::kTaskRun);
    EXPECT_EQ(m_host->GetHostState(), kActionHostPlay);
    EXPECT_NE(m_host->Scene().GetSceneFlags() & kSceneStoryDone, 0u);
}

// A story interlude: behind the fade the stage stops drawing and leaves the sync walk, lets its effects
// go, the host runs the story, the stage's and the party's effect lists come back, and the flow's next
// entry (kind 6) leads to the group's entrance.
TEST_F(ActionHost, aStoryInterludeReloadsTheEffectsAndMovesTheFlowOn) {
    ScreenFade::Init();
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    CGameActionScene& scene = m_host->Scene();
    CMissionCtrl::SetCurrentStoryIndex(0);
    scene.SetPhase(PLAY_PHASE_RELOAD_EFFECT);
    // Remembers how many requests the first load made, so that the ones added by the interlude can
    // be cut off and looked at alone.
    const std::size_t requested = m_files.requests.size();
    bool stopped = false;
    bool storyRan = false;
    int frames = 0;
    for (; frames < 400 && scene.GetPhase() == PLAY_PHASE_RELOAD_EFFECT; ++frames) {
        // The fade has to be stepped by hand here, because neither the host nor the scene does it.
        // Without this line the interlude would wait behind its fade until the cap.
        ScreenFade::Update(1.0f);
        m_host->Update();
        // Both latches keep a state that holds only for a few frames in mid-run. The first needs
        // the rebuilding flag and the lowered sync flag in the same frame, since seeing them at
        // different times would not show that drawing and sync stop together.
        stopped = stopped || ((scene.GetSceneFlags() & kSceneRebuilding) != 0 && m_host->m_sync == 0);
        storyRan = storyRan || m_host->GetHostState() == kActionHostStory;
        if (m_host->GetHostState() == kActionHostStory) {
            EXPECT_EQ(CEffectCtrl::GetActive(), nullptr) << "the stage's effects are let go for the story";
        }
    }
    EXPECT_EQ(scene.GetPhase(), PLAY_PHASE_GROUP_APPEAR);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(storyRan);
    EXPECT_EQ(scene.GetSceneFlags() & (kSceneRebuilding | kSceneStoryDue | kSceneStoryDone), 0u);
    EXPECT_EQ(m_host->m_sync, 1u);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    const std::vector<FileId> reload(m_files.requests.begin() + static_cast<std::ptrdiff_t>(requested),
                                     m_files.requests.end());
    EXPECT_NE(std::find(reload.begin(), reload.end(), 14090), reload.end());
    // The party's list is 14091 plus the character number, next to the stage's own 14090. The
    // leader is character 0 here, so 14091 is expected.
    EXPECT_NE(std::find(reload.begin(), reload.end(), 14091 + GetPlayWork().party[0]), reload.end());
    ScreenFade::Exit();
}

TEST_F(ActionHost, aStoryTaskRunsAsAChildAndItsMessageResumesPlay) {
    static Vyxlib::CTask* made = nullptr;
    SetStoryModeHooks({[]() -> Vyxlib::CTask* { return made = new Vyxlib::CTask; }, nullptr});
    ASSERT_GE(RunTo(kActionHostPlay), 0);
    m_host->Scene().SetPhase(PLAY_PHASE_UPDATE);
    m_host->Scene().SetSceneFlag(kSceneStoryDue);
    m_host->Update();
    // While a child exists the host asks for its children alone to be run, so the stage stands
    // still under the story. The message sent below is what brings it back.
    EXPECT_EQ(m_host->Update(), Vyxlib::kTaskChildrenOnly);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_host->m_child, made);
    EXPECT_EQ(m_host->OnMessage(0), Vyxlib::kTaskRun);
    EXPECT_EQ(m_host->GetHostState(), kActionHostPlay);
    EXPECT_NE(m_host->Scene().GetSceneFlags() & kSceneStoryDone, 0u);
    // The test deletes the story task itself, as no task system runs here. The host's pointer must
    // be cleared afterwards, or it would still lead to the deleted child.
    Vyxlib::CTask::DeleteTree(made);
    m_host->m_child = nullptr;
}

} // namespace

namespace {

struct LogLines {
    int Count(const std::string& part) const {
        int n = 0;
        // Each search begins one character after the last hit, so the end of the text stops the
        // loop and hits that overlap are counted too. The text is one long string, so `part` is
        // best kept to words from a single log line.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }
    std::string text;
};

TEST(CutinSetList, keepsDistinctSetsInOrderUpToItsCapAndLogsOnce) {
    LogLines log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.text.append(line); });
    CCutinSetList list;
    list.Add(5);
    list.Add(3);
    list.Add(5);
    // Sets 5 and 3 take the first two places and the second 5 is dropped, so set 100 stands at
    // index 2 and index k holds 98 + k. For the last index, kCutinSetCap - 1, that is 100 +
    // kCutinSetCap - 3. The refusals after it leave one log line between them.
    for (std::int32_t set = 100; set < 200; ++set) {
        list.Add(set);
    }
    ASSERT_EQ(list.GetCount(), kCutinSetCap);
    EXPECT_EQ(list.Get(0), 5);
    EXPECT_EQ(list.Get(1), 3);
    EXPECT_EQ(list.Get(kCutinSetCap - 1), 100 + kCutinSetCap - 3);
    EXPECT_EQ(log.Count("past its cap refused"), 1);
}

TEST(CutinSetList, takesAtMost32EventRecordsAnd16Characters) {
    CCutinSetList list;
    for (std::int32_t i = 0; i < 40; ++i) {
        // The field counts from 1, so records 1 to 40 name sets 0 to 39. All are different, so
        // what stops the list at 32 is the cap on event records and not the rule against doubles.
        list.AddEventRecord(i + 1);
    }
    EXPECT_EQ(list.GetCount(), kCutinEventRecordCap);
    EXPECT_EQ(list.Get(0), 0) << "field 1 names set 0";
    CCutinSetList charas;
    int taken = 0;
    for (std::int32_t c = 0; c < 40; ++c) {
        taken += charas.AddPlacementChara(c) ? 1 : 0;
    }
    EXPECT_EQ(taken, kCutinCharaCap);
    EXPECT_FALSE(charas.AddPlacementChara(70)) << "not a playable character";
}

TEST(CutinSetList, dressesGiveTheirSets) {
    CCutinSetList list;
    list.AddDress(97);
    // Dress numbers are taken modulo 290: 391 becomes 101 and gives set 14, just as 101 would.
    // Dress 5 has no set and adds nothing, so four calls leave three entries, in the order of the
    // calls.
    list.AddDress(101 + 290);
    list.AddDress(102);
    list.AddDress(5);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Get(0), 12);
    EXPECT_EQ(list.Get(1), 14);
    EXPECT_EQ(list.Get(2), 13);
}

TEST_F(ActionScene, requestedCutinSetsAreFreedExactly) {
    // Sets put into the list before the load are asked for with it and freed with it. The two
    // chosen lie in different runs of file ids, so the mapping is tried in more than one run.
    m_scene->CutinSets().Add(22);
    m_scene->CutinSets().Add(60);
    LoadAll();
    m_scene->FreeLoad();
    EXPECT_TRUE(m_files.Freed(10417));
    EXPECT_TRUE(m_files.Freed(15555)) << "set 60 opens the third run of the cut-in casts' files";
    EXPECT_FALSE(m_files.Freed(15610));
}

// The sets the load asks for come, in this order, from the stage's kind-24 events (their set field - 1),
// the leader's dresses, the playable characters the placement puts on the stage (a group's members
// too) with their saved dresses, and set 44 for a kind-18 record; each set once.
TEST_F(ActionScene, theCutinSetsComeFromTheEventsTheDressesAndThePlacedCharacters) {
    GameWork& game = GetGameWork();
    // The game work is global and the test writes dresses into it, so a full copy is kept and put
    // back at the end. The copy is allocated on the heap and not on the stack.
    const auto saved = std::make_unique<GameWork>(game);
    game.chara[3].dress.costume[0] = 97;        // a placed character: set 12
    game.chara[5].dress.costume[1] = 101 + 290; // a group member: set 14, after modulo 290
    game.chara[6].dress.costume[0] = 97;        // set 12 again: once
    datakit::PlacementWriter writer;
    datakit::EventPlacement event = datakit::SquareEvent(24, -1, 0.0f, 0.0f, 2.0f);
    event.values[0] = 3; // set 2
    writer.AddEvent(3, 0, event);
    event.values[0] = 0; // a set field below 1 names set 0
    writer.AddEvent(3, 0, event);
    datakit::EnemyPlacement placed;
    placed.head.kind = 3;
    writer.AddEnemy(0, 0, placed);
    placed.head.kind = 70; // a common enemy brings no set
    writer.AddEnemy(0, 1, placed);
    datakit::GroupPlacement group;
    group.members[0] = {5, 2};
    group.members[1] = {6, 1};
    writer.AddGroup(0, 0, group);
    datakit::ObjectPlacement object;
    object.head.kind = 18;
    writer.AddObject(1, 0, object);
    datakit::Bytes image = writer.Build();
    // The event list takes its areas from the engine heap: the tracker first, a heap of 1/64 the size.
    m_scene->Exit();
    MemoryCtrl::Exit();
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    m_scene->Init();
    LoadAll();
    // Set after the load, so that the load itself does not ask for the leader's set and the list
    // below is built in one go by RequestCutinSets.
    game.chara[0].dress.costume[0] = 102; // the leader: set 13
    CGameSceneWork& work = m_scene->Work();
    // Binds an image built by the test in place of a loaded placement file. `image` has to stay
    // alive until Release further down.
    work.placement.Bind(PlacementFileId(0), image.data(), image.size());
    EventSetUp events;
    events.placement = &work.placement;
    std::string log;
    {
        const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
        work.eventCtrl.SetUp(events);
    }
    EXPECT_EQ(work.eventCtrl.GetAreaCapacity(), 2) << log;
    // Throws away the requests of the load, so the comparison sees the cut-in sets alone.
    m_files.requests.clear();
    ASSERT_TRUE(m_scene->RequestCutinSets());
    // Sets 2 and 0 come from the two events, 13 from the leader, 12 from placed character 3 and 14
    // from group member 5. Member 6 would bring 12 again and is dropped as a double, the enemy of
    // kind 70 brings nothing, and the object of kind 18 adds 44 at the end.
    EXPECT_EQ(m_files.requests,
              (std::vector<FileId>{CutinSetFileId(2), CutinSetFileId(0), CutinSetFileId(13), CutinSetFileId(12),
                                   CutinSetFileId(14), CutinSetFileId(44)}));
    m_scene->FreeLoad();
    EXPECT_TRUE(m_files.Freed(CutinSetFileId(44)));
    // The event list's areas come from the engine heap, so they go back before that heap ends.
    // After that the set-up is undone in reverse and the scene is initialised once more for the
    // fixture's destructor.
    work.eventCtrl.Exit();
    work.placement.Release();
    game = *saved;
    m_scene->Exit();
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
    MemoryCtrl::Init();
    m_scene->Init();
}

TEST(CastPoolCounts, dropAKindWithoutAClassWithOneLine) {
    LogLines log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.text.append(line); });
    // SetCastPoolKind returns the entry it replaces. Both old entries are kept and put back at the
    // end, because the table is shared by the whole program.
    const CastPoolKind* saved = SetCastPoolKind(kCastPoolRide, nullptr);
    static const CastPoolKind kind{16, [](void*) {}, [](void*) {},
                                   [](void*) -> CActCast* { return nullptr; }};
    const CastPoolKind* savedCast = SetCastPoolKind(kCastPoolCast, &kind);
    std::int32_t player[kCastPoolCount] = {};
    std::int32_t enemy[kCastPoolCount] = {};
    player[kCastPoolCast] = 2;
    enemy[kCastPoolCast] = 3;
    enemy[kCastPoolRide] = 4;
    std::int32_t out[kCastPoolCount];
    // The counts of both sides are added kind by kind: 2 + 3 gives 5 for the kind that has a
    // class. The ride kind asks for 0 + 4 but has no class, so its sum becomes 0 and one line is
    // logged.
    MergeCastPoolCounts(player, enemy, out);
    EXPECT_EQ(out[kCastPoolCast], 5);
    EXPECT_EQ(out[kCastPoolRide], 0);
    EXPECT_EQ(log.Count("has no class"), 1);
    SetCastPoolKind(kCastPoolRide, saved);
    SetCastPoolKind(kCastPoolCast, savedCast);
}

// A heap too small for the 4 MiB effect heap: the failure names the block and its size, the load ends.
TEST(ActionSceneSmallHeap, aRefusedEffectHeapIsLoggedAndTheLoadGoesOn) {
    // A shift of 12 divides the heap's size by 4096. It has to be set before Init and is put back
    // to 0 after the Exit, so later tests get the full heap again.
    MemoryCtrl::SetSizeShift(12);
    MemoryCtrl::Init();
    GetPlayWork() = PlayWork{};
    LogLines log;
    {
        // The block ends the scene, its files and the sink before the heap is taken down. `log`
        // stands outside it and is read afterwards.
        const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.text.append(line); });
        ScriptedFiles files;
        Vyxlib::CTask host;
        const auto scene = std::make_unique<CGameActionScene>();
        scene->SetStageFiles(&files);
        scene->Init();
        int calls = 0;
        while (!scene->Load(&host) && calls < 100) {
            ++calls;
        }
        // Fewer than 100 calls means that Load answered true: the missing effect heap costs the
        // effects but must not leave the load waiting for ever.
        EXPECT_LT(calls, 100);
        scene->Exit();
    }
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    EXPECT_EQ(log.Count("effect heap: the heap cannot give 4194304 bytes"), 1) << log.text;
}

} // namespace

namespace {

TEST_F(ActionScene, aStageBeingRebuiltDrawsNothingWhileUpdateAndSyncGoOn) {
    LoadAll();
    m_scene->Sync();
    m_scene->Draw();
    EXPECT_EQ(m_scene->GetDrawnFrames(), 1u);
    // The counter goes 1, 1, 2: the draw under the flag adds nothing, and the first draw after the
    // flag is cleared counts again. Update must still answer true in between, as the scene has to
    // go on working behind the fade.
    m_scene->SetSceneFlag(kSceneRebuilding);
    EXPECT_TRUE(m_scene->Update(&m_host));
    m_scene->Sync();
    m_scene->Draw();
    EXPECT_EQ(m_scene->GetDrawnFrames(), 1u);
    m_scene->ClearSceneFlag(kSceneRebuilding);
    m_scene->Draw();
    EXPECT_EQ(m_scene->GetDrawnFrames(), 2u);
}

} // namespace

namespace {

struct ModeCase {
    const char* name;
    float value;
    std::uint32_t mode;
};

// The float is cut and not rounded, 2.9 gives 2, and the result is held within 0 to 3. NaN needs
// its own row because it fails every comparison, and its conversion to an integer is undefined in
// C++, so clamping alone would not catch it.
const ModeCase kModeCases[] = {
    {"zero", 0.0f, 0},         {"truncates", 2.9f, 2},  {"three", 3.0f, 3},
    {"clampsHigh", 250.0f, 3}, {"clampsLow", -4.0f, 0}, {"nanIsZero", std::nanf(""), 0},
};

class EnvSoundMode : public testing::TestWithParam<ModeCase> {};
TEST_P(EnvSoundMode, comesFromByte252) {
    std::uint8_t block[CShaderParamBinBank::kBlockBytes] = {};
    // Copies the four bytes of the float into place with memcpy, which needs no alignment of the
    // block and breaks no aliasing rule.
    std::memcpy(block + 252, &GetParam().value, 4);
    EXPECT_EQ(EnvSoundModeOf(block), GetParam().mode);
}
INSTANTIATE_TEST_SUITE_P(Rows, EnvSoundMode, testing::ValuesIn(kModeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FieldEffectTable, aCountPastTheFileGivesNoTable) {
    // The file is a 4-byte count followed by room for exactly three records. A count of 3
    // therefore just fits, while 4 reaches one record past the end and gives 0, as if there were
    // no table.
    std::vector<std::uint8_t> file(4 + 3 * kFieldEffectRecordSize, 0);
    std::uint32_t count = 3;
    std::memcpy(file.data(), &count, 4);
    EXPECT_EQ(FieldEffectCountOf(file.data(), file.size()), 3u);
    count = 4;
    std::memcpy(file.data(), &count, 4);
    LogLines log;
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.text.append(line); });
    EXPECT_EQ(FieldEffectCountOf(file.data(), file.size()), 0u);
    // Three bytes cannot even hold the count, so the size must be checked before the count is
    // read. This refusal logs too, which together with the count of 4 makes the two lines expected
    // below.
    EXPECT_EQ(FieldEffectCountOf(file.data(), 3), 0u);
    EXPECT_EQ(log.Count("14207"), 2);
    EXPECT_EQ(FieldEffectCountOf(nullptr, 0), 0u);
}

// The table's record of the stage number names the weather the stage starts with; a stage past the
// table has none.
TEST_F(ActionScene, theFieldEffectTableGivesTheStagesWeather) {
    m_files.data[14207] = datakit::BuildFieldEffectTable({0, 1, 7});
    // Records are reached by stage number from 0: stage 1 reads the value 1 and gets weather 1,
    // stage 2 reads 7 and gets weather 3. Stage 3 is one past the last of the three records and
    // gets 0.
    for (const auto& [stage, weather] : {std::pair{1, 1u}, {2, 3u}, {3, 0u}}) {
        GetPlayWork().stageNumber = stage;
        m_scene->SetupFieldEffectTable(true);
        m_scene->SetupFieldEffects();
        EXPECT_EQ(m_scene->Work().fieldEffectCtrl.GetWeather(), weather) << "stage " << stage;
    }
    EXPECT_EQ(StageWeatherOf(nullptr, 0, 0), 0);
}

// The area events' links answer "none" for every neighbour the scene has not bound; bound, the camera
// event turns the back camera, and the switch list is the mission's.
TEST(StageEventLinks, unboundNeighboursAnswerNoneAndBoundOnesAct) {
    CStageEventLinks links;
    const Vector4 fight{0.0f, 0.0f, 12.0f, 1.0f};
    Vector4 at{};
    EXPECT_FALSE(links.StartCameraTurn(fight, 30.0f));
    EXPECT_EQ(links.CountFieldObjects(-1), 0);
    EXPECT_FALSE(links.StartFieldObjectMotion(0, 0, &at));
    EXPECT_FALSE(links.HasGimmicks());
    EXPECT_FALSE(links.IsMissionCallActive());
    EXPECT_EQ(links.GetCurrentTip(), IEventStage::kNoTipControl);
    EXPECT_TRUE(links.IsStageHidden()) << "without the scene's flags nothing is known to be drawn";
    EXPECT_EQ(links.StartEffect("bg_sakura", fight), -1) << "no effect controller";

    CCameraCtrl cameras;
    cameras.Init();
    StageEventTargets targets;
    targets.cameras = &cameras;
    // Only the camera target is filled in, so the links must cope with a mixture of bound and
    // unbound neighbours. The auto-turn flag shows that the call reached the back camera and was
    // not merely answered with true.
    links.Bind(targets);
    EXPECT_TRUE(links.StartCameraTurn(fight, 30.0f));
    EXPECT_TRUE(cameras.m_BackCamera.IsAutoTurn());
    cameras.Exit();

    const std::int16_t pairs[] = {0, 3, 1, 5};
    sMsnWrk.fieldSwitches = pairs;
    // The four numbers form two pairs, and the count is in pairs, so 2 gives 2. A count of -1 is
    // answered with 0, which keeps a caller's loop from running, although the pointer is still
    // handed out.
    for (const auto& [count, expected] : {std::pair{2, 2}, {-1, 0}}) {
        sMsnWrk.fieldSwitchCount = count;
        const std::int16_t* out = nullptr;
        EXPECT_EQ(links.GetFieldSwitchPairs(&out), expected);
        EXPECT_EQ(out, pairs);
    }
    // `pairs` is a local array, so the global mission work must let go of it before the test
    // returns.
    sMsnWrk.fieldSwitches = nullptr;
    sMsnWrk.fieldSwitchCount = 0;
}

// A story mission loads behind the second wipe with the loading indicator over it; both go once the
// stage is loaded, or the stage plays hidden behind the wipe. The others load behind the doors.
struct LoadCoverCase {
    const char* name;
    std::uint8_t category;
    bool doorsReady;
    int wipeOpens, wipeCloses, indicatorStarts, indicatorCloses, doorStarts, doorEnds;
};

class ActionHostLoadCover : public ActionHost, public testing::WithParamInterface<LoadCoverCase> {
protected:
    // The counters use the row's own type, so what was seen and what was expected have the same
    // fields. They are static because the hooks capture nothing, and the test clears them at the
    // start of each row.
    static inline LoadCoverCase s_seen{};
    static inline bool s_doorsReady = true;
};

TEST_P(ActionHostLoadCover, theCoverOfTheLoadOpensOnTheStage) {
    const LoadCoverCase& row = GetParam();
    s_seen = {};
    s_doorsReady = row.doorsReady;
    ActionStageUiHooks hooks;
    hooks.openWipe2 = [] { ++s_seen.wipeOpens; };
    hooks.closeWipe2 = [] { ++s_seen.wipeCloses; };
    hooks.startLoadingIndicator = [] { ++s_seen.indicatorStarts; };
    hooks.closeLoadingIndicator = [] { ++s_seen.indicatorCloses; };
    hooks.startLoading = [] { ++s_seen.doorStarts; };
    hooks.endLoading = [] { ++s_seen.doorEnds; };
    hooks.isFusumaReady = [] { return s_doorsReady; };
    SetActionStageUiHooks(hooks);
    // The category chooses the cover, so it has to be set before the host's first update begins
    // the load. The host is then run into play, by which time the cover must have been both raised
    // and taken away.
    sMsnWrk.category = row.category;
    ASSERT_GE(RunTo(kActionHostPlay, 200), 0);
    EXPECT_EQ(s_seen.wipeOpens, row.wipeOpens);
    EXPECT_EQ(s_seen.wipeCloses, row.wipeCloses);
    EXPECT_EQ(s_seen.indicatorStarts, row.indicatorStarts);
    EXPECT_EQ(s_seen.indicatorCloses, row.indicatorCloses);
    EXPECT_EQ(s_seen.doorStarts, row.doorStarts);
    EXPECT_EQ(s_seen.doorEnds, row.doorEnds);
    SetActionStageUiHooks({});
}

// The two story rows differ only in whether the doors are ready: the end of the door loading is
// called once if they are and not at all if they are still moving. The last row never touches the
// wipe or the indicator and has its doors started and ended once.
INSTANTIATE_TEST_SUITE_P(Missions, ActionHostLoadCover,
                         testing::Values(LoadCoverCase{"story", 0, true, 1, 1, 1, 1, 0, 1},
                                         LoadCoverCase{"storyDoorsMoving", 0, false, 1, 1, 1, 1, 0, 0},
                                         LoadCoverCase{"other", 1, true, 0, 0, 0, 0, 1, 1}),
                         [](const testing::TestParamInfo<LoadCoverCase>& row) { return std::string(row.param.name); });

// Where the host starts the flow: on the mission record it already stands on, else the next one.
struct FlowStartCase {
    const char* name;
    std::vector<MissionStoryRecord> story;
    std::int32_t standing;
    std::int32_t started;
};

class ActionHostFlowStart : public ActionHost, public testing::WithParamInterface<FlowStartCase> {};

TEST_P(ActionHostFlowStart, theHostPlaysTheMissionRecordTheFlowStandsOn) {
    const FlowStartCase& row = GetParam();
    BindMission(row.story);
    CMissionCtrl::SetCurrentStoryIndex(row.standing);
    // The choice of the record is made in the host's first update, before the load has finished,
    // so one call is enough to see it.
    m_host->Update();
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), row.started);
}

// Kinds 5 and 6 count as mission records here: standing on one of them the flow stays. From kind 0
// at index 0 it moves on to the 5 at index 1. A list without such a record keeps its index 0, and
// a start at -1 is brought to entry 0.
INSTANTIATE_TEST_SUITE_P(
    Flows, ActionHostFlowStart,
    testing::Values(FlowStartCase{"groupThenInterlude", {{5, 0, 0, 0}, {6, 0, 1, 0}}, 0, 0},
                    FlowStartCase{"interludeFirst", {{6, 0, 0, 0}, {5, 0, 1, 0}}, 0, 0},
                    FlowStartCase{"afterAStoryScene", {{0, 0, 0, 0}, {5, 0, 1, 0}, {6, 0, 2, 0}}, 0, 1},
                    FlowStartCase{"afterAMovie", {{7, 0, 0, 0}, {5, 0, 1, 0}, {6, 0, 2, 0}}, 1, 1},
                    FlowStartCase{"noMissionRecord", {{0, 0, 0, 0}, {1, 0, 1, 0}}, 0, 0},
                    FlowStartCase{"outsideTheList", {{5, 0, 0, 0}, {6, 0, 1, 0}}, -1, 0}),
    [](const testing::TestParamInfo<FlowStartCase>& row) { return std::string(row.param.name); });

// A story-event player whose trigger 0 is found, and the stage files that hold the trigger table.
class FoundTriggerPlayer : public CountingEventPlayer {
public:
    bool CheckTrigger(std::int32_t* index) override {
        *index = 0;
        return true;
    }
};

// Answers for file 16423 alone and ignores the `data` map of its base. Requests and frees are
// still recorded, and every other file looks as if it never came.
class TriggerFiles : public ScriptedFiles {
public:
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        *size = id == 16423 ? trigger.size() : 0;
        return id == 16423 ? trigger.data() : nullptr;
    }
    std::vector<std::uint8_t> trigger;
};

// The characters the found trigger names load their sets beside the party's (95 brings 94).
TEST(ActionSceneTrigger, theFoundTriggersCharactersLoadTheirSets) {
    MemoryCtrl::Init();
    GetPlayWork() = PlayWork{};
    CMissionCtrl::Init();
    BindMission({{5, 0, 0, 0}, {1, 0, 1, 0}});
    static FoundTriggerPlayer s_player;
    SetStoryModeHooks({nullptr, []() -> IMissionEventPlayer* { return &s_player; }});
    TriggerFiles files;
    // One trigger record, number 0 to match the index that the player reports. Its characters are
    // 5 and 95, and -1 names nobody. The test expects 94 as well, although no record names it.
    files.trigger = datakit::MissionEventFile({{datakit::TriggerRecord{0, {5, 95, -1}}}});
    auto scene = std::make_unique<CGameActionScene>();
    scene->SetStageFiles(&files);
    scene->Init();
    Vyxlib::CTask host;
    // The loop has no body because Load itself is the work. The cap of 200 keeps a load that never
    // ends from hanging the test.
    for (int call = 0; call < 200 && !scene->Load(&host); ++call) {
    }
    EXPECT_TRUE(IsCharaSetLoaded(0));
    EXPECT_TRUE(IsCharaSetLoaded(5));
    EXPECT_TRUE(IsCharaSetLoaded(95));
    EXPECT_TRUE(IsCharaSetLoaded(94));
    scene->Exit();
    scene.reset();
    SetStoryModeHooks({});
    CMissionCtrl::Exit();
    MemoryCtrl::Exit();
}

TEST_F(ActionHost, aLeaderWithoutCharacterDataEndsTheLoadForTheMenu) {
    static int shown = 0;
    ActionStageUiHooks hooks;
    hooks.showLoadFailure = [] { ++shown; };
    SetActionStageUiHooks(hooks);
    GetPlayWork().party[0] = -1;
    // With -1 as the leader the host has to end from its loading state. Since the end also gives a
    // frame number, `m_finished` is checked next; the failure is shown once and not in each frame
    // of the wait.
    ASSERT_GE(RunTo(static_cast<ActionHostState>(-1), 200), 0);
    EXPECT_TRUE(m_finished);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(GetNextScene(), 13);
    EXPECT_EQ(m_host->Scene().GetPhase(), -1) << "the stage never plays";
    SetActionStageUiHooks({});
}

} // namespace

namespace {

// A stage whose player is up: the mission rules can fail it by time.
class PlayerStage : public CGameActionScene {
public:
    bool HasPlayer() const override { return true; }
    float GetPlayerVitality() const override { return vitality; }
    bool CanContinue() const override { return true; }
    bool CanTakeOver() const override { return takeOver; }
    float vitality = 1.0f;
    bool takeOver = true;
};

class ActionSceneFailure : public testing::Test {
protected:
    ActionSceneFailure() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        static std::vector<std::uint8_t> bytes;
        MissionInfo info = datakit::BlankMissionInfo();
        info.clearKind = 1; // never cleared
        info.failKind = 0;
        // The limit must be short enough to be reached within the test. The first test reads the
        // bound value back with GetTimeLimit and compares frames with that, so it does not repeat
        // the conversion.
        info.timeLimit = 2.0f;
        bytes = datakit::MissionBlock({datakit::MissionData{{info}, {{0, 0}}, {{5, 0, 0, 0}, {6, 0, 1, 0}}}});
        CMissionCtrl::BindBlock(0, bytes.data(), bytes.size());
        CMissionCtrl::SetMission(0);
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        // Unlike LoadAll this loop has no cap: every test here needs a finished load, and a load
        // that never ends would hang in the constructor.
        while (!m_scene->Load(&m_host)) {
        }
        m_scene->SetPhase(PLAY_PHASE_UPDATE);
    }
    ~ActionSceneFailure() override {
        m_scene->Exit();
        m_scene.reset();
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
    }
    // Counts the update that leaves play as well. When the result equals `cap`, the phase has to
    // be checked to know whether play was really left.
    int FramesInPlay(int cap) {
        int frames = 0;
        while (m_scene->GetPhase() == PLAY_PHASE_UPDATE && frames < cap) {
            m_scene->Update(&m_host);
            ++frames;
        }
        return frames;
    }

    ScriptedFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<PlayerStage> m_scene = std::make_unique<PlayerStage>();
};

TEST_F(ActionSceneFailure, aTimeLimitEndsInTheFailurePhaseAndTheResult) {
    const float limit = CMissionCtrl::GetTimeLimit();
    ASSERT_GT(limit, 0.0f);
    const int frames = FramesInPlay(100000);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_MISSION_FAILED);
    // One update takes one frame off the limit, and two frames of tolerance cover the start and
    // the change of phase. The vitality stays 1 and the mission cannot be cleared, so time is what
    // ends it.
    EXPECT_NEAR(static_cast<float>(frames), limit, 2.0f);
    EXPECT_NE(GetPlayWork().flagBits & kPlayFlagResultDecided, 0u);
    int ended = -1;
    for (int frame = 0; frame < 10 && ended < 0; ++frame) {
        // `ended` stays -1 while Update answers true and takes the frame number when it answers
        // false, which also stops the loop.
        ended = m_scene->Update(&m_host) ? -1 : frame;
    }
    EXPECT_GE(ended, 0);
    EXPECT_EQ(DecideActionExitScene(m_scene->GetSceneFlags()), 16);
}

TEST_F(ActionSceneFailure, aDefeatedPlayerWithAPartnerEndsInTheFailurePhase) {
    m_scene->vitality = 0.0f;
    FramesInPlay(5);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_MISSION_FAILED);
}

TEST_F(ActionSceneFailure, aPlayerDownWithoutAPartnerKeepsPlaying) {
    m_scene->vitality = 0.0f;
    // The one difference from the test before: with the same vitality of 0, a partner who can take
    // over decides between the failure phase and staying in play.
    m_scene->takeOver = false;
    FramesInPlay(5);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE) << "result 5 only sets the HUD";
}

} // namespace

namespace {

TEST_F(ActionScene, theStageRunsAtTheScaledFactorTimesTheHitStopScale) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Update(&m_host);
    EXPECT_FLOAT_EQ(m_scene->GetLastFrameStep(), Vyxlib::GetGameTime().scaledFactor);
    // Before the hit stop the step equals the scaled factor alone, which shows that the resting
    // scale is 1. The expected product is read after the update, because the hit stop's scale may
    // change while the update runs.
    m_scene->Work().hitStopCtrl.Start(10.0f, 0.25f);
    m_scene->Update(&m_host);
    EXPECT_FLOAT_EQ(m_scene->GetLastFrameStep(),
                    Vyxlib::GetGameTime().scaledFactor * m_scene->Work().hitStopCtrl.GetTimeScale());
    EXPECT_LT(m_scene->GetLastFrameStep(), 1.0f);
}

} // namespace

namespace {

using Signals = CGameActionScene::PlaySignals;

struct BranchCase {
    const char* name;
    // A pointer to a member names one of the signal fields without an object, so a row can say
    // which flag to raise and the test needs no switch over names.
    bool Signals::*first;
    bool Signals::*second; // also on, of lower priority (null: none)
    std::int32_t phase;
};

// The rows form a chain: the second signal of one row is the first of the next. Ten rows thus
// check the order of all ten neighbours, and a new signal has to be put in at its place in the
// chain.
const BranchCase kBranchCases[] = {
    {"charaProductionFirst", &Signals::charaProduction, &Signals::popup, PLAY_PHASE_CHARA_PRODUCTION},
    {"popupBeforeGoal", &Signals::popup, &Signals::goal, PLAY_PHASE_POPUP},
    {"goalBeforeType23", &Signals::goal, &Signals::type23, PLAY_PHASE_EVENT_CHECK},
    {"type23BeforeType21", &Signals::type23, &Signals::type21, PLAY_PHASE_SWAP_AREA},
    {"type21BeforePlayer", &Signals::type21, &Signals::playerEvent, PLAY_PHASE_RELOAD_EFFECT},
    {"playerBeforeCutin", &Signals::playerEvent, &Signals::cutinQueued, PLAY_PHASE_PLAYER_EVENT},
    {"cutinBefore58", &Signals::cutinQueued, &Signals::cutinAfterChangeBg, PLAY_PHASE_CUTIN},
    {"mark58Before59", &Signals::cutinAfterChangeBg, &Signals::changeBgAfterCutin,
     PLAY_PHASE_CUTIN_AFTER_CHANGE_BG},
    {"mark59BeforeType33", &Signals::changeBgAfterCutin, &Signals::type33Story,
     PLAY_PHASE_CHANGE_BG_AFTER_CUTIN},
    {"type33Last", &Signals::type33Story, nullptr, PLAY_PHASE_EVENT_START},
};

class PlayBranch : public testing::TestWithParam<BranchCase> {};
TEST_P(PlayBranch, theFirstSignalByPriorityWins) {
    Signals signals;
    // `signals` starts with every flag down, so the row's one or two are the only ones that can
    // decide. With two up, the answer must be the phase of the first.
    signals.*GetParam().first = true;
    if (GetParam().second != nullptr) {
        signals.*GetParam().second = true;
    }
    EXPECT_EQ(CGameActionScene::ChoosePlayBranch(signals), GetParam().phase);
}
INSTANTIATE_TEST_SUITE_P(Rows, PlayBranch, testing::ValuesIn(kBranchCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PlayBranchNone, noSignalStaysInPlay) {
    // -1 is no phase: it means "stay", and the caller must test for it before it sets a phase.
    EXPECT_EQ(CGameActionScene::ChoosePlayBranch({}), -1);
}

// A type-21 area signals every frame the player stands in it: the hub takes the signal with its area, so
// play that comes back from the interlude stays in play.
TEST_F(ActionScene, aType21SignalLeavesForTheInterludeOnceAndIsTaken) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    // Raises the signal without an area behind it, so nothing raises it a second time. That the
    // flag is gone after one update shows that play has taken it and not just read it.
    m_scene->Work().eventCtrl.SetType21(nullptr);
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_RELOAD_EFFECT);
    EXPECT_EQ(m_scene->Work().eventCtrl.GetFlags() & kEvType21, 0u);
    // Puts play back by hand, where the interlude would have returned to it. If the signal were
    // still up, this update would leave for the interlude again.
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
}

TEST_F(ActionScene, theCharacterProductionRequestLeavesPlay) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    // The request comes through the global play work and not through the event hub, so it must be
    // noticed by play's own update; one frame is enough.
    GetPlayWork().charaProductionRequest = 1;
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_CHARA_PRODUCTION);
}

} // namespace
