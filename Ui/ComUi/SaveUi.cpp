/*
 * Runs the slot list from opening to decision, cancel or delete, and prints it. The save system
 * opens it through CSaveSlotWidget, which calls Start; Start reads the records and StartWithSlots
 * sets flags, cursor and pointer screen before input begins. PadInput either waits for the delete
 * question or passes input to the base class. UpdateLayout copies records, mode, selection and
 * positions into m_draw, the only source DrawText has for them. The question callbacks are shared
 * by all instances.
 */
#include "Ui/ComUi/SaveUi.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PointerWork.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kDeleteButton = 0x0020;
constexpr float kGold[4] = {232.0f / 255.0f, 215.0f / 255.0f, 113.0f / 255.0f, 1.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// White at about half alpha, for empty slots in load mode.
constexpr float kGrey[4] = {1.0f, 1.0f, 1.0f, 128.0f / 255.0f};
constexpr float kValueOffset = 336.0f;

SaveUiQuestion g_question;

// The label text carries one "%d" for the slot's number; it is data, so it is filled in by hand.
void FormatSlotLabel(char* out, std::size_t size, const char* pattern, std::int32_t number) {
    // Only the first mark is replaced, and the pattern is never used as a format string: "Slot
    // %d:" with 3 gives "Slot 3:", and any other percent sign prints as it stands.
    const char* mark = std::strstr(pattern, "%d");
    if (mark == nullptr) {
        std::snprintf(out, size, "%s", pattern);
        return;
    }
    std::snprintf(out, size, "%.*s%d%s", static_cast<int>(mark - pattern), pattern, number, mark + 2);
}

void Print(const char* text, const ComUiTextPos& pos, const float color[4], std::int32_t alignH,
           float dx = 0.0f) {
    Vyxlib::CFontParam param = ComUiTextParam(pos.x + dx, pos.y, color, alignH, 2);
    ComUiPrint(text, param);
}

} // namespace

void CSaveSlotWidget::Open(bool load, bool selectEmpty) {
    m_list.Start(load ? kSaveModeLoad : kSaveModeSave, selectEmpty);
}

bool CSaveSlotWidget::IsRunning() {
    return m_list.IsActive();
}

bool CSaveSlotWidget::IsCancelled() {
    // m_busy is set at the start and cleared only by PlayDecide. Once the list has closed, a flag
    // still set means that no slot was chosen; while the list is open it is set as well, so the
    // answer counts only after IsRunning turns false.
    return m_list.IsBusy();
}

void CSaveUI::SetQuestion(const SaveUiQuestion& question) {
    g_question = question;
}

bool CSaveUI::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool built = CComUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // Registered whatever the base returned; the result only goes back to the caller.
    CGameSaveCtrl::SetSlotWidget(&m_slotWidget);
    return built;
}

void CSaveUI::Exit() {
    // Unregistered before the base shuts down, so the save system does not keep a widget whose
    // list is gone.
    CGameSaveCtrl::SetSlotWidget(nullptr);
    CComUiBase::Exit();
}

bool CSaveUI::HasAnyData() const {
    for (const SaveSlotInfo& slot : m_slots) {
        if (slot.used != 0) {
            return true;
        }
    }
    return false;
}

void CSaveUI::Start(std::int32_t mode, bool selectEmpty) {
    // Zeroed first, so an entry that LoadSaveList leaves alone counts as invalid and becomes an
    // empty slot.
    SaveSlotSummary summaries[kGameSaveSlots] = {};
    CGameSaveCtrl::LoadSaveList(summaries);
    std::array<SaveSlotInfo, kGameSaveSlots> slots{};
    for (std::int32_t i = 0; i < kGameSaveSlots; ++i) {
        slots[static_cast<std::size_t>(i)] = SlotInfoFromSummary(summaries[i]);
    }
    StartWithSlots(mode, selectEmpty, slots);
}

void CSaveUI::StartWithSlots(std::int32_t mode, bool selectEmpty,
                             const std::array<SaveSlotInfo, kGameSaveSlots>& slots) {
    m_mode = mode;
    m_busy = 1;
    m_confirming = 0;
    m_initialSlot = -1;
    SetEnableCancel(true);
    SetUiSounds(true, kUiSeCursor, kUiSeDecide, kUiSeCancel);
    m_slots = slots;
    // Reads the previous choice, so it has to run before SetLastSlot replaces it below.
    const SaveListStart start = StartSaveList(m_slots, mode, selectEmpty, GetLastSlot());
    for (std::int32_t i = 0; i < kGameSaveSlots; ++i) {
        // Slot i is layout part i + 1; part 0 carries the heading and the details.
        SetPartFlag(i + 1, start.enabled[static_cast<std::size_t>(i)] ? 1 : 0);
    }
    m_initialSlot = start.initialSlot;
    SetLastSlot(start.lastSlot);
    // GetInitSelectId answers with the current selection, so the start slot is selected before the
    // list opens.
    ChangeSelect(start.startSlot, true);
    Open();
    // Paired with the Leave in Close.
    m_pointerScreen.Enter(kPointerScreen);
    SetHitAreaRange(kFirstArea, kGameSaveSlots);
}

void CSaveUI::Close() {
    CComUiBase::Close();
    m_pointerScreen.Leave();
}

void CSaveUI::PlayDecide() {
    // Cleared before the base runs, so a close that follows the decision does not read as a
    // cancel.
    m_busy = 0;
    SetLastSlot(GetSelectId());
    CComUiBase::PlayDecide();
}

void CSaveUI::DeleteSlot() {
    const std::int32_t slot = GetSelectId();
    if (slot < 0 || slot >= kGameSaveSlots) {
        return;
    }
    CGameSaveCtrl::DeleteGameData(slot);
    // Only the flag is cleared. The old date and times stay in the record, so readers must test
    // `used` first.
    m_slots[static_cast<std::size_t>(slot)].used = 0;
    // In save mode an empty slot is still a valid target, so its part stays enabled and the cursor
    // stays put.
    if (m_mode != kSaveModeLoad) {
        return;
    }
    SetPartFlag(slot + 1, 0);
    const std::int32_t next = SlotAfterDelete(m_slots, slot);
    if (next < 0) {
        // Nothing is left to load. m_busy is still 1, so the save system sees this close as
        // cancelled.
        Close();
        return;
    }
    ChangeSelect(next, false);
}

bool CSaveUI::PadInput() {
    // Sounds requested during this call are collected from here and played once at the end.
    ClearUiSe();
    const Vyxlib::CPad pad(0);
    const bool deletePressed = (pad.m_pressed & kDeleteButton) != 0 || Vyxlib::IsMouseMiddleClicked();
    bool handled = false;
    if (m_confirming != 0) {
        // While the question is open the base input is not run, so the list does not react to the
        // pad. A missing isActive counts as finished and a missing answer as 1, so nothing is
        // deleted without a real 0.
        if (g_question.isActive == nullptr || !g_question.isActive()) {
            const std::int32_t answer = g_question.answer != nullptr ? g_question.answer() : 1;
            if (answer == 0) {
                DeleteSlot();
            }
            // -1 keeps the confirmation pending, and the next call asks again.
            if (answer != -1) {
                m_confirming = 0;
            }
        }
        handled = true;
    } else if (deletePressed) {
        const std::int32_t slot = GetSelectId();
        if (slot >= 0 && slot < kGameSaveSlots && m_slots[static_cast<std::size_t>(slot)].used != 0) {
            // m_confirming is set only if a question could be asked; otherwise the list would wait
            // for an answer to nothing.
            if (g_question.ask != nullptr) {
                g_question.ask(Vyxlib::GetSystemText(0, 1209));
                m_confirming = 1;
            }
        } else {
            RequestUiSe(kUiSeError);
        }
        handled = true;
    } else {
        handled = CComUiBase::PadInput();
    }
    PlayUiSe();
    return handled;
}

void CSaveUI::UpdateLayout() {
    m_draw.items[0] = ProjectPartAnchor(*this, 0, 0);
    m_draw.items[1] = ProjectPartAnchor(*this, 0, 1);
    m_draw.items[2] = ProjectPartAnchor(*this, 0, 2);
    for (std::int32_t i = 0; i < kGameSaveSlots; ++i) {
        // Items 0 to 2 belong to part 0, then each slot takes two, label and date: slot 0 uses 3
        // and 4, slot 9 uses 21 and 22, which fills kItems exactly.
        m_draw.items[static_cast<std::size_t>(3 + 2 * i)] = ProjectPartAnchor(*this, i + 1, 0);
        m_draw.items[static_cast<std::size_t>(4 + 2 * i)] = ProjectPartAnchor(*this, i + 1, 1);
    }
    CComUiBase::UpdateLayout();
    // Records, mode and selection are copied together, so the details drawn belong to the slot
    // drawn as selected.
    m_draw.slots = m_slots;
    m_draw.mode = m_mode;
    m_draw.selected = GetSelectId();
}

void CSaveUI::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    if (Vyxlib::IsFontSlotDrawReady(2)) {
        Vyxlib::SelectFont(2);
    }
    const bool load = m_draw.mode == kSaveModeLoad;
    Print(Vyxlib::GetSystemText(0, load ? 1229 : 1228), m_draw.items[0], kGold, 2);
    const std::int32_t sel = m_draw.selected;
    char text[160];
    // The selection may be -1 or an empty slot; both leave the detail rows blank.
    if (sel >= 0 && sel < kGameSaveSlots && m_draw.slots[static_cast<std::size_t>(sel)].used != 0) {
        const SaveSlotInfo& slot = m_draw.slots[static_cast<std::size_t>(sel)];
        Print(Vyxlib::GetSystemText(0, 1205), m_draw.items[1], kGold, 0);
        FormatPlayTime(text, sizeof(text), slot);
        // Label and value share one anchor; the value is shifted right by kValueOffset.
        Print(text, m_draw.items[1], kGold, 0, kValueOffset);
        Print(Vyxlib::GetSystemText(0, 1206), m_draw.items[2], kGold, 0);
        std::snprintf(text, sizeof(text), ":  %d%s", slot.progress, Vyxlib::GetSystemText(0, 1207));
        Print(text, m_draw.items[2], kGold, 0, kValueOffset);
    }
    for (std::int32_t i = 0; i < kGameSaveSlots; ++i) {
        const SaveSlotInfo& slot = m_draw.slots[static_cast<std::size_t>(i)];
        // The condition groups as (load and empty). In save mode empty slots stay white because
        // they can be chosen.
        const float* color = load && slot.used == 0 ? kGrey : kWhite;
        // Slots count from 0 inside the code and from 1 on screen.
        FormatSlotLabel(text, sizeof(text), Vyxlib::GetSystemText(0, 1231), i + 1);
        Print(text, m_draw.items[static_cast<std::size_t>(3 + 2 * i)], color, 0);
        if (slot.used != 0) {
            FormatSaveDate(text, sizeof(text), slot);
            Print(text, m_draw.items[static_cast<std::size_t>(4 + 2 * i)], kWhite, 0);
        } else {
            Print(Vyxlib::GetSystemText(0, 1230), m_draw.items[static_cast<std::size_t>(4 + 2 * i)], color,
                  0);
        }
    }
}
