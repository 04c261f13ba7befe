/*
 * Holds the decisions of the common widgets that work on plain numbers: which picture or text
 * entry to use, when a caption opens and ends, and where a list cursor goes. Most are functions of
 * their arguments or of a small struct's own fields. The exception is the caption timer, which
 * keeps a phase between updates and asks the sound layer about its cue, so it has to be started
 * once and then stepped every update.
 */
#include "Ui/ComUi/WidgetRules.h"

#include <algorithm>
#include <cstring>

// Glyph 1 becomes 27 in mode 0 and 29 in mode 2; in mode 1 it stays 1. Glyph 5 stays 5 in every
// mode.
std::int32_t MapButtonGlyph(std::int32_t glyph, std::int32_t deviceMode) {
    if (glyph != 0 && glyph != 1) {
        return glyph;
    }
    if (deviceMode == 0) {
        return glyph + 26;
    }
    if (deviceMode == 2) {
        return glyph + 28;
    }
    return glyph;
}

SoundId PushButtonDecideSound(std::int32_t type) {
    if (type == 0) {
        return 0x10006;
    }
    if (type == 1) {
        return 0x1000A;
    }
    return -1;
}

TutorialPictures TutorialPicturesOf(std::int32_t kind, std::int32_t mode) {
    TutorialPictures pictures;
    if (mode != 1) {
        if (kind >= 0) {
            // Kind 3 takes picture 7 for slot 1 and picture 6 for slot 2.
            pictures = {634, 2 * kind + 1, 2 * kind};
        }
        return pictures;
    }
    // Page groups of the menu's tutorial kinds; kinds without a page keep the pictures shown.
    static constexpr std::int32_t kGroups[13] = {0, 0, -1, -1, -1, 3, -1, 4, 2, 1, 5, 6, 7};
    if (kind < 0 || kind > 12 || kGroups[kind] < 0) {
        return pictures;
    }
    const std::int32_t group = kGroups[kind];
    // Kind 5 is in group 3 and so takes pictures 52 and 51 of file 626.
    return {626, 46 + 2 * group, 45 + 2 * group};
}

// In mode 1, kinds 11 and 12 borrow the titles that mode 0 gives kinds 1 and 3 (302 and 304). On
// false the entry is left unwritten.
bool TutorialTitleEntry(std::int32_t kind, std::int32_t mode, std::int32_t* entry) {
    if (mode == 0) {
        *entry = 301 + kind;
    } else if (mode == 1) {
        *entry = kind == 11 ? 302 : kind == 12 ? 304 : 331 + kind;
    } else {
        return false;
    }
    return true;
}

// Same pattern as the titles: 317 and 319 are the mode 0 descriptions of kinds 1 and 3.
bool TutorialDescriptionEntry(std::int32_t kind, std::int32_t mode, std::int32_t* entry) {
    if (mode == 0) {
        *entry = 316 + kind;
    } else if (mode == 1) {
        *entry = kind == 11 ? 317 : kind == 12 ? 319 : 352 + kind;
    } else {
        return false;
    }
    return true;
}

void CCaptionTimer::Clear() {
    *this = CCaptionTimer{};
}

void CCaptionTimer::StartVoice(const char* cueName) {
    Clear();
    // Clear has zeroed the buffer and the copy stops one byte short, so the name stays terminated
    // however long it is.
    std::strncpy(m_cueName, cueName != nullptr ? cueName : "", sizeof(m_cueName) - 1);
    m_phase = kWaitVoice;
}

void CCaptionTimer::StartTimed(const char* cueName, float delay, float duration) {
    Clear();
    std::strncpy(m_cueName, cueName != nullptr ? cueName : "", sizeof(m_cueName) - 1);
    m_delay = delay;
    m_duration = duration;
    m_phase = kDelay;
}

CCaptionTimer::Action CCaptionTimer::Step(float frameFactor) {
    using CriLib::CSound;
    if (m_phase == kWaitVoice) {
        // A cue that no loaded sheet holds never gets ready: its caption ends at once instead of
        // staying on for good.
        const SoundId id = CSound::GetSoundId(m_cueName);
        if (id < 0 || CSound::IsReadyById(id)) {
            m_phase = kVoice;
        }
    }
    // Also reached in the step that ends the wait, which is how a cue without an id ends at once.
    if (m_phase == kVoice) {
        const SoundId id = CSound::GetSoundId(m_cueName);
        if (id < 0 || !CSound::IsPlay(id)) {
            m_phase = kIdle;
            return Action::kEnd;
        }
        return Action::kNone;
    }
    if (m_phase == kDelay) {
        m_timer += frameFactor;
        // Strictly greater: with a factor of 1 and a delay of 2, the third step opens.
        if (m_timer > m_delay) {
            m_phase = kTimed;
            // Time beyond the delay is not carried over into the duration.
            m_timer = 0.0f;
            return Action::kOpen;
        }
        return Action::kNone;
    }
    if (m_phase == kTimed) {
        m_timer += frameFactor;
        if (m_timer > m_duration) {
            m_phase = kIdle;
            return Action::kEnd;
        }
    }
    return Action::kNone;
}

std::int32_t WrapCursor(std::int32_t cursor, std::int32_t delta, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    // The second remainder brings negative results into range: cursor 0, delta -1, count 5 gives
    // -1, then 4.
    return ((cursor + delta) % count + count) % count;
}

// Scrolls once the selection leaves the top row and wraps to the end of the list. With 12 entries,
// moving up from entry 0 gives top 3 and selection 8, entry 11; with 4 entries it gives selection
// 3.
void ListPage::MoveUp() {
    --selection;
    if (selection >= 0) {
        return;
    }
    selection = 0;
    if (count >= kRows) {
        --top;
        if (top < 0) {
            top = count - kRows;
            selection = kRows - 1;
        }
    } else {
        selection = std::max(count - 1, 0);
    }
}

void ListPage::MoveDown() {
    const std::int32_t visible = std::min(count, kRows);
    ++selection;
    if (selection < visible) {
        return;
    }
    selection = visible - 1;
    ++top;
    // With 12 entries the last page has top 3, so moving down from its last row wraps to entry 0.
    // Short and empty lists have a last top of 0 and wrap here too.
    if (top > count - visible) {
        top = 0;
        selection = 0;
    }
}

float MessageListFrameScale(std::int32_t lastRow) {
    static constexpr float kScales[9] = {1.0f, 1.0f, 1.25f, 1.55f, 1.8f, 2.08f, 2.35f, 2.6f, 2.9f};
    return kScales[std::clamp(lastRow, 0, 8)];
}
