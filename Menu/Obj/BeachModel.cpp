/*
 * Builds the room's models from model files and steers their animation with small frame scripts.
 * CreateRoomCast makes one cast part per model in a file; BeachModel::Create builds on it and
 * picks the starting state, and UpdateScript then advances the animation and follows the script.
 * BeachModelSet runs this for a group of models, where SyncAll must come between creating models
 * and drawing them, since it sets the count the draw passes use.
 */
#include "Menu/Obj/BeachModel.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/Cast/CastModelPack.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <cstring>

std::int32_t RoomPartPass(const char* name) {
    return ModelPackPartPass(name);
}

bool CreateRoomCast(CCast& cast, std::int32_t file, float blend) {
    if (cast.HasParts()) {
        cast.Exit();
    }
    cast.ResetData();
    // A file that is not built counts as having no models, so its contents are never queried.
    const std::int32_t models = CResManager::IsBuilt(file) ? CResManager::GetGex2Num(file) : 0;
    if (models <= 0) {
        platform::os::DebugPrint("CreateRoomCast: file %d has no models\n", static_cast<int>(file));
        return false;
    }
    CastCreate create;
    create.iPartsNum = models;
    if (!cast.CreateCast(create, nullptr, 0)) {
        platform::os::DebugPrint("CreateRoomCast: no room for the %d parts of file %d\n", models,
                                 static_cast<int>(file));
        return false;
    }
    cast.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    for (std::int32_t i = 0; i < models; ++i) {
        char name[64] = {};
        // A model whose name cannot be read goes on with an empty one instead of being dropped.
        if (!CResManager::GetGex2Name(name, sizeof(name), file, i)) {
            name[0] = '\0';
        }
        const stCreateParts part = ModelPackPart(file, i, name);
        if (!cast.CreateParts(i, part, nullptr)) {
            platform::os::DebugPrint("CreateRoomCast: file %d model %d (%s) skipped\n",
                                     static_cast<int>(file), i, name);
            // Part numbers equal model numbers, so a skipped model leaves a gap and does not shift
            // the later ones. The function still returns true.
            continue;
        }
        LoopModelPackMotion(cast, i, file, name, blend);
    }
    cast.SetActive(1);
    cast.SetVisible(true);
    return true;
}

std::int32_t BeachModel::ResetData() {
    CCast::ResetData();
    m_pCamMotion = nullptr;
    m_kind = -1;
    m_state = -1;
    return 0;
}

void BeachModel::Create(std::int32_t kind) {
    if (kind < 0 || kind > 3) {
        return;
    }
    const std::int32_t file = kFiles[kind];
    CreateRoomCast(*this, file, 0.0f);
    m_kind = kind;
    m_pCamMotion = CResManager::GetKazNum(file) > 0 ? CResManager::GetKaz(file, 0) : nullptr;
    // Frame 50 is where the 50 to 58 loop of both kinds begins; the update right after it runs
    // before any script step.
    if (kind <= 1) {
        SetAnimFrame(0, 50.0f);
        Update(0, 1.0f, nullptr);
    }
    // Kind 1 starts in state 2 because that is its 50 to 58 loop; state 0 would use the loop from
    // 110 to 118.
    m_state = kind == 1 ? 2 : 0;
}

namespace {

// One step of a frame script: once part 0 reaches `at`, jump to the frame or move to the state.
struct ScriptStep {
    float at; // negative: the step of "any other state"
    bool jump;
    // A frame number when jump is set, otherwise the next state.
    float value;
};
// Marks a state without a step of its own; UpdateScript then falls back to the first entry of the
// kind.
constexpr ScriptStep kOther{-1.0f, false, 0.0f};
// Per kind: any other state, then states 1 to 5.
constexpr ScriptStep kScripts[4][6] = {
    {{58, true, 50}, {50, false, 0}, kOther, kOther, kOther, kOther},
    {{118, true, 110}, {50, false, 2}, {58, true, 50}, {110, false, 0}, kOther, kOther},
    {{10, true, 0}, {20, false, 2}, {30, true, 20}, {40, false, 4}, {70, false, 5}, {80, true, 70}},
    {{10, true, 0}, {30, false, 2}, {40, true, 30}, kOther, kOther, kOther},
};

} // namespace

// Takes at most one step per call, after advancing, so a new state's step is first tested on the
// next call. Kind 2 in state 1 plays to frame 20, enters state 2 and loops 20 to 30 until the
// state is set from elsewhere; state 3 then leads through 4 into the 70 to 80 loop of state 5.
void BeachModel::UpdateScript() {
    Update(0, 1.0f, nullptr);
    if (m_kind < 0 || m_kind > 3) {
        return;
    }
    const auto& script = kScripts[m_kind];
    ScriptStep step = m_state >= 1 && m_state <= 5 ? script[m_state] : script[0];
    if (step.at < 0.0f) {
        step = script[0];
    }
    if (GetAnimFrame(0) < step.at) {
        return;
    }
    if (step.jump) {
        SetAnimFrame(0, step.value);
    } else {
        m_state = static_cast<std::int32_t>(step.value);
    }
}

void BeachModelSet::ResetAll() {
    for (BeachModel& model : m_models) {
        model.ResetData();
    }
    m_count = 0;
    m_drawCount = 0;
}

// Clearing the draw count as well keeps the draw passes off models that have just lost their
// parts.
void BeachModelSet::ExitAll() {
    for (BeachModel& model : m_models) {
        model.Exit();
        model.m_kind = -1;
        model.m_state = -1;
        model.m_pCamMotion = nullptr;
    }
    m_count = 0;
    m_drawCount = 0;
}

// Variant 0 adds kinds 0 and 1, variant 1 adds kinds 2 and 3. Models are appended to those already
// present, and a full set ignores the rest.
void BeachModelSet::CreateForSchool(std::int32_t variant) {
    if (variant != 0 && variant != 1) {
        return;
    }
    for (const std::int32_t kind : {variant * 2, variant * 2 + 1}) {
        if (m_count < kModelCount) {
            m_models[static_cast<std::size_t>(m_count++)].Create(kind);
        }
    }
}

void BeachModelSet::UpdateAll() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        Get(i).UpdateScript();
    }
}

void BeachModelSet::SyncAll() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        Get(i).Sync();
    }
    // Updated only here, so a model created since the last sync is not drawn yet.
    m_drawCount = m_count;
}

void BeachModelSet::DrawPass0All(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* light) {
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        Get(i).DrawPass0(camera, nullptr, light);
    }
}

void BeachModelSet::DrawPass1All(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* light) {
    for (std::int32_t i = 0; i < m_drawCount; ++i) {
        Get(i).DrawPass1(camera, nullptr, light);
    }
}

void BeachModelSet::PlaceAll(const Vector4& pos, const Vector4& rot, const Vector4& scale) {
    for (std::int32_t i = 0; i < m_count; ++i) {
        Get(i).SetPos(pos);
        Get(i).SetRot(rot);
        Get(i).SetScale(scale);
    }
}

const BeachModel* BeachModelSet::FirstOfKind(std::int32_t kind) const {
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_models[static_cast<std::size_t>(i)].m_kind == kind) {
            return &m_models[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

// Sets all models of the kind, while the getters read the first one. A state outside 1 to 5
// selects the kind's first script entry.
void BeachModelSet::SetStateOfKind(std::int32_t kind, std::int32_t state) {
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (Get(i).m_kind == kind) {
            Get(i).m_state = state;
        }
    }
}

// -1 stands for a missing model, and is also the state of one that has been reset.
std::int32_t BeachModelSet::GetStateOfKind(std::int32_t kind) const {
    const BeachModel* model = FirstOfKind(kind);
    return model != nullptr ? model->m_state : -1;
}

const Vyxlib::CKaz* BeachModelSet::GetCamMotionOfKind(std::int32_t kind) const {
    const BeachModel* model = FirstOfKind(kind);
    return model != nullptr ? model->m_pCamMotion : nullptr;
}
