#include "tools/sampledata/SampleCombat.h"

#include <cstring>

namespace sampledata {

namespace {

constexpr std::int32_t kHandR = 6; // "hand_R" in the hit joints' table

sComboCell Cell(std::uint32_t kind, std::int32_t attack, std::uint32_t linkMask) {
    sComboCell cell;
    cell.kind = kind;
    cell.attackIndex = attack;
    cell.word4 = linkMask;
    return cell;
}

sAtkHit Hit(std::int32_t first, std::int32_t damage, std::uint32_t reaction) {
    sAtkHit hit;
    hit.first = first;
    hit.last = first + 4;
    hit.count = 1;
    hit.interval = 1;
    hit.damage = damage;
    hit.reaction = reaction;
    hit.knockBack[2] = 10.0f; // a short push away
    hit.decay = 0.85f;
    std::strncpy(hit.se, "attack_1", sizeof(hit.se) - 1);
    hit.hitStop = 4.0f;
    hit.blowGravity = 0.98f;
    hit.shape = 0;
    hit.shapeLimit = 0;
    return hit;
}

sAtkShape HandSphere() {
    sAtkShape shape;
    shape.kind = 0;
    shape.attachA = 0;
    shape.jointA = kHandR;
    shape.pointA[2] = 60.0f; // ahead of the hand
    shape.sizeA = 90.0f;
    return shape;
}

} // namespace

void AddSampleCombat(datakit::ActionTableFile& file, bool player, bool stepIn) {
    using Row = std::array<sComboCell, kComboColumns>;
    // Ground: command 0 runs the chain of rows 0..2, each cell letting column 0 of the next row follow;
    // command 1 the single heavy attack. A link in column 2 leads to the launcher's row alone.
    Row first{};
    first[0] = Cell(2, 0, 1u);
    first[1] = Cell(3, 2, 0u);
    Row second{};
    second[0] = Cell(2, 1, 1u);
    Row third{};
    third[0] = Cell(2, 2, 0u);
    file.comboRows[0] = {first, second, third};
    file.comboRows[1] = {first};
    for (std::int32_t a = 0; a < 3 && a < static_cast<std::int32_t>(file.attacks.size()); ++a) {
        auto& attack = file.attacks[static_cast<std::size_t>(a)];
        attack.hitFrames.clear();
        sAtkHit hit = Hit(8, 10 + 2 * a, 0);
        if (a == 2) {
            // The launcher: up and away, one bounce on landing.
            hit.reaction = 10;
            hit.knockBack[1] = 36.0f;
            hit.knockBack[2] = 16.0f;
            hit.decay = 0.96f;
            hit.bounce = 1;
            hit.shake = 65536.0f;
        }
        attack.hits = {hit};
        attack.shapes = {HandSphere()};
        // A step in as the blow lands follows the target its knock-back pushes away, so the next
        // blow of the chain still reaches it.
        if (stepIn) {
            sAtkPush step;
            step.frame = 6.0f;
            step.push[2] = hit.knockBack[2];
            step.damping = hit.decay;
            attack.pushes = {step};
        }
        if (a == 1) {
            sAtkHold hold;
            hold.start = 4.0f;
            hold.end = 10.0f;
            hold.length = 3.0f;
            hold.input = 2;
            attack.holds = {hold};
        }
        sAtkHeatEvent heat;
        heat.frame = 0.0f;
        heat.gain[0] = 40;
        heat.gain[1] = 20;
        heat.gain[2] = 10;
        attack.heatEvents = {heat};
    }
    if (!player) {
        return;
    }
    // The air attack: a link in the air list leads to it, and it fires one shot.
    datakit::ActionTableFile::AttackContent air = file.attacks.empty() ? datakit::ActionTableFile::AttackContent{}
                                                                       : file.attacks[0];
    air.hits = {Hit(6, 8, 0)};
    air.holds.clear();
    sAtkShot shot;
    shot.frame = 6.0f;
    shot.life = 40;
    shot.launchOffset[1] = 100.0f;
    shot.direction[2] = 30.0f; // 0.3 a frame ahead
    shot.damage = 6;
    shot.hitFirst = 0;
    shot.hitLast = 0;
    air.shots = {shot};
    air.shotHits = {sAtkShotHit{}};
    // Its blow and its shot set what they strike on fire (a full build-up of status 0).
    sAtkAttrWindow burn;
    burn.bit = 8;
    burn.start = 0.0f;
    burn.end = -1.0f;
    burn.param[0] = 0.0f;
    burn.param[1] = 1.0f;
    air.attrs = {burn};
    file.attacks.push_back(air);
    Row airLink{};
    airLink[0] = Cell(1, -1, 1u);
    Row airAttack{};
    airAttack[0] = Cell(2, static_cast<std::int32_t>(file.attacks.size()) - 1, 0u);
    file.comboRows[4] = {airLink, airAttack};
}

} // namespace sampledata
