#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class Image;
class RectTransform;

/// The card that grows out of a claimed mission's row, rises, and flies into what the claim fills.
class MissionsListItemCursorView final : public Component {
public:
    static constexpr Vector2 CardSize{170.f, 240.f};
    static constexpr float RiseHeight = 200.f;

    /// `parent` lies over the whole screen, so that the card can cross it.
    static Ref<MissionsListItemCursorView> Build(Node& parent);

    /// `onComplete` runs once, however the flight ends; `onReachedTarget` when the card arrives.
    void Animate(Node& targetMission, RectTransform& target, Action onComplete, Action onReachedTarget);

private:
    void OnDestroy() override;
    void Finish();

    Handle<RectTransform> _rect;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Image> _checkmark;
    Handle<Node> _shiny;
    Handle<Node> _backgroundShiny;
    Tween _flight;
    Action _onComplete;
};

} // namespace Corvel
