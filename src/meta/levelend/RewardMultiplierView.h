#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <span>

namespace Corvel {

class GameplayMilestonesMultiplierButtonView;
class RectTransform;

/// A cursor that sweeps over a row of multipliers. The video button stops it, and takes taps only while it sweeps.
class RewardMultiplierView final : public Component {
public:
    static std::span<const float> Multipliers();

    /// The bar fills `parent`; `button` belongs to the screen's row of choices.
    static Ref<RewardMultiplierView> Build(Node& parent, GameplayMilestonesMultiplierButtonView& button);

    /// With the index of the multiplier under the cursor.
    Event<int> Click;

    void Sweep();
    void Stop();
    void SetShown(bool isShown);

private:
    void OnWake() override;
    void MoveCursor(float position);

    Handle<GameplayMilestonesMultiplierButtonView> _button;
    Handle<RectTransform> _cursor;
    std::vector<Handle<Node>> _segments;
    Tween _sweep;
    int _index = 0;
};

} // namespace Corvel
