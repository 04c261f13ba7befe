/*
 * Runs the parts of the battle HUD, among them the clock, the item and level-up panels, the
 * compass, the talk window, the mission title and call-out, and the player and boss gauges. Parts
 * that open and close move through the states hidden, opening, waiting and closing, and the end of
 * an animation usually decides the next state. SetUp looks up joints and picture slots by name,
 * and later steps use the stored indices. Update changes live values and queues pictures;
 * UpdateLayout then applies the queue and takes the copies drawing reads. Small free functions
 * turn game values into digits, lengths and icon places.
 */
#include "Ui/Hud/HudParts.h"

#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/Hud/ActionUI.h"
#include "Ui/Hud/HudSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTrackWarning = 2;

// The opening state of a part that loops once its open animation has ended.
void StepOpening(CUiBase& ui, float f) {
    // The animation moves before the test, so its end is seen in the same step and the loop
    // follows without a gap.
    ui.UpdateAnim(f);
    if (!ui.IsAnimPlaying(-1)) {
        ui.StartLoop();
    }
}

void CopyText(char* to, std::size_t size, const char* from) {
    // A text that is too long is cut at size - 1 bytes and still ends in zero; null is copied as
    // an empty text.
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

} // namespace

// --- text fade ---

bool HudTextFade::Step(float f) {
    // Alpha changes by 0.1 per unit of f, so with f = 1 the old text takes about ten steps to go
    // and the new one about ten to come.
    const float d = f * 0.1f;
    switch (state) {
    case kOut:
        alpha -= d;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            // The swap gets a step of its own. The next call returns true, once per fade, and the
            // caller changes the text while alpha is 0 and nothing of it can be seen.
            state = kSwap;
        }
        return false;
    case kSwap:
        state = kIn;
        return true;
    case kIn:
        alpha += d;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            state = kIdle;
        }
        return false;
    default:
        return false;
    }
}

// Moves the window's state, timer and fade, and tells the caller what is left to do: put in the
// new text on kSwap, hide its parts on kClosed. It does not advance the animation; the caller
// still has to run UpdateAnim.
TextWindowStep StepTextWindow(CUiBase& window, float& timer, HudTextFade& fade, float f) {
    switch (window.GetState()) {
    case kUiOpening:
        if (!window.IsAnimPlaying(-1)) {
            window.StartLoop();
        }
        return TextWindowStep::kNothing;
    case kUiWaiting:
        // A negative timer means no time limit, and the window stays until something else closes
        // it. A timer of 30 with f = 1 passes 0 on the 31st step; the window then closes and the
        // timer goes back to -1.
        if (timer >= 0.0f) {
            timer -= f;
            if (timer < 0.0f) {
                window.Close();
                timer = -1.0f;
            }
        }
        return fade.Step(f) ? TextWindowStep::kSwap : TextWindowStep::kNothing;
    case kUiClosing:
        if (!window.IsAnimPlaying(-1)) {
            // kClosed is reported once: the state is hidden from here on, and the next call ends
            // in the default branch.
            window.SetState(kUiHidden);
            return TextWindowStep::kClosed;
        }
        return TextWindowStep::kNothing;
    default:
        return TextWindowStep::kNothing;
    }
}

// --- picture hand-over ---

void CHudPart::QueuePicture(std::int32_t castPart, std::int32_t slot, FileId file, std::int32_t picture) {
    // A slot queued again before the next layout step keeps its entry and takes the newest file
    // and picture. A digit that changes at each Update thus fills one entry, not one per change.
    for (std::int32_t k = 0; k < m_queued; ++k) {
        Picture& queued = m_pictures[k];
        if (queued.castPart == castPart && queued.slot == slot) {
            queued.file = file;
            queued.picture = picture;
            return;
        }
    }
    // When kQueued different slots are waiting, a further one is not taken.
    if (m_queued < kQueued) {
        m_pictures[m_queued++] = {castPart, slot, picture, file};
    }
}

// Update only queues, and the pictures change here in the layout step. Overrides of UpdateLayout
// that skip the base step for an inactive part still call this first, so pictures queued while a
// part is hidden are in place when it opens.
void CHudPart::ApplyPictures() {
    for (std::int32_t k = 0; k < m_queued; ++k) {
        const Picture& queued = m_pictures[k];
        SetPartPicture(queued.castPart, queued.slot, queued.file, queued.picture);
    }
    m_queued = 0;
}

void CHudPart::UpdateLayout() {
    ApplyPictures();
    CUiBase::UpdateLayout();
}

// --- timer ---

HudClock HudClockOf(float timeLimitFrames, float elapsedFrames) {
    HudClock clock;
    // Times are in frames, 60 to the second. With a limit of 18000 and 3630 elapsed, r is 239.5,
    // which gives 3 minutes and 59 seconds; the fraction is dropped.
    const float r = (timeLimitFrames - elapsedFrames) / 60.0f;
    // Once the time has run out, minutes and seconds keep the values HudClock starts with, and
    // warn is set because r is below 60.
    if (r > 0.0f) {
        const auto whole = static_cast<std::int64_t>(r);
        clock.seconds = static_cast<std::int32_t>(whole % 60);
        clock.minutes = static_cast<std::int32_t>((whole / 60) % 100);
    }
    // By the time itself: at 100:00 the minutes read 0 but a minute is far from over.
    clock.warn = r < 60.0f;
    return clock;
}

void CActionTimerQVX::ResetAllAnim() {
    CUiBase::ResetAllAnim();
    m_shown = 0;
    // A reset decides whether the clock shows at all: not in game mode 1, and not with a negative
    // limit. Update and UpdateLayout rely on m_shown and do not ask again.
    if (GetPlayWork().gameMode != 1 && sMsnWrk.timeLimit >= 0.0f) {
        m_shown = 1;
        StartLoop();
    }
}

void CActionTimerQVX::Update(float f) {
    if (m_shown == 0 || !IsActive()) {
        return;
    }
    m_clock = HudClockOf(sMsnWrk.timeLimit, sMsnWrk.elapsed);
    // Tens and ones of the minutes, then of the seconds, for picture slots 4 to 7: 7 minutes and 5
    // seconds give 0, 7, 0, 5.
    const std::int32_t digits[4] = {m_clock.minutes / 10, m_clock.minutes % 10, m_clock.seconds / 10,
                                    m_clock.seconds % 10};
    for (std::int32_t k = 0; k < 4; ++k) {
        QueuePicture(1, 4 + k, kHudNumberPack, kHudDigitPicture + digits[k]);
    }
    // The test on the current track keeps the warning loop from being started again in each frame
    // of the last minute.
    if (m_clock.warn && GetPartTrack(0) != kTrackWarning) {
        PlayAnim(kTrackWarning, true, -1, 1.0f);
    }
    CUiBase::Update(f);
}

void CActionTimerQVX::UpdateLayout() {
    ApplyPictures();
    if (m_shown != 0 && IsActive()) {
        CUiBase::UpdateLayout();
    }
}

// --- item display ---

std::int32_t CActionItemQVX::IconOf(std::int32_t item) {
    // Indexed by item id; ids 7 and 8 share icon 27. The -1 for any other id is what makes
    // PushItem and ShowItem refuse it.
    static constexpr std::int32_t kIcons[kItemKinds] = {28, 29, 30, 31, 24, 25, 26, 27, 27};
    return item >= 0 && item < kItemKinds ? kIcons[item] : -1;
}

void CActionItemQVX::ClearOwn() {
    m_timer = 0.0f;
    m_count = 0;
    m_shownItem = -1;
    std::fill(std::begin(m_queue), std::end(m_queue), 0);
}

void CActionItemQVX::Init() {
    CUiBase::Init();
    ClearOwn();
}

void CActionItemQVX::Exit() {
    CUiBase::Exit();
    ClearOwn();
}

void CActionItemQVX::ResetAllAnim() {
    ClearOwn();
}

bool CActionItemQVX::PushItem(std::int32_t item) {
    // An id without an icon or texts would show an empty panel.
    if (IconOf(item) < 0 || m_count >= kQueueSize) {
        return false;
    }
    m_queue[m_count++] = item;
    return true;
}

void CActionItemQVX::ShowItem(std::int32_t item) {
    const std::int32_t icon = IconOf(item);
    if (icon < 0) {
        return;
    }
    m_timer = 0.0f;
    m_shownItem = item;
    // Both blocks of system texts run in the order of the item ids: item 3 reads entries 972 and
    // 3087. A new item kind needs an entry in each block as well as an icon.
    SetText(1, 0, Vyxlib::GetSystemText(0, 969 + item));
    SetText(2, 0, Vyxlib::GetSystemText(2, 3084 + item));
    QueuePicture(1, 0, kHudNumberPack, icon);
}

void CActionItemQVX::Update(float f) {
    switch (m_state) {
    case kUiHidden:
        // Items show one after another. The next leaves the queue only when the panel is hidden
        // again, so items pushed meanwhile wait in the order they came.
        if (m_count > 0) {
            ShowItem(m_queue[0]);
            Open();
            // The remaining items move up one place. The ranges overlap, which std::copy allows
            // when copying towards the front.
            std::copy(m_queue + 1, m_queue + m_count, m_queue);
            --m_count;
        }
        break;
    case kUiOpening:
        StepOpening(*this, f);
        break;
    case kUiWaiting:
        // The time counts from the end of the opening, since ShowItem set it to 0 and only this
        // state adds to it. The panel closes after 60 units of f.
        m_timer += f;
        if (m_timer >= 60.0f) {
            Close();
        }
        UpdateAnim(f);
        break;
    case kUiClosing:
        StepClosing();
        UpdateAnim(f);
        break;
    default:
        break;
    }
}

void CActionItemQVX::UpdateLayout() {
    ApplyPictures();
    if (IsActive()) {
        CUiBase::UpdateLayout();
    } else {
        // The base layout step is skipped for an inactive panel, so the state is copied by hand;
        // otherwise the draw side would keep the last active one.
        m_drawState = m_state;
    }
}

void CActionItemQVX::SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) {
    const bool name = layoutIndex == 1;
    const float colour[4] = {1.0f, name ? 0.86f : 1.0f, name ? 0.33f : 1.0f, 1.0f};
    std::copy(colour, colour + 4, param.m_Color);
    param.m_fScaleX = param.m_fScaleY = name ? 0.6f : 0.5f;
    param.m_iAlignH = 0;
    param.m_iAlignV = 2;
}

// --- level-up display ---

bool CActionLevelUpQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                              bool drawSideTexts) {
    const bool ready = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    static const char* const kSlots[4] = {"tex_num6", "tex_num7", "tex_num8", "tex_num9"};
    for (std::int32_t k = 0; k < 4; ++k) {
        // A slot that is not found comes back negative and is stored as 0, so SetNumbers can use
        // the index as it is.
        m_slots[k] = std::max(0, FindPictureSlot(1, kSlots[k]));
    }
    return ready;
}

void CActionLevelUpQVX::SetNumbers(std::int32_t a, std::int32_t b) {
    // Two digits are shown for each number. For 9 and 12 the tens are 0 and 1 and the ones 9 and
    // 2, so the slots get 0, 1, 9, 2.
    const std::int32_t tensA = (a / 10) % 10;
    const std::int32_t tensB = (b / 10) % 10;
    // tex_num6, tex_num7, tex_num8, tex_num9: tens of a, tens of b, ones of a, ones of b.
    const std::int32_t digits[4] = {tensA, tensB, a % 10, b % 10};
    for (std::int32_t k = 0; k < 4; ++k) {
        m_pictures[k] = kHudDigitPicture + digits[k];
        QueuePicture(1, m_slots[k], kHudNumberPack, m_pictures[k]);
    }
    // Here 1 hides the object and 0 shows it, the other way round from SetPartVisible. A leading
    // zero is hidden, so 9 does not read as 09.
    SetObjectVisibleByName(1, "num_10_0", tensA == 0 ? 1 : 0);
    SetObjectVisibleByName(1, "num_10_1", tensB == 0 ? 1 : 0);
    Open();
}

void CActionLevelUpQVX::Update(float f) {
    if (!IsActive()) {
        return;
    }
    // The panel has no waiting state: when its open animation ends, it goes straight to hidden.
    if (m_state == kUiOpening && !IsAnimPlaying(-1)) {
        m_state = kUiHidden;
    }
    UpdateAnim(f);
}

// Runs the same course as the level-up panel: open once, then hide, without a loop between.
void CActionInochiQVX::Update(float f) {
    if (!IsActive()) {
        return;
    }
    if (m_state == kUiOpening && !IsAnimPlaying(-1)) {
        m_state = kUiHidden;
    }
    UpdateAnim(f);
}

const char* CActionInochiPadQVX::PromptOf(std::int32_t inputMode) {
    // The devices' names, pad first.
    static const char* const kDeviceNames[2] = {"Controller", "Keyboard and mouse"};
    // Mode 1 reads its prompt from the system texts; mode 2 gives the second device name, and any
    // other mode the first.
    if (inputMode == 1) {
        return Vyxlib::GetSystemText(2, 3119);
    }
    return kDeviceNames[inputMode == 2 ? 1 : 0];
}

bool CActionInochiPadQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                bool drawSideTexts) {
    const bool ready = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // The layout's own text stays empty, because Draw prints the prompt itself.
    SetText(0, 0, "");
    return ready;
}

void CActionInochiPadQVX::UpdateLayout() {
    CHudPart::UpdateLayout();
    // The prompt is chosen here and kept, so a change of input device in the middle of a frame
    // does not reach Draw. Outside the waiting state it is null.
    m_drawPrompt = m_drawState == kUiWaiting ? PromptOf(Vyxlib::GetInputDeviceMode()) : nullptr;
    // The first part with a text anchor gives the position. If there is none, the prompt stays at
    // -100, off the screen.
    m_promptX = m_promptY = -100.0f;
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        if (m_textAnchor[k] >= 0) {
            m_promptX = m_parts[k].anchorX;
            m_promptY = m_parts[k].anchorY;
            break;
        }
    }
}

void CActionInochiPadQVX::Draw() {
    // This part is drawn in the waiting state only, so its opening and closing are not seen.
    if (m_drawState != kUiWaiting) {
        return;
    }
    CUiBase::Draw();
    if (m_drawPrompt == nullptr || m_drawPrompt[0] == 0 || !Vyxlib::IsFontSlotDrawReady(1)) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::SelectFont(1);
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    param.m_fX = m_promptX;
    param.m_fY = m_promptY;
    param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = param.m_Color[3] = 1.0f;
    param.m_fScaleX = param.m_fScaleY = 2.0f;
    param.m_iAlignH = 2;
    param.m_iAlignV = 2;
    Vyxlib::FontPrintParam(m_drawPrompt, &param, &device);
}

void CActionNemeLogoQVX::Update(float f) {
    if (m_state != kUiOpening) {
        return;
    }
    UpdateAnim(f);
    // When the animation has ended the part is reset, not looped; in any state but opening, Update
    // does nothing.
    if (!IsAnimPlaying(-1)) {
        ResetAllAnim();
    }
}

// --- compass ---

float CompassAngleOf(const Vector4& player, const Vector4& target, float cameraYaw) {
    // The heading is 0 along +z, and height plays no part. With yaw 0, a target straight along +z
    // gives 0 + pi = 3.14, and one along +x gives pi/2 + pi = 4.71.
    return std::atan2(target.x - player.x, target.z - player.z) - cameraYaw + 3.14159265f;
}

void CActionCompassQVX::Init() {
    CUiBase::Init();
    // A guide left from before must not be followed, as the object it points to may be gone.
    m_guide = nullptr;
}

bool CActionCompassQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                              bool drawSideTexts) {
    const bool ready = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_kunai = IsCastPartReady(1) ? GetJointIndexByName(1, "j_kunai") : -1;
    // The loop is started here because Update sets the state to waiting directly and never goes
    // through Open or StartLoop.
    PlayAnim(kUiTrackWait, true, 0, 1.0f);
    return ready;
}

void CActionCompassQVX::Update(float f) {
    // Without a guide, or a guide without a destination, there is nothing to point at.
    if (m_guide != nullptr && m_guide->destination != nullptr) {
        m_guide->destination->GetPos(&m_target);
        // The state follows the guide frame by frame, so the compass appears and goes without an
        // animation of its own.
        m_state = kUiWaiting;
    } else {
        m_state = kUiHidden;
    }
    if (IsActive()) {
        UpdateAnim(f);
    }
}

void CActionCompassQVX::OnPartJointApplied(std::int32_t c) {
    // The joint found in SetUp belongs to cast part 1; other parts need nothing.
    if (c != 1) {
        return;
    }
    const CActCharacter* player = GetLocalPlayerChara();
    if (player == nullptr) {
        // Hides the compass while there is no player. The next Update sets the state to waiting
        // again if the guide still has a destination.
        m_state = kUiHidden;
        return;
    }
    Vector4 at;
    player->GetPos(&at);
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    // With a camera, the angle comes from the flat offset to the target, with y left at 0. Without
    // one, the plain world heading is used, as if the camera's yaw were 0.
    m_angle = camera != nullptr ? actionui::GetYawToCamera(*camera, Vector4{m_target.x - at.x, 0.0f,
                                                                            m_target.z - at.z, 0.0f}) +
                                      3.14159265f
                                : CompassAngleOf(at, m_target, 0.0f);
    CastParts* rec = IsCastPartReady(c) ? GetPartsRecord(c) : nullptr;
    // The joint index was found in SetUp and the write goes into an array by that index, so it is
    // checked against the joint count of the model in place now.
    if (rec == nullptr || rec->jointScale == nullptr || rec->model == nullptr || m_kunai < 0 ||
        m_kunai >= static_cast<std::int32_t>(rec->model->GetJointCount())) {
        return;
    }
    // The joint turns about its own y axis.
    MatrixMulEulerRotation(&rec->jointScale[m_kunai], kIdentityMatrix, Vector4{0.0f, m_angle, 0.0f, 0.0f});
    SetPartsJointScaleFlag(c, m_kunai, 1);
}

// --- talk window ---

std::int32_t CActionTalkWindowQVX::FrameKindOf(std::int32_t chara) {
    // Characters 5 to 9 get frame 1, the group below frame 2, and any other id frame 0, a negative
    // one included. Begin adds the result to 20, so character 12 has frame picture 22.
    if (chara >= 5 && chara <= 9) {
        return 1;
    }
    if ((chara >= 10 && chara <= 14) || chara == 21 || chara == 47 || chara == 48) {
        return 2;
    }
    return 0;
}

void CActionTalkWindowQVX::ClearOwn() {
    // -1 means no time limit; a 0 here would close the window on its first waiting step.
    m_timer = -1.0f;
    m_name = nullptr;
    m_message = nullptr;
    m_fade = 0;
    m_alpha = 0.0f;
    m_buffer[0] = 0;
    m_pending[0] = 0;
}

void CActionTalkWindowQVX::Init() {
    CUiBase::Init();
    ClearOwn();
}

void CActionTalkWindowQVX::Exit() {
    CUiBase::Exit();
    ClearOwn();
}

bool CActionTalkWindowQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                 bool drawSideTexts) {
    ClearOwn();
    return CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
}

void CActionTalkWindowQVX::ResetAllAnim() {
    ClearOwn();
    SetPartVisible(1, false);
}

// The common start of Show and ShowSystemTalk. Ending the fade matters: one left over from the
// previous talk would otherwise bring in the old pending text over the new one.
void CActionTalkWindowQVX::Begin(std::int32_t frameKind) {
    m_timer = -1.0f;
    m_alpha = 1.0f;
    m_fade = 0;
    m_framePicture = 20 + frameKind;
    QueuePicture(1, 0, kHudNumberPack, m_framePicture);
    SetPartVisible(1, true);
}

void CActionTalkWindowQVX::WriteTexts() {
    SetText(1, 0, m_name);
    SetText(2, 0, m_message);
}

void CActionTalkWindowQVX::Show(std::int32_t nameId, std::int32_t frameKind, const char* message) {
    Begin(frameKind);
    // m_message takes the caller's pointer here, whereas ShowSystemTalk and a swap point it at
    // m_buffer.
    m_message = message;
    if (nameId < 0) {
        m_name = nullptr;
    } else {
        // Names lie four entries after the id, so character 5 reads entry 9. Character 95 has an
        // entry of its own, and a negative id shows no name.
        m_name = nameId == 95 ? Vyxlib::GetSystemText(2, 2621) : Vyxlib::GetSystemText(2, nameId + 4);
    }
    WriteTexts();
    Open();
}

void CActionTalkWindowQVX::SetSpeaker(std::int32_t chara, const char* message) {
    Show(chara, FrameKindOf(chara), message);
}

void CActionTalkWindowQVX::ShowSystemTalk(std::int32_t chara, std::int32_t line) {
    if (line < 0 || line > 10) {
        return;
    }
    Begin(FrameKindOf(chara));
    m_name = Vyxlib::GetSystemText(3, 373 + line);
    CopyText(m_buffer, sizeof m_buffer, Vyxlib::GetSystemText(3, 394 + line));
    m_message = m_buffer;
    WriteTexts();
    Open();
}

void CActionTalkWindowQVX::PushText(const char* text) {
    // Only a waiting window takes a further text; one pushed while it is opening or closing is
    // dropped.
    if (m_state != kUiWaiting) {
        return;
    }
    // The new text waits in m_pending while the old one fades out. A second push before the swap
    // replaces it, and because alpha is not reset the fade goes on from where it stands.
    m_fade = 1;
    CopyText(m_pending, sizeof m_pending, text);
}

void CActionTalkWindowQVX::Update(float f) {
    if (!IsActive()) {
        return;
    }
    // The fade is stepped on a local copy that is written back below, while the timer is changed
    // in place.
    HudTextFade fade{m_fade, m_alpha};
    switch (StepTextWindow(*this, m_timer, fade, f)) {
    case TextWindowStep::kSwap:
        // Runs at alpha 0, between fading out and fading in. The copy takes the size of m_buffer,
        // so both buffers must stay equally long.
        std::memcpy(m_buffer, m_pending, sizeof m_buffer);
        m_message = m_buffer;
        WriteTexts();
        break;
    case TextWindowStep::kClosed:
        // Begin shows this part again for the next talk.
        SetPartVisible(1, false);
        break;
    default:
        break;
    }
    m_fade = fade.state;
    m_alpha = fade.alpha;
    UpdateAnim(f);
}

void CActionTalkWindowQVX::UpdateLayout() {
    ApplyPictures();
    if (IsActive()) {
        CUiBase::UpdateLayout();
        m_drawAlpha = m_alpha; // the print reads this copy
    } else {
        m_drawState = m_state;
    }
}

void CActionTalkWindowQVX::SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) {
    param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = 1.0f;
    param.m_Color[3] = m_drawAlpha;
    param.m_fScaleX = param.m_fScaleY = 0.5f;
    param.m_iAlignH = 0;
    param.m_iAlignV = layoutIndex == 1 ? 2 : 0;
}

// --- mission title ---

namespace {

// One joint for each text, in the order of SetTitleText's index. kTitleStyles follows the same
// order, so the two tables must be changed together.
constexpr const char* kTitleJoints[CActionMittionTitleQVX::kTextCount] = {
    "j_ninmu_text_title",  "j_ninmu_text_time_headline",
    "j_ninmu_text_time",   "j_ninmu_text_target_headline",
    "j_ninmu_text_target", "j_text_place",
    "j_button_help",       "j_button_help1",
    "j_button_help2"};
// Font, scale and alignment of each text.
constexpr struct {
    std::int32_t font;
    float scale;
    std::int32_t alignH, alignV;
} kTitleStyles[CActionMittionTitleQVX::kTextCount] = {{1, 1.3f, 2, 1}, {1, 1.0f, 1, 2}, {1, 1.0f, 0, 2},
                                                      {1, 1.0f, 1, 2}, {1, 1.0f, 0, 2}, {1, 1.0f, 1, 2},
                                                      {0, 1.0f, 1, 2}, {0, 1.0f, 1, 2}, {0, 1.3f, 1, 2}};

} // namespace

bool CActionMittionTitleQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                                   bool drawSideTexts) {
    const bool ready = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    for (std::int32_t k = 0; k < kTextCount; ++k) {
        // -1 when the cast is not ready; UpdateLayout then puts that text off the screen.
        m_joints[k] = IsCastPartReady(1) ? GetJointIndexByName(1, kTitleJoints[k]) : -1;
        // SetUp empties both the live and the drawn texts, so titles have to be set after it.
        m_texts[k][0] = 0;
        m_drawTexts[k][0] = 0;
    }
    return ready;
}

void CActionMittionTitleQVX::Update(float f) {
    if (!IsActive()) {
        return;
    }
    UpdateAnim(f);
    // Full alpha in any state but opening, and also when the opening's progress cannot be read.
    m_fade = 1.0f;
    const UiPartInfo* part = GetPartInfo(0);
    const CastParts* rec = IsCastPartReady(1) ? GetPartsRecord(1) : nullptr;
    if (m_state == kUiOpening && part != nullptr && rec != nullptr && rec->motion != nullptr) {
        const UiTrack open = part->tracks[kUiTrackOpen];
        // The texts fade in along with the open track: if it runs from frame 10 to 40, frame 25
        // gives 15 / 30 = 0.5. A track without length counts as finished, which avoids dividing by
        // 0.
        const float length = static_cast<float>(open.end - open.start);
        m_fade =
            length > 0.0f
                ? std::clamp((rec->motion->GetFrame() - static_cast<float>(open.start)) / length, 0.0f, 1.0f)
                : 1.0f;
    }
}

void CActionMittionTitleQVX::UpdateLayout() {
    ApplyPictures();
    if (!IsActive()) {
        m_drawState = m_state;
        return;
    }
    for (std::int32_t k = 0; k < kTextCount; ++k) {
        if (m_joints[k] < 0) {
            m_x[k] = m_y[k] = -100.0f; // no joint: off screen
        } else {
            Matrix44 m;
            GetJointMatrix(&m, 1, m_joints[k], false);
            Vector4 p;
            (void)ProjectToScreen(&p, m);
            m_x[k] = p.x;
            m_y[k] = p.y;
        }
        // Draw reads this copy, so a SetTitleText call shows on the screen only after the next
        // layout step.
        std::memcpy(m_drawTexts[k], m_texts[k], kTextBytes);
    }
    m_drawFade = m_fade;
    CUiBase::UpdateLayout();
}

void CActionMittionTitleQVX::DrawText() {
    if (m_drawState == kUiHidden || m_drawFade <= 0.0f) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t k = 0; k < kTextCount; ++k) {
        // Empty texts are left out, and so are those whose font is not ready; the others are still
        // printed.
        if (m_drawTexts[k][0] == 0 || !Vyxlib::IsFontSlotDrawReady(kTitleStyles[k].font)) {
            continue;
        }
        Vyxlib::SelectFont(kTitleStyles[k].font);
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        param.m_fX = m_x[k];
        param.m_fY = m_y[k];
        param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = 1.0f;
        param.m_Color[3] = m_drawFade;
        param.m_fScaleX = param.m_fScaleY = kTitleStyles[k].scale;
        param.m_iAlignH = kTitleStyles[k].alignH;
        param.m_iAlignV = kTitleStyles[k].alignV;
        Vyxlib::FontPrintParam(m_drawTexts[k], &param, &device);
    }
}

void CActionMittionTitleQVX::SetTitleText(std::int32_t n, const char* text) {
    // An index outside the table is ignored here, and GetTitleText answers it with an empty text.
    if (n >= 0 && n < kTextCount) {
        CopyText(m_texts[n], kTextBytes, text);
    }
}

const char* CActionMittionTitleQVX::GetTitleText(std::int32_t n) const {
    return n >= 0 && n < kTextCount ? m_texts[n] : "";
}

// --- mission call-out ---

std::int32_t MissionCallForChara(std::int32_t chara) {
    const std::int32_t school = CGameCom::GetCharaSchool(chara);
    if (school < 0) {
        return 3;
    }
    // Schools 0 to 3 give call-outs 4 to 7, so school 2 gives 6. From school 4 on they share
    // call-out 4 with school 0; a character without a school got 3 above.
    return 4 + (school >= 4 ? 0 : school);
}

namespace {

// One call-out's sound and voice; a negative value means there is none. The player value goes to
// PlayHudSound together with the sound.
struct CallSound {
    SoundId sound;
    std::int32_t player;
    std::int32_t voice;
};
// Call-outs 1..10.
constexpr CallSound kCallSounds[10] = {
    {0x10000, 0, 99}, {0x50011, 1, 100}, {0x10020, 0, 98}, {-1, 0, 101}, {-1, 0, 102},
    {-1, 0, 103},     {-1, 0, 104},      {-1, 0, 106},     {-1, 0, 107}, {534, 0, -1},
};

} // namespace

void CActionMissionCallQVX::Init() {
    m_requested = -1;
    m_current = -1;
    CUiBase::Init();
}

// Only marks the call-out and makes its part visible. Opening, sound and voice wait for the next
// Update, and a second request before then replaces the first.
void CActionMissionCallQVX::Request(std::int32_t callout) {
    if (callout < 1 || callout > 10) {
        return;
    }
    // All ten parts are hidden first, so that one call-out shows at a time. The number of a
    // call-out is also its cast part, and one more than its place in kCallSounds.
    for (std::int32_t c = 1; c <= 10; ++c) {
        SetPartVisible(c, false);
    }
    m_requested = callout;
    SetPartVisible(callout, true);
}

void CActionMissionCallQVX::Update(float f) {
    if (m_requested < 0 && m_current < 0) {
        return;
    }
    if (m_requested >= 1) {
        Open();
        const CallSound& call = kCallSounds[m_requested - 1];
        if (call.sound >= 0) {
            PlayHudSound(call.sound, call.player);
        }
        // The voice is that of the first party member.
        if (call.voice >= 0) {
            PlayHudVoice(GetPlayWork().party[0], call.voice);
        }
        // Set before the test below, which has to ask about the part that is showing. Clearing
        // m_requested makes the sound and the voice play once per request.
        m_current = m_requested;
        m_requested = -1;
    }
    // Only the visible call-out's own animation decides the end. With m_current back at -1, Update
    // returns early until the next request.
    if (m_state == kUiOpening && !IsAnimPlaying(m_current)) {
        m_state = kUiHidden;
        m_current = -1;
    }
    UpdateAnim(f);
}

// --- player gauge ---

float PlayerGaugeLength(float maxVitality) {
    // The length grows with the maximum vitality between two limits: 1000 gives 426, from 1500 on
    // it stays at 639, and below 500 it stays at 213.
    return std::max(std::min(maxVitality, 1500.0f) * 0.426f, 213.0f);
}

PlayerGaugeLengths PlayerGaugeLengthsOf(float maxVitality, float vitalityRatio, float trailRatio,
                                        float special) {
    PlayerGaugeLengths lengths;
    lengths.gauge = PlayerGaugeLength(maxVitality);
    // Both bars are shares of the gauge's length. With a maximum of 1000, a ratio of 0.5 gives 213
    // and a trail of 0.8 gives 340.8.
    lengths.vitality = lengths.gauge * std::clamp(vitalityRatio, 0.0f, 1.0f);
    lengths.trail = lengths.gauge * std::clamp(trailRatio, 0.0f, 1.0f);
    // An offset, not a length: -213 for empty and 0 for full, so 0.25 gives -159.75.
    lengths.special = std::clamp(special, 0.0f, 1.0f) * 213.0f - 213.0f;
    return lengths;
}

float ComboTimerScale(float remaining, float timeFactor) {
    // A full timer is 120 times the factor; with factor 1 and 30 remaining the scale is 0.25. A
    // factor of 0 gives 0 and no division.
    const float full = 120.0f * timeFactor;
    return remaining > 0.0f && full > 0.0f ? remaining / full : 0.0f;
}

// 0 is full vitality, 1 from a half up, 2 from 0.3 up, and 3 anything lower. The result is the row
// in kLockColours, so it must stay within 0 to 3.
std::int32_t LockOnLevelOf(float ratio) {
    if (ratio >= 1.0f) {
        return 0;
    }
    if (ratio >= 0.5f) {
        return 1;
    }
    return ratio >= 0.3f ? 2 : 3;
}

StatusIcons StatusIconsOf(std::uint32_t statuses) {
    // The bit number of each icon; number 4 has no icon, so from the fifth icon on bit and place
    // differ by one.
    static constexpr std::int32_t kStatusNumbers[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    StatusIcons icons;
    float offset = 0.0f;
    for (std::int32_t k = 0; k < 8; ++k) {
        icons.shown[k] = (statuses & (1u << kStatusNumbers[k])) != 0;
        // A hidden icon pulls those after it 35 to the left, so the shown ones close up. With only
        // statuses 1 and 3 set, their offsets are -35 and -70.
        if (!icons.shown[k]) {
            offset -= 35.0f;
        }
        icons.offset[k] = offset;
    }
    return icons;
}

void ComboDigits(std::int32_t value, std::int32_t digits[4]) {
    const std::int32_t shown = std::clamp(value, 0, 9999);
    std::int32_t rest = shown;
    for (std::int32_t k = 0; k < 4; ++k) {
        // Digits come ones first, and -1 marks a blank leading place: 120 gives 0, 2, 1, -1. The
        // ones are never blank, so 0 gives a single 0.
        const bool blank = k > 0 && rest == 0;
        digits[k] = blank ? -1 : rest % 10;
        rest /= 10;
    }
}

bool CPlayerHpLayoutQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                               bool drawSideTexts) {
    const bool ready = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // These names run in the same order as the status numbers in StatusIconsOf; a change in one
    // needs the same change in the other.
    static const char* const kStatusJoints[8] = {"j_fire",  "j_poison", "j_electric", "j_ice",
                                                 "j_faint", "j_atk",    "j_def",      "j_invisible"};
    static const char* const kStatusObjects[8] = {"fire",  "poison", "elect", "ice",
                                                  "faint", "atk",    "def",   "invisi"};
    for (std::int32_t k = 0; k < 8; ++k) {
        m_statusJoints[k] =
            IsCastPartReady(kStatusPart) ? GetJointIndexByName(kStatusPart, kStatusJoints[k]) : -1;
        m_statusObjects[k] = GetObjectIndex(kStatusPart, kStatusObjects[k]);
    }
    // Cast part 4 appears twice, as both ends of the trailing bar are joints of it. UpdateAnim
    // uses the five joints in this order.
    static constexpr std::int32_t kBarParts[5] = {2, 3, 4, 4, 5};
    static const char* const kBarJoints[5] = {"j_hp_gauge_base_end", "j_hp_gauge_green_end", "j_hp_gauge_start",
                                              "j_hp_gauge_damage_end", "j_hiden_gauge_end"};
    for (std::int32_t k = 0; k < 5; ++k) {
        m_barJoints[k] = IsCastPartReady(kBarParts[k]) ? GetJointIndexByName(kBarParts[k], kBarJoints[k]) : -1;
    }
    m_comboTimerJoint = IsCastPartReady(kComboPart) ? GetJointIndexByName(kComboPart, "j_combo_gauge_move") : -1;
    // Digit objects come ones first, as ComboDigits fills them, with the effect object of each
    // digit four places further on.
    for (std::int32_t k = 0; k < 4; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "combo_num_0%d", static_cast<int>(k));
        m_digitObjects[k] = GetObjectIndex(kComboPart, name);
        std::snprintf(name, sizeof name, "combo_num_0%d_eff", static_cast<int>(k));
        m_digitObjects[4 + k] = GetObjectIndex(kComboPart, name);
    }
    return ready;
}

void CPlayerHpLayoutQVX::OnPartJointApplied(std::int32_t c) {
    if (c != kStatusPart) {
        return;
    }
    // Without a player no status counts, so all eight icons are hidden.
    const StatusIcons icons = StatusIconsOf(m_player != nullptr ? m_statuses : 0);
    for (std::int32_t k = 0; k < 8; ++k) {
        SetObjectVisible(c, m_statusObjects[k], icons.shown[k] ? 0 : 1);
        if (icons.shown[k] && m_statusJoints[k] >= 0) {
            Matrix44 at = kIdentityMatrix;
            // Row 3 holds the translation, so this moves the icon along x by the offset from
            // StatusIconsOf.
            at.m[3][0] = icons.offset[k];
            SetJointMatrix(c, m_statusJoints[k], at);
        }
    }
}

// Fewer stocks: the markers left loop; more: the old ones loop again and the new ones appear.
void CPlayerHpLayoutQVX::StockStep(std::int32_t count) {
    // A count outside the markers changes nothing, which keeps the part numbers below within the
    // stock parts.
    if (count < 0 || count > kStockMarkers) {
        return;
    }
    if (count < m_shownStock) {
        for (std::int32_t k = 0; k < kStockMarkers; ++k) {
            SetPartVisible(kFirstStockPart + k, false);
        }
        for (std::int32_t k = 0; k < count; ++k) {
            SetPartVisible(kFirstStockPart + k, true);
            // PlayAnim and GetPartTrack take the layout index, which is one below the cast part
            // that SetPartVisible and IsAnimPlaying take. This holds for all parts of the gauge.
            PlayAnim(kUiTrackWait, true, kFirstStockPart + k - 1, 1.0f);
        }
    } else {
        for (std::int32_t k = 0; k < m_shownStock; ++k) {
            PlayAnim(kUiTrackWait, true, kFirstStockPart + k - 1, 1.0f);
        }
        // Going from 1 to 3, marker 0 loops again while markers 1 and 2 are shown and play their
        // open track; StockAnimStep later brings them into one loop.
        for (std::int32_t k = m_shownStock; k < count; ++k) {
            SetPartVisible(kFirstStockPart + k, true);
            PlayAnim(kUiTrackOpen, false, kFirstStockPart + k - 1, 1.0f);
        }
    }
    m_shownStock = count;
}

// Once the first marker still appearing has done so, every shown marker loops together.
void CPlayerHpLayoutQVX::StockAnimStep() {
    for (std::int32_t k = 0; k < m_shownStock; ++k) {
        const std::int32_t c = kFirstStockPart + k;
        if (GetPartTrack(c - 1) == kUiTrackOpen && !IsAnimPlaying(c)) {
            for (std::int32_t j = 0; j < m_shownStock; ++j) {
                PlayAnim(kUiTrackWait, true, kFirstStockPart + j - 1, 1.0f);
            }
            return;
        }
    }
}

void CPlayerHpLayoutQVX::ComboStep(std::int32_t count) {
    // Must be worked out before m_shownCombo takes the new count. Going from 99 to 100 is a new
    // hundred, from 150 to 160 is not.
    const bool newHundred = count / 100 != m_shownCombo / 100;
    m_shownCombo = count;
    const std::int32_t value = std::min(count, 9999);
    // Counts of 0 and 1 are stored but not displayed. ComboTimer sees the stored 0 and closes the
    // panel.
    if (count < 2) {
        return;
    }
    if (!IsPartVisible(kComboPart)) {
        PlayAnim(kUiTrackOpen, false, kComboPart - 1, 1.0f);
        SetPartVisible(kComboPart, true);
        // A newly opened panel starts with a full timer bar until ComboTimer works out the real
        // scale.
        m_comboTimerScale = 1.0f;
        if (m_comboTimerJoint >= 0) {
            SetPartJointTransformIdx(kComboPart, m_comboTimerJoint, Vector4{1.0f, 1.0f, 1.0f, 0.0f}, Vector4{});
        }
    } else if (value == 9999 || !newHundred) {
        PlayAnim(kUiTrackDecide, false, kComboPart - 1, 1.0f);
    } else if (GetPartTrack(kComboPart - 1) != kUiTrackDecide) {
        // Track 3 is for a new hundred, and it gives way when the panel's current track is the
        // ordinary hit track. ComboTimer puts either back to the loop when it ends.
        PlayAnim(3, false, kComboPart - 1, 1.0f);
    }
    // Each new hundred up to 1000 has a voice: 100 plays 33 and 1000 plays 42. From 1100 on there
    // is none.
    if (newHundred && value >= 100 && value < 1100) {
        PlayHudVoice(GetPlayWork().party[0], 32 + value / 100);
    }
    ComboDigits(value, m_digits);
    for (std::int32_t k = 0; k < 4; ++k) {
        // 1 hides an object here, so a blank place loses both its digit and its effect.
        const bool blank = m_digits[k] < 0;
        SetObjectVisible(kComboPart, m_digitObjects[k], blank ? 1 : 0);
        SetObjectVisible(kComboPart, m_digitObjects[4 + k], blank ? 1 : 0);
        if (!blank) {
            QueuePicture(kComboPart, 1 + k, kHudNumberPack, m_digits[k]);
        }
    }
}

void CPlayerHpLayoutQVX::ComboTimer() {
    if (!IsPartVisible(kComboPart)) {
        return;
    }
    // The scale is worked out from the current time in each frame, so the bar needs no count of
    // its own.
    m_comboTimerScale = ComboTimerScale(m_comboTime, m_comboTimeFactor);
    if (m_comboTimerJoint >= 0) {
        SetPartJointTransformIdx(kComboPart, m_comboTimerJoint, Vector4{m_comboTimerScale, 1.0f, 1.0f, 0.0f},
                                 Vector4{});
    }
    const std::int32_t track = GetPartTrack(kComboPart - 1);
    const bool ended = !IsAnimPlaying(kComboPart);
    // A hit track that has ended goes back to the loop, and a closing one hides the panel.
    // Otherwise a count of 0 starts the closing. A new combo of 2 or more during the closing gets
    // another track from ComboStep, which runs earlier in Update, so the panel stays.
    if ((track == 3 || track == kUiTrackDecide) && ended) {
        PlayAnim(kUiTrackWait, true, kComboPart - 1, 1.0f);
    } else if (track == kUiTrackClose) {
        if (ended) {
            SetPartVisible(kComboPart, false);
        }
    } else if (m_shownCombo == 0) {
        PlayAnim(kUiTrackClose, false, kComboPart - 1, 1.0f);
    }
}

namespace {

constexpr std::int32_t kLockPart = 16;
constexpr SoundId kLockOnSound = 0x174;
constexpr SoundId kLockOffSound = 0x175;
constexpr float kLockColours[4][4] = {
    {0.0f, 0.7f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.2f, 1.0f}, {1.0f, 0.6f, 0.0f, 1.0f}, {1.0f, 0.1f, 0.0f, 1.0f}};

} // namespace

void CPlayerHpLayoutQVX::LockOnStep() {
    if (m_cameraScripted != 0) {
        // With the level back at -1, a target that is still locked on when the scripted camera
        // ends counts as new, and the marker opens again.
        m_lockLevel = -1;
        SetPartVisible(kLockPart, false);
        return;
    }
    const std::int32_t track = GetPartTrack(kLockPart - 1);
    // The marker's own animations are finished here: opening passes into the loop, closing into
    // hidden.
    if (track == kUiTrackOpen && !IsAnimPlaying(kLockPart)) {
        PlayAnim(kUiTrackWait, true, kLockPart - 1, 1.0f);
    } else if (track == kUiTrackClose && !IsAnimPlaying(kLockPart)) {
        SetPartVisible(kLockPart, false);
    }
    // Bosses lock on silently, and so does a player without vitality.
    const bool boss = m_lockChara == 95 || m_lockChara == 96;
    const bool sounds = !boss && m_player != nullptr && m_player->GetVitality() > 0.0f;
    const CActCast* target = m_lockTarget;
    if (target == nullptr) {
        // -1 means no marker, so the release sound plays once and not in each frame without a
        // target.
        if (m_lockLevel != -1) {
            m_lockLevel = -1;
            if (sounds) {
                PlayHudSound(kLockOffSound, 0);
            }
        }
        SetPartVisible(kLockPart, false);
        return;
    }
    // The marker stands where the target is on the screen (layout units about the centre).
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera != nullptr) {
        Vector4 at;
        target->GetPos(&at);
        // The target's place is a point, so w has to be 1 for the projection to apply the camera's
        // translation.
        at.w = 1.0f;
        const Vector4 screen = actionui::ProjectWorldToScreen(*camera, at);
        // With a depth of 0 or less the marker stays where it was last placed.
        if (screen.z > 0.0f) {
            SetPartJointTransformIdx(kLockPart, 0, Vector4{1.0f, 1.0f, 1.0f, 0.0f},
                                     Vector4{screen.x, screen.y, 0.0f, 0.0f});
        }
    }
    const float maxVitality = target->GetMaxVitality();
    // A target without a maximum vitality counts as empty and gets the last colour.
    const std::int32_t level = LockOnLevelOf(maxVitality > 0.0f ? target->GetVitality() / maxVitality : 0.0f);
    // Colour and animation change only with the level. A switch straight from one target to
    // another does not pass through -1, so the marker moves over without opening again.
    if (level != m_lockLevel) {
        if (m_lockLevel == -1) {
            SetPartVisible(kLockPart, true);
            if (sounds) {
                PlayHudSound(kLockOnSound, 0);
            }
            PlayAnim(kUiTrackOpen, false, kLockPart - 1, 1.0f);
        }
        SetObjectColorScaleF(kLockPart - 1, "lockon_color", kLockColours[level]);
        m_lockLevel = level;
    }
    if (m_suppressed != 0) {
        SetPartVisible(kLockPart, false);
    }
}

void CPlayerHpLayoutQVX::UpdateLayout() {
    ApplyPictures();
    if (!IsActive()) {
        m_drawState = m_state;
        return;
    }
    // Done in the layout step and not in Update, because it reads the target character, and the
    // workers are waiting now.
    LockOnStep();
    // The draw side reads the UV overrides: they change only here.
    SetObjectUVOffset(5, "kachidoki_gauge", m_victory * 0.5f, 0.0f);
    // The effect slides together with the gauge picture: at a value of 0.6 both are shifted by
    // 0.3.
    SetObjectUVOffset(5, "kachidoki_gauge_effect", m_victory * 0.5f, 0.0f);
    CUiBase::UpdateLayout();
}

void CPlayerHpLayoutQVX::ResetAllAnim() {
    // The gauge has no opening: a reset puts it straight into its loop.
    StartLoop();
    // The victory parts, the stock markers, the combo panel and the lock-on marker start hidden.
    for (const std::int32_t c : {1, 8, 9, 10, 11, 12, 13, 15, 16}) {
        SetPartVisible(c, false);
    }
    if (const auto* player = dynamic_cast<const CActCharacter*>(m_player); player != nullptr) {
        const std::int32_t chara = player->GetCharaId();
        // The portrait is queued only when its file is already built; otherwise the picture in
        // place stays.
        if (chara >= 0 && CResManager::IsBuilt(kHudBossPictureA + chara)) {
            QueuePicture(6, 0, kHudBossPictureA + chara, 0);
        }
    }
    // These are the values of an empty display. Update compares with them, so the first real
    // combo, stock or lock-on counts as a change and is shown.
    m_low = 0;
    m_vitalityRatio = 0.0f;
    m_victory = 0.0f;
    m_victoryMode = 0;
    m_victoryFull = 0;
    m_shownCombo = 0;
    m_shownStock = 0;
    m_lockLevel = -1;
}

// The victory gauge's panel fills once as the value rises and loops its own track while the mode runs
// or the gauge is full; its picture slides with the value in the layout step.
void CPlayerHpLayoutQVX::VictoryStep(const CActCharacter& chara) {
    constexpr std::int32_t kVictoryPanel = 6; // layout index; cast part 7
    const std::int32_t heatMax = chara.GetHeatMax();
    const float v =
        heatMax > 0 ? std::clamp(static_cast<float>(chara.GetHeat()) / static_cast<float>(heatMax), 0.0f, 1.0f)
                    : 0.0f;
    const bool mode = chara.IsKachidokiMode();
    const std::int32_t track = GetPartTrack(kVictoryPanel);
    // m_victory still holds last frame's value until it is set below, so the looping track starts
    // one frame after the gauge has filled.
    if (mode || m_victory >= 1.0f) {
        if (track != 2) {
            PlayAnim(2, true, kVictoryPanel, 1.0f);
        }
    } else {
        // Old value against new: the fill animation starts only while the gauge rises, not when it
        // falls or stands still.
        if (m_victory < v) {
            PlayAnim(kUiTrackDecide, false, kVictoryPanel, 1.0f);
        }
        const std::int32_t now = GetPartTrack(kVictoryPanel);
        // A fill animation runs to its end before the loop comes back. Any other track, such as 2
        // after the mode has ended, changes to the loop at once.
        if (now == kUiTrackDecide) {
            if (!IsAnimPlaying(kVictoryPanel + 1)) {
                PlayAnim(kUiTrackWait, true, kVictoryPanel, 1.0f);
            }
        } else if (now != kUiTrackWait) {
            PlayAnim(kUiTrackWait, true, kVictoryPanel, 1.0f);
        }
    }
    m_victory = v;
    const bool modeShown = mode || m_victory >= 1.0f;
    // Visibility is set only when it changes. Cast part 1 shows while the mode runs or the gauge
    // is full; part 8 shows only when it is full and the mode is not running.
    if (modeShown != (m_victoryMode != 0)) {
        m_victoryMode = modeShown ? 1 : 0;
        SetPartVisible(1, modeShown);
    }
    const bool full = m_victory >= 1.0f && !mode;
    if (full != (m_victoryFull != 0)) {
        m_victoryFull = full ? 1 : 0;
        SetPartVisible(8, full);
    }
}

// The player character's own counters, where the player is one.
void CPlayerHpLayoutQVX::ReadCharacter(const CActCharacter& chara) {
    // Replaces what SetPlayerState gave, so a player that is a character always shows its own
    // numbers.
    m_combo = chara.GetComboCount();
    m_comboTime = chara.GetComboTime();
    m_comboTimeFactor = chara.GetComboTimeRate();
    static constexpr std::int32_t kStatusNumbers[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    std::uint32_t statuses = 0;
    for (const std::int32_t status : kStatusNumbers) {
        // A status counts while its time is above 0. Its bit sits at the status number, as
        // StatusIconsOf expects.
        statuses |= chara.GetStatusTime(status) > 0.0f ? 1u << status : 0u;
    }
    m_statuses = statuses;
}

void CPlayerHpLayoutQVX::Update(float f) {
    if (!IsActive()) {
        return;
    }
    if (m_player != nullptr) {
        const auto* chara = dynamic_cast<const CActCharacter*>(m_player);
        if (chara != nullptr) {
            // Comes first, because the combo and status steps later in the frame use the values it
            // reads.
            ReadCharacter(*chara);
        }
        const float maxVitality = m_player->GetMaxVitality();
        m_vitalityRatio =
            maxVitality > 0.0f ? std::clamp(m_player->GetVitality() / maxVitality, 0.0f, 1.0f) : 0.0f;
        // A cast that keeps no trailing vitality shows none: the trail ends where the vitality does.
        const float trailRatio = chara != nullptr && maxVitality > 0.0f
                                     ? std::clamp(chara->GetTrailVitality() / maxVitality, 0.0f, 1.0f)
                                     : m_vitalityRatio;
        // The trail is never shorter than the vitality: with vitality at 0.6 and a trail of 0.4
        // both end at 0.6. Otherwise the trailing bar would run backwards.
        m_lengths = PlayerGaugeLengthsOf(maxVitality, m_vitalityRatio, std::max(trailRatio, m_vitalityRatio),
                                         chara != nullptr ? chara->GetHeatGauge() : 0.0f);
        if (chara != nullptr) {
            VictoryStep(*chara);
        }
        const bool low = m_vitalityRatio < 0.2f;
        // Track 2 starts when the vitality falls below a fifth and track 1 when it is back at a
        // fifth or more, each once per crossing.
        if (low != (m_low != 0)) {
            m_low = low ? 1 : 0;
            PlayAnim(low ? 2 : 1, true, 5, 1.0f);
        }
        if (chara != nullptr && chara->GetHeatStock() != m_shownStock) {
            StockStep(chara->GetHeatStock());
        }
        if (m_combo != m_shownCombo) {
            ComboStep(m_combo);
        }
    }
    // These two also run without a player, so animations already started still come to their end.
    StockAnimStep();
    ComboTimer();
    CUiBase::Update(f);
}

// The joint's evaluated place moved along its own x; the joints below it follow.
void CPlayerHpLayoutQVX::MoveJoint(std::int32_t c, std::int32_t joint, float dx) {
    // A joint that was not found is -1 and is left alone, as are parts that are not ready or not
    // visible.
    if (!IsCastPartReady(c) || joint < 0 || !IsPartsVisible(c)) {
        return;
    }
    const CastParts* rec = GetPartsRecord(c);
    if (rec->instance == nullptr || static_cast<std::uint32_t>(joint) >= rec->instance->GetJointCount()) {
        return;
    }
    Matrix44 at;
    rec->instance->GetJointMatrix(&at, joint);
    Matrix44 shift = kIdentityMatrix;
    shift.m[3][0] = dx;
    Matrix44 moved;
    // The shift is applied before the joint's own matrix. In the other order it would move the
    // joint along the outer x axis instead of its own.
    MatrixMultiply(&moved, shift, at);
    SetJointMatrixTree(c, joint, moved);
}

void CPlayerHpLayoutQVX::UpdateAnim(float f) {
    // The base step must come first: MoveJoint reads the joint places it evaluates and shifts
    // them, and a shift made earlier would be lost.
    CUiBase::UpdateAnim(f);
    MoveJoint(2, m_barJoints[0], m_lengths.gauge);
    MoveJoint(3, m_barJoints[1], m_lengths.vitality);
    MoveJoint(4, m_barJoints[2], m_lengths.vitality);
    // The start joint has already carried this one along, so only the difference is added: with
    // vitality 213 and trail 340.8 it moves 127.8 further.
    MoveJoint(4, m_barJoints[3], m_lengths.trail - m_lengths.vitality);
    // The value is 0 or negative, so the joint is pulled back from its full place.
    MoveJoint(5, m_barJoints[4], m_lengths.special);
}

// --- boss gauge ---

BossSegments BossSegmentsOf(const std::uint32_t record[7]) {
    BossSegments segments;
    // Entry 2 of the record is the number of segments, and the sizes in percent follow from entry
    // 3. A number outside 1 to 4 falls back to a single bar.
    const auto count = static_cast<std::int32_t>(record[2]);
    if (count < 1 || count > 4) {
        platform::os::DebugPrint("CBossHpLayoutQVX: boss %d has %d segments; one bar\n",
                                 static_cast<std::int32_t>(record[0]), count);
        return segments;
    }
    segments.segmented = true;
    segments.count = count;
    std::int32_t running = 100;
    bool clamped = false;
    // The last segment is at the top of the vitality and is worked out first. Sizes 40 and 60 give
    // segment 1 the range 100 to 40 and segment 0 the range 40 to 0.
    for (std::int32_t i = count - 1; i >= 0; --i) {
        std::int32_t size = static_cast<std::int32_t>(record[3 + i]);
        // A size may take at most what is left, which keeps the limits from falling below 0;
        // segments after that get what remains, down to nothing.
        if (size < 0 || size > running) {
            clamped = true;
            size = std::clamp(size, 0, running);
        }
        segments.upper[i] = running;
        running -= size;
        segments.lower[i] = running;
    }
    if (clamped) {
        platform::os::DebugPrint("CBossHpLayoutQVX: boss %d's segment sizes pass 0..100; clamped\n",
                                 static_cast<std::int32_t>(record[0]));
    }
    return segments;
}

float BossSegmentFill(float ratio, std::int32_t upper, std::int32_t lower) {
    // The fill is the ratio's place within the segment: with limits 100 and 40, a ratio of 0.7
    // fills half of it.
    const float hi = static_cast<float>(upper) / 100.0f;
    const float lo = static_cast<float>(lower) / 100.0f;
    if (ratio >= hi) {
        return 1.0f;
    }
    // A segment without height has equal limits and is answered here or above, so the division
    // never meets 0.
    if (ratio <= lo || hi <= lo) {
        return 0.0f;
    }
    return (ratio - lo) / (hi - lo);
}

namespace {

// The boss gauge's own school table: it differs from the progress one (21 here, 35 there; 20 and 27).
std::int32_t SchoolOf(std::int32_t c) {
    if ((c >= 0 && c <= 4) || c == 25 || c == 28) {
        return 0;
    }
    if ((c >= 5 && c <= 9) || (c >= 38 && c <= 41)) {
        return 1;
    }
    if ((c >= 10 && c <= 14) || c == 21 || c == 47 || c == 48) {
        return 2;
    }
    if ((c >= 15 && c <= 19) || c == 26) {
        return 3;
    }
    if (c == 20 || (c >= 22 && c <= 24) || c == 27) {
        return 4;
    }
    if (c == 29) {
        return 5;
    }
    if (c >= 30 && c <= 32) {
        return 6;
    }
    // Characters not listed get -1, which leaves BossEmblemOf with its default pictures.
    return c == 33 || c == 34 ? 7 : -1;
}

} // namespace

BossEmblem BossEmblemOf(std::int32_t chara, bool eventFlag) {
    BossEmblem emblem;
    emblem.school = SchoolOf(chara);
    switch (emblem.school) {
    case 1:
    case 3:
        emblem.emblem = 40;
        emblem.effect = 33;
        break;
    case 2:
        // Character 21 belongs to school 2, but with the event flag it takes picture 44 and its
        // emblem is hidden.
        emblem.emblem = chara == 21 && eventFlag ? 44 : 41;
        emblem.effect = 34;
        emblem.emblemShown = !(chara == 21 && eventFlag);
        break;
    case 7:
        emblem.emblem = chara == 33 ? 43 : 42;
        emblem.effect = 32;
        // School 7 never shows the emblem objects, although their picture is still chosen.
        emblem.emblemShown = false;
        break;
    default:
        break;
    }
    return emblem;
}

void CBossHpLayoutQVX::SetSchoolEmblem(std::int32_t chara, bool eventFlag) {
    m_emblem = BossEmblemOf(chara, eventFlag);
    QueuePicture(1, 0, kHudNumberPack, m_emblem.emblem);
    QueuePicture(1, 2, kHudNumberPack, m_emblem.effect);
    QueuePicture(1, 1, kHudNumberPack, 36);
    if (!m_emblem.emblemShown) {
        // 1 hides the object.
        SetObjectVisibleByName(1, "school_emblem", 1);
        SetObjectVisibleByName(1, "school_emblem_eff1", 1);
    }
    // The gauge opens even if no boss is known yet. When the opening is over and there is still no
    // live boss, Update closes it again.
    Open();
}

float CBossHpLayoutQVX::Ratio() const {
    // Without a boss the maximum is 0, so the line below returns 0 without touching m_boss.
    const float maxVitality = m_boss != nullptr ? m_boss->GetMaxVitality() : 0.0f;
    return maxVitality > 0.0f ? std::clamp(m_boss->GetVitality() / maxVitality, 0.0f, 1.0f) : 0.0f;
}

bool CBossHpLayoutQVX::FindBoss() {
    const CActCast* boss = m_view.boss;
    // A boss without vitality counts as gone. Clearing m_boss makes Ratio give 0, so the bars are
    // empty while the gauge closes.
    if (boss == nullptr || boss->GetVitality() <= 0.0f) {
        m_boss = nullptr;
        return false;
    }
    // The segments are looked up only when the boss or its character id changes, with the level it
    // has then. Without a record the gauge is one plain bar.
    if (boss != m_boss || m_view.chara != m_bossChara) {
        m_boss = boss;
        m_bossChara = m_view.chara;
        std::uint32_t record[7] = {};
        m_segments = CGameCom::FindStaticPairEntry(m_view.chara, m_view.level, record)
                         ? BossSegmentsOf(record)
                         : BossSegments{};
    }
    return true;
}

void CBossHpLayoutQVX::SegmentTracks() {
    if (m_boss == nullptr || !m_segments.segmented || m_segments.count <= 0) {
        return;
    }
    const float r = Ratio();
    // For characters 95 and 96 the phase lights the segments: segment i is lit from phase 3 - i
    // on, so phase 2 lights segments 1 to 3. For others it is the one segment the ratio lies in.
    const bool byPhase = m_bossChara == 95 || m_bossChara == 96;
    for (std::int32_t i = 0; i < m_segments.count && i < 4 && i < m_partCount; ++i) {
        const bool lit = byPhase ? m_view.phase >= 3 - i
                                 : r > static_cast<float>(m_segments.lower[i]) / 100.0f &&
                                       r <= static_cast<float>(m_segments.upper[i]) / 100.0f;
        const std::int32_t track = GetPartTrack(i);
        // A track is started only when the segment changes between lit and spent, so the running
        // loop is not broken off.
        if (lit && track != kTrackLit) {
            PlayAnim(kTrackLit, true, i, 1.0f);
        } else if (!lit && track != kTrackSpent) {
            PlayAnim(kTrackSpent, true, i, 1.0f);
        }
    }
}

void CBossHpLayoutQVX::StartLoop() {
    CUiBase::StartLoop();
    // Comes after the base step, which starts the parts' common loop; the segments then get the
    // track that fits the vitality.
    SegmentTracks();
}

void CBossHpLayoutQVX::Update(float f) {
    switch (m_state) {
    case kUiHidden:
        // The hidden gauge looks for a boss in each frame and opens by itself when a live one is
        // in the view.
        if (FindBoss()) {
            const std::int32_t c = m_bossChara;
            // Character 95 has a picture file of its own and uses its picture 0; ids 0 to 69 each
            // have a file and use picture 1; others have no portrait.
            const FileId portrait =
                c == 95 ? kHudBoss95Pictures : (c >= 0 && c < 70 ? kHudBossPictureA + c : -1);
            QueuePicture(6, 0, portrait, c == 95 ? 0 : 1);
            Open();
        }
        break;
    case kUiOpening:
        StepOpening(*this, f);
        break;
    case kUiWaiting:
        // The boss's end closes the gauge; until then the segments follow its vitality or phase.
        if (!FindBoss()) {
            Close();
        } else {
            SegmentTracks();
        }
        UpdateAnim(f);
        break;
    case kUiClosing:
        if (!IsAnimPlaying(-1)) {
            m_state = kUiHidden;
            m_boss = nullptr;
            // With the id cleared, the next boss is looked up afresh even if it is the same
            // character.
            m_bossChara = -1;
        }
        UpdateAnim(f);
        break;
    default:
        break;
    }
}

void CBossHpLayoutQVX::UpdateAnim(float f) {
    const float r = Ratio();
    for (std::int32_t k = 0; k < 4; ++k) {
        if (!m_segments.segmented) {
            // Without segments the first bar shows the whole ratio and the other three stay empty.
            m_values[k] = k == 0 ? r : 0.0f;
        } else {
            m_values[k] =
                k < m_segments.count ? BossSegmentFill(r, m_segments.upper[k], m_segments.lower[k]) : 0.0f;
        }
        const Vector4 scale{m_values[k], 1.0f, 1.0f, 1.0f};
        const Vector4 none{0.0f, 0.0f, 0.0f, 0.0f};
        // Bar k belongs to cast part k + 1, and its value is the scale along x. The scales are set
        // before the base step below, so they take effect in the same frame.
        SetPartJointTransform(k + 1, "hp_gauge_tr", &scale, &none);
    }
    CUiBase::UpdateAnim(f);
}
