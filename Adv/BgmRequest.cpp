/*
 * Holds the request in one function-local static, built on the first call, so callers share a
 * single record.
 */
#include "Adv/BgmRequest.h"

BgmRequest& GetBgmRequest() {
    static BgmRequest request;
    return request;
}

void RequestBgmChange(std::int32_t music) {
    BgmRequest& request = GetBgmRequest();
    if (music == request.current) {
        request.changed = false;
        return;
    }
    request.previous = request.current;
    request.current = music;
    request.changed = true;
}
