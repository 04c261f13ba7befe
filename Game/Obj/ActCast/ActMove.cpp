/*
 * Resolves one move of a cast against polygons, giving back a foot point, result bits and a
 * contact. MoveCollision splits off the caller's vertical part; SweepHorizontal slides the rest
 * along walls, MoveVertical goes on from the swept foot point, and casts not standing get a head
 * check last. The order matters: the vertical stage reads the sweep's bits to decide whose contact
 * is kept. The checker's line tests run while a CTouchWork lends it a buffer.
 */
#include "Game/Obj/ActCast/ActMove.h"

#include "Engine/Touch/ChkPolyTch.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/CastField.h"

#include <cmath>

using namespace actvec;

namespace {

// Compared with squared lengths, so it cuts off at a length of 0.001.
constexpr float kTiny = 0.000001f;
const Vector4 kWorldUp{0.0f, 1.0f, 0.0f, 0.0f};

// The block the sweep ran into.
struct Block {
    bool found = false;
    Vector4 normal;
    std::int32_t kind = -1;
    TouchHit hit;
    Vector4 stop; // where the origin may go
};

// reach is how far the line runs past the move, and the gap kept before a hit.
struct Probe {
    Vector4 shift; // off the centre line
    float reach;
};

// Three probes from origin along move, the two side ones shifted and with half the reach; a hit counts
// when its surface faces the move (and the shift) and lies nearer than *best.
bool RunProbes(CChkPolyTch& checker, const ActMoveBody& body, const Vector4& origin, const Vector4& move,
               const Vector4& d, const Vector4& side, float reach, const Vector4& fullMove,
               std::uint32_t mask, float* best, Block* block) {
    const Probe probes[3] = {{{}, reach},
                             {Scale3(side, 0.5f * body.radius), reach * 0.5f},
                             {Scale3(side, -0.5f * body.radius), reach * 0.5f}};
    bool counted = false;
    for (int i = 0; i < 3; ++i) {
        const Probe& probe = probes[i];
        const Vector4 start = Add3(origin, probe.shift);
        const Vector4 end = AddScaled(Add3(Add3(origin, move), probe.shift), d, probe.reach);
        TouchHit hit;
        std::int32_t kind = -1;
        if (!checker.CheckLine(start, end, &hit, mask, body.touchField, &kind)) {
            continue;
        }
        // The facing test uses the whole move, not this pass's slide, so a surface the cast is
        // leaving does not hold it.
        if (Dot3(hit.normal, fullMove) > 0.0f || (i > 0 && Dot3(hit.normal, probe.shift) > 0.0f) ||
            !(hit.t < *best)) {
            continue;
        }
        *best = hit.t;
        counted = true;
        block->found = true;
        block->normal = hit.normal;
        block->kind = kind;
        block->hit = hit;
        // With reach 0.5, a move of 1 and a wall 1.2 ahead, the line ends at 1.5 and stop is 0.7.
        // A wall nearer than the reach puts stop behind origin.
        block->stop = Sub3(Sub3(hit.point, Scale3(d, probe.reach)), probe.shift);
        block->stop.w = origin.w;
    }
    return counted;
}

// Floor, wall or ceiling by the surface's normal; only the field's own meshes and the obstacle boxes
// give floors.
std::uint32_t Classify(const TouchHit& hit, std::int32_t kind, std::int32_t* floorAttribute) {
    // 0.5 is the cosine of 60 degrees, the steepest floor. A level surface of another kind counts
    // as a wall and leaves floorAttribute alone.
    if ((kind == CChkPolyTch::kHitSource1 || kind == CChkPolyTch::kHitObstacle) && hit.normal.y > 0.5f) {
        *floorAttribute = hit.attribute;
        return kMoveStand;
    }
    return hit.normal.y >= -0.5f ? kMoveWall : kMoveCeiling;
}

// The part of d along a surface, pointing with d; zero when d meets the surface head on.
Vector4 AlongSurface(const Vector4& normal, const Vector4& d) {
    return Sub3(d, Scale3(normal, Dot3(normal, d)));
}

struct Sweep {
    Vector4 point;        // the swept foot point
    bool haveHit = false; // hit/kind describe the sweep's block
    TouchHit hit;
    std::int32_t kind = -1;
};

// Each pass stops at the nearest block and turns what is left of the move along it. Bits gather
// over the passes, while the surface reported is the last one met, even when the final pass runs
// free.
std::uint32_t SweepHorizontal(CChkPolyTch& checker, const ActMoveBody& body, const Vector4& h,
                              const Vector4& fullMove, float q, std::uint32_t mask,
                              std::int32_t* floorAttribute, Sweep* out) {
    const Vector4& p = body.position;
    Vector4 offset = Scale3(body.up, body.radius);
    Vector4 origin = Add3(p, offset);
    Vector4 move = h;
    float remaining = Length3(h);
    const int passes = body.drawable ? 4 : 2;
    std::uint32_t bits = 0;
    Block block;
    bool classify = true;
    Vector4 end = Add3(origin, move);
    for (int pass = 0; pass < passes; ++pass) {
        const Vector4 d = Unit3(move);
        Vector4 side = Cross3(d, body.up);
        // A direction along up, or a zero one after a head-on slide, has no cross product; the yaw
        // gives the side instead.
        if (LengthSq3(side) < kTiny) {
            side = Cross3(body.up, Vector4{std::sin(body.yaw), 0.0f, std::cos(body.yaw), 0.0f});
        }
        side = Unit3(side);
        float reach = body.radius;
        if (q > kTiny) {
            // The radius for a level d, twice that straight up, and nothing straight down, where
            // the minimum of 0.1 takes over.
            reach = (Dot3(d, kWorldUp) + 1.0f) * body.radius;
        }
        reach = std::fmax(reach, 0.1f);

        float best = 1.0f;
        Block passBlock;
        const bool lowBlocked =
            RunProbes(checker, body, origin, move, d, side, reach, fullMove, mask, &best, &passBlock);
        if (lowBlocked) {
            bits |= kMoveLowBlocked;
        }
        // Head height is tried only when the low probes of the first pass met nothing. A hit there
        // raises origin and offset together, so later passes stay at that height and subtracting
        // offset still gives the foot.
        if (pass == 0 && body.groundState != kGroundStand && !lowBlocked) {
            const Vector4 highOffset = Scale3(body.up, body.height);
            const Vector4 highOrigin = Add3(p, highOffset);
            if (RunProbes(checker, body, highOrigin, move, d, side, reach, fullMove, mask, &best,
                          &passBlock)) {
                bits |= kMoveHighBlocked;
                // The low probes missed, so best was still 1 and this means a hit within the first
                // 80 percent of the line.
                if (passBlock.hit.t < 1.0f - 0.2f) {
                    bits |= kMoveHighNearer;
                }
                offset = highOffset;
                origin = highOrigin;
            }
        }
        end = Add3(origin, move);
        if (!passBlock.found) {
            break;
        }
        block = passBlock;
        bool finish = pass == passes - 1;
        if (!finish) {
            remaining -= Length3(Sub3(block.stop, origin));
            const float nd = Dot3(block.normal, d);
            if (nd < 0.0f) {
                // Head on, nd is -1 and nothing is left; with 1 left and nd at -0.5, 0.5 slides
                // on.
                remaining *= nd + 1.0f;
            }
            finish = remaining <= 0.001f;
        }
        if (finish) {
            TouchHit check;
            std::int32_t kind = -1;
            // The stop counts only when the way to it is clear. Otherwise a line from the foot to
            // the unblocked end decides, and a hit there sets x and z just off that surface,
            // keeping y.
            if (!checker.CheckLine(origin, block.stop, &check, mask, body.touchField, &kind)) {
                end = block.stop;
            } else if (checker.CheckLine23(p, end, &check, mask)) {
                end.x = check.point.x + 0.01f * check.normal.x;
                end.z = check.point.z + 0.01f * check.normal.z;
            } else if (pass == 0) {
                // Neither line confirms the block, so the full move stands and no surface is
                // reported; kMoveHighBlocked stays set.
                bits &= ~(kMoveLowBlocked | kMoveHighNearer);
                classify = false;
            }
            break;
        }
        Vector4 slide = AlongSurface(block.normal, d);
        // Flattened so that sliding along a slanted wall adds no height; only the second grounded
        // state follows the slope.
        if (body.groundState != kGroundSecond) {
            slide.y = 0.0f;
        }
        slide = Unit3(slide);
        origin = block.stop;
        move = Scale3(slide, remaining);
        end = Add3(origin, move);
    }
    if (block.found && classify) {
        bits |= Classify(block.hit, block.kind, floorAttribute);
        out->haveHit = true;
        out->hit = block.hit;
        out->kind = block.kind;
    }
    out->point = Sub3(end, offset);
    out->point.w = p.w;
    return bits;
}

// One vertical probe along n from point; true with *point on the hit.
bool ProbeVertical(CChkPolyTch& checker, const ActMoveBody& body, const Vector4& move, std::uint32_t mask,
                   Vector4* point, TouchHit* hit, std::int32_t* kind) {
    const Vector4 n = Unit3(move);
    const float c = Dot3(n, kWorldUp);
    // Straight down, reach is 0 and the line starts a radius above the point, so a foot sunk less
    // than that is lifted onto the floor. Straight up, it starts at the foot and keeps two radii
    // from the hit.
    const float reach = (c + 1.0f) * body.radius;
    const float back = c < 0.0f ? c * body.radius : 0.0f;
    const Vector4 start = AddScaled(*point, n, back);
    const Vector4 end = AddScaled(Add3(*point, move), n, reach);
    if (!checker.CheckLine(start, end, hit, mask, body.touchField, kind)) {
        *point = Add3(*point, move);
        return false;
    }
    *point = AddScaled(hit->point, n, -reach);
    point->w = 1.0f;
    return true;
}

std::uint32_t MoveVertical(CChkPolyTch& checker, const ActMoveBody& body, const Vector4& v,
                           std::uint32_t mask, std::uint32_t sweepBits, std::int32_t* floorAttribute,
                           Vector4* point, TouchHit* contact, bool* haveContact) {
    TouchHit hit;
    std::int32_t kind = -1;
    // With no vertical part the foot only snaps to a kHitSource1 surface within 0.05 per frame
    // above or below; mask and body.touchField are not applied.
    if (LengthSq3(v) <= kTiny) {
        const float probe = 0.05f * body.frameTime;
        const Vector4 above{point->x, point->y + probe, point->z, 0.0f};
        const Vector4 below{point->x, point->y - probe, point->z, 0.0f};
        if (checker.CheckLine(above, below, &hit, 0xFFFFFFFFu, true, &kind) &&
            kind == CChkPolyTch::kHitSource1) {
            point->y = hit.point.y;
            *floorAttribute = hit.attribute;
            *contact = hit;
            *haveContact = true;
            return kMoveStand;
        }
        return 0;
    }
    const Vector4 n = Unit3(v);
    const Vector4 from = *point;
    if (!ProbeVertical(checker, body, v, mask, point, &hit, &kind)) {
        return 0;
    }
    float limit = 1.0f;
    if (n.y <= -0.5f) {
        // A level floor gives -1. These kinds hold up to about 41 degrees, others to about 4: a 45
        // degree slope gives -0.71, above -0.75, and the cast slides. A rise keeps the limit of 1
        // and does not slide.
        limit = kind == CChkPolyTch::kHitSource1 || kind == CChkPolyTch::kHitObstacle ? -0.75f : -0.998f;
    }
    if (Dot3(hit.normal, n) > limit) {
        // Too steep to stand on: the rest of the move runs down the surface.
        float left = Length3(v) - Length3(Sub3(*point, from));
        // Being lifted out can exceed the move: 0.1 down but lifted 0.3 leaves -0.2, so the slide
        // gets the full 0.1.
        if (left < 0.0f) {
            left = Length3(v);
        }
        const Vector4 along = Unit3(AlongSurface(hit.normal, n));
        if (LengthSq3(along) > kTiny) {
            const Vector4 slideFrom = *point;
            TouchHit slideHit;
            std::int32_t slideKind = -1;
            // On a miss the point has run the whole slide and hit still names the steep surface.
            if (ProbeVertical(checker, body, Scale3(along, left), mask, point, &slideHit, &slideKind)) {
                hit = slideHit;
                kind = slideKind;
                // Stopping short of the hit can put the point behind where the slide began, on a stretch
                // the probe never covered: the way there is checked, and a surface on it holds the cast.
                // A hit at the stop itself is the slide's own surface (a stop with no reach lies on it).
                TouchHit check;
                std::int32_t checkKind = -1;
                if (checker.CheckLine(slideFrom, *point, &check, mask, body.touchField, &checkKind) &&
                    Length3(Sub3(check.point, *point)) > 0.001f) {
                    *point = slideFrom;
                    hit = check;
                    kind = checkKind;
                }
            }
        }
    }
    const std::uint32_t bits = Classify(hit, kind, floorAttribute);
    // A wall or ceiling from the sweep keeps the contact record; the bits are still returned.
    if ((sweepBits & (kMoveWall | kMoveCeiling)) == 0) {
        *contact = hit;
        *haveContact = true;
    }
    return bits;
}

// The nine shared buffers go back under the touch lock whatever way the move ends. The field's query lock
// is held first, for the whole move: switch walls and the room's boxes change only between moves.
class CTouchWork {
public:
    explicit CTouchWork(CChkPolyTch& checker) : m_checker(checker), m_number(CPolyTouch::LockBufferWait()) {
        m_checker.SetWork(CPolyTouch::GetBuffer(m_number));
    }
    ~CTouchWork() {
        // Detached before the unlock, since another job may take the buffer at once.
        m_checker.SetWork(nullptr);
        CPolyTouch::UnlockBuffer(m_number);
    }
    CTouchWork(const CTouchWork&) = delete;
    CTouchWork& operator=(const CTouchWork&) = delete;

private:
    // Declared first so that it is taken before the wait for a buffer and released after the
    // buffer is given back.
    CFieldQueryGuard m_field;
    CChkPolyTch& m_checker;
    std::int32_t m_number;
};

} // namespace

bool ProbeLine(CChkPolyTch& checker, const Vector4& start, const Vector4& end, TouchHit* hit) {
    CTouchWork work(checker);
    std::int32_t kind = 0;
    return checker.CheckLine(start, end, hit, 0xFFFFFFFFu, true, &kind);
}

std::uint32_t MoveCollision(const ActMoveBody& body, const Vector4& target, Vector4* vertical,
                            TouchHit* contact, std::uint32_t mask, std::int32_t* floorAttribute,
                            Vector4* point) {
    *point = body.position;
    const Vector4 d = Sub3(target, body.position);
    // Returns before a buffer is taken; point already holds the start, while contact and
    // floorAttribute stay untouched.
    if (LengthSq3(d) < kTiny || body.checker == nullptr) {
        return kMoveNone;
    }
    CChkPolyTch& checker = *body.checker;
    CTouchWork work(checker);

    Vector4 h = d;
    // Negative without a vertical part, which keeps the sweep's reach independent of slope.
    float q = -1.0f;
    if (vertical != nullptr) {
        vertical->w = 0.0f;
        h = Sub3(d, *vertical);
        q = LengthSq3(*vertical);
    }
    std::int32_t floor = -1;
    Sweep sweep;
    std::uint32_t bits = 0;
    if (LengthSq3(h) > kTiny) {
        bits = SweepHorizontal(checker, body, h, d, q, mask, &floor, &sweep);
    } else {
        sweep.point = Add3(body.position, h);
    }
    Vector4 at = sweep.point;
    TouchHit record = sweep.hit;
    bool haveRecord = sweep.haveHit;
    if (vertical != nullptr) {
        bits |= MoveVertical(checker, body, *vertical, mask, bits, &floor, &at, &record, &haveRecord);
    }
    if (body.groundState != kGroundStand) {
        TouchHit head;
        const Vector4 low{at.x, at.y + 0.5f * body.height, at.z, 0.0f};
        const Vector4 high{at.x, at.y + 1.25f * body.height, at.z, 0.0f};
        if (checker.CheckLine23(low, high, &head, 0xFFFFFFFFu)) {
            // For height 2 the line spans 1 to 2.5 above the foot, so a ceiling at 2.2 lowers the
            // foot by 0.3. No bit is added for it.
            at.y = head.point.y - 1.25f * body.height;
            if (bits == 0) {
                record = head;
                haveRecord = true;
            }
        }
    }
    if (contact != nullptr && haveRecord) {
        *contact = record;
    }
    if (floorAttribute != nullptr) {
        *floorAttribute = (bits & kMoveStand) != 0 ? floor : -1;
    }
    at.w = 1.0f;
    *point = at;
    return bits;
}

void ApplyGravity(Vector4& fall, float frameTime) {
    // From rest at frameTime 1 the limit comes after 20 frames; a channel already falling faster
    // is not slowed.
    if (fall.y > kFallSpeedMax) {
        fall.y = std::fmax(fall.y - frameTime * kGravity, kFallSpeedMax);
    }
}

void DampChannel(Vector4& channel, float damping, float frameTime) {
    if (LengthSq3(channel) <= kTiny) {
        return;
    }
    // Linear in time: damping 0.98 over 2 frames gives 0.96. The clamp keeps a long frame from
    // reversing the channel.
    const float factor = std::fmax(1.0f - (1.0f - damping) * frameTime, 0.0f);
    channel = {channel.x * factor, channel.y * factor, channel.z * factor, channel.w * factor};
    if (LengthSq3(channel) < kTiny) {
        channel = {};
    }
}
