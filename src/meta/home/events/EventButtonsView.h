#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class EventButtonView;
class Node;
class RectTransform;

/// The two columns of event buttons: events at the left, offers at the right.
class EventButtonsView final : public Component {
public:
    static constexpr float BasicOffsetX = 116.5f;
    static constexpr float BasicOffsetY = -102.f;

    /// Covers `parent`.
    static Ref<EventButtonsView> Build(Node& parent);

    const std::vector<Handle<EventButtonView>>& Buttons() const { return _buttons; }

    /// Outwards.
    void SetHorizontalOffset(float offset, bool animated) const;
    /// The one that ends first goes to the top.
    void SortByEndDate();
    /// Every third call shakes a button that has not had its turn.
    void TryAnimateRandomActiveButton();

private:
    std::vector<Handle<EventButtonView>> _buttons;
    std::vector<Handle<EventButtonView>> _lastAnimated;
    Handle<RectTransform> _leftColumn;
    Handle<RectTransform> _rightColumn;
    int _lastAnimation = 0;
};

} // namespace Corvel
