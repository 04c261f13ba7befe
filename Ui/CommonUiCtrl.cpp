/*
 * Owns the common widgets of the user interface in one block of memory and turns the requests of
 * the scenes into calls on them. SetUp measures and builds the widgets, gives each its layout and
 * binds the sound and save hooks; Exit undoes this in the opposite direction. A null m_block marks
 * the controller as not set up: requests are then ignored and queries give an idle answer. Update
 * moves the live state, UpdateLayout takes the draw side's copy, and the three draw calls go
 * through the widget table from back to front. A small service object forwards the engine's calls
 * to the single global controller and looks after the mouse pointer.
 */
#include "Ui/CommonUiCtrl.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

using platform::os::DebugPrint;

// Row k belongs to the widget at position k of m_table, so both lists have to change together.
// Widgets of one kind may share a layout: rows 14 to 16, the three push-button prompts, all use
// layout 14.
constexpr CommonUiLayout kLayouts[kCommonUiIndexCount] = {
    {kComUiPack9250, kComUiLayouts14352, 0},  {kComUiPack9258, kComUiLayouts14369, 11},
    {kComUiPack9250, kComUiLayouts14352, 2},  {kComUiPack9250, kComUiLayouts14352, 3},
    {kComUiPack9250, kComUiLayouts14352, 4},  {kComUiPack9258, kComUiLayouts14369, 1},
    {kComUiPack9258, kComUiLayouts14369, 4},  {kComUiPack9258, kComUiLayouts14369, 2},
    {kComUiPack9258, kComUiLayouts14369, 3},  {kComUiPack9250, kComUiLayouts14352, 9},
    {kComUiPack9250, kComUiLayouts14352, 10}, {kComUiPack9250, kComUiLayouts14352, 11},
    {kComUiPack9250, kComUiLayouts14352, 12}, {kComUiPack9250, kComUiLayouts14352, 13},
    {kComUiPack9250, kComUiLayouts14352, 14}, {kComUiPack9250, kComUiLayouts14352, 14},
    {kComUiPack9250, kComUiLayouts14352, 14}, {kComUiPack9250, kComUiLayouts14352, 15},
    {kComUiPack9250, kComUiLayouts14352, 16}, {kComUiPack9250, kComUiLayouts14352, 17},
    {kComUiPack9250, kComUiLayouts14352, 18}, {kComUiPack9258, kComUiLayouts14369, 9},
    {kComUiPack9250, kComUiLayouts14352, 20}, {kComUiPack9250, kComUiLayouts14352, 21},
    {kComUiPack9250, kComUiLayouts14352, 22}, {kComUiPack9258, kComUiLayouts14369, 6},
    {kComUiPack9258, kComUiLayouts14369, 7},  {kComUiPack9258, kComUiLayouts14369, 8},
    {kComUiPack9250, kComUiLayouts14352, 26}, {kComUiPack9250, kComUiLayouts14352, 27},
    {kComUiPack9258, kComUiLayouts14369, 0},  {kComUiPack9258, kComUiLayouts14369, 5},
    {kComUiPack9258, kComUiLayouts14369, 10}, {kComUiPack9258, kComUiLayouts14369, 10},
    {kComUiPack9255, kComUiLayouts14369, 12},
};
// The caption's DrawText recognises layouts 14 and 15 by number to choose its alignment;
// renumbering them here needs the same change there.
constexpr CommonUiLayout kCaptionLayouts[3] = {
    {kComUiPack9258, kComUiLayouts14369, 13},
    {kComUiPack9258, kComUiLayouts14369, 14},
    {kComUiPack9258, kComUiLayouts14369, 15},
};
constexpr CommonUiLayout kSaveLayout = {kComUiPack9255, kComUiLayouts14369, 16};
constexpr CommonUiLayout kBossWarningLayout = {kComUiPack9258, kComUiLayouts14369, 17};

// The message window's parts that carry the three button pictures, and their slot.
constexpr std::int32_t kGlyphParts[3] = {3, 2, 4};
constexpr const char* kGlyphSlot = "ic_maru_64";
constexpr FileId kGlyphTextureFile = 623;

CCommonUiCtrl g_commonUi;
// The controller set up last: the save list's question and the sound layer's captions are bound to it.
CCommonUiCtrl* g_boundUi = nullptr;

} // namespace

// An index out of range takes the nearest row instead of reading past the table: -1 gives row 0.
const CommonUiLayout& CommonUiLayoutOf(std::int32_t index) {
    return kLayouts[std::clamp(index, 0, kCommonUiIndexCount - 1)];
}

const CommonUiLayout& CommonUiCaptionLayout(std::int32_t caption) {
    return kCaptionLayouts[std::clamp(caption, 0, 2)];
}

const CommonUiLayout& CommonUiSaveLayout() {
    return kSaveLayout;
}

const CommonUiLayout& CommonUiBossWarningLayout() {
    return kBossWarningLayout;
}

CCommonUiCtrl& GetCommonUiCtrl() {
    return g_commonUi;
}

namespace {

// Holds no state of its own. Update moves the widgets before the pointer, and Sync takes the
// widgets' draw copies before it sets the cursor.
class CommonUiService final : public ICommonUi {
public:
    bool SetUp() override { return g_commonUi.SetUp(); }
    void Exit() override { g_commonUi.Exit(); }
    bool IsSetUp() const override { return g_commonUi.IsSetUp(); }
    void Start() override { InitMousePointer(); }
    void Update(float frameFactor) override {
        g_commonUi.Update(frameFactor);
        UpdateMousePointer();
    }
    void Sync() override {
        g_commonUi.UpdateLayout();
        SetMouseCursor();
    }
    void DrawMiddle() override { g_commonUi.DrawMiddle(); }
    void DrawFront() override { g_commonUi.DrawFront(); }
};

CommonUiService g_commonUiService;

} // namespace

ICommonUi& GetCommonUiService() {
    return g_commonUiService;
}

// Exit returns at once when there is no block, so a controller that was already shut down, or
// never set up, is destroyed without further work.
CCommonUiCtrl::~CCommonUiCtrl() {
    Exit();
}

// Places one widget at the next multiple of 16 in the block, for example at 48 when 40 bytes are
// used. Without a block it returns null but still counts the size. Both passes have to make the
// same calls in the same order, or the size measured would not fit the widgets built.
template <typename T, typename... Args> T* CCommonUiCtrl::Make(Args... args) {
    m_used = (m_used + 15) & ~std::size_t{15};
    T* widget = nullptr;
    if (m_block != nullptr) {
        widget = new (static_cast<std::uint8_t*>(m_block) + m_used) T(args...);
        // Kept in building order, so that Exit can destroy the widgets from the last to the first.
        m_built[static_cast<std::size_t>(m_builtCount++)] = widget;
    }
    m_used += sizeof(T);
    return widget;
}

// The widgets one after the other in the block; a first pass without a block only adds up the sizes.
void CCommonUiCtrl::MakeWidgets() {
    // Each pass starts from zero; the second would otherwise place its widgets behind the measured
    // end.
    m_used = 0;
    m_builtCount = 0;
    m_swapIllust = Make<CSwapIllust>();
    m_wallPaper00 = Make<CWallPaper00>();
    m_wallPaper01 = Make<CWallPaper01>();
    m_loading = Make<CLoadingUi>();
    m_fusuma = Make<CFusumaUi>();
    m_messageList = Make<CMessageList>();
    m_message = Make<CMessageUi>();
    for (CHowToPanel*& w : m_howTo) {
        w = Make<CHowToPanel>();
    }
    m_howToLeft = Make<CHowToPanelLeft>();
    m_helpText = Make<CHelpText>();
    m_windowTitle = Make<CWindowTitle>();
    m_filterPanel = Make<CFirterPanel>();
    for (CButtonUi*& w : m_button) {
        w = Make<CButtonUi>();
    }
    for (CArrowUi*& w : m_arrow) {
        w = Make<CArrowUi>();
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        // The three panels are built with 2, 3 and 4 in turn.
        m_bigSelect[k] = Make<CBigSelectPanelUi>(k + 2);
    }
    m_kabegami = Make<CKabegami00>();
    m_diff = Make<CDiffUi>();
    for (CWipe*& w : m_wipe) {
        w = Make<CWipe>();
    }
    m_levelUpCall = Make<CLevelUpCall>();
    m_tips = Make<CTipsMessageUi>();
    m_comListText = Make<CComListTextUi>();
    m_scrollBar = Make<CScrollBar>();
    for (CSelectPanelUiQVX*& w : m_selectPanel) {
        w = Make<CSelectPanelUiQVX>();
    }
    m_autoSave = Make<CAutoSaveUi>();
    m_tutorial = Make<CTutorialUiQVX>();
    m_syuriken = Make<CSyurikenUi>();
    for (CVoiceCaption*& w : m_caption) {
        w = Make<CVoiceCaption>();
    }
    m_saveUi = Make<CSaveUI>();
    for (CPushButtonUi*& w : m_pushButton) {
        w = Make<CPushButtonUi>();
    }
    m_bossWarning = Make<CBossWarningUi>();
}

bool CCommonUiCtrl::MakeBuffer() {
    MakeWidgets();
    // Taken before the second pass starts counting again.
    const std::size_t size = m_used;
    // Aligned to 16 like the offsets in Make, so every widget starts on a 16-byte boundary.
    m_block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, size);
    if (m_block == nullptr) {
        DebugPrint("CCommonUiCtrl::SetUp: no block of %zu bytes for the common widgets\n", size);
        // Brings the pointers and counters back to the state before SetUp, so that a later SetUp
        // can try again.
        Clear();
        return false;
    }
    MakeWidgets();
    return true;
}

bool CCommonUiCtrl::SetUp() {
    // A second SetUp first takes down the old widgets and their hooks, so pointers to widgets from
    // before it are no longer valid.
    if (m_block != nullptr) {
        Exit();
    }
    if (!MakeBuffer()) {
        return false;
    }
    // The position is the widget's public index, its row in kLayouts and its place in the draw
    // order, later entries lying on top. The captions, the save list and the boss warning are not
    // in it and are handled separately wherever the table is walked.
    m_table = {m_swapIllust,    m_kabegami,      m_wallPaper00,    m_filterPanel,    m_levelUpCall,
               m_windowTitle,   m_helpText,      m_howTo[0],       m_howTo[1],       m_button[0],
               m_button[1],     m_arrow[0],      m_arrow[1],       m_diff,           m_pushButton[0],
               m_pushButton[1], m_pushButton[2], m_bigSelect[0],   m_bigSelect[1],   m_bigSelect[2],
               m_messageList,   m_message,       m_howToLeft,      m_wipe[0],        m_wipe[1],
               m_fusuma,        m_loading,       m_tips,           m_comListText,    m_scrollBar,
               m_autoSave,      m_tutorial,      m_selectPanel[0], m_selectPanel[1], m_syuriken};
    m_fusuma->SetTipsMessage(m_tips);
    for (std::int32_t k = 0; k < kCommonUiIndexCount; ++k) {
        SetUpWidget(m_table[static_cast<std::size_t>(k)], kLayouts[k]);
    }
    for (std::int32_t c = 0; c < 3; ++c) {
        SetUpWidget(m_caption[c], kCaptionLayouts[c]);
    }
    SetUpWidget(m_saveUi, kSaveLayout);
    SetUpWidget(m_bossWarning, kBossWarningLayout);
    m_selectPanel[0]->SetVariant(0);
    m_selectPanel[1]->SetVariant(1);
    // The save list's delete question goes through the message window.
    g_boundUi = this;
    // The three functions capture nothing and find the controller through g_boundUi, which
    // therefore has to be set as long as the question is installed.
    CSaveUI::SetQuestion({[](const char* text) { g_boundUi->RequestMessage(CMsgLayoutParam(), text); },
                          [] { return g_boundUi->GetMessage()->IsActive(); },
                          [] { return g_boundUi->GetMessageResult(); }});
    // Passes the address of the mode, not its value, so the captions follow later changes of
    // m_captionMode.
    BindVoiceCaptions(m_caption[0], m_caption[1], m_caption[2], &m_captionMode);
    return true;
}

// A widget whose layout fails is reported and left hidden, but the set-up goes on with the others.
// CCommonUiCtrl::SetUp thus returns true even if single widgets are missing; false means that the
// block could not be allocated.
void CCommonUiCtrl::SetUpWidget(CUiBase* widget, const CommonUiLayout& layout) {
    widget->Init();
    if (!widget->SetUp(layout.layout, layout.modelPack, layout.layoutFile, false)) {
        DebugPrint("CCommonUiCtrl::SetUp: the widget of layout %d of file %d stays hidden\n", layout.layout,
                   layout.layoutFile);
    }
}

// Visits the table, then the captions, the save list and the boss warning. The null tests make it
// do nothing after Clear, so Update and UpdateLayout can run without a block.
template <typename F> void CCommonUiCtrl::ForEach(F&& f) {
    for (CComUiBase* w : m_table) {
        if (w != nullptr) {
            f(*w);
        }
    }
    for (CComUiBase* w : m_caption) {
        if (w != nullptr) {
            f(*w);
        }
    }
    if (m_saveUi != nullptr) {
        f(*m_saveUi);
    }
    if (m_bossWarning != nullptr) {
        f(*m_bossWarning);
    }
}

void CCommonUiCtrl::Exit() {
    if (m_block == nullptr) {
        return;
    }
    // Unbound first, because the hooks reach widgets that are about to go. A controller that is no
    // longer the bound one leaves the hooks of the later one in place.
    if (g_boundUi == this) {
        UnbindVoiceCaptions();
        CSaveUI::SetQuestion({});
        g_boundUi = nullptr;
    }
    // Every widget gets its Exit while all the others still exist; destruction starts only
    // afterwards.
    ForEach([](CComUiBase& w) { w.Exit(); });
    // The widgets live in the block: destroyed in place, the block freed whole.
    for (std::int32_t k = m_builtCount - 1; k >= 0; --k) {
        m_built[static_cast<std::size_t>(k)]->~CComUiBase();
    }
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
    Clear();
}

// Forgets everything but frees nothing, so it has to follow the release of the block or a failed
// allocation. A new widget pointer needs its line here, or it would still point into the freed
// block after Exit.
void CCommonUiCtrl::Clear() {
    m_swapIllust = nullptr;
    m_wallPaper00 = nullptr;
    m_wallPaper01 = nullptr;
    m_loading = nullptr;
    m_message = nullptr;
    m_messageList = nullptr;
    m_howTo[0] = m_howTo[1] = nullptr;
    m_howToLeft = nullptr;
    m_helpText = nullptr;
    m_windowTitle = nullptr;
    m_filterPanel = nullptr;
    m_button[0] = m_button[1] = nullptr;
    m_arrow[0] = m_arrow[1] = nullptr;
    m_bigSelect[0] = m_bigSelect[1] = m_bigSelect[2] = nullptr;
    m_kabegami = nullptr;
    m_fusuma = nullptr;
    m_diff = nullptr;
    m_wipe[0] = m_wipe[1] = nullptr;
    m_levelUpCall = nullptr;
    m_tips = nullptr;
    m_comListText = nullptr;
    m_scrollBar = nullptr;
    m_selectPanel[0] = m_selectPanel[1] = nullptr;
    m_autoSave = nullptr;
    m_tutorial = nullptr;
    m_syuriken = nullptr;
    m_caption[0] = m_caption[1] = m_caption[2] = nullptr;
    m_saveUi = nullptr;
    m_pushButton[0] = m_pushButton[1] = m_pushButton[2] = nullptr;
    m_bossWarning = nullptr;
    m_captionMode = 0;
    m_block = nullptr;
    m_table = {};
    m_built = {};
    m_builtCount = 0;
    m_used = 0;
    m_howToFront = 0;
    m_progressPercent = 0;
    m_progressTextId = 0;
    m_currentBigSelect = nullptr;
    m_currentSelect = nullptr;
    m_drawCaptions = m_drawCaptionsInFront = m_drawHowToFront = 0;
}

void CCommonUiCtrl::Update(float frameFactor) {
    // Raises the factor to at least 1: 0.5 becomes 1, while 2 stays 2. The captions' timing is not
    // affected, since it takes its factor from the game clock.
    const float f = std::max(frameFactor, 1.0f);
    ForEach([f](CComUiBase& w) { w.Update(f); });
}

void CCommonUiCtrl::UpdateLayout() {
    ForEach([](CComUiBase& w) { w.UpdateLayout(); });
    if (m_block != nullptr) {
        // The draw calls read these copies, not the live values, so a request made during drawing
        // cannot change the order halfway through a frame.
        m_drawCaptions = CGameCom::GetOptionByte() != 0 ? 1 : 0;
        // The first caption's flag decides for all three, whichever of them is showing.
        m_drawCaptionsInFront = m_caption[0]->IsInFront() ? 1 : 0;
        m_drawHowToFront = m_howToFront;
    }
}

// Draws entries 0 to 2: the swap illustration, the kabegami and the first wallpaper. The service
// does not forward this call, so it has to be made on the controller itself.
void CCommonUiCtrl::DrawBack() {
    for (std::int32_t k = 0; k <= 2 && m_block != nullptr; ++k) {
        m_table[static_cast<std::size_t>(k)]->Draw();
    }
}

void CCommonUiCtrl::DrawMiddle() {
    if (m_block == nullptr) {
        return;
    }
    for (std::int32_t k = 3; k <= 16; ++k) {
        // When the first how-to bar is set to the front, DrawFront draws it, and drawing it here
        // too would show it twice.
        if (k == kComUiHowTo1 && m_drawHowToFront != 0) {
            continue;
        }
        m_table[static_cast<std::size_t>(k)]->Draw();
    }
    // These two lie on top of the whole middle layer. The left bar has its table position in the
    // front range, so it is drawn here and left out there.
    m_saveUi->Draw();
    m_howToLeft->Draw();
}

void CCommonUiCtrl::DrawFront() {
    if (m_block == nullptr) {
        return;
    }
    if (m_drawHowToFront != 0) {
        // Comes first in the front layer, so the select panels, the message window and the entries
        // after them still cover it.
        m_howTo[0]->Draw();
    }
    // With the system's caption option on, the captions lie below the wipes, or in front of them (but
    // below the doors) while caption 1 is in front.
    const std::int32_t captionsBefore = m_drawCaptionsInFront != 0 ? kComUiFusuma : kComUiWipe1;
    for (std::int32_t k = 17; k <= 34; ++k) {
        if (k == captionsBefore && m_drawCaptions != 0) {
            for (CVoiceCaption* caption : m_caption) {
                caption->Draw();
            }
        }
        // Already drawn at the end of DrawMiddle.
        if (k != kComUiHowToLeft) {
            m_table[static_cast<std::size_t>(k)]->Draw();
        }
        // The boss warning shows on the shut doors and their indicator.
        if (k == kComUiLoading) {
            m_bossWarning->Draw();
        }
    }
}

// Gives null for an index out of range and, as Clear empties the table, for every index after
// Exit.
CComUiBase* CCommonUiCtrl::GetWidget(std::int32_t index) const {
    return index >= 0 && index < kCommonUiIndexCount ? m_table[static_cast<std::size_t>(index)] : nullptr;
}

// Guards the requests and names the ignored one in the log. Most queries and some close calls test
// m_block themselves and stay silent.
bool CCommonUiCtrl::Ready(const char* request) const {
    if (m_block != nullptr) {
        return true;
    }
    DebugPrint("CCommonUiCtrl::%s: the common widgets are not set up; ignored\n", request);
    return false;
}

void CCommonUiCtrl::StartLoading() {
    if (!Ready("StartLoading")) {
        return;
    }
    m_fusuma->Open();
    // The doors reach the draw side in this frame's sync walk: a hand-over here, on the update worker,
    // would write what the render worker is drawing from.
    m_loading->Start(0, false);
}

void CCommonUiCtrl::EndLoading() {
    if (!Ready("EndLoading")) {
        return;
    }
    m_fusuma->Close();
    m_loading->Close();
}

// Both arguments are ignored. The answer tells whether the doors are active after the call.
bool CCommonUiCtrl::OpenFusuma(std::int32_t, float) {
    if (!Ready("OpenFusuma")) {
        return false;
    }
    m_fusuma->Open();
    return m_fusuma->IsActive();
}

// False only while the doors are moving: hidden doors, fully shut doors and a controller that is
// not set up all count as ready, so a scene waiting for them does not get stuck.
bool CCommonUiCtrl::IsFusumaReady() {
    return m_block == nullptr || !m_fusuma->IsActive() || m_fusuma->IsWait();
}

void CCommonUiCtrl::RequestMessage(const CMsgLayoutParam& param, const char* text) {
    if (!Ready("RequestMessage")) {
        return;
    }
    // The gauge may be left over from a progress window, and a plain message is shown without it.
    if (m_scrollBar->IsActive()) {
        m_scrollBar->Close();
    }
    m_message->ResetMessage();
    m_message->SetParam(param);
    m_message->SetText(0, param.m_iKind, text);
    // Takes no arguments, so it can only work from what SetParam and SetText have just stored; it
    // has to come after both.
    m_message->SetUpButtons();
    m_message->SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    m_message->Open();
    // Gives the window its first update within the request instead of waiting for the next walk
    // over all widgets.
    m_message->Update(1.0f);
    m_message->StartDim();
}

void CCommonUiCtrl::OpenMessage(std::int32_t style, const char* text, const Vector4* position) {
    if (!Ready("OpenMessage")) {
        return;
    }
    m_message->SetText(0, style, text);
    // Without a position the window goes to the origin.
    m_message->SetPos(position != nullptr ? *position : Vector4{0.0f, 0.0f, 0.0f, 1.0f});
}

// Returns true only if this call started the closing. With onlyWhenWaiting set, a window that is
// still opening or already closing is left alone.
bool CCommonUiCtrl::CloseMessage(bool onlyWhenWaiting) {
    if (m_block == nullptr || !m_message->IsActive() || (onlyWhenWaiting && !m_message->IsWait())) {
        return false;
    }
    m_message->Close();
    return true;
}

void CCommonUiCtrl::SetMessageText(const char* text) {
    if (Ready("SetMessageText")) {
        m_message->ReplaceText(text);
    }
}

void CCommonUiCtrl::SetMessageTextId(std::int32_t id) {
    SetMessageText(Vyxlib::GetSystemText(0, id));
}

// Gives -1 when the widgets are not set up, and otherwise whatever answer the window holds.
std::int32_t CCommonUiCtrl::GetMessageResult() {
    return m_block != nullptr ? m_message->GetAnswer() : -1;
}

namespace {

// Appends the number to the text: a text "Saving" at 40 prints as "Saving 40%". The system text is
// an argument of "%s", so percent signs in it are not interpreted, and a missing text leaves just
// the number. Anything beyond kUiTextBytes is cut.
void FormatProgress(char (&out)[kUiTextBytes], std::int32_t textId, std::int32_t percent) {
    const char* format = Vyxlib::GetSystemText(0, textId);
    // The system text is a format with one number; a text without one prints as it stands.
    std::snprintf(out, sizeof(out), "%s %d%%", format != nullptr ? format : "", percent);
}

} // namespace

void CCommonUiCtrl::OpenProgress(std::int32_t textId, std::int32_t percent) {
    // A message that is still active is not replaced: the request is dropped, and the progress
    // values stay unchanged.
    if (!Ready("OpenProgress") || m_message->IsActive()) {
        return;
    }
    char text[kUiTextBytes];
    const std::int32_t clamped = std::clamp(percent, 0, 100);
    FormatProgress(text, textId, clamped);
    // Has to come before the gauge is opened, since RequestMessage closes a scroll bar that is
    // active.
    RequestMessage(CMsgLayoutParam(), text);
    m_loading->Start(1, true);
    m_scrollBar->SetPos({-450.0f, -150.0f, 0.0f, 1.0f});
    // A quarter turn about the z axis, in radians.
    m_scrollBar->SetRot({0.0f, 0.0f, kPi / 2.0f, 0.0f});
    m_scrollBar->SetScale({1.0f, 1.25f, 1.0f, 0.0f});
    m_scrollBar->SetObjectColorScaleIdx(0, 1, 255, 255, 128);
    m_scrollBar->Open();
    // The second component is the filled share of the gauge: 0 here for an empty bar, percent /
    // 100 in SetProgress.
    const Vector4 empty{1.0f, 0.0f, 1.0f, 0.0f};
    m_scrollBar->SetPartJointTransform(1, "j_scbr_g00", &empty, nullptr);
    // Remembered so that SetProgress can write the whole line again from a number alone. The
    // percentage fits the narrow type because it has been clamped to 0 to 100.
    m_progressTextId = static_cast<std::uint16_t>(textId);
    m_progressPercent = static_cast<std::uint8_t>(clamped);
}

void CCommonUiCtrl::SetProgress(std::int32_t value, bool add) {
    if (m_block == nullptr || !m_message->IsActive()) {
        return;
    }
    // With add set, 40 plus 70 gives 110 and is held at 100; without it the value replaces the old
    // one. Negative steps stop at 0.
    const std::int32_t next = std::clamp(add ? m_progressPercent + value : value, 0, 100);
    m_progressPercent = static_cast<std::uint8_t>(next);
    const Vector4 gauge{1.0f, static_cast<float>(next) / 100.0f, 1.0f, 0.0f};
    m_scrollBar->SetPartJointTransform(1, "j_scbr_g00", &gauge, nullptr);
    char text[kUiTextBytes];
    FormatProgress(text, m_progressTextId, next);
    m_message->ReplaceText(text);
}

void CCommonUiCtrl::CloseProgress() {
    if (!Ready("CloseProgress")) {
        return;
    }
    // Each of the three is tested by itself, so one that has been closed in the meantime is not
    // told to close a second time.
    for (CComUiBase* w : {static_cast<CComUiBase*>(m_message), static_cast<CComUiBase*>(m_scrollBar),
                          static_cast<CComUiBase*>(m_loading)}) {
        if (w->IsActive()) {
            w->Close();
        }
    }
}

void CCommonUiCtrl::OpenHowTo(const char* text) {
    if (!Ready("OpenHowTo")) {
        return;
    }
    m_howTo[0]->ResetLines(nullptr, true);
    m_howTo[0]->SetText(0, 0, text, true);
    // Puts the bar back in the middle layer. The draw side follows at the next UpdateLayout;
    // SetHowTo, which changes the text, leaves the layer alone.
    m_howToFront = 0;
}

void CCommonUiCtrl::SetHowTo(const char* text) {
    if (Ready("SetHowTo")) {
        // Differs from OpenHowTo in the false here, which replaces the lines without the opening
        // request.
        m_howTo[0]->ResetLines(nullptr, false);
        m_howTo[0]->SetText(0, 0, text, true);
    }
}

void CCommonUiCtrl::OpenHowTo2(const char* text) {
    if (Ready("OpenHowTo2")) {
        m_howTo[1]->ResetLines(nullptr, true);
        m_howTo[1]->SetText(0, 0, text, true);
    }
}

void CCommonUiCtrl::SetHowTo2(const char* text) {
    if (Ready("SetHowTo2")) {
        m_howTo[1]->ResetLines(nullptr, false);
        m_howTo[1]->SetText(0, 0, text, true);
    }
}

void CCommonUiCtrl::OpenHowToEx(const char* const* texts, std::int32_t count, const Vector4* position,
                                bool left) {
    if (!Ready("OpenHowToEx")) {
        return;
    }
    // The left bar is a widget of its own, so using it does not disturb the text of the first bar.
    CHowToPanel* bar = left ? m_howToLeft : m_howTo[0];
    bar->ResetLines(position, true);
    bar->SetTextList(texts, count, true);
}

void CCommonUiCtrl::SetHelpText(const char* text) {
    if (Ready("SetHelpText")) {
        m_helpText->SetTextIfChanged(text);
    }
}

// Chooses between two widgets of a pair: kind 5 takes the second, the other kinds up to 13 share
// the first, and anything above 13 gets null. Callers have to test the result.
template <typename T> T* CCommonUiCtrl::ButtonOfKind(T* const (&pair)[2], std::int32_t kind) const {
    if (kind > 13) {
        return nullptr;
    }
    return pair[kind == 5 ? 1 : 0];
}

void CCommonUiCtrl::OpenButton(const ButtonUiParam& param) {
    if (!Ready("OpenButton")) {
        return;
    }
    if (CButtonUi* button = ButtonOfKind(m_button, param.kind); button != nullptr) {
        button->SetUp(param);
        button->SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    }
}

void CCommonUiCtrl::OpenArrow(const ButtonUiParam& param) {
    if (!Ready("OpenArrow")) {
        return;
    }
    if (CArrowUi* arrow = ButtonOfKind(m_arrow, param.kind); arrow != nullptr) {
        arrow->SetUp(param);
    }
}

void CCommonUiCtrl::CloseArrow(std::int32_t kind) {
    if (!Ready("CloseArrow")) {
        return;
    }
    // The same rule as in OpenArrow picks the widget, so kinds that share an arrow also close it
    // for each other.
    if (CArrowUi* arrow = ButtonOfKind(m_arrow, kind); arrow != nullptr && arrow->IsActive()) {
        arrow->Close();
    }
}

// The panels opened here take their first frame at once; their draw side follows in this frame's sync.
void CCommonUiCtrl::OpenFilterPanel(std::int32_t first, std::int32_t count, bool input) {
    if (!Ready("OpenFilterPanel")) {
        return;
    }
    m_filterPanel->OpenPanel(first, count, input);
    m_filterPanel->UpdateAnim(1.0f);
}

void CCommonUiCtrl::OpenBigSelectPanel(std::int32_t count, const char* const* texts) {
    if (!Ready("OpenBigSelectPanel")) {
        return;
    }
    // Remembered so that the close call and the queries need no count. If no panel fits the count
    // this becomes null, and the queries then answer false or -1.
    m_currentBigSelect = GetBigSelect(count);
    if (m_currentBigSelect == nullptr) {
        return;
    }
    // Choice i goes to text place i + 1. A null list leaves the texts from the last opening in
    // place.
    for (std::int32_t i = 0; i < count && texts != nullptr; ++i) {
        m_currentBigSelect->SetText(i + 1, 0, texts[i]);
    }
    // Cleared before opening, so that a caller polling the result does not read the answer of the
    // last question.
    m_currentBigSelect->ClearResult();
    m_currentBigSelect->Open();
    m_currentBigSelect->UpdateAnim(1.0f);
}

void CCommonUiCtrl::CloseBigSelectPanel() {
    if (m_currentBigSelect != nullptr && m_currentBigSelect->IsActive()) {
        m_currentBigSelect->Close();
    }
    // Dropped while the closing animation may still be playing: from here on the panel counts as
    // inactive and its result as -1. A caller has to read the answer before closing.
    m_currentBigSelect = nullptr;
}

bool CCommonUiCtrl::IsBigSelectPanelActive() {
    return m_currentBigSelect != nullptr && m_currentBigSelect->IsActive();
}

std::int32_t CCommonUiCtrl::GetBigSelectPanelResult() {
    return m_currentBigSelect != nullptr ? m_currentBigSelect->GetResult() : -1;
}

std::int32_t CCommonUiCtrl::GetBigSelectPanelSelectId() {
    return m_currentBigSelect != nullptr ? m_currentBigSelect->GetSelectId() : -1;
}

void CCommonUiCtrl::SetBigSelectChoiceEnable(std::int32_t count, std::int32_t choice, bool enable) {
    // Finds the panel by count and not through the current one, so choices can be switched off
    // before the panel is opened.
    if (CBigSelectPanelUi* panel = GetBigSelect(count); panel != nullptr) {
        panel->SetChoiceEnable(choice, enable);
    }
}

bool CCommonUiCtrl::IsBigSelectChoiceEnable(std::int32_t count, std::int32_t choice) {
    const CBigSelectPanelUi* panel = GetBigSelect(count);
    return panel != nullptr && panel->IsChoiceEnable(choice);
}

void CCommonUiCtrl::OpenSelectPanel(const SelectPanelParam& request) {
    if (!Ready("OpenSelectPanel")) {
        return;
    }
    // Stays set after the panel has closed, so the result can still be read then; the next request
    // or Clear replaces it.
    m_currentSelect = m_selectPanel[0];
    m_currentSelect->SetChoice(0, request.choices[0]);
    m_currentSelect->SetChoice(1, request.choices[1]);
    m_currentSelect->SetStartCursor(0);
    m_currentSelect->Open();
    m_currentSelect->UpdateAnim(1.0f);
}

bool CCommonUiCtrl::IsSelectPanelActive() {
    return m_currentSelect != nullptr && m_currentSelect->IsActive();
}

std::int32_t CCommonUiCtrl::GetSelectPanelResult() {
    return m_currentSelect != nullptr ? m_currentSelect->GetResult() : -1;
}

namespace {

// The prompts the controller's decide, close and queries reach.
bool IsGlyphOnePrompt(CPushButtonUi* prompt) {
    return prompt != nullptr && prompt->IsActive() && prompt->GetGlyph() == 1;
}

} // namespace

// Takes the first of three prompts that is not active and returns null when all are in use. The
// pointer goes into the block and is valid until Exit.
CPushButtonUi* CCommonUiCtrl::OpenPushButton(const PushButtonParam& param) {
    if (!Ready("OpenPushButton")) {
        return nullptr;
    }
    for (CPushButtonUi* prompt : m_pushButton) {
        if (!prompt->IsActive()) {
            prompt->Request(param);
            return prompt;
        }
    }
    return nullptr;
}

void CCommonUiCtrl::DecidePushButton() {
    for (CPushButtonUi* prompt : m_pushButton) {
        if (IsGlyphOnePrompt(prompt)) {
            // Decides the first match alone, even if further prompts with glyph 1 are active;
            // ClosePushButton handles all of them.
            prompt->Decide();
            return;
        }
    }
}

void CCommonUiCtrl::ClosePushButton() {
    for (CPushButtonUi* prompt : m_pushButton) {
        if (IsGlyphOnePrompt(prompt)) {
            // A reset instead of Close, so the prompt does not go through the closing state.
            prompt->ResetAllAnim();
        }
    }
}

bool CCommonUiCtrl::IsPushButtonActive() {
    return std::any_of(std::begin(m_pushButton), std::end(m_pushButton), IsGlyphOnePrompt);
}

// Unlike ClosePushButton, this takes every prompt, whatever its glyph and whether active or not.
void CCommonUiCtrl::ResetPushButtons() {
    for (CPushButtonUi* prompt : m_pushButton) {
        if (prompt != nullptr) {
            prompt->ResetAllAnim();
        }
    }
}

void CCommonUiCtrl::SetPushButtonFlag(bool flag) {
    for (CPushButtonUi* prompt : m_pushButton) {
        // Does not ask for an active prompt, so the flag also reaches one that is hidden at the
        // moment.
        if (prompt != nullptr && prompt->GetGlyph() == 1) {
            prompt->SetVisibleFlag(flag);
        }
    }
}

void CCommonUiCtrl::OpenWipe() {
    if (Ready("OpenWipe")) {
        m_wipe[0]->Open();
        // The first animation step is taken here; the draw side gets it at the next UpdateLayout.
        m_wipe[0]->UpdateAnim(1.0f);
    }
}

void CCommonUiCtrl::OpenWipe2() {
    if (Ready("OpenWipe2")) {
        m_wipe[1]->Open();
        m_wipe[1]->UpdateAnim(1.0f);
    }
}

// With onlyWhenActive false, Close is called even on a wipe that is hidden.
void CCommonUiCtrl::CloseWipe(bool onlyWhenActive) {
    if (m_block != nullptr && (!onlyWhenActive || m_wipe[0]->IsActive())) {
        m_wipe[0]->Close();
    }
}

void CCommonUiCtrl::CloseWipe2(bool onlyWhenActive) {
    if (m_block != nullptr && (!onlyWhenActive || m_wipe[1]->IsActive())) {
        m_wipe[1]->Close();
    }
}

bool CCommonUiCtrl::IsWipeWait() {
    return m_block != nullptr && m_wipe[0]->IsActive() && m_wipe[0]->IsWait();
}

bool CCommonUiCtrl::IsWipe2Wait() {
    return m_block != nullptr && m_wipe[1]->IsActive() && m_wipe[1]->IsWait();
}

// True when at least one of the two wipes has finished opening and is waiting; a wipe still moving
// does not count.
bool CCommonUiCtrl::IsWipeCovering() {
    return IsWipeWait() || IsWipe2Wait();
}

void CCommonUiCtrl::CloseWipeAll() {
    CloseWipe(true);
    CloseWipe2(true);
}

// Resets both wipes directly, without the closing that CloseWipeAll starts.
void CCommonUiCtrl::ResetWipes() {
    if (m_block != nullptr) {
        m_wipe[0]->ResetAllAnim();
        m_wipe[1]->ResetAllAnim();
    }
}

void CCommonUiCtrl::SetButtonGlyph(std::int32_t slot, std::int32_t glyph) {
    // Glyphs 0..7 are the first names of the button-glyph table.
    if (glyph < 0 || glyph > 7) {
        return;
    }
    SetButtonImage(slot, kGlyphTextureFile, ButtonGlyphName(glyph));
}

// Slots 0, 1 and 2 are parts 3, 2 and 4 of the message window, so slot numbers cannot be used as
// part numbers. Other slots are ignored.
void CCommonUiCtrl::SetButtonImage(std::int32_t slot, FileId file, const char* image) {
    if (!Ready("SetButtonImage") || slot < 0 || slot > 2) {
        return;
    }
    m_message->SetPartImage(kGlyphParts[slot], file, image, kGlyphSlot);
}

// Reports whether the widget is active; an index out of range or a missing widget gives false.
bool CCommonUiCtrl::IsWidgetFlagSet(std::int32_t index) {
    CComUiBase* w = GetWidget(index);
    return w != nullptr && w->IsActive();
}

void CCommonUiCtrl::OpenKabegami(std::int32_t kind) {
    // While the kabegami is active, a request for another kind is ignored; it has to be hidden
    // before the kind can change.
    if (Ready("OpenKabegami") && !m_kabegami->IsActive()) {
        m_kabegami->SetKind(kind);
        m_kabegami->Open();
    }
}

void CCommonUiCtrl::ShowWallPaper(std::int32_t kind) {
    // Only kind 2 has an effect here, and a wallpaper already showing is not started again.
    if (Ready("ShowWallPaper") && kind == 2 && !m_wallPaper00->IsActive()) {
        m_wallPaper00->ShowLoop();
    }
}

void CCommonUiCtrl::OpenComListText(std::int32_t titleId, std::int32_t count, const std::int32_t* ids,
                                    const std::int32_t* descIds, const Vector4* position) {
    if (Ready("OpenComListText")) {
        m_comListText->OpenList(0, titleId, count, ids, descIds,
                                position != nullptr ? *position : Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    }
}

void CCommonUiCtrl::CloseComListText() {
    if (m_block != nullptr && m_comListText->IsActive()) {
        m_comListText->Close();
    }
}

bool CCommonUiCtrl::IsComListTextWaiting() {
    return m_block != nullptr && m_comListText->IsShownAndWaiting();
}

void CCommonUiCtrl::OpenTutorial(std::int32_t kind, std::int32_t mode) {
    if (Ready("OpenTutorial")) {
        // Pictures, kind and mode are set before Open, so the page does not open with the content
        // of the page before.
        m_tutorial->SetTutorial(kind, mode);
        m_tutorial->Open();
    }
}

bool CCommonUiCtrl::IsTutorialClosed() {
    // A page that cannot be shown counts as closed, so a scene waiting for the player to close it
    // goes on.
    return m_block == nullptr || !m_tutorial->IsActive();
}

void CCommonUiCtrl::SetVoiceCaption(const char* text, const char* cueName) {
    if (Ready("SetVoiceCaption")) {
        // The same path as the sound layer's hook, so a lone "*" is skipped and a null text hides
        // the caption here too.
        ShowVoiceCaption(m_caption, m_captionMode, text, cueName);
    }
}

void CCommonUiCtrl::SetVoiceCaptionEx(const char* text, const char* cueName, float duration) {
    if (!Ready("SetVoiceCaptionEx") || IsSkippedCaption(text)) {
        return;
    }
    CVoiceCaption* caption = PickVoiceCaption(m_caption[0], m_caption[1], m_caption[2], m_captionMode);
    // Ends by time, not by voice: the timer keeps the cue name but does not ask about it in the
    // timed phases. The delay of 0 lets the caption open at its next timer step, and a null text
    // hides it.
    caption->SetTimedCaption(text, cueName, 0.0f, duration, 1, kCaptionLevel);
}

void CCommonUiCtrl::OpenBossWarning() {
    if (Ready("OpenBossWarning")) {
        m_bossWarning->Open();
        m_bossWarning->UpdateAnim(1.0f);
    }
}

bool CCommonUiCtrl::IsBossWarningDone() {
    // Counts as done without widgets, so that nothing waits for a warning that cannot play.
    return m_block == nullptr || m_bossWarning->IsDone();
}

void CCommonUiCtrl::CloseBossWarning() {
    if (m_block != nullptr && m_bossWarning->IsActive()) {
        m_bossWarning->Close();
    }
}

bool CCommonUiCtrl::IsSaveUiClosed() {
    return m_block == nullptr || !m_saveUi->IsActive();
}

std::int32_t CCommonUiCtrl::GetSaveUiResult() {
    // Gives -1 until the save list is both hidden and finished with its work. Only then is the
    // last slot a final answer.
    if (m_block == nullptr || m_saveUi->IsActive() || m_saveUi->IsBusy()) {
        return -1;
    }
    return CSaveUI::GetLastSlot();
}

bool CCommonUiCtrl::IsAnySaveSlotMarked() {
    return m_block != nullptr && m_saveUi->HasAnyData();
}

// Changes every 15 counts: 0 to 14 show no dots, 37 shows two, and from 45 on it stays at three
// because the counter is held at 59 for the lookup. Null while not armed, which DrawNowLoading
// takes as nothing to draw.
const char* CNowLoading::Text() const {
    if (!m_armed) {
        return nullptr;
    }
    static constexpr const char* kTexts[4] = {"Now Loading", "Now Loading.", "Now Loading..",
                                              "Now Loading..."};
    return kTexts[std::min(m_counter, 59) / 15];
}

void CNowLoading::DrawNowLoading() const {
    const char* text = Text();
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    // Needs a current font, since the position is worked out from its line height.
    if (text == nullptr || font == nullptr) {
        return;
    }
    const auto line = static_cast<float>(font->GetLineHeight());
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    // Sits in the lower right corner with a margin of 32 and a width of 14 line heights set aside.
    // A line height of 40 gives x 1328 and y 1008. The left edge is fixed by this and not by the
    // text, so the words stay still while the dots come and go.
    param.m_fX = 1920.0f - 14.0f * line - 32.0f;
    param.m_fY = 1080.0f - line - 32.0f;
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::FontPrintParam(text, &param, &device);
}
