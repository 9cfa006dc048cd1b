#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class FriendsService;
class RectTransform;

/// Lets the player flick a banner away upwards. It follows the finger up, fades as it goes, and springs back when the
/// swipe falls short, goes too far sideways or too slowly. Its owner hides the banner once it is dismissed.
class SwipeUpToDismiss final : public Component, public IDragHandler {
public:
    /// Screen pixels upwards that dismiss on release; the fade ends there too.
    float DistanceThreshold = 120.f;
    /// Screen pixels a second upwards, at release, that dismiss whatever the distance.
    float VelocityThreshold = 1200.f;
    float MaxAngleFromVertical = 35.f;
    bool FadeWhileDragging = true;
    static constexpr float SpringSeconds = 0.12f;
    static constexpr float LeastAlpha = 0.3f;

    Event<> onDismissed;
    bool CanSwipeUp = false;

    void Dismiss();
    /// Stops its animations, and shows the banner fully opaque.
    void Reset();
    bool IsDragging() const { return _isDragging; }

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void OnWake() override;
    void StopAnimations();
    /// In the units of the banner's parent.
    float TravelOf(const PointerEvent& event) const;

    Handle<RectTransform> _rect;
    Handle<CanvasGroup> _group;
    Vector2 _startAnchored{0.f};
    Vector2 _pointerDownScreenPos{0.f};
    bool _isDragging = false;
    /// The finger's last step upwards, and its frame: a release often comes a frame after the last move.
    float _lastDeltaY = 0.f;
    int _lastDeltaFrame = -1;
    Tween _spring;
};

/// Shows a hint only while the player has no friend at all.
class ZeroFriendsTooltip final : public Component {
public:
    Handle<Node> Root;

    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;

    CachedService<FriendsService> _friendsService;
};

} // namespace Corvel
