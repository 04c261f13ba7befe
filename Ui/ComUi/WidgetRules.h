#pragma once
// Small rules of the common widgets that do not need a layout: button pictures by input device,
// tutorial pages, caption timing and list cursors. The widgets apply them; tests check them here.

#include "Game/Sound/CriSound.h"

#include <cstdint>

// --- button pictures ---

inline constexpr std::int32_t kButtonTextureFile = 623;

// The picture of a button glyph in the common button texture set: decide and cancel (0 and 1) follow
// the device, 26/27 for an XInput pad (mode 0), 28/29 for keyboard and mouse (mode 2).
std::int32_t MapButtonGlyph(std::int32_t glyph, std::int32_t deviceMode);
// The flash picture beside a glyph (not mapped).
inline std::int32_t ButtonEffectPicture(std::int32_t glyph) {
    return glyph + 12;
}
// The decide sound of a push-button prompt type: 0 decide, 1 push-button decide, others silent (-1).
SoundId PushButtonDecideSound(std::int32_t type);

// --- tutorial pages ---

struct TutorialPictures {
    std::int32_t textureFile = -1; // -1: the pictures stay as they are
    std::int32_t slot1 = -1;
    std::int32_t slot2 = -1;
};
TutorialPictures TutorialPicturesOf(std::int32_t kind, std::int32_t mode);
// Entries of localised system text table 3; false when the mode prints no title or description.
bool TutorialTitleEntry(std::int32_t kind, std::int32_t mode, std::int32_t* entry);
bool TutorialDescriptionEntry(std::int32_t kind, std::int32_t mode, std::int32_t* entry);

// --- voice captions ---

// The phases of one caption: waiting for its voice, playing, a delay before a timed caption, its time.
class CCaptionTimer {
public:
    enum Phase : std::int32_t { kIdle = 0, kWaitVoice = 1, kVoice = 2, kDelay = 3, kTimed = 4 };
    enum class Action { kNone, kOpen, kEnd };

    void Clear();
    // Follows the voice of `cueName` (at most 63 bytes are kept).
    void StartVoice(const char* cueName);
    void StartTimed(const char* cueName, float delay, float duration);
    // One update with the game clock's frame factor: kOpen when the delay has passed, kEnd when the
    // caption is done (its voice stopped, or never was in a loaded cue sheet, or its time ran out).
    Action Step(float frameFactor);

    Phase GetPhase() const { return m_phase; }
    const char* GetCueName() const { return m_cueName; }

private:
    Phase m_phase = kIdle;
    float m_timer = 0.0f;
    float m_delay = 0.0f;
    float m_duration = 0.0f;
    char m_cueName[64] = {};
};

// --- list cursors ---

// A cursor over `count` entries that wraps at both ends.
std::int32_t WrapCursor(std::int32_t cursor, std::int32_t delta, std::int32_t count);

// The list board's page of nine rows over `count` entries: the first entry shown and the row selected.
struct ListPage {
    static constexpr std::int32_t kRows = 9;
    std::int32_t top = 0;
    std::int32_t selection = 0;
    std::int32_t count = 0;

    void MoveUp();
    void MoveDown();
    std::int32_t Entry() const { return top + selection; }
};

// The message list's window height for its last row index (0 to 8).
float MessageListFrameScale(std::int32_t lastRow);
