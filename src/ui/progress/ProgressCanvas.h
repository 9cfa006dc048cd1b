#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// A small level bar in the world, which follows a node and goes with it. Amounts are percentages.
class ProgressCanvas final : public Component {
public:
    static Ref<ProgressCanvas> Build(Node& parent, const Handle<Node>& target);

    /// After a passed level it fills up first.
    void SetFill(int amount, bool passedLevel);
    void SetFillInstant(int amount);
    void SetLevelBarColor(const Color& color) const;

private:
    void OnUpdate() override;

    Handle<Image> _levelProgress;
    Tween _fill;
};

} // namespace Corvel
