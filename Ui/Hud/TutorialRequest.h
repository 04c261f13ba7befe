#pragma once
// A battle tutorial an area event asks for: the common tutorial picture shows at once, the talk window
// speaks the kind's system line in the stage's pop-up phase, and the play phase ends it. One request at
// a time. Update worker.

#include <cstdint>

class CActionUiCtrl;

struct TutorialRequest {
    std::int32_t kind = -1; // -1 none, 0..10 a tutorial
    std::int32_t words[2] = {};
    std::uint8_t shown = 0;
    std::uint8_t pending = 0;
};

inline constexpr std::int32_t kTutorialKinds = 11;

// Refused for kinds outside 0..10, while one is held, and while the HUD's call-out shows or is asked for.
bool RequestBattleTutorial(TutorialRequest& request, std::int32_t kind, CActionUiCtrl* hud);
// The talk window speaks the kind's line for the local player's character.
void ShowBattleTutorialTalk(const TutorialRequest& request, CActionUiCtrl* hud, std::int32_t playerChara);
// Closes the talk, asks for call-out 10 and frees the record; nothing without a request.
void EndBattleTutorial(TutorialRequest& request, CActionUiCtrl* hud);
// The held request of `kind` marked done (both words 1); any other kind, or one marked, stays.
void MarkBattleTutorial(TutorialRequest& request, std::int32_t kind);
