#include "Menu/Ui/OptionKeyconItem.h"

#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/MouseWork.h"

namespace {

constexpr std::array<KeyTableEntry, 24> BuildPadTable() {
    constexpr std::uint32_t kCodes[24] = {0,  1,  2,  4,  5,  3,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    std::array<KeyTableEntry, 24> table{};
    for (std::uint32_t n = 0; n < 24; ++n) {
        table[n] = {kCodes[n], 1379 + n, 1};
    }
    return table;
}
constexpr std::array<KeyTableEntry, 24> kPadTable = BuildPadTable();

bool ReleasedWithoutDrag(int button) {
    // The button queries answer 0 while a button's hold-off runs.
    return Vyxlib::GetMouseButtonState(button) == Vyxlib::kMouseReleased &&
           Vyxlib::GetMouseDragDirection(button) != Vyxlib::kDragEnded;
}

} // namespace

const std::array<KeyTableEntry, 24>& GetPadKeyTable() {
    return kPadTable;
}

std::int32_t FindPressedPadKey() {
    const int pressed = Vyxlib::GetPressedPadInput();
    for (const KeyTableEntry& entry : kPadTable) {
        if (entry.assignable != 0 && static_cast<int>(entry.code) == pressed) {
            return static_cast<std::int32_t>(entry.code);
        }
    }
    return -1;
}

std::int32_t GetPressedMouseButton() {
    if (Vyxlib::IsPointerDisabled()) {
        return -1;
    }
    if (ReleasedWithoutDrag(Vyxlib::kMouseLeft)) {
        return 0;
    }
    if (ReleasedWithoutDrag(Vyxlib::kMouseRight)) {
        return 1;
    }
    return Vyxlib::GetMouseButtonState(Vyxlib::kMouseMiddle) == Vyxlib::kMouseReleased ? 2 : -1;
}
