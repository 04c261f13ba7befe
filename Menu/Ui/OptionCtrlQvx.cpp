/*
 * Runs the options screen: a tabbed panel with five pages, whose values are edited in m_working
 * while m_saved keeps the state to go back to. Open loads the live settings into both and hands
 * each page its slice; Update steps a state machine through input, questions and key capture. A
 * changed value goes from its page to m_working and through StoreValues into the game at once, so
 * discarding means storing m_saved again. Questions use the common UI unless hooks are installed.
 * MainSync hands a kept language to the font layer before it lays out the panel and pages.
 */
#include "Menu/Ui/OptionCtrlQvx.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Game/Sound/DefSound.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Source_Dx11/Graphic/Font/FontParam.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>

namespace {

using Vyxlib::kPadCircle;
using Vyxlib::kPadCross;
using Vyxlib::kPadDown;
using Vyxlib::kPadL1;
using Vyxlib::kPadLeft;
using Vyxlib::kPadR1;
using Vyxlib::kPadRight;
using Vyxlib::kPadSquare;
using Vyxlib::kPadStart;
using Vyxlib::kPadTriangle;
using Vyxlib::kPadUp;

// Updates that pass in the capture state before UpdateKeyCapture is first called.
constexpr std::int32_t kCaptureDelayFrames = 10;
constexpr std::int32_t kKeyTab = 5;
constexpr std::int32_t kSoundTab = 1;
constexpr std::int32_t kGraphicsTab = 4;
// Index of the unlock switch in the value array. LoadValues sets it to 0, so it is nonzero only
// after a change made on this screen.
constexpr std::int32_t kUnlockValue = 13;
constexpr std::int32_t kLanguageValue = 16;

// Option flag bits of the operate and perform rows, in value order 5..12.
constexpr std::int32_t kFlagBits[8] = {16, 1, 2, 13, 5, 4, 6, 7};
// Input codes for mouse buttons 0, 1 and 2, used when a stored code is out of range.
constexpr std::uint32_t kDefaultMouse[3] = {15, 12, 6};

constexpr std::uint32_t kKeyCodeLast = 0xED;
// One past the last pad code; it stands for no pad assignment and replaces codes that are out of
// range.
constexpr std::uint32_t kPadNone = 24;
constexpr std::uint32_t kInputLast = 23;

void Log(const char* what, std::int32_t value) {
    platform::os::DebugPrint("OptionCtrlQvx::LoadValues: %s %d out of range, clamped\n", what, value);
}

// Despite the name, a value out of range becomes the fallback and not the nearest bound: a screen
// size of 12 with range 0 to 9 and fallback 4 gives 4, not 9.
std::int32_t Clamped(const char* what, std::int32_t value, std::int32_t min, std::int32_t max,
                     std::int32_t fallback) {
    if (value >= min && value <= max) {
        return value;
    }
    Log(what, value);
    return fallback;
}

std::int32_t LoadVolume(float volume) {
    if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
        Log("volume", std::isfinite(volume) ? static_cast<std::int32_t>(volume * 100.0f) : -1);
        return std::isfinite(volume) && volume > 1.0f ? 100 : std::isfinite(volume) && volume > 0.0f ? 100 : 0;
    }
    // The added half rounds to the nearest percent. StoreValues writes 37 as about 0.37, and a
    // product just below 37 would be cut to 36 without it, so a value would drift down over
    // repeated loads and stores.
    return static_cast<std::int32_t>(volume * 100.0f + 0.5f);
}

// Type 0 needs no device, type 1 needs an XInput pad and type 2 a joystick. Other types, negative
// ones included, count as missing.
bool PadPresent(std::int32_t type) {
    return type == 0 || (type == 1 && Vyxlib::HasXInputPad()) || (type == 2 && Vyxlib::HasJoystick());
}

void SetHowTo(std::int32_t text) {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (ui.IsSetUp()) {
        ui.SetHowTo(Vyxlib::GetSystemText(0, text));
    }
}

// Each hook is tested for null on its own at its point of use, so a null member falls back to the
// common UI for that operation alone.
OptionQuestionHooks g_questions;

bool PromptWaiting() {
    if (g_questions.waiting != nullptr) {
        return g_questions.waiting();
    }
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    // Without a set up common UI there is no window to wait for, so this reports true and key
    // capture can go on.
    return !ui.IsSetUp() || ui.GetMessage()->GetState() == kUiWaiting;
}

void ClosePrompt() {
    if (g_questions.close != nullptr) {
        g_questions.close();
        return;
    }
    if (GetCommonUiCtrl().IsSetUp()) {
        GetCommonUiCtrl().CloseMessage(false);
    }
}

} // namespace

// Replaces the whole set of hooks; a struct with null members gives the questions back to the
// common UI.
void SetOptionQuestionHooks(const OptionQuestionHooks& hooks) {
    g_questions = hooks;
}

OptionCtrlQvx::OptionCtrlQvx() = default;

OptionCtrlQvx::~OptionCtrlQvx() = default;

void OptionCtrlQvx::Init() {
    m_panel.Init();
    m_sound.Init();
    m_operate.Init();
    m_perform.Init();
    m_graphics.Init();
    m_keys.Init();
    // The page index is the tab index. Tabs 0 and 6 have no page, which is why callers of GetPage
    // and GetCurrentPage test for null.
    m_panel.SetPage(0, nullptr);
    m_panel.SetPage(1, &m_sound);
    m_panel.SetPage(2, &m_operate);
    m_panel.SetPage(3, &m_perform);
    m_panel.SetPage(4, &m_graphics);
    m_panel.SetPage(5, &m_keys);
    m_panel.SetPage(6, nullptr);
    m_state = kClosed;
}

void OptionCtrlQvx::SetUp() {
    // The panel and the five pages share one model pack and one layout file; the first argument
    // picks the layout, and for the pages it equals their tab index.
    m_panel.SetUp(0, kModelPack, kLayoutFile, false);
    m_sound.SetUp(1, kModelPack, kLayoutFile, false);
    m_operate.SetUp(2, kModelPack, kLayoutFile, false);
    m_perform.SetUp(3, kModelPack, kLayoutFile, false);
    m_graphics.SetUp(4, kModelPack, kLayoutFile, false);
    m_keys.SetUp(5, kModelPack, kLayoutFile, false);
}

void OptionCtrlQvx::Exit() {
    // The qualified calls run the base Exit directly, so an override in a page or panel class
    // would not be reached from here.
    m_panel.CUiBase::Exit();
    m_sound.CUiBase::Exit();
    m_operate.CUiBase::Exit();
    m_perform.CUiBase::Exit();
    m_graphics.CUiBase::Exit();
    m_keys.CUiBase::Exit();
}

OptionItemQvx* OptionCtrlQvx::GetCurrentPage() const {
    return m_panel.GetPage(m_panel.GetTab());
}

// Tab 1 takes the default text 1103, the same one ApplySoundHelp puts back when its special case
// ends.
std::int32_t OptionCtrlQvx::TabHelpText(std::int32_t tab) {
    switch (tab) {
    case 2:
        return 1104;
    case 3:
        return 1105;
    case 4:
        return 1141;
    case 5:
        return 1142;
    default:
        return 1103;
    }
}

// Builds the flags that Open reads: 0 to 6 are the tabs, 7 to 11 the sound rows, 12 to 15 operate,
// 16 to 20 perform, 21 to 31 graphics and 32 to 52 the key rows. The two functions must agree on
// these offsets.
void OptionCtrlQvx::MakeEnableFlags(OptionEnableFlags& flags) {
    flags.fill(1);
    flags[0] = 0;
    flags[6] = 0;
    // Sound row 4 is the control type; with neither kind of pad present there is nothing to
    // choose.
    if (!Vyxlib::HasXInputPad() && !Vyxlib::HasJoystick()) {
        flags[7 + 4] = 0;
    }
    // Perform row 4 is the unlock switch, which has no more to do once all the unlocks are set.
    if (AreAllOptionUnlocksSet()) {
        flags[16 + 4] = 0;
    }
    // Graphics row 1, the screen size, is disabled while the screen type is 1. Defaults and
    // ChangeCurrentValue keep the same rule when the type changes later.
    if (IniFile::GetScreenType() == 1) {
        flags[21 + 1] = 0;
    }
}

// --- values ---

void OptionCtrlQvx::LoadValues(OptionValues& values) {
    const GameWork& game = GetGameWork();
    const SystemWork& system = GetSystemWork();
    auto& v = values.v;
    for (int k = 0; k < 3; ++k) {
        v[k] = LoadVolume(game.volume[k]);
    }
    const std::int32_t chara = game.sysVoiceChara;
    // The comma expression logs the bad value and then yields 0, so a character outside 0 to 34 or
    // one that is never selectable shows as character 0.
    v[3] = chara >= 0 && chara <= 34 && !IsVoiceCharaNeverSelectable(chara) ? chara : (Log("voice character", chara), 0);
    const std::int32_t type = CGameCom::GetControlType();
    // A type in range whose pad is missing shows as 0 without a log line, since an unplugged pad
    // is not a bad setting.
    v[4] = type <= 2 ? (PadPresent(type) ? type : 0) : (Log("control type", type), 0);
    for (int k = 0; k < 8; ++k) {
        v[5 + k] = CGameCom::TestOptionBit(kFlagBits[k]) ? 1 : 0;
    }
    // The switch is a request and not a stored setting, so loading leaves it off even when the
    // unlocks are already set.
    v[kUnlockValue] = 0;
    v[14] = Clamped("screen type", IniFile::GetScreenType(), 0, 2, 0);
    v[15] = Clamped("screen size", IniFile::GetScreenSize(), 0, 9, 4);
    v[kLanguageValue] = Clamped("language", static_cast<std::int32_t>(system.language), 0, 5,
                                std::clamp(IniFile::GetDetectedLanguage(), 0, 5));
    v[17] = system.optionByte != 0 ? 1 : 0;
    v[18] = Clamped("graphics value", static_cast<std::int32_t>(system.graphicsA), 0, 2, 0);
    v[19] = Clamped("graphics value", static_cast<std::int32_t>(system.graphicsB), 0, 1, 0);
    v[20] = system.anisotropic != 0 ? 1 : 0;
    v[21] = system.switchC != 0 ? 1 : 0;
    v[22] = system.switchD != 0 ? 1 : 0;
    v[23] = Clamped("frame rate", static_cast<std::int32_t>(system.frameRate), 0, 1, 1);
    v[24] = Clamped("graphics preset", static_cast<std::int32_t>(system.preset), 0, 2, 1);
    for (int s = 0; s < kLogicalButtons; ++s) {
        // The codes are unsigned, so one upper bound check covers the whole range. A bad key
        // becomes 0, a bad pad code becomes kPadNone and a bad mouse input takes that button's
        // default.
        const std::uint32_t key = game.keyAssign[0][s];
        v[OptionValues::kKeys + s] = key <= kKeyCodeLast ? static_cast<std::int32_t>(key)
                                                         : (Log("key code", static_cast<std::int32_t>(key)), 0);
        const std::uint32_t pad = game.padAssign[0][s];
        v[OptionValues::kPads + s] = pad <= kPadNone
                                         ? static_cast<std::int32_t>(pad)
                                         : (Log("pad code", static_cast<std::int32_t>(pad)), static_cast<std::int32_t>(kPadNone));
    }
    for (int b = 0; b < 3; ++b) {
        const std::uint32_t input = game.mouseAssign[0][b];
        v[OptionValues::kMouse + b] = input <= kInputLast ? static_cast<std::int32_t>(input)
                                                          : (Log("mouse input", static_cast<std::int32_t>(input)),
                                                             static_cast<std::int32_t>(kDefaultMouse[b]));
    }
}

// Writes a whole value set into the game and system work and applies it. It serves edits, the
// final keep and the discard alike, so it must cover whatever LoadValues reads. The unlock switch
// is left out on purpose: UnlockIfSet acts on it, and storing older values would not take the
// unlocks back.
void OptionCtrlQvx::StoreValues(const OptionValues& values) {
    GameWork& game = GetGameWork();
    SystemWork& system = GetSystemWork();
    const auto& v = values.v;
    for (int k = 0; k < 3; ++k) {
        game.volume[k] = static_cast<float>(std::clamp(v[k], 0, 100)) * 0.01f;
    }
    // A control type whose pad is missing keeps the stored one.
    if (v[4] >= 0 && v[4] <= 2 && PadPresent(v[4])) {
        CGameCom::SetControlType(v[4]);
    }
    if (v[3] >= 0 && v[3] <= 34) {
        game.sysVoiceChara = static_cast<std::int16_t>(v[3]);
    }
    // Runs after the three volumes are written, so the new levels are the ones applied.
    CGameCom::ApplySoundVolume();
    const auto setBit = [](std::int32_t bit, std::int32_t on) {
        if (on != 0) {
            CGameCom::SetOptionBit(bit);
        } else {
            CGameCom::ClearOptionBit(bit);
        }
    };
    // The flags go in two groups around MirrorOptionBit16: bit 16 already has its new state when
    // the mirror runs, and bits 5, 4, 6 and 7 are written afterwards, so they end with the values
    // given here.
    for (int k = 0; k < 4; ++k) {
        setBit(kFlagBits[k], v[5 + k]);
    }
    CGameCom::MirrorOptionBit16();
    for (int k = 4; k < 8; ++k) {
        setBit(kFlagBits[k], v[5 + k]);
    }
    IniFile::SetScreenType(std::clamp(v[14], 0, 2));
    // SetScreenSize also takes the window size of the size table.
    IniFile::SetScreenSize(v[15] >= 0 && v[15] <= 9 ? v[15] : 4);
    IniFile::SetLanguage(v[kLanguageValue] >= 0 && v[kLanguageValue] <= 5 ? v[kLanguageValue]
                                                                          : IniFile::GetDetectedLanguage());
    system.optionByte = v[17] != 0 ? 1 : 0;
    system.graphicsA = static_cast<std::uint32_t>(std::clamp(v[18], 0, 2));
    system.graphicsB = static_cast<std::uint32_t>(std::clamp(v[19], 0, 1));
    system.anisotropic = v[20] != 0 ? 1 : 0;
    system.switchC = v[21] != 0 ? 1 : 0;
    system.switchD = v[22] != 0 ? 1 : 0;
    system.frameRate = static_cast<std::uint32_t>(std::clamp(v[23], 0, 1));
    // A preset out of range leaves the stored one as it is, unlike the neighbouring values, which
    // are clamped.
    if (v[24] >= 0 && v[24] <= 2) {
        system.preset = static_cast<std::uint32_t>(v[24]);
    }
    for (int s = 0; s < kLogicalButtons; ++s) {
        const std::int32_t key = v[OptionValues::kKeys + s];
        const std::int32_t pad = v[OptionValues::kPads + s];
        // The sign is tested before the cast, because a negative code would otherwise turn into a
        // huge unsigned number.
        game.keyAssign[0][s] = key >= 0 && static_cast<std::uint32_t>(key) <= kKeyCodeLast ? static_cast<std::uint32_t>(key) : 0u;
        game.padAssign[0][s] = pad >= 0 && static_cast<std::uint32_t>(pad) <= kPadNone ? static_cast<std::uint32_t>(pad) : kPadNone;
    }
    for (int b = 0; b < 3; ++b) {
        const std::int32_t input = v[OptionValues::kMouse + b];
        game.mouseAssign[0][b] =
            input >= 0 && static_cast<std::uint32_t>(input) <= kInputLast ? static_cast<std::uint32_t>(input) : kDefaultMouse[b];
    }
    // The maps are built only after all the assignments are written. UpdateKeyCapture relies on
    // this when it asks CGameCom which slot owns a key.
    CGameCom::BuildKeyboardMap();
    CGameCom::BuildPadMap();
    CGameCom::ApplyMouseAssign();
}

void OptionCtrlQvx::CopyValues(OptionValues& to, const OptionValues& from) {
    if (&to != &from) {
        to = from;
    }
}

bool OptionCtrlQvx::ValuesEqual(const OptionValues& a, const OptionValues& b) {
    return a.v == b.v;
}

// Sets unlock bits 70 to 139, both ends included, which makes 70 bits. Nothing happens while the
// switch is 0, and nothing here clears a bit.
void OptionCtrlQvx::UnlockIfSet(const OptionValues& values) {
    if (values.v[kUnlockValue] != 0) {
        for (std::int32_t bit = 70; bit <= 139; ++bit) {
            CGameCom::SetUnlock(bit, true);
        }
    }
}

std::int32_t OptionCtrlQvx::GetGraphicPreset() {
    return static_cast<std::int32_t>(GetSystemWork().preset);
}

std::int32_t OptionCtrlQvx::GetGraphicByteA() {
    return GetSystemWork().optionByte;
}

// Copies m_working out to the pages. It must follow each load of m_working, or the pages would
// show old values and TakeSlice would later write these back.
void OptionCtrlQvx::GiveSlices() {
    m_sound.SetValues(&m_working.v[OptionValues::kSound], 5);
    m_operate.SetValues(&m_working.v[OptionValues::kOperate], 4);
    m_perform.SetValues(&m_working.v[OptionValues::kPerform], 5);
    m_graphics.SetValues(&m_working.v[OptionValues::kGraphics], 11);
    // The keys page holds three tables: 24 keyboard codes, 24 pad codes and the inputs of 3 mouse
    // buttons. The last argument is the table and matches the page's column.
    m_keys.SetTable(&m_working.v[OptionValues::kKeys], 24, 0);
    m_keys.SetTable(&m_working.v[OptionValues::kPads], 24, 1);
    m_keys.SetTable(&m_working.v[OptionValues::kMouse], 3, 2);
}

// The reverse of GiveSlices for one tab. The keys tab has no case because key capture writes
// m_working itself.
void OptionCtrlQvx::TakeSlice(std::int32_t tab) {
    switch (tab) {
    case 1:
        m_sound.GetValues(&m_working.v[OptionValues::kSound], 5);
        break;
    case 2:
        m_operate.GetValues(&m_working.v[OptionValues::kOperate], 4);
        break;
    case 3:
        m_perform.GetValues(&m_working.v[OptionValues::kPerform], 5);
        break;
    case 4:
        m_graphics.GetValues(&m_working.v[OptionValues::kGraphics], 11);
        break;
    default:
        break;
    }
}

// --- open, close, update ---

void OptionCtrlQvx::Open(const OptionEnableFlags* flags) {
    LoadValues(m_saved);
    CopyValues(m_working, m_saved);
    GiveSlices();
    if (flags != nullptr) {
        const OptionEnableFlags& f = *flags;
        for (std::int32_t t = 0; t < OptionPanelQvx::kTabs; ++t) {
            m_panel.SetTabEnable(t, f[static_cast<std::size_t>(t)] != 0);
        }
        const auto rows = [&](OptionItemQvx& page, std::size_t first, std::int32_t count) {
            for (std::int32_t r = 0; r < count; ++r) {
                page.SetEnable(r, f[first + static_cast<std::size_t>(r)] != 0);
            }
        };
        rows(m_sound, 7, 5);
        rows(m_operate, 12, 4);
        rows(m_perform, 16, 5);
        rows(m_graphics, 21, 11);
        rows(m_keys, 32, 21);
    }
    // The tab chosen last time may have been disabled by the flags just applied, so this check has
    // to come after them and before the panel and the page open.
    if (!m_panel.IsTabEnable(m_panel.GetTab())) {
        m_panel.SetTab(1);
    }
    m_panel.Open();
    if (OptionItemQvx* page = GetCurrentPage()) {
        page->Open();
    }
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (ui.IsSetUp()) {
        OpenWindowTitle(3);
        ui.OpenHowTo(Vyxlib::GetSystemText(0, TabHelpText(m_panel.GetTab())));
    }
    // Keep sets these two marks again, so after the screen closes they tell whether this visit
    // changed the language or a graphics value.
    m_languageChanged = 0;
    m_systemKept = 0;
    m_state = kOpening;
    m_pointer.Enter(kPointerScreen);
}

void OptionCtrlQvx::LeavePointerScreen() {
    m_pointer.Leave();
}

// Only starts the closing; Update reaches kClosed once the panel is no longer active. It stores
// nothing, so the caller settles the values first, and the pointer screen is left separately
// through LeavePointerScreen.
void OptionCtrlQvx::Close() {
    if (m_state == kClosed) {
        return;
    }
    m_panel.Close();
    if (OptionItemQvx* page = GetCurrentPage()) {
        page->Close();
    }
    if (GetCommonUiCtrl().IsSetUp()) {
        CloseCommonWidget(kComUiWindowTitle);
        CloseCommonWidget(kComUiHowTo1);
    }
    m_state = kClosing;
}

void OptionCtrlQvx::OpenTabHelp() {
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (ui.IsSetUp()) {
        ui.OpenHowTo(Vyxlib::GetSystemText(0, TabHelpText(m_panel.GetTab())));
    }
    // The sound page may need its other text, so the choice is made again after the tab's usual
    // help has opened.
    if (m_panel.GetTab() == kSoundTab) {
        ApplySoundHelp();
    }
}

// Text 1135 is for voice row 3 showing character 11, the one case where Start does something in
// UpdateInput.
void OptionCtrlQvx::ApplySoundHelp() {
    const bool alt = m_sound.GetCursor() == 3 && m_sound.GetValue(3) == 11;
    SetHowTo(alt ? 1135 : 1103);
}

// Asks a yes or no question with a text from table 1. It returns at once, and the caller sets the
// state in which Update polls Answered.
void OptionCtrlQvx::AskQuestion(std::int32_t text) {
    platform::os::DebugPrint("OptionCtrlQvx: question %d\n", text);
    if (g_questions.show != nullptr) {
        g_questions.show(1, text, 2);
        return;
    }
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        return;
    }
    CMsgLayoutParam param;
    param.m_bDim = 0;
    ui.RequestMessage(param, Vyxlib::GetSystemText(1, text));
}

// Shows a text from table 0 with a given number of answers. Key capture passes 0 answers while it
// waits for a key and 2 when it asks about a swap.
void OptionCtrlQvx::ShowPrompt(std::int32_t text, std::int32_t answers, float value) {
    platform::os::DebugPrint("OptionCtrlQvx: prompt %d\n", text);
    if (g_questions.show != nullptr) {
        g_questions.show(0, text, answers);
        return;
    }
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        return;
    }
    CMsgLayoutParam param;
    param.m_iChoice = answers;
    param.m_fDim = value;
    ui.RequestMessage(param, Vyxlib::GetSystemText(0, text));
}

// Returns whether the question is settled; yes has a meaning only then. Answer 0 is yes and other
// answers are no. A hook reports a negative number while the player has not answered, so -1 gives
// false, 0 gives yes and 1 gives no.
bool OptionCtrlQvx::Answered(bool& yes) const {
    if (g_questions.answer != nullptr) {
        const std::int32_t answer = g_questions.answer();
        yes = answer == 0;
        return answer >= 0;
    }
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    if (!ui.IsSetUp()) {
        yes = false; // no window to ask with: the question counts as declined
        return true;
    }
    if (ui.GetMessage()->IsActive()) {
        return false;
    }
    yes = ui.GetMessageResult() == 0;
    return true;
}

// Advances the state first and then animates the panel and the pages in whatever state results, so
// opening and closing animations go on while input is not read.
void OptionCtrlQvx::Update(float f) {
    bool yes = false;
    switch (m_state) {
    case kOpening:
        if (m_panel.IsOpenDone()) {
            m_state = kRunning;
        }
        break;
    case kRunning:
        Decide(UpdateInput());
        break;
    // The four questions share one path: wait for an answer, go back to editing on no, and act on
    // yes.
    case kAskDefaults:
    case kAskDiscard:
    case kAskKeep:
    case kAskKeepUnlock:
        if (!Answered(yes)) {
            break;
        }
        if (!yes) {
            m_state = kRunning;
            break;
        }
        if (m_state == kAskDefaults) {
            Defaults();
            m_state = kRunning;
        } else if (m_state == kAskDiscard) {
            // Edits have already reached the game through StoreValues, so discarding has to write
            // the saved set over them before closing.
            StoreValues(m_saved);
            Close();
        } else {
            // The state is compared before Keep runs, because Keep ends in Close, which overwrites
            // m_state.
            Keep(m_state == kAskKeepUnlock);
        }
        break;
    case kAskSwap:
        if (!Answered(yes)) {
            break;
        }
        // A declined swap leaves the tables untouched; capture ends either way.
        if (yes) {
            ApplyKeySwap();
        }
        EndCapture();
        break;
    case kCapture:
        // With a limit of 10, ten updates only count and the eleventh is the first to look at
        // input.
        if (m_captureDelay < kCaptureDelayFrames) {
            ++m_captureDelay;
            break;
        }
        switch (UpdateKeyCapture()) {
        // 3 means the captured input needs a swap and must be confirmed, 4 means capture is over,
        // and 0 keeps waiting.
        case 3:
            ShowPrompt(m_keys.GetColumn() == 2 ? 1234 : 1233, 2, 0.6f);
            m_state = kAskSwap;
            break;
        case 4:
            EndCapture();
            break;
        default:
            break;
        }
        break;
    case kClosing:
        if (!m_panel.IsActive()) {
            m_state = kClosed;
        }
        break;
    default:
        break;
    }
    m_panel.Update(f);
    for (std::int32_t t = 0; t < OptionPanelQvx::kTabs; ++t) {
        if (OptionItemQvx* page = m_panel.GetPage(t)) {
            page->Update(f);
        }
    }
}

// Turns the result of UpdateInput into an action: 1 asks for defaults, 2 leaves, 3 keeps and 5
// starts key capture. With nothing changed, 2 and 3 close without a question.
void OptionCtrlQvx::Decide(std::int32_t result) {
    switch (result) {
    case 1:
        AskQuestion(173);
        m_state = kAskDefaults;
        break;
    case 2:
        if (ValuesEqual(m_working, m_saved)) {
            RequestUiSe(kUiSeCancel);
            Close();
        } else {
            AskQuestion(174);
            m_state = kAskDiscard;
        }
        break;
    case 3:
        if (ValuesEqual(m_working, m_saved)) {
            RequestUiSe(kUiSeDecide);
            // When the unlock switch differs the question is another one, and the state remembers
            // that a yes must also unlock.
            Close();
        } else if (m_working.v[kUnlockValue] == m_saved.v[kUnlockValue]) {
            AskQuestion(172);
            m_state = kAskKeep;
        } else {
            AskQuestion(181);
            m_state = kAskKeepUnlock;
        }
        break;
    case 5:
        StartCapture();
        break;
    default:
        break;
    }
}

// Makes the working values the saved ones and closes.
void OptionCtrlQvx::Keep(bool unlock) {
    // Both comparisons need the old m_saved, so they must come before the copy below. The language
    // lies inside the graphics range, so changing it sets both marks.
    if (m_saved.v[kLanguageValue] != m_working.v[kLanguageValue]) {
        m_languageChanged = 1;
    }
    for (std::int32_t k = OptionValues::kGraphics; k < OptionValues::kKeys; ++k) {
        if (m_saved.v[static_cast<std::size_t>(k)] != m_working.v[static_cast<std::size_t>(k)]) {
            m_systemKept = 1;
        }
    }
    CopyValues(m_saved, m_working);
    StoreValues(m_saved);
    if (unlock) {
        UnlockIfSet(m_saved);
    }
    // The system work takes the language now; the text layer, which the render worker reads, in the
    // next sync walk.
    const std::int32_t language = IniFile::GetLanguage();
    CGameCom::SetLanguage(static_cast<std::uint32_t>(language)); // the system work and the file names
    // Only noted here; MainSync applies it and resets it to -1, which means nothing is pending.
    m_pendingLanguage = language;
    CGameCom::ApplyScreenSettings();
    Close();
}

// Resets the live settings and then reads them back into m_working. m_saved is not touched, so the
// player can still discard the defaults.
void OptionCtrlQvx::Defaults() {
    CGameCom::ResetSoundOptions();
    // From the pause menu the language row is disabled and the language stays.
    CGameCom::ResetSystemOptions(m_graphics.IsEnable(2));
    // The reset leaves the filtering and the vertical sync as they were: off, as the defaults have them.
    GetSystemWork().anisotropic = 0;
    GetSystemWork().switchD = 0;
    LoadValues(m_working);
    // The pages hold their own copies and need the new values before the next edit is taken from
    // them.
    GiveSlices();
    m_graphics.SetEnable(1, m_working.v[14] != 1);
    CGameCom::ApplySoundVolume();
}

// Steps the value under the cursor and applies it at once. The order is page, m_working, dependent
// rows, then StoreValues, so the game receives one consistent set.
void OptionCtrlQvx::ChangeCurrentValue(std::int32_t step) {
    OptionItemQvx* page = GetCurrentPage();
    const std::int32_t tab = m_panel.GetTab();
    if (page == nullptr) {
        return;
    }
    const std::int32_t row = page->GetCursor();
    const bool changed = page->ChangeValue(row, step);
    if (changed) {
        TakeSlice(tab);
        if (tab == kSoundTab && row == 3) {
            CDefSound::PlayVoice(m_working.v[3], 7, true, 0, 0, false, false);
            ApplySoundHelp();
        }
        if (tab == kGraphicsTab) {
            if (row == 0) {
                // The screen size row follows the screen type: it is disabled for type 1 and
                // enabled for the others.
                m_graphics.SetEnable(1, m_graphics.GetValue(0) != 1);
            } else if (row >= 4 && row <= 9) {
                std::int32_t values[11];
                m_graphics.GetValues(values, 11);
                // Rows 4 to 9 are the six values a preset controls. When they match a known preset
                // after the edit, row 10 shows it; a negative result leaves row 10 alone.
                if (const std::int32_t preset = OptionGraphicsItemQvx::MatchPreset(values); preset >= 0) {
                    m_graphics.SetValue(10, preset);
                }
            } else if (row == 10) {
                std::int32_t preset[6];
                // The other direction: choosing a preset in row 10 fills rows 4 to 9 from its six
                // values, preset[0] going to row 4 and preset[5] to row 9.
                if (CGameCom::GetGraphicsPresetValues(m_graphics.GetValue(10), preset)) {
                    for (std::int32_t k = 0; k < 6; ++k) {
                        m_graphics.SetValue(4 + k, preset[k]);
                    }
                }
            }
            // Taken a second time because the dependent rows were changed after the first
            // TakeSlice; without it those changes would miss m_working and StoreValues.
            TakeSlice(tab);
            m_graphics.SetValues(&m_working.v[OptionValues::kGraphics], 11);
        }
        StoreValues(m_working);
    }
    // Called for a refused change too, with the flag telling the page which case it is; the value
    // animation plays only for a real change.
    page->OnValueChanged(row, changed);
    if (changed) {
        page->PlayValueAnim(row, step);
    }
}

// Reduces pad and pointer to at most one move per call and returns the code that Decide handles.
// Tab steps go before row steps, and row steps before value steps.
std::int32_t OptionCtrlQvx::UpdateInput() {
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    std::uint32_t repeat = pad.m_repeat;
    std::int32_t tabStep = 0, rowStep = 0, valueStep = 0;
    // The pointer runs first and adds to the same button masks and steps, so clicks and buttons
    // share the handling below. A direction in the repeat mask overwrites the matching step.
    PointerInput(pressed, repeat, tabStep, rowStep, valueStep);

    std::int32_t result = 0;
    m_startRequest = 0;
    // The chain takes the first match, with repeating directions ahead of pressed buttons. That is
    // why PointerInput clears repeat when a click has to win.
    if ((repeat & kPadL1) != 0) {
        tabStep = -1;
    } else if ((repeat & kPadR1) != 0) {
        tabStep = 1;
    } else if ((repeat & kPadUp) != 0) {
        rowStep = -1;
    } else if ((repeat & kPadDown) != 0) {
        rowStep = 1;
    } else if ((repeat & kPadLeft) != 0) {
        valueStep = -1;
    } else if ((repeat & kPadRight) != 0) {
        valueStep = 1;
    } else if ((pressed & kPadCross) != 0) {
        result = 3;
    } else if ((pressed & kPadCircle) != 0) {
        result = 2;
    } else if ((pressed & kPadTriangle) != 0) {
        result = 1;
    } else if ((pressed & kPadStart) != 0) {
        m_startRequest = 1;
    } else if ((pressed & kPadSquare) != 0 && m_panel.GetTab() == kKeyTab) {
        // A mouse cell that cannot be assigned gives the error sound and no capture starts.
        if (!m_keys.IsMouseCellAssignable()) {
            RequestUiSe(kUiSeError);
        } else {
            result = 5;
        }
    }

    OptionItemQvx* page = GetCurrentPage();
    if (tabStep != 0) {
        // The old tab is noted before MoveTab changes it, since its page must still be closed
        // afterwards.
        const std::int32_t old = m_panel.GetTab();
        if (m_panel.MoveTab(tabStep)) {
            RequestUiSe(kUiSeCursor);
            m_panel.PlayTabArrow(tabStep);
            if (OptionItemQvx* oldPage = m_panel.GetPage(old)) {
                oldPage->Close();
            }
            if (OptionItemQvx* newPage = GetCurrentPage()) {
                newPage->Open();
            }
            OpenTabHelp();
        }
    } else if (rowStep != 0 && page != nullptr) {
        const bool moved = page->MoveCursor(rowStep);
        if (moved) {
            page->OnCursorMove(true);
            if (m_panel.GetTab() == kSoundTab) {
                ApplySoundHelp();
            }
        }
    } else if (valueStep != 0 && page != nullptr) {
        // On the keys tab left and right move between the columns; on the other tabs they change
        // the value.
        if (m_panel.GetTab() == kKeyTab) {
            if (m_keys.MoveColumn(valueStep)) {
                RequestUiSe(kUiSeCursor);
            }
        } else {
            ChangeCurrentValue(valueStep);
        }
    } else if (m_startRequest != 0 && m_panel.GetTab() == kSoundTab && m_sound.GetCursor() == 3 &&
               m_sound.GetValue(3) == 11) {
        // Start flips the style byte of character 11 and plays the voice again. The byte goes
        // straight to the game and is not part of the option values.
        CGameCom::SetCharaStyleByte(11, CGameCom::GetCharaStyleByte(11) != 0 ? 0 : 1);
        CDefSound::PlayVoice(11, 7, true, 0, 0, false, false);
    }
    return result;
}

// Translates the pointer into button bits and steps. The areas used are 12 to 16 for tabs, 17 and
// 18 for the tab arrows, 19 onwards for rows, 30 onwards for value arrows, 52 to 81 for key cells,
// 82 to 91 for key labels, 92 for the scroll bar and 93 for the decide button.
void OptionCtrlQvx::PointerInput(std::uint32_t& pressed, std::uint32_t& repeat, std::int32_t& tabStep,
                                 std::int32_t& rowStep, std::int32_t& valueStep) {
    if (Vyxlib::IsPointerDisabled()) {
        return;
    }
    bool decideAllowed = true;
    std::int32_t cursor = -1;
    if (HitTestPointerList(cursor, 12, 5, -1)) {
        // The five areas stand for tabs 1 to 5. With tab 2 open, a click on index 3 means tab 4
        // and gives a step of 2; a click on the open tab gives 0.
        tabStep = cursor + 1 - m_panel.GetTab();
        repeat = 0;
        decideAllowed = false;
    }
    cursor = -1;
    if (HitTestPointerList(cursor, 17, 2, -1)) {
        repeat |= cursor == 0 ? kPadL1 : kPadR1;
        decideAllowed = false;
    }
    bool endPointer = false;
    OptionItemQvx* page = GetCurrentPage();
    if (m_panel.GetTab() == kKeyTab) {
        const std::int32_t line = m_keys.GetCursor() - m_keys.GetFirstRow();
        const std::int32_t current = m_keys.GetColumn() + 3 * line;
        std::int32_t cell = current;
        const bool clicked = HitTestPointerList(cell, 52, 30, -1);
        if (clicked) {
            // A click on the cell already selected works as Square and starts capture; a click on
            // another cell only selects it.
            if (cell == current) {
                pressed |= kPadSquare;
                repeat = 0;
            }
            decideAllowed = false;
        }
        const std::int32_t column = cell % 3;
        const std::int32_t cellLine = cell / 3;
        if (column != m_keys.GetColumn()) {
            valueStep = column - m_keys.GetColumn();
        }
        if (cellLine != line) {
            // The row moves right here, while a column change is left to UpdateInput through
            // valueStep. If both change, OnCursorMove is not called here.
            if (m_keys.MoveCursor(cellLine - line) && column == m_keys.GetColumn()) {
                m_keys.OnCursorMove(true);
            }
        } else if (!clicked && column == m_keys.GetColumn()) {
            std::int32_t labelLine = line;
            if (HitTestPointerList(labelLine, 82, 10, -1)) {
                repeat = 0;
                decideAllowed = false;
            }
            if (labelLine != line) {
                rowStep = labelLine - line;
            }
        }
        // The scroll bar: the pointer's place along it picks the first visible row.
        if (IsPointerOver(92)) {
            const PointerWork& work = GetPointerWork();
            const std::int32_t state = Vyxlib::GetMouseButtonState(Vyxlib::kMouseLeft);
            const PointerHitArea* area = GetPointerHitArea(92);
            if (area != nullptr && (state == Vyxlib::kMousePressed || state == Vyxlib::kMouseHeld)) {
                const float top = area->corner[0][1];
                // The lower limit keeps the division below valid for an area of no height.
                const float height = std::max(area->corner[3][1] - area->corner[0][1], 1e-6f);
                const float t = std::clamp((work.cursorY - top) / height, 0.0f, 1.0f);
                // The first visible row runs from 0 to 11, since 21 rows are shown ten at a time.
                // Halfway down gives 5, and 11 is reached only at the very end of the bar.
                const std::int32_t first = std::min(static_cast<std::int32_t>(t * 11.0f), 11);
                if (first != m_keys.GetFirstRow()) {
                    const std::int32_t keep = m_keys.GetCursor() - m_keys.GetFirstRow();
                    m_keys.SetFirstRow(first);
                    m_keys.SetScrollBar(kKeyconRows, first, kKeyconLines);
                    m_keys.OnCursorMove(true);
                    m_keys.SetCursor(keep + first);
                }
            }
            if (IsPointerClicked(92)) {
                endPointer = true;
            }
        }
    } else if (page != nullptr) {
        const std::int32_t rows = page->GetRowCount();
        std::int32_t arrow = -1;
        if (rows > 0 && HitTestPointerList(arrow, 30, 2 * rows, -1)) {
            // Each row has two arrows, left on even and right on odd indexes, so arrow 5 is the
            // right arrow of row 2. On a row that is not selected the click moves the cursor there
            // and leaves the value alone.
            const std::int32_t row = arrow / 2;
            if (row == page->GetCursor()) {
                repeat |= arrow % 2 == 0 ? kPadLeft : kPadRight;
            } else if (page->IsEnable(row)) {
                rowStep = row - page->GetCursor();
            }
            endPointer = true;
        } else if (rows > 0) {
            std::int32_t row = page->GetCursor();
            if (HitTestPointerList(row, 19, rows, -1)) {
                repeat = 0;
                decideAllowed = false;
            }
            if (row != page->GetCursor() && page->IsEnable(row)) {
                rowStep = row - page->GetCursor();
            }
        }
    }
    // Handled arrow and scroll bar clicks end here, so they cannot also count as the decide
    // button; the middle button is not read either.
    if (endPointer) {
        return;
    }
    if (decideAllowed) {
        std::int32_t decide = -1;
        if (HitTestPointerList(decide, 93, 1, -1)) {
            pressed |= kPadCross;
        }
    }
    if (Vyxlib::GetMouseButtonState(Vyxlib::kMouseMiddle) == Vyxlib::kMousePressed) {
        // The middle button acts as Triangle, which asks for the defaults.
        pressed |= kPadTriangle;
    }
}

// --- key capture ---

void OptionCtrlQvx::StartCapture() {
    ShowPrompt(1232, 0, 0.2f);
    m_keys.SetCapture(true);
    CloseCommonWidget(kComUiHowTo1);
    m_captureDelay = 0;
    m_captureArmed = false;
    m_state = kCapture;
}

void OptionCtrlQvx::EndCapture() {
    m_keys.SetCapture(false);
    OpenTabHelp();
    m_state = kRunning;
}

// Looks for the new input of the selected cell. A free one is stored at once, one that belongs to
// another slot is left pending for ApplyKeySwap, and Circle cancels outside the pad column.
std::int32_t OptionCtrlQvx::UpdateKeyCapture() {
    if (!PromptWaiting()) {
        return 0;
    }
    // What is still down from before the prompt waited (the key that opened it) is never taken; a key
    // counts once it was seen up.
    if (!m_captureArmed) {
        // This pass only records what is down and returns, so nothing can be captured in the same
        // update.
        for (const KeyTableEntry& entry : GetKeyboardKeyTable()) {
            m_heldKeys[entry.code] = Vyxlib::IsKeyDown(entry.code) ? 1 : 0;
        }
        m_heldPad = FindPressedPadKey();
        m_captureArmed = true;
        return 0;
    }
    for (const KeyTableEntry& entry : GetKeyboardKeyTable()) {
        if (m_heldKeys[entry.code] != 0 && !Vyxlib::IsKeyDown(entry.code)) {
            m_heldKeys[entry.code] = 0;
        }
    }
    const std::int32_t pressedPad = FindPressedPadKey();
    // Once the held pad button is gone or another has taken its place, the mark is dropped;
    // pressing the same button again then counts.
    if (m_heldPad >= 0 && pressedPad != m_heldPad) {
        m_heldPad = -1;
    }
    const KeyconRow& row = GetKeyconRows()[static_cast<std::size_t>(m_keys.GetCursor())];
    const std::int32_t slot = row.slot;
    const std::int32_t column = m_keys.GetColumn();
    const auto closePrompt = [] { ClosePrompt(); };
    if (column == 0 || column == 1) {
        const std::int32_t code = column == 0 ? FindPressedKeyboardKey(m_heldKeys.data())
                                              : (pressedPad == m_heldPad ? -1 : pressedPad);
        if (code >= 0) {
            closePrompt();
            // The owner is looked up in CGameCom's maps and not in m_working, which works because
            // StoreValues rebuilds those maps after each change. An owner equal to this slot is no
            // conflict, so setting the same key again simply succeeds.
            const std::int32_t owner = column == 0 ? CGameCom::FindKeyboardSlot(static_cast<std::uint32_t>(code))
                                                   : CGameCom::FindPadSlot(static_cast<std::uint32_t>(code));
            if (owner >= 0 && owner != slot) {
                m_pendingCode = static_cast<std::uint32_t>(code);
                m_pendingOwner = static_cast<std::uint32_t>(owner);
                return 3;
            }
            m_keys.SetValue(slot, code);
            m_working.v[static_cast<std::size_t>((column == 0 ? OptionValues::kKeys : OptionValues::kPads) + slot)] = code;
            StoreValues(m_working);
            RequestUiSe(kUiSeDecide);
            return 4;
        }
    } else {
        const std::int32_t button = GetPressedMouseButton();
        if (button >= 0) {
            closePrompt();
            const std::int32_t stored = m_working.v[static_cast<std::size_t>(OptionValues::kMouse + button)];
            // The mouse table is keyed by button and holds inputs, the reverse of the key tables.
            // A button that already has this row's input needs no change; otherwise its current
            // input and the button itself become the pending pair and the player is asked.
            if (static_cast<std::uint32_t>(stored) == row.input) {
                RequestUiSe(kUiSeDecide);
                return 4;
            }
            m_pendingCode = static_cast<std::uint32_t>(stored);
            m_pendingOwner = static_cast<std::uint32_t>(button);
            return 3;
        }
    }
    // Cancel with B, except where B is what the pad column captures.
    const Vyxlib::CPad pad(0);
    if (column != 1 && (pad.m_pressed & kPadCircle) != 0) {
        closePrompt();
        RequestUiSe(kUiSeCancel);
        return 4;
    }
    return 0;
}

// Carries out the exchange the player confirmed, in the page and in m_working alike, so the screen
// and the stored values stay the same.
void OptionCtrlQvx::ApplyKeySwap() {
    const KeyconRow& row = GetKeyconRows()[static_cast<std::size_t>(m_keys.GetCursor())];
    const std::int32_t column = m_keys.GetColumn();
    if (column == 0 || column == 1) {
        const std::int32_t base = column == 0 ? OptionValues::kKeys : OptionValues::kPads;
        // The old code is read before it is overwritten. If this slot has 10 and the owner has 20,
        // capturing 20 leaves 20 here and 10 with the owner, so neither slot is left without a
        // key.
        const std::int32_t old = m_keys.GetValue(row.slot);
        m_keys.SetValue(row.slot, static_cast<std::int32_t>(m_pendingCode));
        m_keys.SetValue(static_cast<std::int32_t>(m_pendingOwner), old);
        m_working.v[static_cast<std::size_t>(base + row.slot)] = static_cast<std::int32_t>(m_pendingCode);
        m_working.v[static_cast<std::size_t>(base) + m_pendingOwner] = old;
    } else {
        // The button that has this row's input now takes over what the pressed button had. If
        // button 0 has 15, button 2 has 6 and the row's input is 6, pressing button 0 leaves 15 on
        // button 2 and 6 on button 0. With no such button only the pressed one changes.
        const std::int32_t other = CGameCom::FindMouseButtonOf(row.input);
        m_keys.SetColumn(2);
        if (other >= 0) {
            m_keys.SetValue(other, static_cast<std::int32_t>(m_pendingCode));
            m_working.v[static_cast<std::size_t>(OptionValues::kMouse + other)] = static_cast<std::int32_t>(m_pendingCode);
        }
        m_keys.SetValue(static_cast<std::int32_t>(m_pendingOwner), static_cast<std::int32_t>(row.input));
        m_working.v[OptionValues::kMouse + m_pendingOwner] = static_cast<std::int32_t>(row.input);
    }
    StoreValues(m_working);
}

// --- sync and draw ---

void OptionCtrlQvx::MainSync() {
    // The font language changes before the layout pass, so text laid out in this sync already uses
    // the new one.
    if (m_pendingLanguage >= 0) {
        Vyxlib::SetFontLanguage(m_pendingLanguage);
        m_pendingLanguage = -1;
    }
    UpdateLayout();
}

// Visits the panel and each page that exists, not just the current one, so a page that is closing
// after a tab change is still laid out.
void OptionCtrlQvx::UpdateLayout() {
    m_panel.UpdateLayout();
    for (std::int32_t t = 0; t < OptionPanelQvx::kTabs; ++t) {
        if (OptionItemQvx* page = m_panel.GetPage(t)) {
            page->UpdateLayout();
        }
    }
}

void OptionCtrlQvx::Draw() {
    // The panel is drawn first and the pages after it, in tab order.
    m_panel.Draw();
    for (std::int32_t t = 0; t < OptionPanelQvx::kTabs; ++t) {
        if (OptionItemQvx* page = m_panel.GetPage(t)) {
            page->Draw();
        }
    }
}
