/*
 * Plays queued cut-ins one at a time: StartCutin stores an entry, and Update, run once per frame,
 * moves entry 0 of m_queue through the numbered steps of Step until it ends, then undoes its
 * changes and takes the next. An interrupting cut-in waits in m_main and replaces entry 0 through
 * steps 5 and 6, while team attacks without a pad player run beside it in the m_sub slots. Three
 * request lists hold cut-ins that a cast starts later, when its request is popped. Draw fixes
 * under the lock what DrawWork renders. Init comes first, and Exit has to run while the cast
 * manager is still usable.
 */
#include "Game/Cutin/CutinField.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinCast.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Field/Field.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "GameRender/GamePostEffect.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using platform::os::DebugPrint;

// The field whose Init ran last; null before that and after its Exit.
CutinField* g_cutinField = nullptr;

constexpr float kCutinFadeFrames = 30.0f;
// The skip button is not read until the caster's motion has reached this frame.
constexpr float kSkipMotionFrame = 4.0f;
constexpr std::uint32_t kSkipButton = Vyxlib::kPadCircle;
constexpr SoundId kTransformLoopCue = 0x50040;
constexpr SoundId kWinCue = 0x50014;
constexpr SoundId kWinGroupCue = 0x50010;
// PrepareSounds puts a cue from this list on kLoopPlayer and any other on kVoicePlayer.
constexpr SoundId kLoopPlayerCues[] = {0x50012, kWinCue, kTransformLoopCue};
constexpr std::int32_t kVoicePlayer = 1;
constexpr std::int32_t kLoopPlayer = 2;
constexpr std::int32_t kVoiceSheetBase = 9;
constexpr std::int32_t kAlternateVoiceSheet = 46;
constexpr Vector4 kStageOrigin{0.0f, 0.0f, 0.0f, 1.0f};

// A rule covers the ids from first to last, both included. The ranges do not overlap, so the order
// of the rows does not matter; keep it so, since the lookups take the first match.
struct IdRule {
    std::int32_t first, last;
    CUTIN_CATEGORY category;
    CUTIN_FREEZE freeze;
};
// Ids not listed play in place with the world frozen.
constexpr IdRule kIdRules[] = {
    {7, 7, CUTIN_CATEGORY_STAGE, CUTIN_FREEZE_ALL},
    {8, 10, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_NONE},
    {17, 17, CUTIN_CATEGORY_STAGE_POINT, CUTIN_FREEZE_ALL},
    {26, 28, CUTIN_CATEGORY_STAGE, CUTIN_FREEZE_ALL},
    {33, 36, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_WITH_PAD},
    {37, 37, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_NONE},
    {38, 43, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_WITH_PAD},
    {44, 45, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_NONE},
};

// Ids up to 45 without rules of their own: no cues, and the HUD of their mode hides while they play.
struct IdRun {
    std::int32_t first, last;
};
// SetupCutin hides the HUD for these ids and EndCutin shows it again by the same test, so an id
// added here gets both halves.
constexpr IdRun kPlainIds[] = {{4, 6}, {11, 16}, {20, 25}, {32, 32}};

// The scene lighting a cut-in plays under (-1: the stage's own).
std::int32_t LightingSetOf(std::int32_t id) {
    // Sets of 0 or more make SetupCutin switch the lighting; -1 leaves it alone.
    if (id == 7) {
        return 57;
    }
    if (id >= 26 && id <= 28) {
        return 61;
    }
    return id == 38 || id == 42 ? 66 : -1;
}

bool IsOnline() {
    return GetPlayWork().onlineMode != 0;
}

bool IsPlainId(std::int32_t id) {
    return std::any_of(std::begin(kPlainIds), std::end(kPlainIds),
                       [id](const IdRun& run) { return id >= run.first && id <= run.last; });
}

// The downcast rests on the enum order: each type from OBJ_TYPE_PLAYER to OBJ_TYPE_CHARA4 has to
// be a CActCharacter, so a new type must not be put between them unless it is one. Null gives
// null, which lets callers pass empty target slots.
const CActCharacter* AsChara(const CActCast* cast) {
    if (cast == nullptr) {
        return nullptr;
    }
    const std::int32_t type = cast->GetObjType();
    const bool chara = (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
    return chara ? static_cast<const CActCharacter*>(cast) : nullptr;
}

CActCharacter* AsChara(CActCast* cast) {
    return const_cast<CActCharacter*>(AsChara(static_cast<const CActCast*>(cast)));
}

// The release of a team cut-in's performers by the role each played: its action, the turn from the
// caster's yaw (whole turns, or steps of the performer's place i) and its push (back, or up and out).
struct ReleaseRow {
    // The cut-in id the performers played; ReleasePerformers looks the row up by the running id.
    std::int32_t role;
    std::int32_t actKind, actNo;
    float turn;     // added to the yaw at once
    float stepTurn; // times the performer's place (-1 the caster)
    std::int32_t push; // 0 none, 1 back, 2 up and out
};
constexpr float kPi = 3.14159265f;
constexpr ReleaseRow kReleaseRows[] = {
    {33, 6, 5, 0.0f, 0.0f, 1},        {34, 6, 5, kPi, 0.0f, 1},
    {35, 13, 30, 0.0f, kPi / 8.0f, 2}, {36, 13, 30, 0.0f, kPi / 8.0f, 2},
    {37, 6, 5, 0.0f, kPi / 2.0f, 1},  {38, 6, 6, 0.0f, 0.0f, 0},
    {42, 6, 6, 0.0f, 0.0f, 0},         {39, 13, 30, 0.0f, kPi / 8.0f, 2},
    {43, 13, 30, 0.0f, kPi / 8.0f, 2}, {40, 6, 5, 0.0f, 0.0f, 1},
    {41, 14, 1, 0.0f, 0.0f, 0},
};
constexpr std::int32_t kTeamFirst = 33;
constexpr std::int32_t kTeamLast = 43;
constexpr float kReleaseDamping = 0.9f;
// The distance from the caster's position at which each performer is set down, along its own new
// yaw.
constexpr float kReleaseStep = 0.01f;

// Each id from 33 to 43 has exactly one row; any other role gives null, and the caller then places
// the performer without an action or push.
const ReleaseRow* FindReleaseRow(std::int32_t role) {
    for (const ReleaseRow& row : kReleaseRows) {
        if (row.role == role) {
            return &row;
        }
    }
    return nullptr;
}

bool IsPadControlled(const CActCast* cast) {
    const CActCharacter* chara = AsChara(cast);
    return chara != nullptr && chara->IsPadBrain();
}

// The caster still plays its cut-in: active, in the cut-in category and its motion running.
bool InCutinAction(const CActCast* cast) {
    // A caster that is null or no character counts as finished, so step 4 and StepSubs end its
    // cut-in instead of waiting for ever.
    const CActCharacter* chara = AsChara(cast);
    return chara != nullptr && chara->IsActive() && chara->IsAction(kCutinActionKind, -1) &&
           !chara->IsAnimEnd(chara->GetBodyPart());
}

// "plNN" (+ "b" for the alternate form) and the suffix.
void SetName(CutinEntry& entry, std::int32_t slot, std::int32_t chara, bool alternate, const char* suffix) {
    // Character 7 in its alternate form with "_st_se" gives "pl07b_st_se". A name longer than the
    // slot is cut short, not written past it.
    std::snprintf(entry.cueNames[slot], kCutinCueNameBytes, "pl%02d%s%s", static_cast<int>(chara),
                  alternate ? "b" : "", suffix);
    entry.byId[slot] = 0;
}

// byId makes PrepareSounds take the id instead of looking up a name, and StartSounds show no
// caption for the slot. Any negative id is stored as -1, the mark of a silent slot.
void SetId(CutinEntry& entry, std::int32_t slot, SoundId id) {
    entry.cueIds[slot] = id < 0 ? -1 : id;
    entry.byId[slot] = 1;
}

// A negative id marks an empty entry. Clearing is done by assigning a default entry, so the
// default id has to stay negative.
bool IsSet(const CutinEntry& entry) {
    return entry.id >= 0;
}

// The step by which the cue wait and the skip timer advance, so both follow the game's time scale
// instead of counting updates.
float ScaledFactor() {
    return Vyxlib::GetGameTime().scaledFactor;
}

} // namespace

float EyeTargetDistance(const Vyxlib::CCamera& camera) {
    Vector4 eye;
    Vector4 target;
    camera.GetEye(&eye, false);
    camera.GetTarget(&target, false);
    const float x = eye.x - target.x;
    const float y = eye.y - target.y;
    const float z = eye.z - target.z;
    return std::sqrt(x * x + y * y + z * z);
}

CutinField::~CutinField() {
    Exit();
}

// Forgets the old state without undoing it: handles are not stopped and a frozen world is not
// released, so a running cut-in has to go through Exit first. m_castManager is left as it is.
void CutinField::Init() {
    const Lock lock(m_lock);
    for (CutinEntry& entry : m_queue) {
        entry = {};
    }
    m_main = {};
    for (std::int32_t n = 0; n < kCutinSubCount; ++n) {
        m_sub[n] = {};
        m_subState[n] = kCutinSubNone;
    }
    for (std::int32_t n = 0; n < kCutinRequestCount; ++n) {
        m_requests[n] = {};
        m_requestsAfterBg[n] = {};
        m_requestsBgAfter[n] = {};
    }
    m_running = m_subPending = m_paused = m_reserved = m_padParticipant = 0;
    m_keep = m_hold = m_skipRequested = m_forcedEnd = m_endRequested = m_hideHud = 0;
    m_soundsWaiting = m_soundsStarted = m_musicPaused = m_motionHeld = 0;
    m_casterMoved = m_hudHidden = m_charaSoundsHeld = m_lightingSaved = 0;
    m_hiddenField = nullptr;
    std::fill(std::begin(m_cueSounds), std::end(m_cueSounds), -1);
    m_cueWait = 0.0f;
    m_caster = m_partner = nullptr;
    std::fill(std::begin(m_targets), std::end(m_targets), nullptr);
    m_runningId = -1;
    m_mode = 0;
    m_step = -1;
    m_skipTimer = m_emblemTimer = 0.0f;
    m_drawId = -1;
    m_changeBgStage = -1;
    ResetWork();
    g_cutinField = this;
    SetPlayerCutinField(this);
}

// Undoes only what outlives the stage: sounds, the freeze, paused music and the background cast.
void CutinField::Exit() {
    const Lock lock(m_lock);
    if (m_running != 0) {
        StopSounds(false);
        Freeze(false);
        // The stage is going: its casts and field may be gone already, and its next set-up resets them.
        m_casterMoved = 0;
        m_hiddenField = nullptr;
        m_running = 0;
    }
    // Tested apart from m_running, because this flag alone records that a pause still needs its
    // resume.
    if (m_musicPaused != 0) {
        CDefSound::ResumeAllSound();
        m_musicPaused = 0;
    }
    m_runningId = -1;
    m_step = -1;
    ReleaseWork();
    // Both pointers are cleared only while they still name this field, so a newer field that has
    // already run Init stays registered.
    if (g_cutinField == this) {
        g_cutinField = nullptr;
    }
    if (GetPlayerCutinField() == this) {
        SetPlayerCutinField(nullptr);
    }
}

CutinField* CutinField::GetActive() {
    return g_cutinField;
}

// This is the category by id alone: 38 gives the team category, 18 has no rule and plays in place.
// SetupCutin can still lower a team cut-in to in-place, and then m_category differs from this.
CUTIN_CATEGORY CutinField::GetCategory(std::int32_t id) {
    for (const IdRule& rule : kIdRules) {
        if (id >= rule.first && id <= rule.last) {
            return rule.category;
        }
    }
    return CUTIN_CATEGORY_IN_PLACE;
}

// CUTIN_FREEZE_WITH_PAD is only a condition here; step 0 decides it with m_padParticipant.
CUTIN_FREEZE CutinField::GetFreezeKind(std::int32_t id) {
    for (const IdRule& rule : kIdRules) {
        if (id >= rule.first && id <= rule.last) {
            return rule.freeze;
        }
    }
    return CUTIN_FREEZE_ALL;
}

// Clears all slots first, so a slot the switch leaves untouched stays silent. Everything variable,
// the random number included, comes in through the context: the same id and context give the same
// cues.
void CutinField::FillCues(CutinEntry& entry, std::int32_t id, const CutinCueContext& c) {
    for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
        entry.cueNames[slot][0] = 0;
        entry.cueIds[slot] = -1;
        entry.byId[slot] = 0;
    }
    const bool alt = c.alternateForm;
    switch (id) {
    case 0:
        // These two characters have a single start cue of their own and no voice in slot 1.
        if (c.chara == 95 || c.chara == 96) {
            std::snprintf(entry.cueNames[0], kCutinCueNameBytes, "%s",
                          c.chara == 95 ? "bs00_ct_start" : "bs00_hbj_start");
            break;
        }
        SetName(entry, 0, c.chara, alt, "_st_se");
        {
            // The voice number is 1 to 3, or 4 to 6 for event voices: a random value of 5 leaves
            // 2, which gives voice 3 or voice 6.
            const std::int32_t voice = static_cast<std::int32_t>(c.random % 3) + (c.eventVoices ? 4 : 1);
            char suffix[16];
            std::snprintf(suffix, sizeof(suffix), "_st_vo_%d", static_cast<int>(voice));
            SetName(entry, 1, c.chara, alt, suffix);
        }
        break;
    case 1:
    case 2:
    case 3:
        if (c.chara == 95) {
            // Id 2 gives "bs00_ntrl_phase02"; for any other character these ids are silent.
            std::snprintf(entry.cueNames[0], kCutinCueNameBytes, "bs00_ntrl_phase%02d", static_cast<int>(id));
        }
        break;
    case 7:
        SetName(entry, 0, c.chara, alt, "_tensin_se");
        SetName(entry, 1, c.chara, alt, "_tensin_vo");
        if (!c.viewer) {
            SetId(entry, 2, kTransformLoopCue);
        }
        break;
    case 18: {
        SetName(entry, 0, c.chara, false, "_win_se");
        // In the viewer the listed characters take the "_y" voice whatever the win kind. Otherwise
        // kind 1 gives "_y", kind 3 "_i" and the rest "_s". The win cues have no alternate-form
        // names, so false is passed for it.
        const bool fixedY = c.viewer && (c.chara == 20 || c.chara == 27 || (c.chara >= 29 && c.chara <= 32));
        const char* kind = fixedY || c.winKind == 1 ? "_win_vo_y" : c.winKind == 3 ? "_win_vo_i" : "_win_vo_s";
        SetName(entry, 1, c.chara, false, kind);
        break;
    }
    case 19:
        SetId(entry, 0, kWinCue);
        if (c.winGroup) {
            SetId(entry, 2, kWinGroupCue);
        }
        break;
    case 40:
        // Only these two pairs of caster and finished character have a finishing cue; any other
        // pair plays silently.
        if (c.chara == 0 && c.finishedChara == 95) {
            std::snprintf(entry.cueNames[0], kCutinCueNameBytes, "bs00_kcdk_finish00");
        } else if (c.chara == 5 && c.finishedChara == 41) {
            std::snprintf(entry.cueNames[0], kCutinCueNameBytes, "pl41_kachidoki_finish");
        }
        break;
    default:
        break;
    }
}

// A caster that is no character counts as character 0. A random number is drawn on each call, also
// for ids that have no voice to choose.
CutinCueContext CutinField::CueContextOf(const CActCast* caster) const {
    CutinCueContext context;
    const CActCharacter* chara = AsChara(caster);
    context.chara = chara != nullptr ? chara->GetCharaId() : 0;
    context.random = static_cast<std::uint32_t>(Vyxlib::Rand());
    return context;
}

// Decides two things: whether StartCutin sends a team attack to the main queue or to a sub slot,
// and whether SetupCutin treats the pad player as taking part.
bool CutinField::HasPadPerformer(const CutinEntry& entry) const {
    if (IsPadControlled(entry.caster) || IsPadControlled(entry.partner)) {
        return true;
    }
    return std::any_of(std::begin(entry.targets), std::end(entry.targets),
                       [](const CActCast* t) { return IsPadControlled(t); });
}

bool CutinField::SharesPerformer(const CutinEntry& a, const CutinEntry& b) const {
    // Null is rejected first: unused target slots are null in both entries and would otherwise
    // match each other.
    auto performs = [](const CutinEntry& e, const CActCast* cast) {
        return cast != nullptr && (e.caster == cast || e.partner == cast ||
                                   std::find(std::begin(e.targets), std::end(e.targets), cast) != std::end(e.targets));
    };
    if (performs(b, a.caster) || performs(b, a.partner)) {
        return true;
    }
    return std::any_of(std::begin(a.targets), std::end(a.targets),
                       [&](const CActCast* t) { return performs(b, t); });
}

// Only stores the entry; the performance begins in Update. Examples: 35 among computer characters
// goes to a sub slot, 38 with the pad player while 9 is running goes to m_main and interrupts, and
// 38 with the pad player while 7 is running waits in the queue.
void CutinField::StartCutin(std::int32_t id, CActCast* caster, CActCast* partner, std::int32_t targetCount,
                            CActCast* const* targets, bool keep, bool hold, bool hideHud, std::int32_t mode) {
    if (id < 0 || id > kCutinLastId || caster == nullptr) {
        return;
    }
    const Lock lock(m_lock);
    m_skipTimer = kCutinSkipTime;
    CutinEntry entry;
    entry.id = id;
    entry.caster = caster;
    entry.partner = partner;
    // Without a target array the count is ignored. Otherwise it is held within the entry's slots,
    // so a negative count adds none and surplus targets are dropped.
    const std::int32_t count = targets != nullptr ? std::clamp(targetCount, 0, kCutinTargetCount) : 0;
    for (std::int32_t k = 0; k < count; ++k) {
        entry.targets[k] = targets[k];
    }
    entry.hideHud = hideHud ? 1 : 0;
    entry.mode = mode;
    // Team attacks among computer characters play beside the main cut-in.
    if (id >= 33 && id <= 43 && !HasPadPerformer(entry)) {
        std::int32_t slot = -1;
        // Id 37 takes over the slot of a sub cut-in that shares one of its performers, so that
        // cast is not driven by two entries at once.
        if (id == 37) {
            for (std::int32_t n = 0; n < kCutinSubCount && slot < 0; ++n) {
                if (m_subState[n] != kCutinSubNone && SharesPerformer(entry, m_sub[n])) {
                    EndSub(n);
                    slot = n;
                }
            }
        }
        for (std::int32_t n = 0; n < kCutinSubCount && slot < 0; ++n) {
            if (m_subState[n] == kCutinSubNone) {
                slot = n;
            }
        }
        // When no slot is free the team attack is dropped. m_subPending is worked out anew by the
        // next StepSubs.
        if (slot >= 0) {
            m_sub[slot] = entry;
            m_subState[slot] = kCutinSubStart;
        }
        m_subPending = 1;
    } else {
        // Ids 8 to 10 leave the world running, and 17, 38 and 42 may break into them; 37 breaks
        // into anything.
        const bool interruptible = m_running != 0 && m_runningId >= 8 && m_runningId <= 10;
        if (id == 37 || (interruptible && (id == 17 || id == 38 || id == 42))) {
            // Step 5 is entered directly, without SetupCutin. m_running has to be set as well,
            // because Update calls Step only while it is.
            m_main = entry;
            m_running = 1;
            m_step = 5;
        } else {
            // The entry joins behind those already waiting, and is dropped when the queue is full.
            // Cues are filled in on this path only; entries for m_main and the sub slots carry
            // none from here.
            const auto free =
                std::find_if(std::begin(m_queue), std::end(m_queue), [](const CutinEntry& e) { return !IsSet(e); });
            if (free != std::end(m_queue)) {
                FillCues(entry, id, CueContextOf(caster));
                *free = entry;
            }
        }
    }
    // Both flags belong to the field and not to the entry, so the latest call sets them for
    // whatever is playing.
    m_keep = keep ? 1 : 0;
    // Online play never holds a cut-in: the other side's world goes on.
    m_hold = hold && !IsOnline() ? 1 : 0;
}

// Adds a request at the first free place. The result is false for a null cast, for a pair of id
// and cast already in this list, and for a full list; the same pair may stand in two different
// lists.
bool CutinField::RequestIn(CutinRequest* list, std::int32_t id, CActCast* cast, std::int32_t mark) {
    // A request without a cast would stay first in its list for ever.
    if (cast == nullptr) {
        return false;
    }
    const Lock lock(m_lock);
    for (std::int32_t n = 0; n < kCutinRequestCount; ++n) {
        if (list[n].id == id && list[n].cast == cast) {
            return false;
        }
    }
    // The lists have no gaps, since PopFrom and RemoveCast close up behind what they take out. The
    // first free place is therefore the end, and place 0 is the oldest request.
    for (std::int32_t n = 0; n < kCutinRequestCount; ++n) {
        if (list[n].id < 0) {
            list[n] = {id, cast, mark};
            return true;
        }
    }
    return false;
}

bool CutinField::RequestCutin(std::int32_t id, CActCast* cast) {
    return RequestIn(m_requests, id, cast, 0);
}

bool CutinField::RequestCutinAfterChangeBg(std::int32_t id, CActCast* cast) {
    return id >= 0 && id <= kCutinLastId && RequestIn(m_requestsAfterBg, id, cast, kCutinMarkAfterChangeBg);
}

bool CutinField::RequestChangeBgAfterCutin(std::int32_t id, CActCast* cast) {
    return id >= 0 && id <= kCutinLastId && RequestIn(m_requestsBgAfter, id, cast, kCutinMarkChangeBgAfter);
}

bool CutinField::HasIn(const CutinRequest* list) {
    for (std::int32_t n = 0; n < kCutinRequestCount; ++n) {
        if (list[n].id >= 0 && list[n].cast != nullptr) {
            return true;
        }
    }
    return false;
}

bool CutinField::HasCutinRequest() const {
    const Lock lock(m_lock);
    return HasIn(m_requests);
}

bool CutinField::HasCutinAfterChangeBg() const {
    const Lock lock(m_lock);
    return HasIn(m_requestsAfterBg);
}

bool CutinField::HasChangeBgAfterCutin() const {
    const Lock lock(m_lock);
    return HasIn(m_requestsBgAfter);
}

// Returns a copy and leaves the request in its list; a negative id means the list is empty.
CutinRequest CutinField::PeekCutinRequest() const {
    const Lock lock(m_lock);
    return m_requests[0];
}

CutinRequest CutinField::PeekCutinAfterChangeBg() const {
    const Lock lock(m_lock);
    return m_requestsAfterBg[0];
}

CutinRequest CutinField::PeekChangeBgAfterCutin() const {
    const Lock lock(m_lock);
    return m_requestsBgAfter[0];
}

// True means a request was taken out, not that a cut-in began: for a cast other than a player the
// request is consumed and nothing is started.
bool CutinField::PopFrom(CutinRequest* list, std::int32_t) {
    CutinRequest first;
    {
        // The lock covers only the removal and is released before the cast is called, so the
        // cast's own code does not run under it.
        const Lock lock(m_lock);
        first = list[0];
        if (first.id < 0 || first.cast == nullptr) {
            return false;
        }
        // The ranges overlap, which std::copy allows here because the destination begins before
        // the source.
        std::copy(list + 1, list + kCutinRequestCount, list);
        list[kCutinRequestCount - 1] = {};
    }
    // The cast's own request operation starts the cut-in (and comes back into StartCutin).
    const std::int32_t type = first.cast->GetObjType();
    if (type == OBJ_TYPE_PLAYER) {
        static_cast<CActPlayable*>(first.cast)->StartCutin(first.id, false);
    }
    return true;
}

bool CutinField::PopCutinRequest() {
    return PopFrom(m_requests, 0);
}

bool CutinField::PopCutinAfterChangeBg() {
    return PopFrom(m_requestsAfterBg, kCutinMarkAfterChangeBg);
}

bool CutinField::PopChangeBgAfterCutin() {
    return PopFrom(m_requestsBgAfter, kCutinMarkChangeBgAfter);
}

// Meant for ids 8 to 10, whose end step 4 also takes from this flag. Both caster and id must
// match, so a late request cannot end the cut-in that followed.
void CutinField::RequestEnd(const CActCast* cast, std::int32_t id) {
    const Lock lock(m_lock);
    if (m_running != 0 && cast == m_caster && id == m_runningId && id >= 8 && id <= 10) {
        m_endRequested = 1;
    }
}

// Takes effect in the next Step, before any waiting or hold is looked at. With nothing running it
// is ignored, and SetupCutin clears the flag for each new cut-in.
void CutinField::ForceEnd() {
    const Lock lock(m_lock);
    if (m_running != 0) {
        m_forcedEnd = 1;
    }
}

// Takes a cast that is going away out of the queue, m_main, the sub slots, the request lists and
// the running partner and targets. Order is kept and gaps are closed, because the rest of the
// class looks only at place 0 for what comes next.
void CutinField::RemoveCast(const CActCast* cast) {
    if (cast == nullptr) {
        return;
    }
    const Lock lock(m_lock);
    // The running entry (entry 0 while it plays) keeps its caster until it ends by itself, but a departed
    // caster is not put back where it stood.
    if (m_running != 0 && m_caster == cast) {
        m_casterMoved = 0;
    }
    // While a cut-in runs, entry 0 must stay in place: its sound handles are read from there until
    // the end.
    const std::int32_t first = m_running != 0 ? 1 : 0;
    std::int32_t out = first;
    for (std::int32_t n = first; n < kCutinQueueCount; ++n) {
        CutinEntry& entry = m_queue[n];
        if (IsSet(entry) && entry.caster == cast) {
            // The entry is about to vanish and with it the only record of these handles, so they
            // are stopped first.
            for (SoundHandle& handle : entry.handles) {
                if (handle >= 0) {
                    CriLib::CSound::StopHandle(handle);
                }
                handle = -1;
            }
            continue;
        }
        if (out != n) {
            m_queue[out] = entry;
        }
        ++out;
    }
    // Clears the places behind the moved entries. From A, B, A, C, removing A leaves B and C in
    // front, and without this the old A and C behind them would play again.
    for (; out < kCutinQueueCount; ++out) {
        m_queue[out] = {};
    }
    if (m_main.caster == cast) {
        m_main = {};
    }
    // A pooled cast is reused: it must not stay as anyone's partner or target.
    auto purge = [cast](CutinEntry& entry) {
        // The const_cast only gives std::replace matching types; the pointer is compared, not
        // written through.
        if (entry.partner == cast) {
            entry.partner = nullptr;
        }
        std::replace(std::begin(entry.targets), std::end(entry.targets), const_cast<CActCast*>(cast),
                     static_cast<CActCast*>(nullptr));
    };
    for (CutinEntry& entry : m_queue) {
        purge(entry);
    }
    purge(m_main);
    for (std::int32_t n = 0; n < kCutinSubCount; ++n) {
        if (m_subState[n] != kCutinSubNone && m_sub[n].caster == cast) {
            m_sub[n] = {};
            m_subState[n] = kCutinSubNone;
        }
        purge(m_sub[n]);
    }
    // remove_if closes the gap and keeps the order; the freed tail is then reset to empty
    // requests.
    for (CutinRequest* list : {m_requests, m_requestsAfterBg, m_requestsBgAfter}) {
        CutinRequest* end = std::remove_if(list, list + kCutinRequestCount,
                                           [cast](const CutinRequest& r) { return r.cast == cast; });
        std::fill(end, list + kCutinRequestCount, CutinRequest{});
    }
    if (m_running != 0 && m_partner == cast) {
        m_partner = nullptr;
    }
    if (m_running != 0) {
        std::replace(std::begin(m_targets), std::end(m_targets), const_cast<CActCast*>(cast),
                     static_cast<CActCast*>(nullptr));
    }
}

// Entry 0 is overwritten together with its handles, so StopSounds has to run before this.
void CutinField::ShiftQueue() {
    std::copy(std::begin(m_queue) + 1, std::end(m_queue), std::begin(m_queue));
    m_queue[kCutinQueueCount - 1] = {};
}

// Copies entry 0 into the running members and resets the per-run flags. Entry 0 must be set.
// Nothing moves or freezes yet; that begins with step 0.
void CutinField::SetupCutin() {
    const CutinEntry& entry = m_queue[0];
    m_runningId = entry.id;
    m_category = GetCategory(entry.id);
    m_freeze = GetFreezeKind(entry.id);
    m_mode = entry.mode;
    m_hideHud = entry.hideHud;
    m_caster = entry.caster;
    m_partner = entry.partner;
    std::copy(std::begin(entry.targets), std::end(entry.targets), std::begin(m_targets));
    m_padParticipant = HasPadPerformer(entry) ? 1 : 0;
    // Without the pad player a team cut-in plays where it stands, with neither background nor
    // fades.
    if (m_category == CUTIN_CATEGORY_TEAM && m_padParticipant == 0) {
        m_category = CUTIN_CATEGORY_IN_PLACE;
    }
    m_skipRequested = 0;
    m_forcedEnd = 0;
    m_endRequested = 0;
    m_soundsWaiting = m_soundsStarted = m_motionHeld = 0;
    std::fill(std::begin(m_cueSounds), std::end(m_cueSounds), -1);
    m_cueWait = 0.0f;
    if (const std::int32_t set = LightingSetOf(m_runningId); set >= 0) {
        SwitchLighting(set);
    }
    if (!IsOnline() && m_castManager != nullptr) {
        // The characters fall quiet for the performance; the stage-point and victory ones, and a player's
        // generic one, end their sounds outright.
        switch (CharaSoundHoldOf(m_runningId, IsPadControlled(m_caster))) {
        case CharaSoundHold::kStop:
            m_castManager->StopCharaSoundAll();
            break;
        case CharaSoundHold::kStopOrPause:
            m_castManager->StopOrPauseCharaSoundAll();
            break;
        case CharaSoundHold::kPause:
            m_castManager->PauseCharaSoundAll();
            break;
        }
        // Stays set over a chain of queued cut-ins; Update resumes the characters' sounds only
        // when the queue has run dry.
        m_charaSoundsHeld = 1;
    }
    if (m_hideHud != 0 || IsPlainId(m_runningId)) {
        HideHud();
    }
    // Started from Update, step 0 follows in the same call; started from step 6, it follows in the
    // next one.
    m_step = 0;
    m_running = 1;
    DebugPrint("CutinField: start %d\n", m_runningId);
}

void CutinField::SwitchLighting(std::int32_t set) {
    CGamePostEffect* post = CGamePostEffect::GetCurrent();
    if (post == nullptr) {
        return;
    }
    // An interrupting cut-in keeps the stage's lighting as the one to come back to.
    if (m_lightingSaved == 0) {
        m_savedLightingFixed = post->m_FixedMode;
        m_savedLightingSet = post->m_HeldSetId;
        m_lightingSaved = 1;
    }
    post->m_FixedMode = 1;
    post->ApplyParamSet(set);
}

// The flag is dropped even when there is no post effect to restore, so that old values are not
// applied to a later one.
void CutinField::RestoreLighting() {
    CGamePostEffect* post = CGamePostEffect::GetCurrent();
    if (m_lightingSaved == 0 || post == nullptr) {
        m_lightingSaved = 0;
        return;
    }
    m_lightingSaved = 0;
    post->m_FixedMode = m_savedLightingFixed;
    if (m_savedLightingFixed != 0) {
        post->ApplyParamSet(m_savedLightingSet);
    } else {
        // The stage's areas choose again from its preset.
        post->ResetPreset();
    }
}

void CutinField::HideHud() {
    IActionHud& hud = GetActionHud();
    // The visible state has to be saved before the parts are hidden, or the hidden state would be
    // what ShowHud brings back.
    hud.SaveVisible();
    for (std::int32_t part = 0; part < kHudPartCount; ++part) {
        hud.HidePart(part);
    }
    m_hudHidden = 1;
}

// Does nothing unless HideHud ran, so it can be called at each end without showing what something
// else hid.
void CutinField::ShowHud() {
    if (m_hudHidden != 0) {
        GetActionHud().RestoreVisible();
        m_hudHidden = 0;
    }
}

// Moves the caster to the stage's nearest set point and takes over only the yaw from it. If no
// point is found the caster stays. m_casterMoved is not set, so EndStage does not bring the caster
// back.
void CutinField::BeginAtPoint() {
    CActCharacter* chara = AsChara(m_caster);
    if (chara == nullptr) {
        return;
    }
    Vector4 at;
    chara->GetPos(&at);
    const float from[3] = {at.x, at.y, at.z};
    float position[4] = {};
    float rotation[4] = {};
    if (!CGameCom::FindNearestPoint(position, rotation, from, GetPlayWork().stageNumber)) {
        return;
    }
    chara->SetPos(Vector4{position[0], position[1], position[2], 1.0f});
    Vector4 turned;
    chara->GetRot(&turned);
    turned.y = rotation[1];
    chara->SetRotation(turned);
}

// Team cut-ins pass false and keep their caster where it is. Each half runs only once until
// EndStage: saving again would replace the real position with the origin.
void CutinField::BeginStage(bool moveCaster) {
    if (moveCaster && m_caster != nullptr && m_casterMoved == 0) {
        m_caster->GetPos(&m_savedPos);
        m_caster->GetRot(&m_savedRot);
        m_caster->SetPos(kStageOrigin);
        m_casterMoved = 1;
    }
    if (CFieldCtrl* fields = CFieldCtrl::GetActive(); fields != nullptr && m_hiddenField == nullptr) {
        CField* field = fields->GetCurrent();
        // Only a field that is being drawn is hidden and remembered, so EndStage does not show one
        // that was already off.
        if (field != nullptr && field->IsDrawEnable() && field->IsDrawable()) {
            field->SetDrawEnable(false);
            field->SetVisible(false);
            m_hiddenField = field;
        }
    }
}

// Undoes BeginStage and does nothing if that did not run, so both step 6 and EndCutin can call it
// for any category.
void CutinField::EndStage() {
    if (m_casterMoved != 0 && m_caster != nullptr) {
        m_caster->SetPos(m_savedPos);
        m_caster->SetRot(m_savedRot);
    }
    m_casterMoved = 0;
    if (m_hiddenField != nullptr) {
        m_hiddenField->SetDrawEnable(true);
        m_hiddenField->SetVisible(true);
        m_hiddenField = nullptr;
    }
}

// Called before SetupCutin, when m_partner is not set yet; hence the entry as parameter.
void CutinField::PauseMusic(const CutinEntry& entry) {
    // A transformation beside its partner keeps the partner's voices going.
    std::int32_t keep = -1;
    if (entry.id == 7) {
        if (const CActCharacter* partner = AsChara(entry.partner)) {
            const std::int32_t chara = partner->GetCharaId();
            const SoundGameWorkHooks& hooks = GetSoundGameWorkHooks();
            const bool alternate =
                chara == 11 && hooks.alternateForm != nullptr && hooks.alternateForm(false);
            // Character 11 keeps sheet 20 in its normal form (11 + 9) and sheet 46 in the
            // alternate one. If the hook is missing, the normal form is assumed.
            keep = alternate ? kAlternateVoiceSheet : chara + kVoiceSheetBase;
        }
    }
    CDefSound::PauseBgmExcept(keep);
    m_musicPaused = 1;
}

// Loads the cues without letting them be heard; StartSounds resumes them together. The ids are
// noted in m_cueSounds so that StopSounds can tell whether a handle still carries its own sound.
void CutinField::PrepareSounds() {
    CutinEntry& entry = m_queue[0];
    m_soundsWaiting = m_soundsStarted = 0;
    m_cueWait = 0.0f;
    for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
        SoundId id = -1;
        if (entry.byId[slot] != 0) {
            id = entry.cueIds[slot];
        } else if (entry.cueNames[slot][0] != 0) {
            id = CriLib::CSound::GetSoundId(entry.cueNames[slot]);
        }
        // For id 7 the effect and voice in slots 0 and 1 go to player 1, while the transform loop
        // in slot 2 goes to player 2.
        const bool loop = std::find(std::begin(kLoopPlayerCues), std::end(kLoopPlayerCues), id) !=
                          std::end(kLoopPlayerCues);
        const std::int32_t player = loop ? kLoopPlayer : kVoicePlayer;
        entry.handles[slot] = id < 0 ? -1 : CriLib::CSound::PrepareDefault(id, 1.0f, player);
        m_cueSounds[slot] = entry.handles[slot] >= 0 ? id : -1;
        if (entry.handles[slot] >= 0) {
            m_soundsWaiting = 1;
        }
    }
}

// Called in each pass of step 4 until the cues have started. They start together or not at all,
// with the motion held at speed 0 meanwhile.
void CutinField::StartSounds() {
    if (m_soundsStarted != 0) {
        return;
    }
    CutinEntry& entry = m_queue[0];
    bool ready = true;
    // A silent slot counts as ready, so a cut-in without cues starts in its first pass.
    for (const SoundHandle handle : entry.handles) {
        ready = ready && (handle < 0 || CriLib::CSound::IsHandleReady(handle));
    }
    if (!ready) {
        m_cueWait += ScaledFactor();
        if (m_cueWait < kCutinCueWaitFrames) {
            // The performance waits for its sound.
            if (CActCharacter* chara = AsChara(m_caster)) {
                chara->SetAnimSpeed(chara->GetBodyPart(), 0.0f);
                m_motionHeld = 1;
            }
            return;
        }
        // A cue that never loads must not keep the world frozen.
        for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
            SoundHandle& handle = entry.handles[slot];
            if (handle >= 0 && !CriLib::CSound::IsHandleReady(handle)) {
                DebugPrint("CutinField: cue 0x%x of %d not ready after %d frames, stopped\n",
                           static_cast<unsigned>(m_cueSounds[slot]), m_runningId,
                           static_cast<int>(kCutinCueWaitFrames));
                CriLib::CSound::StopHandle(handle);
                handle = -1;
                m_cueSounds[slot] = -1;
            }
        }
    }
    for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
        if (entry.handles[slot] < 0) {
            continue;
        }
        CriLib::CSound::ResumeHandle(entry.handles[slot]);
        if (entry.byId[slot] == 0) {
            CDefSound::ShowVoiceCaption(entry.cueNames[slot]);
        }
    }
    // The motion is let go right after the cues are resumed, so picture and sound begin together.
    ReleaseMotion();
    m_soundsWaiting = 0;
    m_soundsStarted = 1;
}

// Also called when a cut-in ends or is interrupted, so a caster held for its sound is not left
// standing still. It acts only if StartSounds stopped the motion, and always returns the speed to
// 1.
void CutinField::ReleaseMotion() {
    if (m_motionHeld == 0) {
        return;
    }
    m_motionHeld = 0;
    if (CActCharacter* chara = AsChara(m_caster)) {
        chara->SetAnimSpeed(chara->GetBodyPart(), 1.0f);
    }
}

// With loopsOnly, one-shot cues ring out and only sounds without an end are stopped. This is the
// usual end; skips, interruptions and Exit stop everything.
void CutinField::StopSounds(bool loopsOnly) {
    CutinEntry& entry = m_queue[0];
    for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
        SoundHandle& handle = entry.handles[slot];
        if (handle < 0) {
            continue;
        }
        // A handle that now reports another sound has been reused, so it is forgotten and not
        // stopped, which would cut off someone else's sound.
        const bool own = CriLib::CSound::GetHandleSoundId(handle) == m_cueSounds[slot];
        const bool loop = CriLib::CSound::GetRecord(handle).lengthMs < 0;
        if (!own) {
            handle = -1;
            continue;
        }
        if (!loopsOnly || loop) {
            CriLib::CSound::StopHandle(handle);
            handle = -1;
        }
    }
}

// The caster is passed apart from the rest, and the partner and targets go into the keep list so
// the performers can be told from the world. The release is also called for cut-ins that froze
// nothing.
void CutinField::Freeze(bool on) {
    if (m_castManager == nullptr) {
        return;
    }
    CActCast* keep[kCutinTargetCount] = {};
    keep[0] = m_partner;
    std::copy(std::begin(m_targets), std::end(m_targets) - 1, std::begin(keep) + 1);
    m_castManager->SetActiveAll(m_caster, !on, !on, keep);
}

// True means the cut-in is over and Update ends it; false means wait for the next update. The path
// is 0 to 4 for a normal start, and 5, 6, then 0 again for an interruption. A forced end is tested
// before the hold, so a held cut-in can be ended too.
bool CutinField::Step() {
    if (m_forcedEnd != 0) {
        return true;
    }
    if (m_hold != 0) {
        return false;
    }
    switch (m_step) {
    case 0: {
        // Id 38 freezes the world only with the pad player among its performers; id 7 freezes it
        // in any case.
        const bool freeze = m_freeze == CUTIN_FREEZE_ALL || (m_freeze == CUTIN_FREEZE_WITH_PAD && m_padParticipant != 0);
        if (freeze) {
            Freeze(true);
        }
        // Step 4 writes the focus distances in each pass, so the stage's own have to be kept
        // before it; EndCutin puts them back.
        m_savedDof[0] = GetDofFocusNear();
        m_savedDof[1] = GetDofFocusFar();
        m_savedDof[2] = GetDofBlurNear();
        m_savedDof[3] = GetDofBlurFar();
        if (m_runningId == 0) {
            // Despite its name this is a frame of the caster's motion and is not counted down;
            // step 4 compares it with the motion and clears it once the emblem is shown.
            m_emblemTimer = kCutinEmblemFrame;
        }
        // An interrupting cut-in can arrive here with the screen already faded out by step 5; this
        // brings the picture back.
        if (m_category == CUTIN_CATEGORY_STAGE || m_category == CUTIN_CATEGORY_TEAM) {
            ScreenFade::LowerFade(0, kCutinFadeFrames, 0.0f, 0, false);
        }
        m_step = 1;
        return false;
    }
    // Two updates pass between the freeze and the set-up. HoldsFieldObjects depends on step 2 as
    // its limit.
    case 1:
    case 2:
        ++m_step;
        return false;
    case 3:
        PrepareSounds();
        // Stage cut-ins, and team cut-ins with the player among them, play before the background.
        if (m_category == CUTIN_CATEGORY_STAGE || (m_category == CUTIN_CATEGORY_TEAM && m_padParticipant != 0)) {
            // The stage category moves its caster to the origin and shows the background parts
            // from 2 on; the team category leaves the caster in place and shows parts 0 and 1.
            BeginStage(m_category == CUTIN_CATEGORY_STAGE);
            BuildWork(kIdentityMatrix, m_category == CUTIN_CATEGORY_TEAM ? 1 : 0);
            if (const CActCharacter* chara = AsChara(m_caster)) {
                SetWorkColour(chara->GetCharaId());
            }
        }
        if (m_category == CUTIN_CATEGORY_STAGE_POINT) {
            BeginAtPoint();
        }
        // The caster's event of the cut-in plays the scene.
        if (CActCharacter* chara = AsChara(m_caster)) {
            chara->StartEventAction(m_runningId);
        }
        // Comes after the caster has been placed, because the victims turn towards its position.
        PlaceVictim(m_runningId, m_caster, m_targets);
        m_step = 4;
        return false;
    case 4: {
        StartSounds();
        // Repeated in each pass, so that movement in the action does not carry the caster away
        // from the background.
        if (m_casterMoved != 0 && m_caster != nullptr) {
            m_caster->SetPos(kStageOrigin);
        }
        const CCameraCtrl* cameras = CCameraCtrl::GetActive();
        const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
        if (cameras != nullptr && cameras->IsStreamCamera() && camera != nullptr) {
            const float d = EyeTargetDistance(*camera);
            // Blur begins a little behind the camera's target: an eye distance of 2 gives 205 for
            // the near and 350 for the far blur distance.
            SetDofDistances(0.0f, 0.0f, d * 100.0f + 5.0f, d * 100.0f + 150.0f);
        } else {
            SetDofDistances(m_savedDof[0], m_savedDof[1], m_savedDof[2], m_savedDof[3]);
        }
        // Started at kCutinSkipTime by each accepted StartCutin. It runs on below zero, and only
        // the stage skip waits for it.
        m_skipTimer -= ScaledFactor();
        bool skip = false;
        const CActCharacter* chara = AsChara(m_caster);
        // The special-attack start shows the caster's school emblem once its motion passes the frame.
        if (m_emblemTimer > 0.0f && chara != nullptr && chara->m_motFrame >= m_emblemTimer) {
            GetActionHud().SetSchoolEmblem(chara->GetCharaId(), false);
            m_emblemTimer = 0.0f;
        }
        // Only ids 0 and 7 can be skipped, and only offline. Id 7 first fades the screen out and
        // skips when the fade is complete, so the return from the background is not seen; id 0
        // skips at the press.
        if ((m_runningId == 0 || m_runningId == 7) && chara != nullptr && !IsOnline() &&
            chara->GetAnimFrame(chara->GetBodyPart()) >= kSkipMotionFrame) {
            const Vyxlib::CPad pad(0);
            if (m_category == CUTIN_CATEGORY_STAGE) {
                if (m_skipRequested != 0) {
                    skip = (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0;
                } else if ((pad.m_pressed & kSkipButton) != 0 && m_skipTimer <= 0.0f) {
                    ScreenFade::RaiseFade(0, kCutinFadeFrames, 1.0f, 0, false);
                    m_skipRequested = 1;
                }
            } else {
                skip = (pad.m_pressed & kSkipButton) != 0;
            }
        }
        if (skip) {
            StopSounds(false);
        }
        if (!skip && m_endRequested == 0 && InCutinAction(m_caster)) {
            return false;
        }
        ReleaseMotion();
        Freeze(false);
        // Id 105 belongs to prop cast 59 (46 + 59), the last before kCutinCastKeptFrom; from 106
        // on the caster is not given this closing action.
        if (m_runningId >= kCutinNamedIds && m_runningId <= 105) {
            if (CActCharacter* caster = AsChara(m_caster)) {
                caster->SetAction(14, 0);
            }
        }
        return true;
    }
    case 5:
        // SetupCutin has not run for m_main yet, so this flag still describes the cut-in being
        // interrupted.
        if (m_padParticipant != 0) {
            ScreenFade::RaiseFade(0, kCutinFadeFrames, 1.0f, 0, false);
        }
        m_step = 6;
        return false;
    case 6:
        if (m_padParticipant != 0 &&
            (ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) == 0) {
            return false;
        }
        // The interrupted entry's cues would otherwise stay prepared for ever.
        StopSounds(false);
        ReleaseMotion();
        Freeze(false);
        EndStage();
        // The new cut-in takes over any performer it shares with a sub cut-in, whose slot is
        // therefore freed.
        for (std::int32_t n = 0; n < kCutinSubCount; ++n) {
            if (m_subState[n] != kCutinSubNone && SharesPerformer(m_main, m_sub[n])) {
                EndSub(n);
            }
        }
        // Entry 0 may be overwritten only now: the calls above read its handles and the running
        // members that SetupCutin replaces.
        m_queue[0] = m_main;
        m_main = {};
        SetupCutin();
        return false;
    default:
        return true;
    }
}

// Reads the running id, caster and targets, so Update may clear them only afterwards.
void CutinField::EndCutin() {
    EndStage();
    HideWork();
    if (m_category == CUTIN_CATEGORY_STAGE || m_category == CUTIN_CATEGORY_TEAM) {
        // Also lifts the black screen left by the skip of a stage cut-in.
        ScreenFade::LowerFade(0, kCutinFadeFrames, 0.0f, 0, false);
    }
    SetDofDistances(m_savedDof[0], m_savedDof[1], m_savedDof[2], m_savedDof[3]);
    if (m_runningId >= 29 && m_runningId <= 31) {
        if (CActCharacter* caster = AsChara(m_caster)) {
            caster->SetAction(13, 30);
        }
    }
    if (m_runningId >= kTeamFirst && m_runningId <= kTeamLast) {
        ReleasePerformers(m_forcedEnd != 0);
    }
    // Only the pad player's own cut-ins leave the HUD to their play phase; a computer caster's (a boss
    // opening its phase in mid-fight) has no phase to bring it back.
    if (!IsPadControlled(m_caster) || IsPlainId(m_runningId)) {
        ShowHud();
    }
    DebugPrint("CutinField: end %d\n", m_runningId);
}

// Each performer of a team cut-in plays the running id as its role. A forced end leaves the performers
// that would be knocked down where they are.
void CutinField::ReleasePerformers(bool forced) {
    // Every performer is set down around the caster, whose position and turn are read before the
    // loop because the caster itself is moved first, as place -1.
    CActCharacter* caster = AsChara(m_caster);
    if (caster == nullptr) {
        return;
    }
    Vector4 origin;
    Vector4 rotation;
    caster->GetPos(&origin);
    caster->GetRot(&rotation);
    const float yaw = rotation.y;
    const ReleaseRow* row = FindReleaseRow(m_runningId);
    for (std::int32_t i = -1; i < kCutinTargetCount; ++i) {
        CActCharacter* performer = i < 0 ? caster : AsChara(m_targets[i]);
        if (performer == nullptr) {
            continue;
        }
        if (forced && row != nullptr && row->actKind == 6) {
            continue;
        }
        float y = yaw;
        if (row != nullptr) {
            performer->SetAction(row->actKind, row->actNo);
            y += row->turn + row->stepTurn * static_cast<float>(i);
        }
        performer->SetPos(Vector4{origin.x + kReleaseStep * std::sin(y), origin.y,
                                  origin.z + kReleaseStep * std::cos(y), origin.w});
        Vector4 turned = rotation;
        turned.y = y;
        performer->SetRotation(turned);
        // Drops the lock-on, since the performers have just been moved and turned.
        performer->SetLockOnTarget(nullptr);
        // At yaw 0, push 1 gives (0, 0, -0.5), backwards from where the performer now faces, and
        // push 2 gives (0, 0.6, 0.4), forwards and up.
        if (row != nullptr && row->push == 1) {
            performer->SetPushVelocity(Vector4{-0.5f * std::sin(y), 0.0f, -0.5f * std::cos(y), 0.0f}, kReleaseDamping);
        } else if (row != nullptr && row->push == 2) {
            performer->SetPushVelocity(Vector4{0.4f * std::sin(y), 0.6f, 0.4f * std::cos(y), 0.0f}, kReleaseDamping);
        }
    }
}

// Each finisher's reaction is the action after its own id: 38 -> 39, 40 -> 41, 42 -> 43.
void CutinField::PlaceVictim(std::int32_t id, const CActCast* caster, CActCast* const* targets) {
    const CActCharacter* chara = AsChara(caster);
    if ((id != 38 && id != 40 && id != 42) || chara == nullptr) {
        return;
    }
    Vector4 from;
    chara->GetPos(&from);
    for (std::int32_t i = 0; i < kCutinTargetCount; ++i) {
        CActCharacter* victim = AsChara(targets[i]);
        if (victim == nullptr) {
            continue;
        }
        Vector4 at;
        Vector4 rotation;
        victim->GetPos(&at);
        victim->GetRot(&rotation);
        // Yaw 0 faces +z, as in ReleasePerformers, so x comes first: a caster straight along +x
        // gives pi/2. The victim turns on the spot and is not moved.
        rotation.y = std::atan2(from.x - at.x, from.z - at.z);
        victim->SetRotation(rotation);
        victim->SetAction(kCutinActionKind, id + 1);
    }
}

CharaSoundHold CutinField::CharaSoundHoldOf(std::int32_t id, bool padCaster) {
    if (id >= 17 && id <= 19) {
        return CharaSoundHold::kStop;
    }
    return id >= kCutinNamedIds && padCaster ? CharaSoundHold::kStopOrPause : CharaSoundHold::kPause;
}

// Frees the slot only; the performers keep the action they are in.
void CutinField::EndSub(std::int32_t n) {
    m_sub[n] = {};
    m_subState[n] = kCutinSubNone;
}

// Sub cut-ins consist of the performers' actions alone, without freeze, fade or cues of their own,
// which is why they can run beside the main one.
void CutinField::StepSubs() {
    bool any = false;
    for (std::int32_t n = 0; n < kCutinSubCount; ++n) {
        CutinEntry& entry = m_sub[n];
        // A new entry is started in this pass and first checked for its end in the next, which
        // gives the action just set time to begin.
        if (m_subState[n] == kCutinSubStart) {
            if (CActCharacter* chara = AsChara(entry.caster)) {
                chara->SetAction(kCutinActionKind, entry.id);
            }
            PlaceVictim(entry.id, entry.caster, entry.targets);
            m_subState[n] = kCutinSubPlaying;
        } else if (m_subState[n] == kCutinSubPlaying && !InCutinAction(entry.caster)) {
            // Ended, or its caster was knocked out of the cut-in: the slot is free again.
            EndSub(n);
        }
        any = any || m_subState[n] != kCutinSubNone;
    }
    m_subPending = any ? 1 : 0;
}

// m_paused holds back only a new start; a cut-in that is already running goes on.
void CutinField::Update() {
    const Lock lock(m_lock);
    if (m_running == 0 && m_paused == 0 && IsSet(m_queue[0])) {
        PauseMusic(m_queue[0]);
        SetupCutin();
    }
    // When one cut-in ends and another is waiting, the next is set up and takes its first step in
    // the same call, so no frame of normal play shows between them.
    while (m_running != 0) {
        if (!Step()) {
            break;
        }
        RestoreLighting();
        EndCutin();
        // Must come before ShiftQueue, which discards the handles.
        StopSounds(true);
        ShiftQueue();
        m_running = 0;
        m_runningId = -1;
        m_step = -1;
        m_caster = m_partner = nullptr;
        std::fill(std::begin(m_targets), std::end(m_targets), nullptr);
        // Music and character sounds come back only after the last queued cut-in; between two of
        // them they stay quiet.
        if (!IsSet(m_queue[0])) {
            if (m_musicPaused != 0) {
                CDefSound::ResumeAllSound();
                m_musicPaused = 0;
            }
            if (m_charaSoundsHeld != 0 && m_castManager != nullptr) {
                m_castManager->ResumeCharaSoundAll();
            }
            m_charaSoundsHeld = 0;
            break;
        }
        SetupCutin();
    }
    StepSubs();
    if (m_workState == kWorkShown) {
        m_workCast.Update(0, 0.0f, nullptr);
    }
}

// Settles under the lock whether the background is shown and syncs its cast. DrawWork takes no
// lock and relies on this result, so Draw has to come first in a frame.
void CutinField::Draw() {
    const Lock lock(m_lock);
    m_drawId = m_running != 0 ? m_runningId : -1;
    const bool shown = m_running != 0 && m_workState == kWorkShown && m_workCast.HasParts();
    if (shown) {
        m_workCast.Sync();
    }
    m_drawWork = shown ? 1 : 0;
}

// The cast is created at the first use and kept; later calls only choose the parts and place them.
// Mode 1 shows parts 0 and 1, any other mode parts 2 and up.
void CutinField::BuildWork(const Matrix44& world, std::int32_t mode) {
    m_workState = kWorkShown;
    if (!m_workCast.HasParts()) {
        const FileId file = kBackgroundFile;
        const std::int32_t models = CResManager::IsBuilt(file) ? CResManager::GetGex2Num(file) : 0;
        // At least two models are needed and at most four are used. When creation fails the state
        // stays shown, but Draw also asks for parts, so nothing is drawn.
        if (models < 2) {
            DebugPrint("CutinField::BuildWork: %d lacks model 0 or 1; no background\n", file);
            return;
        }
        if (!CreateCastOfFile(m_workCast, file, std::min(models, 4), true)) {
            return;
        }
    }
    const std::int32_t count = m_workCast.GetPartsNum();
    for (std::int32_t j = 0; j < count; ++j) {
        const bool shown = mode == 1 ? j < 2 : j >= 2;
        m_workCast.SetPartsVisible(j, shown);
        if (shown) {
            m_workCast.SetPartsMatrix(j, world, true);
        }
    }
    m_workCast.SetWorldMatrix(world);
}

// A character outside the table leaves the colours as they were, which can be those of an earlier
// cut-in because the cast is kept.
void CutinField::SetWorkColour(std::int32_t chara) {
    if (!m_workCast.HasParts() || chara < 0 || chara >= kCutinTintCharas) {
        return;
    }
    const CutinTint tint = GetCutinTint(chara);
    const auto colour = [](const std::uint8_t* c) {
        return Vector4{static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f,
                       static_cast<float>(c[2]) / 255.0f, 1.0f};
    };
    if (m_workCast.GetPartsNum() > 3) {
        // The joint scale carries the colour, each byte brought to 0..1: 255 gives 1.0 and 51
        // gives 0.2. Parts 2 and 3 are the ones shown for stage cut-ins, so both have to exist.
        m_workCast.SetPartsJointScale(2, 0, colour(tint.a));
        m_workCast.SetPartsJointScale(3, 0, colour(tint.b));
    }
}

void CutinField::DrawWork(const Vyxlib::CCamera* camera) {
    if (m_drawWork != 0) {
        m_workCast.DrawPass0(camera, nullptr, nullptr);
        m_workCast.DrawPass2(camera, nullptr, nullptr);
    }
}

// Keeps the parts for the next BuildWork; ReleaseWork is what gives them up.
void CutinField::HideWork() {
    if (m_workState == kWorkShown) {
        m_workState = kWorkHidden;
    }
}

void CutinField::ReleaseWork() {
    m_workCast.Exit();
    ResetWork();
}

void CutinField::ResetWork() {
    m_workState = 0;
    m_drawWork = 0;
    m_workCast.ResetData();
}

// True from the moment an entry is queued, before Update has started it.
bool CutinField::IsCutin() const {
    const Lock lock(m_lock);
    return m_running != 0 || IsSet(m_queue[0]);
}

std::int32_t CutinField::GetShowingId() const {
    const Lock lock(m_lock);
    if (m_running != 0) {
        return m_runningId;
    }
    return IsSet(m_queue[0]) ? m_queue[0].id : -1;
}

// Holds from queueing (step -1) through steps 0 and 1; ids from kCutinNamedIds on hold until they
// end. m_keep turns it off altogether. GetShowingId locks again under this lock, so m_lock has to
// be re-entrant.
bool CutinField::HoldsFieldObjects() const {
    const Lock lock(m_lock);
    const std::int32_t id = GetShowingId();
    return id >= 0 && m_keep == 0 && (m_step < 2 || id >= kCutinNamedIds);
}

// A held cut-in counts as not playing here, although IsCutin still reports it.
bool CutinField::IsPlaying() const {
    const Lock lock(m_lock);
    return (m_running != 0 || IsSet(m_queue[0])) && m_hold == 0;
}

bool CutinField::IsStageCutin() const {
    const Lock lock(m_lock);
    return IsPlaying() && (m_category == CUTIN_CATEGORY_STAGE || m_category == CUTIN_CATEGORY_TEAM);
}

std::int32_t CutinField::GetCutinId() const {
    const Lock lock(m_lock);
    return m_queue[0].id;
}

// Also counts an interrupting cut-in that waits in m_main for the screen to fade.
bool CutinField::HasCutin() const {
    const Lock lock(m_lock);
    return IsSet(m_queue[0]) || IsSet(m_main);
}

// Covers waiting entries as well as the running one, but not the sub slots.
bool CutinField::IsCaster(const CActCast* cast) const {
    const Lock lock(m_lock);
    if (cast == nullptr) {
        return false;
    }
    return m_main.caster == cast || std::any_of(std::begin(m_queue), std::end(m_queue), [cast](const CutinEntry& e) {
               return IsSet(e) && e.caster == cast;
           });
}

bool CutinField::IsOtherCaster(const CActCast* cast) const {
    const Lock lock(m_lock);
    return IsSet(m_queue[0]) && m_queue[0].caster != cast;
}

// Reads the running members, so the performers of an entry that is only queued do not count until
// SetupCutin has copied them.
bool CutinField::IsParticipant(const CActCast* cast) const {
    const Lock lock(m_lock);
    if (cast == nullptr || (m_running == 0 && !IsSet(m_queue[0]))) {
        return false;
    }
    return m_caster == cast || std::find(m_targets, m_targets + 4, cast) != m_targets + 4;
}

bool CutinField::IsCutinCastId(std::int32_t id) const {
    const Lock lock(m_lock);
    return m_main.id == id ||
           std::any_of(std::begin(m_queue), std::end(m_queue), [id](const CutinEntry& e) { return e.id == id; });
}

// Judges by entry 0 alone and by its id: with 9 there the answer is true, with 7 (stage) or 38
// (team) false. A held cut-in does not stand in the way.
bool CutinField::CanStartCutin() const {
    const Lock lock(m_lock);
    if ((m_running == 0 && !IsSet(m_queue[0])) || m_hold != 0) {
        return true;
    }
    const CUTIN_CATEGORY category = GetCategory(m_queue[0].id);
    if (category == CUTIN_CATEGORY_STAGE || category == CUTIN_CATEGORY_TEAM) {
        return false;
    }
    return m_queue[0].id < kCutinNamedIds;
}

bool CutinField::IsHideHud() const {
    const Lock lock(m_lock);
    return m_running != 0 && m_hideHud != 0;
}

float CutinField::GetSkipTimer() const {
    const Lock lock(m_lock);
    return m_skipTimer;
}

// Set by the press that starts a stage skip and true until the cut-in ends; the direct skip of id
// 0 does not appear here.
bool CutinField::IsSkipped() const {
    const Lock lock(m_lock);
    return m_running != 0 && m_skipRequested != 0;
}

// Counts the running entry too, as it stays at place 0, but neither m_main nor the sub slots.
std::int32_t CutinField::GetQueuedCount() const {
    const Lock lock(m_lock);
    return static_cast<std::int32_t>(std::count_if(std::begin(m_queue), std::end(m_queue), IsSet));
}

bool CutinField::IsIdle() const {
    const Lock lock(m_lock);
    return m_reserved == 0 && m_running == 0 && !IsSet(m_queue[0]) && m_paused == 0;
}

bool CutinField::IsPlaying(std::int32_t kind) const {
    const Lock lock(m_lock);
    return m_running != 0 && m_runningId == kind;
}

// A negative kind accepts any id the cast is queued with.
bool CutinField::IsCutinCast(const CActCast* cast, std::int32_t kind) const {
    const Lock lock(m_lock);
    auto matches = [cast, kind](const CutinEntry& e) { return IsSet(e) && e.caster == cast && (kind < 0 || e.id == kind); };
    return matches(m_main) || std::any_of(std::begin(m_queue), std::end(m_queue), matches);
}

// Makes IsIdle false before anything is queued. StartCutin does not clear it; ClearReservation or
// Init has to.
void CutinField::Reserve() {
    m_reserved = 1;
}

void CutinField::ClearReservation() {
    m_reserved = 0;
}

// The partners are passed on as targets and no partner is set; flagA becomes keep and flagB hold.
void CutinField::StartCutin(std::int32_t kind, CActPlayable* caster, CActPlayable* player, CActCast* const* partners,
                            std::int32_t partnerCount, bool flagA, bool flagB, bool) {
    (void)player;
    StartCutin(kind, caster, nullptr, partnerCount, partners, flagA, flagB, false, 0);
}

// The static_cast picks the overload that returns a result; without it the call would choose this
// function again and never return. The result is dropped, so a caller does not learn of a
// duplicate or a full list.
void CutinField::RequestCutin(std::int32_t kind, CActPlayable* caster) {
    (void)RequestCutin(kind, static_cast<CActCast*>(caster));
}
