#pragma once

#include "engine/canvas/Anchor.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "gameplay/match/notifications/Activable.h"

#include <vector>

namespace Corvel {

class RectTransform;

/// On the light screen, slides the counters in from the left as the screen opens.
class LightCountersIntroAnimator final : public Activable {
public:
    /// It rests at the anchored position that it has now.
    void AddTarget(RectTransform& target, float slideDistance, float delay);

    void Activate() override;
    void Deactivate() override;

private:
    struct CounterTarget {
        Handle<RectTransform> Rect;
        Vector2 Rest;
        float SlideDistance;
        float Delay;
    };

    std::vector<CounterTarget> _targets;
};

/// Makes room for the wide light bar above the layout group on its node.
class LightCountersLayoutPaddingAdjuster final : public Component {
public:
    explicit LightCountersLayoutPaddingAdjuster(const Insets& widePadding) : _widePadding(widePadding) {}

private:
    void OnWake() override;

    Insets _widePadding;
};

/// On the light screen, moves its node to where another one is.
class LightNotificationLayoutAnchor final : public Component {
public:
    explicit LightNotificationLayoutAnchor(RectTransform& lightCenterAnchor);

private:
    void OnWake() override;

    Handle<RectTransform> _lightCenterAnchor;
};

} // namespace Corvel
