#pragma once
// The one owner of the common widgets every scene shares (doors and loading indicator, message window,
// button guides, help line, wipes, prompts, select panels, wallpapers, captions, save slots). They live
// in one heap block made at boot; scenes call the requests and poll the queries, the common task drives
// update (update worker), sync (main thread) and the middle and front draws (render worker).

#include "Game/Task/SceneServices.h"
#include "Ui/ComUi/ButtonUi.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUi/SaveUi.h"
#include "Ui/ComUi/SelectPanelUi.h"
#include "Ui/ComUi/SwapIllust.h"
#include "Ui/ComUi/VoiceCaption.h"
#include "Ui/ComUiBase.h"
#include "Ui/FusumaUi.h"
#include "Ui/MessageUi.h"

#include <array>
#include <cstdint>

inline constexpr std::int32_t kCommonUiIndexCount = 35;

// The rows of the widget table through which update, sync, draw and exit run.
enum CommonUiIndex : std::int32_t {
    kComUiSwapIllust = 0,
    kComUiKabegami = 1,
    kComUiWallPaper00 = 2,
    kComUiFilterPanel = 3,
    kComUiLevelUpCall = 4,
    kComUiWindowTitle = 5,
    kComUiHelpText = 6,
    kComUiHowTo1 = 7,
    kComUiHowTo2 = 8,
    kComUiButton1 = 9,
    kComUiButton2 = 10,
    kComUiArrow1 = 11,
    kComUiArrow2 = 12,
    kComUiDiff = 13,
    kComUiPushButton1 = 14, // to 16
    kComUiBigSelect2 = 17,  // 18, 19 for 3 and 4 choices
    kComUiMessageList = 20,
    kComUiMessage = 21,
    kComUiHowToLeft = 22,
    kComUiWipe1 = 23,
    kComUiWipe2 = 24,
    kComUiFusuma = 25,
    kComUiLoading = 26,
    kComUiTipsMessage = 27,
    kComUiComListText = 28,
    kComUiScrollBar = 29,
    kComUiAutoSave = 30,
    kComUiTutorial = 31,
    kComUiSelectPanel1 = 32,
    kComUiSelectPanel2 = 33,
    kComUiSyuriken = 34,
};

// Which layout each widget takes: the model pack and the layout resource, and the layout in it.
struct CommonUiLayout {
    FileId modelPack;
    FileId layoutFile;
    std::int32_t layout;
};
inline constexpr FileId kComUiPack9250 = 9250, kComUiPack9255 = 9255, kComUiPack9258 = 9258;
inline constexpr FileId kComUiLayouts14352 = 14352, kComUiLayouts14369 = 14369;
const CommonUiLayout& CommonUiLayoutOf(std::int32_t index);
// The captions 1..3 and the save-slot list, outside the table.
const CommonUiLayout& CommonUiCaptionLayout(std::int32_t caption);
const CommonUiLayout& CommonUiSaveLayout();
// The boss warning, outside the table too.
const CommonUiLayout& CommonUiBossWarningLayout();

class CCommonUiCtrl {
public:
    CCommonUiCtrl() = default;
    ~CCommonUiCtrl();
    CCommonUiCtrl(const CCommonUiCtrl&) = delete;
    CCommonUiCtrl& operator=(const CCommonUiCtrl&) = delete;

    // Boot and static-data reload (update worker): the block, the table, every widget set up. False
    // (logged) when the block cannot be had; widgets whose layout is refused stay hidden.
    bool SetUp();
    // Every widget's exit, the block freed. The render worker must not draw them any more: the
    // reloader calls it in the sync walk.
    void Exit();
    bool IsSetUp() const { return m_block != nullptr; }

    // Update worker.
    void Update(float frameFactor);
    // Main thread, in the common task's sync.
    void UpdateLayout();
    // Render worker.
    void DrawBack();
    void DrawMiddle();
    void DrawFront();

    // Doors and loading.
    void StartLoading();
    void EndLoading();
    bool OpenFusuma(std::int32_t value, float counter);
    bool IsFusumaReady();

    // Message window.
    void RequestMessage(const CMsgLayoutParam& param, const char* text);
    void OpenMessage(std::int32_t style, const char* text, const Vector4* position);
    bool CloseMessage(bool onlyWhenWaiting);
    void SetMessageText(const char* text);
    void SetMessageTextId(std::int32_t id);
    std::int32_t GetMessageResult();
    void OpenProgress(std::int32_t textId, std::int32_t percent);
    void SetProgress(std::int32_t value, bool add);
    void CloseProgress();

    // Button guides and help line.
    void OpenHowTo(const char* text);
    void SetHowTo(const char* text);
    void OpenHowTo2(const char* text);
    void SetHowTo2(const char* text);
    // Several texts on bar 1, or on the left bar with `left`, cycled through; at `position` (the
    // origin when null).
    void OpenHowToEx(const char* const* texts, std::int32_t count, const Vector4* position, bool left);
    void SetHowToFront(bool front) { m_howToFront = front ? 1 : 0; }
    bool IsHowToFront() const { return m_howToFront != 0; }
    // Restarts the help line's scroll only for a text other than the one shown.
    void SetHelpText(const char* text);

    // Attached buttons: kind 5 takes the second of each pair, kinds above 13 none.
    void OpenButton(const ButtonUiParam& param);
    void OpenArrow(const ButtonUiParam& param);
    void CloseArrow(std::int32_t kind);

    // Choice panels. A big select panel is taken by its choice count (2..4; another count leaves
    // none current); results are -1 without a current panel.
    void OpenFilterPanel(std::int32_t first, std::int32_t count, bool input);
    void OpenBigSelectPanel(std::int32_t count, const char* const* texts);
    void CloseBigSelectPanel();
    bool IsBigSelectPanelActive();
    std::int32_t GetBigSelectPanelResult();
    std::int32_t GetBigSelectPanelSelectId();
    void SetBigSelectChoiceEnable(std::int32_t count, std::int32_t choice, bool enable);
    bool IsBigSelectChoiceEnable(std::int32_t count, std::int32_t choice);
    void OpenSelectPanel(const SelectPanelParam& request);
    bool IsSelectPanelActive();
    std::int32_t GetSelectPanelResult();

    // Push-button prompts: the first free one of three takes the request (null when all are busy). The
    // queries, the decide and the close reach the prompts whose request's glyph is 1.
    CPushButtonUi* OpenPushButton(const PushButtonParam& param);
    void DecidePushButton();
    void ClosePushButton();
    bool IsPushButtonActive();
    void ResetPushButtons();
    void SetPushButtonFlag(bool flag);

    // Wipes and activity.
    void OpenWipe();
    void OpenWipe2();
    void CloseWipe(bool onlyWhenActive);
    void CloseWipe2(bool onlyWhenActive);
    bool IsWipeWait();
    bool IsWipe2Wait();
    bool IsWipeCovering();
    void CloseWipeAll();
    void ResetWipes();

    // The message window's three button parts (0..2) get a pad-button picture.
    void SetButtonGlyph(std::int32_t slot, std::int32_t glyph);
    void SetButtonImage(std::int32_t slot, FileId file, const char* image);

    bool IsWidgetFlagSet(std::int32_t index);

    // Which voice caption shows the spoken lines: 1 the second, 2 the third, any other the first.
    void SetCaptionMode(std::int32_t mode) { m_captionMode = mode; }
    std::int32_t GetCaptionMode() const { return m_captionMode; }

    // Wallpapers, list board, tutorial page, captions and the save list.
    void OpenKabegami(std::int32_t kind);
    void ShowWallPaper(std::int32_t kind);
    // The list board over `count` entries of text ids and descriptions, at `position` (the origin when
    // null).
    void OpenComListText(std::int32_t titleId, std::int32_t count, const std::int32_t* ids,
                         const std::int32_t* descIds, const Vector4* position);
    void CloseComListText();
    bool IsComListTextWaiting();
    void OpenTutorial(std::int32_t kind, std::int32_t mode);
    bool IsTutorialClosed();
    // The caption the caption mode picks shows `text` while the voice of `cueName` plays; the timed one
    // for `duration` frame units. A lone "*" shows nothing.
    void SetVoiceCaption(const char* text, const char* cueName);
    void SetVoiceCaptionEx(const char* text, const char* cueName, float duration);
    // The boss warning before a boss's group: opened at its first pose, done once its open animation
    // has played, closed when shown. Done also before SetUp, so a wait on it never hangs.
    void OpenBossWarning();
    bool IsBossWarningDone();
    void CloseBossWarning();

    bool IsSaveUiClosed();
    // The slot chosen at the list's last decide; -1 while it is shown or when it was cancelled.
    std::int32_t GetSaveUiResult();
    bool IsAnySaveSlotMarked();

    // The widgets, for the common task, the scenes that reach into the table (star, auto-save) and tests.
    CComUiBase* GetWidget(std::int32_t index) const;
    CFusumaUi* GetFusuma() const { return m_fusuma; }
    CLoadingUi* GetLoading() const { return m_loading; }
    CMessageUi* GetMessage() const { return m_message; }
    CTipsMessageUi* GetTipsMessage() const { return m_tips; }
    CWipe* GetWipe(std::int32_t k) const { return k == 0 || k == 1 ? m_wipe[k] : nullptr; }
    std::uint8_t GetProgressPercent() const { return m_progressPercent; }
    CHowToPanel* GetHowTo(std::int32_t k) const { return k == 0 || k == 1 ? m_howTo[k] : nullptr; }
    CHelpText* GetHelpText() const { return m_helpText; }
    CSelectPanelUiQVX* GetSelectPanel(std::int32_t k) const {
        return k == 0 || k == 1 ? m_selectPanel[k] : nullptr;
    }
    CBigSelectPanelUi* GetBigSelect(std::int32_t count) const {
        return count >= 2 && count <= 4 ? m_bigSelect[count - 2] : nullptr;
    }
    CVoiceCaption* GetCaption(std::int32_t k) const { return k >= 0 && k < 3 ? m_caption[k] : nullptr; }
    CPushButtonUi* GetPushButton(std::int32_t k) const { return k >= 0 && k < 3 ? m_pushButton[k] : nullptr; }
    CSaveUI* GetSaveUi() const { return m_saveUi; }
    CBossWarningUi* GetBossWarning() const { return m_bossWarning; }

private:
    template <typename T, typename... Args> T* Make(Args... args);
    // The block from the engine heap with every widget built in it; false (logged) without one.
    bool MakeBuffer();
    void MakeWidgets();
    void Clear();
    void SetUpWidget(CUiBase* widget, const CommonUiLayout& layout);
    template <typename F> void ForEach(F&& f);
    // False, with a debug-log line naming the request, before SetUp or after Exit.
    bool Ready(const char* request) const;
    // The button or arrow of a request's kind: the second for 5, none above 13.
    template <typename T> T* ButtonOfKind(T* const (&pair)[2], std::int32_t kind) const;

    CSwapIllust* m_swapIllust = nullptr;
    CWallPaper00* m_wallPaper00 = nullptr;
    CWallPaper01* m_wallPaper01 = nullptr; // constructed, never set up, updated or drawn
    CLoadingUi* m_loading = nullptr;
    CMessageUi* m_message = nullptr;
    CMessageList* m_messageList = nullptr;
    CHowToPanel* m_howTo[2] = {};
    CHowToPanelLeft* m_howToLeft = nullptr;
    CHelpText* m_helpText = nullptr;
    CWindowTitle* m_windowTitle = nullptr;
    CFirterPanel* m_filterPanel = nullptr;
    CButtonUi* m_button[2] = {};
    CArrowUi* m_arrow[2] = {};
    CBigSelectPanelUi* m_bigSelect[3] = {};
    CKabegami00* m_kabegami = nullptr;
    CFusumaUi* m_fusuma = nullptr;
    CDiffUi* m_diff = nullptr;
    CWipe* m_wipe[2] = {};
    CLevelUpCall* m_levelUpCall = nullptr;
    CTipsMessageUi* m_tips = nullptr;
    CComListTextUi* m_comListText = nullptr;
    CScrollBar* m_scrollBar = nullptr;
    CSelectPanelUiQVX* m_selectPanel[2] = {};
    CAutoSaveUi* m_autoSave = nullptr;
    CTutorialUiQVX* m_tutorial = nullptr;
    CSyurikenUi* m_syuriken = nullptr;
    CVoiceCaption* m_caption[3] = {};
    std::int32_t m_captionMode = 0;
    CSaveUI* m_saveUi = nullptr;
    CPushButtonUi* m_pushButton[3] = {};
    CBossWarningUi* m_bossWarning = nullptr;

    void* m_block = nullptr;               // CommonUiBuffer
    std::array<CComUiBase*, 48> m_built{}; // construction order, for the destruction
    std::int32_t m_builtCount = 0;
    std::size_t m_used = 0;
    std::array<CComUiBase*, kCommonUiIndexCount> m_table{};
    std::uint8_t m_howToFront = 0;
    std::uint8_t m_progressPercent = 0;
    std::uint16_t m_progressTextId = 0;
    CBigSelectPanelUi* m_currentBigSelect = nullptr;
    CSelectPanelUiQVX* m_currentSelect = nullptr;
    // Draw side, taken in UpdateLayout: the system's caption option, caption 1's in-front flag and the
    // how-to front flag (the update worker's requests write it while the render worker draws).
    std::uint8_t m_drawCaptions = 0;
    std::uint8_t m_drawCaptionsInFront = 0;
    std::uint8_t m_drawHowToFront = 0;
};

CCommonUiCtrl& GetCommonUiCtrl();
// The common UI and the mouse pointer as the top controller, the loader and the common task drive them;
// the program registers it (SetCommonUi).
ICommonUi& GetCommonUiService();

// The "Now Loading" text indicator kept beside the controller: armed by a start, its counter runs from 0
// to 60 and round again, one step a frame; the dots follow it.
class CNowLoading {
public:
    void StartNowLoading(std::int32_t kind) {
        m_kind = kind;
        m_armed = true;
    }
    void StopNowLoading() { m_armed = false; }
    void ResetNowLoading() {
        m_armed = false;
        m_kind = 0;
        m_counter = 0;
    }
    // Update worker.
    void StepNowLoading() {
        if (m_armed) {
            m_counter = m_counter >= 60 ? 0 : m_counter + 1;
        }
    }
    // The text of the counter: no dot below 15, one from 15, two from 30, three from 45; at 60 the text
    // of 59 stays. Null while disarmed.
    const char* Text() const;
    // Render worker: at the lower right corner, with the current font.
    void DrawNowLoading() const;
    std::int32_t GetCounter() const { return m_counter; }

private:
    std::int32_t m_kind = 0;
    std::int32_t m_counter = 0;
    bool m_armed = false;
};
