#pragma once

#include "core/services/CachedService.h"
#include "economy/Currency.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/counters/HudCounter.h"
#include "ui/animations/IntroSlidingActivable.h"
#include "ui/widgets/variants/ActivatableVariantView.h"

#include <optional>

namespace Corvel {

class GameplayController;

/// The player's coins, with those picked up in this match.
class CurrencyVariantView final : public IntroSlidingActivable {
public:
    static Ref<CurrencyVariantView> Build(Node& parent, HudCounterStyle style);

private:
    static constexpr Currency TargetCurrency = Currency::CO;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnCurrencyChanged(Currency currency, std::int64_t total);
    void ShowQuantity(std::int64_t quantity);
    void AnimateIcon();

    CachedService<GameplayController> _gameplayController;
    HudCounter _counter;
    Tween _countTween;
    Tween _iconTween;
    std::optional<std::int64_t> _shownQuantity;
    bool _animateIcon = false;
};

/// The place of the coin counter, whose look goes by cohort.
class GameplayCurrencyView final : public ActivatableVariantView<CurrencyVariantView> {};

} // namespace Corvel
