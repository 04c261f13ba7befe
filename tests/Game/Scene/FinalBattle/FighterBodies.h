#pragma once
// The final battle tests' fighters: player bodies on the common test motions and actions, held by the
// test, whose action a test sets directly.
#include "Game/Global/ActionData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace finalbattletest {

class Fighter : public playertest::LentPlayer {
public:
    void Enter(std::int32_t kind, std::int32_t number) {
        m_actKind = kind;
        m_actNo = number;
    }
    bool IsInSpecialProduction() const override { return special; }
    bool special = false; // as a boss in its own production
};

class FighterBodies : public testing::Test {
protected:
    FighterBodies()
        : motions(charatest::CommonMotions()), actions(playertest::PlayerActionFile(false)),
          params(charatest::OpenParams()), view(charatest::ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
    }
    // Character `id` at 300 vitality, standing.
    Fighter& AddFighter(std::int32_t id) {
        auto body = std::make_unique<Fighter>();
        playertest::BindPlayer(*body, motions, actions, view);
        body->SetCharaId(id);
        body->SetMaxVitality(300.0f);
        body->SetVitality(300.0f);
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    playertest::PlayWorkGuard playWork;
    charatest::MotionSet motions;
    charatest::ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    std::vector<std::unique_ptr<Fighter>> bodies;
};

} // namespace finalbattletest
