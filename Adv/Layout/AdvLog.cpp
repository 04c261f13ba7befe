// The message log: earlier messages read back over the dimmed scene, scrolled entry by entry, with a
// line's voice replayed on A. The script pages the history; the layout builds, scrolls and draws the
// page.
#include "Adv/Layout/AdvLayout.h"

#include "Adv/Script/AdvScriptCtrl.h"
#include "Engine/File/FileNameInfo.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUiBase.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kLogHowToText = 1111;
constexpr std::int32_t kLogTextArea = 475;
constexpr std::int32_t kLogBarArea = 476;
// A base area passed with a count of two; hit index 0 scrolls up and 1 scrolls down.
constexpr std::int32_t kLogArrowAreas = 477;
// A voice tag that carries no line of its own.
constexpr const char* kSilentVoiceTag = "<v_txt_nv_zudize_toujou_>";

// Copies at most the buffer's size less one byte, always ended.
template <std::size_t N> void CopyCut(char (&out)[N], const char* text, std::size_t n) {
    // Leaves room for the end mark: a cue of 70 characters copied into 64 bytes keeps 63.
    n = std::min(n, N - 1);
    if (n > 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

template <std::size_t N> void CopyCut(char (&out)[N], const char* text) {
    CopyCut(out, text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
}

// The cue name of a line's voice tag ("<v_" to the next ">"); false when the line has none.
bool VoiceTagOf(const std::string& line, char (&cue)[64]) {
    // The silent tag anywhere in the line rules out the whole line, even if another voice tag
    // stands beside it.
    if (line.find(kSilentVoiceTag) != std::string::npos) {
        return false;
    }
    const std::size_t open = line.find("<v_");
    if (open == std::string::npos) {
        return false;
    }
    const std::size_t close = line.find('>', open);
    if (close == std::string::npos) {
        return false;
    }
    // For "<v_abc>Hi" the tag opens at 0 and closes at 6, so 6 - 0 - 3 = 3 characters, "abc", are
    // copied. The buffer is written on success only, which lets BuildNovelLog try the same slot
    // again with the next line.
    CopyCut(cue, line.c_str() + open + 3, close - open - 3);
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The test includes the end position, so text ending in a newline yields a last empty line,
    // and empty text yields one empty line instead of none.
    while (at <= text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

} // namespace

void CAdvLayout::SetSyuriken(bool open) {
    if (CComUiBase* w = GetCommonUiCtrl().GetWidget(kComUiSyuriken); w != nullptr) {
        if (open) {
            w->Open();
        } else {
            w->Close();
        }
    }
}

void CAdvLayout::StopStoryVoices() {
    for (std::int32_t bank = 80; bank <= 83; ++bank) {
        CriLib::CSound::StopByAcb(bank);
    }
}

std::int32_t CAdvLayout::LogNameEntry(std::int32_t speaker, std::int32_t override) {
    // Here an override wins although the lookup below is name-only: speaker 5 with override 3
    // gives 113, without one 9. Speaker 98 without an override gives 2618.
    if (speaker != 106 && speaker != 107 && override != 0) {
        return override + 110;
    }
    return TalkNameEntry(speaker, 0, true);
}

// Fills the talk half of the view and marks it as the one in use; cursor and entry count are left
// to the callers, which treat them differently.
void CAdvLayout::BuildTalkLog(const LogPage& page) {
    std::memset(m_log.talk, 0, sizeof(m_log.talk));
    m_log.novel = 0;
    // The page's arrays and the view both hold three messages, so a larger count would read and
    // write past them.
    const std::int32_t count = std::clamp<std::int32_t>(page.count, 0, LogPage::kTalkEntries);
    for (std::int32_t i = 0; i < count; ++i) {
        AdvLogView::Talk& entry = m_log.talk[i];
        const std::int32_t name =
            LogNameEntry(static_cast<std::int32_t>(page.speakers[i]), static_cast<std::int32_t>(page.nameOverrides[i]));
        // A negative entry means the speaker has no name; it becomes an empty string, which
        // DrawLog skips.
        CopyCut(entry.name, name < 0 ? "" : Vyxlib::GetSystemText(2, name));
        CopyCut(entry.text, page.texts[i]);
        CopyCut(entry.voice, page.voices[i]);
    }
}

void CAdvLayout::BuildNovelLog(const LogPage& page) {
    std::memset(m_log.lines, 0, sizeof(m_log.lines));
    std::memset(m_log.voices, 0, sizeof(m_log.voices));
    m_log.novel = 1;
    std::string text = page.texts[0] != nullptr ? page.texts[0] : "";
    // Bracketed markers are for the page's waits only.
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const std::size_t close = text.find(']', open);
        if (close == std::string::npos) {
            break;
        }
        // The search goes on from the same position because the rest of the text has moved up.
        // "Wait[x]here" becomes "Waithere"; an opening bracket without a partner ends the removal
        // and stays in the text.
        text.erase(open, close - open + 1);
    }
    // Voice entries are collected from the raw lines, before RunTags below strips the tags they
    // are found by.
    const std::vector<std::string> raw = SplitLines(text);
    std::int16_t entries = 0;
    for (std::size_t i = 0; i < raw.size() && entries < AdvLogView::kVoiceEntries; ++i) {
        AdvLogView::VoiceEntry& entry = m_log.voices[entries];
        if (!VoiceTagOf(raw[i], entry.cue)) {
            continue;
        }
        std::size_t end = i + 1;
        // An entry runs from its tagged line up to the next empty line or line beginning with a
        // tag. With "<v_a>One", "two", an empty line and "three", it gets first 0 and count 2.
        while (end < raw.size() && !raw[end].empty() && raw[end][0] != '<') {
            ++end;
        }
        // These are line numbers of the raw text, yet DrawLog applies them to the stripped lines.
        // The two agree only as long as stripping the tags keeps every newline.
        entry.first = static_cast<std::int16_t>(std::min<std::size_t>(i, INT16_MAX));
        entry.count = static_cast<std::int16_t>(std::min<std::size_t>(end - i, INT16_MAX));
        ++entries;
    }
    m_log.entries = entries;
    // Starts on the last voiced entry, or on 0 when the page has none.
    m_log.cursor = static_cast<std::int16_t>(std::max(entries - 1, 0));
    // Only the format tags act; every tag leaves the text.
    m_novel.RunTags(text, true, false);
    const std::vector<std::string> lines = SplitLines(text);
    // Lines past the 24th are dropped and each is cut to 191 bytes, the sizes the view has room
    // for.
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(AdvLogView::kLines); ++i) {
        CopyCut(m_log.lines[i], lines[i].c_str(), lines[i].size());
    }
    // Read after RunTags, since a format tag in the history may have changed the alignment. That
    // change lands in the live novel text, which is why OpenLog saves the value and CloseLog puts
    // it back.
    m_log.align = m_novel.GetAlign();
}

void CAdvLayout::SetLogRange(const LogPage& page) {
    // When the page already holds the whole history there is nothing to scroll, and the bar's
    // range stays as it was.
    if (page.total > page.count && m_scrollBar != nullptr) {
        m_scrollBar->SetRange(page.total, page.first, page.count);
    }
}

void CAdvLayout::StartScrollBar() {
    if (m_scrollBar != nullptr) {
        m_scrollBar->Start();
    }
    SetPartActive(kPartScrollBar, true);
}

void CAdvLayout::OpenLog(const LogPage& page) {
    m_logVoice = -1;
    m_novel.SetBackAlpha(0.5f);
    m_log.cursor = 0;
    // A preparing bit left from an earlier log would make UpdateLogInput wait for voice -1 and
    // ignore the buttons.
    m_flags &= ~static_cast<std::uint64_t>(kLogVoicePreparing | kLogVoiceStarted | kLogPastBottom | kLogPastTop);
    // Has to be saved before BuildNovelLog, whose tags act on the same alignment and mode;
    // CloseLog restores both.
    m_logAlign = m_novel.GetAlign();
    m_logMode = m_novel.GetMode();
    m_log.align = m_logAlign;
    if (IsFlag(kNovelActive)) {
        BuildNovelLog(page);
        if (m_novelIcon != nullptr) {
            m_novelIcon->SetDraw(false);
        }
    } else {
        BuildTalkLog(page);
        m_log.entries = std::clamp<std::int16_t>(page.count, 0, LogPage::kTalkEntries);
        // Starts on the newest message, which comes last in the page.
        m_log.cursor = static_cast<std::int16_t>(std::max(m_log.entries - 1, 0));
    }
    m_flags |= kLogShown | kBackdrop;
    if (page.total > page.count) {
        StartScrollBar();
        SetLogRange(page);
        if (m_scrollBar != nullptr) {
            // Steps the bar once right here, so it has taken up the range just set before it is
            // first drawn.
            m_scrollBar->Update(1.0f);
            m_scrollBar->UpdateLayout();
        }
    }
    // Hides the page's text and icon, and also stops the novel step in Sync while the log is open.
    m_flags |= kTextHidden;
    SetSyuriken(true);
    GetCommonUiCtrl().OpenHowTo2(Vyxlib::GetSystemText(0, kLogHowToText));
    platform::os::DebugPrint("CAdvLayout: log open, %d of %d messages from %d, %d entries\n", page.count, page.total,
                             page.first, m_log.entries);
}

void CAdvLayout::UpdateLogPage(const LogPage& page) {
    if (m_log.novel != 0) {
        // Read before the flags are cleared at the end: they tell which edge the cursor left the
        // old page by.
        const bool top = IsFlag(kLogPastTop);
        const bool bottom = IsFlag(kLogPastBottom);
        BuildNovelLog(page);
        if (top) {
            // Leaving by the top lands on the last entry of the new page, leaving by the bottom on
            // its first, so the cursor moves on in the same direction.
            m_log.cursor = static_cast<std::int16_t>(std::max(m_log.entries - 1, 0));
        } else if (bottom) {
            m_log.cursor = 0;
        }
    } else {
        BuildTalkLog(page);
        m_log.entries = std::clamp<std::int16_t>(page.count, 0, LogPage::kTalkEntries);
        // In talk mode the cursor keeps its row and is only pulled in when the new page is
        // shorter: row 2 on a page of two messages becomes row 1.
        m_log.cursor = std::min<std::int16_t>(m_log.cursor, static_cast<std::int16_t>(std::max(m_log.entries - 1, 0)));
    }
    SetLogRange(page);
    m_flags &= ~static_cast<std::uint64_t>(kLogPastBottom | kLogPastTop);
    platform::os::DebugPrint("CAdvLayout: log page of %d messages from %d\n", page.count, page.first);
}

std::int32_t CAdvLayout::UpdateLogInput() {
    // While a voice is being prepared, input is ignored, closing included. When the sound reports
    // ready it is resumed, and buttons count again from the next call.
    if (IsFlag(kLogVoicePreparing)) {
        if (CriLib::CSound::IsReadyById(m_logVoice)) {
            CriLib::CSound::ResumeById(m_logVoice);
            m_flags &= ~static_cast<std::uint64_t>(kLogVoicePreparing);
            m_flags |= kLogVoiceStarted;
        }
        return kLogNothing;
    }
    const Vyxlib::CPad pad(0);
    // Scrolling uses the repeating buttons, so holding one keeps moving; replay and close need a
    // fresh press. Each call acts on one thing at most, in the order up, down, replay, close.
    bool up = (pad.m_repeat & Vyxlib::kPadUp) != 0;
    bool down = (pad.m_repeat & Vyxlib::kPadDown) != 0;
    bool decide = (pad.m_pressed & Vyxlib::kPadCross) != 0;
    std::int32_t arrow = -1;
    if (HitTestPointerListPressed(arrow, kLogArrowAreas, 2, true, nullptr)) {
        up = up || arrow == 0;
        // A click on the text replays the voice, but not when an arrow was hit or when the press
        // is on the active scroll bar; otherwise working those would also start a voice.
        down = down || arrow == 1;
    } else if (!(IsPartActive(kPartScrollBar) && IsPointerPressed(kLogBarArea, false))) {
        decide = decide || IsPointerClicked(kLogTextArea);
    }
    if (up) {
        m_logVoice = -1;
        if (m_log.cursor <= 0) {
            // The cursor stays put; the flag tells UpdateLogPage which edge was passed, and the
            // answer lets the caller supply the neighbouring page.
            m_flags |= kLogPastTop;
            return kLogUp;
        }
        --m_log.cursor;
        return kLogNothing;
    }
    if (down) {
        m_logVoice = -1;
        // With no entries this compares 0 with -1, so an empty page counts as already at its
        // bottom.
        if (m_log.cursor >= m_log.entries - 1) {
            m_flags |= kLogPastBottom;
            return kLogDown;
        }
        ++m_log.cursor;
        return kLogNothing;
    }
    if (decide && m_log.entries > 0 && m_script != nullptr) {
        // The entry test above guarantees a range of at least one, so the clamped index is valid
        // for either table.
        const std::int32_t c = std::clamp<std::int32_t>(m_log.cursor, 0, m_log.entries - 1);
        const char* cue = m_log.novel != 0 ? m_log.voices[c].cue : m_log.talk[c].voice;
        if (cue[0] == '\0') {
            return kLogNothing;
        }
        // A on the line whose voice still plays goes on with it; a cursor move forgets it.
        if (m_logVoice >= 0 && CriLib::CSound::IsPlay(m_logVoice)) {
            CriLib::CSound::ResumeById(m_logVoice);
            return kLogNothing;
        }
        const SoundId id = CAdvScriptCtrl::FindVoiceCue(m_script->GetScriptSoundBank(), cue);
        // A negative id means the cue was not found; the log then stays as it is and nothing is
        // stopped or played.
        if (id < 0) {
            platform::os::DebugPrint("CAdvLayout: log voice %s is not in the voice bank\n", cue);
            return kLogNothing;
        }
        m_logVoice = id;
        // Comes before Play, so that stopping the story voices cannot cut off the line about to
        // start.
        StopStoryVoices();
        CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 0, 0, -1);
        // From here the first branch of this function takes over and resumes the voice once it is
        // ready.
        m_flags |= kLogVoicePreparing;
        return kLogNothing;
    }
    if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
        return kLogClose;
    }
    return kLogNothing;
}

// Relies on an earlier OpenLog, because alignment and mode are set from what that call saved, even
// when the log is no longer shown.
void CAdvLayout::CloseLog() {
    if (IsFlag(kLogShown)) {
        SetSyuriken(false);
        if (CHowToPanel* howTo = GetCommonUiCtrl().GetHowTo(1); howTo != nullptr) {
            howTo->Close();
        }
        platform::os::DebugPrint("CAdvLayout: log closed\n");
    }
    // Also drops the scroll bar's part bit, so the bar disappears with the log without playing an
    // ending.
    m_flags &= ~(static_cast<std::uint64_t>(kTextHidden | kLogShown | kBackdrop) | PartBit(kPartScrollBar));
    m_novel.SetAlign(m_logAlign);
    m_novel.SetMode(m_logMode);
    if (IsFlag(kNovelActive)) {
        // The page's own text was never overwritten: only its backdrop and icon come back.
        m_flags |= kBackdrop;
        if (m_novelIcon != nullptr) {
            m_novelIcon->SetDraw(true);
        }
    }
}

void CAdvLayout::DrawLog() {
    // Works from the published flags and view alone, since the update worker may be changing
    // m_flags and m_log meanwhile.
    const std::uint64_t f = m_drawFlags;
    if ((f & kLogShown) == 0) {
        return;
    }
    const AdvLogView& log = m_drawLog;
    Vyxlib::SelectFont(0);
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    if (font == nullptr || !font->IsSetUp()) {
        return;
    }
    const std::int32_t language = CFileNameInfo::GetLanguage();
    const float wide = language == 0 || language == 1 ? 1.5f : 1.0f;
    // The unit for all spacing: a line height of 32 at scale 1.5 gives h = 48.
    const float h = static_cast<float>(font->GetLineHeight()) * wide;
    // Alignment 1 starts from the middle of a 1920-wide screen and 2 from its right side. With h =
    // 48 the edges are 96, 960 and 1824, and x lies another 48 to the right.
    const float edge = log.align == 1 ? 960.0f : log.align == 2 ? 1920.0f - 2.0f * h : 2.0f * h;
    const float x = edge + h;
    float y = 3.0f * h;
    // The log and the font call number centre and right the other way round, so 1 and 2 are
    // swapped here.
    const std::int32_t align = log.align == 1 ? 2 : log.align == 2 ? 1 : 0;
    Vyxlib::CImmediateRenderDevice device;
    if (log.novel == 0) {
        for (std::int32_t i = 0; i < log.entries && i < LogPage::kTalkEntries; ++i) {
            const bool selected = i == log.cursor;
            const AdvLogView::Talk& e = log.talk[i];
            if (e.name[0] != '\0') {
                Vyxlib::FontPrintColorScaleAlign(e.name, x, y, selected ? 1.0f : 0.9f, selected ? 0.4f : 1.0f,
                                                 selected ? 0.4f : 1.0f, 1.0f, wide, wide, 0, 0, &device);
            }
            const float g = selected ? 0.5f : 1.0f;
            Vyxlib::FontPrintColorScaleAlign(e.text, x + h, y + 1.25f * h, 1.0f, g, g, 1.0f, wide, wide, 0, 0,
                                             &device);
            // Rows have a fixed height, with or without a name: with h = 48 they start at y = 144,
            // 432 and 720, each text 60 below its row's start.
            y += 6.0f * h;
        }
        return;
    }
    // Null when the page has no voiced entry, and then no line is highlighted.
    const AdvLogView::VoiceEntry* sel =
        log.entries > 0 && log.cursor >= 0 && log.cursor < log.entries ? &log.voices[log.cursor] : nullptr;
    for (std::int32_t i = 0; i < AdvLogView::kLines; ++i) {
        // Empty lines take up no height, but i still counts them, so the entry's line range keeps
        // matching.
        if (log.lines[i][0] == '\0') {
            continue;
        }
        const bool selected = sel != nullptr && i >= sel->first && i < sel->first + sel->count;
        Vyxlib::FontPrintColorScaleAlign(log.lines[i], x, y, selected ? 1.0f : 0.592f, selected ? 0.5f : 0.949f,
                                         selected ? 0.5f : 0.992f, 1.0f, wide, wide, align, 0, &device);
        y += h;
    }
}
