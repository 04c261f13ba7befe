// Attack shots of the fighting character: the shot records of the current attack become shot and
// impact blocks for the bullet control, one shot or a volley of follow-ups.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Obj/BulletSink.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Source_Dx11/System/Matrix44.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Together with the leading shot this gives the 11 blocks ShootAttack reserves on the stack.
constexpr std::int32_t kVolleyFollowUps = 10;
constexpr float kDegree = kPi / 180.0f;

// The value 17 in either condition flag marks a record that belongs to the volley of the shot
// before it.
bool IsFollowUp(const sAtkShot& shot) {
    return shot.cond.flag1 == 17 || shot.cond.flag2 == 17;
}

// Keeps the bit pattern, because the impact block stores floats and integers in the same kind of
// unsigned word.
std::uint32_t FloatWord(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Copied byte by byte since the offset need not be aligned for the type and a pointer cast would
// break the aliasing rules.
std::int32_t I32Of(const std::uint8_t* p, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, p + at, sizeof(v));
    return v;
}

std::uint32_t U32Of(const std::uint8_t* p, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, p + at, sizeof(v));
    return v;
}

float F32Of(const std::uint8_t* p, std::size_t at) {
    float v = 0.0f;
    std::memcpy(&v, p + at, sizeof(v));
    return v;
}

} // namespace

// Offsets and directions are stored in hundredths. The direction keeps its length here, because
// BuildShotParam takes the speed from it. Launching from a joint needs a launch part of 0 and a
// joint name that exists on the body; otherwise the shot starts at the character's position.
void CActCharacter::GetShotLaunch(const sAtkShot& shot, Vector4* pos, Vector4* dir) const {
    const Vector4 offset{shot.launchOffset[0] * 0.01f, shot.launchOffset[1] * 0.01f, shot.launchOffset[2] * 0.01f,
                         0.0f};
    const Vector4 d{shot.direction[0] * 0.01f, shot.direction[1] * 0.01f, shot.direction[2] * 0.01f, 0.0f};
    // A follow-up keeps its offset and direction as stored, neither turned by the facing nor moved
    // to the character.
    if (IsFollowUp(shot)) {
        *pos = offset;
        *dir = d;
        return;
    }
    const float c = std::cos(m_vRot.y);
    const float s = std::sin(m_vRot.y);
    // Turns a vector about the vertical axis by the facing. At 90 degrees c is 0 and s is 1, so
    // (0, 0, 1) becomes (1, 0, 0); the height is unchanged.
    const auto turn = [&](const Vector4& v, float w) {
        return Vector4{v.x * c + v.z * s, v.y, -v.x * s + v.z * c, w};
    };
    std::int32_t joint = -1;
    if (shot.launchPart == 0 && shot.launchJoint[0] != '\0') {
        joint = GetJointIndexByName(GetBodyPart(), shot.launchJoint);
    }
    if (joint < 0) {
        // No part (attached parts come with the weapons) or no such joint: from the position.
        const Vector4 t = turn(offset, 0.0f);
        *pos = {m_vPos.x + t.x, m_vPos.y + t.y, m_vPos.z + t.z, m_vPos.w + 1.0f};
        *dir = turn(d, 1.0f);
        return;
    }
    Matrix44 m;
    GetJointMatrix(&m, GetBodyPart(), joint, false);
    // Vectors are rows here, with the translation in row 3 of the matrix. A w of 1 adds it for a
    // point, and a w of 0 leaves it out for a direction.
    const auto apply = [&](const Vector4& v, float w) {
        return Vector4{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + w * m.m[3][0],
                       v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + w * m.m[3][1],
                       v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + w * m.m[3][2], 1.0f};
    };
    *pos = apply(offset, 1.0f);
    *dir = shot.jointTurned == 0 ? turn(d, 1.0f) : apply(d, 0.0f);
}

// Fills the shot block from one shot record and the hit record whose condition holds. Without such
// a hit record it returns false and the shot is not fired. The impact block is optional: it is
// written just when a move record also passes, and built tells the caller whether to use it.
bool CActCharacter::BuildShotParam(std::int32_t record, BulletParam* shot, BulletImpactParam* impact, float rate,
                                   bool* built) const {
    *built = false;
    sAtkShot r;
    if (m_pAttack == nullptr || record < 0 || !ReadAtkShot(*m_pAttack, static_cast<std::uint32_t>(record), &r)) {
        return false;
    }
    const std::uint32_t hitCount = CountAttackList(*m_pAttack, kAtkListShotHit);
    sAtkShotHit hit;
    bool hasHit = false;
    // There is no break, so the last record that passes wins: with a range of 3 to 5 where 3 and 5
    // pass, 5 is used. A negative first index starts at 0, and a range beyond the list is cut at
    // its end.
    for (std::int32_t i = std::max(r.hitFirst, 0); i <= r.hitLast && static_cast<std::uint32_t>(i) < hitCount; ++i) {
        sAtkShotHit h;
        if (ReadAtkShotHit(*m_pAttack, static_cast<std::uint32_t>(i), &h) && IsCondition(h.cond)) {
            hit = h;
            hasHit = true;
        }
    }
    if (!hasHit) {
        return false;
    }
    const std::uint32_t moveCount = CountAttackList(*m_pAttack, kAtkListShotMove);
    sAtkShotMove move;
    bool hasMove = false;
    // Unlike the hit range, a negative index here means that the shot has no impact, so it is not
    // clamped to 0. The last passing record wins here too.
    if (r.impactFirst >= 0 && r.impactLast >= 0 && r.impactFirst <= r.impactLast) {
        for (std::int32_t i = r.impactFirst; i <= r.impactLast && static_cast<std::uint32_t>(i) < moveCount; ++i) {
            sAtkShotMove m;
            if (ReadAtkShotMove(*m_pAttack, static_cast<std::uint32_t>(i), &m) && IsCondition(m.cond)) {
                move = m;
                hasMove = true;
            }
        }
    }
    Vector4 pos;
    Vector4 dir;
    GetShotLaunch(r, &pos, &dir);
    *shot = BulletParam{};
    BulletParam& b = *shot;
    b.m_shotA = r.word20;
    b.m_shotB = r.word208;
    for (int k = 0; k < 3; ++k) {
        b.m_shotAngle[k] = r.angles[k] * kDegree;
    }
    b.m_shotAngle2 = r.angle224 * kDegree;
    b.m_life = r.life;
    b.m_pos = pos;
    // Splits the launch vector into a unit direction and a speed: a stored (0, 0, 3000) arrives as
    // (0, 0, 30) and gives direction (0, 0, 1) and speed 30. A zero vector skips the division and
    // keeps the block's default direction.
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (!std::isfinite(length)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        b.m_dir = {nan, nan, nan, 0.0f};
    } else if (length > 0.0f) {
        b.m_dir = {dir.x / length, dir.y / length, dir.z / length, 0.0f};
    }
    b.m_speed = length;
    b.m_shotScale = static_cast<float>(hit.scale) * 0.01f;
    b.m_bShotA = hit.flagA != 0 ? 1 : 0;
    b.m_bShotB = hit.flagB != 0 ? 1 : 0;
    b.m_bShotC = hit.flagC != 0 ? 1 : 0;
    b.m_bHasImpact = hasMove ? 1 : 0;
    // The damage goes in twice, once with the attack rate applied and once as stored in the
    // record.
    b.m_damage = static_cast<float>(r.damage) * rate;
    b.m_baseDamage = static_cast<float>(r.damage);
    b.m_shotD = r.word72;
    b.m_shotE = r.word76;
    b.m_bShotE = r.flag84 != 0 ? 1 : 0;
    b.m_bShotF = r.flag88 != 0 ? 1 : 0;
    b.m_bShotG = r.flag92 != 0 ? 1 : 0;
    b.m_shotF = r.word96;
    b.m_bShotH = r.flag100 != 0 ? 1 : 0;
    b.m_shotVec = {r.vector104[0] * 0.01f, r.vector104[1] * 0.01f, r.vector104[2] * 0.01f, 0.0f};
    b.m_shotG = r.word116;
    b.m_shotH = r.word120;
    std::copy(std::begin(r.words124), std::end(r.words124), std::begin(b.m_shotWords));
    b.m_shotI = r.word156;
    b.m_bShotD = r.flag160 != 0 ? 1 : 0;
    b.m_shotJ = r.word168;
    // Roughly the mean of the three sizes, brought down from hundredths: three sizes of 100 give
    // 0.99.
    b.m_shotSize = (r.sizes[0] + r.sizes[1] + r.sizes[2]) * 0.33f * 0.01f;
    b.m_shotAngle3 = static_cast<float>(r.angle184) * kDegree;
    // Compares with the end of the attack's whole shot list, not with the end of the current
    // volley.
    const bool last = record == static_cast<std::int32_t>(CountAttackList(*m_pAttack, kAtkListShot)) - 1;
    b.m_bLastShot = last ? 1 : 0;
    if ((m_attrFlags & (1u << 8)) != 0 && m_pAttrParam[8] != nullptr) {
        const auto index = static_cast<std::int32_t>(m_pAttrParam[8][0]);
        // The index comes from float data, so it is checked against the six entries before the
        // write. The value is put together from two parameters: 2 and 5 give 205.
        if (index >= 0 && index < 6) {
            b.m_attr[index] = m_pAttrParam[8][1] * 100.0f + m_pAttrParam[8][2];
        }
    }
    b.m_reactClass = AttackReactClass(m_actKind, m_actNo, false);
    std::copy(std::begin(m_heatGain), std::end(m_heatGain), std::begin(b.m_heatGain));
    if (hasMove) {
        *impact = BulletImpactParam{};
        BulletImpactParam& w = *impact;
        w.m_word[2] = FloatWord(30.0f);
        w.m_word[5] = 1;
        w.m_word[8] = static_cast<std::uint32_t>(-1);
        w.m_word[16] = FloatWord(1.0f);
        // Word 18 keeps this -1, as no field of the record is copied to it.
        w.m_word[17] = w.m_word[18] = static_cast<std::uint32_t>(-1);
        w.m_word[20] = FloatWord(0.5f);
        const std::uint8_t* p = move.bytes;
        w.m_word[0] = FloatWord(F32Of(p, 16));
        w.m_word[1] = FloatWord(static_cast<float>(I32Of(p, 20)));
        w.m_word[2] = FloatWord(F32Of(p, 24));
        w.m_word[5] = U32Of(p, 28);
        w.m_word[6] = U32Of(p, 32);
        // The integer at offset 36 goes in twice, scaled by the rate and unscaled, in the same way
        // as the damage of the shot block.
        w.m_word[3] = FloatWord(static_cast<float>(I32Of(p, 36)) * rate);
        w.m_word[4] = FloatWord(static_cast<float>(I32Of(p, 36)));
        w.m_flag[0] = I32Of(p, 40) != 0 ? 1 : 0;
        w.m_flag[1] = I32Of(p, 44) != 0 ? 1 : 0;
        w.m_word[8] = static_cast<std::uint32_t>(I32Of(p, 48));
        w.m_flag[2] = I32Of(p, 52) != 0 ? 1 : 0;
        for (int k = 0; k < 3; ++k) {
            w.m_word[9 + k] = FloatWord(F32Of(p, 56 + 4 * static_cast<std::size_t>(k)) * 0.01f);
        }
        w.m_word[16] = U32Of(p, 68);
        w.m_word[17] = U32Of(p, 72);
        // One byte less than the field holds is copied, which leaves the last byte of the fresh
        // block as the terminator when the source fills its space.
        std::memcpy(w.m_name, p + 76, sizeof(w.m_name) - 1);
        w.m_word[21] = U32Of(p, 108);
        w.m_word[19] = U32Of(p, 116);
        w.m_word[20] = FloatWord(static_cast<float>(I32Of(p, 120)) * 0.01f);
        std::copy(std::begin(m_heatGain), std::end(m_heatGain), std::begin(w.m_heatGain));
        w.m_flag[3] = last ? 1 : 0;
        *built = true;
    }
    return true;
}

// Fires the record and the unbroken run of follow-ups behind it. If the leading shot can't be
// built, its follow-ups are not fired either.
void CActCharacter::ShootAttack(std::int32_t record, float rate) {
    if (m_pAttack == nullptr || record < 0 ||
        static_cast<std::uint32_t>(record) >= CountAttackList(*m_pAttack, kAtkListShot)) {
        return;
    }
    BulletParam shots[1 + kVolleyFollowUps];
    BulletImpactParam impacts[1 + kVolleyFollowUps];
    bool built = false;
    if (!BuildShotParam(record, &shots[0], &impacts[0], rate, &built)) {
        return;
    }
    const bool firstImpact = built;
    std::int32_t count = 1;
    const auto total = static_cast<std::int32_t>(CountAttackList(*m_pAttack, kAtkListShot));
    bool volley = false;
    // Counts the follow-up records looked at, not the ones built, so at most ten are read and the
    // blocks can't run past the 11 reserved. The first record that is no follow-up ends the
    // volley.
    for (std::int32_t next = record + 1, taken = 0; next < total && taken < kVolleyFollowUps; ++next, ++taken) {
        sAtkShot follow;
        if (!ReadAtkShot(*m_pAttack, static_cast<std::uint32_t>(next), &follow) || !IsFollowUp(follow)) {
            break;
        }
        volley = true;
        bool followImpact = false;
        // The count moves on just after a success, so a failed block is reused by the next record
        // and the array stays free of gaps.
        if (BuildShotParam(next, &shots[count], &impacts[count], rate, &followImpact)) {
            ++count;
        }
    }
    // The existence of a follow-up decides this, not its success: a volley whose follow-ups all
    // failed still goes out as a volley with a count of 1. The impact handed over is the one of
    // the leading shot.
    if (volley) {
        ShootBulletMulti(shots, firstImpact ? &impacts[0] : nullptr, count);
    } else {
        ShootBullet(shots[0], firstImpact ? &impacts[0] : nullptr);
    }
}

void CActCharacter::ShootBullet(const BulletParam& shot, const BulletImpactParam* impact) {
    IBulletSink* sink = GetBulletSink();
    // At the limit the shot is dropped without notice to the caller.
    if (sink != nullptr && sink->CountLive() < kBulletLimit) {
        sink->Shoot(shot, this, impact);
    }
}

void CActCharacter::ShootBulletMulti(const BulletParam* shots, const BulletImpactParam* impact, std::int32_t count) {
    if (IBulletSink* sink = GetBulletSink()) {
        sink->ShootAt(shots, count, this, impact);
    }
}
