/*
 * Runs three common widgets: the subtitles of spoken lines, the tutorial page and the level-up
 * call. A subtitle starts in the sound layer's hook, which hands over a cue and a text; the bound
 * mode picks one of three captions, and that caption's timer then tells each update whether to
 * open or close it. Requests and updates write the live fields, UpdateLayout copies them to the
 * draw fields, and DrawText prints from those copies. The binding is shared by the whole file and
 * holds bare pointers, so it has to be undone before the captions are destroyed.
 */
#include "Ui/ComUi/VoiceCaption.h"

#include "Game/Global/GameCom.h"
#include "Game/Sound/SoundGameWork.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Has to match the layout numbers the controller gives its second and third captions (14 and 15),
// since DrawText picks the alignment by comparing them with GetLayoutIndex. A layout that matches
// neither prints with the alignment of the first caption.
constexpr std::int32_t kLeftCaptionLayout = 14;
constexpr std::int32_t kRightCaptionLayout = 15;
constexpr std::uint32_t kCloseButton = 0x4000;

// The hook passes just a cue and a text, so the target captions are found through this. The mode
// is held as a pointer and read anew for each line: a change of mode counts from the next line
// without binding again.
struct CaptionBinding {
    CVoiceCaption* captions[3] = {};
    const std::int32_t* mode = nullptr;
};
CaptionBinding g_captions;

// The hook gives the cue first, ShowVoiceCaption takes the text first. A binding without a mode
// counts as mode 0, and an empty binding has null captions, which ShowVoiceCaption passes over.
void OnVoiceLine(const char* cueName, const char* text) {
    ShowVoiceCaption(g_captions.captions, g_captions.mode != nullptr ? *g_captions.mode : 0, text, cueName);
}

} // namespace

// Compares the whole string: "*" is skipped, "**" is not. Null gives false, so that it still
// reaches the caption, which takes it as the request to hide.
bool IsSkippedCaption(const char* text) {
    return text != nullptr && std::strcmp(text, "*") == 0;
}

void ShowVoiceCaption(CVoiceCaption* const (&captions)[3], std::int32_t mode, const char* text,
                      const char* cueName) {
    CVoiceCaption* caption = PickVoiceCaption(captions[0], captions[1], captions[2], mode);
    // A skipped line leaves the caption as it is, including an earlier text that is still showing.
    if (caption != nullptr && !IsSkippedCaption(text)) {
        caption->SetVoiceCaption(text, cueName, 1, 1, kCaptionLevel);
    }
}

// --- voice captions ---

CVoiceCaption* PickVoiceCaption(CVoiceCaption* first, CVoiceCaption* second, CVoiceCaption* third,
                                std::int32_t mode) {
    // Values outside 1 and 2, such as 0, 3 or -1, fall back to the first caption.
    return mode == 1 ? second : mode == 2 ? third : first;
}

void BindVoiceCaptions(CVoiceCaption* first, CVoiceCaption* second, CVoiceCaption* third,
                       const std::int32_t* mode) {
    // Filled before the hook goes in, so that the first line to arrive already finds its captions.
    g_captions = {{first, second, third}, mode};
    // The hooks are replaced as a whole set. Reading them first and changing one entry keeps the
    // others installed.
    SoundGameWorkHooks hooks = GetSoundGameWorkHooks();
    hooks.showVoiceCaption = OnVoiceLine;
    SetSoundGameWorkHooks(hooks);
}

void UnbindVoiceCaptions() {
    SoundGameWorkHooks hooks = GetSoundGameWorkHooks();
    // Reverse order of the binding: first no new line can arrive, then the pointers are dropped.
    hooks.showVoiceCaption = nullptr;
    SetSoundGameWorkHooks(hooks);
    g_captions = {};
}

// Leaves the draw side alone. The next UpdateLayout sees m_textSet false and stops the printing
// there.
void CVoiceCaption::ClearOwn() {
    m_text[0] = '\0';
    m_textSet = false;
    m_timer.Clear();
    m_level = 0.0f;
    m_flagA = m_flagB = m_inFront = m_visible = 0;
}

void CVoiceCaption::Init() {
    CComUiBase::Init();
    ResetAllAnim();
}

void CVoiceCaption::ResetAllAnim() {
    CComUiBase::ResetAllAnim();
    ClearOwn();
}

bool CVoiceCaption::TakeCaption(const char* text, std::uint8_t flagB, float level) {
    if (text == nullptr) {
        // Clears the timer too, so a voice followed until now can no longer end or reopen
        // anything.
        ResetAllAnim();
        return false;
    }
    // The text goes in as an argument of "%s", so a percent sign in a spoken line prints as it
    // stands.
    std::snprintf(m_text, sizeof(m_text), "%s", text);
    m_textSet = true;
    m_flagB = flagB;
    m_level = level;
    // Each new text drops the caption back behind the wipes; SetInFront has to be called after the
    // text is set, not before.
    m_inFront = 0;
    return true;
}

void CVoiceCaption::SetVoiceCaption(const char* text, const char* cueName, std::uint8_t flagA,
                                    std::uint8_t flagB, float level) {
    if (!TakeCaption(text, flagB, level)) {
        return;
    }
    m_timer.StartVoice(cueName);
    m_flagA = flagA;
    // A voice caption shows at once, even if its voice is still being prepared. The timer is used
    // just to find its end.
    m_visible = 1;
    Open();
}

void CVoiceCaption::SetTimedCaption(const char* text, const char* cueName, float delay, float duration,
                                    std::uint8_t flagB, float level) {
    if (!TakeCaption(text, flagB, level)) {
        return;
    }
    m_timer.StartTimed(cueName, delay, duration);
    m_flagA = 0;
    // Hides the text, also that of a caption shown before, until the timer answers kOpen. With a
    // delay of 0 this comes at the first update whose frame factor is above zero.
    m_visible = 0;
}

void CVoiceCaption::Update(float frameFactor) {
    // The caption's timing follows the game clock; its animation ignores slow motion and hit stop.
    switch (m_timer.Step(Vyxlib::GetGameTime().scaledFactor)) {
    case CCaptionTimer::Action::kOpen:
        m_visible = 1;
        Open();
        break;
    case CCaptionTimer::Action::kEnd:
        // The text goes at the next UpdateLayout, while the layout itself still plays its closing
        // animation.
        m_textSet = false;
        m_inFront = 0;
        Close();
        break;
    case CCaptionTimer::Action::kNone:
        break;
    }
    // Runs after the switch, so an Open or Close made there is already in effect for this update.
    CComUiBase::Update(frameFactor);
}

void CVoiceCaption::UpdateLayout() {
    CComUiBase::UpdateLayout();
    // Both are needed: a timed caption has its text during the delay but is not visible yet, and
    // an ended one is still marked visible but has no text.
    m_drawShown = m_textSet && m_visible != 0;
    if (m_drawShown) {
        std::memcpy(m_drawText, m_text, sizeof(m_drawText));
    }
    m_drawPos = ProjectPartAnchor(*this, 0, 0);
}

void CVoiceCaption::DrawText() {
    if (!m_drawShown || m_drawState == kUiHidden) {
        return;
    }
    std::int32_t alignH = 2, alignV = 2;
    if (GetLayoutIndex() == kLeftCaptionLayout) {
        alignH = 0;
        alignV = 0;
    } else if (GetLayoutIndex() == kRightCaptionLayout) {
        alignH = 1;
        alignV = 0;
    }
    // Latin and Hangul lines print larger than the ideographic ones.
    const float scale = CGameCom::GetLanguage() <= 2 ? 1.5f : 1.0f;
    Vyxlib::CFontParam param = ComUiTextParam(m_drawPos.x, m_drawPos.y, kWhite, alignH, alignV, scale);
    Vyxlib::SelectFont(0);
    ComUiPrint(m_drawText, param);
}

// Turns layout units (1920 by 1080, y downwards) into clip space (-1 to 1, y upwards). For x 960,
// y 270, width 480 and height 270 this gives left 0, right 0.5, top 0.5 and bottom 0.
void CVoiceCaption::DrawBox(float x, float y, float width, float height, const float color1[4],
                            const float color2[4], const float color3[4], const float color4[4]) {
    const float left = x / 1920.0f * 2.0f - 1.0f;
    const float right = (x + width) / 1920.0f * 2.0f - 1.0f;
    const float top = 1.0f - y / 1080.0f * 2.0f;
    const float bottom = 1.0f - (y + height) / 1080.0f * 2.0f;
    // Corners run top left, top right, bottom left, bottom right, and color1 to color4 follow the
    // same order.
    const Vyxlib::C2DVertexColor quad[4] = {
        {left, top, 0.0f, color1[0], color1[1], color1[2], color1[3]},
        {right, top, 0.0f, color2[0], color2[1], color2[2], color2[3]},
        {left, bottom, 0.0f, color3[0], color3[1], color3[2], color3[3]},
        {right, bottom, 0.0f, color4[0], color4[1], color4[2], color4[3]},
    };
    const Vyxlib::CImmediateRenderDevice device;
    Vyxlib::C2D::RenderQuad(1, quad, &device, MakeShaderTag("2d00"));
}

// --- the tutorial page ---

void CTutorialUiQVX::Init() {
    // With mode -1 the title and description rules both return false, so neither is printed before
    // SetTutorial.
    m_mode = -1;
    CComUiBase::Init();
}

void CTutorialUiQVX::Exit() {
    m_mode = -1;
    CComUiBase::Exit();
}

void CTutorialUiQVX::SetTutorial(std::int32_t kind, std::int32_t mode) {
    m_mode = mode;
    m_kind = kind;
    const TutorialPictures pictures = TutorialPicturesOf(kind, mode);
    // Kinds without pictures keep those of the page before, but the new kind and mode are already
    // stored for the texts.
    if (pictures.textureFile < 0) {
        return;
    }
    SetPartPicture(1, 1, pictures.textureFile, pictures.slot1);
    SetPartPicture(1, 2, pictures.textureFile, pictures.slot2);
}

// Does the stepping itself instead of calling the base's Update. The else-if chain allows one
// change of state per update, and the animation advances afterwards in the new state.
void CTutorialUiQVX::Update(float frameFactor) {
    if (m_state == kUiHidden) {
        return;
    }
    if (m_state == kUiOpening && !IsAnimPlaying(-1)) {
        OnOpenEnd();
        StartLoop();
    } else if (m_state == kUiWaiting) {
        const Vyxlib::CPad pad(0);
        // Asked in the waiting state alone, so a press during the opening animation does not close
        // the page.
        if ((pad.m_pressed & kCloseButton) != 0 || Vyxlib::IsMouseLeftClicked()) {
            CriLib::CSound::Play(kUiSeDecide, 0.0f, 1.0f, 1.0f, 0, 0, -1);
            Close();
        }
    } else if (m_state == kUiClosing && !IsAnimPlaying(-1)) {
        OnCloseEnd();
    }
    UpdateAnim(frameFactor);
}

void CTutorialUiQVX::UpdateLayout() {
    CComUiBase::UpdateLayout();
    m_drawMode = m_mode;
    m_drawKind = m_kind;
    // Anchor 0 carries the title, 1 the description and 2 the close prompt.
    for (std::int32_t a = 0; a < 3; ++a) {
        m_drawPos[a] = ProjectPartAnchor(*this, 0, a);
    }
}

void CTutorialUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    // A slot that is not ready is not selected; the text then prints with the font selected
    // before.
    if (Vyxlib::IsFontSlotDrawReady(1)) {
        Vyxlib::SelectFont(1);
    }
    std::int32_t entry = 0;
    if (TutorialTitleEntry(m_drawKind, m_drawMode, &entry)) {
        Vyxlib::CFontParam param = ComUiTextParam(m_drawPos[0].x, m_drawPos[0].y, kWhite, 0, 2);
        ComUiPrint(Vyxlib::GetSystemText(3, entry), param);
    }
    if (TutorialDescriptionEntry(m_drawKind, m_drawMode, &entry)) {
        if (Vyxlib::IsFontSlotDrawReady(0)) {
            Vyxlib::SelectFont(0);
        }
        char text[1024];
        Vyxlib::ReplaceButtonTag(Vyxlib::GetSystemText(3, entry), text, sizeof(text), false);
        Vyxlib::CFontParam param = ComUiTextParam(m_drawPos[1].x, m_drawPos[1].y, kWhite, 2, 2, 1.2f);
        ComUiPrint(text, param);
    }
    if (Vyxlib::IsFontSlotDrawReady(2)) {
        Vyxlib::SelectFont(2);
    }
    const int device = Vyxlib::GetInputDeviceMode();
    const char* prompt = device == 1 ? Vyxlib::GetSystemText(2, 3119) : Vyxlib::GetButtonText(0, device);
    Vyxlib::CFontParam param = ComUiTextParam(m_drawPos[2].x, m_drawPos[2].y, kWhite, 1, 2);
    ComUiPrint(prompt, param);
}

// --- the level-up call ---

bool CLevelUpCall::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool built = CComUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_numberPicture[0] = FindPictureSlot(2, "aui_tex_comb_num0");
    m_numberPicture[1] = FindPictureSlot(2, "aui_tex_comb_num1");
    m_markObject = GetObjectIndex(2, "dani00");
    // Part 2 stays out of sight until Show turns it on.
    SetPartVisible(2, false);
    return built;
}

void CLevelUpCall::Show(std::int32_t value, const Vector4& position) {
    m_value = value;
    m_position = position;
    // Enters the waiting state directly, without Open. The wait track is the whole performance,
    // and Update hides the widget when it ends.
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, false, -1, 1.0f);
    SetPartsPos(position, 1);
    SetPartsPos(position, 2);
    SetPartVisible(2, true);
}

void CLevelUpCall::Update(float frameFactor) {
    if (m_state == kUiHidden) {
        return;
    }
    UpdateAnim(frameFactor);
    // Tested after the animation step, so the call is hidden in the same update in which its track
    // runs out, with no closing phase.
    if (!IsAnimPlaying(-1)) {
        m_state = kUiHidden;
    }
}
