/*
 * Turns one layout of the raw UI resource into a checked view, and looks up model objects by name
 * hash. Read clears the view, bounds the layout record, then the part array, and only then walks
 * the parts through Part, which copies each one out of the data. Names and parent links are
 * checked last, and a failure there clears the view again. After success the view still points
 * into the caller's bytes, so those must outlive it.
 */
#include "Ui/UiLayoutData.h"

#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <vector>

namespace {

bool NameEnded(const char (&name)[kUiNameBytes]) {
    // The search stops at the field's 32 bytes, so a name holds at most 31 characters plus its
    // zero.
    return std::memchr(name, 0, kUiNameBytes) != nullptr;
}

} // namespace

UiPartRecord CUiLayout::Part(std::int32_t k) const {
    UiPartRecord part;
    std::memcpy(&part, m_parts + static_cast<std::size_t>(k) * sizeof(UiPartRecord), sizeof(part));
    return part;
}

bool CUiLayout::Read(std::span<const std::uint8_t> data, std::int32_t index, const char* source) {
    m_record = {};
    m_parts = nullptr;
    const std::size_t size = data.size();
    // The size test keeps the unsigned subtraction from wrapping, and the division drops a partial
    // record: 135 bytes give 119 / 60 = 1, so only index 0 passes.
    const std::size_t layouts =
        size < kUiLayoutHeaderBytes ? 0 : (size - kUiLayoutHeaderBytes) / sizeof(UiLayoutRecord);
    if (index < 0 || static_cast<std::size_t>(index) >= layouts) {
        platform::os::DebugPrint("UiLayoutData %s: layout %d passes the %zu bytes\n", source, index, size);
        return false;
    }
    UiLayoutRecord record;
    const std::size_t at = kUiLayoutHeaderBytes + static_cast<std::size_t>(index) * sizeof(UiLayoutRecord);
    std::memcpy(&record, data.data() + at, sizeof(record));
    // Divide, don't multiply: count * 236 can wrap.
    if (record.partCount < 0 || record.partOffset < 0 || static_cast<std::size_t>(record.partOffset) > size ||
        static_cast<std::size_t>(record.partCount) >
            (size - static_cast<std::size_t>(record.partOffset)) / sizeof(UiPartRecord)) {
        platform::os::DebugPrint("UiLayoutData %s: layout %d's %d parts at 0x%x pass %zu bytes\n", source,
                                 index, record.partCount, static_cast<std::uint32_t>(record.partOffset),
                                 size);
        return false;
    }
    // Set before the part checks because Part reads through m_parts; each later failure must reset
    // both.
    m_record = record;
    m_parts = data.data() + record.partOffset;
    const std::int32_t n = record.partCount;
    std::vector<std::int32_t> parents(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        const UiPartRecord part = Part(k);
        const std::size_t offset =
            static_cast<std::size_t>(record.partOffset) + static_cast<std::size_t>(k) * sizeof(UiPartRecord);
        const bool named = NameEnded(part.name) && NameEnded(part.attachJoint) &&
                           NameEnded(part.anchors[0]) && NameEnded(part.anchors[1]) &&
                           NameEnded(part.anchors[2]);
        // A negative parent passes as the root; one at or above n would index past the parents
        // array below.
        if (!named || part.parent >= n) {
            platform::os::DebugPrint(
                "UiLayoutData %s: layout %d part %d at 0x%zx: %s\n", source, index, k, offset,
                named ? "parent not below the part count" : "a name not ended within 32 bytes");
            m_record = {};
            m_parts = nullptr;
            return false;
        }
        parents[static_cast<std::size_t>(k)] = part.parent;
    }
    // A chain longer than n steps must revisit a part.
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t p = parents[static_cast<std::size_t>(k)];
        for (std::int32_t steps = 0; p >= 0; ++steps) {
            // With n = 2 and parts 0 and 1 naming each other, steps reaches 2 and the layout is
            // refused; a valid chain ends after at most n - 1 steps.
            if (steps >= n) {
                platform::os::DebugPrint("UiLayoutData %s: layout %d part %d: its parent chain loops\n",
                                         source, index, k);
                m_record = {};
                m_parts = nullptr;
                return false;
            }
            p = parents[static_cast<std::size_t>(p)];
        }
    }
    return true;
}

std::uint32_t UiNameHash(const char* name) {
    return CalcStrCrc(name);
}

std::int32_t UiObjectIndex(const Vyxlib::CGex2* model, const char* name) {
    if (model == nullptr) {
        return -1;
    }
    const std::int32_t index = model->FindObjectByHash(UiNameHash(name));
    if (index < 0) {
        platform::os::DebugPrint("unknown object name [ %s ]\n", name != nullptr ? name : "");
    }
    return index;
}
