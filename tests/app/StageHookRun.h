#pragma once
// Runs the started program's frames with a test's object as the stage's mission event player (the
// stage's per-frame hook on the update worker), until the stage hands over to the result scene or the
// frame limit passes; the story hooks are put back after.
#include "Game/Scene/ActionStageSeams.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <string_view>

namespace valkor::test {

inline IMissionEventPlayer*& StageHookPlayer() {
    static IMissionEventPlayer* player = nullptr;
    return player;
}

// onLine sees every debug line, from whichever thread logs it. True when the stage left.
template <class OnLine>
bool RunStageWithHook(IMissionEventPlayer& player, OnLine onLine, int frameLimit = 3000) {
    std::atomic<bool> left{false};
    const platform::os::ScopedDebugSink sink([&left, &onLine](std::string_view line) {
        if (line.find("TControl: scene 16") != std::string_view::npos) {
            left = true;
        }
        onLine(line);
    });
    StageHookPlayer() = &player;
    StoryModeHooks story = GetStoryModeHooks();
    const StoryModeHooks before = story;
    story.missionEventPlayer = []() -> IMissionEventPlayer* { return StageHookPlayer(); };
    SetStoryModeHooks(story);
    for (int frame = 0; frame < frameLimit && !left; ++frame) {
        RunFrame(false);
    }
    SetStoryModeHooks(before);
    StageHookPlayer() = nullptr;
    return left;
}

} // namespace valkor::test
