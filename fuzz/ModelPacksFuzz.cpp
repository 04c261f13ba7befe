// Model packs joined by name, broken at random. The first byte picks the reader:
//   0  a UI model pack and its layout file (a u32 length, the pack, then the layout file): each
//      layout of the file is set up, its parts finding their models, textures and anchors by name, and
//      the element is opened, asked by name and run for a few frames;
//   1  a hub room's model file: the room cast takes one part per model, each looping the motion of
//      its own name, and runs a few frames.
// There is no device, so the seeds' models hold joints and objects but no mesh (a mesh's buffers
// need one); what is fuzzed is that every name and index found stays inside the files.
#include "Menu/Obj/BeachModel.h"
#include "Ui/UiBase.h"
#include "fuzz/FuzzPatch.h"
#include "fuzz/FuzzResource.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr FileId kPack = 9250;
constexpr FileId kLayouts = 14352;
constexpr FileId kRoom = 9217;

using Bytes = std::vector<std::uint8_t>;

datakit::UiModelSpec Model(const char* name) {
    datakit::UiModelSpec model;
    model.name = name;
    model.joints = {{"text", {10.0f, 20.0f, 0.0f}}, {"joint_window_top", {0.0f, 5.0f, 0.0f}}};
    model.textureSlots = {"tex", "icon"};
    model.frames = datakit::kUiStandardMotionFrames;
    return model;
}

Bytes UiSeed() {
    const Bytes pack = datakit::UiModelPack({Model("window"), Model("button"), Model("cursor")});
    datakit::UiPartSpec window = datakit::UiStandardPart("window", 1, "text");
    datakit::UiPartSpec button = datakit::UiStandardPart("button", 2, nullptr);
    button.parent = 0;
    button.attachJoint = "joint_window_top";
    button.hitWidth = button.hitHeight = 40.0f;
    datakit::UiPartSpec cursor = datakit::UiStandardPart("cursor", 3, "text");
    cursor.attachJoint = "joint_window_top";
    datakit::UiPartSpec stray = datakit::UiStandardPart("no_such_model", 4, nullptr);
    const Bytes layouts = datakit::RawBlock(datakit::UiLayoutData(
        {datakit::UiScreenLayout({window, button, cursor}), datakit::UiScreenLayout({stray, window})}));
    Bytes out(4);
    const auto length = static_cast<std::uint32_t>(pack.size());
    std::memcpy(out.data(), &length, 4);
    out.insert(out.end(), pack.begin(), pack.end());
    out.insert(out.end(), layouts.begin(), layouts.end());
    return out;
}

Bytes RoomSeed() {
    datakit::ModelPackPart fan;
    fan.name = "room_fan_a";
    fan.moves = true;
    fan.pivot = {0.0f, 2.0f, 0.0f};
    datakit::ModelPackPart shelf;
    shelf.name = "room_shelf_o";
    return datakit::ModelPackFile({fan, shelf}, {20, 0.5f, 0.1f});
}

void RunUi(const Bytes& input) {
    std::uint32_t packSize = 0;
    if (input.size() < 4) {
        return;
    }
    std::memcpy(&packSize, input.data(), 4);
    if (packSize > input.size() - 4) {
        return;
    }
    const bool pack = BuildFuzzFile(kPack, input.data() + 4, packSize);
    const bool layouts = BuildFuzzFile(kLayouts, input.data() + 4 + packSize, input.size() - 4 - packSize);
    for (std::int32_t layout = 0; layout < 3; ++layout) {
        CUiBase ui;
        ui.Init();
        if (!ui.SetUp(layout, kPack, kLayouts, false)) {
            continue;
        }
        const std::int32_t parts = ui.GetPartCount();
        for (std::int32_t k = 0; k < parts && k < 32; ++k) {
            (void)ui.GetObjectIndex(k + 1, "panel");
            (void)ui.FindPictureSlot(k + 1, "icon");
            ui.SetObjectVisibleByName(k + 1, "panel", 1);
            ui.SetObjectColorScale(k, "panel", 10, 20, 30);
            ui.SetText(k, 0, "text");
            ui.SetScrollBarKnob(k + 1, "joint_window_top", 10, 2, 3);
        }
        ui.Open();
        for (int frame = 0; frame < 12; ++frame) {
            ui.Update(1.0f);
            ui.Sync();
        }
        ui.ChangeSelect(2, true);
        ui.Close();
        ui.Update(1.0f);
        ui.Sync();
        ui.Exit();
    }
    if (pack) {
        CResManager::FreeData(kPack);
    }
    if (layouts) {
        CResManager::FreeData(kLayouts);
    }
}

void RunRoom(const Bytes& input) {
    if (!BuildFuzzFile(kRoom, input.data(), input.size())) {
        return;
    }
    CCast room;
    if (CreateRoomCast(room, kRoom, 5.0f)) {
        for (int frame = 0; frame < 8; ++frame) {
            room.Update(0, 1.0f, nullptr);
            room.Sync();
        }
    }
    room.Exit();
    CResManager::FreeData(kRoom);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(8u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    static const Bytes ui = UiSeed();
    static const Bytes room = RoomSeed();
    if (data[0] % 2 == 0) {
        RunUi(PatchedInput(ui, data + 1, size - 1));
    } else {
        RunRoom(PatchedInput(room, data + 1, size - 1));
    }
    return 0;
}
