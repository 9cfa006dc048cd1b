#pragma once

#include "engine/object/Event.h"
#include "meta/events/collecttowin/view/CollectToWinVariantView.h"
#include "ui/widgets/variants/AssetVariantView.h"

#include <functional>

namespace Corvel {

struct CollectToWinCollectibleModel;

/// The collect-to-win event's count on the match's screen: it slides out with the week's collectible at each pickup,
/// holds a second, and slides back. The look is the variant of the player's cohort.
class CollectToWinHudView final : public AssetVariantView<CollectToWinVariantView> {
public:
    static constexpr std::string_view VariantKey = "CollectToWin/HudCounter";

    Event<bool> OnShowChange;

    void SetEnabled(bool isEnabled);
    /// Waits for the variant, then loads the collectible's picture into it.
    void SetEventType(const CollectToWinCollectibleModel& model);
    void SetValue(int value);
    void PlayShowHideAnimation(int value);

private:
    void OnWake() override;
    void OnReady(CollectToWinVariantView& view) override;
    void OnDispose() override;
    void Run(std::function<void(CollectToWinVariantView&)> action);
    Task<> RunWhenReady(std::function<void(CollectToWinVariantView&)> action, CancellationToken token);
    void ForwardShowChange(bool shown) { OnShowChange.Raise(shown); }
};

} // namespace Corvel
