/*
 * Adds the character id to a cue base, so character 3 gives 0x40043, or 0x40093 when its second
 * theme is allowed and on.
 */
#include "Game/Scene/FinalBattle/CharaTheme.h"

#include "Game/Scene/FinalBattle/FinalBattleTable.h"

SoundId CharaThemeTable(std::int32_t chara, bool allowSecond, bool secondOn) {
    using namespace final_battle;
    if (chara < 0 || chara >= kCharaCount) {
        return 0;
    }
    const SoundId second = chara < kSecondThemeCharas ? kThemeSecondBase + chara : 0;
    if (allowSecond && secondOn && second != 0) {
        return second;
    }
    return kThemeFirstBase + chara;
}
