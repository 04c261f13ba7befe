/*
 * Runs a two-page pad menu and the multi-frame enemy summon it can start. Input moves the row or
 * passes the press to ChangeValue and Decide, which work on the current page and row. Decide only
 * records a summon or restart request; UpdateSummon then carries the summon out step by step
 * through ITrainingSummons, whether or not the menu is still open. The three on/off options live
 * in the shared training switches, the other choices in the menu itself.
 */
#include "Game/Scene/TrainingMenu.h"

#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Io/PadWork.h"

#include <cstdio>

namespace {

// The second modulo is needed because % keeps a negative sign in C++: Wrap(-1, 0, 5) has span 6,
// and (-1 + 6) % 6 gives 5. last must not be below first, or the span could be zero.
std::int32_t Wrap(std::int32_t value, std::int32_t first, std::int32_t last) {
    const std::int32_t span = last - first + 1;
    return first + ((value - first) % span + span) % span;
}

const char* OnOff(int index) {
    return training::IsSwitch(index) ? "ON" : "OFF";
}

const char* const kTransformNames[3] = {"転身前", "転身後", "命駆"};

} // namespace

void TrainingMenu::Open() {
    m_open = 1;
    m_page = kPageOptions;
    m_row = 0;
}

void TrainingMenu::Input(std::uint32_t held, std::uint32_t repeat, std::uint32_t pressed) {
    // Back acts on release, not on press. The held word is stored even while the menu is closed,
    // so a release that happened then is not mistaken for a new one after Open. One call performs
    // at most one action, and this release comes first.
    const bool released = (m_lastHeld & kButtonBack) != 0 && (held & kButtonBack) == 0;
    m_lastHeld = held;
    if (m_open == 0) {
        return;
    }
    const std::int32_t rows = m_page == kPageOptions ? kOptionRows : kSummonRows;
    if (released) {
        if (m_page == kPageSummon) {
            m_page = kPageOptions;
            m_row = 0;
        } else {
            m_open = 0;
        }
    } else if ((repeat & Vyxlib::kPadUp) != 0) {
        m_row = Wrap(m_row - 1, 0, rows - 1);
    } else if ((repeat & Vyxlib::kPadDown) != 0) {
        m_row = Wrap(m_row + 1, 0, rows - 1);
    } else if ((repeat & Vyxlib::kPadLeft) != 0) {
        ChangeValue(-1);
    } else if ((repeat & Vyxlib::kPadRight) != 0) {
        ChangeValue(1);
    } else if ((pressed & kButtonDecide) != 0) {
        Decide();
    }
}

void TrainingMenu::ChangeValue(std::int32_t step) {
    if (m_page == kPageOptions) {
        if (m_row >= 1 && m_row <= 3) {
            const int index = m_row - 1; // rows 1..3 are switches 0..2
            // Left and right both toggle, so step plays no part here.
            training::SetSwitch(index, !training::IsSwitch(index));
        } else if (m_row == kRowTransform) {
            m_transform = Wrap(m_transform + step, 0, 2);
        }
        return;
    }
    switch (m_row) {
    case 0: {
        const std::int32_t kinds = m_summons != nullptr ? m_summons->GetKindCount() : 0;
        if (kinds <= 0) {
            break;
        }
        const std::int32_t kind = Wrap(m_kind + step, 0, kinds - 1);
        // A kind without data is refused and the selection stays. A change resets the count to 1
        // because the maximum depends on the kind, and the old count could exceed it.
        if (kind != m_kind && m_summons->HasKindData(kind)) {
            m_kind = kind;
            m_count = 1;
        }
        break;
    }
    case 1:
        m_strength = Wrap(m_strength + step, 0, 2);
        break;
    case 2: {
        const std::int32_t max = m_summons != nullptr ? m_summons->GetKindMax(m_kind) : 1;
        // A maximum below 1 is raised to 1 to keep the range valid for Wrap. With a maximum of 8,
        // stepping right from 8 returns to 1.
        m_count = Wrap(m_count + step, 1, max < 1 ? 1 : max);
        break;
    }
    default:
        break;
    }
}

void TrainingMenu::Decide() {
    if (m_page == kPageOptions) {
        if (m_row == kRowSummon) {
            m_page = kPageSummon;
            m_row = 0;
        } else if (m_row == kRowRestart) {
            m_restartRequest = 1;
        }
        return;
    }
    // The summon page's decision: the player's position now, and the kind when its data exists.
    if (m_summons == nullptr || !m_summons->GetPlayerPosition(&m_position) ||
        !m_summons->HasKindData(m_kind)) {
        return;
    }
    // The position was stored by the check above, so the enemies appear where the player stood at
    // the decision, even if the player moves during loading.
    m_summonRequest = 1;
    m_summonState = 0;
    m_summoned = 0;
}

void TrainingMenu::UpdateSummon() {
    if (m_summonRequest == 0 || m_summons == nullptr) {
        return;
    }
    // Each call handles one state, and state 2 waits until the kind is loaded. The first enemy can
    // appear on the fourth call at the earliest, so a count of 3 needs at least six calls.
    switch (m_summonState) {
    case 0:
        m_summons->RemoveEnemies();
        m_summonState = 1;
        break;
    case 1:
        m_summons->StartLoading();
        m_summons->RequestKind(m_kind);
        m_summonState = 2;
        break;
    case 2:
        if (m_summons->IsKindLoaded()) {
            m_summonState = 3;
        }
        break;
    case 3:
        // A refused placement leaves the state unchanged and is tried again on the next call.
        if (!m_summons->AppearOne(m_kind, m_position, m_strength)) {
            break;
        }
        m_summons->EndLoading();
        if (++m_summoned >= m_count) {
            m_summonRequest = 0;
            m_summonState = -1;
        }
        break;
    default:
        m_summonRequest = 0;
        break;
    }
}

void TrainingMenu::FormatRow(std::int32_t row, char* out, std::uint32_t size) const {
    if (size == 0) {
        return;
    }
    // An unknown row thus yields an empty string instead of stale text.
    out[0] = '\0';
    if (m_page == kPageOptions) {
        switch (row) {
        case 0:
            std::snprintf(out, size, "敵召喚");
            break;
        case 1:
            std::snprintf(out, size, "敵の行動を停止 %s", OnOff(kTrainingEnemyStopped));
            break;
        case 2:
            std::snprintf(out, size, "敵の体力即時回復 %s", OnOff(kTrainingEnemyHeal));
            break;
        case 3:
            std::snprintf(out, size, "常にカチドキモード %s", OnOff(kTrainingVictoryCry));
            break;
        case 4:
            // The index is in range because ChangeValue wraps m_transform to 0..2.
            std::snprintf(out, size, "転身状態 %s", kTransformNames[m_transform]);
            break;
        case 5:
            std::snprintf(out, size, "最初からやり直す");
            break;
        default:
            break;
        }
        return;
    }
    switch (row) {
    case 0: {
        const char* name = m_summons != nullptr ? m_summons->GetKindName(m_kind) : nullptr;
        std::snprintf(out, size, "%s：%02d体", name != nullptr ? name : "", m_count);
        break;
    }
    case 1:
        std::snprintf(out, size, "強さ %d", m_strength);
        break;
    case 2:
        std::snprintf(out, size, "%d", m_count);
        break;
    default:
        break;
    }
}
