#pragma once
// In place of the notice scene: what a won battle of mission 0 leaves for character 0 (yang points
// from 900 to 5,200 and two items found), then scene 16, the result. The failed form leaves the same
// fight without the cleared flag.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/Task.h"

#include <bit>

namespace valkor::test {

class CClearedMissionShortcut : public Vyxlib::CTask {
public:
    explicit CClearedMissionShortcut(bool cleared = true) : m_cleared(cleared) {}
    std::uint32_t Init() override {
        CMissionCtrl::SetMission(0);
        GameWork& game = GetGameWork();
        game.currentChara = 0;
        game.chara[0].statisticB = 900;
        CGameCom::BackupCharaStatus();
        ProfileWork& profile = GetProfileWork();
        profile.cleared = m_cleared ? 1 : 0;
        profile.totalA = 60 * 75;
        ProfileEntry& entry = profile.entry[0];
        entry.word[0] = 125;
        entry.word[2] = 60;
        entry.word[3] = 2000;
        entry.word[5] = std::bit_cast<std::uint32_t>(400.0f);
        entry.word[7] = 5200;
        (void)CGameCom::SetRunReward(4);
        (void)CGameCom::SetRunReward(5);
        SetNextScene(16);
        return Vyxlib::kTaskEnd;
    }

private:
    bool m_cleared;
};

// Puts `Shortcut` in place of the notice scene for the life of the guard.
template <typename Shortcut> class ScopedNoticeStandIn {
public:
    ScopedNoticeStandIn()
        : m_notice(ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new Shortcut; })) {}
    ~ScopedNoticeStandIn() { ReplaceSceneTaskFactory(2, m_notice); }
    ScopedNoticeStandIn(const ScopedNoticeStandIn&) = delete;
    ScopedNoticeStandIn& operator=(const ScopedNoticeStandIn&) = delete;

private:
    SceneTaskFactory m_notice;
};

// The stand-in of a failed mission.
class CFailedMissionShortcut : public CClearedMissionShortcut {
public:
    CFailedMissionShortcut() : CClearedMissionShortcut(false) {}
};

} // namespace valkor::test
