// The common action table: per category the descriptors of its action numbers, as every character
// has them until its own data replaces them.
#include "Game/Obj/Chara/ActCharacter.h"

#include <array>

namespace {

// Builds, at compile time, the default table that maps a category and an action number to a
// motion, a loop flag and up to two follow-up actions. The small helpers pack each descriptor,
// MakeScript generates the long scripted list by rule, and MakeTable joins the lists with these
// sizes. Find is the bounds-checked way in, and GetCommonActionTable hands out the one shared
// table. Position is meaning throughout: an entry's index is its action number, and links name
// other entries by category and number, so inserting one shifts every link behind it.
constexpr std::uint32_t kListSize[kActionKindCount] = {25, 4, 6, 3, 0, 3, 11, 1, 1, 1, 1,
                                                       13, 2, 67, 5, 161, 4, 0, 0, 0, 0};

// One link to a next action. Trigger 0, the default, means no link.
struct Follow {
    std::uint32_t trigger = 0;
    std::uint32_t kind = 0;
    std::uint32_t number = 0;
};

// Flattens both links into the descriptor, a before b. An omitted link becomes three zeros, told
// apart from a real link to 0/0 by its trigger.
constexpr sActionDesc D(std::uint32_t motion, bool loop, Follow a = {}, Follow b = {}) {
    return {motion, loop ? 1u : 0u, a.trigger, a.kind, a.number, b.trigger, b.kind, b.number};
}
// Trigger 1. Example: End(6, 1) in jump entry 0 leads on to jump entry 1.
constexpr Follow End(std::uint32_t kind, std::uint32_t number) {
    return {1, kind, number};
}
// Trigger 2. It often stands beside End, so that an entry can skip a stage of its chain.
constexpr Follow Ground(std::uint32_t kind, std::uint32_t number) {
    return {2, kind, number};
}
// Trigger 3. It leads to the next stage of a chain, as in jump entry 1, and can be paired with a
// Ground link to another target.
constexpr Follow GroundOrFall(std::uint32_t kind, std::uint32_t number) {
    return {3, kind, number};
}

// Short names for the loop argument, to keep the rows below readable.
constexpr bool L = true;
constexpr bool N = false;

// Two resting loops share this list: entries 3 and 4 return to 0, while 7..10 and 15..24 return to
// 5. Entries 1 and 11 do not loop and have no link, so the table does not lead out of them.
constexpr sActionDesc kStand[25] = {
    D(0, L), D(1, N), D(31, L), D(34, N, End(0, 0)), D(32, N, End(0, 0)), D(35, L), D(36, L),
    D(37, N, End(0, 5)), D(38, N, End(0, 5)), D(39, N, End(0, 5)), D(40, N, End(0, 5)), D(41, N),
    D(42, L), D(43, L), D(44, L), D(45, N, End(0, 5)), D(46, N, End(0, 5)), D(47, N, End(0, 5)),
    D(48, N, End(0, 5)), D(49, N, End(0, 5)), D(50, N, End(0, 5)), D(51, N, End(0, 5)),
    D(52, N, End(0, 5)), D(53, N, End(0, 5)), D(54, N, End(0, 5)),
};
// The motions run 2, 4, 3, 5, so the motion cannot be derived from the action number.
constexpr sActionDesc kMove[4] = {D(2, L), D(4, L), D(3, L), D(5, L)};
// Two chains of the same shape: 0 leads into loop 1 and 2 returns to idle; 3 leads into loop 4 and
// 5 returns to idle. The loops carry no link, so leaving them takes an explicit action change.
constexpr sActionDesc kAction2[6] = {D(6, N, End(2, 1)),  D(7, L),  D(8, N, End(0, 0)),
                                     D(25, N, End(2, 4)), D(26, L), D(27, N, End(0, 0))};
constexpr sActionDesc kWall[3] = {D(29, L), D(30, L), D(28, L)};
// Three numbers for the same motion, all without a link.
constexpr sActionDesc kKind5[3] = {D(24, N), D(24, N), D(24, N)};
// The first chain is 0, 1, 2, 3, 4 and then idle. Entry 2 can go to 3 or, on the ground trigger,
// straight to 4. Entries 5, 8, 9 and 10 are equal and share the tail 6, 7.
constexpr sActionDesc kJump[11] = {
    D(9, N, End(6, 1)),
    D(10, L, GroundOrFall(6, 2)),
    D(11, N, End(6, 3), Ground(6, 4)),
    D(12, L, Ground(6, 4)),
    D(13, N, End(0, 0)),
    D(14, N, End(6, 6), Ground(6, 7)),
    D(15, L, Ground(6, 7)),
    D(16, N, End(0, 0)),
    D(14, N, End(6, 6), Ground(6, 7)),
    D(14, N, End(6, 6), Ground(6, 7)),
    D(14, N, End(6, 6), Ground(6, 7)),
};
constexpr sActionDesc kStep[1] = {D(391, N, End(0, 0))};
// Ends in jump entry 3, the loop whose ground link leads to entry 4 and then idle.
constexpr sActionDesc kAirStep[1] = {D(392, N, End(6, 3))};
constexpr sActionDesc kKind9[1] = {D(390, N, End(0, 0))};
constexpr sActionDesc kHishou[1] = {D(17, N, End(6, 3))};
// Only entry 0 has a motion of its own; 1..12 all use motion 0.
constexpr sActionDesc kKind11[13] = {D(17, N), D(0, N), D(0, N), D(0, N), D(0, N), D(0, N), D(0, N),
                                     D(0, N),  D(0, N), D(0, N), D(0, N), D(0, N), D(0, N)};
// Entry 0 rejoins the jump list at 3, entry 1 returns to idle.
constexpr sActionDesc kRecover[2] = {D(230, N, End(6, 3)), D(231, N, End(0, 0))};
// Entries 0..7 return straight to idle, while many longer chains meet in 56 or 59, which then go
// to idle. Example: 47 goes to 23, or on the ground trigger to 24, then 56, then 0/0. The status
// code starts 0, 4, 47 and 60 by number, so these must keep their places.
constexpr sActionDesc kDamage[67] = {
    D(158, N, End(0, 0)), D(162, N, End(0, 0)), D(160, N, End(0, 0)), D(164, N, End(0, 0)),
    D(159, N, End(0, 0)), D(163, N, End(0, 0)), D(161, N, End(0, 0)), D(165, N, End(0, 0)),
    D(179, N, End(13, 9)),                                          // 8
    D(180, L, Ground(13, 10)),                                      // 9
    D(181, N, End(13, 11)),                                         // 10
    D(182, N, End(0, 0)),                                           // 11
    D(183, N, End(13, 13)),                                         // 12
    D(184, N, End(13, 14), Ground(13, 15)),                         // 13
    D(185, L, Ground(13, 15)),                                      // 14
    D(186, N, End(13, 56)),                                         // 15
    D(204, N, End(13, 17)),                                         // 16
    D(205, N, End(13, 18), Ground(13, 19)),                         // 17
    D(206, L, Ground(13, 19)),                                      // 18
    D(207, N, End(13, 56)),                                         // 19
    D(191, N, End(13, 21)),                                         // 20
    D(192, L, GroundOrFall(13, 22), Ground(13, 24)),                // 21
    D(193, N, End(13, 23), Ground(13, 24)),                         // 22
    D(194, L, Ground(13, 24)),                                      // 23
    D(195, N, End(13, 56)),                                         // 24
    D(212, N, End(13, 26)),                                         // 25
    D(213, L, GroundOrFall(13, 27), Ground(13, 29)),                // 26
    D(214, N, End(13, 28), Ground(13, 29)),                         // 27
    D(215, L, Ground(13, 29)),                                      // 28
    D(216, N, End(13, 56)),                                         // 29
    D(187, N, End(13, 31)),                                         // 30
    D(188, N, End(13, 32), Ground(13, 33)),                         // 31
    D(189, L, Ground(13, 33)),                                      // 32
    D(190, N, End(13, 56)),                                         // 33
    D(208, N, End(13, 35)),                                         // 34
    D(209, L, GroundOrFall(13, 36), Ground(13, 37)),                // 35
    D(210, L, Ground(13, 37)),                                      // 36
    D(211, N, End(13, 56)),                                         // 37
    D(196, N, End(13, 39)),                                         // 38
    D(197, L, GroundOrFall(13, 40), Ground(13, 42)),                // 39
    D(198, N, End(13, 41), Ground(13, 42)),                         // 40
    D(199, L, Ground(13, 42)),                                      // 41
    D(200, N, End(13, 59)),                                         // 42
    D(201, N, End(13, 44)),                                         // 43
    D(202, L, Ground(13, 45)),                                      // 44
    D(203, N, End(13, 59)),                                         // 45
    D(217, N, End(13, 31), Ground(13, 24)),                         // 46
    D(218, N, End(13, 23), Ground(13, 24)),                         // 47
    D(219, N, End(13, 49)),                                         // 48
    D(220, L, Ground(13, 24)),                                      // 49
    D(221, N, End(13, 56)),                                         // 50
    D(222, N, End(13, 52)),                                         // 51
    D(223, L, Ground(13, 24)),                                      // 52
    D(224, N, End(13, 56)),                                         // 53
    D(176, N, End(13, 56)),                                         // 54
    D(177, L, End(13, 56)),                                         // 55
    D(178, N, End(0, 0)),                                           // 56
    D(173, N, End(13, 59)),                                         // 57
    D(174, L, End(13, 59)),                                         // 58
    D(175, N, End(0, 0)),                                           // 59
    D(229, L, End(0, 0)),                                           // 60
    D(195, N),                                                      // 61
    D(203, N),                                                      // 62
    D(185, L, Ground(0, 64)),                                       // 63
    D(186, N, End(0, 65)),                                          // 64
    D(178, N, End(0, 66)),                                          // 65
    D(229, L, End(0, 0)),                                           // 66
};
// Entry 1 leads into loop 2 and entry 3 into loop 4. Neither loop has a link, so the character
// stays there until another action is set.
constexpr sActionDesc kDead[5] = {D(173, N), D(232, N, End(14, 2)), D(233, L), D(234, N, End(14, 4)),
                                  D(235, L)};
// Entry 1 leads into the loop at 0 and entry 2 returns to idle. Entry 3 goes to damage entry 60,
// the same loop the stun status uses.
constexpr sActionDesc kGuard[4] = {D(21, L), D(20, N, End(16, 0)), D(23, N, End(0, 0)), D(22, N, End(13, 60))};

// Scripted actions: number n plays motion 442 + n.
constexpr std::array<sActionDesc, 161> MakeScript() {
    std::array<sActionDesc, 161> list{};
    for (std::uint32_t n = 0; n < list.size(); ++n) {
        // Numbers that return to idle. 17 and 26 are left out because they have their own targets
        // below.
        const bool toIdle = n <= 16 || (n >= 20 && n <= 25) || n == 27 || n == 28 || n == 32 || n == 37 ||
                            (n >= 44 && n <= 105);
        // 27 and 37 loop and also return to idle, so a loop flag does not rule out an End link.
        const bool loop = n == 27 || n == 35 || n == 36 || n == 37 || n == 39 || n == 41 || n == 43;
        // Stays without a trigger for numbers that match no case, such as 18 or 106..160.
        Follow follow;
        if (toIdle) {
            follow = End(0, 0);
        } else if (n == 17) {
            follow = End(14, 1);
        } else if (n == 26) {
            // Example: 26 plays motion 468, then goes to 27, which loops motion 469 and links to
            // idle.
            follow = End(15, 27);
        }
        list[n] = D(442 + n, loop, follow);
    }
    return list;
}
// Needs static storage, because the table keeps a pointer to its elements.
constexpr std::array<sActionDesc, 161> kScript = MakeScript();

// Pairs each list with its size by category index. Categories 4 and 17..20 have no list and size
// 0. A new list must be entered here and in kListSize at the same index.
constexpr sActionDescTable MakeTable() {
    sActionDescTable table;
    const sActionDesc* lists[kActionKindCount] = {kStand,  kMove,   kAction2,   kWall,   nullptr, kKind5,  kJump,
                                                  kStep,   kAirStep, kKind9,    kHishou, kKind11, kRecover, kDamage,
                                                  kDead,   kScript.data(), kGuard, nullptr, nullptr, nullptr, nullptr};
    for (int c = 0; c < kActionKindCount; ++c) {
        table.list[c] = lists[c];
        table.count[c] = kListSize[c];
    }
    return table;
}
constexpr sActionDescTable kCommonTable = MakeTable();

// Catches a size changed by accident. It checks only the sum of the sizes, not that each one
// equals the length of its list, so a deliberate change means updating the list, its size and this
// total.
static_assert(kListSize[0] + kListSize[1] + kListSize[2] + kListSize[3] + kListSize[5] + kListSize[6] +
                      kListSize[7] + kListSize[8] + kListSize[9] + kListSize[10] + kListSize[11] + kListSize[12] +
                      kListSize[13] + kListSize[14] + kListSize[15] + kListSize[16] ==
                  308);

} // namespace

// Returns null for an unknown category, an empty one or a number past the end: Find(13, 66) is the
// last damage entry and Find(13, 67) is null. Negative numbers are refused before the unsigned
// cast, which would turn them into huge values.
const sActionDesc* sActionDescTable::Find(std::int32_t kind, std::int32_t number) const {
    if (kind < 0 || kind >= kActionKindCount || number < 0 || list[kind] == nullptr ||
        static_cast<std::uint32_t>(number) >= count[kind]) {
        return nullptr;
    }
    return &list[kind][number];
}

// The table is constant and lives as long as the program, so callers may keep the pointer and must
// not free it.
const sActionDescTable* GetCommonActionTable() {
    return &kCommonTable;
}
