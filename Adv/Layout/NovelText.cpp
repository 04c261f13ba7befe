/*
 * Writes a page of tagged text over the screen as a state machine stepped by Update. Start arms
 * state 0; states 0 and 1 bring in the backdrop, and 2 reveals text through CharStep or LineStep,
 * whose result picks the next state: 3 at a marker, 7 for a wait, 8 for a line's fade, 9 and 10
 * for a voice, 14 at the end. States 4 to 6 run the glossary list and 11 to 13 the fade-outs.
 * Publish copies the page to m_draw, which Draw and DrawBack read, so a change shows only after
 * the next Publish.
 */
#include "Adv/Layout/NovelText.h"

#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvScriptQueries.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/UiBase.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// "▽" page wait, more text follows; "◇" end of page; "[▽]" is erased from skipped stretches.
constexpr const char* kMarkMore = "\xE2\x96\xBD";
constexpr const char* kMarkEnd = "\xE2\x97\x87";
// "☆": where the page-wait icon stands.
constexpr const char* kIconProbe = "\xE2\x98\x86";
constexpr const char* kMarkMoreBracketed = "[\xE2\x96\xBD]";

// Length of a UTF-8 character from its first byte: 0x41 gives 1, 0xE2 gives 3. The position has to
// stand on a lead byte.
std::int32_t CharBytes(std::uint8_t lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Indexed by m_speed, in frames at a frame factor of 1: speed 1 reveals a character every 2 frames
// and fades a line in over 45.
constexpr float kCharInterval[3] = {3.0f, 2.0f, 1.0f};
constexpr float kLineFade[3] = {90.0f, 45.0f, 20.0f};
// Fades step by fractions of their length: the float sum lands a hair short of the end.
constexpr float kFadeEpsilon = 1e-4f;

} // namespace

// Assigning a fresh object also resets the draw copy, so nothing of an earlier page is drawn
// before the next Publish.
void CNovelText::SetUp(Host* host, CEffectCtrl* effect, IAdvScriptQueries* script) {
    *this = CNovelText{};
    m_host = host;
    m_effect = effect;
    m_script = script;
    m_speed = 1;
}

// Alignment, mode, speed and backdrop alpha carry over from the page before. The text is held by
// pointer, not copied, so it has to outlive the page; null counts as an empty page.
void CNovelText::Start(const char* text, const TermList* terms, std::uint64_t* flags) {
    m_timer = 0.0f;
    m_wait = 0.0f;
    m_lineCount = 0;
    m_pos = 0;
    m_voiceHandle = -1;
    m_voiceId = -1;
    m_bgmHandle = -1;
    m_voiceStarted = 0;
    m_text = text != nullptr ? text : "";
    m_length = static_cast<std::int32_t>(std::strlen(m_text));
    m_shown.clear();
    m_line[0] = '\0';
    m_terms = terms != nullptr ? *terms : TermList{};
    m_termFound = 0;
    m_termShown = 0;
    m_termCursor = 0;
    m_termChosen = -1;
    // Laid out in the next sync, where the fonts are free to measure with.
    m_termsPending = m_terms.count > 0;
    m_alpha = 1.0f;
    *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kTextHidden | CAdvLayout::kPageFinished |
                                          CAdvLayout::kPageFadedOut);
    *flags |= CAdvLayout::kNovelActive;
    m_state = 0;
    m_loggedUnclosed = false;
}

// A voice still being prepared counts as playing, so auto mode doesn't run ahead of one that is
// about to sound.
bool CNovelText::VoicePlaying() const {
    return m_voiceHandle >= 0 &&
           (CriLib::CSound::IsHandlePlaying(m_voiceHandle) || CriLib::CSound::IsHandlePrep(m_voiceHandle));
}

// Mode 0 plays the cue at once, mode 1 only prepares it, and mode 2 resumes the prepared one. Mode
// 2 returns before the cue name is used, so null is allowed there.
void CNovelText::Voice(const char* cue, std::int32_t mode) {
    if (mode == 2) {
        if (m_voiceId >= 0 && m_voiceHandle >= 0) {
            CriLib::CSound::ResumeById(m_voiceId);
        }
        return;
    }
    m_voiceId = -1;
    const std::int32_t bank = m_script != nullptr ? m_script->GetScriptSoundBank() : 0;
    if (bank >= 0 && CriLib::CSound::IsAcbLoaded(bank)) {
        // Stops whatever still sounds from the bank, so a new voice cuts off the last one.
        CriLib::CSound::StopByAcb(bank);
        const std::int32_t cueId = CriLib::CSound::GetCueIdInAcb(bank, cue);
        if (cueId >= 0) {
            // The id packs the bank above the low 16 bits: bank 3 and cue 5 give 3 * 65536 + 5 =
            // 196613.
            m_voiceId = bank * 65536 + (cueId & 0x7FFF);
            m_voiceHandle = CriLib::CSound::Play(m_voiceId, 0.0f, 1.0f, 1.0f, mode == 0 ? 1 : 0, 1, -1);
        } else {
            platform::os::DebugPrint("Novel NotFound CueName [ %s ]\n", cue);
        }
    }
    // Set even when no cue was found; from here on the page's lines fade in at their full length.
    m_voiceStarted = 1;
}

void CNovelText::Sound(const char* cue) {
    const SoundId id = CriLib::CSound::GetSoundId(cue);
    if (id >= 0) {
        CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
    }
}

// Works as a toggle: naming a cue that is playing stops it, and naming another replaces the music
// this page started.
void CNovelText::Music(const char* cue) {
    const bool playing = CriLib::CSound::IsPlayByName(cue);
    if (playing) {
        CriLib::CSound::StopByName(cue);
    }
    if (m_bgmHandle >= 0) {
        CriLib::CSound::StopHandle(m_bgmHandle);
        m_bgmHandle = -1;
    }
    if (!playing) {
        const SoundId id = CriLib::CSound::GetSoundId(cue);
        if (id >= 0) {
            m_bgmHandle = CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
        }
    }
}

void CNovelText::Effect(const char* name) {
    if (m_effect == nullptr) {
        return;
    }
    EffectRequest request;
    InitEffectParam(&request, 2);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    m_effect->RequestEffect(request);
}

void CNovelText::Format(const std::string& arg) {
    if (arg == "al") {
        m_align = 0;
    } else if (arg == "ac") {
        m_align = 1;
    } else if (arg == "ar") {
        m_align = 2;
    } else if (arg == "dn") {
        m_mode = 0;
    } else if (arg == "da") {
        m_mode = 1;
    }
}

// Skipping lets format tags through, since the text after them depends on them, and music changes
// on request, so the right track plays after the skip. Voices, sounds, effects and waits passed
// over are dropped.
void CNovelText::Act(char letter, const std::string& arg, bool skip, bool music) {
    if (skip) {
        if (letter == 'f') {
            Format(arg);
        } else if (music && letter == 'b') {
            Music(arg.c_str());
        } else if (music && letter == 't') {
            CriLib::CSound::StopByName(arg.c_str());
        }
        return;
    }
    switch (letter) {
    case 'v':
        Voice(arg.c_str(), 0);
        break;
    case 'w':
        m_wait = static_cast<float>(std::atoi(arg.c_str()));
        break;
    case 's':
        Sound(arg.c_str());
        break;
    case 'f':
        Format(arg);
        break;
    case 'b':
        Music(arg.c_str());
        break;
    case 'e':
        // Longer effect names are cut to 63 bytes.
        Effect(arg.substr(0, 63).c_str());
        break;
    case 't':
        CriLib::CSound::StopByName(arg.c_str());
        break;
    default:
        break;
    }
}

void CNovelText::RunTags(std::string& text, bool skip, bool music) {
    for (;;) {
        const std::size_t open = text.find('<');
        if (open == std::string::npos) {
            return;
        }
        const std::size_t close = text.find('>', open);
        if (close == std::string::npos) {
            return;
        }
        const char letter = open + 1 < close ? text[open + 1] : '\0';
        // One separator follows the letter, so the argument starts three bytes after the "<": "<w
        // 30>" gives letter w and argument "30", and "<w>" an empty one.
        const std::string arg = open + 3 <= close ? text.substr(open + 3, close - open - 3) : std::string();
        // Erasing the tag is what moves the loop on, as each search starts again from the front.
        // An unclosed "<" ends the run and stays in the text.
        text.erase(open, close - open + 1);
        Act(letter, arg, skip, music);
    }
}

std::int32_t CNovelText::PrintAlign() const {
    return m_align == 1 ? 2 : m_align == 2 ? 1 : 0;
}

// The x the print is anchored to, which is the left edge only for left-aligned text. With a line
// height of 40 it is 80 for left, 960 for centre and 1840 for right.
float CNovelText::LeftEdge() const {
    const float h = m_host != nullptr ? m_host->LineHeight() : 0.0f;
    return m_align == 1 ? 960.0f : m_align == 2 ? 1920.0f - 2.0f * h : 2.0f * h;
}

void CNovelText::Reveal(const char* bytes, std::size_t n) {
    m_shown.append(bytes, n);
    // Keeps the text one byte under the draw copy's buffer, leaving room for the terminator.
    if (m_shown.size() >= kShownBytes) {
        m_shown.resize(kShownBytes - 1);
    }
}

// Handles one character, tag or marker at m_pos and moves past it; the result tells Update which
// state comes next. Each path but the end advances m_pos, or the page would stall.
std::int32_t CNovelText::CharStep(bool skip, std::uint64_t* flags) {
    if (m_pos >= m_length) {
        return kStepEnd;
    }
    if (skip) {
        // Skipping reveals everything up to the next bracket in one go, then falls through to
        // handle that bracket in the same step. With no bracket left, the page goes on character
        // by character, though Update then steps without waiting for the interval.
        const char* bracket = std::strchr(m_text + m_pos, '[');
        if (bracket != nullptr) {
            std::string stretch(m_text + m_pos, static_cast<std::size_t>(bracket - (m_text + m_pos)));
            RunTags(stretch, true, true);
            Reveal(stretch.data(), stretch.size());
            for (std::size_t at; (at = m_shown.find(kMarkMoreBracketed)) != std::string::npos;) {
                m_shown.erase(at, std::strlen(kMarkMoreBracketed));
            }
            m_pos = static_cast<std::int32_t>(bracket - m_text);
        }
    }
    const char c = m_text[m_pos];
    if (c == '[' || c == '<') {
        const char* close = std::strchr(m_text + m_pos, c == '[' ? ']' : '>');
        if (close == nullptr) {
            // An unclosed bracket or tag would stall the page: it is shown as text.
            if (!m_loggedUnclosed) {
                platform::os::DebugPrint("CNovelText: an unclosed \"%c\" at byte %d is shown as text\n", c,
                                         m_pos);
                m_loggedUnclosed = true;
            }
            Reveal(&c, 1);
            ++m_pos;
            return kStepShown;
        }
        const std::string inner(m_text + m_pos + 1, static_cast<std::size_t>(close - (m_text + m_pos + 1)));
        m_pos = static_cast<std::int32_t>(close - m_text) + 1;
        if (c == '[') {
            const std::int32_t kind = inner == kMarkMore ? 0 : inner == kMarkEnd ? 1 : -1;
            // A bracket holding anything but the two marks is dropped without being shown.
            if (kind < 0) {
                return kStepShown;
            }
            // The icon takes the place of a star laid out after the shown text and a marker glyph, on the
            // page's alignment (a centred line grows both ways).
            const std::string probe = m_shown + kMarkMore + kIconProbe;
            const std::int32_t lines =
                static_cast<std::int32_t>(std::count(m_shown.begin(), m_shown.end(), '\n'));
            const float h = m_host != nullptr ? m_host->LineHeight() : 0.0f;
            // A first estimate: the width of the shown text, on the row after its line breaks. Two
            // breaks put the icon at y = 3h.
            float x = LeftEdge() + (m_host != nullptr ? m_host->TextWidth(m_shown.c_str()) : 0.0f);
            float y = h * static_cast<float>(lines + 1);
            if (m_host != nullptr) {
                m_host->FindText(probe.c_str(), kIconProbe, LeftEdge(), h, PrintAlign(), &x, &y);
            }
            m_iconPos[kind][0] = x;
            m_iconPos[kind][1] = y;
            *flags |= kind == 0 ? CAdvLayout::kIconKind0 : CAdvLayout::kIconKind1;
            if (m_host != nullptr) {
                m_host->ShowPageIcon(kind, x, y);
            }
            return kStepMarker;
        }
        const char letter = inner.empty() ? '\0' : inner[0];
        const std::string arg = inner.size() > 2 ? inner.substr(2) : std::string();
        // Voice tags don't go through Act here: in mode 0 the cue is only prepared, and kStepVoice
        // holds the text in state 9 until it is ready, so words and voice start together.
        if (letter == 'v') {
            if (m_mode == 0) {
                Voice(arg.c_str(), 1);
                return kStepVoice;
            }
            Voice(arg.c_str(), 0);
            return kStepShown;
        }
        if (letter == 'w') {
            m_wait = static_cast<float>(std::atoi(arg.c_str()));
            // Returned as its own result so that Update moves to state 7, which counts m_wait down
            // before more text is shown.
            return kStepWait;
        }
        Act(letter, arg, false, true);
        return kStepShown;
    }
    // The clamp keeps a character cut off by the end of the text from reading past it.
    const std::int32_t n = std::min(CharBytes(static_cast<std::uint8_t>(c)), m_length - m_pos);
    Reveal(m_text + m_pos, static_cast<std::size_t>(n));
    m_pos += n;
    return kStepShown;
}

// Takes one whole line, runs its tags and makes it the fading line. At the end of the text the
// last line joins the shown text and the marker result sends the page on to its fade-out.
std::int32_t CNovelText::LineStep(std::uint64_t* flags) {
    if (m_pos >= m_length) {
        m_shown += m_line;
        m_line[0] = '\0';
        *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kLineShown);
        return kStepMarker;
    }
    const char* nl = std::strchr(m_text + m_pos, '\n');
    const std::int32_t end = nl != nullptr ? static_cast<std::int32_t>(nl - m_text) + 1 : m_length;
    std::string line(m_text + m_pos, static_cast<std::size_t>(end - m_pos));
    // Cleared first, so the test at the end sees only a wait tag in this very line.
    m_wait = 0.0f;
    RunTags(line, false, true);
    // A format tag in the line may just have switched to character mode. The position is left
    // alone, so CharStep starts from the beginning of the same line.
    if (m_mode != 1) {
        return kStepShown;
    }
    // The line before has finished its fade and joins the steady text; only then may m_line be
    // overwritten.
    Reveal(m_line, std::strlen(m_line));
    std::snprintf(m_line, sizeof(m_line), "%s", line.c_str());
    ++m_lineCount;
    m_pos = end;
    // The new line starts invisible and stays so through a wait in state 7, as its fade only
    // begins in state 8.
    m_alpha = 0.0f;
    *flags |= CAdvLayout::kLineShown;
    return m_wait > 0.0f ? kStepWait : kStepLine;
}

// Cross counts once per press, while square advances for as long as it is held.
bool CNovelText::AdvanceRequested(const Input& input) const {
    return (input.pressed & Vyxlib::kPadCross) != 0 || (input.held & Vyxlib::kPadSquare) != 0;
}

void CNovelText::AutoToggle(const Input& input, std::uint64_t* flags) {
    // Line mode runs without the player, so auto mode is switched off there along with its icon.
    if (m_mode == 1) {
        if ((*flags & CAdvLayout::kNovelAuto) != 0 && m_host != nullptr) {
            m_host->ShowAutoIcon(false);
        }
        *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kNovelAuto);
        return;
    }
    if ((input.pressed & Vyxlib::kPadTriangle) == 0) {
        return;
    }
    *flags ^= CAdvLayout::kNovelAuto;
    const bool on = (*flags & CAdvLayout::kNovelAuto) != 0;
    if (on) {
        m_autoWait = 60.0f;
    }
    if (m_host != nullptr) {
        m_host->ShowAutoIcon(on);
    }
    RequestUiSe(kUiSeCursor);
}

void CNovelText::LocateTerms() {
    m_termsPending = false;
    m_termFound = 0;
    if (m_host == nullptr || m_text == nullptr) {
        return;
    }
    // The page as it will stand: tags run (only the format tags act) and markers out.
    std::string page = m_text;
    // Has to come before the alignment is read below, since a format tag in the page may change
    // it. Music is off, so nothing sounds while measuring.
    RunTags(page, true, false);
    for (std::size_t open; (open = page.find('[')) != std::string::npos;) {
        const std::size_t close = page.find(']', open);
        if (close == std::string::npos) {
            break;
        }
        page.erase(open, close - open + 1);
    }
    const float h = m_host->LineHeight();
    const std::int32_t align = PrintAlign();
    const std::int32_t count = std::min(m_terms.count, TermList::kCapacity);
    for (std::int32_t i = 0; i < count && m_termFound < kMaxTerms; ++i) {
        const char* term = m_terms.texts[i];
        // Searched in the raw text as well, because m_pos counts its bytes, tags included. A
        // 9-byte term at byte 20 ends at 29 and counts as revealed once m_pos reaches 29. A term
        // broken up by a tag isn't found and is left out.
        const char* inPage = term != nullptr && *term != '\0' ? std::strstr(m_text, term) : nullptr;
        float x = 0.0f;
        float y = 0.0f;
        if (inPage == nullptr || !m_host->FindText(page.c_str(), term, LeftEdge(), h, align, &x, &y)) {
            continue;
        }
        // Two entries that land on the same spot would be printed over each other and listed
        // twice, so the first one wins.
        const bool twice = std::any_of(m_termPos, m_termPos + m_termFound, [&](const AdvTermPos& p) {
            return std::fabs(p.x - x) <= 0.01f && std::fabs(p.y - y) <= 0.01f;
        });
        if (twice) {
            continue;
        }
        m_termPos[m_termFound++] = {term, x, y,
                                    static_cast<std::int32_t>(inPage - m_text) +
                                        static_cast<std::int32_t>(std::strlen(term)),
                                    m_terms.ids[i]};
    }
    if (count > kMaxTerms) {
        platform::os::DebugPrint("CNovelText: %d glossary terms, a page holds %d\n", count, kMaxTerms);
    }
    RankTerms(m_termPos, m_termFound, m_termOrder);
    m_placedShownBytes = 0;
}

void CNovelText::PlaceRevealedTerms() {
    // Searching the layout is needed only when the shown text has changed length since the last
    // placing.
    if (m_termFound == 0 || m_host == nullptr || m_shown.size() == m_placedShownBytes) {
        return;
    }
    m_placedShownBytes = m_shown.size();
    const std::int32_t align = PrintAlign();
    for (std::int32_t i = 0; i < m_termFound; ++i) {
        AdvTermPos& t = m_termPos[i];
        float x = 0.0f;
        float y = 0.0f;
        // A term on the line mode's current line keeps the page's place.
        if (t.end <= m_pos &&
            m_host->FindText(m_shown.c_str(), t.text, LeftEdge(), m_host->LineHeight(), align, &x, &y)) {
            t.x = x;
            t.y = y;
        }
    }
}

void CNovelText::StepTermList(const Input& input) {
    switch (m_state) {
    case kStateTermList:
        // Leaving when no term is revealed also guards the modulo below against a zero count.
        if (m_termShown == 0) {
            m_state = kStatePageWait;
        } else if ((input.repeat & Vyxlib::kPadDown) != 0) {
            m_termCursor = static_cast<std::int16_t>((m_termCursor + 1) % m_termShown);
        } else if ((input.repeat & Vyxlib::kPadUp) != 0) {
            // Adding the count before subtracting keeps the value from going negative: with 3
            // terms, up from 0 gives (0 + 3 - 1) % 3 = 2.
            m_termCursor = static_cast<std::int16_t>((m_termCursor + m_termShown - 1) % m_termShown);
        } else if ((input.pressed & Vyxlib::kPadCircle) != 0) {
            m_state = kStatePageWait;
        } else if ((input.pressed & Vyxlib::kPadCross) != 0) {
            // The cursor counts in ranked order, and m_termOrder turns it into an index into
            // m_termPos.
            m_termChosen = static_cast<std::int16_t>(m_termOrder[m_termCursor]);
            ShowGlossaryTerm(m_termPos[m_termChosen].id);
            platform::os::DebugPrint("CNovelText: glossary term %u shown\n", m_termPos[m_termChosen].id);
            m_returnState = kStateTermList;
            m_state = kStateTermShown;
        }
        break;
    case kStateTermShown:
        if ((input.pressed & (Vyxlib::kPadCross | Vyxlib::kPadCircle)) != 0) {
            GetCommonUiCtrl().CloseMessage(false);
            m_state = kStateTermClosing;
        }
        break;
    case kStateTermClosing:
        // Waits until the message has really gone before the list takes input again.
        if (GetCommonUiCtrl().GetMessage() == nullptr || !GetCommonUiCtrl().GetMessage()->IsActive()) {
            m_state = m_returnState;
        }
        break;
    default:
        break;
    }
}

// Runs at most one state per call, so a change of state takes effect on the next frame.
void CNovelText::Update(float frameFactor, const Input& input, std::uint64_t* flags) {
    if (m_termsPending) {
        LocateTerms();
    }
    // Read before AutoToggle, so switching auto on or off reaches the countdown in state 3 one
    // frame later.
    const bool autoOn = (*flags & CAdvLayout::kNovelAuto) != 0;
    m_termShown = static_cast<std::int32_t>(std::count_if(
        m_termPos, m_termPos + m_termFound, [&](const AdvTermPos& t) { return t.end <= m_pos; }));
    switch (m_state) {
    case 0:
        // A backdrop left up by an earlier page is kept as it is and the text starts without
        // another fade.
        if ((*flags & CAdvLayout::kBackdrop) == 0) {
            *flags |= CAdvLayout::kBackdrop;
            m_backAlpha = 0.0f;
            m_state = 1;
        } else {
            m_state = 2;
        }
        break;
    case 1:
        // The step is for a full fade of 180 frames, but the dim stops at half, so it takes 90.
        m_backAlpha += frameFactor / 180.0f;
        if (m_backAlpha >= 0.5f - kFadeEpsilon) {
            m_backAlpha = 0.5f;
            m_state = 2;
        }
        break;
    case 2: {
        m_timer += frameFactor;
        AutoToggle(input, flags);
        const bool advance = AdvanceRequested(input);
        // A request to advance bypasses the interval, so holding square steps on every frame.
        if (m_timer >= kCharInterval[std::clamp(m_speed, 0, 2)] || advance) {
            m_timer = 0.0f;
            m_wait = 0.0f;
            m_autoWait = 60.0f;
            const std::int32_t r = m_mode == 1 ? LineStep(flags) : CharStep(advance, flags);
            switch (r) {
            case kStepMarker:
                // With no voice to pace the page, auto mode gives the reader 180 frames at a
                // marker; after a voice it waits 60.
                if (!VoicePlaying()) {
                    m_autoWait = 180.0f;
                }
                m_state = 3;
                break;
            case kStepWait:
                m_state = 7;
                break;
            case kStepLine:
                m_state = 8;
                break;
            case kStepEnd:
                m_state = 14;
                break;
            case kStepVoice:
                m_state = 9;
                break;
            default:
                break;
            }
        }
        break;
    }
    case 3: {
        // Line mode has no player wait: the page fades out by itself through states 12 and 13.
        if (m_mode == 1) {
            m_state = 12;
            break;
        }
        AutoToggle(input, flags);
        bool advance = AdvanceRequested(input);
        // The countdown stands still while the voice plays and goes on once it has ended.
        if (!advance && autoOn && !VoicePlaying()) {
            m_autoWait -= frameFactor;
            advance = m_autoWait <= 0.0f;
        }
        if (advance) {
            // Silent while square is held, or fast-forwarding would sound at every marker.
            if ((input.held & Vyxlib::kPadSquare) == 0) {
                RequestUiSe(kUiSePushDecide);
            }
            if (m_host != nullptr) {
                m_host->HidePageIcon();
            }
            *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kIconKind0 | CAdvLayout::kIconKind1);
            m_state = 2;
        } else if ((input.pressed & Vyxlib::kPadL1) != 0 && m_termShown > 0) {
            m_termCursor = 0;
            m_state = kStateTermList;
        } else if ((input.pressed & Vyxlib::kPadR1) != 0 && m_voiceId >= 0) {
            CriLib::CSound::StopById(m_voiceId);
            // The replay's handle replaces the old one, so auto mode waits for the repeated voice
            // too.
            m_voiceHandle = CriLib::CSound::Play(m_voiceId, 0.0f, 1.0f, 1.0f, 1, 0, -1);
        }
        break;
    }
    case kStateTermList:
    case kStateTermShown:
    case kStateTermClosing:
        StepTermList(input);
        break;
    case 7:
        m_wait -= frameFactor;
        if (m_wait <= 0.0f) {
            m_wait = 0.0f;
            // In line mode the wait comes before the line's fade, in character mode before the
            // next character.
            m_state = m_mode == 1 ? 8 : 2;
        }
        break;
    case 8: {
        float d = kLineFade[std::clamp(m_speed, 0, 2)];
        if (m_voiceStarted == 0) {
            // Until a voice has been called for, lines come in faster: at speed 1 in 45 * 0.4 = 18
            // frames.
            d *= 0.4f;
        }
        m_alpha += frameFactor / d;
        if (m_alpha >= 1.0f - kFadeEpsilon) {
            m_alpha = 1.0f;
            m_state = 2;
        }
        break;
    }
    case 9:
        // No voice was started, so there is nothing to wait for and the text goes on.
        if (m_voiceHandle < 0) {
            m_state = 2;
        } else if (CriLib::CSound::IsHandleReady(m_voiceHandle)) {
            m_state = 10;
        }
        break;
    case 10:
        Voice(nullptr, 2);
        m_voiceStarted = 1;
        m_state = 2;
        break;
    // The fade asked for by FadeOut: 60 frames from full alpha to none.
    case 11:
        m_alpha -= frameFactor / 60.0f;
        if (m_alpha <= kFadeEpsilon) {
            m_alpha = 0.0f;
            *flags |= CAdvLayout::kPageFadedOut;
            m_state = 14;
        }
        break;
    case 12:
        *flags |= CAdvLayout::kFadingOut;
        m_alpha -= frameFactor / 60.0f;
        if (m_alpha <= kFadeEpsilon) {
            m_alpha = 0.0f;
            m_timer = 0.0f;
            m_state = 13;
        }
        break;
    // Holds the empty screen for 60 frames before the page counts as finished.
    case 13:
        m_timer += frameFactor;
        if (m_timer >= 60.0f) {
            m_shown.clear();
            m_line[0] = '\0';
            m_state = 14;
        }
        break;
    // State 14 lands here and stays, setting the finished flag again each frame until Start, Clear
    // or FadeOut changes things.
    default:
        *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kFadingOut);
        *flags |= CAdvLayout::kPageFinished;
        break;
    }
    // Done after the step, so the terms are measured against the text as it now stands.
    PlaceRevealedTerms();
}

// Acts only on a finished page, so a page still being written can't be cut short by it.
void CNovelText::Clear(std::uint64_t* flags) {
    if ((*flags & CAdvLayout::kPageFinished) == 0) {
        return;
    }
    m_alpha = 0.0f;
    m_state = 14;
    m_shown.clear();
    m_line[0] = '\0';
    *flags |= CAdvLayout::kPageFadedOut;
}

void CNovelText::FadeOut(std::uint64_t* flags) {
    if ((*flags & CAdvLayout::kPageFinished) != 0) {
        m_alpha = 1.0f;
        m_state = 11;
    }
}

// Dropping the backdrop flag as well makes the next page fade its dim in anew. Between pages
// without this call the dim stays up.
void CNovelText::End(std::uint64_t* flags) {
    m_shown.clear();
    m_line[0] = '\0';
    if (m_host != nullptr) {
        m_host->ShowAutoIcon(false);
        m_host->HidePageIcon();
    }
    *flags &= ~static_cast<std::uint64_t>(CAdvLayout::kNovelActive | CAdvLayout::kBackdrop |
                                          CAdvLayout::kIconKind0 | CAdvLayout::kIconKind1 |
                                          CAdvLayout::PartBit(CAdvLayout::kPartNovelIcon));
}

// True while character mode is writing as well as at a marker; false in line mode and while the
// glossary list is open.
bool CNovelText::IsWaiting() const {
    return m_mode != 1 && (m_state == 2 || m_state == 3);
}

void CNovelText::Publish(std::uint64_t flags) {
    std::snprintf(m_draw.shown, sizeof(m_draw.shown), "%s", m_shown.c_str());
    std::snprintf(m_draw.line, sizeof(m_draw.line), "%s", m_line);
    m_draw.alpha = m_alpha;
    m_draw.backAlpha = m_backAlpha;
    m_draw.align = m_align;
    m_draw.mode = m_mode;
    m_draw.state = m_state;
    m_draw.lineCount = m_lineCount;
    m_draw.pos = m_pos;
    m_draw.flags = flags;
    m_draw.termCount = m_termFound;
    for (std::int32_t i = 0; i < m_termFound; ++i) {
        m_draw.terms[i] = m_termPos[i];
        std::snprintf(m_draw.termText[i], sizeof(m_draw.termText[i]), "%s", m_termPos[i].text);
        // Points the copied term at the copy's own buffer, so drawing doesn't depend on the page
        // text or the glossary. Terms over 63 bytes are cut.
        m_draw.terms[i].text = m_draw.termText[i];
        m_draw.read[i] = IsGlossaryTermRead(m_termPos[i].id) ? 1 : 0;
    }
    const bool listed = m_state == kStateTermList || m_state == kStateTermClosing;
    // No term is highlighted while its message is open, nor outside the list.
    m_draw.selected =
        listed && m_termCursor < m_termShown ? static_cast<std::int32_t>(m_termOrder[m_termCursor]) : -1;
}

std::int32_t CNovelText::GetDrawTermCount() const {
    return static_cast<std::int32_t>(std::count_if(m_draw.terms, m_draw.terms + m_draw.termCount,
                                                   [&](const AdvTermPos& t) { return t.end <= m_draw.pos; }));
}

void CNovelText::Draw() {
    const std::uint64_t f = m_draw.flags;
    if ((f & CAdvLayout::kNovelActive) == 0 || (f & CAdvLayout::kLogShown) != 0 ||
        (f & CAdvLayout::kTextHidden) != 0) {
        return;
    }
    Vyxlib::SelectFont(2);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        // Falls back to font 0 when font 2 isn't there; with neither, nothing is drawn.
        Vyxlib::SelectFont(0);
    }
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    if (font == nullptr) {
        return;
    }
    const float h = static_cast<float>(font->GetLineHeight());
    // The same anchor as LeftEdge, worked out from the copied alignment because m_align may change
    // while this draws.
    const float x = m_draw.align == 1 ? 960.0f : m_draw.align == 2 ? 1920.0f - 2.0f * h : 2.0f * h;
    const float y = h;
    // In line mode m_alpha normally belongs to the line coming in, so the text already shown stays
    // at full alpha unless the whole page is fading.
    float alpha = 1.0f;
    if (m_draw.state == 11 || (f & CAdvLayout::kPageFadedOut) != 0 || (f & CAdvLayout::kFadingOut) != 0) {
        alpha = m_draw.alpha;
    }
    const std::int32_t align = m_draw.align == 1 ? 2 : m_draw.align == 2 ? 1 : 0;
    Vyxlib::CImmediateRenderDevice device;
    if (alpha > 0.0f && m_draw.shown[0] != '\0') {
        Vyxlib::FontPrintColorScaleAlign(m_draw.shown, x, y, 1.0f, 1.0f, 1.0f, alpha, 1.0f, 1.0f, align, 0,
                                         &device);
    }
    if ((f & CAdvLayout::kLineShown) != 0 && m_draw.line[0] != '\0') {
        // The line count includes this line, so the first is drawn at h and the third at 3h, below
        // the two already shown.
        Vyxlib::FontPrintColorScaleAlign(m_draw.line, x, y + static_cast<float>(m_draw.lineCount - 1) * h,
                                         1.0f, 1.0f, 1.0f, m_draw.alpha, 1.0f, 1.0f, align, 0, &device);
    }
    // The glossary terms revealed so far, over the text where the page laid them out.
    for (std::int32_t i = 0; i < m_draw.termCount; ++i) {
        const AdvTermPos& t = m_draw.terms[i];
        if (t.end <= m_draw.pos) {
            PrintGlossaryTerm(t.text, t.x, t.y, 1.0f, m_draw.read[i] != 0, i == m_draw.selected, &device);
        }
    }
}

void CNovelText::DrawBack() {
    const std::uint64_t f = m_draw.flags;
    if ((f & CAdvLayout::kBackdrop) == 0 || m_draw.backAlpha <= 0.01f) {
        return;
    }
    // During a page the dim is left out in line mode, and when the text is hidden unless the log
    // is open over it.
    if ((f & CAdvLayout::kNovelActive) != 0 &&
        (m_draw.mode == 1 || ((f & CAdvLayout::kTextHidden) != 0 && (f & CAdvLayout::kLogShown) == 0))) {
        return;
    }
    // The dim is blended over the story scene, whose depth would hide a quad at the far end.
    Vyxlib::DrawScreenDim(0.0f, 0.0f, 0.0f, m_draw.backAlpha);
}
