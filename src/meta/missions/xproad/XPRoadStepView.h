#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <cstdint>
#include <optional>

namespace Corvel {

class Label;
class RectTransform;
class XPRoadBadgeView;
class XPRoadController;
class XPRoadRankLabelView;
class XPRoadTransitionReceiver;

/// One step of the road's list: its rank badge and stars, its name, the XP that reaches it, the share of players it
/// puts the player among, and the lock over steps not yet claimed.
class XPRoadStepView final : public Component {
public:
    enum class LockedOverlayState : std::uint8_t { Unlocked, FirstLocked, MiddleLocked, LastLocked, SingleLocked };

    static constexpr float FirstLockedOverlayTop = 75.f;
    static constexpr float MiddleLockedOverlayTop = 75.f;
    static constexpr float MiddleLockedOverlayBottom = -75.f;
    static constexpr float LastLockedOverlayTop = -200.f;
    static constexpr float LastLockedOverlayBottom = -75.f;
    static constexpr float Height = 300.f;
    /// How far the locked block reaches above its highest step.
    static constexpr float LockedBlockAboveLastStep = -LastLockedOverlayTop;

    static Ref<XPRoadStepView> Build(Node& parent);

    const std::optional<XPRoadStepModel>& Data() const { return _data; }
    const Handle<XPRoadTransitionReceiver>& TransitionReceiver() const { return _badgeReceiver; }
    const Handle<XPRoadTransitionReceiver>& LabelTransitionReceiver() const { return _labelReceiver; }

    void SetData(const XPRoadStepModel& data, LockedOverlayState state);
    void ApplyLockedOverlayState(LockedOverlayState state) const;
    void PlayShiny();

private:
    void OnDisable() override;
    void OnDestroy() override;

    CachedService<XPRoadController> _road;
    Tween _shineSequence;
    Tween _shineTween;
    Handle<Label> _totalXpText;
    Handle<Label> _topPlayersText;
    Handle<RectTransform> _overlay;
    Handle<Node> _overlayTail;
    Handle<Node> _effects;
    Handle<XPRoadRankLabelView> _rankLabel;
    Handle<XPRoadBadgeView> _badge;
    Handle<XPRoadTransitionReceiver> _badgeReceiver;
    Handle<XPRoadTransitionReceiver> _labelReceiver;
    Handle<RectTransform> _shine;
    std::optional<XPRoadStepModel> _data;
};

} // namespace Corvel
