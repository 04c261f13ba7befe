// Any bytes as the story event file, then as its message file, motion table and camera file beside good
// ones, each event id played for a bounded number of frames on a stage that answers everything: nothing
// reads outside the bytes.
#include "Adv/MissionEventCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/MissionTriggerWriter.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

namespace ev = datakit::event;

// Answers with fixed values that let an event go on: actions are allowed, positions exist, the
// event camera is active, and effects, cues and music return 1. Only the play state is remembered,
// so the controller reads back what it set.
class AnsweringStage final : public IMissionEventStage {
public:
    std::int32_t GetPlayState() override { return state; }
    void SetPlayState(std::int32_t s) override { state = s; }
    void SetEventSwitches(bool) override {}
    std::int32_t GetPlayerChara() override { return 0; }
    bool CanPlayerTakeAction() override { return true; }
    void ResetPlayerSubStates() override {}
    bool GetCharaPos(std::int32_t, float pos[3]) override {
        pos[0] = pos[1] = pos[2] = 0.0f;
        return true;
    }
    void PlaceChara(std::int32_t, const float*) override {}
    void MoveChara(std::int32_t, float, float) override {}
    bool IsEventMode(std::int32_t) override { return false; }
    void SetEventMode(std::int32_t, bool) override {}
    void TurnChara(std::int32_t, float) override {}
    void TurnCamera(float) override {}
    void PlayEventMotion(std::int32_t, const MissionEventMotion*, std::int32_t, std::int32_t) override {}
    void ReturnToAction(std::int32_t) override {}
    void SetCharaUpdate(std::int32_t, bool) override {}
    void AddLiveEnemy() override {}
    void RebindBrainTarget(std::int32_t) override {}
    void HideCharaParts(std::int32_t) override {}
    void RequestEventCamera(const MissionEventCamera& camera) override {
        if (camera.record != nullptr) {
            // Reading the last byte of the record shows that the whole of it lies inside the
            // camera file. Adding it to sum gives the read a use.
            sum += camera.record[kEventCameraRecordSize - 1];
        }
    }
    bool IsEventCamera() override { return true; }
    void RequestPlayCamera() override {}
    void CameraScreenCommand(float) override {}
    void StartFlash(float) override {}
    void StartPulse(const MissionEventPulse&) override {}
    void Fade(MissionEventFade, float) override {}
    std::int32_t CreateEffect(const char*, std::int32_t, bool, std::int32_t, const float*) override { return 1; }
    void StopEffect(std::int32_t, bool) override {}
    std::int32_t PlayCue(const char*, std::int32_t) override { return 1; }
    void StopCue(const char*) override {}
    void StopSheet(std::int32_t) override {}
    std::int32_t PlayMusic(std::int32_t) override { return 1; }
    // A file that was not set gives null and size 0. The pointer leads into the map's vector, so
    // it goes stale once that entry is assigned again; the entries change only between PlayEvents
    // calls.
    const std::uint8_t* GetFile(FileId id, std::uint64_t* size) override {
        auto it = files.find(id);
        *size = it != files.end() ? it->second.size() : 0;
        return it != files.end() ? it->second.data() : nullptr;
    }

    std::map<FileId, std::vector<std::uint8_t>> files;
    std::int32_t state = 0;
    std::uint32_t sum = 0;
};

// Ends at once, so every talk finishes.
class QuickTalk final : public IMissionEventTalk {
public:
    void Show(const char* text, std::int32_t) override {
        // Walks to the terminator, so a message that lacks one inside its file is read past the
        // end and caught.
        while (*text != '\0') {
            ++text;
        }
    }
    bool IsEnd() override { return true; }
    void Hide() override {}
    bool IsHidden() override { return true; }
};

// Runs one full controller life over the files the stage holds now. Talk and controller are local,
// so no pointer into an earlier set of files is carried into the next pass.
void PlayEvents(AnsweringStage& stage) {
    QuickTalk talk;
    CMissionEventCtrl ctrl;
    // Stage and talk are set before Init, which may already ask the stage for files. If Init
    // refuses them, nothing is played and Exit is not called.
    ctrl.SetStage(&stage);
    ctrl.SetTalk(&talk);
    if (!ctrl.Init()) {
        return;
    }
    ctrl.SetData();
    // Ids run from -1 to 3, so the good command file, which holds a single event, is also asked
    // for ids it does not have.
    for (std::int32_t id = -1; id < 4; ++id) {
        MissionEventStart start;
        start.eventId = id;
        if (!ctrl.Start(start)) {
            continue;
        }
        // A wait may ask for any time: the frames are bounded here.
        for (int frame = 0; frame < 20000 && ctrl.IsRunning(); ++frame) {
            // At 8 units a frame, the bound of 20000 frames lets an event run for 160000 units
            // before it is abandoned.
            ctrl.Update(8.0f);
            ctrl.Sync();
        }
        // Also reached when the frame bound ends the loop with the event still running, so the
        // next Start may meet an unfinished one.
        ctrl.ClearFinished();
    }
    ctrl.Exit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so memory tracking is set up on the first input
    // and not again.
    static const bool memory = [] {
        Vyxlib::InitMemoryTrack();
        return true;
    }();
    (void)memory;
    // Copies of exactly `size` bytes, so any read past them is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    AnsweringStage stage;
    // One zero-filled record, the smallest file in which the last byte of a record can be read.
    stage.files[kEventCameraFile] = std::vector<std::uint8_t>(kEventCameraRecordSize, 0);
    stage.files[kEventMotionTable] = datakit::MissionEventMotionTable({{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 1, 0}});
    stage.files[kEventMessageFile] = datakit::MissionEventMessageFile({"a", "b"});
    // First pass: the fuzz bytes are the commands, while the tables they refer to are well formed.
    stage.files[kEventCommandFile] = bytes;
    PlayEvents(stage);
    // The same bytes as the tables, under a good event that reads them all.
    stage.files[kEventCommandFile] = datakit::MissionEventCommandFile(
        {{ev::Cast(0, {1, -1, -1}), ev::Talk(0, 1), ev::Motion(1, 1), ev::Motion(1, 7), ev::Camera(0, 1, 1, 1, {0, 0}, 0, {}),
          ev::Talk(0, 40)}});
    // Second pass: only the messages are fuzz bytes. The command file is now the good event and
    // stays in place for the third pass too.
    stage.files[kEventMessageFile] = bytes;
    PlayEvents(stage);
    // Third pass: the messages are well formed again, so a bad message file cannot stop the run
    // before the motion table and the camera file, which now both hold the fuzz bytes, are read.
    stage.files[kEventMessageFile] = datakit::MissionEventMessageFile({"a"});
    stage.files[kEventMotionTable] = bytes;
    stage.files[kEventCameraFile] = bytes;
    PlayEvents(stage);
    return 0;
}
