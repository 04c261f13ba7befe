#pragma once
// What the items tell and ask the stage's gimmicks: a scapegoat ball made and who took it (the brains
// ask who holds it), and whether the ball or the special item is out. The gimmick control registers itself while it lives; without
// one, nothing is out and nobody is told.

class CActCast;
class CItem;

class IItemGimmicks {
public:
    virtual ~IItemGimmicks() = default;
    virtual bool IsScapegoatBallPresent() const = 0;
    virtual bool IsSpecialItemPresent() const = 0;
    virtual void NotifyCreateScapegoatBall(CItem* ball) = 0;
    virtual void NotifyGetScapegoatBall(CActCast* holder) = 0;
    virtual CActCast* GetScapegoatBallHolder() const = 0;
    // An item that ended lets the stage's flag go when it held it.
    virtual void ReleaseFlagHolder(const CActCast* holder) = 0;
    // The scapegoat statue's vitality changes by `change`; at 0 it falls.
    virtual void CheckScapegoatBall(float change) = 0;
};

// Any thread; null while no gimmick control lives.
IItemGimmicks* GetItemGimmicks();
void SetItemGimmicks(IItemGimmicks* gimmicks);
// Clears the registration only when it is still `gimmicks`.
void ClearItemGimmicks(IItemGimmicks* gimmicks);
