#pragma once
// A scripted brain for the character benches: every 150 updates it stands, walks 40, jumps, guards 20,
// steps and attacks, so a round holds every kind of action at once when the offsets differ.

#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <cstdint>

namespace bench {

class CycleBrain : public CBrainBase {
public:
    explicit CycleBrain(int offset, std::int32_t kind = 2) : CBrainBase(kind), m_update(offset) {}
    void Think(CActCharacter& chara, float) override {
        const int f = m_update++ % 150;
        if (f >= 10 && f < 50) {
            chara.CommandMoveStart();
            chara.CommandMove({(f / 10) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (f == 55) {
            chara.CommandJump(false);
        }
        if (f >= 95 && f < 115) {
            chara.CommandGuard();
        }
        if (f == 118) {
            chara.CommandStep();
        }
        if (f == 130) {
            chara.CommandAttack(0);
        }
    }

private:
    int m_update;
};

} // namespace bench
