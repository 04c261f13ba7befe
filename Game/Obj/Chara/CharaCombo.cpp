// The combo search: which cell of the combo lists answers an attack command now, fresh or as the
// continuation of the running combo; and the combo set-up of a command attack.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActMove.h"

#include <array>

namespace {

// A cell's word4 holds one bit per column open in the next row, with these two flags above them.
// kComboColumns must therefore not exceed 20, or a column bit would be read as a flag.
constexpr std::uint32_t kLinkNextList = 1u << 20;
constexpr std::uint32_t kLinkBackOnce = 1u << 21;
constexpr std::uint32_t kAllColumns = (1u << kComboColumns) - 1u;

struct Wanted {
    std::uint32_t kind;
    std::uint32_t alt; // 0: none
};

// Maps an attack command to the cell kind that answers it. Commands 7 to 18 shift down by two, so
// 7 wants kind 5 and 18 wants kind 16, while 19 to 35 map to themselves. Kind 17 is reached only
// as the alternate of commands 0 and 1. Everything else, negatives included, wants kind 4.
Wanted WantedCell(std::int32_t command) {
    if (command == 0) {
        return {2, 17};
    }
    if (command == 1) {
        return {3, 17};
    }
    if (command >= 7 && command <= 18) {
        return {static_cast<std::uint32_t>(command - 2), 0};
    }
    if (command >= 19 && command <= 35) {
        return {static_cast<std::uint32_t>(command), 0};
    }
    return {4, 0};
}

} // namespace

std::int32_t CActCharacter::GetComboSituation() const {
    // A character in one of these reactions uses the ground lists even while airborne; only
    // kActHishou, tested first, overrides that.
    const bool reaction = IsAction(kActAction2, 1) || m_actKind == kActStep || IsDamageDown() || IsDamageStagger() ||
                          m_actKind == kActWall;
    if (m_actKind == kActHishou) {
        return IsTransform() ? 7 : 6;
    }
    if (IsMoveState(kGroundAir) && !reaction) {
        return IsTransform() ? 5 : 4;
    }
    return GetGroundComboSituation();
}

std::int32_t CActCharacter::GetGroundComboSituation() const {
    // The combined state must be tested before its two halves, otherwise list 12 could never be
    // chosen.
    if (IsTransform() && IsKachidokiMode()) {
        return 12;
    }
    if (IsTransform()) {
        return 3;
    }
    if (IsKachidokiMode()) {
        return 11;
    }
    if (IsStyleCondition(15) || IsStyleCondition(21)) {
        return 2;
    }
    if (IsStyleCondition(8) || IsStyleCondition(14)) {
        return 1;
    }
    return 0;
}

bool CActCharacter::PassesRequirement(std::int32_t situation, std::uint32_t requirement) const {
    // Lists 1 and 2 compare the rank earned from their own style stat; the others compare the
    // level, offset by one. A requirement of 3 thus needs rank 3 in list 1 but level 2 in list 0.
    if (situation == 1 || situation == 2) {
        const std::uint32_t stat = situation == 1 ? m_styleStat1 : m_styleStat2;
        return static_cast<std::uint32_t>(CGameCom::GetRankFromPoint(stat)) >= requirement;
    }
    return static_cast<std::int32_t>(requirement) - 1 <= GetLevel();
}

// Walks the list row by row, following kind 1 cells downwards until a cell of the wanted kind
// turns up. A null request makes it a plain yes or no query. On failure the request still holds
// row 0, column 0, so callers must test the return value before using it.
bool CActCharacter::SearchComboAttack(std::int32_t kind, ComboRequest* request) const {
    ComboRequest scratch;
    ComboRequest& out = request != nullptr ? *request : scratch;
    if (m_pActData == nullptr) {
        out = {};
        return false;
    }
    const bool reaction = IsAction(kActAction2, 1) || m_actKind == kActStep || IsDamageDown() || IsDamageStagger() ||
                          m_actKind == kActWall;
    const bool plainDamage = !reaction && m_pAttack == nullptr && m_actKind == kActDamage;
    const Wanted wanted = WantedCell(kind);

    std::int32_t k;
    std::int32_t start;
    bool hasLink = false;
    sComboCell link;
    // All three pointers are needed to continue a combo: the search resumes one row below the
    // current one, limited to the columns its link opens. Otherwise it starts at row 0, where
    // commands 3 to 5 have lists 8 to 10 to themselves.
    if (m_pAttack != nullptr && m_pNextAttack != nullptr && m_pChargeInfo != nullptr) {
        k = m_atkStep;
        start = m_atkHitCount2 + 1;
        link = *m_pChargeInfo;
        hasLink = true;
    } else {
        k = kind >= 3 && kind <= 5 ? kind + 5 : GetComboSituation();
        start = 0;
    }
    std::int32_t r = start;
    bool wrapped = false;
    bool once = true;
    bool listChanged = false;
    std::array<bool, kComboColumns> visited{};

    const auto rows = [&](std::int32_t situation) {
        return situation >= 0 && situation < kActionCategoryCount
                   ? static_cast<std::int32_t>(m_pActData->categoryCount[situation])
                   : 0;
    };
    // Each pass of the loop is one visit of a row; the visits are bounded by the link depth, one
    // back-up and one list change.
    for (int guard = 0; guard < 4 * kComboColumns * 64; ++guard) {
        std::uint32_t mask = kAllColumns;
        bool endRows = false;
        if (hasLink) {
            mask = link.word4;
            // Repeats the current row instead of the one below it. Clearing once keeps later links
            // with the same flag from pulling the search back again.
            if ((mask & kLinkBackOnce) != 0 && once) {
                r = m_atkHitCount2;
                once = false;
            }
            if (mask == 0) {
                endRows = true;
            }
        }
        if (!endRows && (mask & kLinkNextList) != 0) {
            if (listChanged) {
                // A second change would only come back here.
                break;
            }
            listChanged = true;
            // The list is chosen afresh from the character's present state, and dropping the link
            // opens every column of its first row.
            k = GetComboSituation();
            hasLink = false;
            r = 0;
            continue;
        }
        if (!endRows && r >= rows(k)) {
            endRows = true;
        }
        if (endRows) {
            if (!wrapped) {
                break;
            }
            wrapped = false;
            r = start;
            continue;
        }
        bool decided = false;
        for (std::int32_t c = 0; c < kComboColumns && !decided; ++c) {
            sComboCell cell;
            // Marked columns are skipped only in the start row, so a return there tries the next
            // branch rather than the one that failed.
            if ((mask & (1u << c)) == 0 || !ReadComboCell(*m_pActData, k, r, c, &cell) || cell.kind == 0 ||
                !PassesRequirement(k, cell.word2) || !IsReactCondition(cell.special, reaction, plainDamage) ||
                (r == start && visited[static_cast<std::size_t>(c)])) {
                continue;
            }
            if (cell.kind == wanted.kind || (wanted.alt != 0 && cell.kind == wanted.alt)) {
                out = {k, r, c};
                return true;
            }
            // Kind 1 answers no command itself; its word4 selects the columns of the next row.
            // Columns are read left to right, so a kind 1 cell is followed before a match further
            // right is seen.
            if (cell.kind == 1) {
                link = cell;
                hasLink = true;
                if (r == start) {
                    visited[static_cast<std::size_t>(c)] = true;
                    wrapped = true;
                }
                ++r;
                decided = true;
            }
        }
        if (decided) {
            continue;
        }
        // A dead end below the start row gets another try from there. If row 0 has kind 1 in
        // column 0 and the wanted kind in column 2, and row 1 offers nothing, the second visit
        // skips column 0 and returns column 2.
        if (!wrapped) {
            break;
        }
        wrapped = false;
        r = start;
        hasLink = m_actKind == kActAttack && m_pChargeInfo != nullptr;
        if (hasLink) {
            link = *m_pChargeInfo;
        }
    }
    out = {k, 0, 0};
    return false;
}

// Gives a command attack a place in the combo lists, so that later searches can continue from it.
// Only the first row is compared, and only when no attack is running.
void CActCharacter::SetComboAttack(std::int32_t slot) {
    if (slot < 0 || slot >= kCharaCmdAttackCount) {
        return;
    }
    const sAttackData* attack = m_cmdAttack[slot].attack;
    if (m_pAttack == nullptr && m_pActData != nullptr && attack != nullptr) {
        // Cleared before the scan so that an attack found in no cell leaves no continuation, and
        // the next search starts fresh.
        m_pNextAttack = nullptr;
        const std::int32_t k = IsMoveState(kGroundAir) ? (IsTransform() ? 5 : 4) : GetGroundComboSituation();
        const auto count = static_cast<std::int32_t>(m_pActData->categoryCount[k]);
        for (std::int32_t c = 0; c < kComboColumns && count > 0; ++c) {
            sComboCell cell;
            if (!ReadComboCell(*m_pActData, k, 0, c, &cell) || cell.kind == 0 || !PassesRequirement(k, cell.word2) ||
                !IsReactCondition(cell.special, false, false) ||
                GetAttackRecord(m_pActData, cell.attackIndex) != attack) {
                continue;
            }
            m_atkStep = k;
            m_pNextAttack = m_pActData->category[k];
            m_atkHitCount = count;
            // Row 0 counts as the current row, so the next search begins at row 1.
            m_atkHitCount2 = 0;
            // The cell is a local, so it is copied into the member before m_pChargeInfo points at
            // it.
            m_chargeCell = cell;
            m_pChargeInfo = &m_chargeCell;
            break;
        }
    }
    // Assigned last because the branch above tests for a null m_pAttack; an empty slot stores null
    // here.
    m_pAttack = attack;
}

// Collects, as bits, which special kinds the first rows of the ground and air lists contain.
// Requirements are not checked, so a set bit does not mean the cell is usable now.
void CActCharacter::ScanComboKinds() {
    m_comboKinds = 0;
    if (m_pActData == nullptr) {
        return;
    }
    const std::int32_t k = GetGroundComboSituation();
    // Without an air list the ground list stands in, and a kind 23 cell there then sets both bit
    // 23 and bit 24.
    std::int32_t air = k;
    if (IsTransform() && m_pActData->categoryCount[5] > 0) {
        air = 5;
    } else if (m_pActData->categoryCount[4] > 0) {
        air = 4;
    }
    if (m_pActData->categoryCount[k] < 1) {
        return;
    }
    for (std::int32_t i = 0; i < kComboColumns; ++i) {
        sComboCell g;
        sComboCell h;
        if (!ReadComboCell(*m_pActData, k, 0, i, &g)) {
            g = {};
        }
        if (m_pActData->categoryCount[air] < 1 || !ReadComboCell(*m_pActData, air, 0, i, &h)) {
            h = {};
        }
        // Within one column kind 14 hides kind 15, but another column can still set bit 15.
        if (g.kind == 14 || h.kind == 14) {
            m_comboKinds |= 1u << 14;
        } else if (g.kind == 15 || h.kind == 15) {
            m_comboKinds |= 1u << 15;
        }
        if (g.kind == 23) {
            m_comboKinds |= 1u << 23;
        }
        if (h.kind == 23) {
            m_comboKinds |= 1u << 24;
        }
    }
}
