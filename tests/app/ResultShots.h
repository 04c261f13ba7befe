#pragma once
// Frames of the result's five screens read back from a program run, each 8 frames after the log line
// that opens it, for the checks and (VALKOR_SHOT_DIR) for a person to look at.
#include "tests/app/BackBufferReadBack.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace readback {

class CResultShots {
public:
    struct Shot {
        const char* name;
        const char* after; // the log line
        int at = -1;       // the frame it is read at, once the line came
        std::vector<std::uint8_t> pixels;
    };

    // After every frame of the run, with its number: reads the screens whose moment has come.
    void Step(int step, const std::function<bool(std::string_view)>& logged) {
        for (Shot& shot : m_shots) {
            if (shot.at < 0 && logged(shot.after)) {
                shot.at = step + 8;
            }
            if (step == shot.at) {
                shot.pixels = ReadBackBuffer(&m_width, &m_height);
            }
        }
    }
    // Each screen's frame to VALKOR_SHOT_DIR, as "<prefix><name>.ppm".
    void Save(const std::string& prefix) const {
        for (const Shot& shot : m_shots) {
            SaveShot((prefix + shot.name).c_str(), shot.pixels, m_width, m_height);
        }
    }
    const std::array<Shot, 5>& Shots() const { return m_shots; }
    const std::vector<std::uint8_t>& Pixels(std::size_t k) const { return m_shots[k].pixels; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

    static constexpr std::size_t kResult = 0;

private:
    std::array<Shot, 5> m_shots{{{"result", "CResultUiQVX: rank ", -1, {}},
                                 {"bonus", "CBonusUiQVX: total money", -1, {}},
                                 {"gauge", "CTaskResult: yang points", -1, {}},
                                 {"medal", "CTaskResult: skill medal", -1, {}},
                                 {"unlock", "CUnlockListUiQVX: page", -1, {}}}};
    std::uint32_t m_width = 0, m_height = 0;
};

} // namespace readback
