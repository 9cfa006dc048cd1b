#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace Corvel {

class SkinModel;

enum class LevelProgressViewType { Gameplay = 0, LevelEnd = 1 };

/// A bar that shows how much of the level the player has painted. Values are fractions; the best is a percentage.
class ILevelProgressView {
public:
    virtual void Setup() = 0;
    virtual void Show(bool instantly) = 0;
    virtual void Hide(bool instantly) = 0;

    virtual void SetValue(float fraction) = 0;
    virtual void SetValue(float fraction, float duration, Ease ease, float originalZonePercent) = 0;
    /// A later animation ends this one.
    virtual Task<> SetValueAsync(float fraction, float duration, bool isOverfill, Ease ease, float originalZonePercent,
                                 CancellationToken token) = 0;
    virtual void SetBest(float percent, float duration) = 0;

    virtual void SetSkin(const SkinModel& skinModel) = 0;
    virtual void SetRect(LevelProgressViewType type) = 0;
    virtual void SetSortingOrder(int order) = 0;

    /// Where effects aim: the end of the fill, and the percentage.
    virtual Vector3 PostFillPosition() const = 0;
    virtual Vector3 PostTextPosition() const = 0;
    /// The best shows only strictly between these.
    virtual Vector2Int BestMinMaxVisibleRange() const = 0;

protected:
    ~ILevelProgressView() = default;
};

} // namespace Corvel
