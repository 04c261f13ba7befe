#pragma once
// The stage's rides as a playable character looks for one to mount. The enemy control, which holds the
// rides, registers itself while it is the published one; without it there is no ride.

class CActCharacter;
class CActRide;

class IPlayableRides {
public:
    virtual ~IPlayableRides() = default;
    // The nearest waiting ride nobody rides within 5.5 of `chara`; null when none.
    virtual CActRide* FindRideNear(const CActCharacter* chara) const = 0;
};

void SetPlayableRides(IPlayableRides* rides);
IPlayableRides* GetPlayableRides();
