// The message log's history: the part's message commands up to the one running, paged three at a
// time (talk) or one at a time (novel), with the speaker names in force at each message.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Script/AdvOpcodeTable.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Ui/PointerWork.h"

#include <algorithm>
#include <array>

namespace {

// Area id that UpdateLog hands to the pointer hit test when it looks for a press on the log's bar.
constexpr std::int32_t kLogBarArea = 476;

} // namespace

// Maps a bar position from 0 to 1 to the message that should top the page. The last useful top is
// count minus one full page, so 10 messages give 7, and position 0.5 gives 3 after truncation. The
// negated test also sends a NaN to 0, and lists shorter than a page stay at 0.
std::int32_t CAdvScriptCtrl::LogDragPosition(float position, std::int32_t count) {
    const std::int32_t last = std::max(count - LogPage::kTalkEntries, 0);
    if (!(position > 0.0f)) {
        return 0;
    }
    return std::min(static_cast<std::int32_t>(std::min(position, 1.0f) * static_cast<float>(last)), last);
}

// The search excludes `from` itself, so feeding a result back in moves on to the next message. It
// covers the whole command list, including commands after the running one, so callers must apply
// their own upper limit. Returns -1 when either end is reached.
std::int32_t CAdvScriptCtrl::NextMessageIndex(std::int32_t from, bool backwards) const {
    const std::int32_t count = CommandCount();
    for (std::int32_t i = backwards ? from - 1 : from + 1; i >= 0 && i < count; i += backwards ? -1 : 1) {
        if (Command(i)->opcode == kAdvMessage) {
            return i;
        }
    }
    return -1;
}

// Nothing is written to the page until the label lookup has succeeded. After a false return the
// caller can therefore reuse the same k, which keeps the filled entries packed from the front.
bool CAdvScriptCtrl::FillLogEntry(LogPage& page, std::int32_t k, std::int32_t index) const {
    const sAdvCommand* message = Command(index);
    AdvMessage m;
    if (message == nullptr || !FindLabel(StringArg(message, 1), &m)) {
        return false;
    }
    const std::int32_t speaker = message->Int(0);
    // Stays 0 if no speaker-name command for this speaker precedes the message.
    std::uint32_t name = 0;
    // The name override in force there: the last speaker-name command for this speaker before it.
    for (std::int32_t i = 0; i < index; ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode == kAdvSpeakerName && c->Int(0) == speaker) {
            name = static_cast<std::uint32_t>(c->Int(1));
        }
    }
    page.texts[k] = m.text;
    page.voices[k] = m.key;
    page.speakers[k] = static_cast<std::uint32_t>(speaker);
    page.nameOverrides[k] = name;
    return true;
}

// Finds the newest messages up to the running command and opens the log on them. All failing exits
// come before the log members are changed.
bool CAdvScriptCtrl::OpenMessageLog(const CommandSlot& slot) {
    if (m_layout == nullptr || slot.index < 0 || slot.index >= CommandCount()) {
        return false;
    }
    std::int32_t count = 0;
    std::int32_t recent[LogPage::kTalkEntries] = {-1, -1, -1};
    for (std::int32_t i = 0; i <= slot.index; ++i) {
        if (Command(i)->opcode == kAdvMessage) {
            // A ring that keeps only the last three messages. With messages at commands 2, 5, 9
            // and 12 it ends as {12, 5, 9} with count 4, and reading from (4 - 3) % 3 = 1 gives 5,
            // 9, 12 in order.
            recent[count % LogPage::kTalkEntries] = i;
            ++count;
        }
    }
    if (count == 0) {
        return false;
    }
    const std::int32_t collected = count < LogPage::kTalkEntries ? count : LogPage::kTalkEntries;
    LogPage page;
    std::int16_t filled = 0;
    for (std::int32_t k = 0; k < collected; ++k) {
        const std::int32_t index = recent[(count - collected + k) % LogPage::kTalkEntries];
        if (FillLogEntry(page, filled, index)) {
            ++filled;
        }
    }
    m_logCount = count;
    // m_logTop is a command index while m_logPos is the ordinal of that message, so the two have
    // to move together.
    m_logTop = recent[(count - collected) % LogPage::kTalkEntries];
    m_logLast = slot.index;
    m_logPos = count - collected;
    page.total = count;
    page.first = static_cast<std::int16_t>(m_logPos);
    page.count = filled;
    m_layout->OpenLog(page);
    return true;
}

// Slides the three-message window by one message. Returns 2 when the page changed, 1 when there is
// nothing earlier and 3 when there is nothing later; UpdateLog closes the log on 3.
std::int32_t CAdvScriptCtrl::StepMessageLog(const CommandSlot& slot, std::int32_t top, bool backwards) {
    const std::int32_t none = backwards ? 1 : 3;
    if (m_layout == nullptr || m_logCount < 4) {
        return none;
    }
    const std::int32_t found = NextMessageIndex(top, backwards);
    if (found < 0) {
        return none;
    }
    std::int32_t indices[LogPage::kTalkEntries] = {found, -1, -1};
    for (std::int32_t k = 1; k < LogPage::kTalkEntries; ++k) {
        indices[k] = NextMessageIndex(indices[k - 1], false);
        if (indices[k] < 0) {
            return none;
        }
    }
    // Keeps messages the story has not reached out of the log; a window ending exactly on the
    // running command is still allowed.
    if (!backwards && indices[LogPage::kTalkEntries - 1] > slot.index) {
        return 3;
    }
    LogPage page;
    std::int16_t filled = 0;
    for (std::int32_t index : indices) {
        if (FillLogEntry(page, filled, index)) {
            ++filled;
        }
    }
    m_logTop = found;
    m_logLast = indices[LogPage::kTalkEntries - 1];
    m_logPos += backwards ? -1 : 1;
    page.total = m_logCount;
    page.first = static_cast<std::int16_t>(m_logPos);
    page.count = filled;
    m_layout->UpdateLogPage(page);
    return 2;
}

// Moves the novel log by one message. With `show` false it opens the log and returns 0, otherwise
// it updates the open page and returns 2. A missing label returns 1 in both directions, which
// leaves the log open on its current page.
std::int32_t CAdvScriptCtrl::StepNovelMessage(const CommandSlot& slot, std::int32_t index, bool backwards,
                                              bool show) {
    const std::int32_t found = m_layout != nullptr ? NextMessageIndex(index, backwards) : -1;
    if (found < 0) {
        return backwards ? 1 : 3;
    }
    if (!backwards && found >= slot.index) {
        return 3;
    }
    AdvMessage m;
    if (!FindLabel(StringArg(Command(found), 1), &m)) {
        return 1;
    }
    LogPage page;
    page.texts[0] = m.text;
    page.voices[0] = m.key;
    page.count = 1;
    m_novelLogIndex = found;
    if (!show) {
        // In novel mode m_logTop counts steps from the opening message, and m_novelLogIndex holds
        // the command index that talk mode keeps in m_logTop.
        m_logCount = 1;
        m_logTop = 0;
        page.total = m_logCount;
        page.first = static_cast<std::int16_t>(m_logTop);
        m_layout->OpenLog(page);
        return 0;
    }
    m_logTop += backwards ? -1 : 1;
    page.total = m_logCount;
    page.first = static_cast<std::int16_t>(m_logTop);
    m_layout->UpdateLogPage(page);
    return 2;
}

// Closing is reached in two ways: the close input, or a step that returns 3 because the player
// scrolled down past the newest page. Every other result returns early.
void CAdvScriptCtrl::UpdateLog(CommandSlot& slot, bool novel) {
    const std::int32_t r = m_layout->UpdateLogInput();
    if (r == CAdvLayout::kLogUp || r == CAdvLayout::kLogDown) {
        const bool backwards = r == CAdvLayout::kLogUp;
        const std::int32_t paged = novel ? StepNovelMessage(slot, m_novelLogIndex, backwards, true)
                                         : StepMessageLog(slot, m_logTop, backwards);
        if (paged != 3) {
            return;
        }
    } else if (r != CAdvLayout::kLogClose) {
        // A drag on the bar moves the talk log a message a frame towards the page it points at.
        std::int32_t area = -1;
        std::array<float, 2> inside{};
        if (!novel && m_logCount >= 4 && HitTestPointerListPressed(area, kLogBarArea, 1, true, &inside)) {
            const std::int32_t wanted = LogDragPosition(inside[1], m_logCount);
            if (wanted != m_logPos) {
                // The step result is ignored, so a drag cannot close the log. Going from position
                // 2 to 7 takes five calls.
                StepMessageLog(slot, m_logTop, wanted < m_logPos);
            }
        }
        return;
    }
    m_layout->CloseLog();
    if (!novel) {
        m_layout->SetTalkVisible(true, false);
    }
    m_flags &= ~kLogOpen;
    // A replayed line is cut once the log closes; the flag goes with it, or the next voices would be too.
    if (m_layout->IsFlag(CAdvLayout::kLogVoiceStarted)) {
        m_layout->ClearFlag(CAdvLayout::kLogVoiceStarted);
        CAdvLayout::StopStoryVoices();
    }
}
