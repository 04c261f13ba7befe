#pragma once
// The option screen: a tab panel over five pages (sound, operate, perform, graphics, keys). It edits a
// working copy of the options in the game and system work; every change is stored and applied at once,
// back can revert to the copy taken at Open, decide keeps it and applies the display settings. It never
// saves: its owner does (the menu hub's option scene, the pause menu).
//
// Threads: everything on the update worker within the owner's update, except MainSync (the owner's
// sync walk), which hands the language over to the text layer and the widgets' draw copies.

#include "Menu/Ui/OptionKeyconItem.h"
#include "Menu/Ui/OptionValuePages.h"
#include "Ui/PointerWork.h"

#include <array>
#include <cstdint>

struct OptionValues {
    static constexpr std::int32_t kCount = 76;
    // First index of each page's slice.
    static constexpr std::int32_t kSound = 0, kOperate = 5, kPerform = 9, kGraphics = 14, kKeys = 25,
                                  kPads = 49, kMouse = 73;
    std::array<std::int32_t, kCount> v{};
};

// 0..6 tabs, 7..11 sound rows, 12..15 operate, 16..20 perform, 21..31 graphics, 32..52 key rows.
using OptionEnableFlags = std::array<std::uint8_t, 53>;

// The questions and the key prompt the screen shows through the common message window; tests answer
// them. Unset entries use the common UI.
struct OptionQuestionHooks {
    void (*show)(std::int32_t table, std::int32_t text, std::int32_t answers) = nullptr;
    // -1 still open, 0 the first answer (yes), 1 any other end.
    std::int32_t (*answer)() = nullptr;
    // Whether the window waits for input (the prompt has finished opening).
    bool (*waiting)() = nullptr;
    void (*close)() = nullptr;
};
void SetOptionQuestionHooks(const OptionQuestionHooks& hooks);

class OptionCtrlQvx {
public:
    static constexpr FileId kLayoutFile = 14370;
    static constexpr FileId kModelPack = 9258;
    static constexpr std::int32_t kPointerScreen = 2;

    enum State : std::int32_t {
        kClosed = 0,
        kOpening = 1,
        kRunning = 2,
        kClosing = 3,
        kAskDefaults = 4,
        kAskDiscard = 5,
        kAskKeep = 6,
        kAskKeepUnlock = 7,
        kCapture = 8,
        kAskSwap = 9,
    };

    OptionCtrlQvx();
    ~OptionCtrlQvx();
    OptionCtrlQvx(const OptionCtrlQvx&) = delete;
    OptionCtrlQvx& operator=(const OptionCtrlQvx&) = delete;

    void Init();
    void SetUp();
    void Exit();
    static void MakeEnableFlags(OptionEnableFlags& flags);
    void Open(const OptionEnableFlags* flags);
    void Update(float frameFactor);
    void Close();
    // The owner gives back the pointer screen that was current before Open.
    void LeavePointerScreen();
    bool IsOpen() const { return m_state != kClosed; }
    // Sync walk: the draw copies of the panel and the pages, and a kept language given to the text layer.
    void MainSync();
    void UpdateLayout();
    void Draw();

    static void LoadValues(OptionValues& values);
    static void StoreValues(const OptionValues& values);
    static void CopyValues(OptionValues& to, const OptionValues& from);
    static bool ValuesEqual(const OptionValues& a, const OptionValues& b);
    static bool ValuesDiffer(const OptionValues& a, const OptionValues& b) { return !ValuesEqual(a, b); }
    static void UnlockIfSet(const OptionValues& values);
    static std::int32_t GetGraphicPreset();
    static std::int32_t GetGraphicByteA();

    std::int32_t GetState() const { return m_state; }
    bool IsLanguageChanged() const { return m_languageChanged != 0; }
    // Set when a decided change altered a value the system save keeps (screen, graphics, language).
    bool IsSystemValueKept() const { return m_systemKept != 0; }
    OptionPanelQvx& GetPanel() { return m_panel; }
    OptionSoundItemQvx& GetSoundPage() { return m_sound; }
    OptionOperateItemQvx& GetOperatePage() { return m_operate; }
    OptionPerformItemQvx& GetPerformPage() { return m_perform; }
    OptionGraphicsItemQvx& GetGraphicsPage() { return m_graphics; }
    OptionKeyconItemQvx& GetKeyPage() { return m_keys; }
    const OptionValues& GetWorkingValues() const { return m_working; }
    const OptionValues& GetSavedValues() const { return m_saved; }
    OptionItemQvx* GetCurrentPage() const;

    // The help text of a tab (table 0).
    static std::int32_t TabHelpText(std::int32_t tab);

private:
    std::int32_t UpdateInput();
    void PointerInput(std::uint32_t& pressed, std::uint32_t& repeat, std::int32_t& tabStep,
                      std::int32_t& rowStep, std::int32_t& valueStep);
    void Decide(std::int32_t result);
    void ChangeCurrentValue(std::int32_t step);
    void GiveSlices();
    void TakeSlice(std::int32_t tab);
    void AskQuestion(std::int32_t text);
    void ShowPrompt(std::int32_t text, std::int32_t answers, float value);
    // False while the window is still open; then `yes` is whether the first answer was taken.
    bool Answered(bool& yes) const;
    void ApplySoundHelp();
    void OpenTabHelp();
    void Keep(bool unlock);
    void Defaults();
    void StartCapture();
    void EndCapture();
    std::int32_t UpdateKeyCapture();
    void ApplyKeySwap();

    OptionPanelQvx m_panel;
    OptionSoundItemQvx m_sound;
    OptionOperateItemQvx m_operate;
    OptionPerformItemQvx m_perform;
    OptionGraphicsItemQvx m_graphics;
    OptionKeyconItemQvx m_keys;
    OptionValues m_saved;
    OptionValues m_working;
    std::int32_t m_state = kClosed;
    std::uint8_t m_languageChanged = 0;
    std::uint8_t m_systemKept = 0;
    std::uint32_t m_pendingCode = 0;
    std::uint32_t m_pendingOwner = 0;
    std::int32_t m_captureDelay = 0;
    std::uint8_t m_startRequest = 0;
    // Keys and the pad button still held from before the capture began: taken only once let go.
    std::array<std::uint8_t, 256> m_heldKeys{};
    std::int32_t m_heldPad = -1;
    bool m_captureArmed = false;
    // The language a keep wrote, for the text layer in the next sync walk (-1 none).
    std::int32_t m_pendingLanguage = -1;
    CPointerScreenSwitch m_pointer;
};
