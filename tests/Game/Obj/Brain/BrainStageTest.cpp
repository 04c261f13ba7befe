// Sample enemies under the AI on the sample stage through the real frame loop: a stage stand-in on the
// update worker copies the casts for the brains before the registry's jobs, the registry updates the
// characters (and so their brains) on its workers; enemies of kind 70 close in on character 0 and
// attack it by the sample rule file.
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/Task.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/support/StageFrames.h"
#include "tools/datakit/AIFileWriter.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleAreas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <cmath>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Vyxlib::CTask;

constexpr std::uint32_t kStageSeed = 0x5EED0017u;

// The brain under test, remembering the states it passed and the least distance to its target.
class WatchedBrain : public CBrainAI {
public:
    void Think(CActCharacter& chara, float frameTime) override {
        CBrainAI::Think(chara, frameTime);
        if (GetState() < 64) {
            states |= 1ull << GetState();
        }
        if (GetTarget() != nullptr) {
            nearest = std::min(nearest, GetTargetDist());
        }
        attacked = attacked || chara.IsAction(kActAttack, -1);
        routed = routed || IsRoute();
        lowest = std::min(lowest, chara.m_vPos.y);
        kinds |= 1u << (chara.GetActKind() & 31);
        mask |= chara.GetCmdMask();
        hidden = hidden || chara.IsMarkerState();
        if (GetCurRule() >= 0 && GetCurRule() < 32) {
            rules |= 1u << GetCurRule();
        }
        if (std::fabs(chara.m_vPos.x - lastX) + std::fabs(chara.m_vPos.z - lastZ) > 0.5f && lastX < 1e8f) {
            jumps += 1;
        }
        lastX = chara.m_vPos.x;
        lastZ = chara.m_vPos.z;
        guardKeep = std::max(guardKeep, chara.GetGuardKeepTime());
    }
    float guardKeep = 0.0f;
    bool hidden = false;
    std::uint32_t rules = 0; // the rule indices started
    int jumps = 0;           // updates that moved it more than half a unit at once
    float lastX = 1e9f;
    float lastZ = 1e9f;
    std::uint32_t kinds = 0;
    std::uint32_t mask = 0;
    std::uint64_t states = 0;
    float nearest = 1e9f;
    float lowest = 0.0f;
    bool attacked = false;
    bool routed = false;
};

// Stands and never fights back, or (scripted) walks a square and attacks every 90 updates, locked on
// to the nearest standing enemy of the scene's copy as the pad's lock-on would have it (an attack turns
// to the lock-on target only while no move is commanded).
class StandBrain : public CBrainBase {
public:
    StandBrain() : CBrainBase(2) {}
    void Think(CActCharacter& chara, float /*frameTime*/) override {
        if (!scripted) {
            return;
        }
        const int f = m_updates++;
        // Another's position only from the copy: its own job may be moving it now.
        const BrainCastView* nearest = Nearest(chara);
        if (f % 90 == 45) {
            chara.SetLockOnTarget(nearest != nullptr ? nearest->chara : nullptr);
            chara.CommandAttack(0);
        } else if (chara.IsAction(kActAttack, -1) || nearest == nullptr) {
            return;
        } else if (f % 120 < 80) {
            const float dx = nearest->pos.x - chara.m_vPos.x;
            const float dz = nearest->pos.z - chara.m_vPos.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d > 1.0f) {
                chara.CommandMoveStart();
                chara.CommandMove({dx / d, 0.0f, dz / d, 0.0f});
            }
        }
    }
    bool scripted = false;
    const CBrainScene* scene = nullptr;

private:
    const BrainCastView* Nearest(const CActCharacter& chara) const {
        const BrainCastView* best = nullptr;
        float bestDist = 1e9f;
        for (std::int32_t i = 0; scene != nullptr && i < scene->GetCount(); ++i) {
            const BrainCastView& v = scene->Get(i);
            const float dx = v.pos.x - chara.m_vPos.x;
            const float dz = v.pos.z - chara.m_vPos.z;
            if (v.chara != nullptr && v.team != chara.GetTeam() && v.active != 0 && v.vitality > 0.0f &&
                dx * dx + dz * dz < bestDist) {
                best = &v;
                bestDist = dx * dx + dz * dz;
            }
        }
        return best;
    }
    int m_updates = 0;
};

// FNV-1a over the bytes of a value.
template <class T> void Mix(std::uint64_t& h, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
}

// Enemies on a ring round a standing target; the skirmish's walking, attacking target; or one enemy
// with the pit between it and its target and the stage's route graph bound.
// or one enemy and its target inside the sample stage's AI area, the stage's areas laid out.
enum class Layout { kRing, kSkirmish, kPit, kZone };

class BrainStage : public CTask {
public:
    // `oneThread`: the registry's rounds run on the update worker alone, its workers stopped.
    // `aiFile`: the enemies' rule file in place of the sample's.
    explicit BrainStage(int enemies, Layout layout = Layout::kRing, bool oneThread = false,
                        std::vector<std::uint8_t> aiFile = {})
        : m_aiFile(std::move(aiFile)), m_brains(static_cast<std::size_t>(enemies)), m_charas(static_cast<std::size_t>(enemies) + 1),
          m_skirmish(layout == Layout::kSkirmish), m_pit(layout == Layout::kPit), m_zone(layout == Layout::kZone),
          m_oneThread(oneThread) {
        m_sync = 1;
        m_stand.scripted = m_skirmish;
        m_stand.scene = &m_scene;
    }
    ~BrainStage() override {
        if (m_zone) {
            m_events.Exit();
        }
        CBrainScene::SetStage(nullptr);
        m_hits.Exit();
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        if (m_oneThread) {
            m_stage.registry->Exit();
        }
        // The stage's hit pool, as a play stage has it: the attacks land and the enemies fall.
        m_hits.Init(m_stage.registry.get());
        // The characters' random streams as a stage starts them, whatever ran before in this process.
        CCast::StartStageStreams();
        CActCharacter::SetStageSeed(kStageSeed);
        // The stage's copy, which the characters read of their lock-on targets.
        CBrainScene::SetStage(&m_scene);
        workers = m_stage.registry->GetWorkers().GetRunningCount();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        if (m_aiFile.empty()) {
            m_aiFile = sampledata::SampleAIFile(70);
        }
        m_rules.resize(m_aiFile.size() / sizeof(sAIRule) + 1);
        ok = ok && CAIData::CreateAIData(m_aiFile.data(), m_aiFile.size(), &m_ai, m_rules.data());
        if (m_zone) {
            // The stage's own areas, as the event control lays them out when the stage loads.
            datakit::StageFileWriter stageFile;
            sampledata::AddSampleStageAreas(stageFile);
            m_stageAreas = stageFile.Build();
            CPlacementFile view;
            const PlacementBlockSpan span = view.Open(13722, m_stageAreas.data(), m_stageAreas.size())
                                                ? view.GetBlock(0, 0)
                                                : PlacementBlockSpan{};
            m_events.Init();
            ok = ok && span.data != nullptr;
            if (span.data != nullptr) {
                m_events.SetupStageEventsFrom(span.data, span.size);
            }
        }
        const Vector4 home = m_pit    ? Vector4{16.4f, 0.0f, 15.0f, 1.0f}
                             : m_zone ? Vector4{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f}
                                      : Vector4{-8.0f, 0.0f, -8.0f, 1.0f};
        charatest::PlaceFighter(m_charas[0], m_data, m_stage.field, true, home, &m_stand);
        m_routeBlock = sampledata::SampleStageRouteBlock();
        ok = ok && m_route.SetData(m_routeBlock.data(), m_routeBlock.size(), "sample stage route graph");
        for (std::size_t i = 0; i < m_brains.size(); ++i) {
            const float a = static_cast<float>(i) * 0.9f;
            const float r = m_skirmish ? 3.0f + static_cast<float>(i % 3) : 3.8f;
            const Vector4 at = m_pit ? Vector4{12.0f, 0.0f, 15.0f, 1.0f}
                                     : Vector4{home.x + r * std::sin(a), 0.0f, home.z + r * std::cos(a), 1.0f};
            WatchedBrain& brain = m_brains[i];
            brain.Init();
            brain.SetCtrl(&m_ctrl, kBrainCtrlEnemy);
            brain.SetScene(&m_scene);
            brain.SetRouteGraph(m_pit ? &m_route : nullptr);
            brain.Seed(77u, static_cast<std::uint32_t>(i));
            charatest::PlaceFighter(m_charas[i + 1], m_data, m_stage.field, false, at, &brain);
            brain.SetZako(&m_charas[i + 1]);
            brain.SetAIData(&m_ai, 49);
        }
        if (m_skirmish) {
            m_charas[0].SetMaxVitality(100000.0f);
            m_charas[0].SetVitality(100000.0f);
            // The sample jab takes 1: a few landed ones defeat an enemy.
            for (std::size_t i = 1; i < m_charas.size(); ++i) {
                m_charas[i].SetMaxVitality(3.0f);
                m_charas[i].SetVitality(3.0f);
            }
        }
        for (const charatest::StageChara& c : m_charas) {
            m_lastVitality.push_back(c.GetVitality());
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // The brains read one another only through this copy, taken before the jobs start.
        m_scene.Clear();
        for (charatest::StageChara& c : m_charas) {
            m_scene.Add(CBrainScene::Capture(&c));
        }
        m_hits.Update();
        m_stage.UpdateCasts(m_charas);
        for (std::size_t i = 1; i < m_charas.size(); ++i) {
            const float v = m_charas[i].GetVitality();
            hitsTaken += v < m_lastVitality[i] ? 1 : 0;
            defeats += v <= 0.0f && m_lastVitality[i] > 0.0f ? 1 : 0;
            m_lastVitality[i] = v;
        }
        // Each one's position, action, vitality, state, rule and target, after the round.
        std::uint64_t h = 14695981039346656037ull;
        for (std::size_t i = 0; i < m_brains.size(); ++i) {
            const charatest::StageChara& c = m_charas[i + 1];
            Mix(h, c.m_vPos.x);
            Mix(h, c.m_vPos.z);
            Mix(h, c.GetActKind());
            Mix(h, c.GetActNo());
            Mix(h, c.GetVitality());
            Mix(h, m_brains[i].GetState());
            Mix(h, m_brains[i].GetCurRule());
            Mix(h, m_brains[i].GetTarget() != nullptr);
        }
        Mix(h, m_charas[0].GetVitality());
        m_hashes.push_back(h);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.SyncCasts();
        m_hits.Sync();
    }

    std::vector<std::uint8_t> m_aiFile;
    // The brains outlive their characters, whose exit lets go of them.
    StandBrain m_stand;
    std::vector<WatchedBrain> m_brains;
    std::vector<charatest::StageChara> m_charas;
    std::atomic<int> m_updates{0};
    std::vector<std::uint64_t> m_hashes; // one per update
    bool m_ready = false;
    bool ok = false;
    int workers = 0;
    int hitsTaken = 0; // updates in which an enemy lost vitality
    int defeats = 0;

private:
    bool m_skirmish = false;
    bool m_pit = false;
    bool m_zone = false;
    bool m_oneThread = false;
    std::vector<std::uint8_t> m_stageAreas;
    CEventCtrl m_events;
    std::vector<std::uint8_t> m_routeBlock;
    CRouteGraph m_route;
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    IBrainCtrl m_ctrl;
    CBrainScene m_scene;
    std::vector<sAIRule> m_rules;
    CAIData m_ai;
    CAtkHitCtrl m_hits;
    std::vector<float> m_lastVitality;
};

class BrainStageFrames : public StageFrames<testing::Test> {
protected:
    BrainStageFrames() : m_stage(Start(new BrainStage(6))) {}
    BrainStage* m_stage;
};

TEST_F(BrainStageFrames, sampleEnemiesCloseInOnTheirTargetAndAttackIt) {
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the brains before they are read here
    BrainStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 500);
    int attackers = 0;
    for (std::size_t i = 0; i < s.m_brains.size(); ++i) {
        SCOPED_TRACE(i);
        const WatchedBrain& brain = s.m_brains[i];
        EXPECT_EQ(brain.GetTarget(), &s.m_charas[0]);
        EXPECT_NE(brain.states & (1ull << AI_STATE_MOVE_SHORT), 0u) << "closed in";
        EXPECT_LT(brain.nearest, 2.0f) << "at " << s.m_charas[i + 1].m_vPos.x << ", " << s.m_charas[i + 1].m_vPos.z
                                       << " in action " << s.m_charas[i + 1].GetActKind() << " state " << brain.GetState()
                                       << " states " << brain.states << " kinds " << brain.kinds << " mask " << brain.mask;
        attackers += (brain.states & (1ull << AI_STATE_ATTACK)) != 0 && brain.attacked ? 1 : 0;
    }
    EXPECT_GT(attackers, 0);
}

// One rule of each kind, each once (stock 1) and taken at once in file order: a guard kept for 200
// frames, the teleport home that heals, the marker's end (done at once, with no marker to end) and the
// marker's hiding, which the think never ends.
std::vector<std::uint8_t> OneOfEachRuleFile() {
    datakit::AIFileContent c = sampledata::SampleAIContent(70);
    c.rules.clear();
    const std::int32_t kinds[][3] = {{50, 200, 0}, {47, 0, 1}, {49, 0, 0}, {48, 0, 0}};
    for (const auto& k : kinds) {
        sAIRule r = datakit::MakeAIRule(k[0], -1);
        r.m_Param[0] = k[1];
        r.m_Param[1] = k[2];
        r.m_Stock = 1;
        r.m_StockKey = 0;
        c.rules.push_back(r);
    }
    return datakit::BuildAIFile(c);
}

// One stage run for `frames` updates, the update worker done with the brains when it returns.
class OneStageFrames : public StageFrames<testing::Test> {
protected:
    explicit OneStageFrames(BrainStage* stage) : m_stage(Start(stage)) {}
    BrainStage& RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
        StopFrameWorkers();
        return *m_stage;
    }
    BrainStage* m_stage;
};

class BrainRuleKindFrames : public OneStageFrames {
protected:
    BrainRuleKindFrames() : OneStageFrames(new BrainStage(1, Layout::kRing, false, OneOfEachRuleFile())) {}
};

TEST_F(BrainRuleKindFrames, anEnemyKeepsItsGuardGoesHomeAndHidesBehindTheMarker) {
    BrainStage& s = RunFrames(900);
    ASSERT_TRUE(s.ok);
    const WatchedBrain& brain = s.m_brains[0];
    EXPECT_EQ(brain.rules, 0xFu) << "each rule started";
    EXPECT_FLOAT_EQ(brain.guardKeep, 200.0f) << "kind 50 keeps the guard for its parameter";
    EXPECT_EQ(brain.jumps, 1) << "kind 47 puts it back home in one update";
    EXPECT_NE(brain.states & (1ull << AI_STATE_MARKER), 0u) << "kind 48";
    EXPECT_EQ(brain.GetState(), AI_STATE_MARKER) << "the think never ends the marker";
    EXPECT_TRUE(s.m_charas[1].IsMarkerState());
}

class BrainPitFrames : public OneStageFrames {
protected:
    BrainPitFrames() : OneStageFrames(new BrainStage(1, Layout::kPit)) {}
};

TEST_F(BrainPitFrames, anEnemyWalksRoundThePitOnTheRouteGraph) {
    BrainStage& s = RunFrames(900);
    ASSERT_TRUE(s.ok);
    const WatchedBrain& brain = s.m_brains[0];
    const Vector4& at = s.m_charas[1].m_vPos;
    EXPECT_TRUE(brain.routed) << "the pit blocks the straight way";
    EXPECT_GT(brain.lowest, -0.5f) << "never fell into the pit";
    EXPECT_LT(brain.nearest, 2.0f) << "ended at " << at.x << ", " << at.y << ", " << at.z;
}

class BrainZoneFrames : public OneStageFrames {
protected:
    BrainZoneFrames() : OneStageFrames(new BrainStage(1, Layout::kZone, false, sampledata::SampleAIFile(72))) {}
};

TEST_F(BrainZoneFrames, theSampleScoutChoosesTheFightsAreaAndClosesInOnATargetInIt) {
    BrainStage& s = RunFrames(600);
    ASSERT_TRUE(s.ok);
    const WatchedBrain& brain = s.m_brains[0];
    const std::vector<sAIRule> rules(sampledata::SampleAIContent(72).rules);
    ASSERT_GE(rules.size(), 3u);
    const std::size_t closeIn = rules.size() - 2;
    const std::size_t holdBack = rules.size() - 1;
    ASSERT_EQ(rules[0].m_Kind, 45);
    ASSERT_EQ(rules[closeIn].m_Cond[0], 186);
    ASSERT_EQ(rules[holdBack].m_Cond[0], 187);
    EXPECT_EQ(brain.GetAreaId(), sampledata::kSampleBrainAreaId);
    EXPECT_NE(brain.rules & 1u, 0u) << "the area rule";
    EXPECT_NE(brain.rules & (1u << closeIn), 0u) << "closing in on a target inside the area";
    EXPECT_EQ(brain.rules & (1u << holdBack), 0u) << "never holding back for a target outside it";
}

// One skirmish run: character 0 walking at and attacking the nearest, 10 enemies of kind 70 at level 50, fixed seeds.
class SkirmishRun : public StageFrames<testing::Test> {
public:
    explicit SkirmishRun(bool oneThread) : m_stage(Start(new BrainStage(10, Layout::kSkirmish, oneThread))) {}
    void TestBody() override {}
    std::vector<std::uint64_t> Run(int frames, std::uint64_t* statesSeen, float* playerLoss, int* workers,
                                   int* hits, int* defeats) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
        StopFrameWorkers();
        *statesSeen = 0;
        for (const WatchedBrain& b : m_stage->m_brains) {
            *statesSeen |= b.states;
        }
        *playerLoss = 100000.0f - m_stage->m_charas[0].GetVitality();
        *workers = m_stage->workers;
        *hits = m_stage->hitsTaken;
        *defeats = m_stage->defeats;
        return m_stage->m_hashes;
    }
    BrainStage* m_stage;
};

// A skirmish run in a child process, so each run starts from the same cast ids (the characters'
// random streams follow them): its per-update hashes, then the enemies' hits taken and defeats, the
// registry's running workers, the states seen and the player's loss.
struct SkirmishResult {
    std::vector<std::uint64_t> hashes;
    std::uint64_t states = 0;
    float loss = 0.0f;
    int workers = 0;
    int hits = 0;
    int defeats = 0;
    bool ok = false;
};

SkirmishResult RunSkirmishApart(int frames, bool oneThread) {
    SkirmishResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::vector<std::uint64_t> out;
        {
            auto skirmish = std::make_unique<SkirmishRun>(oneThread);
            std::uint64_t states = 0;
            float loss = 0.0f;
            int workers = 0;
            int hits = 0;
            int defeats = 0;
            out = skirmish->Run(frames, &states, &loss, &workers, &hits, &defeats);
            out.push_back(static_cast<std::uint64_t>(hits));
            out.push_back(static_cast<std::uint64_t>(defeats));
            out.push_back(static_cast<std::uint64_t>(workers));
            out.push_back(states);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &loss, sizeof(bits));
            out.push_back(bits);
        }
        const std::uint64_t count = out.size();
        bool written = write(fds[1], &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count));
        const auto* p = reinterpret_cast<const char*>(out.data());
        std::size_t left = out.size() * sizeof(std::uint64_t);
        while (written && left > 0) {
            const ssize_t n = write(fds[1], p, left);
            written = n > 0;
            p += n > 0 ? n : 0;
            left -= n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        close(fds[1]);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return result;
    }
    std::uint64_t count = 0;
    std::vector<std::uint64_t> in;
    if (read(fds[0], &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count)) && count >= 5 && count < (1u << 24)) {
        in.resize(count);
        auto* p = reinterpret_cast<char*>(in.data());
        std::size_t left = count * sizeof(std::uint64_t);
        while (left > 0) {
            const ssize_t n = read(fds[0], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        result.ok = left == 0;
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ok = result.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (result.ok) {
        const auto bits = static_cast<std::uint32_t>(in.back());
        std::memcpy(&result.loss, &bits, sizeof(bits));
        result.states = in[in.size() - 2];
        result.workers = static_cast<int>(in[in.size() - 3]);
        result.defeats = static_cast<int>(in[in.size() - 4]);
        result.hits = static_cast<int>(in[in.size() - 5]);
        in.resize(in.size() - 5);
        result.hashes = std::move(in);
    }
    return result;
}

TEST(BrainSkirmish, threeRunsAndAOneThreadRunMatchFrameForFrameAndTheGoldenHashes) {
    constexpr int kFrames = 3600;
    // Every 600th update of the fixed-seed skirmish: a change of what the brains or their characters do
    // shows here first. Refresh them only for an intended change of behaviour.
    constexpr std::uint64_t kGolden[] = {0x0986b28635f7e124ull, 0xe2549367a7d56338ull, 0x0009d4b0c8e2075bull,
                                         0xa814db3ea929677aull, 0x7c9cc1621dd4a9beull};
    std::vector<std::uint64_t> first;
    // Three runs on the registry's workers, a fourth with the update worker alone.
    for (int run = 0; run < 4; ++run) {
        const bool oneThread = run == 3;
        const SkirmishResult r = RunSkirmishApart(kFrames, oneThread);
        ASSERT_TRUE(r.ok) << "run " << run;
        ASSERT_GT(r.hashes.size(), static_cast<std::size_t>(kFrames) - 10);
        std::printf("skirmish run %d (%d workers): %zu updates, states seen %#llx, player lost %.1f, enemies hit in "
                    "%d updates, %d defeated, hash at 600s:",
                    run, r.workers, r.hashes.size(), static_cast<unsigned long long>(r.states),
                    static_cast<double>(r.loss), r.hits, r.defeats);
        EXPECT_EQ(r.workers == 0, oneThread) << "run " << run;
        for (std::size_t i = 599; i < r.hashes.size(); i += 600) {
            std::printf(" %016llx", static_cast<unsigned long long>(r.hashes[i]));
        }
        std::printf("\n");
        EXPECT_NE(r.states & (1ull << AI_STATE_ATTACK), 0u);
        EXPECT_NE(r.states & (1ull << AI_STATE_MOVE_SHORT), 0u);
        EXPECT_GT(r.loss, 0.0f) << "the enemies' attacks land";
        EXPECT_GT(r.defeats, 0) << "the player's attacks land and defeat";
        if (run == 0) {
            for (std::size_t k = 0; k < std::size(kGolden); ++k) {
                const std::size_t at = 599 + 600 * k;
                ASSERT_LT(at, r.hashes.size());
                EXPECT_EQ(r.hashes[at], kGolden[k]) << "update " << at;
            }
            first = r.hashes;
            continue;
        }
        const std::size_t n = std::min(first.size(), r.hashes.size());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(first[i], r.hashes[i]) << "run " << run << " parts at update " << i;
        }
    }
}

} // namespace
