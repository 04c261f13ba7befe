#pragma once
// The stage intro's pieces: the short-intro rule, the mission's class, the title card's texts and the
// camera motion of the flight. The phase itself (CGameActionScene::SceneStageIntro) runs them.

#include "Engine/File/FileNameInfo.h"

#include <cstddef>
#include <cstdint>

class CPlacementData;
class IActionHud;
class IStageFiles;
namespace Vyxlib {
class CKaz;
}

// What the short intro is decided from (every frame).
struct ShortIntroInputs {
    bool placementKind = false;    // a placement record of kind 39 or 47
    bool specialMode = false;      // the mission's special mode
    bool transformedStart = false; // the local player starts transformed
    bool plainStory = false;       // a plain story mission of type 0 or 1
    std::int32_t missionId = 0;
    bool clearedBit = false; // one of the mission's three cleared bits
};
bool IsShortIntro(const ShortIntroInputs& in);
// The local player starts the stage transformed (its special flag).
bool IsLocalPlayerTransformedStart();
// Any record of any block of the placement with kind 39 or 47.
bool HasShortIntroPlacement(const CPlacementData& placement);
// Whether any of mission m's three cleared bits (one per difficulty) is set.
bool IsMissionClearedOnAnyDifficulty(std::int32_t m);

// The class of a mission id (0..4) and the first id of that class.
std::int32_t MissionClassOf(std::int32_t missionId, std::int32_t* classBase);

// "m minute ss second" (languages above 1) or "m minute ss" (English, French) from whole seconds; a
// limit above 99 hours is shown as 99 hours.
void FormatMinutesSeconds(char* out, std::size_t size, float seconds, std::uint32_t language, const char* minuteWord,
                          const char* secondWord);

// The title card's texts (in the mission-title part's slot order), written into the HUD.
struct IntroTitleInput {
    std::int32_t missionId = 0;
    std::int32_t stageNumber = 0;
    float timeLimitFrames = -1.0f;
    std::uint32_t language = 0;
    bool shortIntro = false;
};
void WriteIntroTitleTexts(IActionHud& hud, const IntroTitleInput& in);

// The stage file A's first camera motion, else the common intro file's; null when neither holds one
// (the flight then ends at once).
inline constexpr FileId kCommonIntroFile = 10424;
const Vyxlib::CKaz* ChooseIntroMotion(IStageFiles& files, std::int32_t stageNumber);

// The intro's own fields of the scene.
struct StageIntroWork {
    float savedDof[4] = {};
    std::uint8_t shortIntro = 0;
};

// Depth of field over the flight from the camera's distance d to its target.
struct IntroDof {
    float focusNear, focusFar, blurNear, blurFar;
};
IntroDof IntroDofForDistance(float d);

// The pad's pressed, held and repeat words with the mouse's confirm merged in.
struct IntroInput {
    std::uint32_t pressed = 0;
    std::uint32_t held = 0;
    std::uint32_t repeat = 0;
};
IntroInput ReadIntroInput();
// Past frame 60 of the motion, a confirm skips.
inline constexpr float kIntroSkipFrame = 60.0f;
inline constexpr float kIntroFadeFrames = 60.0f;
// Both shoulders held (any of the three words) ask for the transformation opening.
bool IntroWantsTransformation(const IntroInput& in);
