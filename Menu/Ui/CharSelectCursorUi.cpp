/*
 * Drives a level-up panel: SetCharacter works out from a character's experience and the unit stock
 * whether a level can be bought, and Open, StartCharge, StartLevelUp and Close start the
 * animations that Update follows by state. The purchase itself is not made here; callers can take
 * its capped result from PurchasedExperience. Digits, hint and key text are prepared for the draw
 * side in UpdateLayout, so DrawText reads copies that do not change under it.
 */
#include "Menu/Ui/CharSelectCursorUi.h"

#include "Menu/Ui/UiText.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTrackIn = 3;
constexpr std::int32_t kTrackOut = 4;
constexpr std::int32_t kHintWidth = 500;
constexpr std::uint32_t kJapanese = 5;
constexpr std::size_t kLevelEndOffset = 24;

} // namespace

// Finds the smallest number of units that reaches the level's end, or 0 when the stock is empty or
// even all of it falls short. Reaching the end exactly counts.
std::int32_t CCharSelectCursorUiQVX::UnitsToLevelUp(std::uint32_t experience, std::uint32_t levelEnd,
                                                    std::uint32_t stock) {
    for (std::uint32_t k = 1; k <= stock; ++k) {
        const auto reached = static_cast<std::int64_t>(experience) + static_cast<std::int64_t>(kUnitExperience) * k;
        if (reached >= static_cast<std::int32_t>(levelEnd)) {
            return static_cast<std::int32_t>(k);
        }
    }
    return 0;
}

std::uint32_t CCharSelectCursorUiQVX::PurchasedExperience(std::uint32_t experience, std::uint32_t units) {
    // The sum is made in 64 bits: in 32 bits 4294967295 plus one would wrap to 0 and slip under
    // the cap.
    const std::uint64_t reached = static_cast<std::uint64_t>(experience) + std::uint64_t{kUnitExperience} * units;
    return static_cast<std::uint32_t>(reached > kExperienceCap ? kExperienceCap : reached);
}

void CCharSelectCursorUiQVX::ClearFields() {
    m_chara = m_level = m_newLevel = m_unitsNeeded = 0;
    m_canLevelUp = m_maxLevel = m_levelUpDone = m_layoutReady = m_digitsSwitched = 0;
    m_tensShown = m_unitsShown = -1;
    m_hintText[0] = 0;
    m_hintTextId = 0;
    m_hintChanged = 1;
}

// Fails for a character outside the playable range or a level without a record, and then leaves
// total untouched. The bytes are copied because the record is a plain byte row with no promised
// alignment.
bool CCharSelectCursorUiQVX::LevelEnd(std::int32_t level, std::uint32_t* total) const {
    const std::uint8_t* row = m_chara >= 0 && m_chara < kPlayableCount ? CGameCom::GetLevelRecord(m_chara, level) : nullptr;
    if (row == nullptr) {
        return false;
    }
    std::memcpy(total, row + kLevelEndOffset, sizeof(*total));
    return true;
}

bool CCharSelectCursorUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    ClearFields();
    m_hint.SetText("", CGameCom::GetLanguage() == kJapanese ? MenuFont::kModePlain : MenuFont::kModeScroll,
                   kHintWidth);
    return ok;
}

// The level counts from 0 and the picture shows level + 1, so level 9 appears as 10. The flags
// have to be settled before UpdateHintText, which chooses its text by them.
void CCharSelectCursorUiQVX::SetCharacter(std::int32_t chara, std::int32_t level) {
    m_chara = chara;
    m_level = level;
    m_canLevelUp = m_maxLevel = 0;
    m_unitsNeeded = 0;
    if (level < kLevelCap) {
        std::uint32_t end = 0;
        const std::uint32_t stock = CGameCom::GetCollectCount();
        // A hostile save (a character past the table, a level without a row) offers nothing.
        if (stock > 0 && level >= 0 && LevelEnd(level, &end)) {
            m_unitsNeeded = UnitsToLevelUp(CGameCom::GetExperience(chara), end, stock);
            m_canLevelUp = m_unitsNeeded > 0 ? 1 : 0;
        }
    } else {
        m_maxLevel = 1;
    }
    SetLevelDigits(level + 1);
    UpdateHintText();
}

void CCharSelectCursorUiQVX::UpdateHintText() {
    char text[64];
    if (m_canLevelUp != 0) {
        m_hintTextId = kTextLevelUp;
        const char* format = Vyxlib::GetSystemText(0, kTextLevelUp);
        // The format comes from a data file: only its first "%d" is filled.
        const char* at = format != nullptr ? std::strstr(format, "%d") : nullptr;
        if (at != nullptr) {
            // The text is joined from three pieces, so no other format mark in the file's text is
            // interpreted. With "Use %d now" and 12 units, the first 4 characters, the number and
            // the rest after the mark give "Use 12 now".
            std::snprintf(text, sizeof(text), "%.*s%d%s", static_cast<int>(at - format), format, m_unitsNeeded, at + 2);
        } else {
            std::snprintf(text, sizeof(text), "%s", format != nullptr ? format : "");
        }
    } else {
        m_hintTextId = m_maxLevel != 0 ? kTextMaxLevel : kTextNoLevelUp;
        const char* source = Vyxlib::GetSystemText(0, m_hintTextId);
        std::snprintf(text, sizeof(text), "%s", source != nullptr ? source : "");
    }
    if (std::strcmp(text, m_hintText) != 0) {
        std::memcpy(m_hintText, text, sizeof(m_hintText));
        m_hintChanged = 1;
    }
}

void CCharSelectCursorUiQVX::SetLevelDigits(std::int32_t n) {
    const std::int32_t tens = n / 10;
    const std::int32_t units = n - 10 * tens;
    // The render worker may be drawing the old digits now: the pictures change in the sync walk.
    m_digitsWanted = n;
    // -1 stands for a digit that is not shown: 7 gives tens -1 and units 7, while 10 gives 1 and
    // 0.
    m_tensShown = tens != 0 ? tens : -1;
    m_unitsShown = units;
}

void CCharSelectCursorUiQVX::BindLevelDigits(std::int32_t n) {
    const std::int32_t tens = n / 10;
    const std::int32_t units = n - 10 * tens;
    // These calls number parts from 1, hence the + 1 on constants that PlayAnim and GetPartTrack
    // take as they are.
    SetPartPicture(kTensPart + 1, 0, kDigitFile, tens);
    SetPartPicture(kUnitsPart + 1, 0, kDigitFile, units);
    SetPartVisible(kTensPart + 1, tens != 0);
    SetPartVisible(kUnitsPart + 1, true);
    SetObjectVisibleByName(kHintPart + 1, "LvLogo", 0);
}

void CCharSelectCursorUiQVX::HideLevelDigits() {
    // Drops a digit change still waiting for the sync walk, which would otherwise show the digits
    // again.
    m_digitsWanted = -1;
    SetPartVisible(kTensPart + 1, false);
    SetPartVisible(kUnitsPart + 1, false);
    SetObjectVisibleByName(kHintPart + 1, "LvLogo", 1);
    m_tensShown = m_unitsShown = -1;
}

// The key part stays on this track when it ends, since Update has no step for that; a call such as
// CancelCharge or StartLevelUp moves it on.
void CCharSelectCursorUiQVX::StartCharge() {
    PlayAnim(kTrackIn, false, kKeyPart, 1.0f);
}

void CCharSelectCursorUiQVX::CancelCharge() {
    PlayAnim(m_canLevelUp != 0 ? kUiTrackSelected : kUiTrackWait, true, kKeyPart, 1.0f);
}

void CCharSelectCursorUiQVX::StartLevelUp() {
    for (const std::int32_t part : {kKeyPart, kTensPart, kUnitsPart}) {
        PlayAnim(kTrackOut, false, part, 1.0f);
    }
    PlayAnim(kUiTrackOpen, false, kEffectPart, 1.0f);
    SetPartVisible(kEffectPart + 1, true);
    const std::uint64_t reached = static_cast<std::uint64_t>(CGameCom::GetExperience(m_chara)) +
                                  static_cast<std::uint64_t>(m_unitsNeeded) * kUnitExperience;
    m_newLevel = 0;
    std::uint32_t end = 0;
    // Counts the level ends that the experience with the bought units has reached, up to
    // kLevelCap. With ends of 100, 300 and 600 and 350 experience, levels 0 and 1 are passed and
    // m_newLevel is 2, which is shown as 3.
    while (m_newLevel < kLevelCap && LevelEnd(m_newLevel, &end) && reached >= end) {
        ++m_newLevel;
    }
    m_digitsSwitched = 0;
    m_levelUpDone = 0;
}

void CCharSelectCursorUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    // Part -1 starts the whole layout, so the effect part has to be put back and hidden
    // afterwards.
    PlayAnim(kUiTrackClose, false, kEffectPart, 1.0f);
    SetPartVisible(kEffectPart + 1, false);
    m_firstFrame = 1;
    UpdateHintText();
}

void CCharSelectCursorUiQVX::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, kHintPart, 1.0f);
    PlayAnim(kUiTrackClose, false, kTensPart, 1.0f);
    PlayAnim(kUiTrackWait, true, kFramePart, 1.0f);
    PlayAnim(kUiTrackWait, true, kUnitsPart, 1.0f);
    SetPartVisible(kEffectPart + 1, false);
}

void CCharSelectCursorUiQVX::Update(float frameFactor) {
    const auto ended = [this](std::int32_t part, std::int32_t track) {
        return GetPartTrack(part) == track && !IsAnimPlaying(part + 1);
    };
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            m_state = kUiWaiting;
            for (std::int32_t part = kFramePart; part <= kUnitsPart; ++part) {
                PlayAnim(m_canLevelUp != 0 ? kTrackIn : kUiTrackWait, m_canLevelUp == 0, part, 1.0f);
            }
            PlayAnim(m_canLevelUp != 0 ? kUiTrackSelected : kUiTrackWait, true, kKeyPart, 1.0f);
            SetPartVisible(kEffectPart + 1, false);
        }
        break;
    case kUiWaiting:
        // One-shot tracks are replaced by looping ones when they end; the digits' kTrackOut is
        // left to the next loop, which also switches the number.
        for (const std::int32_t part : {kFramePart, kHintPart, kTensPart, kUnitsPart}) {
            if (ended(part, kTrackIn)) {
                PlayAnim(kUiTrackSelected, true, part, 1.0f);
            } else if (part <= kHintPart && ended(part, kTrackOut)) {
                PlayAnim(kUiTrackWait, true, part, 1.0f);
            }
        }
        for (const std::int32_t part : {kTensPart, kUnitsPart}) {
            if (GetPartTrack(part) != kTrackOut) {
                continue;
            }
            // The logo turns to the new level part-way through the level-up.
            if (m_digitsSwitched == 0 && GetAnimFrame(kTensPart + 1) >= kDigitSwitchFrame) {
                m_digitsSwitched = 1;
                SetLevelDigits(m_newLevel + 1);
            }
            if (!IsAnimPlaying(part + 1)) {
                PlayAnim(kUiTrackWait, true, part, 1.0f);
            }
        }
        // The key's track decides when the level-up is done. The track it returns to depends on
        // m_canLevelUp at that moment, so a SetCharacter call made during the animation counts.
        if (ended(kKeyPart, kTrackOut)) {
            m_levelUpDone = 1;
            PlayAnim(m_canLevelUp != 0 ? kUiTrackSelected : kUiTrackWait, true, kKeyPart, 1.0f);
        }
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        return;
    }
    UpdateAnim(frameFactor);
}

void CCharSelectCursorUiQVX::UpdateLayout() {
    // Done before the hidden check, so a digit change asked for while the panel is hidden is not
    // lost.
    if (m_digitsWanted >= 0) {
        BindLevelDigits(m_digitsWanted);
        m_digitsWanted = -1;
    }
    const bool active = m_state != kUiHidden;
    if (active) {
        CUiBase::UpdateLayout();
        m_layoutReady = 1;
        if (m_hintChanged != 0) {
            m_hint.SetTextIfChanged(m_hintText, true);
            m_hintChanged = 0;
        }
        for (const std::int32_t part : {kHintPart, kKeyPart}) {
            float* at = part == kHintPart ? m_hintAt : m_keyAt;
            // A part without a usable anchor gets -100, -100 instead of keeping the position from
            // an earlier frame.
            at[0] = at[1] = -100.0f;
            const UiPartInfo* info = GetPartInfo(part);
            if (info != nullptr && info->anchors[0] >= 0) {
                GetObjectScreenPos(part + 1, info->anchors[0], &at[0], &at[1]);
            }
        }
        const char* key = Vyxlib::GetButtonText(2);
        std::snprintf(m_drawKey, sizeof(m_drawKey), "%s", key != nullptr ? key : "");
    } else {
        // The draw side learns that the panel has closed, or it would draw the last hand-over on.
        m_drawState = kUiHidden;
    }
    m_drawCanLevelUp = m_canLevelUp;
    m_drawShown = active && m_layoutReady != 0 ? 1 : 0;
}

// Uses only what UpdateLayout handed over. A grey key and a green hint mean that no level-up is on
// offer, which includes a character at the level cap.
void CCharSelectCursorUiQVX::DrawText() {
    if (m_drawShown == 0) {
        return;
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.58f, 1.0f};
    UiTextStyle key;
    key.slot = 1;
    std::memcpy(key.colour, m_drawCanLevelUp != 0 ? white : grey, sizeof(key.colour));
    UiAnchorPlace keyAt;
    keyAt.x = m_keyAt[0];
    keyAt.y = m_keyAt[1];
    PrintAtAnchor(m_drawKey, keyAt, key);
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    param.m_fX = m_hintAt[0];
    param.m_fY = m_hintAt[1];
    param.m_fScaleX = param.m_fScaleY = 1.0f;
    std::memcpy(param.m_Color, m_drawCanLevelUp != 0 ? white : green, sizeof(param.m_Color));
    param.m_iAlignH = 1;
    param.m_iAlignV = 2;
    m_hint.Print(param, 0);
}
