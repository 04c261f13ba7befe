/*
 * Plays the part of input hardware from state set by the caller. XInput pads and plain joysticks
 * share one list, m_pads, and are told apart by their user number. Reads and acquires take queued
 * results first; once a queue is empty, the answer follows from the acquired flags and the
 * attached pads. A joystick is opened, then acquired, then read.
 */
#include "platform/input/ScriptedSource.h"

#include <algorithm>
#include <cstdio>

namespace platform::input {

void ScriptedSource::ConnectXInput(int user, std::uint32_t productId) {
    // A user number outside the range or already connected is ignored, so each user has at most
    // one pad made here.
    if (user < 0 || user >= kXInputUserCount || FindUser(user) != nullptr) {
        return;
    }
    Pad pad;
    // Instance numbers are not reused, so a pad that is unplugged and connected again counts as a
    // new device.
    pad.info = {m_nextInstance++, productId, "xinput pad"};
    pad.user = user;
    m_pads.push_back(pad);
}

void ScriptedSource::DisconnectXInput(int user) {
    if (Pad* pad = FindUser(user)) {
        DetachJoystick(pad->info.instance);
    }
}

void ScriptedSource::SetXInput(int user, const XInputState& state) {
    if (Pad* pad = FindUser(user)) {
        pad->xinput = state;
    }
}

std::uint64_t ScriptedSource::AttachJoystick(std::uint32_t productId, std::string name) {
    Pad pad;
    pad.info = {m_nextInstance++, productId, std::move(name)};
    m_pads.push_back(pad);
    return pad.info.instance;
}

void ScriptedSource::DetachJoystick(std::uint64_t instance) {
    // m_joystick is left alone: a detached pad that was open shows up as lost on the next read or
    // acquire.
    std::erase_if(m_pads, [instance](const Pad& pad) { return pad.info.instance == instance; });
}

void ScriptedSource::SetJoystick(std::uint64_t instance, const JoystickState& state) {
    if (Pad* pad = Find(instance)) {
        pad->joystick = state;
    }
}

// Appends, so results of several calls play back in order, one per read.
void ScriptedSource::QueueReadResults(Device device, std::initializer_list<ReadResult> results) {
    m_reads[Index(device)].insert(m_reads[Index(device)].end(), results);
}

void ScriptedSource::QueueAcquireResults(Device device, std::initializer_list<AcquireResult> results) {
    m_acquires[Index(device)].insert(m_acquires[Index(device)].end(), results);
}

bool ScriptedSource::Open() {
    m_open = !m_openFails;
    return m_open;
}

// Attached pads and queued results survive, so a script carries on after reopening.
void ScriptedSource::Close() {
    m_open = false;
    m_joystick.reset();
    m_acquired = {};
}

std::vector<std::string> ScriptedSource::DeviceIds() {
    std::vector<std::string> ids;
    // An unavailable list looks the same to the caller as one without devices.
    if (!m_deviceListAvailable) {
        return ids;
    }
    for (const Pad& pad : m_pads) {
        char id[64];
        // The vendor is in the low half and the product in the high half: 0x12345678 gives
        // VID_5678&PID_1234.
        const unsigned vid = pad.info.productId & 0xFFFFu;
        const unsigned pid = pad.info.productId >> 16;
        if (pad.user >= 0) {
            // The IG_ part is how Windows device IDs mark an XInput device; plain joysticks below
            // go without it.
            std::snprintf(id, sizeof id, "HID\\VID_%04X&PID_%04X&IG_00\\%d", vid, pid, pad.user);
        } else {
            std::snprintf(id, sizeof id, "HID\\VID_%04X&PID_%04X\\%llu", vid, pid,
                          static_cast<unsigned long long>(pad.info.instance));
        }
        ids.emplace_back(id);
    }
    return ids;
}

bool ScriptedSource::GetXInputState(int user, XInputState& state) {
    const Pad* pad = FindUser(user);
    if (!m_open || pad == nullptr) {
        return false;
    }
    state = pad->xinput;
    return true;
}

std::vector<JoystickInfo> ScriptedSource::AttachedJoysticks() {
    std::vector<JoystickInfo> joysticks;
    for (const Pad& pad : m_pads) {
        joysticks.push_back(pad.info);
    }
    return joysticks;
}

bool ScriptedSource::OpenJoystick(std::uint64_t instance) {
    if (!m_creatable[Index(Device::kJoystick)] || Find(instance) == nullptr) {
        return false;
    }
    // Keeps the number, not a Pad pointer, since adding or erasing pads can move the vector's
    // elements.
    m_joystick = instance;
    return true;
}

ReadResult ScriptedSource::ReadJoystick(JoystickState& state) {
    // A queued kOk passes even when the device is not acquired, but the pad must still be
    // attached.
    const ReadResult result = NextRead(Device::kJoystick);
    if (result != ReadResult::kOk) {
        return result;
    }
    const Pad* pad = m_joystick ? Find(*m_joystick) : nullptr;
    if (pad == nullptr) {
        // With no queued results, the first read after unplugging gives kInputLost and later ones
        // kNotAcquired.
        m_acquired[Index(Device::kJoystick)] = false;
        return ReadResult::kInputLost;
    }
    state = pad->joystick;
    return ReadResult::kOk;
}

ReadResult ScriptedSource::ReadKeyboard(KeyState& state) {
    const ReadResult result = NextRead(Device::kKeyboard);
    if (result == ReadResult::kOk) {
        state = m_keys;
    }
    return result;
}

ReadResult ScriptedSource::ReadMouse(MouseState& state) {
    const ReadResult result = NextRead(Device::kMouse);
    if (result == ReadResult::kOk) {
        state = m_mouse;
    }
    return result;
}

// Every call is counted, scripted or not. A scripted result also sets the flag, so later
// unscripted reads agree with it.
AcquireResult ScriptedSource::Acquire(Device device) {
    const std::size_t index = Index(device);
    ++m_acquireCalls[index];
    if (!m_acquires[index].empty()) {
        const AcquireResult result = m_acquires[index].front();
        m_acquires[index].pop_front();
        m_acquired[index] = result == AcquireResult::kOk || result == AcquireResult::kAlreadyAcquired;
        return result;
    }
    // A joystick needs an open, attached pad; keyboard and mouse can be acquired at any time.
    if (device == Device::kJoystick && (!m_joystick || Find(*m_joystick) == nullptr)) {
        return AcquireResult::kFailed;
    }
    const bool was = m_acquired[index];
    m_acquired[index] = true;
    return was ? AcquireResult::kAlreadyAcquired : AcquireResult::kOk;
}

void ScriptedSource::Release(Device device) {
    m_acquired[Index(device)] = false;
    if (device == Device::kJoystick) {
        // Releasing the joystick also closes it, so OpenJoystick must come before an unscripted
        // Acquire can succeed again.
        m_joystick.reset();
    }
}

// The pointer is good only until m_pads next changes.
ScriptedSource::Pad* ScriptedSource::Find(std::uint64_t instance) {
    auto it = std::find_if(m_pads.begin(), m_pads.end(),
                           [instance](const Pad& pad) { return pad.info.instance == instance; });
    return it != m_pads.end() ? &*it : nullptr;
}

ScriptedSource::Pad* ScriptedSource::FindUser(int user) {
    auto it = std::find_if(m_pads.begin(), m_pads.end(), [user](const Pad& pad) { return pad.user == user; });
    return it != m_pads.end() ? &*it : nullptr;
}

ReadResult ScriptedSource::NextRead(Device device) {
    const std::size_t index = Index(device);
    if (!m_reads[index].empty()) {
        const ReadResult result = m_reads[index].front();
        m_reads[index].pop_front();
        // Any scripted failure drops the acquisition, so reads keep failing until Acquire succeeds
        // or a queued kOk comes up.
        if (result != ReadResult::kOk) {
            m_acquired[index] = false;
        }
        return result;
    }
    return m_acquired[index] ? ReadResult::kOk : ReadResult::kNotAcquired;
}

} // namespace platform::input
