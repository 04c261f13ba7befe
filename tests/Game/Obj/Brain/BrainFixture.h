/*
 * Supplies the setup for tests of the AI brain: two characters, rule data built in memory, a scene
 * of copies and a controller with preset answers. Bind builds the data, places the characters,
 * connects the brain to them and takes the first scene copy, so it has to run before Capture,
 * SetCamera or Look. After that a test changes characters or controller fields, calls Capture
 * again where the brain should see new character values, and runs the brain. Its commands end up
 * in the lists and counters of TestChara, its group requests in those of TestCtrl.
 */
#pragma once
// A brain on a bare character, its AI data built in code, a scene copy and a controller double; the
// brain's draws can be scripted.

#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "tools/datakit/AIFileWriter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace braintest {

// A character whose commands are recorded and whose enabled actions are a set the test fills.
class TestChara : public CActCharacter {
public:
    // Team 0 becomes object type 1 and any other team type 2, so Bind's self (team 1) gets 2 and
    // its target (team 0) gets 1. The frame time of 1 stands until SetFrameStep changes it.
    TestChara(std::int32_t id, std::int32_t team, const Vector4& at) {
        ResetData();
        CreateCast(CastCreate{}, nullptr, 0);
        m_iObjType = team == 0 ? 1 : 2;
        SetTeam(team);
        SetCharaId(id);
        SetPos(at);
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
        SetActive(1);
        m_fFrameTime = 1.0f;
    }
    ~TestChara() override { Exit(); }

    bool CommandAttack(std::int32_t kind) override {
        attacks.push_back(kind);
        return true;
    }
    void CommandMove(const Vector4& direction) override {
        moves.push_back(direction);
        ++moveCount;
    }
    bool CommandJump(bool /*released*/) override {
        ++jumps;
        return true;
    }
    // Matches the exact pair of kind and number. The set starts empty, so an action counts as
    // disabled until the test inserts it.
    bool IsEnableAction(std::int32_t kind, std::int32_t number) const override {
        return enabled.count({kind, number}) != 0;
    }
    // The answer is just yes or no: a hit leaves the request at its default values too, so code
    // that reads the request learns nothing about the combo from it.
    bool SearchComboAttack(std::int32_t kind, ComboRequest* request) const override {
        if (request != nullptr) {
            *request = {};
        }
        return combos.count(kind) != 0;
    }
    bool CommandTaunt(std::int32_t level) override {
        taunts.push_back(level);
        return true;
    }
    bool CommandAppeal() override { return true; }
    bool HasActionMotion(std::int32_t /*kind*/, std::int32_t /*number*/) const override { return true; }
    std::int32_t GetParamWord4() const override { return word4; }
    float GetGuardRate() const override { return guardRate; }
    bool IsGimmickRequest() const override { return gimmickRequest; }
    void SetGimmickRequest(bool request) override { gimmickRequest = request; }
    bool gimmickRequest = false;
    std::int32_t word4 = 0;
    float guardRate = 1.0f;
    void SetFrameStep(float step) { m_fFrameTime = step; }
    std::vector<std::int32_t> taunts;

    std::vector<std::int32_t> attacks;
    std::vector<Vector4> moves;
    std::int32_t moveCount = 0;
    std::int32_t jumps = 0;
    std::set<std::pair<std::int32_t, std::int32_t>> enabled;
    std::set<std::int32_t> combos;
};

// A brain whose draws come from a list (then 0), so a test picks the random outcomes.
class ScriptedBrain : public CBrainAI {
public:
    // Used from the front, and just while `scripted` is true; filling the list without setting the
    // flag leaves the real generator in charge.
    std::deque<std::uint32_t> draws;
    bool scripted = false;
    using CBrainAI::LevelRecord;
    // Starts route walking towards node `goal`.
    void WalkRoute(std::int32_t goal) {
        // Writes the walking state directly, without asking whether the node exists or can be
        // reached. The step goes back to 0 so that a second walk does not start partway along.
        m_RouteGoal = goal;
        m_RouteStep = 0;
        m_bRoute = 1;
    }
    std::uint32_t GetRouteStep() const { return m_RouteStep; }
    void ForceState(std::uint32_t state) { m_State = state; }
    std::uint32_t GetRouteKind() const { return m_RouteKind; }
    bool IsStrollTurned() const { return m_bWaited != 0; }
    void SetStrollTurned(bool on) { m_bWaited = on ? 1 : 0; }

protected:
    // Once the list runs out the result stays 0 and does not fall back to the real generator. With
    // draws {5, 7} the results are 5, 7, 0, 0, so a test needs to list no more than the draws that
    // matter.
    std::uint32_t Draw() override {
        if (!scripted) {
            return CBrainAI::Draw();
        }
        if (draws.empty()) {
            return 0;
        }
        const std::uint32_t v = draws.front();
        draws.pop_front();
        return v;
    }
};

// A controller with fixed answers.
class TestCtrl : public IBrainCtrl {
public:
    bool IsRunning() const override { return running; }
    bool IsControlEnabled() const override { return control; }
    std::int32_t GetCutInPhase() const override { return cutIn; }
    std::int32_t CountAttackers(std::int32_t, const CActCast*) const override { return attackers; }
    // Writes through the three pointers unconditionally, so a caller has to pass a valid address
    // for each.
    void GetRingRoom(const CActCast*, bool* c, bool* m, bool* o) const override {
        *c = close;
        *m = middle;
        *o = outer;
    }
    // A negative requestRule means that no request is open. FindGroupRequestNear returns the same
    // field, so the two answers agree, though it sets its value to 1 even when it returns -1.
    bool HasGroupRequests() const override { return requestRule >= 0; }
    std::int32_t FindGroupRequestNear(std::int32_t, const Vector4&, std::int32_t* value) const override {
        *value = 1;
        return requestRule;
    }
    std::int32_t GetKindNum(std::int32_t) const override { return kindNum; }
    // Selects by rule number alone; kind and position are ignored. On a miss `out` keeps what the
    // caller had in it.
    bool GetGroupRequest(std::int32_t, std::int32_t rule, const Vector4*, BrainGroupRequest* out) const override {
        if (!hasRequest || rule != request.rule) {
            return false;
        }
        *out = request;
        return true;
    }
    // Records the request without offering it: GetGroupRequest goes on answering from `request`
    // and `hasRequest`, which the test sets itself.
    bool AddGroupRequest(const BrainGroupRequest& r) override {
        added.push_back(r);
        return true;
    }
    bool JoinGroupRequest(std::int32_t, std::int32_t) override {
        ++joins;
        return true;
    }
    bool ArriveGroupRequest(std::int32_t, std::int32_t) override {
        ++arrivals;
        return true;
    }
    std::int32_t CountKindNear(std::int32_t, const Vector4&, float, std::int32_t) const override { return near; }
    std::int32_t GetKindIndex(std::int32_t, const CActCharacter*) const override { return kindIndex; }
    std::int32_t CountFormationMembers(std::int32_t, const Vector4&, float) const override { return formationMembers; }
    std::int32_t formationMembers = 0;

    bool running = true;
    bool control = true;
    std::int32_t cutIn = -1;
    std::int32_t attackers = 0;
    bool close = true;
    bool middle = true;
    bool outer = true;
    std::int32_t requestRule = -1;
    std::int32_t kindNum = 0;
    std::int32_t kindIndex = 0;
    std::int32_t near = 0;
    bool hasRequest = false;
    BrainGroupRequest request;
    std::vector<BrainGroupRequest> added;
    std::int32_t joins = 0;
    std::int32_t arrivals = 0;
};

// Every level: intervals 10, group limit 5, everything else 0.
inline datakit::AIFileContent DefaultAIContent() {
    // No rules are added here; a test that needs some assigns c.rules before Bind, as
    // JoinFormation does.
    datakit::AIFileContent c;
    for (sAILevel& level : c.levels) {
        for (std::int32_t& i : level.m_Interval) {
            i = 10;
        }
        for (std::int32_t& i : level.m_IntervalAlt) {
            i = 10;
        }
        level.m_IntervalDown = 10;
        level.m_IntervalDownAlt = 10;
        level.m_GroupLimit = 5;
    }
    return c;
}

// Members are destroyed in reverse order of declaration, so the brain goes first, ahead of the
// controller, characters, scene and AI data it was given pointers to. Keep it declared last.
class BrainFixture : public testing::Test {
protected:
    // The brain on an enemy of kind `id` at the origin, the target a player 2.5 ahead.
    void Bind(const datakit::AIFileContent& content, std::int32_t id = 70, std::int32_t level = 49) {
        file = datakit::BuildAIFile(content);
        // One slot more than there are rules, so data() points to real storage even when the rule
        // list is empty.
        rules.resize(content.rules.size() + 1);
        // A failed ASSERT returns from Bind alone. The calling test carries on, with self and
        // target still unset if this was the first Bind.
        ASSERT_TRUE(CAIData::CreateAIData(file.data(), file.size(), &data, rules.data()));
        self = std::make_unique<TestChara>(id, 1, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        target = std::make_unique<TestChara>(0, 0, Vector4{0.0f, 0.0f, 2.5f, 1.0f});
        brain.Init();
        brain.SetCtrl(&ctrl, kBrainCtrlEnemy);
        brain.SetScene(scene.get());
        brain.SetZako(self.get());
        brain.SetAIData(&data, level);
        // A fixed seed makes unscripted draws repeat from run to run.
        brain.Seed(1234u, 0u);
        camera = BrainCameraView{};
        Capture();
    }
    // The scene holds copies, so a later change to self or target stays out of it until the next
    // Capture. Clearing first keeps the old copies from standing beside the new ones.
    void Capture() {
        scene->Clear();
        scene->Add(CBrainScene::Capture(self.get()));
        scene->Add(CBrainScene::Capture(target.get()));
        scene->SetCamera(camera);
    }
    // The camera copy the next Capture hands the brain: eye, look-at point and followed cast.
    void SetCamera(const Vector4& eye, const Vector4& at, const CCast* followed) {
        camera = {eye, at, followed, 1};
        Capture();
    }
    // A member of kind 82 in a gather takes up the leader's (the target's) request of formation rule 1
    // (`kind` 22..25), which already has `members` and offers the places of `slots`.
    void JoinFormation(std::int32_t kind, std::int32_t members, std::uint32_t slots) {
        datakit::AIFileContent c = DefaultAIContent();
        c.rules = {datakit::MakeAIRule(7, 10), datakit::MakeAIRule(kind, 10)};
        // Bind has to come before the request is filled in, because it creates the target that
        // becomes the anchor.
        Bind(c, 82);
        ctrl.hasRequest = true;
        ctrl.request.anchor = target.get();
        // Rule 0 is the kind 7 entry and rule 1 the formation. TestCtrl compares this number with
        // the one asked for, so it has to match the index given to StartRule below.
        ctrl.request.rule = 1;
        ctrl.request.members = members;
        ctrl.request.slotMask = slots;
        ctrl.request.time = 1000.0f;
        brain.ForceState(AI_STATE_GROUP_GATHER);
        brain.StartRule(1, true);
    }
    // A fresh look at the target and the situation, as a decision takes them.
    void Look() {
        brain.SetTarget(target.get());
        brain.UpdateTargetInfo(1.0f);
        brain.UpdateSituation();
    }

    std::vector<std::uint8_t> file;
    std::vector<sAIRule> rules;
    CAIData data;
    std::unique_ptr<CBrainScene> scene = std::make_unique<CBrainScene>();
    BrainCameraView camera;
    std::unique_ptr<TestChara> self;
    std::unique_ptr<TestChara> target;
    TestCtrl ctrl;
    ScriptedBrain brain;
};

} // namespace braintest
