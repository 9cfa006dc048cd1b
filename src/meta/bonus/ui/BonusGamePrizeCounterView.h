#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <string_view>
#include <vector>

namespace Corvel {

class BonusGameController;
class Label;
class LayoutElement;
class LinearLayout;
class Node;
class RectTransform;

/// One group of the prize counter: an icon and its total. It stays collapsed until its first prize.
class BonusGamePrizeCounterElementView final : public Component {
public:
    static Ref<BonusGamePrizeCounterElementView> Build(Node& parent, std::string_view icon, float dimension);

    bool IsActive() const { return _amount > 0; }
    int Amount() const { return _amount; }
    /// The icon's place in the world of the interface.
    Vector3 CurrencyAnimationStartPosition() const;

    void Setup();
    void Score(int amount);

private:
    float _dimension = 0.f;
    Handle<LayoutElement> _layout;
    Handle<Node> _prizeImage;
    Handle<Label> _counterText;
    int _amount = 0;
    Tween _sequence;
};

/// The strip on the bonus screen that counts what was taken, grouped by kind, and moves to where the prizes are paid
/// from when the round ends.
class BonusGamePrizeCounterView final : public Component {
public:
    struct PrizeCounterElement {
        BonusGamePrizeType type;
        Handle<BonusGamePrizeCounterElementView> elementView;
    };

    static Ref<BonusGamePrizeCounterView> Build(Node& parent);

    int _minLateralPadding = 10;
    int _maxLateralPadding = 40;
    int _paddingSwitchPrizeCount = 6;

    void Fill();
    Tween Show();
    /// Instantly, it answers no tween.
    Tween Hide(bool instant);
    Tween MoveToRedeemPosition();
    Vector3 GetStartingPointForCurrencies(BonusGamePrizeType type) const;
    Handle<Node> GetStartingPointForChest(BonusGamePrizeType type) const;
    void CollectPrize(BonusGamePrizeType type, bool isChest, int amount);

    const std::vector<PrizeCounterElement>& Prizes() const { return prizes; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void HideInstantly();
    void SetLateralPadding(int padding);

    CachedService<BonusGameController> _controller;
    /// Shown and hidden; the component's own node stays active, to keep listening.
    Handle<Node> _strip;
    Handle<RectTransform> _prizeCointaner;
    // Beside the container, under the same anchors.
    Handle<RectTransform> _startAnchor;
    Handle<RectTransform> _redeemAnchor;
    Handle<Node> _bgTransform;
    std::vector<PrizeCounterElement> prizes;
    Handle<LinearLayout> _layout;
};

} // namespace Corvel
