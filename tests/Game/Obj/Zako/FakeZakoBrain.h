#pragma once
// A brain for the common enemies' tests: it answers the wake-up search from a down count, reports a
// think state and rule value the test sets, and records what it is asked.
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zakotest {

// A zako brain of the enemy controller that answers nothing and is asked for nothing; scripts derive.
class QuietZakoBrain : public CBrainBase, public IZakoBrain {
public:
    QuietZakoBrain() : CBrainBase(2) {}
    std::uint32_t GetCtrlKind() const override { return 2; }
    CActCast* GetTarget() const override { return nullptr; }
    std::uint32_t GetState() const override { return 0; }
    std::uint32_t GetCurRuleValue() const override { return 0; }
    std::int32_t FindWakeUpRule(std::int32_t) override { return -1; }
    void StartWakeUpRule(std::int32_t) override {}
    bool CheckNear() override { return false; }
    void UpdateTargetInfo(float) override {}
    void UpdateSituation() override {}
    void StartPath(std::int32_t) override {}
    void SetPathWaitKind(std::int32_t) override {}
    void StartAmbush() override {}
    void StartFestivalAttack() override {}
};

// A brain that answers the wake-up search from a table of down counts and records what it is asked.
class FakeZakoBrain : public CBrainBase, public IZakoBrain {
public:
    std::uint32_t GetCtrlKind() const override { return ctrlKind; }
    CActCast* GetTarget() const override { return target; }
    std::uint32_t GetState() const override { return state; }
    std::uint32_t GetCurRuleValue() const override { return ruleValue; }
    std::int32_t FindWakeUpRule(std::int32_t count) override {
        asked.push_back(count);
        return count >= wakeAt ? wakeRule : -1;
    }
    void StartWakeUpRule(std::int32_t rule) override { started.push_back(rule); }
    bool CheckNear() override { return near; }
    void UpdateTargetInfo(float) override {}
    void UpdateSituation() override {}
    void StartPath(std::int32_t id) override { calls.push_back("path " + std::to_string(id)); }
    void SetPathWaitKind(std::int32_t kind) override { calls.push_back("wait " + std::to_string(kind)); }
    void StartAmbush() override { calls.emplace_back("ambush"); }
    void StartFestivalAttack() override { calls.emplace_back("festival"); }

    bool near = false;
    std::uint32_t ctrlKind = 2;
    CActCast* target = nullptr;
    std::uint32_t state = 0;
    std::uint32_t ruleValue = 0;
    std::int32_t wakeAt = 3;
    std::int32_t wakeRule = 7;
    std::vector<std::int32_t> asked;
    std::vector<std::int32_t> started;
    std::vector<std::string> calls;
};

} // namespace zakotest
