#pragma once
// The music the story-side screens ask for: the id requested now, the one before it and whether the
// last request changed it. Screens write it on the update worker; the music player reads it there.

#include <cstdint>

struct BgmRequest {
    std::int32_t current = -1;
    std::int32_t previous = -1;
    bool changed = false;
};

BgmRequest& GetBgmRequest();
// A new id becomes the current request (the old one kept as previous) and marks the change; the same id
// again only clears the mark.
void RequestBgmChange(std::int32_t music);
